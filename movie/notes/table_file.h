// Reads the tab-separated data files of the note set: '#' comment lines, one header row naming
// the columns, then one row per record.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/swf/result.h"

namespace notes {

class TableFile {
  public:
    // Loads the file; fails when it cannot be read, has no header or a row has the wrong number
    // of fields.
    static swf::Result<TableFile> load(const std::filesystem::path& path);

    std::size_t row_count() const { return rows_.size(); }

    // The field of a row by column name, or parsed as a number; errors name file, line and column.
    swf::Result<std::string> text(std::size_t row, std::string_view column) const;
    swf::Result<double> number(std::size_t row, std::string_view column) const;
    swf::Result<int> integer(std::size_t row, std::string_view column) const;

  private:
    swf::Error error_at(std::size_t row, std::string_view column, const std::string& what) const;

    std::string name_;
    std::vector<std::string> columns_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<std::size_t> lines_;  // line number of each row, for messages
};

}  // namespace notes
