// Reading and writing style arrays and shape records.
#include "platform/swf/shape_io.h"

#include <algorithm>
#include <cstdio>

namespace swf {

namespace {

// Formats the low byte only, so 0x1FF prints as "0xFF". Eight characters hold "0x" plus two digits
// and the terminator.
std::string hex_byte(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", v & 0xFF);
    return text;
}

bool is_gradient(FillKind kind) {
    return kind == FillKind::LinearGradient || kind == FillKind::RadialGradient ||
           kind == FillKind::FocalRadialGradient;
}

// The four bitmap kinds are the contiguous values 0x40 to 0x43.
bool is_bitmap(FillKind kind) {
    auto v = static_cast<unsigned>(kind);
    return v >= 0x40 && v <= 0x43;
}

// Bit masks within the 5-bit flag field of a style change record; new styles is the highest bit.
// If all five are zero, the record is the end-of-shape record.
constexpr unsigned kNewStyles = 0x10, kLineStyle = 0x08, kFillStyle1 = 0x04, kFillStyle0 = 0x02,
                   kMoveTo = 0x01;

// Style arrays may use a 16-bit extended count (fill arrays from DefineShape2 on).
std::size_t read_style_count(BitReader& r, bool extended_allowed) {
    // The byte 0xFF is an escape to a following 16-bit count only when extended counts are
    // allowed. Otherwise it means 255 styles.
    std::size_t count = r.u8();
    if (count == 0xFF && extended_allowed) count = r.u16();
    return count;
}

void write_style_count(BitWriter& w, std::size_t count, bool extended_allowed, const char* what) {
    // 255 itself must use the escape, because a lone 0xFF byte would be read back as the escape.
    // Without extended counts, 255 or more cannot be written at all.
    if (count < 0xFF) {
        w.u8(static_cast<std::uint8_t>(count));
    } else if (extended_allowed && count <= 0xFFFF) {
        w.u8(0xFF);
        w.u16(static_cast<std::uint16_t>(count));
    } else {
        w.fail(std::to_string(count) + " " + what + " do not fit the style array count");
    }
}

void check_addressable(BitReader& r, std::size_t at, unsigned bits, std::size_t count,
                       const char* what) {
    // The index field is `bits` wide and indices run from 1 to `count`. The check fails when
    // unsigned_bits says `count` needs more bits than the field declares.
    if (unsigned_bits(static_cast<std::uint32_t>(count)) > bits)
        r.fail_at(at, std::to_string(bits) + " " + what + " bits cannot address " +
                          std::to_string(count) + " " + what + " styles");
}

}  // namespace

// ---- reading ----

FillStyle read_fill_style(BitReader& r, int version) {
    FillStyle fill;
    std::size_t at = r.offset();
    // The raw type is stored in `kind` before it is validated. An unknown value falls through to
    // the last branch.
    unsigned type = r.u8();
    fill.kind = static_cast<FillKind>(type);
    if (type == 0x00) {
        // Solid colours carry alpha only from shape version 3 on.
        fill.color = version >= 3 ? r.rgba() : r.rgb();
    } else if (is_gradient(fill.kind)) {
        if (fill.kind == FillKind::FocalRadialGradient && version < 4) {
            r.fail_at(at, "focal radial gradient outside DefineShape4");
            return fill;
        }
        fill.gradient.matrix = r.matrix();
        std::size_t head_at = r.offset();
        unsigned head = r.u8();
        // The head byte packs spread into bits 7–6, interpolation into bits 5–4 and the stop count
        // into bits 3–0. For example, 0x52 gives spread 1 (Reflect), interpolation 1 (Linear) and
        // 2 stops.
        unsigned spread = head >> 6, interpolation = (head >> 4) & 3, count = head & 15;
        // Only the first problem is reported. After any failure r.ok() is false, so the stop loop
        // below reads nothing.
        if (version < 4 && (head & 0xF0)) {
            r.fail_at(head_at, "gradient spread/interpolation bits outside DefineShape4");
        } else if (spread == 3) {
            r.fail_at(head_at, "reserved gradient spread mode 3");
        } else if (interpolation > 1) {
            r.fail_at(head_at,
                      "reserved gradient interpolation mode " + std::to_string(interpolation));
        } else if (count == 0) {
            r.fail_at(head_at, "gradient without stops");
        } else if (version < 4 && count > 8) {
            r.fail_at(head_at,
                      std::to_string(count) + " gradient stops; at most 8 before DefineShape4");
        }
        fill.gradient.spread = static_cast<SpreadMode>(spread);
        fill.gradient.interpolation = static_cast<InterpolationMode>(interpolation);
        for (unsigned i = 0; i < count && r.ok(); ++i) {
            GradientStop stop;
            stop.ratio = r.u8();
            stop.color = version >= 3 ? r.rgba() : r.rgb();
            fill.gradient.stops.push_back(stop);
        }
        // The focal point follows the stops and exists only for the focal kind.
        if (fill.kind == FillKind::FocalRadialGradient) fill.gradient.focal_point = r.fixed8();
    } else if (is_bitmap(fill.kind)) {
        fill.bitmap_id = r.u16();
        fill.bitmap_matrix = r.matrix();
    } else if (r.ok()) {
        r.fail_at(at, "unknown fill style type " + hex_byte(type));
    }
    return fill;
}

std::vector<FillStyle> read_fill_styles(BitReader& r, int version) {
    // Extended fill counts start at shape version 2. The loop stops at the first error, so a
    // damaged count cannot keep appending styles.
    std::size_t count = read_style_count(r, version >= 2);
    std::vector<FillStyle> fills;
    for (std::size_t i = 0; i < count && r.ok(); ++i) fills.push_back(read_fill_style(r, version));
    return fills;
}

static LineStyle read_line_style(BitReader& r, int version) {
    LineStyle line;
    line.width = r.u16();
    // LINESTYLE before version 4 is just a width and a colour, with RGBA only from version 3.
    if (version < 4) {
        line.color = version >= 3 ? r.rgba() : r.rgb();
        return line;
    }
    std::size_t at = r.offset();
    // LINESTYLE2 flags take 16 bits in this order: start cap (2), join (2), has-fill, no-h-scale,
    // no-v-scale, pixel hinting, 5 reserved bits, no-close, end cap (2). All errors are reported
    // at the offset of the flags.
    unsigned start_cap = r.ub(2), join = r.ub(2);
    bool has_fill = r.flag();
    line.no_h_scale = r.flag();
    line.no_v_scale = r.flag();
    line.pixel_hinting = r.flag();
    unsigned reserved = r.ub(5);
    line.no_close = r.flag();
    unsigned end_cap = r.ub(2);
    if (start_cap == 3 || end_cap == 3) r.fail_at(at, "reserved line cap style 3");
    if (join == 3) r.fail_at(at, "reserved line join style 3");
    if (reserved) r.fail_at(at, "reserved line style bits set");
    line.start_cap = static_cast<CapStyle>(start_cap);
    line.end_cap = static_cast<CapStyle>(end_cap);
    line.join = static_cast<JoinStyle>(join);
    // The miter limit is stored only for miter joins, and it comes before the fill or colour.
    if (line.join == JoinStyle::Miter) line.miter_limit = r.fixed8();
    if (has_fill) {
        // When a fill is stored, no colour follows, so `color` stays at its default value.
        line.color = Rgba{};
        line.fill = read_fill_style(r, version);
    } else {
        line.color = r.rgba();
    }
    return line;
}

std::vector<LineStyle> read_line_styles(BitReader& r, int version) {
    // Line style arrays always allow the 16-bit extended count.
    std::size_t count = read_style_count(r, true);
    std::vector<LineStyle> lines;
    for (std::size_t i = 0; i < count && r.ok(); ++i) lines.push_back(read_line_style(r, version));
    return lines;
}

std::vector<ShapeRecord> read_shape_records(BitReader& r, const RecordRules& rules) {
    std::vector<ShapeRecord> records;
    // The records start on a byte boundary, with 4-bit widths for fill and line style indices.
    r.align();
    std::size_t bits_at = r.offset();
    unsigned fill_bits = r.ub(4), line_bits = r.ub(4);
    std::size_t fill_count = rules.fill_count, line_count = rules.line_count;
    // A glyph always behaves as one fill and no line styles, whatever the rules say.
    if (rules.kind == RecordsOf::Glyph) {
        fill_count = 1;
        line_count = 0;
    }
    // Glyph and morph-end records skip the width check against the style counts.
    bool check_bits = rules.kind == RecordsOf::Shape || rules.kind == RecordsOf::MorphStart;
    if (check_bits) {
        check_addressable(r, bits_at, fill_bits, fill_count, "fill");
        check_addressable(r, bits_at, line_bits, line_count, "line");
    }
    while (r.ok()) {
        std::size_t at = r.offset();
        // A leading 1 bit marks an edge. The next bit chooses straight or curved, and a 4-bit
        // field stores the delta width minus 2, so widths range from 2 to 17.
        if (r.flag()) {
            bool straight = r.flag();
            unsigned bits = r.ub(4) + 2;
            if (straight) {
                StraightEdge edge;
                // For straight edges, a general line stores both deltas. Otherwise a further bit
                // selects vertical (1, dy only) or horizontal (0, dx only).
                if (r.flag()) {
                    edge.dx = r.sb(bits);
                    edge.dy = r.sb(bits);
                } else if (r.flag()) {
                    edge.dy = r.sb(bits);
                } else {
                    edge.dx = r.sb(bits);
                }
                records.push_back(edge);
            } else {
                CurvedEdge edge;
                edge.control_dx = r.sb(bits);
                edge.control_dy = r.sb(bits);
                edge.anchor_dx = r.sb(bits);
                edge.anchor_dy = r.sb(bits);
                records.push_back(edge);
            }
            continue;
        }
        unsigned flags = r.ub(5);
        // All five flags zero is the end-of-shape record and ends the loop.
        if (flags == 0) break;  // end of shape
        // The end edges of a morph shape may only move; any style flag is rejected.
        if (rules.kind == RecordsOf::MorphEnd && (flags & ~kMoveTo)) {
            r.fail_at(at, "style change with styles in a morph shape's end edges");
            break;
        }
        if ((flags & kNewStyles) && (rules.kind != RecordsOf::Shape || rules.shape_version < 2)) {
            r.fail_at(at, rules.kind == RecordsOf::Shape ? "new styles in a DefineShape (version 1)"
                                                         : "new styles outside a shape definition");
            break;
        }
        StyleChange change;
        if (flags & kMoveTo) {
            unsigned bits = r.ub(5);
            StyleChange::MoveTo move;
            move.x = r.sb(bits);
            move.y = r.sb(bits);
            change.move_to = move;
        }
        // Indices are read with the widths in force before this record's own new styles.
        if (flags & kFillStyle0) change.fill_style0 = r.ub(fill_bits);
        if (flags & kFillStyle1) change.fill_style1 = r.ub(fill_bits);
        if (flags & kLineStyle) change.line_style = r.ub(line_bits);
        if (flags & kNewStyles) {
            NewStyles styles;
            styles.fills = read_fill_styles(r, rules.shape_version);
            styles.lines = read_line_styles(r, rules.shape_version);
            // New styles replace the counts and index widths for the records that follow. The
            // check_index calls below then compare this record's indices with the new counts.
            fill_count = styles.fills.size();
            line_count = styles.lines.size();
            std::size_t new_bits_at = r.offset();
            fill_bits = r.ub(4);
            line_bits = r.ub(4);
            check_addressable(r, new_bits_at, fill_bits, fill_count, "fill");
            check_addressable(r, new_bits_at, line_bits, line_count, "line");
            change.new_styles = std::move(styles);
        }
        auto check_index = [&](const std::optional<std::uint32_t>& index, std::size_t count,
                               const char* what) {
            // Indices are 1-based and 0 clears a style, so an index equal to the count is valid.
            // For example, with 2 fills, index 3 fails.
            if (index && *index > count)
                r.fail_at(at, std::string(what) + " index " + std::to_string(*index) +
                                  " beyond the " + std::to_string(count) + " styles defined");
        };
        check_index(change.fill_style0, fill_count, "fill style 0");
        check_index(change.fill_style1, fill_count, "fill style 1");
        check_index(change.line_style, line_count, "line style");
        records.push_back(std::move(change));
    }
    // The end record may stop mid-byte; aligning leaves the reader at the next byte for whatever
    // follows the shape.
    r.align();
    return records;
}

Shape read_shape_with_style(BitReader& r, int version) {
    Shape shape;
    shape.fills = read_fill_styles(r, version);
    shape.lines = read_line_styles(r, version);
    // The records are checked against the sizes of the style arrays that were just read.
    RecordRules rules{RecordsOf::Shape, version, shape.fills.size(), shape.lines.size()};
    shape.records = read_shape_records(r, rules);
    return shape;
}

MorphFillStyle read_morph_fill_style(BitReader& r) {
    MorphFillStyle fill;
    std::size_t at = r.offset();
    unsigned type = r.u8();
    fill.kind = static_cast<FillKind>(type);
    // Morph colours are always RGBA, a start colour then an end colour.
    if (type == 0x00) {
        fill.start_color = r.rgba();
        fill.end_color = r.rgba();
    } else if (fill.kind == FillKind::LinearGradient || fill.kind == FillKind::RadialGradient) {
        fill.start_gradient_matrix = r.matrix();
        fill.end_gradient_matrix = r.matrix();
        std::size_t count_at = r.offset();
        unsigned count = r.u8();
        // Checking r.ok() first keeps a failed count read from also being reported as a bad count.
        if (r.ok() && (count == 0 || count > 8))
            r.fail_at(count_at, std::to_string(count) + " morph gradient stops; 1 to 8 allowed");
        for (unsigned i = 0; i < count && r.ok(); ++i) {
            MorphGradientStop stop;
            stop.start_ratio = r.u8();
            stop.start_color = r.rgba();
            stop.end_ratio = r.u8();
            stop.end_color = r.rgba();
            fill.stops.push_back(stop);
        }
    } else if (is_bitmap(fill.kind)) {
        fill.bitmap_id = r.u16();
        fill.start_bitmap_matrix = r.matrix();
        fill.end_bitmap_matrix = r.matrix();
    } else if (r.ok()) {
        r.fail_at(at, "unknown morph fill style type " + hex_byte(type));
    }
    return fill;
}

MorphLineStyle read_morph_line_style(BitReader& r) {
    MorphLineStyle line;
    line.start_width = r.u16();
    line.end_width = r.u16();
    line.start_color = r.rgba();
    line.end_color = r.rgba();
    return line;
}

// ---- writing ----

void write_fill_style(BitWriter& w, const FillStyle& fill, int version) {
    // Chooses RGBA from shape version 3 on and RGB before that, matching read_fill_style.
    auto color = [&](Rgba c) { version >= 3 ? w.rgba(c) : w.rgb(c); };
    w.u8(static_cast<std::uint8_t>(fill.kind));
    if (fill.kind == FillKind::Solid) {
        color(fill.color);
    } else if (is_gradient(fill.kind)) {
        const Gradient& g = fill.gradient;
        // These checks mirror the reader's so that anything written reads back. The bytes are
        // still emitted after a failure.
        if (fill.kind == FillKind::FocalRadialGradient && version < 4)
            w.fail("focal radial gradient outside DefineShape4");
        if (version < 4 &&
            (g.spread != SpreadMode::Pad || g.interpolation != InterpolationMode::Normal))
            w.fail("gradient spread/interpolation modes need DefineShape4");
        std::size_t max_stops = version < 4 ? 8 : 15;
        if (g.stops.empty() || g.stops.size() > max_stops)
            w.fail(std::to_string(g.stops.size()) + " gradient stops; 1 to " +
                   std::to_string(max_stops) + " allowed");
        if (static_cast<unsigned>(g.spread) > 2 || static_cast<unsigned>(g.interpolation) > 1)
            w.fail("unknown gradient spread or interpolation mode");
        w.matrix(g.matrix);
        // Packs the head byte in the same layout the reader unpacks. For example, Repeat (2),
        // Linear (1) and 4 stops give 0x80 | 0x10 | 4 = 0x94.
        w.u8(static_cast<std::uint8_t>((static_cast<unsigned>(g.spread) & 3) << 6 |
                                       (static_cast<unsigned>(g.interpolation) & 3) << 4 |
                                       (g.stops.size() & 15)));
        for (const GradientStop& stop : g.stops) {
            w.u8(stop.ratio);
            color(stop.color);
        }
        if (fill.kind == FillKind::FocalRadialGradient) w.fixed8(g.focal_point);
    } else if (is_bitmap(fill.kind)) {
        w.u16(fill.bitmap_id);
        w.matrix(fill.bitmap_matrix);
    } else {
        w.fail("unknown fill style type " + hex_byte(static_cast<unsigned>(fill.kind)));
    }
}

void write_fill_styles(BitWriter& w, const std::vector<FillStyle>& fills, int version) {
    write_style_count(w, fills.size(), version >= 2, "fill styles");
    for (const FillStyle& fill : fills) write_fill_style(w, fill, version);
}

static void write_line_style(BitWriter& w, const LineStyle& line, int version) {
    w.u16(line.width);
    if (version < 4) {
        // LINESTYLE has room for only a width and a colour. Any other field that differs from its
        // default fails rather than being dropped silently.
        LineStyle plain;
        plain.width = line.width;
        plain.color = line.color;
        if (!(plain == line)) w.fail("line caps, joins, flags or fill need DefineShape4");
        version >= 3 ? w.rgba(line.color) : w.rgb(line.color);
        return;
    }
    auto cap = static_cast<unsigned>(line.start_cap), end_cap = static_cast<unsigned>(line.end_cap),
         join = static_cast<unsigned>(line.join);
    if (cap > 2 || end_cap > 2 || join > 2) w.fail("unknown line cap or join style");
    // Writes the 16 flag bits in the order read_line_style expects, with the reserved bits zero.
    w.ub(cap & 3, 2);
    w.ub(join & 3, 2);
    w.flag(line.fill.has_value());
    w.flag(line.no_h_scale);
    w.flag(line.no_v_scale);
    w.flag(line.pixel_hinting);
    w.ub(0, 5);
    w.flag(line.no_close);
    w.ub(end_cap & 3, 2);
    if (line.join == JoinStyle::Miter) w.fixed8(line.miter_limit);
    // When a fill is present, it is written instead of the colour.
    if (line.fill) {
        write_fill_style(w, *line.fill, version);
    } else {
        w.rgba(line.color);
    }
}

void write_line_styles(BitWriter& w, const std::vector<LineStyle>& lines, int version) {
    // Line style arrays always allow the extended count, as on the read side.
    write_style_count(w, lines.size(), true, "line styles");
    for (const LineStyle& line : lines) write_line_style(w, line, version);
}

namespace {

// Index bits for the records from `begin` up to and including the next record with new styles
// (whose indices are still written with the old bit counts).
void segment_bits(const std::vector<ShapeRecord>& records, std::size_t begin,
                  std::size_t fill_count, std::size_t line_count, unsigned& fill_bits,
                  unsigned& line_bits) {
    // The widths start from the style counts even if no index uses them. The reader checks that
    // the widths can address the counts, so they must cover the counts as well as the largest
    // index written.
    std::uint32_t max_fill = static_cast<std::uint32_t>(fill_count);
    std::uint32_t max_line = static_cast<std::uint32_t>(line_count);
    for (std::size_t i = begin; i < records.size(); ++i) {
        const auto* change = std::get_if<StyleChange>(&records[i]);
        if (!change) continue;
        if (change->fill_style0) max_fill = std::max(max_fill, *change->fill_style0);
        if (change->fill_style1) max_fill = std::max(max_fill, *change->fill_style1);
        if (change->line_style) max_line = std::max(max_line, *change->line_style);
        // The record with new styles is included before stopping, because its own indices still
        // use the widths of this segment.
        if (change->new_styles && i >= begin) break;
    }
    // For example, 3 fills with indices up to 3 give unsigned_bits(3) for the fill width.
    fill_bits = unsigned_bits(max_fill);
    line_bits = unsigned_bits(max_line);
}

}  // namespace

void write_shape_records(BitWriter& w, const std::vector<ShapeRecord>& records,
                         const RecordRules& rules) {
    std::size_t fill_count = rules.fill_count, line_count = rules.line_count;
    // Glyph counts are overridden the same way as in read_shape_records.
    if (rules.kind == RecordsOf::Glyph) {
        fill_count = 1;
        line_count = 0;
    }
    unsigned fill_bits = 0, line_bits = 0;
    segment_bits(records, 0, fill_count, line_count, fill_bits, line_bits);
    // The widths are stored in 4-bit fields, so 15 is the limit.
    if (fill_bits > 15 || line_bits > 15) w.fail("style index beyond the 15-bit range");
    w.align();
    w.ub(fill_bits & 15, 4);
    w.ub(line_bits & 15, 4);
    // Writing stops at the first failure recorded in the writer.
    for (std::size_t i = 0; i < records.size() && w.ok(); ++i) {
        const ShapeRecord& record = records[i];
        if (const auto* edge = std::get_if<StraightEdge>(&record)) {
            bool general = edge->dx != 0 && edge->dy != 0;
            // The width is at least 2 because the field stores it minus 2. More than 17 bits would
            // not fit the 4-bit field (15 + 2).
            unsigned bits = std::max({2u, signed_bits(edge->dx), signed_bits(edge->dy)});
            if (bits > 17) w.fail("edge delta beyond the 17-bit range");
            w.flag(true);
            w.flag(true);
            w.ub((bits - 2) & 15, 4);
            w.flag(general);
            if (general) {
                w.sb(edge->dx, bits);
                w.sb(edge->dy, bits);
            } else if (edge->dx == 0) {
                w.flag(true);
                w.sb(edge->dy, bits);
            } else {
                w.flag(false);
                w.sb(edge->dx, bits);
            }
        } else if (const auto* curve = std::get_if<CurvedEdge>(&record)) {
            unsigned bits =
                std::max({2u, signed_bits(curve->control_dx), signed_bits(curve->control_dy),
                          signed_bits(curve->anchor_dx), signed_bits(curve->anchor_dy)});
            if (bits > 17) w.fail("curve delta beyond the 17-bit range");
            w.flag(true);
            w.flag(false);
            w.ub((bits - 2) & 15, 4);
            w.sb(curve->control_dx, bits);
            w.sb(curve->control_dy, bits);
            w.sb(curve->anchor_dx, bits);
            w.sb(curve->anchor_dy, bits);
        } else {
            const auto& change = std::get<StyleChange>(record);
            unsigned flags =
                (change.new_styles ? kNewStyles : 0) | (change.line_style ? kLineStyle : 0) |
                (change.fill_style1 ? kFillStyle1 : 0) | (change.fill_style0 ? kFillStyle0 : 0) |
                (change.move_to ? kMoveTo : 0);
            // These checks mirror the reader, so anything written reads back without error.
            if (rules.kind == RecordsOf::MorphEnd && (flags & ~kMoveTo))
                w.fail("style change with styles in a morph shape's end edges");
            if (change.new_styles && (rules.kind != RecordsOf::Shape || rules.shape_version < 2))
                w.fail("new styles need DefineShape2 or later");
            // A record with no flags would be indistinguishable from the end record.
            if (flags == 0)
                w.fail("empty style change record: it would read as the end of the shape");
            // When the record brings new styles, its indices are checked against the new arrays,
            // as the reader does.
            std::size_t index_fills =
                change.new_styles ? change.new_styles->fills.size() : fill_count;
            std::size_t index_lines =
                change.new_styles ? change.new_styles->lines.size() : line_count;
            if ((change.fill_style0 && *change.fill_style0 > index_fills) ||
                (change.fill_style1 && *change.fill_style1 > index_fills))
                w.fail("fill style index beyond the styles defined");
            if (change.line_style && *change.line_style > index_lines)
                w.fail("line style index beyond the styles defined");
            w.flag(false);
            w.ub(flags, 5);
            if (flags & kMoveTo) {
                StyleChange::MoveTo move = change.move_to.value_or(StyleChange::MoveTo{});
                // Both coordinates share one width, which is stored in a 5-bit field.
                unsigned bits = std::max(signed_bits(move.x), signed_bits(move.y));
                if (bits > 31) w.fail("move-to beyond the 31-bit range");
                w.ub(bits & 31, 5);
                w.sb(move.x, bits);
                w.sb(move.y, bits);
            }
            // This record's indices use the widths of the current segment, which segment_bits
            // sized to include this record.
            if (change.fill_style0) w.ub(*change.fill_style0, fill_bits);
            if (change.fill_style1) w.ub(*change.fill_style1, fill_bits);
            if (change.line_style) w.ub(*change.line_style, line_bits);
            if (change.new_styles) {
                write_fill_styles(w, change.new_styles->fills, rules.shape_version);
                write_line_styles(w, change.new_styles->lines, rules.shape_version);
                fill_count = change.new_styles->fills.size();
                line_count = change.new_styles->lines.size();
                // The new widths cover the records after this one, up to and including the next
                // record with new styles. They are written right after the arrays, where the
                // reader expects them.
                segment_bits(records, i + 1, fill_count, line_count, fill_bits, line_bits);
                if (fill_bits > 15 || line_bits > 15) w.fail("style index beyond the 15-bit range");
                w.ub(fill_bits & 15, 4);
                w.ub(line_bits & 15, 4);
            }
        }
    }
    // The end record is a 0 bit followed by five zero flags, then padding to the next byte
    // boundary.
    w.flag(false);
    w.ub(0, 5);
    w.align();
}

void write_shape_with_style(BitWriter& w, const Shape& shape, int version) {
    write_fill_styles(w, shape.fills, version);
    write_line_styles(w, shape.lines, version);
    // Uses the same rules as read_shape_with_style, so the writer enforces the reader's index
    // checks.
    RecordRules rules{RecordsOf::Shape, version, shape.fills.size(), shape.lines.size()};
    write_shape_records(w, shape.records, rules);
}

void write_morph_fill_style(BitWriter& w, const MorphFillStyle& fill) {
    w.u8(static_cast<std::uint8_t>(fill.kind));
    if (fill.kind == FillKind::Solid) {
        w.rgba(fill.start_color);
        w.rgba(fill.end_color);
    } else if (fill.kind == FillKind::LinearGradient || fill.kind == FillKind::RadialGradient) {
        // The stop count is a plain byte and must be between 1 and 8, as read_morph_fill_style
        // requires.
        if (fill.stops.empty() || fill.stops.size() > 8)
            w.fail(std::to_string(fill.stops.size()) + " morph gradient stops; 1 to 8 allowed");
        w.matrix(fill.start_gradient_matrix);
        w.matrix(fill.end_gradient_matrix);
        w.u8(static_cast<std::uint8_t>(fill.stops.size()));
        for (const MorphGradientStop& stop : fill.stops) {
            w.u8(stop.start_ratio);
            w.rgba(stop.start_color);
            w.u8(stop.end_ratio);
            w.rgba(stop.end_color);
        }
    } else if (is_bitmap(fill.kind)) {
        w.u16(fill.bitmap_id);
        w.matrix(fill.start_bitmap_matrix);
        w.matrix(fill.end_bitmap_matrix);
    } else {
        // Focal gradients and unknown kinds have no morph form.
        w.fail("fill style type " + hex_byte(static_cast<unsigned>(fill.kind)) + " cannot morph");
    }
}

void write_morph_line_style(BitWriter& w, const MorphLineStyle& line) {
    // The fixed layout mirrors read_morph_line_style: two widths, then two RGBA colours.
    w.u16(line.start_width);
    w.u16(line.end_width);
    w.rgba(line.start_color);
    w.rgba(line.end_color);
}

// Counts straight and curved edges, meaning every record that is not a style change.
std::size_t count_edges(const std::vector<ShapeRecord>& records) {
    return static_cast<std::size_t>(
        std::count_if(records.begin(), records.end(),
                      [](const auto& r) { return !std::holds_alternative<StyleChange>(r); }));
}

}  // namespace swf
