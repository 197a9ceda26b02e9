// Basic SWF value types: units, colours, rectangles, matrices and colour transforms.
#pragma once

#include <cstdint>
#include <optional>

namespace swf {

using CharacterId = std::uint16_t;  // 0 is never a valid character
using Depth = std::uint16_t;        // depths start at 1
using Twips = std::int32_t;         // 1/20 px

constexpr double kTwipsPerPixel = 20.0;
constexpr Twips twips_from_px(double px) {
    return static_cast<Twips>(px * kTwipsPerPixel + (px >= 0 ? 0.5 : -0.5));
}
constexpr double px_from_twips(Twips t) {
    return t / kTwipsPerPixel;
}

// 8.8 signed fixed point (frame rate, focal point, miter limit, colour-transform terms).
struct Fixed8 {
    std::int16_t raw = 0;
    static constexpr Fixed8 from(double v) {
        return {static_cast<std::int16_t>(v * 256.0 + (v >= 0 ? 0.5 : -0.5))};
    }
    constexpr double value() const { return raw / 256.0; }
    bool operator==(const Fixed8&) const = default;
};

// 16.16 signed fixed point (matrix scale and rotate/skew terms).
struct Fixed16 {
    std::int32_t raw = 0;
    static constexpr Fixed16 from(double v) {
        return {static_cast<std::int32_t>(v * 65536.0 + (v >= 0 ? 0.5 : -0.5))};
    }
    constexpr double value() const { return raw / 65536.0; }
    bool operator==(const Fixed16&) const = default;
};

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

// RECT: bounds in twips. Written with the smallest common bit count.
struct Rect {
    Twips x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    bool operator==(const Rect&) const = default;
};

// MATRIX: x' = scale_x·x + rotate_skew1·y + translate_x; y' = rotate_skew0·x + scale_y·y +
// translate_y. The optional parts are the HasScale and HasRotate flags; absent means identity for
// that part.
struct Matrix {
    struct Scale {
        Fixed16 x = Fixed16::from(1.0), y = Fixed16::from(1.0);
        bool operator==(const Scale&) const = default;
    };
    struct Rotate {
        Fixed16 skew0, skew1;
        bool operator==(const Rotate&) const = default;
    };
    std::optional<Scale> scale;
    std::optional<Rotate> rotate;
    Twips translate_x = 0, translate_y = 0;

    static Matrix translation(Twips x, Twips y) { return Matrix{{}, {}, x, y}; }
    static Matrix scaled(double sx, double sy, Twips x = 0, Twips y = 0) {
        return Matrix{Scale{Fixed16::from(sx), Fixed16::from(sy)}, {}, x, y};
    }
    double a() const { return scale ? scale->x.value() : 1.0; }  // scale x
    double d() const { return scale ? scale->y.value() : 1.0; }  // scale y
    double b() const { return rotate ? rotate->skew0.value() : 0.0; }
    double c() const { return rotate ? rotate->skew1.value() : 0.0; }
    bool operator==(const Matrix&) const = default;
};

// CXFORM / CXFORMWITHALPHA: c' = c·mult/256 + add. Alpha terms are only written in the
// WITHALPHA form (PlaceObject2/3, DefineButton2); the plain form ignores them.
struct ColorTransform {
    struct Terms {
        std::int16_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Terms&) const = default;
    };
    std::optional<Terms> mult;  // HasMultTerms; 8.8 fixed point, 256 = 1.0
    std::optional<Terms> add;   // HasAddTerms
    bool operator==(const ColorTransform&) const = default;
};

}  // namespace swf
