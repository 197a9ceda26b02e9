// Static texts (embedded glyph outlines) and edit texts (a system font) on a QPainter.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/player/scene/dictionary.h"
#include "platform/player/scene/geometry_cache.h"
#include "platform/player/scene/scene.h"

namespace player {

// The system font family that stands in for a movie's device font name: serif faces (宋体 and
// its relatives, _serif) map to a serif CJK face, everything else to a sans CJK face.
QString device_font_family(const std::string& movie_font_name);

class TextPainter {
  public:
    explicit TextPainter(GeometryCache& geometry) : geometry_(geometry) {}

    // Draws a DefineText; the painter's transform maps the text's character space to the device.
    void draw_static(QPainter& painter, const Dictionary& dictionary, swf::CharacterId id,
                     const ColorXform& xform);

    // Draws a DefineEditText showing `text` in its bounds, clipped to them.
    void draw_edit(QPainter& painter, const Dictionary& dictionary, swf::CharacterId id,
                   const std::string& text, const ColorXform& xform);

    // The glyph outlines of a static text in its character space, for masks.
    const QPainterPath& static_outline(const Dictionary& dictionary, swf::CharacterId id);

    void clear();

  private:
    struct StaticText {
        const void* tag = nullptr;
        std::vector<std::pair<QPainterPath, swf::Rgba>> runs;  // glyphs of one colour together
        QPainterPath all;
    };
    struct EditText {
        const void* tag = nullptr;
        QFont font;
        std::string laid_out_text;
        bool laid_out = false;
        std::unique_ptr<QTextLayout> layout;
    };
    StaticText& prepare_static(const Dictionary& dictionary, const swf::DefineText& text,
                               swf::CharacterId id);

    GeometryCache& geometry_;
    std::unordered_map<swf::CharacterId, StaticText> static_texts_;
    std::unordered_map<swf::CharacterId, EditText> edit_texts_;
};

}  // namespace player
