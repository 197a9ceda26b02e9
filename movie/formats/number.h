// Decimal numbers as the data files write them.
#pragma once

#include <string_view>

namespace formats {

// A whole token as a finite decimal number: an optional sign ('+' or '-'), digits with an
// optional '.' and exponent; no spaces, no hexadecimal, no inf or nan.
bool parse_number(std::string_view text, double& out);

}  // namespace formats
