// Reading tag bodies into the tag model, strictly: a body must be consumed exactly, and flags
// or counts the format forbids are errors.
#include <algorithm>

#include "platform/swf/bit_reader.h"
#include "platform/swf/shape_io.h"
#include "platform/swf/tag_io.h"

namespace swf {

namespace {

// Definition tags start with the id of the character they define.
bool starts_with_id(TagCode code) {
    // tag_context relies on this list to decide whether the first two body bytes are a character
    // id. It works on raw bodies, so it also names ids for codes that read_body keeps as
    // UnknownTag.
    switch (code) {
        case TagCode::DefineShape:
        case TagCode::DefineShape2:
        case TagCode::DefineShape3:
        case TagCode::DefineShape4:
        case TagCode::DefineMorphShape:
        case TagCode::DefineMorphShape2:
        case TagCode::DefineBits:
        case TagCode::DefineBitsLossless:
        case TagCode::DefineBitsLossless2:
        case TagCode::DefineButton:
        case TagCode::DefineButton2:
        case TagCode::DefineFont:
        case TagCode::DefineFont2:
        case TagCode::DefineFont3:
        case TagCode::DefineText:
        case TagCode::DefineText2:
        case TagCode::DefineEditText:
        case TagCode::DefineSprite:
        case TagCode::DefineSound:
            return true;
        default:
            return false;
    }
}

// Actions are kept as bytes, but they must close with the end-of-actions byte.
// Action lists end with a 0 byte. Players run lists that lack it, so the reader adds it: the
// actions are the same, and the model writes back as a well-formed file.
std::vector<std::uint8_t> ended_actions(std::span<const std::uint8_t> actions) {
    // Worked cases: an empty span becomes {0}, {0x07} becomes {0x07, 0x00}, and {0x07, 0x00} is
    // left as it is.
    std::vector<std::uint8_t> out(actions.begin(), actions.end());
    if (out.empty() || out.back() != 0) out.push_back(0);
    return out;
}

// The tag model owns its bytes, so spans into the input buffer are copied out before the buffer
// can go away.
std::vector<std::uint8_t> to_vector(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// FILTERLIST, kept as bytes; its length is found by walking the filters.
std::vector<std::uint8_t> read_filter_list(BitReader& r) {
    // The count byte and every byte read are appended to raw in file order, so raw holds the list
    // exactly as stored.
    std::vector<std::uint8_t> raw;
    std::uint8_t count = r.u8();
    raw.push_back(count);
    // Once the reader fails, the loop stops instead of walking a count of up to 255 through a
    // broken body.
    for (unsigned i = 0; i < count && r.ok(); ++i) {
        // The position of the id byte is kept so an unknown-id error points at that byte rather
        // than past it.
        std::size_t at = r.offset();
        std::uint8_t id = r.u8();
        raw.push_back(id);
        std::size_t size = 0;
        switch (id) {
            case 0:
                size = 23;
                break;  // drop shadow
            case 1:
                size = 9;
                break;  // blur
            case 2:
                size = 15;
                break;  // glow
            case 3:
                size = 27;
                break;  // bevel
            case 4:     // gradient glow
            case 7: {   // gradient bevel
                // The colour-count byte is part of the filter, and size counts the bytes after it:
                // with 2 colours, 5*2+19 = 29 more bytes.
                std::uint8_t colors = r.u8();
                raw.push_back(colors);
                size = 5u * colors + 19;
                break;
            }
            case 5: {  // convolution
                // Both count bytes come before the size: a 3 by 3 matrix gives 4*3*3+13 = 49 more
                // bytes. The unsigned arithmetic peaks at 4*255*255+13, which fits easily.
                std::uint8_t columns = r.u8(), rows = r.u8();
                raw.push_back(columns);
                raw.push_back(rows);
                size = 4u * columns * rows + 13;
                break;
            }
            case 6:
                size = 80;
                break;  // colour matrix
            default:
                // Without a known id the length of the rest cannot be worked out, so the walk
                // stops here. The failure makes the whole tag read fail.
                r.fail_at(at, "unknown filter id " + std::to_string(id));
                return raw;
        }
        // The fixed or computed body follows the bytes already pushed, and is copied verbatim.
        auto body = r.bytes(size);
        raw.insert(raw.end(), body.begin(), body.end());
    }
    return raw;
}

// The state a tag body reader needs beyond its own bytes. Only read_define_sprite uses it, to read
// nested tags.
struct Context {
    // The whole buffer, not just this body, so nested tag offsets and error offsets stay positions
    // in that buffer.
    std::span<const std::uint8_t> all;  // the buffer the tag stream lives in
    std::uint8_t version = 8;
    int sprite_depth = 0;
};

// ---- one reader per tag kind ----

FrameLabel read_frame_label(BitReader& r) {
    // The name is always present. A single byte after it is the optional anchor flag.
    FrameLabel label;
    label.name = r.string();
    if (!r.at_end()) {
        std::size_t at = r.offset();
        // Any flag value other than 1 is an error, although anchor is still set below.
        if (r.u8() != 1) r.fail_at(at, "frame label anchor flag must be 1");
        label.anchor = true;
    }
    return label;
}

// version (1 to 4) is stored and also passed to read_shape_with_style, where it selects the style
// formats.
DefineShape read_define_shape(BitReader& r, int version) {
    DefineShape shape;
    shape.version = static_cast<std::uint8_t>(version);
    shape.id = r.u16();
    shape.bounds = r.rect();
    // Only DefineShape4 carries edge bounds and a flags byte. Its top five bits (0xF8) are
    // reserved and must be 0.
    if (version == 4) {
        shape.edge_bounds = r.rect();
        std::size_t at = r.offset();
        std::uint8_t flags = r.u8();
        if (flags & 0xF8) r.fail_at(at, "reserved DefineShape4 flag bits set");
        shape.uses_fill_winding_rule = flags & 0x04;
        shape.uses_non_scaling_strokes = flags & 0x02;
        shape.uses_scaling_strokes = flags & 0x01;
    }
    shape.shape = read_shape_with_style(r, version);
    return shape;
}

// The order is fixed: bounds, the end-edges offset, the style arrays, the start edges, then the
// end edges. The offset and the edge counts are both checked against what was actually read.
DefineMorphShape read_define_morph_shape(BitReader& r) {
    DefineMorphShape morph;
    morph.id = r.u16();
    morph.start_bounds = r.rect();
    morph.end_bounds = r.rect();
    // The offset is counted from the byte just after this field, which is why offset_base is taken
    // right after reading it.
    std::uint32_t end_edges_offset = r.u32();
    std::size_t offset_base = r.offset();
    std::size_t fill_count = r.u8();
    // A count byte of 0xFF escapes to a 16-bit count: the bytes FF 2C 01 give 300 fill styles.
    if (fill_count == 0xFF) fill_count = r.u16();
    for (std::size_t i = 0; i < fill_count && r.ok(); ++i)
        morph.fills.push_back(read_morph_fill_style(r));
    std::size_t line_count = r.u8();
    if (line_count == 0xFF) line_count = r.u16();
    for (std::size_t i = 0; i < line_count && r.ok(); ++i)
        morph.lines.push_back(read_morph_line_style(r));
    // The start edges may index only the styles actually read, so a truncated style array narrows
    // what later records may use.
    morph.start_edges = read_shape_records(
        r, RecordRules{RecordsOf::MorphStart, 3, morph.fills.size(), morph.lines.size()});
    // Example: with offset_base 100 and an offset of 40, the start edges must end, and the end
    // edges begin, exactly at byte 140.
    if (r.ok() && r.offset() != offset_base + end_edges_offset)
        r.fail("end edges offset " + std::to_string(end_edges_offset) + " points to byte " +
               std::to_string(offset_base + end_edges_offset) + ", but the start edges end here");
    std::size_t end_at = r.offset();
    // The end edges get no style arrays, since under MorphEnd rules they may only move.
    morph.end_edges = read_shape_records(r, RecordRules{RecordsOf::MorphEnd, 3, 0, 0});
    // The two edge lists must have the same number of straight and curved edges. Moves and style
    // changes are not counted.
    if (r.ok() && count_edges(morph.start_edges) != count_edges(morph.end_edges))
        r.fail_at(end_at, "start edges have " + std::to_string(count_edges(morph.start_edges)) +
                              " edges but end edges " +
                              std::to_string(count_edges(morph.end_edges)));
    return morph;
}

// Only the id, format, size and optional colour table size are decoded. The pixel data stays as
// the compressed bytes.
DefineBitsLossless read_define_bits_lossless(BitReader& r, int version) {
    DefineBitsLossless bits;
    bits.version = static_cast<std::uint8_t>(version);
    bits.id = r.u16();
    std::size_t at = r.offset();
    bits.format = r.u8();
    bits.width = r.u16();
    bits.height = r.u16();
    // Formats 3 and 5 are accepted for both versions, while format 4 is accepted only for version
    // 1 (DefineBitsLossless).
    if (r.ok() && bits.format != 3 && bits.format != 5 && !(bits.format == 4 && version == 1))
        r.fail_at(at, "bitmap format " + std::to_string(bits.format) + " is not allowed here");
    // Only format 3 has the colour table size byte, so the other formats go straight to their
    // pixel data.
    if (bits.format == 3) bits.color_table_size = r.u8();
    // The rest of the body is the compressed pixel data, and it must not be empty.
    if (r.ok() && r.at_end()) r.fail("bitmap without pixel data");
    bits.zlib_data = to_vector(r.rest());
    return bits;
}

// A strict walk through the font body. Each glyph and the code table must start exactly where the
// offset table says, and every optional block is gated by a flag.
DefineFont read_define_font(BitReader& r, int version) {
    DefineFont font;
    font.version = static_cast<std::uint8_t>(version);
    font.id = r.u16();
    std::size_t flags_at = r.offset();
    std::uint8_t flags = r.u8();
    bool has_layout = flags & 0x80;
    font.shift_jis = flags & 0x40;
    font.small_text = flags & 0x20;
    font.ansi = flags & 0x10;
    font.wide_offsets = flags & 0x08;
    font.wide_codes = flags & 0x04;
    font.italic = flags & 0x02;
    font.bold = flags & 0x01;
    // DefineFont3 requires 16-bit codes. DefineFont2 may use either width.
    if (r.ok() && version == 3 && !font.wide_codes)
        r.fail_at(flags_at, "DefineFont3 without the wide codes flag");
    font.language_code = r.u8();
    std::uint8_t name_length = r.u8();
    auto name = r.bytes(name_length);
    font.name.assign(name.begin(), name.end());
    std::size_t glyph_count = r.u16();
    // The wide-offsets flag sets the width of every offset-table entry: 4 bytes when set,
    // otherwise 2.
    auto offset_field = [&] { return font.wide_offsets ? r.u32() : r.u16(); };
    // All offsets are relative to the start of the offset table, that is, to the byte after the
    // glyph count.
    std::size_t table_start = r.offset();
    std::vector<std::uint32_t> offsets;
    for (std::size_t i = 0; i < glyph_count && r.ok(); ++i) offsets.push_back(offset_field());
    std::uint32_t code_table_offset = 0;
    // The code table offset may be left out only when there are no glyphs, no layout, and the body
    // ends right here.
    bool has_code_offset = !(glyph_count == 0 && !has_layout && r.at_end());
    if (has_code_offset) code_table_offset = offset_field();
    // The code table offset is appended after the glyph offsets. offsets then has glyph_count + 1
    // entries, and the glyph loop reads only the first glyph_count.
    offsets.push_back(code_table_offset);
    for (std::size_t i = 0; i < glyph_count && r.ok(); ++i) {
        // Example: 3 glyphs with 2-byte offsets take 3*2 + 2 = 8 bytes of table, so glyph 0's
        // offset must be 8.
        if (r.offset() != table_start + offsets[i]) {
            r.fail("glyph " + std::to_string(i) + " starts here, but the offset table says byte " +
                   std::to_string(table_start + offsets[i]));
            break;
        }
        Glyph glyph;
        // Glyph records are read with a single implied fill style and no line styles.
        glyph.records = read_shape_records(r, RecordRules{RecordsOf::Glyph, 1, 1, 0});
        font.glyphs.push_back(std::move(glyph));
    }
    // Checked only when the offset was present, so a font with no glyphs and no table gets no
    // comparison.
    if (r.ok() && has_code_offset && r.offset() != table_start + code_table_offset)
        r.fail("code table starts here, but its offset says byte " +
               std::to_string(table_start + code_table_offset));
    // Each glyph gets exactly one code, read in glyph order, 16 bits wide when the wide-codes flag
    // is set and 8 bits otherwise.
    for (Glyph& glyph : font.glyphs) glyph.code = font.wide_codes ? r.u16() : r.u8();
    if (has_layout) {
        // The layout flag promises ascent, descent, leading, advances, bounds and kerning, so an
        // empty remainder fails here.
        if (r.ok() && r.at_end()) {
            r.fail("font layout flag set but the layout block is missing");
            return font;
        }
        FontLayout layout;
        layout.ascent = r.s16();
        layout.descent = r.s16();
        layout.leading = r.s16();
        // One advance and then one bounds rectangle per glyph, using glyph_count rather than the
        // number of glyphs actually read.
        for (std::size_t i = 0; i < glyph_count && r.ok(); ++i) layout.advances.push_back(r.s16());
        for (std::size_t i = 0; i < glyph_count && r.ok(); ++i) layout.bounds.push_back(r.rect());
        std::size_t kerning_count = r.u16();
        for (std::size_t i = 0; i < kerning_count && r.ok(); ++i) {
            FontLayout::KerningPair pair;
            // Kerning codes use the same width as the glyph codes.
            pair.code1 = font.wide_codes ? r.u16() : r.u8();
            pair.code2 = font.wide_codes ? r.u16() : r.u8();
            pair.adjustment = r.s16();
            layout.kerning.push_back(pair);
        }
        font.layout = std::move(layout);
    }
    return font;
}

// Records follow a shared header that gives the bit widths of glyph index and advance. A flags
// byte of 0 ends the list.
DefineText read_define_text(BitReader& r, int version) {
    DefineText text;
    text.version = static_cast<std::uint8_t>(version);
    text.id = r.u16();
    text.bounds = r.rect();
    text.matrix = r.matrix();
    std::size_t bits_at = r.offset();
    unsigned glyph_bits = r.u8(), advance_bits = r.u8();
    // The widths come straight from the file, so values above 32 are rejected before any record is
    // read.
    if (glyph_bits > 32 || advance_bits > 32) {
        r.fail_at(bits_at, "glyph or advance bit count above 32");
        return text;
    }
    while (r.ok()) {
        std::size_t at = r.offset();
        std::uint8_t flags = r.u8();
        if (flags == 0) break;
        // The top bit marks a style record. A nonzero byte without it cannot start a record.
        if (!(flags & 0x80)) {
            r.fail_at(at, "text record type bit is clear");
            break;
        }
        if (flags & 0x70) {
            r.fail_at(at, "reserved text record style bits set");
            break;
        }
        TextRecord record;
        // Bit 0x08 controls both the font id and the text height. The fields are read in the order
        // font, colour, x, y, then height.
        if (flags & 0x08) record.font_id = r.u16();
        // DefineText2 stores its colour with alpha, while DefineText uses plain RGB.
        if (flags & 0x04) record.color = version == 2 ? r.rgba() : r.rgb();
        if (flags & 0x01) record.x_offset = r.s16();
        if (flags & 0x02) record.y_offset = r.s16();
        if (flags & 0x08) record.text_height = r.u16();
        std::uint8_t count = r.u8();
        // Glyph entries are packed bits. With 6-bit indices, 7-bit advances and 3 glyphs they take
        // 39 bits, that is 5 bytes after align.
        for (unsigned i = 0; i < count && r.ok(); ++i) {
            TextRecord::GlyphEntry entry;
            entry.index = r.ub(glyph_bits);
            entry.advance = r.sb(advance_bits);
            record.glyphs.push_back(entry);
        }
        // The padding is skipped so the next record's flags byte starts on a byte boundary.
        r.align();
        text.records.push_back(std::move(record));
    }
    return text;
}

// The two flag bytes say which optional fields are present. The fields are then read in fixed
// order, and the variable name is always present.
DefineEditText read_define_edit_text(BitReader& r) {
    DefineEditText edit;
    edit.id = r.u16();
    edit.bounds = r.rect();
    std::uint8_t flags1 = r.u8(), flags2 = r.u8();
    bool has_text = flags1 & 0x80;
    edit.word_wrap = flags1 & 0x40;
    edit.multiline = flags1 & 0x20;
    edit.password = flags1 & 0x10;
    edit.read_only = flags1 & 0x08;
    bool has_color = flags1 & 0x04, has_max_length = flags1 & 0x02, has_font = flags1 & 0x01;
    bool has_font_class = flags2 & 0x80;
    edit.auto_size = flags2 & 0x40;
    bool has_layout = flags2 & 0x20;
    edit.no_select = flags2 & 0x10;
    edit.border = flags2 & 0x08;
    edit.was_static = flags2 & 0x04;
    edit.html = flags2 & 0x02;
    edit.use_outlines = flags2 & 0x01;
    if (has_font) edit.font_id = r.u16();
    if (has_font_class) edit.font_class = r.string();
    // The font height is present when either a font id or a font class was given.
    if (has_font || has_font_class) edit.font_height = r.u16();
    if (has_color) edit.text_color = r.rgba();
    if (has_max_length) edit.max_length = r.u16();
    if (has_layout) {
        DefineEditText::Layout layout;
        std::size_t at = r.offset();
        layout.align = r.u8();
        // Alignment values above 3 are rejected. The check waits for r.ok() so an earlier error is
        // not overwritten.
        if (r.ok() && layout.align > 3)
            r.fail_at(at, "unknown text alignment " + std::to_string(layout.align));
        layout.left_margin = r.u16();
        layout.right_margin = r.u16();
        layout.indent = r.u16();
        layout.leading = r.s16();
        edit.layout = layout;
    }
    edit.variable_name = r.string();
    if (has_text) edit.initial_text = r.string();
    return edit;
}

DefineButton2 read_define_button2(BitReader& r) {
    DefineButton2 button;
    button.id = r.u16();
    std::size_t flags_at = r.offset();
    std::uint8_t flags = r.u8();
    // Only bit 0 (track as menu) is defined, and the other seven bits must be 0.
    if (flags & 0xFE) r.fail_at(flags_at, "reserved button flag bits set");
    button.track_as_menu = flags & 0x01;
    std::size_t action_offset_at = r.offset();
    // Unlike the morph shape offset, this one counts from the offset field itself. With the field
    // at byte 3 and a value of 20, the actions start at byte 23.
    std::uint16_t action_offset = r.u16();
    while (r.ok()) {
        std::size_t at = r.offset();
        std::uint8_t bits = r.u8();
        // A record flags byte of 0 ends the character records.
        if (bits == 0) break;
        // The top two bits are reserved, and bits 0x10 and 0x20 announce the filter list and blend
        // mode read below.
        if (bits & 0xC0) {
            r.fail_at(at, "reserved button record bits set");
            break;
        }
        ButtonRecord record;
        record.state_hit_test = bits & 0x08;
        record.state_down = bits & 0x04;
        record.state_over = bits & 0x02;
        record.state_up = bits & 0x01;
        record.character = r.u16();
        record.depth = r.u16();
        record.matrix = r.matrix();
        record.color_transform = r.color_transform(true);
        if (bits & 0x10) record.filters = read_filter_list(r);
        if (bits & 0x20) record.blend_mode = r.u8();
        button.records.push_back(std::move(record));
    }
    if (!r.ok()) return button;
    // An offset of 0 means there are no actions, so the body must end right after the record
    // terminator.
    if (action_offset == 0) {
        if (!r.at_end()) r.fail("button has bytes after its records but an action offset of 0");
        return button;
    }
    if (r.offset() != action_offset_at + action_offset) {
        r.fail("button actions start here, but the action offset says byte " +
               std::to_string(action_offset_at + action_offset));
        return button;
    }
    while (r.ok()) {
        std::size_t at = r.offset();
        // Each condition action starts with its own size, counted from this field to the next one.
        // The actions take size - 4 bytes after the 4 header bytes.
        std::uint16_t size = r.u16();
        ButtonCondAction action;
        action.conditions = r.u16();
        std::span<const std::uint8_t> actions;
        // A size of 0 marks the last condition action, which takes everything left in the body.
        if (size == 0) {
            actions = r.rest();
        } else if (size < 4) {
            r.fail_at(at, "button condition size " + std::to_string(size) + " is below 4");
            break;
        } else {
            actions = r.bytes(size - 4u);
        }
        action.actions = ended_actions(actions);
        button.actions.push_back(std::move(action));
        if (size == 0) break;
        // Running out of body after a nonzero size means the list never had its closing size-0
        // entry.
        if (r.ok() && r.at_end()) {
            r.fail("last button condition does not have a size of 0");
            break;
        }
    }
    return button;
}

// Nested tags are parsed by read_tag_at in the same buffer. Afterwards the reader is advanced past
// them so the enclosing tag's consumption check holds.
DefineSprite read_define_sprite(BitReader& r, const Context& context) {
    DefineSprite sprite;
    sprite.id = r.u16();
    sprite.frame_count = r.u16();
    if (!r.ok()) return sprite;
    // Only one level of nesting is allowed: a sprite reached at depth 1 or more fails.
    if (context.sprite_depth > 0) {
        r.fail("DefineSprite inside a sprite");
        return sprite;
    }
    // body_end is an absolute position in context.all, one past this sprite's last byte.
    std::size_t body_end = r.offset() + r.remaining();
    // The stream is cut at the sprite's end so nested reads cannot see the bytes that follow,
    // while their offsets stay absolute.
    auto stream = context.all.first(body_end);
    std::size_t position = r.offset();
    for (;;) {
        auto next =
            detail::read_tag_at(stream, position, context.version, context.sprite_depth + 1);
        if (!next.ok()) {
            Error inner = next.error();
            // The inner context is extended, for example to "PlaceObject2 in DefineSprite (id 5)",
            // and read_tag_at then keeps it as is.
            if (!inner.context.empty()) inner.context += " in ";
            inner.context += "DefineSprite (id " + std::to_string(sprite.id) + ")";
            r.fail_with(std::move(inner));
            return sprite;
        }
        // A sprite whose tags fill its body without an End tag plays in players: it is read
        // as if the End tag were there.
        if (!next->has_value() && position == body_end) break;
        // The sprite body is complete, so a tag that does not fit is an error rather than a wait
        // for more data.
        if (!next->has_value()) {
            r.fail_at(position, "tag runs past the end of its sprite");
            return sprite;
        }
        TagRead read = std::move(**next);
        position += read.size;
        // The End tag is not stored. Any bytes after it are left unread, and read_tag_at then
        // reports them as unconsumed.
        if (read.code == 0) break;
        sprite.tags.push_back(std::move(read.tag));
    }
    // Consumes exactly the nested tags, End included, so r.offset() lines up with position.
    r.bytes(position - r.offset());
    return sprite;
}

PlaceObject read_place_object(BitReader& r, int version) {
    PlaceObject place;
    place.version = static_cast<std::uint8_t>(version);
    std::size_t flags_at = r.offset();
    std::uint8_t flags = r.u8();
    // Only PlaceObject3 has the second flags byte. For version 2, flags2 is 0 and every check on
    // it falls through.
    std::uint8_t flags2 = version == 3 ? r.u8() : 0;
    // The top four bits of flags2 would add fields this reader does not model, so the tag is
    // refused.
    if (flags2 & 0xF0) {
        r.fail_at(flags_at, "PlaceObject3 image, visibility or background flags are not supported");
        return place;
    }
    place.move = flags & 0x01;
    place.depth = r.u16();
    // The class name comes right after the depth and before the character id.
    if (flags2 & 0x08) place.class_name = r.string();
    if (flags & 0x02) place.character = r.u16();
    if (flags & 0x04) place.matrix = r.matrix();
    if (flags & 0x08) place.color_transform = r.color_transform(true);
    if (flags & 0x10) place.ratio = r.u16();
    if (flags & 0x20) place.name = r.string();
    if (flags & 0x40) place.clip_depth = r.u16();
    if (flags2 & 0x01) place.filters = read_filter_list(r);
    if (flags2 & 0x02) place.blend_mode = r.u8();
    if (flags2 & 0x04) place.cache_as_bitmap = r.u8();
    if (flags & 0x80) {
        // The clip actions are kept as the rest of the body, and fewer than 6 bytes there is an
        // error.
        if (r.ok() && r.remaining() < 6) r.fail("clip actions flag set but no clip actions follow");
        place.clip_actions = to_vector(r.rest());
    }
    return place;
}

DefineSound read_define_sound(BitReader& r) {
    DefineSound sound;
    sound.id = r.u16();
    std::size_t at = r.offset();
    std::uint8_t packed = r.u8();
    // The format is the high nibble: values 0 to 6 and 11 are accepted, and 7 to 10 and 12 to 15
    // fail.
    unsigned format = packed >> 4;
    if (r.ok() && (format > 6 && format != 11))
        r.fail_at(at, "unknown sound format " + std::to_string(format));
    sound.format.format = static_cast<SoundFormat>(format);
    // The rate is the next two bits, then the 16-bit flag, then the stereo flag in bit 0.
    sound.format.rate = (packed >> 2) & 3;
    sound.format.is_16_bit = packed & 0x02;
    sound.format.stereo = packed & 0x01;
    sound.sample_count = r.u32();
    // The sound data is kept as raw bytes after the 32-bit sample count.
    sound.data = to_vector(r.rest());
    return sound;
}

StartSound read_start_sound(BitReader& r) {
    StartSound start;
    start.sound_id = r.u16();
    std::size_t at = r.offset();
    std::uint8_t flags = r.u8();
    // The two top bits are reserved. The sync flags follow, and the four low bits each announce
    // one optional field.
    if (flags & 0xC0) r.fail_at(at, "reserved sound info bits set");
    SoundInfo& info = start.info;
    info.sync_stop = flags & 0x20;
    info.sync_no_multiple = flags & 0x10;
    // The optional fields are read in this order: in point, out point, loop count, envelope.
    if (flags & 0x01) info.in_point = r.u32();
    if (flags & 0x02) info.out_point = r.u32();
    if (flags & 0x04) info.loop_count = r.u16();
    if (flags & 0x08) {
        std::uint8_t count = r.u8();
        std::vector<SoundInfo::EnvelopePoint> points;
        for (unsigned i = 0; i < count && r.ok(); ++i) {
            SoundInfo::EnvelopePoint point;
            point.position = r.u32();
            point.left_level = r.u16();
            point.right_level = r.u16();
            points.push_back(point);
        }
        info.envelope = std::move(points);
    }
    return start;
}

SoundStreamHead read_sound_stream_head(BitReader& r, int version) {
    SoundStreamHead head;
    head.version = static_cast<std::uint8_t>(version);
    std::size_t at = r.offset();
    std::uint8_t playback = r.u8();
    // The high nibble of the playback byte is reserved. The stream byte below is unpacked in the
    // same layout as DefineSound's format byte.
    if (playback & 0xF0) r.fail_at(at, "reserved sound stream bits set");
    head.playback_rate = (playback >> 2) & 3;
    head.playback_16_bit = playback & 0x02;
    head.playback_stereo = playback & 0x01;
    std::uint8_t stream = r.u8();
    head.stream.format = static_cast<SoundFormat>(stream >> 4);
    head.stream.rate = (stream >> 2) & 3;
    head.stream.is_16_bit = stream & 0x02;
    head.stream.stereo = stream & 0x01;
    head.sample_count = r.u16();
    // An MP3 stream carries LatencySeek; some writers leave it out of an empty stream.
    if (head.stream.format == SoundFormat::Mp3 && r.remaining() >= 2) head.latency_seek = r.s16();
    return head;
}

// Each code goes to its reader, with the tag version taken from the code, and read_tag_at checks
// afterwards that the body was fully consumed.
Tag read_body(BitReader& r, std::uint16_t code, const Context& context) {
    switch (static_cast<TagCode>(code)) {
        case TagCode::ShowFrame:
            return Tag(ShowFrame{});
        case TagCode::FileAttributes:
            return Tag(FileAttributes{r.u32()});
        case TagCode::SetBackgroundColor:
            return Tag(SetBackgroundColor{r.rgb()});
        case TagCode::FrameLabel:
            return Tag(read_frame_label(r));
        case TagCode::DefineShape:
            return Tag(read_define_shape(r, 1));
        case TagCode::DefineShape2:
            return Tag(read_define_shape(r, 2));
        case TagCode::DefineShape3:
            return Tag(read_define_shape(r, 3));
        case TagCode::DefineShape4:
            return Tag(read_define_shape(r, 4));
        case TagCode::DefineMorphShape:
            return Tag(read_define_morph_shape(r));
        case TagCode::DefineBitsLossless:
            return Tag(read_define_bits_lossless(r, 1));
        case TagCode::DefineBitsLossless2:
            return Tag(read_define_bits_lossless(r, 2));
        case TagCode::DefineFont2:
            return Tag(read_define_font(r, 2));
        case TagCode::DefineFont3:
            return Tag(read_define_font(r, 3));
        case TagCode::DefineText:
            return Tag(read_define_text(r, 1));
        case TagCode::DefineText2:
            return Tag(read_define_text(r, 2));
        case TagCode::DefineEditText:
            return Tag(read_define_edit_text(r));
        case TagCode::DefineButton2:
            return Tag(read_define_button2(r));
        case TagCode::DefineSprite:
            return Tag(read_define_sprite(r, context));
        case TagCode::PlaceObject2:
            return Tag(read_place_object(r, 2));
        case TagCode::PlaceObject3:
            return Tag(read_place_object(r, 3));
        // RemoveObject carries a character id and then a depth.
        case TagCode::RemoveObject: {
            RemoveObject remove;
            remove.version = 1;
            remove.character = r.u16();
            remove.depth = r.u16();
            return Tag(remove);
        }
        case TagCode::RemoveObject2:
            // RemoveObject2 carries only the depth, which is all it reads from the body.
            return Tag(RemoveObject{2, 0, r.u16()});
        case TagCode::DoAction: {
            return Tag(DoAction{ended_actions(r.rest())});
        }
        case TagCode::DoInitAction: {
            DoInitAction action;
            action.sprite_id = r.u16();
            action.actions = ended_actions(r.rest());
            return Tag(std::move(action));
        }
        case TagCode::DefineSound:
            return Tag(read_define_sound(r));
        case TagCode::StartSound:
            return Tag(read_start_sound(r));
        case TagCode::SoundStreamHead:
            return Tag(read_sound_stream_head(r, 1));
        case TagCode::SoundStreamHead2:
            return Tag(read_sound_stream_head(r, 2));
        // Codes without a reader are kept as their raw body under their numeric code.
        default:
            return Tag(UnknownTag{code, to_vector(r.rest())});
    }
}

// A little-endian 32-bit load. The caller must make sure bytes at + 3 exists, as read_tag_at does
// with its left < 6 check.
std::uint32_t load_u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

}  // namespace

namespace detail {

std::string tag_context(std::uint16_t code, std::span<const std::uint8_t> body) {
    std::string text = tag_name(code);
    // Codes without a name become "tag 1234".
    if (text == std::string("Unknown")) text = "tag " + std::to_string(code);
    // The id is little-endian in the first two body bytes, and bodies shorter than 2 bytes get no
    // id.
    if (starts_with_id(static_cast<TagCode>(code)) && body.size() >= 2)
        text += " (id " + std::to_string(body[0] | (body[1] << 8)) + ")";
    return text;
}

Result<std::optional<TagRead>> read_tag_at(std::span<const std::uint8_t> bytes, std::size_t offset,
                                           std::uint8_t swf_version, int sprite_depth) {
    // An offset equal to the size is not an error: it falls through to the left < 2 case and means
    // "no tag yet".
    if (offset > bytes.size()) return Error{"tag offset beyond the data", offset, {}};
    std::size_t left = bytes.size() - offset;
    // An empty optional means the tag is not all there yet, and StreamReader waits for more bytes
    // when it sees one.
    if (left < 2) return std::optional<TagRead>{};
    std::uint16_t word = static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
    // The record header packs the code into the top 10 bits and the length into the low 6: the
    // word 0x0048 gives code 1 with an 8-byte body.
    std::uint16_t code = word >> 6;
    std::size_t length = word & 0x3F;
    std::size_t header = 2;
    // A 6-bit length of 63 means the real length follows as 32 bits, making the header 6 bytes.
    bool long_form = length == 0x3F;
    if (long_form) {
        if (left < 6) return std::optional<TagRead>{};
        length = load_u32(bytes, offset + 2);
        header = 6;
    }
    // left is at least header here, so the subtraction cannot wrap, and a body that is only partly
    // present waits too.
    if (left - header < length) return std::optional<TagRead>{};
    auto body = bytes.subspan(offset + header, length);
    TagRead read;
    read.code = code;
    read.size = header + length;
    // The End tag is returned without a parsed body, and it must not have one.
    if (code == 0) {
        if (length != 0) return Error{"End tag with a body", offset, "End"};
        return std::optional<TagRead>{std::move(read)};
    }
    // The reader is given the body's absolute start, so its error offsets are positions in bytes,
    // not in the body.
    BitReader r(body, offset + header, swf_version);
    Context context{bytes, swf_version, sprite_depth};
    read.tag = read_body(r, code, context);
    // This records a long header used for a body shorter than 63 bytes, which a short header could
    // have held.
    read.tag.long_header = long_form && length < 0x3F;
    // Strictness: a reader that stops early leaves bytes behind, and that fails the tag.
    if (r.ok() && !r.at_end())
        r.fail("tag body not consumed: " + std::to_string(r.remaining()) + " bytes left unread");
    if (!r.ok()) {
        Error error = r.error();
        // An error from a nested tag already names where it happened.
        if (error.context.empty()) error.context = tag_context(code, body);
        return error;
    }
    return std::optional<TagRead>{std::move(read)};
}

}  // namespace detail

// The public entry point: top-level tags start at sprite depth 0.
Result<std::optional<TagRead>> read_tag(std::span<const std::uint8_t> bytes, std::size_t offset,
                                        std::uint8_t swf_version) {
    return detail::read_tag_at(bytes, offset, swf_version, 0);
}

}  // namespace swf
