// Character bounds and the bounds-only hit test.
#include "platform/player/core/geometry.h"

#include <algorithm>
#include <cmath>

namespace player {

// Only drawn characters have bounds. A morph shape's box is the union of its start and end boxes.
// Static text declares its bounds before its own matrix, so they are transformed by that matrix
// and rounded outwards. Edit text and shapes give their bounds as declared.
std::optional<swf::Rect> character_bounds(const Dictionary& dictionary, swf::CharacterId id) {
    const swf::Tag* tag = dictionary.find(id);
    if (tag == nullptr) return std::nullopt;
    if (const auto* shape = tag->get<swf::DefineShape>()) return shape->bounds;
    if (const auto* morph = tag->get<swf::DefineMorphShape>()) {
        swf::Rect r = morph->start_bounds;
        unite(r, morph->end_bounds);
        return r;
    }
    if (const auto* text = tag->get<swf::DefineText>()) {
        return transform_rect(Affine::from(text->matrix), text->bounds);
    }
    if (const auto* edit = tag->get<swf::DefineEditText>()) return edit->bounds;
    return std::nullopt;
}

namespace {

// Corner extremes kept in doubles, so both rounding rules below share one transform and round only
// once.
struct ExactBox {
    double x0, y0, x1, y1;
};

// All four corners are transformed because a rotation or skew can move any corner to an extreme.
// The ±1e300 starts are replaced by the first corner.
ExactBox transform_corners(const Affine& m, const swf::Rect& r) {
    const double xs[2] = {double(r.x_min), double(r.x_max)};
    const double ys[2] = {double(r.y_min), double(r.y_max)};
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (double x : xs) {
        for (double y : ys) {
            auto [px, py] = m.apply(x, y);
            x0 = std::min(x0, px);
            y0 = std::min(y0, py);
            x1 = std::max(x1, px);
            y1 = std::max(y1, py);
        }
    }
    return {x0, y0, x1, y1};
}

}  // namespace

// Mins are floored and maxes ceiled, so the twip box always holds the exact one: x0 = -0.5 and x1
// = 10.2 give x_min -1 and x_max 11.
swf::Rect transform_rect(const Affine& m, const swf::Rect& r) {
    const ExactBox box = transform_corners(m, r);
    return {static_cast<swf::Twips>(std::floor(box.x0)), static_cast<swf::Twips>(std::ceil(box.x1)),
            static_cast<swf::Twips>(std::floor(box.y0)),
            static_cast<swf::Twips>(std::ceil(box.y1))};
}

// lround rounds halves away from zero, so 10.5 gives 11 and -0.5 gives -1.
swf::Rect transform_rect_to_nearest_twip(const Affine& m, const swf::Rect& r) {
    const ExactBox box = transform_corners(m, r);
    const auto nearest = [](double twips) { return static_cast<swf::Twips>(std::lround(twips)); };
    return {nearest(box.x0), nearest(box.x1), nearest(box.y0), nearest(box.y1)};
}

// An empty `r` adds nothing, even when it has a non-zero position. Since is_empty counts a zero
// width or height as empty, a box one line thin is dropped too.
void unite(swf::Rect& into, const swf::Rect& r) {
    if (is_empty(r)) return;
    if (is_empty(into)) {
        into = r;
        return;
    }
    into.x_min = std::min(into.x_min, r.x_min);
    into.y_min = std::min(into.y_min, r.y_min);
    into.x_max = std::max(into.x_max, r.x_max);
    into.y_max = std::max(into.y_max, r.y_max);
}

// The ratio is unused, and the edges count as inside. An id without bounds (a sprite or a sound)
// is never hit.
bool bounds_hit_test(const Dictionary& dictionary, swf::CharacterId id, std::uint16_t /*ratio*/,
                     double x, double y) {
    auto bounds = character_bounds(dictionary, id);
    if (!bounds) return false;
    return x >= bounds->x_min && x <= bounds->x_max && y >= bounds->y_min && y <= bounds->y_max;
}

}  // namespace player
