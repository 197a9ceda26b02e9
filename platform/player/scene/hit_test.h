// Whether a point in character space lies on what a shape paints: the test behind mouse input
// and button hit areas.
#pragma once

#include "platform/player/scene/shape_geometry.h"

namespace player {

// True when `p` (twips, character space) lies inside one of the shape's fills under the shape's
// fill rule, or within half a line's width of one of its strokes. Colours and alpha do not
// matter: a transparent fill still takes the mouse.
bool contains(const ShapeGeometry& shape, Point p);

// True when `p` lies inside the polygons under `rule` (each polygon closed implicitly).
bool polygons_contain(const std::vector<std::vector<Point>>& polygons, FillRule rule, Point p);

}  // namespace player
