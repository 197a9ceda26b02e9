// Number and text conversions shared by every script operation.
#include "platform/player/avm1/value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>

#include "platform/player/avm1/object.h"

namespace player::avm1 {

Value::Value(ObjectPtr object) {
    if (object) {
        data_ = std::move(object);
    } else {
        data_ = Null{};
    }
}

namespace {

// printf's formats through std::to_chars, which keeps '.' as the decimal point whatever the
// process's locale (the host's Qt application adopts the user's).
std::string format_number(double number, std::chars_format format, int precision) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, format, precision);
    return std::string(buffer, result.ptr);
}

// A checked decimal text, read without regard to the locale. Too large reads as infinity and too
// small as zero; from_chars would leave the value alone, so such texts are read again in the wider
// long double, and only texts beyond even its range are judged by their exponent's sign.
double parse_decimal(std::string_view text) {
    if (text.front() == '+') text.remove_prefix(1);
    const char* first = text.data();
    const char* last = text.data() + text.size();
    double value = 0;
    if (std::from_chars(first, last, value).ec != std::errc::result_out_of_range) return value;
    long double wide = 0;
    if (std::from_chars(first, last, wide).ec != std::errc::result_out_of_range) {
        return static_cast<double>(wide);
    }
    const auto e = text.find_first_of("eE");
    const bool too_small = e != std::string_view::npos && text.substr(e + 1).starts_with('-');
    const double magnitude = too_small ? 0.0 : HUGE_VAL;
    return text.front() == '-' ? -magnitude : magnitude;
}

}  // namespace

std::string number_to_string(double number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    if (number == 0) return "0";  // -0 too
    if (std::fabs(number) < 1e15 && number == std::trunc(number)) {
        return format_number(number, std::chars_format::fixed, 0);
    }
    const double magnitude = std::fabs(number);
    if (magnitude >= 1e-6 && magnitude < 1e-4) {
        // The general form turns to exponents below 1e-4; plain decimals go on down to 1e-6.
        const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
        std::string text = format_number(number, std::chars_format::fixed, 14 - exponent);
        while (text.back() == '0') text.pop_back();
        return text;
    }
    std::string text = format_number(number, std::chars_format::general, 15);
    // Exponents come with a sign and at least two digits: "1e-07" reads "1e-7".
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

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

namespace {

// Digits of `base` (8 or 16) with nothing else; nullopt for an empty or foreign text.
std::optional<double> read_whole_in_base(std::string_view digits, int base) {
    if (digits.empty()) return std::nullopt;
    double value = 0;
    for (char c : digits) {
        const int digit = digit_value(c);
        if (digit < 0 || digit >= base) return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

// "0x1f", "-0X1F", "017", "+017"; nullopt for every other text, which may still be decimal.
std::optional<double> read_hex_or_octal(std::string_view text) {
    double sign = 1;
    if (text[0] == '+' || text[0] == '-') {
        sign = text[0] == '-' ? -1 : 1;
        text.remove_prefix(1);
    }
    if (text.size() < 2 || text[0] != '0') return std::nullopt;
    if (text[1] == 'x' || text[1] == 'X') {
        // A 0x prefix is hexadecimal or nothing: "0x" and "0x1g" are NaN, not decimals.
        const auto value = read_whole_in_base(text.substr(2), 16);
        return value ? sign * *value : std::nan("");
    }
    // "019" and "0.5" are decimals.
    const auto value = read_whole_in_base(text.substr(1), 8);
    if (!value) return std::nullopt;
    return sign * *value;
}

}  // namespace

double string_to_number(std::string_view text, NumberForms forms) {
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nan("");
    if (forms == NumberForms::DecimalHexOctal) {
        if (const auto value = read_hex_or_octal(text)) return *value;
    }
    // Only the decimal form: a general number reader would also take "inf", "nan" and hex floats.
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
    return parse_decimal(text);
}

std::int32_t to_int32(double number) {
    if (!std::isfinite(number)) return 0;
    double wrapped = std::fmod(std::trunc(number), 4294967296.0);
    if (wrapped < 0) wrapped += 4294967296.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wrapped));
}

}  // namespace player::avm1
