// The art file parser: header dispatch, shapes, morph shapes, fonts and texts.
#include "movie/art/character_parser.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "movie/art/bitmap_recipe.h"
#include "movie/art/path_data.h"
#include "movie/art/shape_records.h"
#include "movie/art/source_text.h"
#include "movie/art/styles.h"
#include "platform/swf/utf8.h"

namespace art {

namespace {

// ---- shared helpers ----

base::Result<std::vector<Contour>> path_data_from(const Statement& statement, std::size_t token) {
    // Path data runs from this token's column to the end of the line and is parsed from the raw
    // text, not the tokens. Every token from `token` on therefore belongs to the path. Columns are
    // 1-based, hence the -1.
    if (token >= statement.tokens.size()) {
        return error_at(statement.where(token), "expected path data");
    }
    int column = statement.tokens[token].column;
    std::string_view data = std::string_view(statement.text).substr(column - 1);
    return parse_path_data(data, statement.where_column(column));
}

// Any word is accepted as a style name; duplicate checks are left to the caller.
base::Result<std::string> style_name(ArgReader& args, const char* what) {
    std::string name = TRY(args.word(what));
    return name;
}

// A path's fill or line: the name of a style defined earlier in the character, or "-" for none
// (returned as an empty name).
template <class Styles>
base::Result<std::string> path_style(ArgReader& args, const Styles& styles,
                                     const std::string& kind) {
    // "-" becomes an empty name, which the style indexing later turns into index 0 (no style).
    std::string name = TRY(args.word((kind + " name or -").c_str()));
    if (name == "-") return std::string();
    if (!styles.count(name)) return args.error_at_previous("no " + kind + " named '" + name + "'");
    return name;
}

// Versions 1 and 2 store colours without alpha, so any colour that is not fully opaque is rejected
// rather than silently made opaque.
base::Status check_alpha_allowed(const Statement& statement, const swf::Rgba& colour, int version,
                                 const std::string& kind) {
    if (version < 3 && colour.a != 255) {
        return error_at(statement.where(0), kind + " stores colours without alpha");
    }
    return base::Ok{};
}

// ---- shapes ----

struct NamedFill {
    // The statement pointer into the caller's statement list is kept only for error positions; the
    // list must outlive the checks, which run right after parsing.
    swf::FillStyle style;
    const Statement* statement = nullptr;
};
struct NamedLine {
    swf::LineStyle style;
    const Statement* statement = nullptr;
};

struct ShapePath {
    // One path statement: its fill and line names and the contours drawn with them.
    std::string fill, line;  // empty: none
    std::vector<Contour> contours;
    const Statement* statement = nullptr;
};

// Names the tag in messages, e.g. "DefineShape" for version 1 and "DefineShape3" for 3. Below
// version 4, gradients may not be focal, may hold at most 8 stops and must use pad spread and
// normal interpolation. Their stop colours face the same alpha rule as solid fills. Other fill
// kinds pass unchecked.
base::Status check_fill_for_version(const NamedFill& fill, int version) {
    const Statement& st = *fill.statement;
    const std::string kind = "DefineShape" + (version > 1 ? std::to_string(version) : "");
    const swf::FillStyle& style = fill.style;
    if (style.kind == swf::FillKind::Solid) {
        TRY(check_alpha_allowed(st, style.color, version, kind));
    } else if (style.kind == swf::FillKind::LinearGradient ||
               style.kind == swf::FillKind::RadialGradient ||
               style.kind == swf::FillKind::FocalRadialGradient) {
        if (version < 4) {
            if (style.kind == swf::FillKind::FocalRadialGradient) {
                return error_at(st.where(0), "focal gradients need DefineShape4");
            }
            if (style.gradient.stops.size() > 8) {
                return error_at(st.where(0), kind + " holds at most 8 gradient stops");
            }
            if (style.gradient.spread != swf::SpreadMode::Pad ||
                style.gradient.interpolation != swf::InterpolationMode::Normal) {
                return error_at(st.where(0), "spread and interpolation modes need DefineShape4");
            }
        }
        for (const auto& stop : style.gradient.stops) {
            TRY(check_alpha_allowed(st, stop.color, version, kind));
        }
    }
    return base::Ok{};
}

// Below version 4 the line must equal a default LineStyle carrying only this width and colour. Any
// other field that differs from its default (caps, joins, flags) is rejected.
base::Status check_line_for_version(const NamedLine& line, int version) {
    const Statement& st = *line.statement;
    const std::string kind = "DefineShape" + (version > 1 ? std::to_string(version) : "");
    TRY(check_alpha_allowed(st, line.style.color, version, kind));
    if (version < 4) {
        swf::LineStyle plain;
        plain.width = line.style.width;
        plain.color = line.style.color;
        if (!(plain == line.style)) {
            return error_at(st.where(0), "caps, joins and stroke flags need DefineShape4");
        }
    }
    return base::Ok{};
}

// Statement 0 is the header and is skipped. Styles are named and must be defined before the paths
// that use them. A 'layer' starts a new group of paths with its own style table. The records are
// built only after every statement has been checked.
base::Result<swf::Tag> parse_shape(const std::vector<Statement>& statements, swf::CharacterId id,
                                   int version) {
    swf::DefineShape shape;
    shape.version = static_cast<std::uint8_t>(version);
    shape.id = id;
    std::map<std::string, NamedFill> fills;
    std::map<std::string, NamedLine> lines;
    // One layer exists from the start, so paths before any 'layer' statement fall into it.
    std::vector<std::vector<ShapePath>> layers(1);

    for (std::size_t i = 1; i < statements.size(); ++i) {
        const Statement& st = statements[i];
        ArgReader args(st);
        const std::string& keyword = st.keyword();
        if (keyword == "fill") {
            std::string name = TRY(style_name(args, "fill name"));
            if (fills.count(name))
                return args.error_at_previous("fill '" + name + "' is defined twice");
            NamedFill fill{TRY(parse_fill(args)), &st};
            TRY(check_fill_for_version(fill, version));
            fills[name] = std::move(fill);
        } else if (keyword == "line") {
            std::string name = TRY(style_name(args, "line name"));
            if (lines.count(name))
                return args.error_at_previous("line '" + name + "' is defined twice");
            NamedLine line{TRY(parse_line(args)), &st};
            TRY(check_line_for_version(line, version));
            lines[name] = std::move(line);
        } else if (keyword == "flags") {
            // Only DefineShape4 has these flags. Naming a flag again is harmless; an unknown word
            // stops the parse.
            if (version != 4) return error_at(st.where(0), "flags need DefineShape4");
            while (!args.done()) {
                std::string flag = TRY(args.word("flag"));
                if (flag == "scaling-strokes") {
                    shape.uses_scaling_strokes = true;
                } else if (flag == "non-scaling-strokes") {
                    shape.uses_non_scaling_strokes = true;
                } else if (flag == "winding") {
                    shape.uses_fill_winding_rule = true;
                } else {
                    return args.error_at_previous(
                        "unknown flag '" + flag +
                        "' (scaling-strokes, non-scaling-strokes, winding)");
                }
            }
        } else if (keyword == "layer") {
            TRY(args.expect_end());
            if (version == 1) return error_at(st.where(0), "DefineShape has a single style group");
            // An empty current layer is reused, so 'layer' at the start or twice in a row opens no
            // empty group.
            if (!layers.back().empty()) layers.emplace_back();
        } else if (keyword == "path") {
            ShapePath path;
            path.statement = &st;
            path.fill = TRY(path_style(args, fills, "fill"));
            path.line = TRY(path_style(args, lines, "line"));
            // A path with neither a fill nor a line would draw nothing.
            if (path.fill.empty() && path.line.empty()) {
                return args.error_at_previous("a path needs a fill, a line or both");
            }
            // The path data begins at the token after the two style names.
            path.contours = TRY(path_data_from(st, args.index()));
            layers.back().push_back(std::move(path));
        } else {
            return error_at(st.where(0), "unknown shape statement '" + keyword +
                                             "' (fill, line, flags, layer, path)");
        }
    }
    // A new layer is opened only after a non-empty one, so an empty first layer means there is no
    // path at all.
    if (layers.front().empty()) {
        return error_at(statements.front().where(0), "the shape draws nothing (no path)");
    }

    BoundsBuilder edge_bounds, bounds;
    std::vector<swf::ShapeRecord>& records = shape.shape.records;
    bool first_layer = true;
    // Within each layer, style indices count from 1 in order of first use, and 0 means none.
    // Example: paths using fills a, b, a get indices 1, 2, 1, and the group's fill table is [a,
    // b]. Styles no path uses are left out of the tag.
    for (const auto& layer : layers) {
        if (layer.empty()) continue;
        std::vector<std::string> fill_order, line_order;
        auto index_of = [](std::vector<std::string>& order, const std::string& name) {
            if (name.empty()) return std::uint32_t{0};
            auto it = std::find(order.begin(), order.end(), name);
            if (it == order.end()) {
                order.push_back(name);
                return static_cast<std::uint32_t>(order.size());
            }
            return static_cast<std::uint32_t>(it - order.begin() + 1);
        };
        std::vector<PathStyles> path_styles;
        for (const ShapePath& path : layer) {
            PathStyles styles;
            styles.fill = index_of(fill_order, path.fill);
            styles.line = index_of(line_order, path.line);
            path_styles.push_back(styles);
        }
        swf::NewStyles group;
        for (const auto& name : fill_order) group.fills.push_back(fills[name].style);
        for (const auto& name : line_order) group.lines.push_back(lines[name].style);
        std::optional<swf::NewStyles> new_styles;
        // The first layer's styles become the shape's own tables. Each later layer hands its
        // tables to its first path's records as new styles, which starts a new style group.
        if (first_layer) {
            shape.shape.fills = group.fills;
            shape.shape.lines = group.lines;
        } else {
            new_styles = group;
        }
        for (std::size_t p = 0; p < layer.size(); ++p) {
            BoundsBuilder drawn =
                append_path_records(layer[p].contours, path_styles[p],
                                    p == 0 ? new_styles : std::nullopt, false, records);
            edge_bounds.add(drawn);
            // `bounds` grows each path by half its line width on every side, while `edge_bounds`
            // keeps the bare geometry. Only DefineShape4 stores the edge bounds.
            swf::Twips half_width =
                layer[p].line.empty() ? 0 : lines[layer[p].line].style.width / 2;
            bounds.add(drawn, half_width);
        }
        first_layer = false;
    }
    shape.bounds = bounds.rect;
    if (version == 4) shape.edge_bounds = edge_bounds.rect;
    return swf::Tag(std::move(shape));
}

// ---- morph shapes ----

struct MorphPath {
    // has_end turns true once a 'to' statement has given the path its end shape.
    std::string fill, line;
    std::vector<Contour> start, end;
    const Statement* statement = nullptr;
    bool has_end = false;
};

// Pairs start and end segments one to one: a straight segment facing a curve becomes a curve
// with its control point at its middle.
void pair_segments(std::vector<Contour>& start, std::vector<Contour>& end) {
    // The caller guarantees equal contour and segment counts. The loops track each segment's start
    // point in both shapes. Example: a start segment straight from (0,0) to (10,0) facing an end
    // curve gets control (5,0), so its own shape does not change.
    for (std::size_t c = 0; c < start.size(); ++c) {
        Point from_a = start[c].start, from_b = end[c].start;
        for (std::size_t s = 0; s < start[c].segments.size(); ++s) {
            Segment& a = start[c].segments[s];
            Segment& b = end[c].segments[s];
            if (a.curved != b.curved) {
                Segment& straight = a.curved ? b : a;
                Point from = a.curved ? from_b : from_a;
                straight.curved = true;
                straight.control = {(from.x + straight.to.x) / 2, (from.y + straight.to.y) / 2};
            }
            from_a = a.to;
            from_b = b.to;
        }
    }
}

// Morph fills are solid only. Each path must be followed by its 'to' line before the next path or
// the end. One style table serves the whole morph.
base::Result<swf::Tag> parse_morph(const std::vector<Statement>& statements, swf::CharacterId id) {
    swf::DefineMorphShape morph;
    morph.id = id;
    std::map<std::string, swf::MorphFillStyle> fills;
    std::map<std::string, swf::MorphLineStyle> lines;
    std::vector<MorphPath> paths;

    for (std::size_t i = 1; i < statements.size(); ++i) {
        const Statement& st = statements[i];
        ArgReader args(st);
        const std::string& keyword = st.keyword();
        if (keyword == "fill") {
            std::string name = TRY(style_name(args, "fill name"));
            if (fills.count(name))
                return args.error_at_previous("fill '" + name + "' is defined twice");
            std::string kind = TRY(args.word("fill kind"));
            if (kind != "solid") {
                return args.error_at_previous("morph fills are solid: 'solid START END'");
            }
            swf::MorphFillStyle fill;
            fill.kind = swf::FillKind::Solid;
            fill.start_color = TRY(args.colour("start colour"));
            fill.end_color = TRY(args.colour("end colour"));
            TRY(args.expect_end());
            fills[name] = fill;
        } else if (keyword == "line") {
            std::string name = TRY(style_name(args, "line name"));
            if (lines.count(name))
                return args.error_at_previous("line '" + name + "' is defined twice");
            swf::MorphLineStyle line;
            double w1 = TRY(args.number("start width"));
            line.start_color = TRY(args.colour("start colour"));
            double w2 = TRY(args.number("end width"));
            line.end_color = TRY(args.colour("end colour"));
            TRY(args.expect_end());
            // Widths are limited to 0..255 px so that their twips, 20 a pixel in SWF, fit the
            // 16-bit fields.
            if (w1 < 0 || w2 < 0 || w1 > 255 || w2 > 255) {
                return error_at(st.where(0), "line widths must lie in 0..255 px");
            }
            line.start_width = static_cast<std::uint16_t>(swf::twips_from_px(w1));
            line.end_width = static_cast<std::uint16_t>(swf::twips_from_px(w2));
            lines[name] = line;
        } else if (keyword == "path") {
            // A new path may not begin while the previous one still lacks its end shape.
            if (!paths.empty() && !paths.back().has_end) {
                return error_at(st.where(0), "the previous path has no 'to' end shape");
            }
            MorphPath path;
            path.statement = &st;
            path.fill = TRY(path_style(args, fills, "fill"));
            path.line = TRY(path_style(args, lines, "line"));
            path.start = TRY(path_data_from(st, args.index()));
            paths.push_back(std::move(path));
        } else if (keyword == "to") {
            if (paths.empty() || paths.back().has_end) {
                return error_at(st.where(0), "'to' must follow a path");
            }
            MorphPath& path = paths.back();
            // The 'to' line has no style names, so its path data starts at token 1.
            path.end = TRY(path_data_from(st, 1));
            // Filled paths close both shapes before their counts are compared, so an open filled
            // contour gains its closing segment in both.
            if (!path.fill.empty()) {
                close_for_fill(path.start);
                close_for_fill(path.end);
            }
            bool same = path.start.size() == path.end.size();
            for (std::size_t c = 0; same && c < path.start.size(); ++c) {
                same = path.start[c].segments.size() == path.end[c].segments.size();
            }
            if (!same) {
                return error_at(st.where(1),
                                "the end shape must have as many contours and segments as the "
                                "start shape");
            }
            // The equal counts just checked keep pair_segments' indexing within both shapes.
            pair_segments(path.start, path.end);
            path.has_end = true;
        } else {
            return error_at(st.where(0),
                            "unknown morph statement '" + keyword + "' (fill, line, path, to)");
        }
    }
    if (paths.empty()) return error_at(statements.front().where(0), "the morph draws nothing");
    if (!paths.back().has_end) {
        return error_at(paths.back().statement->where(0), "the path has no 'to' end shape");
    }

    std::vector<std::string> fill_order, line_order;
    // Style indices count from 1 in order of first use, as in shapes; 0 means none.
    auto index_of = [](std::vector<std::string>& order, const std::string& name) {
        if (name.empty()) return std::uint32_t{0};
        auto it = std::find(order.begin(), order.end(), name);
        if (it == order.end()) {
            order.push_back(name);
            return static_cast<std::uint32_t>(order.size());
        }
        return static_cast<std::uint32_t>(it - order.begin() + 1);
    };
    BoundsBuilder start_bounds, end_bounds;
    for (const MorphPath& path : paths) {
        PathStyles styles{index_of(fill_order, path.fill), index_of(line_order, path.line)};
        BoundsBuilder a =
            append_path_records(path.start, styles, std::nullopt, true, morph.start_edges);
        std::vector<swf::ShapeRecord> end_records;
        BoundsBuilder b = append_path_records(path.end, styles, std::nullopt, true, end_records);
        // End edges carry no styles: keep only their move-tos.
        for (auto& record : end_records) {
            if (auto* change = std::get_if<swf::StyleChange>(&record)) {
                swf::StyleChange move_only;
                move_only.move_to = change->move_to;
                record = move_only;
            }
            morph.end_edges.push_back(record);
        }
        // Each shape's bounds use its own line width, so a line that thickens widens only the end
        // bounds.
        swf::Twips start_half = path.line.empty() ? 0 : lines[path.line].start_width / 2;
        swf::Twips end_half = path.line.empty() ? 0 : lines[path.line].end_width / 2;
        start_bounds.add(a, start_half);
        end_bounds.add(b, end_half);
    }
    for (const auto& name : fill_order) morph.fills.push_back(fills[name]);
    for (const auto& name : line_order) morph.lines.push_back(lines[name]);
    morph.start_bounds = start_bounds.rect;
    morph.end_bounds = end_bounds.rect;
    return swf::Tag(std::move(morph));
}

// ---- fonts ----

base::Result<std::u32string> decode_all(const Statement& st, std::size_t token) {
    // Decodes the whole token as UTF-8 into code points; a malformed sequence anywhere rejects the
    // token.
    std::u32string out;
    const std::string& text = st.tokens[token].text;
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c;
        if (!swf::utf8::decode_next(text, pos, c))
            return error_at(st.where(token), "malformed UTF-8 text");
        out.push_back(c);
    }
    return out;
}

base::Result<swf::Tag> parse_font(const std::vector<Statement>& statements, swf::CharacterId id) {
    swf::DefineFont font;
    // Always a DefineFont3 with 16-bit codes. bold and italic only set flags; name takes one word.
    font.version = 3;
    font.id = id;
    font.wide_codes = true;
    for (std::size_t i = 1; i < statements.size(); ++i) {
        const Statement& st = statements[i];
        ArgReader args(st);
        const std::string& keyword = st.keyword();
        if (keyword == "name") {
            font.name = TRY(args.word("font name"));
            TRY(args.expect_end());
        } else if (keyword == "bold") {
            font.bold = true;
        } else if (keyword == "italic") {
            font.italic = true;
        } else if (keyword == "glyph") {
            std::size_t at = args.index();
            std::string code_text = TRY(args.word("glyph character or U+XXXX"));
            char32_t code = 0;
            // "U+" followed by digits is read as hexadecimal, e.g. U+00E9 gives 0xE9. A token of
            // two characters or fewer, such as "U+" itself, is decoded as text and must be a
            // single character.
            if (code_text.size() > 2 && code_text.rfind("U+", 0) == 0) {
                unsigned long value = std::strtoul(code_text.c_str() + 2, nullptr, 16);
                code = static_cast<char32_t>(value);
            } else {
                std::u32string chars = TRY(decode_all(st, at));
                if (chars.size() != 1) {
                    return error_at(st.where(at), "a glyph names one character");
                }
                code = chars[0];
            }
            // Codes must fit the 16-bit code field, and 0 is not allowed.
            if (code == 0 || code > 0xFFFF) {
                return error_at(st.where(at), "glyph codes lie in U+0001..U+FFFF");
            }
            auto contours = TRY(path_data_from(st, args.index()));
            swf::Glyph glyph;
            glyph.code = static_cast<std::uint16_t>(code);
            (void)append_path_records(contours, PathStyles{1, 0}, std::nullopt, false,
                                      glyph.records);
            // The duplicate check runs after drawing, and the error names the glyph as it was
            // written.
            for (const auto& other : font.glyphs) {
                if (other.code == glyph.code) {
                    return error_at(st.where(at), "glyph '" + code_text + "' is defined twice");
                }
            }
            font.glyphs.push_back(std::move(glyph));
        } else {
            return error_at(st.where(0),
                            "unknown font statement '" + keyword + "' (name, bold, italic, glyph)");
        }
    }
    // The code table is kept in rising order, as text lookups expect.
    std::stable_sort(font.glyphs.begin(), font.glyphs.end(),
                     [](const swf::Glyph& a, const swf::Glyph& b) { return a.code < b.code; });
    return swf::Tag(std::move(font));
}

// ---- texts ----

// Edge bounds of a glyph in its own units (twips of a 1024 em).
BoundsBuilder glyph_bounds(const swf::Glyph& glyph) {
    // Edges are relative, so the walk keeps the pen position. Control points are added too, so the
    // bounds enclose each curve's control hull and may exceed the curve itself.
    BoundsBuilder bounds;
    swf::Twips x = 0, y = 0;
    for (const auto& record : glyph.records) {
        if (const auto* change = std::get_if<swf::StyleChange>(&record)) {
            if (change->move_to) {
                x = change->move_to->x;
                y = change->move_to->y;
                bounds.add(x, y);
            }
        } else if (const auto* edge = std::get_if<swf::StraightEdge>(&record)) {
            x += edge->dx;
            y += edge->dy;
            bounds.add(x, y);
        } else if (const auto* curve = std::get_if<swf::CurvedEdge>(&record)) {
            bounds.add(x + curve->control_dx, y + curve->control_dy);
            x += curve->control_dx + curve->anchor_dx;
            y += curve->control_dy + curve->anchor_dy;
            bounds.add(x, y);
        }
    }
    return bounds;
}

// The matrix is optional, and a later matrix replaces an earlier one. Each record needs a font, a
// height and a text. Fonts come through `fonts` and are kept in `loaded`, so each font id is
// fetched once per text.
base::Result<swf::Tag> parse_text(const std::vector<Statement>& statements, swf::CharacterId id,
                                  const FontLookup& fonts) {
    swf::DefineText text;
    text.version = 1;
    text.id = id;
    BoundsBuilder bounds;
    std::map<swf::CharacterId, swf::DefineFont> loaded;
    for (std::size_t i = 1; i < statements.size(); ++i) {
        const Statement& st = statements[i];
        ArgReader args(st);
        const std::string& keyword = st.keyword();
        if (keyword == "matrix") {
            double m[6];
            // The six terms are, in order, scale x, rotate 0, rotate 1, scale y, then translation
            // x and y in pixels. Only the first four are range-checked, as they become Fixed16
            // values.
            for (double& v : m) v = TRY(args.number("matrix term"));
            TRY(args.expect_end());
            for (int k = 0; k < 4; ++k) {
                if (std::fabs(m[k]) > 30000) {
                    return error_at(st.where(1), "matrix terms lie in -30000..30000");
                }
            }
            text.matrix = swf::Matrix{};
            // Scale is written whenever the linear part is not the identity, even for a pure
            // rotation. Example: "0 1 -1 0 0 0" gives scale (0,0) and rotate (1,-1).
            if (m[0] != 1 || m[3] != 1 || m[1] != 0 || m[2] != 0) {
                text.matrix.scale =
                    swf::Matrix::Scale{swf::Fixed16::from(m[0]), swf::Fixed16::from(m[3])};
            }
            if (m[1] != 0 || m[2] != 0) {
                text.matrix.rotate =
                    swf::Matrix::Rotate{swf::Fixed16::from(m[1]), swf::Fixed16::from(m[2])};
            }
            text.matrix.translate_x = swf::twips_from_px(m[4]);
            text.matrix.translate_y = swf::twips_from_px(m[5]);
        } else if (keyword == "record") {
            swf::CharacterId font_id = 0;
            double height = 0, x = 0, y = 0, advance = 0;
            swf::Rgba colour;
            std::optional<std::size_t> text_token;
            // Fields come in any order, and a repeated field overwrites the earlier one. The text
            // is a single token.
            while (!args.done()) {
                std::string key = TRY(args.word("record field"));
                if (key == "font") {
                    font_id = static_cast<swf::CharacterId>(TRY(args.integer("font id", 1, 65535)));
                } else if (key == "height") {
                    height = TRY(args.number("text height"));
                    // The 3276 px cap keeps the height in twips within 16 bits: 3276*20 = 65520.
                    if (height <= 0 || height > 3276) {
                        return args.error_at_previous("text height must lie in 0..3276 px");
                    }
                } else if (key == "colour") {
                    colour = TRY(args.colour("text colour"));
                    if (colour.a != 255)
                        return args.error_at_previous("DefineText colours have no alpha");
                } else if (key == "x") {
                    x = TRY(args.number("x"));
                } else if (key == "y") {
                    y = TRY(args.number("y"));
                } else if (key == "advance") {
                    advance = TRY(args.number("advance"));
                } else if (key == "text") {
                    if (args.done()) return args.error("expected the text");
                    text_token = args.index();
                    (void)args.word("text");
                } else {
                    return args.error_at_previous("unknown record field '" + key +
                                                  "' (font, height, colour, x, y, advance, text)");
                }
            }
            // Colour, x, y and advance may be left out; they default to a default Rgba and zeros.
            if (!font_id || height == 0 || !text_token) {
                return error_at(st.where(0), "a record needs font, height and text");
            }
            // A FontLookup with no target means the caller supplied no way to load fonts.
            if (!fonts) return error_at(st.where(0), "no fonts are at hand for this text");
            if (!loaded.count(font_id)) {
                auto font = fonts(font_id);
                if (!font) {
                    return error_at(st.where(0), "font " + std::to_string(font_id) + ": " +
                                                     font.error().message);
                }
                loaded[font_id] = font.value();
            }
            const swf::DefineFont& font = loaded[font_id];
            std::u32string chars = TRY(decode_all(st, *text_token));
            swf::TextRecord record;
            record.font_id = font_id;
            record.text_height = static_cast<std::uint16_t>(swf::twips_from_px(height));
            record.color = colour;
            record.x_offset = swf::twips_from_px(x);
            record.y_offset = swf::twips_from_px(y);
            double pen = x;
            // Glyph bounds are in twips of a 1024 em: divide by 20 for pixels, then scale by
            // height/1024. Example: height 32 px and x_max 20480 give 20480/20*32/1024 = 32 px.
            double scale = height / 1024.0;  // glyph units are twips of a 1024 em
            for (char32_t c : chars) {
                // The glyph index stored is the glyph's position in the font's table, which
                // parse_font sorted by code.
                auto it = std::find_if(font.glyphs.begin(), font.glyphs.end(),
                                       [c](const swf::Glyph& g) { return g.code == c; });
                if (it == font.glyphs.end()) {
                    return error_at(
                        st.where(*text_token),
                        "font " + std::to_string(font_id) + " has no glyph for U+" + [c] {
                            char buf[8];
                            std::snprintf(buf, sizeof buf, "%04X", unsigned(c));
                            return std::string(buf);
                        }());
                }
                BoundsBuilder gb = glyph_bounds(*it);
                // Glyphs without outlines, such as a space, add nothing to the bounds but still
                // take an advance.
                if (!gb.empty) {
                    bounds.add(swf::twips_from_px(pen + gb.rect.x_min * scale / 20.0),
                               swf::twips_from_px(y + gb.rect.y_min * scale / 20.0));
                    bounds.add(swf::twips_from_px(pen + gb.rect.x_max * scale / 20.0),
                               swf::twips_from_px(y + gb.rect.y_max * scale / 20.0));
                }
                // Every glyph in a record advances by the same fixed amount; glyph widths are not
                // used.
                record.glyphs.push_back(swf::TextRecord::GlyphEntry{
                    static_cast<std::uint32_t>(it - font.glyphs.begin()),
                    swf::twips_from_px(advance)});
                pen += advance;
            }
            text.records.push_back(std::move(record));
        } else {
            return error_at(st.where(0),
                            "unknown text statement '" + keyword + "' (matrix, record)");
        }
    }
    // A text needs at least one record.
    if (text.records.empty())
        return error_at(statements.front().where(0), "the text has no record");
    // The bounds are in the text's own coordinates; the matrix is not applied to them.
    text.bounds = bounds.rect;
    return swf::Tag(std::move(text));
}

}  // namespace

