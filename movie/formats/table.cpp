// The colour cell.
#include "movie/formats/table.h"

#include <string>

#include "movie/formats/colour.h"

namespace formats {

// An unparsable colour is reported through row.error with column name and cell text, e.g. column
// 'fill': '#12' is not a colour.
base::Result<swf::Rgba> colour(const TableRow& row, std::string_view column) {
    std::string cell = TRY(row.text(column));
    swf::Rgba value;
    if (!parse_colour(cell, value)) {
        return row.error("column '" + std::string(column) + "': '" + cell +
                         "' is not a colour #RRGGBB or #RRGGBBAA");
    }
    return value;
}

}  // namespace formats
