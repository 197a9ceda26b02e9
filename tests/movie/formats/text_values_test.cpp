// The one rule for each value the data files write: numbers, colours and gradient stops.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "movie/formats/colour.h"
#include "movie/formats/gradient_stop.h"
#include "movie/formats/number.h"

namespace formats {
namespace {

// Only one leading sign is accepted. Surrounding spaces, hex, nan, inf and values that overflow a
// double, as 1e999 does, are all refused.
TEST(Numbers, OneSignThenADecimalNumber) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"0", 0.0},
        {"-2", -2.0},
        {"+1.5", 1.5},
        {"1e3", 1000.0},
        {".5", 0.5},
        {"134.8", 134.8},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.5.2", std::nullopt},
        {"13x.8", std::nullopt},
        {"0x10", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const Case& c : cases) {
        // The value starts at -7, which matches no expected value, so a success that never writes
        // the output fails the check below.
        double value = -7;
        const bool ok = parse_number(c.text, value);
        EXPECT_EQ(ok, c.value.has_value()) << "'" << c.text << "'";
        // The value is compared only when both sides agree on success, since a disagreement has
        // already failed above.
        if (ok && c.value) {
            EXPECT_EQ(value, *c.value) << "'" << c.text << "'";
        }
    }
}

// A colour is '#' and then exactly six or eight hex digits in either case; six digits give alpha
// 0xFF. "#+12345" has six characters but is refused for its sign.
TEST(Colours, SixOrEightHexDigits) {
    struct Case {
        const char* text;
        std::optional<swf::Rgba> colour;
    };
    const Case cases[] = {
        {"#123456", swf::Rgba{0x12, 0x34, 0x56, 0xFF}},
        {"#abcDEF80", swf::Rgba{0xAB, 0xCD, 0xEF, 0x80}},
        {"#12345", std::nullopt},
        {"#1234567", std::nullopt},
        {"123456", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#+12345", std::nullopt},
        {"#-12345", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // The colour starts at {1, 2, 3, 4}, which matches no expected colour.
        swf::Rgba colour{1, 2, 3, 4};
        const bool ok = parse_colour(c.text, colour);
        EXPECT_EQ(ok, c.colour.has_value()) << "'" << c.text << "'";
        if (ok && c.colour) {
            EXPECT_EQ(colour, *c.colour) << "'" << c.text << "'";
        }
    }
}

// Files once differed here: one reader truncated "54.7" to 54, another took "54.0" as 54. The
// ratio is now written exactly as the movie stores it.
TEST(GradientStops, AWholeRatioInDigitsThenAColour) {
    struct Case {
        const char* text;
        std::optional<swf::GradientStop> stop;
    };
    // The ratio is one to three digits from 0 to 255, with no sign, fraction or exponent. "054"
    // passes, but "0255" is refused despite its value. A ':' and a colour that parse_colour would
    // take must follow.
    const Case cases[] = {
        {"0:#CCCCCC", swf::GradientStop{0, {0xCC, 0xCC, 0xCC, 0xFF}}},
        {"255:#FFFFFF80", swf::GradientStop{255, {0xFF, 0xFF, 0xFF, 0x80}}},
        {"054:#000000", swf::GradientStop{54, {0, 0, 0, 0xFF}}},
        {"54.7:#000000", std::nullopt},
        {"54.0:#000000", std::nullopt},
        {"5e1:#000000", std::nullopt},
        {"+5:#000000", std::nullopt},
        {"-0:#000000", std::nullopt},
        {"256:#000000", std::nullopt},
        {"0255:#000000", std::nullopt},
        {"54x:#000000", std::nullopt},
        {":#000000", std::nullopt},
        {"54:", std::nullopt},
        {"54#000000", std::nullopt},
        {"54:#00000G", std::nullopt},
    };
    for (const Case& c : cases) {
        // Comparing optionals checks presence and value together, so a wrong stop and a wrong
        // refusal both fail here.
        std::optional<swf::GradientStop> stop = parse_gradient_stop(c.text);
        EXPECT_EQ(stop, c.stop) << "'" << c.text << "'";
    }
}

}  // namespace
}  // namespace formats
