// Fill and line style statements of art files.
//
//   fill NAME solid COLOUR
//   fill NAME linear X1 Y1 X2 Y2 [pad|reflect|repeat] [linear-rgb] stops R:COLOUR ...
//   fill NAME radial CX CY RX [RY [ANGLE]] [...] stops R:COLOUR ...
//   fill NAME focal CX CY RX RY ANGLE FOCUS [...] stops R:COLOUR ...
//   fill NAME bitmap ID clipped|repeating [smooth|hard] [matrix A B C D TX TY]
//   line NAME WIDTH COLOUR [caps round|none|square] [join round|bevel|miter] [miter LIMIT]
//        [noclose] [nohscale] [novscale] [hinting]
//
// A linear gradient runs from ratio 0 at (X1, Y1) to ratio 255 at (X2, Y2); a radial one from
// the centre to the ellipse with radii RX, RY turned by ANGLE degrees. A bitmap matrix maps
// image pixels to drawing px (identity: one image pixel per px at the origin).
#pragma once

#include <string>

#include "movie/art/source_text.h"
#include "platform/swf/shape.h"

namespace art {

base::Result<swf::FillStyle> parse_fill(ArgReader& args);
base::Result<swf::LineStyle> parse_line(ArgReader& args);

// Gradient matrices from the geometric forms above (px in, twips out).
swf::Matrix linear_gradient_matrix(double x1, double y1, double x2, double y2);
swf::Matrix radial_gradient_matrix(double cx, double cy, double rx, double ry, double angle_deg);

}  // namespace art
