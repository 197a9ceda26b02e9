// Text listing of the tag model.
#include "platform/swf/tools/dump.h"

#include <cstdarg>
#include <cstdio>

#include "platform/swf/avm1/disassembler.h"
#include "platform/swf/overloaded.h"

namespace swf::dump {

namespace {

// The format attribute lets the compiler check each call's arguments against its printf pattern.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    // Output longer than 511 characters is cut off by vsnprintf, which always leaves the buffer
    // null-terminated.
    char buffer[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

// %g drops trailing zeros, so whole pixel values print without a decimal point.
std::string px(Twips t) {
    return format("%g", px_from_twips(t));
}

// Opaque colours print as six uppercase hex digits; otherwise the alpha is appended in decimal.
// For example, r 255, g 0, b 128, a 128 gives "#FF0080@128".
std::string color(Rgba c) {
    std::string text = format("#%02X%02X%02X", c.r, c.g, c.b);
    if (c.a != 255) text += format("@%d", c.a);
    return text;
}

std::string rect(const Rect& r) {
    return "x " + px(r.x_min) + ".." + px(r.x_max) + ", y " + px(r.y_min) + ".." + px(r.y_max);
}

std::string matrix(const Matrix& m) {
    std::string text = "at (" + px(m.translate_x) + ", " + px(m.translate_y) + ")";
    if (m.scale) text += format(" scale (%g, %g)", m.a(), m.d());
    if (m.rotate) text += format(" skew (%g, %g)", m.b(), m.c());
    return text;
}

// Multipliers are 8.8 fixed point and are divided by 256, so 256 prints as 1 and 128 as 0.5;
// additions print as plain integers. Each part starts with a space because callers append the
// result directly after a word.
std::string color_transform(const ColorTransform& ct) {
    std::string text;
    if (ct.mult)
        text += format(" mult (%g, %g, %g, %g)", ct.mult->r / 256.0, ct.mult->g / 256.0,
                       ct.mult->b / 256.0, ct.mult->a / 256.0);
    if (ct.add) text += format(" add (%d, %d, %d, %d)", ct.add->r, ct.add->g, ct.add->b, ct.add->a);
    return text.empty() ? " no colour change" : text;
}

// Only CR, LF and the double quote are escaped; backslashes and all other bytes pass through
// unchanged.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '"')
            out += "\\\"";
        else
            out += c;
    }
    return out + "\"";
}

const char* fill_kind(FillKind kind) {
    switch (kind) {
        case FillKind::Solid:
            return "solid";
        case FillKind::LinearGradient:
            return "linear gradient";
        case FillKind::RadialGradient:
            return "radial gradient";
        case FillKind::FocalRadialGradient:
            return "focal radial gradient";
        case FillKind::RepeatingBitmap:
            return "repeating bitmap";
        case FillKind::ClippedBitmap:
            return "clipped bitmap";
        case FillKind::NonSmoothedRepeatingBitmap:
            return "repeating bitmap (not smoothed)";
        case FillKind::NonSmoothedClippedBitmap:
            return "clipped bitmap (not smoothed)";
    }
    // Reached for a kind value outside the enumerators handled above.
    return "unknown fill";
}

// Solid fills show their colour. Kinds numbered 0x40 and up show a bitmap id and matrix. Anything
// else is treated as a gradient: "ratio colour" stops, the gradient matrix, then spread,
// interpolation and focal point only where they differ from the plain case.
std::string fill(const FillStyle& f) {
    std::string text = fill_kind(f.kind);
    if (f.kind == FillKind::Solid) return text + " " + color(f.color);
    if (static_cast<unsigned>(f.kind) >= 0x40)
        return text + format(" %u ", f.bitmap_id) + matrix(f.bitmap_matrix);
    text += " [";
    for (std::size_t i = 0; i < f.gradient.stops.size(); ++i) {
        if (i) text += ", ";
        text += format("%u ", f.gradient.stops[i].ratio) + color(f.gradient.stops[i].color);
    }
    text += "] " + matrix(f.gradient.matrix);
    // Masking the spread value with 3 keeps the index inside the table; the value 3 prints "?".
    static const char* kSpread[] = {"pad", "reflect", "repeat", "?"};
    if (f.gradient.spread != SpreadMode::Pad)
        text += std::string(" spread ") + kSpread[static_cast<unsigned>(f.gradient.spread) & 3];
    if (f.gradient.interpolation == InterpolationMode::Linear) text += " linear RGB";
    if (f.kind == FillKind::FocalRadialGradient)
        text += format(" focal %g", f.gradient.focal_point.value());
    return text;
}

// Shows the width and either the fill or the flat colour, then the caps and join. The miter limit
// is shown only for a miter join, and each flag is listed only when it is set.
std::string line(const LineStyle& l) {
    // Both tables are indexed by the enum value masked with 3, so the value 3 prints "?" instead
    // of reading past the end.
    static const char* kCap[] = {"round", "none", "square", "?"};
    static const char* kJoin[] = {"round", "bevel", "miter", "?"};
    std::string text =
        px(l.width) + " px " + (l.fill ? "filled with " + fill(*l.fill) : color(l.color));
    text += std::string(", caps ") + kCap[static_cast<unsigned>(l.start_cap) & 3] + "/" +
            kCap[static_cast<unsigned>(l.end_cap) & 3] + ", join " +
            kJoin[static_cast<unsigned>(l.join) & 3];
    if (l.join == JoinStyle::Miter) text += format(" limit %g", l.miter_limit.value());
    if (l.no_h_scale) text += ", no horizontal scaling";
    if (l.no_v_scale) text += ", no vertical scaling";
    if (l.pixel_hinting) text += ", pixel hinting";
    if (l.no_close) text += ", open ends";
    return text;
}

// Summarises an edge list by counts instead of listing it. Any record that is neither kind of edge
// counts as a style change, and those carrying new style arrays are counted again as restyles.
std::string records(const std::vector<ShapeRecord>& list) {
    std::size_t straight = 0, curved = 0, changes = 0, restyles = 0;
    for (const auto& r : list) {
        if (std::holds_alternative<StraightEdge>(r))
            ++straight;
        else if (std::holds_alternative<CurvedEdge>(r))
            ++curved;
        else {
            ++changes;
            if (std::get<StyleChange>(r).new_styles) ++restyles;
        }
    }
    std::string text =
        format("%zu straight and %zu curved edges, %zu style changes", straight, curved, changes);
    if (restyles) text += format(" (%zu with new styles)", restyles);
    return text;
}

// Builds indented text. Each line is indented by two spaces per level, where the level is the
// printer's depth plus the caller's extra; for example, depth 1 and extra 1 give four spaces.
class Printer {
  public:
    explicit Printer(int depth) : depth_(depth) {}
    void line(int extra, const std::string& text) {
        out_.append(static_cast<std::size_t>(2 * (depth_ + extra)), ' ');
        out_ += text;
        out_ += '\n';
    }
    // Re-indents the disassembler's multi-line listing line by line. A final newline adds no empty
    // line, because start then equals the size and the loop ends.
    void actions(int extra, std::span<const std::uint8_t> bytes) {
        std::string listing = avm1::disassemble(bytes);
        std::size_t start = 0;
        while (start < listing.size()) {
            std::size_t end = listing.find('\n', start);
            if (end == std::string::npos) end = listing.size();
            line(extra, listing.substr(start, end - start));
            start = end + 1;
        }
    }
    // Styles are numbered from 1 in the output.
    void shape_styles(const std::vector<FillStyle>& fills, const std::vector<LineStyle>& lines) {
        for (std::size_t i = 0; i < fills.size(); ++i)
            line(1, format("fill %zu: ", i + 1) + fill(fills[i]));
        // The member line() hides the free function of the same name, so the free one must be
        // called as dump::line.
        for (std::size_t i = 0; i < lines.size(); ++i)
            line(1, format("line %zu: ", i + 1) + dump::line(lines[i]));
    }
    // Appends text without indentation, for output that another Printer has already indented.
    void raw(const std::string& text) { out_ += text; }
    // Moves the buffer out, so it is meant to be called once, after all lines are written.
    std::string take() { return std::move(out_); }
    int depth() const { return depth_; }

