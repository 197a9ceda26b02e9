// A small QPainter rendering of SWF shapes: per style group, each fill's edges filled even-odd,
// then the strokes.
#include "movie/art/tools/shape_painter.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <map>

#include "movie/art/art.h"
#include "movie/art/bitmap_recipe.h"

namespace art::tools {

namespace {

QColor qcolor(const swf::Rgba& c) {
    return QColor(c.r, c.g, c.b, c.a);
}

QTransform qmatrix(const swf::Matrix& m) {
    return QTransform(m.a(), m.b(), m.c(), m.d(), m.translate_x, m.translate_y);
}

// Gradients are built in gradient-square units and placed by the fill's matrix through the brush
// transform. Bitmap fills load the bitmap character. If the character is missing, is not
// DefineBitsLossless, or does not unpack, the fill shows magenta.
QBrush brush_for(const swf::FillStyle& fill, const std::filesystem::path& assets_dir) {
    using K = swf::FillKind;
    if (fill.kind == K::Solid) return QBrush(qcolor(fill.color));
    if (fill.kind == K::LinearGradient || fill.kind == K::RadialGradient ||
        fill.kind == K::FocalRadialGradient) {
        QGradient* gradient;
        QLinearGradient linear(-16384, 0, 16384, 0);
        // The focal point is a fraction of the radius along the square's x axis.
        QRadialGradient radial(QPointF(0, 0), 16384,
                               QPointF(fill.gradient.focal_point.value() * 16384, 0));
        gradient = fill.kind == K::LinearGradient ? static_cast<QGradient*>(&linear)
                                                  : static_cast<QGradient*>(&radial);
        for (const auto& stop : fill.gradient.stops) {
            // Ratios 0..255 are mapped onto Qt's 0..1 stop positions.
            gradient->setColorAt(stop.ratio / 255.0, qcolor(stop.color));
        }
        if (fill.gradient.spread == swf::SpreadMode::Reflect)
            gradient->setSpread(QGradient::ReflectSpread);
        if (fill.gradient.spread == swf::SpreadMode::Repeat)
            gradient->setSpread(QGradient::RepeatSpread);
        QBrush brush(*gradient);
        brush.setTransform(qmatrix(fill.gradient.matrix));
        return brush;
    }
    auto tag = load_character(assets_dir, fill.bitmap_id);
    if (tag) {
        if (auto* bitmap = tag->get<swf::DefineBitsLossless>()) {
            auto canvas = unpack_bitmap(*bitmap);
            if (canvas) {
                QImage image(canvas->width, canvas->height, QImage::Format_ARGB32);
                for (int y = 0; y < canvas->height; ++y)
                    for (int x = 0; x < canvas->width; ++x)
                        image.setPixelColor(x, y, qcolor(canvas->at(x, y)));
                QBrush brush(image);
                brush.setTransform(qmatrix(fill.bitmap_matrix));
                return brush;
            }
        }
    }
    return QBrush(Qt::magenta);
}

// One style group: its style arrays, and paths keyed by 1-based style index. Every edge of a fill
// is merged into one path, while strokes keep their record order.
struct Group {
    std::vector<swf::FillStyle> fills;
    std::vector<swf::LineStyle> lines;
    std::map<std::uint32_t, QPainterPath> fill_paths;
    std::vector<std::pair<std::uint32_t, QPainterPath>> strokes;
};

// Within each group, fills are painted first, in rising index order because they are kept in a
// std::map, and strokes after them. Later groups paint over earlier ones. Index 0 and indexes past
// the arrays are skipped.
void paint_groups(QPainter& painter, std::vector<Group>& groups,
                  const std::filesystem::path& assets_dir) {
    for (Group& group : groups) {
        for (auto& [index, path] : group.fill_paths) {
            if (index == 0 || index > group.fills.size()) continue;
            // Both sides' runs of an edge end up in their fills' paths regardless of direction, so
            // the even-odd rule fills the enclosed regions without relying on winding.
            path.setFillRule(Qt::OddEvenFill);
            painter.fillPath(path, brush_for(group.fills[index - 1], assets_dir));
        }
        for (auto& [index, path] : group.strokes) {
            if (index == 0 || index > group.lines.size()) continue;
            const swf::LineStyle& line = group.lines[index - 1];
            // A line with a fill style contributes only that fill's colour.
            QColor colour = line.fill ? qcolor(line.fill->color) : qcolor(line.color);
            // Widths under 20 twips are raised to 20. Width 0 then becomes a cosmetic pen one
            // device pixel wide.
            QPen pen(colour, std::max<double>(line.width, 20.0));
            // Only the start cap is used for both ends of the stroke.
            pen.setCapStyle(line.start_cap == swf::CapStyle::Round    ? Qt::RoundCap
                            : line.start_cap == swf::CapStyle::Square ? Qt::SquareCap
                                                                      : Qt::FlatCap);
            pen.setJoinStyle(line.join == swf::JoinStyle::Round   ? Qt::RoundJoin
                             : line.join == swf::JoinStyle::Bevel ? Qt::BevelJoin
                                                                  : Qt::MiterJoin);
            if (line.width == 0) pen.setCosmetic(true), pen.setWidthF(1.0);
            painter.strokePath(path, pen);
        }
    }
}

// Walks shape records into groups of per-fill outlines and strokes.
std::vector<Group> collect(const std::vector<swf::FillStyle>& fills,
                           const std::vector<swf::LineStyle>& lines,
                           const std::vector<swf::ShapeRecord>& records) {
    // Group 0 holds the shape's own styles. Each style change carrying new styles opens another
    // group and resets every selected style to 0.
    std::vector<Group> groups(1);
    groups[0].fills = fills;
    groups[0].lines = lines;
    std::uint32_t fill0 = 0, fill1 = 0, line = 0;
    QPointF pos;
    QPainterPath run_fill0, run_fill1, run_line;
    // Ends the current runs, adding each to its style's path in the current group, then restarts
    // all three at the pen position. A run therefore never spans a style change. The initial call
    // happens with nothing selected, so it only positions the runs.
    auto flush = [&] {
        Group& g = groups.back();
        if (fill0 && !run_fill0.isEmpty()) g.fill_paths[fill0].addPath(run_fill0);
        if (fill1 && !run_fill1.isEmpty()) g.fill_paths[fill1].addPath(run_fill1);
        if (line && !run_line.isEmpty()) g.strokes.emplace_back(line, run_line);
        // Every edge goes into all three runs, and a run whose style is 0 is dropped here.
        run_fill0 = run_fill1 = run_line = QPainterPath();
        run_fill0.moveTo(pos);
        run_fill1.moveTo(pos);
        run_line.moveTo(pos);
    };
    flush();
    for (const auto& record : records) {
        if (const auto* change = std::get_if<swf::StyleChange>(&record)) {
            if (change->move_to) pos = QPointF(change->move_to->x, change->move_to->y);
            // Flushing before new styles are read keeps the edges drawn under the old styles in
            // the old group.
            flush();
            if (change->new_styles) {
                groups.emplace_back();
                groups.back().fills = change->new_styles->fills;
                groups.back().lines = change->new_styles->lines;
                fill0 = fill1 = line = 0;
            }
            // A style field only changes when present, so an unchanged style carries over to the
            // next run.
            if (change->fill_style0) fill0 = *change->fill_style0;
            if (change->fill_style1) fill1 = *change->fill_style1;
            if (change->line_style) line = *change->line_style;
        } else if (const auto* edge = std::get_if<swf::StraightEdge>(&record)) {
            // Edges are deltas from the pen; only a move-to sets it absolutely.
            pos += QPointF(edge->dx, edge->dy);
            run_fill0.lineTo(pos);
            run_fill1.lineTo(pos);
            run_line.lineTo(pos);
        } else if (const auto* curve = std::get_if<swf::CurvedEdge>(&record)) {
            QPointF control = pos + QPointF(curve->control_dx, curve->control_dy);
            pos = control + QPointF(curve->anchor_dx, curve->anchor_dy);
            run_fill0.quadTo(control, pos);
            run_fill1.quadTo(control, pos);
            run_line.quadTo(control, pos);
        }
    }
    flush();
    return groups;
}

// Pairs each start record with the end record at j. Style changes in b that have no counterpart in
// a are skipped when a is at an edge. Styles come from a's change records. Every edge comes out
// curved. Absolute pen positions are tracked separately for a, b and the output, and the walk
// stops when b runs out.
std::vector<swf::ShapeRecord> blend_edges(const std::vector<swf::ShapeRecord>& a,
                                          const std::vector<swf::ShapeRecord>& b, double t) {
    // Absolute positions of both, then a mix; curves stay curves.
    std::vector<swf::ShapeRecord> out;
    swf::Twips ax = 0, ay = 0, bx = 0, by = 0, ox = 0, oy = 0;
    std::size_t j = 0;
    // The cast truncates toward zero, so p = 0, q = 15, t = 0.5 gives 7.
    auto mix = [t](double p, double q) { return static_cast<swf::Twips>(p + (q - p) * t); };
    for (const auto& record : a) {
        while (j < b.size() && std::holds_alternative<swf::StyleChange>(b[j]) &&
               !std::holds_alternative<swf::StyleChange>(record)) {
            ++j;
        }
        if (j >= b.size()) break;
        if (const auto* change = std::get_if<swf::StyleChange>(&record)) {
            swf::StyleChange copy = *change;
            const auto* other = std::get_if<swf::StyleChange>(&b[j]);
            if (change->move_to) {
                ax = change->move_to->x, ay = change->move_to->y;
                // When b's record is not a change with a move-to, b keeps its previous position.
                if (other && other->move_to) bx = other->move_to->x, by = other->move_to->y;
                copy.move_to = swf::StyleChange::MoveTo{mix(ax, bx), mix(ay, by)};
                ox = copy.move_to->x, oy = copy.move_to->y;
            }
            out.push_back(copy);
            // j advances only when b also had a style change, so the next edge of a still meets
            // b[j].
            if (other) ++j;
            continue;
        }
        auto ends = [](const swf::ShapeRecord& r, swf::Twips x, swf::Twips y, QPointF& c,
                       QPointF& e) {
            if (const auto* s = std::get_if<swf::StraightEdge>(&r)) {
                e = QPointF(x + s->dx, y + s->dy);
                // A control point at the chord's midpoint makes the quadratic trace the straight
                // line, so straight and curved edges can be blended.
                c = (QPointF(x, y) + e) / 2;
            } else if (const auto* q = std::get_if<swf::CurvedEdge>(&r)) {
                c = QPointF(x + q->control_dx, y + q->control_dy);
                e = c + QPointF(q->anchor_dx, q->anchor_dy);
            }
        };
        QPointF ca, ea, cb, eb;
        ends(record, ax, ay, ca, ea);
        ends(b[j], bx, by, cb, eb);
        ax = ea.x(), ay = ea.y(), bx = eb.x(), by = eb.y();
        swf::Twips cx = mix(ca.x(), cb.x()), cy = mix(ca.y(), cb.y());
        swf::Twips ex = mix(ea.x(), eb.x()), ey = mix(ea.y(), eb.y());
        // Deltas are taken from the rounded output point, so rounding never accumulates along the
        // path.
        out.push_back(swf::CurvedEdge{cx - ox, cy - oy, ex - cx, ey - cy});
        ox = ex, oy = ey;
        ++j;
    }
    return out;
}

}  // namespace

void paint_character(QPainter& painter, const swf::Tag& tag,
                     const std::filesystem::path& assets_dir, double ratio) {
    // ratio is used only by morphs, where 0 is the start shape and 1 the end.
    painter.setRenderHint(QPainter::Antialiasing);
    if (const auto* shape = tag.get<swf::DefineShape>()) {
        auto groups = collect(shape->shape.fills, shape->shape.lines, shape->shape.records);
        paint_groups(painter, groups, assets_dir);
    } else if (const auto* morph = tag.get<swf::DefineMorphShape>()) {
        std::vector<swf::FillStyle> fills;
        for (const auto& f : morph->fills) {
            // Morph fills become solid colours mixed linearly and truncated to 8 bits, so a
            // gradient or bitmap morph fill paints flat. Start 0, end 255 at ratio 0.5 gives 127.
            swf::Rgba c{static_cast<std::uint8_t>(f.start_color.r +
                                                  (f.end_color.r - f.start_color.r) * ratio),
                        static_cast<std::uint8_t>(f.start_color.g +
                                                  (f.end_color.g - f.start_color.g) * ratio),
                        static_cast<std::uint8_t>(f.start_color.b +
                                                  (f.end_color.b - f.start_color.b) * ratio),
                        static_cast<std::uint8_t>(f.start_color.a +
                                                  (f.end_color.a - f.start_color.a) * ratio)};
            fills.push_back(swf::FillStyle::solid(c));
        }
        std::vector<swf::LineStyle> lines;
        for (const auto& l : morph->lines) {
            swf::LineStyle line;
            line.width =
                static_cast<std::uint16_t>(l.start_width + (l.end_width - l.start_width) * ratio);
            // Morph lines blend only their width; the colour stays the start colour.
            line.color = l.start_color;
            lines.push_back(line);
        }
        auto groups =
            collect(fills, lines, blend_edges(morph->start_edges, morph->end_edges, ratio));
        paint_groups(painter, groups, assets_dir);
    } else if (const auto* text = tag.get<swf::DefineText>()) {
        painter.save();
        // The text matrix is combined with the transform already set, so stage placement still
        // applies.
        painter.setTransform(qmatrix(text->matrix), true);
        swf::Twips x = 0, y = 0;
        std::map<swf::CharacterId, swf::DefineFont> fonts;
        for (const auto& record : text->records) {
            // Offsets set absolute positions that carry over to later records. A record with no
            // font moves the pen but draws nothing.
            if (record.x_offset) x = *record.x_offset;
            if (record.y_offset) y = *record.y_offset;
            if (!record.font_id) continue;
            // Fonts are cached per id within this call. A font that fails to load is retried at
            // every record that uses it, and its glyphs are skipped.
            if (!fonts.count(*record.font_id)) {
                auto font = load_character(assets_dir, *record.font_id);
                if (!font || !font->is<swf::DefineFont>()) continue;
                fonts[*record.font_id] = *font->get<swf::DefineFont>();
            }
            const swf::DefineFont& font = fonts[*record.font_id];
            // Glyph outlines use an em of 20480 units (1024 px in twips), so a text height of 240
            // twips scales them by 240/20480 ≈ 0.0117.
            double scale = record.text_height / 20480.0;
            for (const auto& entry : record.glyphs) {
                // An index past the font's glyphs draws nothing and also skips that glyph's
                // advance.
                if (entry.index >= font.glyphs.size()) continue;
                painter.save();
                painter.translate(x, y);
                painter.scale(scale, scale);
                // Each glyph is one solid fill in the record's colour, or a default Rgba when none
                // is given, with no lines.
                auto groups = collect({swf::FillStyle::solid(record.color.value_or(swf::Rgba{}))},
                                      {}, font.glyphs[entry.index].records);
                paint_groups(painter, groups, assets_dir);
                painter.restore();
                x += entry.advance;
            }
        }
        painter.restore();
    }
}

}  // namespace art::tools
