// Text drawing.
#include "platform/player/render/text_painter.h"

#include <QTextOption>

#include "platform/player/render/brushes.h"
#include "platform/player/render/color.h"
#include "platform/player/render/prepared_shape.h"
#include "platform/player/scene/text_layout.h"

namespace player {
namespace {

constexpr double kGutter = 40;  // twips between an edit text's bounds and its text (2 px)

// Plain text of a field's content: line breaks of any convention become line separators; for
// HTML fields, tags are dropped, <br> and </p> break lines and the common entities are decoded.
QString displayed_text(const swf::DefineEditText& field, const std::string& text) {
    QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (field.html) {
        QString plain;
        for (qsizetype i = 0; i < s.size(); ++i) {
            // A '<' with no closing '>' drops the rest of the text. Tags are lowercased, so
            // "<BR/>" gives "br/" and breaks a line, as does "</P>".
            if (s[i] == '<') {
                const qsizetype end = s.indexOf('>', i);
                if (end < 0) break;
                const QString tag = s.mid(i + 1, end - i - 1).toLower();
                if (tag.startsWith("br") || tag == "/p") plain += '\n';
                i = end;
            } else {
                plain += s[i];
            }
        }
        // "&amp;" is decoded last so that "&amp;lt;" yields the literal "&lt;" instead of "<".
        plain.replace("&lt;", "<")
            .replace("&gt;", ">")
            .replace("&quot;", "\"")
            .replace("&apos;", "'");
        plain.replace("&nbsp;", " ").replace("&amp;", "&");
        s = plain;
    }
    // "\r\n" is replaced first so a two-character break gives one separator, not two. Line
    // separators break lines inside the single paragraph that QTextLayout receives.
    s.replace("\r\n", "\n").replace('\r', '\n').replace('\n', QChar::LineSeparator);
    // Line separators are kept, so a masked field shows as many lines as its text.
    if (field.password) {
        for (QChar& c : s) {
            if (c != QChar::LineSeparator) c = '*';
        }
    }
    return s;
}

}  // namespace

// Names match only exactly, byte for byte as UTF-8; an empty or unknown name gets the sans face.
QString device_font_family(const std::string& name) {
    static const char* const kSerifNames[] = {
        "宋体", "新宋体",   "SimSun", "NSimSun", "_serif", "Times New Roman",
        "仿宋", "FangSong", "楷体",   "KaiTi"};
    for (const char* serif : kSerifNames) {
        if (name == serif) return QStringLiteral("Noto Serif CJK SC");
    }
    if (name == "_typewriter") return QStringLiteral("Noto Sans Mono CJK SC");
    return QStringLiteral("Noto Sans CJK SC");
}

TextPainter::StaticText& TextPainter::prepare_static(const Dictionary& dictionary,
                                                     const swf::DefineText& text,
                                                     swf::CharacterId id) {
    // The entry is made on first use. It is reused only while it was built from this same tag
    // object, so a different tag under the same id is rebuilt.
    StaticText& prepared_text = static_texts_[id];
    if (prepared_text.tag == &text) return prepared_text;
    prepared_text = StaticText{};
    prepared_text.tag = &text;
    // Each glyph's outline joins its prepared shape's fill paths and is moved by the glyph
    // transform into the text's space. Glyphs without a shape are skipped.
    for (const PlacedGlyph& glyph : layout_text(text, dictionary)) {
        const ShapeGeometry* shape = geometry_.glyph(dictionary, glyph.font, glyph.index);
        if (!shape) continue;
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (const auto& group : prepared(*shape).groups) {
            for (const auto& fill : group.fills) path.addPath(fill.path);
        }
        path = qt_transform(glyph.transform).map(path);
        auto& runs = prepared_text.runs;
        // Only adjacent glyphs of one colour share a run. Colours red, blue, red give three runs,
        // so the glyphs are painted in their order.
        if (runs.empty() || !(runs.back().second == glyph.color)) {
            runs.emplace_back(QPainterPath(), glyph.color);
            runs.back().first.setFillRule(Qt::WindingFill);
        }
        runs.back().first.addPath(path);
        prepared_text.all.addPath(path);
    }
    // `all` gets the same winding rule as the runs, so a mask made from it covers what draw_static
    // paints.
    prepared_text.all.setFillRule(Qt::WindingFill);
    return prepared_text;
}

void TextPainter::draw_static(QPainter& painter, const Dictionary& dictionary, swf::CharacterId id,
                              const ColorXform& xform) {
    const auto* text = dictionary.find_as<swf::DefineText>(id);
    if (!text) return;
    // The colour transform is applied on each draw and never stored, so a changing transform does
    // not rebuild the paths.
    for (const auto& [path, color] : prepare_static(dictionary, *text, id).runs) {
        painter.fillPath(path, transformed(color, xform));
    }
}

const QPainterPath& TextPainter::static_outline(const Dictionary& dictionary, swf::CharacterId id) {
    // The returned reference outlives the call: this static serves missing texts, and map elements
    // stay in place when the map grows.
    static const QPainterPath kNothing;
    const auto* text = dictionary.find_as<swf::DefineText>(id);
    return text ? prepare_static(dictionary, *text, id).all : kNothing;
}

void TextPainter::draw_edit(QPainter& painter, const Dictionary& dictionary, swf::CharacterId id,
                            const std::string& text, const ColorXform& xform) {
    const auto* field = dictionary.find_as<swf::DefineEditText>(id);
    if (!field) return;
    EditText& edit = edit_texts_[id];
    if (edit.tag != field) {
        edit = EditText{};
        edit.tag = field;
        const swf::DefineFont* font =
            field->font_id ? dictionary.find_as<swf::DefineFont>(*field->font_id) : nullptr;
        const std::string name = font ? font->name : std::string();
        edit.font.setFamilies({device_font_family(name), QStringLiteral("Noto Sans CJK SC")});
        // Sizes in twips: the painter's transform scales twips down to pixels.
        edit.font.setPixelSize(std::max(1, int(field->font_height ? field->font_height : 240)));
        if (font) {
            edit.font.setBold(font->bold);
            edit.font.setItalic(font->italic);
        }
    }

    const QRectF bounds(field->bounds.x_min, field->bounds.y_min,
                        field->bounds.x_max - field->bounds.x_min,
                        field->bounds.y_max - field->bounds.y_min);
    const swf::DefineEditText::Layout layout =
        field->layout.value_or(swf::DefineEditText::Layout{});
    // Example: x_min 0, width 2000, margins 100 and 100 give left 140 and width 2000 − 80 − 200 =
    // 1720. A field narrower than its gutters and margins gets width 0.
    const double left = bounds.left() + kGutter + layout.left_margin;
    const double width =
        std::max(0.0, bounds.width() - 2 * kGutter - layout.left_margin - layout.right_margin);

    // Only a new text lays the lines out again; the font and bounds come from the tag, which is
    // unchanged here.
    if (!edit.laid_out || edit.laid_out_text != text) {
        edit.laid_out = true;
        edit.laid_out_text = text;
        edit.layout = std::make_unique<QTextLayout>(displayed_text(*field, text), edit.font);
        QTextOption option;
        switch (layout.align) {
            case 1:
                option.setAlignment(Qt::AlignRight);
                break;
            case 2:
                option.setAlignment(Qt::AlignHCenter);
                break;
            case 3:
                option.setAlignment(Qt::AlignJustify);
                break;
            default:
                option.setAlignment(Qt::AlignLeft);
                break;
        }
        option.setWrapMode(field->word_wrap && field->multiline ? QTextOption::WordWrap
                                                                : QTextOption::NoWrap);
        edit.layout->setTextOption(option);
        edit.layout->setCacheEnabled(true);
        edit.layout->beginLayout();
        // Lines stack from 0, each advancing by its height plus the leading, relative to the
        // origin given at draw time.
        double y = 0;
        for (QTextLine line = edit.layout->createLine(); line.isValid();
             line = edit.layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height() + layout.leading;
        }
        edit.layout->endLayout();
    }

    const swf::Rgba color = field->text_color.value_or(swf::Rgba{0, 0, 0, 255});
    painter.save();
    // The clip is intersected, so a clip the caller set still applies; restore() undoes both the
    // clip and the pen.
    painter.setClipRect(bounds, Qt::IntersectClip);
    painter.setPen(transformed(color, xform));
    edit.layout->draw(&painter, QPointF(left, bounds.top() + kGutter));
    painter.restore();
}

void TextPainter::clear() {
    static_texts_.clear();
    edit_texts_.clear();
}

}  // namespace player
