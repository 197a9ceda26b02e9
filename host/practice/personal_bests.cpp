// Reading and writing personal bests.
#include "host/practice/personal_bests.h"

#include <charconv>
#include <vector>

namespace practice {

namespace {

// The header line that format() writes first; parse() skips it again because it starts with '#'.
constexpr std::string_view kHeader = "# piece\tmode\taccuracy\tseconds\n";

// Every mode other than kInTime is written as "wait", and mode_named() reads that back as
// kWaitForMe.
std::string_view mode_name(Mode mode) {
    return mode == Mode::kInTime ? "in-time" : "wait";
}
std::optional<Mode> mode_named(std::string_view name) {
    if (name == "in-time") return Mode::kInTime;
    if (name == "wait") return Mode::kWaitForMe;
    return std::nullopt;
}

// A field counts only when from_chars consumes all of it and the value is not negative; the
// `!(value >= 0)` form also turns NaN away, since any comparison with NaN is false. For example,
// "12.5x" fails because parsing stops at 'x', and "-1" fails the sign check.
std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 0)) {
        return std::nullopt;
    }
    return value;
}

// Fixed notation with two decimals, the same in every locale, so 87.456 is written "87.46"; if the
// text does not fit in the buffer, "0" is written.
std::string written(double value) {
    char buffer[32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buffer, end) : "0";
}

// Splits at every tab and keeps empty fields, so "a\t\tb" gives three fields, and a line without a
// tab gives one field, the whole line.
std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

}  // namespace

// Higher accuracy wins outright, and time decides only when accuracy is equal, so two equal bests
// are never better than each other.
bool Best::better_than(const Best& other) const {
    if (accuracy != other.accuracy) return accuracy > other.accuracy;
    return seconds < other.seconds;
}

base::Result<PersonalBests> PersonalBests::parse(std::string_view text) {
    PersonalBests bests;
    std::size_t number_of_line = 0;
    // Lines are counted from 1, blank and remark lines included, so the place in an error matches
    // the line in the file. A last line without '\n' is read up to the end of the text.
    for (std::size_t start = 0; start < text.size();) {
        ++number_of_line;
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Drops the '\r' of a CRLF line end so that the last field still parses as a number.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> fields = fields_of(line);
        const std::string place = "line " + std::to_string(number_of_line);
        if (fields.size() != 4) {
            return base::error_at(place,
                                  "expected 4 fields, found " + std::to_string(fields.size()));
        }
        const std::optional<Mode> mode = mode_named(fields[1]);
        const std::optional<double> accuracy = number(fields[2]);
        const std::optional<double> seconds = number(fields[3]);
        // Accuracy is a percent, so anything above 100 is refused; negative and NaN values were
        // already refused by number().
        if (fields[0].empty() || !mode || !accuracy || *accuracy > 100 || !seconds) {
            return base::error_at(place, "not a piece, a mode and two numbers");
        }
        // A later line for the same piece and mode replaces an earlier one.
        bests.bests_[{std::string(fields[0]), *mode}] = {*accuracy, *seconds};
    }
    return bests;
}

// The map is ordered by piece and then mode, so the written lines come out sorted.
std::string PersonalBests::format() const {
    std::string text(kHeader);
    for (const auto& [key, best] : bests_) {
        text += key.first + '\t' + std::string(mode_name(key.second)) + '\t' +
                written(best.accuracy) + '\t' + written(best.seconds) + '\n';
    }
    return text;
}

std::optional<Best> PersonalBests::find(const std::string& piece, Mode mode) const {
    const auto found = bests_.find({piece, mode});
    if (found == bests_.end()) return std::nullopt;
    return found->second;
}

bool PersonalBests::offer(const std::string& piece, Mode mode, const Best& take) {
    // Kept as written, so that a best read back compares the same.
    const Best rounded{*number(written(take.accuracy)), *number(written(take.seconds))};
    // try_emplace inserts only when the key is absent, so the first offer for a piece and mode
    // always returns true; after that, a take replaces the best only when better_than holds, and
    // an equal take returns false.
    const auto [at, inserted] = bests_.try_emplace({piece, mode}, rounded);
    if (inserted) return true;
    if (!rounded.better_than(at->second)) return false;
    at->second = rounded;
    return true;
}

std::string best_key(std::string_view title, std::size_t first_step, std::size_t step_count,
                     std::size_t piece_steps) {
    std::string key;
    // Tabs and line breaks become spaces, so the key stays one field on one line of the file.
    for (char c : title) key += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
    if (first_step == 0 && step_count == piece_steps) return key;
    // A passage gets a 1-based, inclusive range: first_step 4 with step_count 6 gives "Title
    // [5-10]".
    return key + " [" + std::to_string(first_step + 1) + "-" +
           std::to_string(first_step + step_count) + "]";
}

}  // namespace practice
