// Bitmaps drawn from a small recipe of antialiased rectangles and rounded rectangles, stored as
// a DefineBitsLossless2 image (32-bit premultiplied ARGB, zlib-compressed).
//
//   size W H
//   clip X Y W H R          later shapes show only inside this rounded rectangle
//   noclip
//   rect X Y W H PAINT
//   rrect X Y W H R PAINT
// PAINT: COLOUR | hgrad X0 X1 R:COLOUR ... | vgrad Y0 Y1 R:COLOUR ... (ratios 0..255 along the
// axis from X0 to X1 or Y0 to Y1).
#pragma once

#include <cstdint>
#include <vector>

#include "movie/art/source_text.h"
#include "platform/swf/tags.h"

namespace art {

// Straight (not premultiplied) RGBA pixels, row by row, as the recipe paints them.
struct Canvas {
    int width = 0, height = 0;
    std::vector<swf::Rgba> pixels;
    const swf::Rgba& at(int x, int y) const { return pixels[y * width + x]; }
};

// Runs the recipe statements that follow the character line.
base::Result<Canvas> paint_recipe(const std::vector<Statement>& statements, std::size_t first);

// Packs a canvas as DefineBitsLossless2 format 5 (premultiplied ARGB, zlib).
base::Result<swf::DefineBitsLossless> pack_bitmap(const Canvas& canvas, swf::CharacterId id);

// Unpacks DefineBitsLossless2 format 5 data back into straight RGBA (for checks and previews).
base::Result<Canvas> unpack_bitmap(const swf::DefineBitsLossless& bitmap);

}  // namespace art