// Splits the file into statements, checks the 'character ID KIND' header and dispatches on KIND.
// Each parser receives the whole statement list and skips statement 0. `fonts` is used only by
// DefineText.
base::Result<swf::Tag> parse_character(std::string_view text, const std::string& file_name,
                                       const FontLookup& fonts) {
    auto statements = TRY(split_statements(text, file_name));
    if (statements.empty()) {
        return error_at(Where{file_name, 1, 1}, "empty file: expected 'character ID KIND'");
    }
    const Statement& header = statements.front();
    ArgReader args(header);
    if (header.keyword() != "character") {
        return error_at(header.where(0), "a file starts with 'character ID KIND'");
    }
    auto id = static_cast<swf::CharacterId>(TRY(args.integer("character id", 1, 65534)));
    std::string kind = TRY(args.word("character kind"));
    TRY(args.expect_end());
    if (kind == "DefineShape") return parse_shape(statements, id, 1);
    if (kind == "DefineShape2") return parse_shape(statements, id, 2);
    if (kind == "DefineShape3") return parse_shape(statements, id, 3);
    if (kind == "DefineShape4") return parse_shape(statements, id, 4);
    if (kind == "DefineMorphShape") return parse_morph(statements, id);
    if (kind == "DefineFont3") return parse_font(statements, id);
    if (kind == "DefineText") return parse_text(statements, id, fonts);
    if (kind == "DefineBitsLossless2") {
        Canvas canvas = TRY(paint_recipe(statements, 1));
        auto bitmap = TRY(pack_bitmap(canvas, id));
        return swf::Tag(std::move(bitmap));
    }
    // where(2) points at the kind word in the header.
    return error_at(header.where(2),
                    "unknown character kind '" + kind +
                        "' (DefineShape, DefineShape2, DefineShape3, DefineShape4, "
                        "DefineMorphShape, DefineFont3, DefineText, DefineBitsLossless2)");
}

}  // namespace art
