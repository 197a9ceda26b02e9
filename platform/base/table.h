// Reading tab-separated tables (the movie's data files, the note table the program carries):
// '#' comment lines, one header row naming the columns, then one row per record. Errors name the
// file and the line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace base {

class TableRow {
  public:
    TableRow(std::string file, int line, std::vector<std::string> cells,
             const std::vector<std::string>* columns)
        : file_(std::move(file)), line_(line), cells_(std::move(cells)), columns_(columns) {}

    int line() const { return line_; }
    // The raw text of a column; an error when the table has no such column.
    Result<std::string> text(std::string_view column) const;
    bool is_empty(std::string_view column) const;  // the cell holds "-"
    Result<double> number(std::string_view column) const;
    Result<long> integer(std::string_view column, long min, long max) const;
    // A range written "low..high".
    Result<std::pair<double, double>> range(std::string_view column) const;
    // Numbers separated by commas ("1,2,3"), exactly `count` of them.
    Result<std::vector<double>> numbers(std::string_view column, std::size_t count) const;

    Error error(const std::string& what) const;

  private:
    std::string file_;
    int line_;
    std::vector<std::string> cells_;
    const std::vector<std::string>* columns_;
};

class Table {
  public:
    static Result<Table> load(const std::filesystem::path& path);
    // Parses text as if read from `name` (for tests and for error messages).
    static Result<Table> parse(std::string_view text, const std::string& name);

    const std::vector<TableRow>& rows() const { return rows_; }
    // The header row's column names.
    const std::vector<std::string>& columns() const { return *columns_; }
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
    static Result<Settings> load(const std::filesystem::path& path);
    Result<const TableRow*> row(std::string_view name) const;

  private:
    explicit Settings(Table table);
    Table table_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace base
