// Shape model: fill and line styles, gradients, shape records, morph styles.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "platform/swf/types.h"

namespace swf {

enum class SpreadMode : std::uint8_t { Pad = 0, Reflect = 1, Repeat = 2 };
enum class InterpolationMode : std::uint8_t { Normal = 0, Linear = 1 };

struct GradientStop {
    std::uint8_t ratio = 0;  // 0..255 along the gradient square
    Rgba color;              // alpha only stored in DefineShape3/4 and morph shapes
    bool operator==(const GradientStop&) const = default;
};

// GRADIENT / FOCALGRADIENT. The matrix maps the gradient square (-16384..16384 twips) to shape
// space. Spread and interpolation modes are stored in DefineShape4 only (zero otherwise).
struct Gradient {
    Matrix matrix;
    SpreadMode spread = SpreadMode::Pad;
    InterpolationMode interpolation = InterpolationMode::Normal;
    std::vector<GradientStop> stops;  // 1..15 stops (DefineShape4: up to 15, others up to 8)
    Fixed8 focal_point;               // FocalRadialGradient only
    bool operator==(const Gradient&) const = default;
};

enum class FillKind : std::uint8_t {
    Solid = 0x00,
    LinearGradient = 0x10,
    RadialGradient = 0x12,
    FocalRadialGradient = 0x13,  // DefineShape4 only
    RepeatingBitmap = 0x40,
    ClippedBitmap = 0x41,
    NonSmoothedRepeatingBitmap = 0x42,
    NonSmoothedClippedBitmap = 0x43,
};

struct FillStyle {
    FillKind kind = FillKind::Solid;
    Rgba color;                 // Solid
    Gradient gradient;          // the gradient kinds
    CharacterId bitmap_id = 0;  // the bitmap kinds; 0xFFFF means "no bitmap"
    Matrix bitmap_matrix;       // maps bitmap pixels (in twips: 1 px = 20) to shape space
    bool operator==(const FillStyle&) const = default;

    static FillStyle solid(Rgba c) { return FillStyle{FillKind::Solid, c, {}, 0, {}}; }
};

enum class CapStyle : std::uint8_t { Round = 0, None = 1, Square = 2 };
enum class JoinStyle : std::uint8_t { Round = 0, Bevel = 1, Miter = 2 };

// LINESTYLE (shapes 1 to 3) and LINESTYLE2 (shape 4). The fields after `color` are stored only
// in LINESTYLE2; `fill` replaces `color` when present (HasFillFlag).
struct LineStyle {
    std::uint16_t width = 20;  // twips
    Rgba color;
    CapStyle start_cap = CapStyle::Round;
    JoinStyle join = JoinStyle::Round;
    bool no_h_scale = false;
    bool no_v_scale = false;
    bool pixel_hinting = false;
    bool no_close = false;
    CapStyle end_cap = CapStyle::Round;
    Fixed8 miter_limit;  // JoinStyle::Miter only
    std::optional<FillStyle> fill;
    bool operator==(const LineStyle&) const = default;
};

struct NewStyles {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    bool operator==(const NewStyles&) const = default;
};

// STYLECHANGERECORD. Style indices are 1-based into the current arrays; 0 clears the style.
struct StyleChange {
    struct MoveTo {
        Twips x = 0, y = 0;  // absolute, in shape coordinates
        bool operator==(const MoveTo&) const = default;
    };
    std::optional<MoveTo> move_to;
    std::optional<std::uint32_t> fill_style0;
    std::optional<std::uint32_t> fill_style1;
    std::optional<std::uint32_t> line_style;
    std::optional<NewStyles> new_styles;  // DefineShape2 and later
    bool operator==(const StyleChange&) const = default;
};

// STRAIGHTEDGERECORD, relative to the current point. Written as a vertical or horizontal line
// when one delta is zero.
struct StraightEdge {
    Twips dx = 0, dy = 0;
    bool operator==(const StraightEdge&) const = default;
};

// CURVEDEDGERECORD: a quadratic Bézier, control and anchor relative to the previous point.
struct CurvedEdge {
    Twips control_dx = 0, control_dy = 0, anchor_dx = 0, anchor_dy = 0;
    bool operator==(const CurvedEdge&) const = default;
};

using ShapeRecord = std::variant<StyleChange, StraightEdge, CurvedEdge>;

// SHAPEWITHSTYLE (DefineShape*) or, with empty style arrays, SHAPE (glyphs). The end record is
// implied.
struct Shape {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    std::vector<ShapeRecord> records;
    bool operator==(const Shape&) const = default;
};

// ---- morph styles (DefineMorphShape) ----

struct MorphGradientStop {
    std::uint8_t start_ratio = 0, end_ratio = 0;
    Rgba start_color, end_color;
    bool operator==(const MorphGradientStop&) const = default;
};

struct MorphFillStyle {
    FillKind kind = FillKind::Solid;
    Rgba start_color, end_color;
    Matrix start_gradient_matrix, end_gradient_matrix;
    std::vector<MorphGradientStop> stops;
    CharacterId bitmap_id = 0;
    Matrix start_bitmap_matrix, end_bitmap_matrix;
    bool operator==(const MorphFillStyle&) const = default;
};

struct MorphLineStyle {
    std::uint16_t start_width = 20, end_width = 20;
    Rgba start_color, end_color;
    bool operator==(const MorphLineStyle&) const = default;
};

}  // namespace swf