  private:
    int depth_;
    std::string out_;
};

const char* sound_format_name(SoundFormat f) {
    switch (f) {
        case SoundFormat::UncompressedNativeEndian:
            return "uncompressed (native endian)";
        case SoundFormat::Adpcm:
            return "ADPCM";
        case SoundFormat::Mp3:
            return "MP3";
        case SoundFormat::UncompressedLittleEndian:
            return "uncompressed";
        case SoundFormat::Nellymoser16k:
            return "Nellymoser 16 kHz";
        case SoundFormat::Nellymoser8k:
            return "Nellymoser 8 kHz";
        case SoundFormat::Nellymoser:
            return "Nellymoser";
        case SoundFormat::Speex:
            return "Speex";
    }
    return "unknown format";
}

// With the default SoundFormatByte (MP3, rate 1, 16-bit, mono) this gives "MP3 11025 Hz 16-bit
// mono".
std::string sound_format(const SoundFormatByte& f) {
    return format("%s %u Hz %s %s", sound_format_name(f.format), f.sample_rate(),
                  f.is_16_bit ? "16-bit" : "8-bit", f.stereo ? "stereo" : "mono");
}

void describe(Printer& p, const Tag& tag);

// The heading line reads "place" for a new object, "move" for a move flag without a character, and
// "replace with" when both are set. For example, version 2, depth 3, no move, character 5 gives
// "PlaceObject2 depth 3 place id 5". Optional extras follow on lines one level deeper.
void describe_place(Printer& p, const PlaceObject& t) {
    std::string text = format("PlaceObject%u depth %u", t.version, t.depth);
    if (t.move)
        text += t.character ? " replace with" : " move";
    else
        text += " place";
    if (t.character) text += format(" id %u", *t.character);
    if (t.name) text += " name " + quoted(*t.name);
    if (t.matrix) text += " " + matrix(*t.matrix);
    if (t.ratio) text += format(" ratio %u", *t.ratio);
    if (t.clip_depth) text += format(" clips to depth %u", *t.clip_depth);
    p.line(0, text);
    if (t.color_transform) p.line(1, "colour" + color_transform(*t.color_transform));
    if (t.class_name) p.line(1, "class " + quoted(*t.class_name));
    if (t.blend_mode) p.line(1, format("blend mode %u", *t.blend_mode));
    if (t.cache_as_bitmap) p.line(1, format("cache as bitmap %u", *t.cache_as_bitmap));
    // Filters and clip actions are kept raw, so only their byte counts can be shown.
    if (t.filters) p.line(1, format("filters: %zu bytes", t.filters->size()));
    if (t.clip_actions) p.line(1, format("clip actions: %zu bytes", t.clip_actions->size()));
}

// Each branch writes a heading line at the printer's depth, with details one level deeper.
void describe(Printer& p, const Tag& tag) {
    std::visit(
        Overloaded{
            [&](const ShowFrame&) { p.line(0, "ShowFrame"); },
            [&](const FileAttributes& t) {
                p.line(0, format("FileAttributes flags 0x%02X", t.flags));
            },
            [&](const SetBackgroundColor& t) { p.line(0, "SetBackgroundColor " + color(t.color)); },
            [&](const FrameLabel& t) {
                p.line(0, "FrameLabel " + quoted(t.name) + (t.anchor ? " (anchor)" : ""));
            },
            [&](const DefineShape& t) {
                std::string flags;
                if (t.uses_scaling_strokes) flags += " scaling-strokes";
                if (t.uses_non_scaling_strokes) flags += " non-scaling-strokes";
                if (t.uses_fill_winding_rule) flags += " nonzero-winding";
                // Version 1 prints no number, so a version-1 shape with id 7 reads "DefineShape id
                // 7 bounds ...". The temporary string from to_string lives until the end of the
                // full expression, so its c_str() stays valid while format runs.
                p.line(0, format("DefineShape%s id %u bounds ",
                                 t.version > 1 ? std::to_string(t.version).c_str() : "", t.id) +
                              rect(t.bounds) + flags);
                // Only version 4 stores separate edge bounds.
                if (t.version == 4) p.line(1, "edges " + rect(t.edge_bounds));
                p.shape_styles(t.shape.fills, t.shape.lines);
                p.line(1, records(t.shape.records));
            },
            [&](const DefineMorphShape& t) {
                p.line(0, format("DefineMorphShape id %u from ", t.id) + rect(t.start_bounds) +
                              " to " + rect(t.end_bounds));
                for (std::size_t i = 0; i < t.fills.size(); ++i) {
                    const MorphFillStyle& f = t.fills[i];
                    // Morph fills show only a summary: both colours for solid fills, the bitmap id
                    // for bitmap kinds, or else the stop count.
                    std::string text = format("fill %zu: %s", i + 1, fill_kind(f.kind));
                    if (f.kind == FillKind::Solid)
                        text += " " + color(f.start_color) + " to " + color(f.end_color);
                    else if (static_cast<unsigned>(f.kind) >= 0x40)
                        text += format(" %u", f.bitmap_id);
                    else
                        text += format(", %zu stops", f.stops.size());
                    p.line(1, text);
                }
                for (std::size_t i = 0; i < t.lines.size(); ++i) {
                    const MorphLineStyle& l = t.lines[i];
                    p.line(1, format("line %zu: ", i + 1) + px(l.start_width) + " px " +
                                  color(l.start_color) + " to " + px(l.end_width) + " px " +
                                  color(l.end_color));
                }
                p.line(1, "start: " + records(t.start_edges));
                p.line(1, "end: " + records(t.end_edges));
            },
            [&](const DefineBitsLossless& t) {
                // Indexed directly by the format number: 3, 4 and 5 have names, 0 to 2 print an
                // empty string, and anything above 5 prints "?".
                static const char* kFormats[] = {"",           "",      "", "8-bit colour-mapped",
                                                 "15-bit RGB", "32-bit"};
                p.line(0, format("DefineBitsLossless%s id %u %ux%u %s, %zu compressed bytes",
                                 t.version == 2 ? "2" : "", t.id, t.width, t.height,
                                 t.format <= 5 ? kFormats[t.format] : "?", t.zlib_data.size()));
            },
            [&](const DefineFont& t) {
                std::string flags;
                if (t.bold) flags += " bold";
                if (t.italic) flags += " italic";
                if (t.wide_codes) flags += " wide-codes";
                p.line(0, format("DefineFont%u id %u ", t.version, t.id) + quoted(t.name) +
                              format(", %zu glyphs", t.glyphs.size()) + flags +
                              (t.layout ? ", with layout" : ", no layout"));
                if (t.layout)
                    p.line(1, format("ascent %d, descent %d, leading %d, %zu kerning pairs",
                                     t.layout->ascent, t.layout->descent, t.layout->leading,
                                     t.layout->kerning.size()));
                // Glyphs are numbered from 0 here, matching glyph indices in text records, unlike
                // style numbers, which start at 1.
                for (std::size_t i = 0; i < t.glyphs.size(); ++i)
                    p.line(1, format("glyph %zu: code U+%04X, ", i, t.glyphs[i].code) +
                                  records(t.glyphs[i].records));
            },
            [&](const DefineText& t) {
                p.line(0, format("DefineText%s id %u bounds ", t.version == 2 ? "2" : "", t.id) +
                              rect(t.bounds) + " " + matrix(t.matrix));
                for (const TextRecord& r : t.records) {
                    std::string text = "record:";
                    // The height is shown only alongside a font id, since the two are stored
                    // together.
                    if (r.font_id)
                        text += format(" font %u, ", *r.font_id) + px(r.text_height) + " px";
                    if (r.color) text += " " + color(*r.color);
                    if (r.x_offset) text += " x " + px(*r.x_offset);
                    if (r.y_offset) text += " y " + px(*r.y_offset);
                    text += format(", %zu glyphs", r.glyphs.size());
                    p.line(1, text);
                }
            },
            [&](const DefineEditText& t) {
                p.line(0, format("DefineEditText id %u bounds ", t.id) + rect(t.bounds) +
                              " variable " + quoted(t.variable_name));
                std::string text;
                if (t.font_id) text += format("font %u, ", *t.font_id) + px(t.font_height) + " px";
                if (t.font_class) text += "font class " + quoted(*t.font_class);
                if (t.text_color) text += ", colour " + color(*t.text_color);
                if (t.max_length) text += format(", at most %u characters", *t.max_length);
                // The font line is written only when at least one of these optional fields is
                // present.
                if (!text.empty()) p.line(1, text);
                std::string flags;
                // Joins the names of the set flags with single spaces and no leading space.
                auto add = [&](bool on, const char* name) {
                    if (on) flags += std::string(flags.empty() ? "" : " ") + name;
                };
                add(t.word_wrap, "word-wrap");
                add(t.multiline, "multiline");
                add(t.password, "password");
                add(t.read_only, "read-only");
                add(t.auto_size, "auto-size");
                add(t.no_select, "no-select");
                add(t.border, "border");
                add(t.html, "html");
                add(t.use_outlines, "outlines");
                if (!flags.empty()) p.line(1, "flags: " + flags);
                if (t.layout)
                    p.line(1, format("align %u, margins %u/%u, indent %u, leading %d",
                                     t.layout->align, t.layout->left_margin, t.layout->right_margin,
                                     t.layout->indent, t.layout->leading));
                if (t.initial_text) p.line(1, "text " + quoted(*t.initial_text));
            },
            [&](const DefineButton2& t) {
                p.line(0, format("DefineButton2 id %u%s", t.id, t.track_as_menu ? " (menu)" : ""));
                for (const ButtonRecord& r : t.records) {
                    std::string states;
                    if (r.state_up) states += " up";
                    if (r.state_over) states += " over";
                    if (r.state_down) states += " down";
                    if (r.state_hit_test) states += " hit";
                    p.line(1, format("record depth %u id %u,", r.depth, r.character) + states +
                                  " " + matrix(r.matrix) + color_transform(r.color_transform));
                }
                for (const ButtonCondAction& a : t.actions) {
                    // Conditions are printed as the raw 16-bit word in hex, with the action
                    // listing one level deeper.
                    p.line(1, format("on conditions 0x%04X:", a.conditions));
                    p.actions(2, a.actions);
                }
            },
            [&](const DefineSprite& t) {
                p.line(0, format("DefineSprite id %u, %u frames", t.id, t.frame_count));
                // The child tags go to a fresh Printer one level deeper, whose finished text is
                // appended unchanged. ShowFrame tags inside a sprite get no frame markers, because
                // only describe_movie adds those.
                Printer inner(p.depth() + 1);
                for (const Tag& child : t.tags) describe(inner, child);
                p.raw(inner.take());
            },
            [&](const PlaceObject& t) { describe_place(p, t); },
            [&](const RemoveObject& t) {
                // Only version 1 carries a character id worth printing.
                if (t.version == 1)
                    p.line(0, format("RemoveObject depth %u id %u", t.depth, t.character));
                else
                    p.line(0, format("RemoveObject2 depth %u", t.depth));
            },
            [&](const DoAction& t) {
                p.line(0, format("DoAction, %zu bytes", t.actions.size()));
                p.actions(1, t.actions);
            },
            [&](const DoInitAction& t) {
                p.line(0, format("DoInitAction for sprite %u, %zu bytes", t.sprite_id,
                                 t.actions.size()));
                p.actions(1, t.actions);
            },
            [&](const DefineSound& t) {
                p.line(0, format("DefineSound id %u ", t.id) + sound_format(t.format) +
                              format(", %u samples, %zu bytes", t.sample_count, t.data.size()));
                // For MP3 data the first two bytes are a little-endian signed count, so bytes 0x10
                // 0x00 give 16 and 0xFF 0xFF give -1. At least two bytes are required before they
                // are read.
                if (t.format.format == SoundFormat::Mp3 && t.data.size() >= 2)
                    p.line(1, format("seek samples %d",
                                     static_cast<std::int16_t>(t.data[0] | t.data[1] << 8)));
            },
            [&](const StartSound& t) {
                const SoundInfo& i = t.info;
                std::string text = format("StartSound id %u", t.sound_id);
                if (i.sync_stop) text += " stop";
                if (i.sync_no_multiple) text += " no-multiple";
                if (i.in_point) text += format(" in %u", *i.in_point);
                if (i.out_point) text += format(" out %u", *i.out_point);
                if (i.loop_count) text += format(" loops %u", *i.loop_count);
                if (i.envelope) text += format(" envelope of %zu points", i.envelope->size());
                p.line(0, text);
            },
            [&](const SoundStreamHead& t) {
                p.line(0, format("SoundStreamHead%s ", t.version == 2 ? "2" : "") +
                              sound_format(t.stream) +
                              format(", %u samples per frame", t.sample_count));
            },
            [&](const UnknownTag& t) {
                // tag_name also names codes that have an enumerator but no model struct, so such
                // tags show a real name rather than "Unknown".
                p.line(0, format("%s (code %u), %zu bytes kept as they are", tag_name(t.code),
                                 t.code, t.body.size()));
            },
        },
        tag.value);
}

}  // namespace

// Ends with a newline so that describe_movie can append tag lines directly after it.
std::string describe_header(const Header& h) {
    return format("SWF %u, %s, %u bytes uncompressed, stage ", h.version,
                  h.compression == Compression::Zlib ? "zlib-compressed" : "uncompressed",
                  h.file_length) +
           rect(h.frame_size) +
           format(", %g fps, %u frames\n", h.frames_per_second(), h.frame_count);
}

// The depth sets the base indentation, at two spaces per level.
std::string describe_tag(const Tag& tag, int depth) {
    Printer p(depth);
    describe(p, tag);
    return p.take();
}

// Top-level tags print at depth 1. After each top-level ShowFrame a marker numbered from 1 is
// added, so the tags ShowFrame, PlaceObject, ShowFrame are followed by markers for frames 1 and 2.
std::string describe_movie(const Movie& movie) {
    std::string out = describe_header(movie.header);
    int frame = 1;
    for (const Tag& tag : movie.tags) {
        out += describe_tag(tag, 1);
        if (tag.is<ShowFrame>()) out += format("  -- end of frame %d\n", frame++);
    }
    return out;
}

}  // namespace swf::dump
