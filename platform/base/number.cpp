// Decimal numbers, in the C locale whatever the program's locale is.
#include "platform/base/number.h"

#include <charconv>
#include <cmath>

namespace base {

bool parse_number(std::string_view text, double& out) {
    // from_chars takes a '-' but not a '+'; one sign only ("+-1" is no number).
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

}  // namespace base
