// Tab-separated data files of the note set.
#include "movie/notes/table_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace notes {

namespace {

// Each tab ends one field, so n tabs give n + 1 fields and empty fields are kept: "a\t\tb" gives
// "a", "", "b", and a trailing tab gives a trailing empty field. When no tab is left, substr with
// npos takes the rest of the line.
std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

}  // namespace

swf::Result<TableFile> TableFile::load(const std::filesystem::path& path) {
    // Binary mode leaves a '\r' at the end of each CRLF line, which is stripped below so such
    // files parse like LF files.
    std::ifstream in(path, std::ios::binary);
    if (!in) return swf::Error{"cannot open " + path.string(), 0, ""};
    TableFile table;
    table.name_ = path.filename().string();
    std::string line;
    std::size_t line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank and '#' lines are skipped before the header is taken, so comments may precede it.
        // line_number still counts them, so messages give the line as it is in the file.
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = split_tabs(line);
        if (table.columns_.empty()) {
            table.columns_ = std::move(fields);
            continue;
        }
        // Every data row must have exactly as many fields as the header.
        if (fields.size() != table.columns_.size()) {
            return swf::Error{table.name_ + " line " + std::to_string(line_number) + ": " +
                                  std::to_string(fields.size()) + " fields, expected " +
                                  std::to_string(table.columns_.size()),
                              0, ""};
        }
        table.rows_.push_back(std::move(fields));
        // lines_ stays parallel to rows_, one file line per row.
        table.lines_.push_back(line_number);
    }
    // A file with only blank or comment lines fails here.
    if (table.columns_.empty()) return swf::Error{table.name_ + ": no header row", 0, ""};
    return table;
}

swf::Error TableFile::error_at(std::size_t row, std::string_view column,
                               const std::string& what) const {
    std::string where = name_;
    // For a row index past the end, the message names only the file and column.
    if (row < lines_.size()) where += " line " + std::to_string(lines_[row]);
    return swf::Error{where + ", column " + std::string(column) + ": " + what, 0, ""};
}

swf::Result<std::string> TableFile::text(std::size_t row, std::string_view column) const {
    // Columns are found by a linear search. With a repeated column name, the first one wins.
    auto it = std::find(columns_.begin(), columns_.end(), column);
    if (it == columns_.end()) return error_at(row, column, "no such column");
    if (row >= rows_.size()) return error_at(row, column, "no such row");
    return rows_[row][static_cast<std::size_t>(it - columns_.begin())];
}

swf::Result<double> TableFile::number(std::size_t row, std::string_view column) const {
    std::string field = SWF_TRY(text(row, column));
    // strtod with the classic locale rules: the files always use '.' as the decimal point.
    std::istringstream stream(field);
    stream.imbue(std::locale::classic());
    double value = 0;
    stream >> value;
    // A field passes only if the whole text is read as a finite number. "1.5" passes, "1.5 " fails
    // because the stream stops before its end, and "inf" or an out-of-range value fails.
    if (field.empty() || stream.fail() || !stream.eof() || !std::isfinite(value)) {
        return error_at(row, column, "'" + field + "' is not a number");
    }
    return value;
}

swf::Result<int> TableFile::integer(std::size_t row, std::string_view column) const {
    std::string field = SWF_TRY(text(row, column));
    int value = 0;
    // from_chars takes no leading '+' or spaces. "3.0" fails because parsing stops at '.', and a
    // value beyond int gives result_out_of_range.
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || ec != std::errc() || end != field.data() + field.size()) {
        return error_at(row, column, "'" + field + "' is not a whole number");
    }
    return value;
}

}  // namespace notes
