// Tab-separated data files: parsing and typed access to cells.
#include "platform/base/table.h"

#include <charconv>

#include "platform/base/number.h"
#include "platform/base/text_file.h"

namespace base {

namespace {

// Always returns at least one part. An empty line gives one empty string, "a\t\tb" gives "a", "",
// "b", and a trailing separator gives a trailing empty part.
std::vector<std::string> split(std::string_view line, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = line.find(separator, start);
        parts.emplace_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

}  // namespace

// The message has the form "file:line: what", with the line number counted by Table::parse.
Error TableRow::error(const std::string& what) const {
    return Error{file_ + ":" + std::to_string(line_) + ": " + what};
}

// The column is found by a linear search of the header names, and the first match wins. The index
// is valid for cells_ because parse rejects rows whose cell count differs from the header's.
Result<std::string> TableRow::text(std::string_view column) const {
    for (std::size_t i = 0; i < columns_->size(); ++i) {
        if ((*columns_)[i] == column) return cells_[i];
    }
    return error("no column '" + std::string(column) + "'");
}

// A column missing from the header also counts as empty, so optional columns may be left out of a
// table entirely.
bool TableRow::is_empty(std::string_view column) const {
    auto cell = text(column);
    return !cell.ok() || cell.value() == "-";
}

Result<double> TableRow::number(std::string_view column) const {
    std::string cell = TRY(text(column));
    double value = 0;
    if (!parse_number(cell, value)) {
        return error("column '" + std::string(column) + "': '" + cell + "' is not a number");
    }
    return value;
}

// from_chars takes no '+' and no spaces, so "+3" and " 3" are not whole numbers. The bounds are
// inclusive.
Result<long> TableRow::integer(std::string_view column, long min, long max) const {
    std::string cell = TRY(text(column));
    long value = 0;
    auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    if (cell.empty() || ec != std::errc{} || end != cell.data() + cell.size()) {
        return error("column '" + std::string(column) + "': '" + cell + "' is not a whole number");
    }
    if (value < min || value > max) {
        return error("column '" + std::string(column) + "': " + cell + " is outside " +
                     std::to_string(min) + ".." + std::to_string(max));
    }
    return value;
}

// The cell is split at its first "..", and each side is parsed as a number: "-2..-1" gives (-2,
// -1). Equal ends are allowed, and only low > high is rejected.
Result<std::pair<double, double>> TableRow::range(std::string_view column) const {
    std::string cell = TRY(text(column));
    std::size_t dots = cell.find("..");
    double low = 0, high = 0;
    if (dots == std::string::npos || !parse_number(std::string_view(cell).substr(0, dots), low) ||
        !parse_number(std::string_view(cell).substr(dots + 2), high)) {
        return error("column '" + std::string(column) + "': '" + cell +
                     "' is not a range low..high");
    }
    if (low > high) {
        return error("column '" + std::string(column) + "': range " + cell + " runs backwards");
    }
    return std::pair{low, high};
}

// An empty cell splits into one empty part, so it fails as "not a number" rather than as a count
// mismatch.
Result<std::vector<double>> TableRow::numbers(std::string_view column, std::size_t count) const {
    std::string cell = TRY(text(column));
    std::vector<double> values;
    for (const std::string& part : split(cell, ',')) {
        double value = 0;
        if (!parse_number(part, value)) {
            return error("column '" + std::string(column) + "': '" + part + "' is not a number");
        }
        values.push_back(value);
    }
    if (values.size() != count) {
        return error("column '" + std::string(column) + "': expected " + std::to_string(count) +
                     " numbers, found " + std::to_string(values.size()));
    }
    return values;
}

// line_number counts every physical line, including comments and blanks, so errors point at the
// line as seen in an editor. The column names live on the heap, so the pointer each row holds
// survives moves of the Table.
Result<Table> Table::parse(std::string_view text, const std::string& name) {
    Table table;
    table.name_ = name;
    table.columns_ = std::make_unique<std::vector<std::string>>();
    int line_number = 0;
    bool have_header = false;
    for (const std::string& raw : split(text, '\n')) {
        ++line_number;
        std::string line = raw;
        // Strips the '\r' of CRLF line ends, so that the last cell of a row does not keep it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank and '#' lines are skipped anywhere, including before the header, so a header
        // cannot begin with '#'.
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells = split(line, '\t');
        if (!have_header) {
            *table.columns_ = std::move(cells);
            have_header = true;
            continue;
        }
        if (cells.size() != table.columns_->size()) {
            return error_at(name + ":" + std::to_string(line_number),
                            "expected " + std::to_string(table.columns_->size()) +
                                " cells, found " + std::to_string(cells.size()) +
                                ": one per header column");
        }
        table.rows_.emplace_back(name, line_number, std::move(cells), table.columns_.get());
    }
    if (!have_header) return Error{name + ": no header row"};
    return table;
}

Result<Table> Table::load(const std::filesystem::path& path) {
    return parse(TRY(read_text(path)), path.string());
}

// Rows without a "name" column are left out of the index. If a name repeats, emplace keeps the
// first row that has it.
Settings::Settings(Table table) : table_(std::move(table)) {
    for (std::size_t i = 0; i < table_.rows().size(); ++i) {
        auto name = table_.rows()[i].text("name");
        if (name.ok()) index_.emplace(name.value(), i);
    }
}

// text() fails only for a missing column, so this loop rejects tables whose header lacks "name" or
// "value".
Result<Settings> Settings::load(const std::filesystem::path& path) {
    Table table = TRY(Table::load(path));
    for (const TableRow& row : table.rows()) {
        TRY(row.text("name"));
        TRY(row.text("value"));
    }
    return Settings(std::move(table));
}

// The std::less<> comparator lets a string_view look up the index without building a std::string.
Result<const TableRow*> Settings::row(std::string_view name) const {
    auto found = index_.find(name);
    if (found == index_.end()) {
        return Error{table_.name() + ": no setting '" + std::string(name) + "'"};
    }
    return &table_.rows()[found->second];
}

}  // namespace base
