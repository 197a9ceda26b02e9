// Reading the tab-separated data files of the movie (keyboard, timelines, notes): '#' comment
// lines, one header row naming the columns, then one row per record. Errors name the file and the
// line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/swf/types.h"

namespace formats {

class TableRow {
  public:
    TableRow(std::string file, int line, std::vector<std::string> cells,
             const std::vector<std::string>* columns)
        : file_(std::move(file)), line_(line), cells_(std::move(cells)), columns_(columns) {}

    int line() const { return line_; }
    // The raw text of a column; an error when the table has no such column.
    base::Result<std::string> text(std::string_view column) const;
    bool is_empty(std::string_view column) const;  // the cell holds "-"
    base::Result<double> number(std::string_view column) const;
    base::Result<long> integer(std::string_view column, long min, long max) const;
    // A range written "low..high".
    base::Result<std::pair<double, double>> range(std::string_view column) const;
    // Numbers separated by commas ("1,2,3"), exactly `count` of them.
    base::Result<std::vector<double>> numbers(std::string_view column, std::size_t count) const;
    // A colour written #RRGGBB or #RRGGBBAA.
    base::Result<swf::Rgba> colour(std::string_view column) const;

    base::Error error(const std::string& what) const;

  private:
    std::string file_;
    int line_;
    std::vector<std::string> cells_;
    const std::vector<std::string>* columns_;
};

class Table {
  public:
    static base::Result<Table> load(const std::filesystem::path& path);
    // Parses text as if read from `name` (for tests and for error messages).
    static base::Result<Table> parse(std::string_view text, const std::string& name);

    const std::vector<TableRow>& rows() const { return rows_; }
    const std::string& name() const { return name_; }

    Table(Table&&) = default;
    Table& operator=(Table&&) = default;

  private:
    Table() = default;
    std::string name_;
    std::unique_ptr<std::vector<std::string>> columns_;
    std::vector<TableRow> rows_;
};

// A two-column table of `name value` settings.
class Settings {
  public:
    static base::Result<Settings> load(const std::filesystem::path& path);
    base::Result<const TableRow*> row(std::string_view name) const;

  private:
    explicit Settings(Table table);
    Table table_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace formats
