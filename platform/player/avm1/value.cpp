// Number and text conversions shared by every script operation.
#include "platform/player/avm1/value.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/player/avm1/object.h"

namespace player::avm1 {

Value::Value(ObjectPtr object) {
    if (object) {
        data_ = std::move(object);
    } else {
        data_ = Null{};
    }
}

std::string number_to_string(double number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    if (number == 0) return "0";  // -0 too
    char buffer[40];
    if (std::fabs(number) < 1e15 && number == std::trunc(number)) {
        std::snprintf(buffer, sizeof buffer, "%.0f", number);
        return buffer;
    }
    const double magnitude = std::fabs(number);
    if (magnitude >= 1e-6 && magnitude < 1e-4) {
        // printf's %g turns to exponent form below 1e-4; plain decimals go on down to 1e-6.
        const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
        std::snprintf(buffer, sizeof buffer, "%.*f", 14 - exponent, number);
        std::string text = buffer;
        while (text.back() == '0') text.pop_back();
        return text;
    }
    std::snprintf(buffer, sizeof buffer, "%.15g", number);
    std::string text = buffer;
    // printf writes exponents with a sign and at least two digits: "1e-07" reads "1e-7".
    const auto e = text.find('e');
    if (e != std::string::npos) {
        std::string mantissa = text.substr(0, e);
        const char sign = text[e + 1];
        std::string digits = text.substr(e + 2);
        while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
        text = mantissa + "e" + sign + digits;
    }
    return text;
}

double string_to_number(std::string_view text) {
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nan("");
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        double value = 0;
        for (char c : text.substr(2)) {
            int digit;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                return std::nan("");
            }
            value = value * 16 + digit;
        }
        return value;
    }
    // Only the decimal form: strtod alone would also take "inf", "nan" and hex floats.
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') ++i;
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            digits = true;
        }
    }
    if (!digits) return std::nan("");
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        bool exponent_digits = false;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            exponent_digits = true;
        }
        if (!exponent_digits) return std::nan("");
    }
    if (i != text.size()) return std::nan("");
    return std::strtod(std::string(text).c_str(), nullptr);
}

std::int32_t to_int32(double number) {
    if (!std::isfinite(number)) return 0;
    double wrapped = std::fmod(std::trunc(number), 4294967296.0);
    if (wrapped < 0) wrapped += 4294967296.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wrapped));
}

}  // namespace player::avm1
