// Where the glyphs of a static text (DefineText) go: one placement per glyph entry, with the
// font, the glyph and the transform from glyph units to the text's character space.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/player/scene/dictionary.h"
#include "platform/player/scene/scene.h"

namespace player {

// Glyph units per em: DefineFont3 stores its glyphs at 20 times the resolution of DefineFont2.
inline double font_em_units(const swf::DefineFont& font) {
    return font.version >= 3 ? 20480.0 : 1024.0;
}

struct PlacedGlyph {
    swf::CharacterId font = 0;
    std::uint32_t index = 0;  // into the font's glyphs
    Affine transform;         // glyph units → the text's character space
    swf::Rgba color;
};

// Walks the text records: a record may set font and height, colour and the pen position; each
// glyph entry places a glyph at the pen and moves the pen on by its advance. Glyphs of fonts the
// dictionary lacks, and indices beyond a font's glyphs, are skipped.
std::vector<PlacedGlyph> layout_text(const swf::DefineText& text, const Dictionary& dictionary);

}  // namespace player
