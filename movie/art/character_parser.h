// Parses one art file into the SWF tag that defines its character.
//
// Every file starts with `character ID KIND`, KIND one of DefineShape, DefineShape2,
// DefineShape3, DefineShape4, DefineMorphShape, DefineFont3, DefineText, DefineBitsLossless2.
// Lengths are px (the loader rounds them to twips); colours #RRGGBB or #RRGGBBAA.
//
// Shapes:
//   flags scaling-strokes | non-scaling-strokes | winding     (DefineShape4)
//   fill NAME ... / line NAME ...                              (see styles.h)
//   layer                                   starts a new style group drawn above the previous
//   path FILL|- LINE|- PATH-DATA            (see path_data.h)
// Morph shapes: `fill NAME solid START END`, `line NAME W1 COLOUR1 W2 COLOUR2`, then pairs of
//   `path FILL|- LINE|- START-DATA` and `to END-DATA` with the same segments.
// Fonts: `name "..."`, `bold`, `italic`, `glyph CHAR|U+XXXX PATH-DATA` in units of an em of
//   1024.
// Texts: `matrix A B C D TX TY` (optional), then records:
//   `record font ID height H colour COLOUR x X y Y advance A text "..."`; the bounds are
//   measured from the glyphs of the font.
// Bitmaps: a recipe (see bitmap_recipe.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "platform/swf/tags.h"

namespace art {

// Finds the font a text refers to (by character id).
using FontLookup = std::function<base::Result<swf::DefineFont>(swf::CharacterId)>;

base::Result<swf::Tag> parse_character(std::string_view text, const std::string& file_name,
                                       const FontLookup& fonts = {});

}  // namespace art
