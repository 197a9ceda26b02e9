// What one picture of a movie consists of, in a form free of any drawing library: the flattened
// display list that the player core produces each time something changed, and that a renderer
// draws. Coordinates are twips in stage space.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/swf/tags.h"
#include "platform/swf/types.h"

namespace player {

// A 2-D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty (same layout as swf::Matrix).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine from(const swf::Matrix& m) {
        return {m.a(), m.b(), m.c(), m.d(), double(m.translate_x), double(m.translate_y)};
    }
    // this ∘ inner: first apply inner, then this.
    Affine operator*(const Affine& inner) const {
        return {a * inner.a + c * inner.b,         b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,         b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx,  b * inner.tx + d * inner.ty + ty};
    }
    std::array<double, 2> apply(double x, double y) const {
        return {a * x + c * y + tx, b * x + d * y + ty};
    }
    bool operator==(const Affine&) const = default;
};

// A colour transform with float terms: c' = c·mult + add (channels 0..255, r g b a).
struct ColorXform {
    std::array<float, 4> mult{1, 1, 1, 1};
    std::array<float, 4> add{0, 0, 0, 0};

    static ColorXform from(const swf::ColorTransform& cx) {
        ColorXform out;
        if (cx.mult) out.mult = {cx.mult->r / 256.f, cx.mult->g / 256.f, cx.mult->b / 256.f, cx.mult->a / 256.f};
        if (cx.add) out.add = {float(cx.add->r), float(cx.add->g), float(cx.add->b), float(cx.add->a)};
        return out;
    }
    // this ∘ inner: first apply inner, then this.
    ColorXform operator*(const ColorXform& inner) const {
        ColorXform out;
        for (int i = 0; i < 4; ++i) {
            out.mult[i] = mult[i] * inner.mult[i];
            out.add[i] = mult[i] * inner.add[i] + add[i];
        }
        return out;
    }
    bool is_identity() const { return *this == ColorXform{}; }
    bool operator==(const ColorXform&) const = default;
};

// One drawing operation of a picture.
struct DrawItem {
    enum class Kind : std::uint8_t {
        Character,   // draw `character` (a shape, morph shape, static text or edit text)
        BeginMask,   // the following Character items up to EndMaskShape form the mask
        EndMaskShape,// mask shapes done: what follows up to EndMask is clipped by them
        EndMask,     // clipping of the last BeginMask ends
    };
    Kind kind = Kind::Character;
    swf::CharacterId character = 0;  // into the movie's character dictionary
    Affine transform;                // character space → stage space (twips)
    ColorXform color;                // accumulated colour transform
    std::uint16_t ratio = 0;         // morph shapes: 0 start .. 65535 end
    std::string text;                // edit text: its current text
};

struct Scene {
    swf::Rgba background{255, 255, 255, 255};
    swf::Rect stage;  // the movie's frame rectangle
    std::vector<DrawItem> items;  // back to front
};

}  // namespace player
