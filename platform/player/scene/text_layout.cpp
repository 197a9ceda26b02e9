// Static text layout from text records.
#include "platform/player/scene/text_layout.h"

namespace player {

// Turns a static text's records into one PlacedGlyph per drawable glyph entry. Font, height,
// colour and pen position carry over from record to record until a record sets them again. Each
// glyph is scaled by height over the font's em units: at height 240 twips a DefineFont3 glyph
// scales by 240/20480. The pen still moves on by the advance of a skipped glyph, so the glyphs
// after it keep their places.
std::vector<PlacedGlyph> layout_text(const swf::DefineText& text, const Dictionary& dictionary) {
    std::vector<PlacedGlyph> out;
    const Affine matrix = Affine::from(text.matrix);
    const swf::DefineFont* font = nullptr;
    swf::CharacterId font_id = 0;
    double height = 0;
    swf::Rgba color{0, 0, 0, 255};
    double x = 0, y = 0;
    for (const swf::TextRecord& record : text.records) {
        if (record.font_id) {
            font_id = *record.font_id;
            font = dictionary.find_as<swf::DefineFont>(font_id);
            height = record.text_height;
        }
        if (record.color) color = *record.color;
        if (record.x_offset) x = *record.x_offset;
        if (record.y_offset) y = *record.y_offset;
        for (const auto& entry : record.glyphs) {
            if (font && entry.index < font->glyphs.size()) {
                const double scale = height / font_em_units(*font);
                out.push_back(
                    {font_id, entry.index, matrix * Affine{scale, 0, 0, scale, x, y}, color});
            }
            x += entry.advance;
        }
    }
    return out;
}

}  // namespace player
