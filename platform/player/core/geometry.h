// Small geometry helpers of the core: character bounds, changed boxes, and the default
// hit test used until a shape-exact one is plugged in.
#pragma once

#include <functional>
#include <optional>

#include "platform/player/scene/dictionary.h"
#include "platform/player/scene/outline.h"
#include "platform/player/scene/scene.h"
#include "platform/swf/types.h"

namespace player {

// The bounds a character declares, in its own space (twips), line widths included; for morph
// shapes the union of both ends; nullopt for ids that are not drawn (sounds, fonts, sprites).
std::optional<swf::Rect> character_bounds(const Dictionary& dictionary, swf::CharacterId id);

// The axis-aligned box around `r` after transforming it (twips, rounded outwards).
swf::Rect transform_rect(const Affine& m, const swf::Rect& r);
// The same with each side at the nearest whole twip, as scripts measure a clip (_width):
// positions are whole twips, so a box never grows by a rounding.
swf::Rect transform_rect_to_nearest_twip(const Affine& m, const swf::Rect& r);

// Grows `into` to hold `r`; an empty `into` (all zero) takes `r` whole.
void unite(swf::Rect& into, const swf::Rect& r);
inline bool is_empty(const swf::Rect& r) {
    return r.x_max <= r.x_min || r.y_max <= r.y_min;
}

// Whether a point (twips, in the character's own space) lies on the character's drawing.
using HitTest = std::function<bool(const Dictionary& dictionary, swf::CharacterId id,
                                   std::uint16_t ratio, double x, double y)>;

// A hit test by the declared bounds only: right for rectangles, generous for other outlines.
bool bounds_hit_test(const Dictionary& dictionary, swf::CharacterId id, std::uint16_t ratio,
                     double x, double y);

}  // namespace player
