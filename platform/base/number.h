// Decimal numbers as data files and tables write them.
#pragma once

#include <string_view>

namespace base {

// A whole token as a finite decimal number: an optional sign ('+' or '-'), digits with an
// optional '.' and exponent; no spaces, no hexadecimal, no inf or nan.
bool parse_number(std::string_view text, double& out);

}  // namespace base
