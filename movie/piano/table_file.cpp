// Tab-separated data files: parsing and typed access to cells.
#include "movie/piano/table_file.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace piano {

namespace {

// Empty parts are kept: "a\t\tb" gives three parts, a trailing separator gives a final empty part,
// and an empty line gives one empty part.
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

// from_chars also accepts "inf" and "nan", so isfinite rejects them here. Whitespace or trailing
// characters fail the end-pointer check.
bool parse_double(std::string_view text, double& out) {
    if (text.empty()) return false;
    // from_chars rejects a leading '+'; the files never write one.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

// Only 7 or 9 characters are accepted. The loop reads 3 pairs for #RRGGBB and 4 for #RRGGBBAA, so
// alpha stays at 255 when it is omitted. For example "#ff8000" gives 255, 128, 0, 255.
bool parse_colour(std::string_view text, swf::Rgba& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        auto [end, ec] =
            std::from_chars(text.data() + 1 + i * 2, text.data() + 3 + i * 2, value, 16);
        // The end check demands two hex digits per pair, so "#f g000" or a sign inside a pair
        // fails.
        if (ec != std::errc{} || end != text.data() + 3 + i * 2) return false;
        bytes[i] = static_cast<std::uint8_t>(value);
    }
    out = {bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

// Errors carry the file name and the row's line number as counted in the file, including comment
// and blank lines.
swf::Error TableRow::error(const std::string& what) const {
    return swf::Error{file_ + ":" + std::to_string(line_) + ": " + what, 0, {}};
}

// Linear search by header name. If a header repeats, the first matching column is used.
swf::Result<std::string> TableRow::text(std::string_view column) const {
    for (std::size_t i = 0; i < columns_->size(); ++i) {
        if ((*columns_)[i] == column) return cells_[i];
    }
    return error("no column '" + std::string(column) + "'");
}

// A missing column counts as empty, the same as a cell holding "-".
bool TableRow::is_empty(std::string_view column) const {
    auto cell = text(column);
    return !cell.ok() || cell.value() == "-";
}

swf::Result<double> TableRow::number(std::string_view column) const {
    std::string cell = SWF_TRY(text(column));
    double value = 0;
    if (!parse_double(cell, value)) {
        return error("column '" + std::string(column) + "': '" + cell + "' is not a number");
    }
    return value;
}

// The bounds are inclusive. With min 1 and max 65535, "0" fails as outside 1..65535, while "abc",
// "" or "12x" fail as not a whole number.
swf::Result<long> TableRow::integer(std::string_view column, long min, long max) const {
    std::string cell = SWF_TRY(text(column));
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

// Splits at the first "..". For example "0.5..2" gives 0.5 and 2, "3..3" is allowed, and "5..2" is
// rejected as backwards.
swf::Result<std::pair<double, double>> TableRow::range(std::string_view column) const {
    std::string cell = SWF_TRY(text(column));
    std::size_t dots = cell.find("..");
    double low = 0, high = 0;
    if (dots == std::string::npos || !parse_double(std::string_view(cell).substr(0, dots), low) ||
        !parse_double(std::string_view(cell).substr(dots + 2), high)) {
        return error("column '" + std::string(column) + "': '" + cell +
                     "' is not a range low..high");
    }
    if (low > high) {
        return error("column '" + std::string(column) + "': range " + cell + " runs backwards");
    }
    return std::pair{low, high};
}

// The count must match exactly. "0,0,100,20" passes for 4, while an empty cell yields one empty
// part and fails as not a number.
swf::Result<std::vector<double>> TableRow::numbers(std::string_view column,
                                                   std::size_t count) const {
    std::string cell = SWF_TRY(text(column));
    std::vector<double> values;
    for (const std::string& part : split(cell, ',')) {
        double value = 0;
        if (!parse_double(part, value)) {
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

swf::Result<swf::Rgba> TableRow::colour(std::string_view column) const {
    std::string cell = SWF_TRY(text(column));
    swf::Rgba value;
    if (!parse_colour(cell, value)) {
        return error("column '" + std::string(column) + "': '" + cell +
                     "' is not a colour #RRGGBB or #RRGGBBAA");
    }
    return value;
}

swf::Result<Table> Table::parse(std::string_view text, const std::string& name) {
    Table table;
    table.name_ = name;
    // Rows keep a raw pointer to the header vector. Keeping it on the heap means that pointer
    // stays valid when the Table is moved, as it is on return.
    table.columns_ = std::make_unique<std::vector<std::string>>();
    int line_number = 0;
    bool have_header = false;
    // line_number counts every physical line, so reported positions match the file even when
    // comments and blank lines are skipped.
    for (const std::string& raw : split(text, '\n')) {
        ++line_number;
        std::string line = raw;
        // Strips the carriage return of CRLF line endings; load reads in binary mode, so it
        // arrives here intact.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells = split(line, '\t');
        // The first line that is neither blank nor a comment becomes the header, and every later
        // row must have the same number of cells.
        if (!have_header) {
            *table.columns_ = std::move(cells);
            have_header = true;
            continue;
        }
        if (cells.size() != table.columns_->size()) {
            return swf::Error{name + ":" + std::to_string(line_number) + ": expected " +
                                  std::to_string(table.columns_->size()) + " cells, found " +
                                  std::to_string(cells.size()),
                              0,
                              {}};
        }
        table.rows_.emplace_back(name, line_number, std::move(cells), table.columns_.get());
    }
    if (!have_header) return swf::Error{name + ": no header row", 0, {}};
    return table;
}

swf::Result<Table> Table::load(const std::filesystem::path& path) {
    // Binary mode keeps the file's bytes unchanged, so line-ending handling is left to parse.
    std::ifstream in(path, std::ios::binary);
    if (!in) return swf::Error{"cannot open " + path.string(), 0, {}};
    std::ostringstream content;
    content << in.rdbuf();
    return parse(content.str(), path.string());
}

// Maps each row's "name" to its index. If a name repeats, emplace keeps the first row.
Settings::Settings(Table table) : table_(std::move(table)) {
    for (std::size_t i = 0; i < table_.rows().size(); ++i) {
        auto name = table_.rows()[i].text("name");
        if (name.ok()) index_.emplace(name.value(), i);
    }
}

// Every row is checked for "name" and "value" columns before construction, so a file missing
// either fails here rather than on first lookup.
swf::Result<Settings> Settings::load(const std::filesystem::path& path) {
    Table table = SWF_TRY(Table::load(path));
    for (const TableRow& row : table.rows()) {
        SWF_TRY(row.text("name"));
        SWF_TRY(row.text("value"));
    }
    return Settings(std::move(table));
}

// The pointer refers into this Settings' table and is valid only while the Settings lives.
swf::Result<const TableRow*> Settings::row(std::string_view name) const {
    auto found = index_.find(name);
    if (found == index_.end()) {
        return swf::Error{table_.name() + ": no setting '" + std::string(name) + "'", 0, {}};
    }
    return &table_.rows()[found->second];
}

}  // namespace piano
