// The movie's data files are tab-separated tables of the general kind; the one cell the movie adds
// is a colour.
#pragma once

#include <string_view>

#include "platform/base/result.h"
#include "platform/base/table.h"
#include "platform/swf/types.h"

namespace formats {

using base::Settings;
using base::Table;
using base::TableRow;

// A cell holding a colour written #RRGGBB or #RRGGBBAA.
base::Result<swf::Rgba> colour(const TableRow& row, std::string_view column);

}  // namespace formats
