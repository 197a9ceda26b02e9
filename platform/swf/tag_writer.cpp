// Writing the tag model back to tag bodies, with the smallest bit counts. Values the format
// cannot hold (or that a tag's version cannot store) are errors, never silently dropped.
#include <algorithm>

#include "platform/swf/bit_writer.h"
#include "platform/swf/overloaded.h"
#include "platform/swf/shape_io.h"
#include "platform/swf/tag_io.h"
#include "platform/swf/writer.h"

namespace swf {

namespace {

// Requires a non-empty list whose last byte is zero, the end-of-actions marker; the emptiness test
// comes first so back() is never read on an empty vector. The bytes are then copied as they stand,
// and no single action inside the list is parsed or checked.
void write_actions(BitWriter& w, const std::vector<std::uint8_t>& actions) {
    if (actions.empty() || actions.back() != 0)
        w.fail("action list does not end with the end-of-actions byte");
    w.bytes(actions);
}

// Packs the format into the top four bits, the rate into bits 3–2, 16-bit into bit 1 and stereo
// into bit 0. Example: format 2, rate 3, 16-bit, stereo gives 0x20 | 0x0C | 2 | 1 = 0x2F. The
// masks keep an out-of-range value from spilling into a neighbouring field even after fail has
// been called.
std::uint8_t sound_format_byte(BitWriter& w, const SoundFormatByte& f) {
    auto format = static_cast<unsigned>(f.format);
    if (format > 15 || f.rate > 3) w.fail("sound format or rate out of range");
    return static_cast<std::uint8_t>((format & 15) << 4 | (f.rate & 3) << 2 |
                                     (f.is_16_bit ? 2 : 0) | (f.stereo ? 1 : 0));
}

// Versions 1 to 4 share the id, bounds and shape layout. Only version 4 adds a second rectangle
// and a flag byte between the bounds and the shape.
void write_define_shape(BitWriter& w, const DefineShape& shape) {
    if (shape.version < 1 || shape.version > 4)
        w.fail("DefineShape version " + std::to_string(shape.version) + " does not exist");
    w.u16(shape.id);
    w.rect(shape.bounds);
    if (shape.version == 4) {
        w.rect(shape.edge_bounds);
        // Flag bits: fill winding rule 4, non-scaling strokes 2, scaling strokes 1.
        w.u8(static_cast<std::uint8_t>((shape.uses_fill_winding_rule ? 4 : 0) |
                                       (shape.uses_non_scaling_strokes ? 2 : 0) |
                                       (shape.uses_scaling_strokes ? 1 : 0)));
    } else if (shape.edge_bounds != Rect{} || shape.uses_fill_winding_rule ||
               shape.uses_non_scaling_strokes || shape.uses_scaling_strokes) {
        // Versions below 4 have no place for these fields, so any non-default value fails instead
        // of being lost.
        w.fail("edge bounds and stroke flags need DefineShape4");
    }
    write_shape_with_style(w, shape.shape, shape.version);
}

// Writes a placeholder u32 for the offset to the end edges and patches it once the start edges are
// written. The end edges follow the patched field without any count of their own.
void write_define_morph_shape(BitWriter& w, const DefineMorphShape& morph) {
    w.u16(morph.id);
    w.rect(morph.start_bounds);
    w.rect(morph.end_bounds);
    std::size_t offset_at = w.size();
    w.u32(0);
    // A count below 255 takes one byte. From 255 upward, 0xFF is written as an escape and the
    // count follows as a checked u16. Example: 300 gives FF, then 300. Exactly 255 also takes the
    // escape, since a plain 255 byte would read as the escape itself.
    auto count = [&](std::size_t n) {
        if (n < 0xFF) {
            w.u8(static_cast<std::uint8_t>(n));
        } else {
            w.u8(0xFF);
            w.u16(w.checked_u16(static_cast<std::int64_t>(n), "morph style count"));
        }
    };
    count(morph.fills.size());
    for (const auto& fill : morph.fills) write_morph_fill_style(w, fill);
    count(morph.lines.size());
    for (const auto& line : morph.lines) write_morph_line_style(w, line);
    // The start edges are written with the fill and line style counts just stored. The end edges
    // get zero for both.
    write_shape_records(
        w, morph.start_edges,
        RecordRules{RecordsOf::MorphStart, 3, morph.fills.size(), morph.lines.size()});
    // The offset counts from the byte after the u32 field to the end of the start edges. Example:
    // field at 10, size now 134 gives 134 − 10 − 4 = 120.
    w.patch_u32(offset_at, static_cast<std::uint32_t>(w.size() - offset_at - 4));
    // Start and end edges must pair one for one.
    if (count_edges(morph.start_edges) != count_edges(morph.end_edges))
        w.fail("start and end edges differ in their number of edges");
    write_shape_records(w, morph.end_edges, RecordRules{RecordsOf::MorphEnd, 3, 0, 0});
}

void write_define_bits_lossless(BitWriter& w, const DefineBitsLossless& bits) {
    if (bits.version != 1 && bits.version != 2) w.fail("DefineBitsLossless version must be 1 or 2");
    // Formats 3 and 5 are accepted in both versions; format 4 is accepted only in version 1.
    if (bits.format != 3 && bits.format != 5 && !(bits.format == 4 && bits.version == 1))
        w.fail("bitmap format " + std::to_string(bits.format) + " is not allowed here");
    if (bits.zlib_data.empty()) w.fail("bitmap without pixel data");
    w.u16(bits.id);
    w.u8(bits.format);
    w.u16(bits.width);
    w.u16(bits.height);
    // Only format 3 stores a colour table size byte.
    if (bits.format == 3) w.u8(bits.color_table_size);
    w.bytes(bits.zlib_data);
}

// Glyph shapes must be encoded before the header, because the offset table comes before them and
// its entry width depends on their total size.
void write_define_font(BitWriter& w, const DefineFont& font) {
    if (font.version != 2 && font.version != 3) w.fail("DefineFont version must be 2 or 3");
    if (font.version == 3 && !font.wide_codes) w.fail("DefineFont3 needs wide codes");
    if (font.name.size() > 255) w.fail("font name longer than 255 bytes");
    if (font.glyphs.size() > 0xFFFF) w.fail("more than 65535 glyphs");
    if (font.layout && (font.layout->advances.size() != font.glyphs.size() ||
                        font.layout->bounds.size() != font.glyphs.size()))
        w.fail("font layout needs one advance and one bounds rectangle per glyph");
    // Glyph shapes first, to learn the offsets.
    std::vector<std::vector<std::uint8_t>> shapes;
    std::size_t shape_bytes = 0;
    for (const Glyph& glyph : font.glyphs) {
        // Each glyph gets its own writer with the same SWF version. A failure there is copied into
        // w with the glyph's index.
        BitWriter shape(w.swf_version());
        write_shape_records(shape, glyph.records, RecordRules{RecordsOf::Glyph, 1, 1, 0});
        if (!shape.ok())
            w.fail("glyph " + std::to_string(shapes.size()) + ": " + shape.error().message);
        shapes.push_back(shape.take());
        shape_bytes += shapes.back().size();
        // The narrow-code check sits here so the code table written later never truncates a code
        // silently.
        if (!font.wide_codes && glyph.code > 0xFF)
            w.fail("glyph code above 255 without wide codes");
    }
    // Offsets become 4 bytes when asked for, or when a 2-byte table plus the shapes would pass
    // 0xFFFF. Example: 10 glyphs and 65000 shape bytes give 11 × 2 + 65000 = 65022, which stays
    // narrow; 65520 shape bytes give 65542, which goes wide.
    bool wide = font.wide_offsets || (font.glyphs.size() + 1) * 2 + shape_bytes > 0xFFFF;
    std::size_t offset_size = wide ? 4 : 2;
    bool has_layout = font.layout.has_value();
    w.u16(font.id);
    w.u8(static_cast<std::uint8_t>((has_layout ? 0x80 : 0) | (font.shift_jis ? 0x40 : 0) |
                                   (font.small_text ? 0x20 : 0) | (font.ansi ? 0x10 : 0) |
                                   (wide ? 0x08 : 0) | (font.wide_codes ? 0x04 : 0) |
                                   (font.italic ? 0x02 : 0) | (font.bold ? 0x01 : 0)));
    w.u8(font.language_code);
    // The name was checked against 255 bytes above, so the length byte cannot wrap.
    w.u8(static_cast<std::uint8_t>(font.name.size()));
    w.bytes({reinterpret_cast<const std::uint8_t*>(font.name.data()), font.name.size()});
    w.u16(static_cast<std::uint16_t>(font.glyphs.size()));
    // Offsets count from the start of the table, which has one entry per glyph plus one more.
    // Example: 3 glyphs with narrow offsets put the first shape at 4 × 2 = 8.
    std::size_t offset = (font.glyphs.size() + 1) * offset_size;
    auto offset_field = [&](std::size_t v) {
        wide ? w.u32(static_cast<std::uint32_t>(v)) : w.u16(static_cast<std::uint16_t>(v));
    };
    for (const auto& shape : shapes) {
        offset_field(offset);
        offset += shape.size();
    }
    // The last entry points past the final shape.
    offset_field(offset);  // the code table
    for (const auto& shape : shapes) w.bytes(shape);
    for (const Glyph& glyph : font.glyphs)
        font.wide_codes ? w.u16(glyph.code) : w.u8(static_cast<std::uint8_t>(glyph.code));
    if (has_layout) {
        const FontLayout& layout = *font.layout;
        w.s16(layout.ascent);
        w.s16(layout.descent);
        w.s16(layout.leading);
        for (std::int16_t advance : layout.advances) w.s16(advance);
        for (const Rect& bounds : layout.bounds) w.rect(bounds);
        // The layout block holds ascent, descent, leading, one advance and one bounds rectangle
        // per glyph (sizes checked above), then the kerning pairs.
        w.u16(
            w.checked_u16(static_cast<std::int64_t>(layout.kerning.size()), "kerning pair count"));
        for (const auto& pair : layout.kerning) {
            if (font.wide_codes) {
                w.u16(pair.code1);
                w.u16(pair.code2);
            } else {
                // Narrow kerning codes must fit a byte, just like glyph codes.
                w.u8(w.checked_u8(pair.code1, "kerning code"));
                w.u8(w.checked_u8(pair.code2, "kerning code"));
            }
            w.s16(pair.adjustment);
        }
    }
}

// One glyph-bit width and one advance-bit width serve the whole tag, so a first pass takes the
// maximum needed over every entry of every record.
void write_define_text(BitWriter& w, const DefineText& text) {
    if (text.version != 1 && text.version != 2) w.fail("DefineText version must be 1 or 2");
    unsigned glyph_bits = 0, advance_bits = 0;
    for (const TextRecord& record : text.records) {
        for (const auto& entry : record.glyphs) {
            glyph_bits = std::max(glyph_bits, unsigned_bits(entry.index));
            advance_bits = std::max(advance_bits, signed_bits(entry.advance));
        }
    }
    w.u16(text.id);
    w.rect(text.bounds);
    w.matrix(text.matrix);
    w.u8(static_cast<std::uint8_t>(glyph_bits));
    w.u8(static_cast<std::uint8_t>(advance_bits));
    for (const TextRecord& record : text.records) {
        // The height is stored only next to a font id, so a height without a font would be
        // dropped; it fails instead.
        if (!record.font_id && record.text_height != 0)
            w.fail("text record has a text height but no font");
        if (record.glyphs.size() > 255) w.fail("text record with more than 255 glyphs");
        // 0x80 marks a style record, which keeps its first byte nonzero and apart from the zero
        // byte that ends the list. Bits 0x08, 0x04, 0x02 and 0x01 flag font, colour, y offset and
        // x offset. The fields then follow as font id, colour, x, y and height.
        w.u8(static_cast<std::uint8_t>(0x80 | (record.font_id ? 0x08 : 0) |
                                       (record.color ? 0x04 : 0) | (record.y_offset ? 0x02 : 0) |
                                       (record.x_offset ? 0x01 : 0)));
        if (record.font_id) w.u16(*record.font_id);
        // Version 2 stores colour with alpha; version 1 stores RGB.
        if (record.color) text.version == 2 ? w.rgba(*record.color) : w.rgb(*record.color);
        if (record.x_offset) w.s16(w.checked_s16(*record.x_offset, "text x offset"));
        if (record.y_offset) w.s16(w.checked_s16(*record.y_offset, "text y offset"));
        if (record.font_id) w.u16(record.text_height);
        w.u8(static_cast<std::uint8_t>(record.glyphs.size()));
        for (const auto& entry : record.glyphs) {
            // Entries are bit-packed with the widths chosen above. Those widths are wide enough
            // for every entry, so nothing is cut.
            w.ub(entry.index, glyph_bits);
            w.sb(entry.advance, advance_bits);
        }
        // Each record ends on a byte boundary so the next style byte is read whole.
        w.align();
    }
    w.u8(0);
}

// Two flag bytes record which optional fields are present. The fields must then follow in the
// fixed order below, or a reader would take one field for another.
void write_define_edit_text(BitWriter& w, const DefineEditText& edit) {
    bool has_font = edit.font_id.has_value(), has_class = edit.font_class.has_value();
    // The height is written only when a font id or a font class is present, so a height without
    // either fails rather than vanishing.
    if (!has_font && !has_class && edit.font_height != 0)
        w.fail("text field has a font height but no font");
    // The alignment must be one of the values 0 to 3.
    if (edit.layout && edit.layout->align > 3) w.fail("unknown text alignment");
    w.u16(edit.id);
    w.rect(edit.bounds);
    w.u8(static_cast<std::uint8_t>((edit.initial_text ? 0x80 : 0) | (edit.word_wrap ? 0x40 : 0) |
                                   (edit.multiline ? 0x20 : 0) | (edit.password ? 0x10 : 0) |
                                   (edit.read_only ? 0x08 : 0) | (edit.text_color ? 0x04 : 0) |
                                   (edit.max_length ? 0x02 : 0) | (has_font ? 0x01 : 0)));
    w.u8(static_cast<std::uint8_t>((has_class ? 0x80 : 0) | (edit.auto_size ? 0x40 : 0) |
                                   (edit.layout ? 0x20 : 0) | (edit.no_select ? 0x10 : 0) |
                                   (edit.border ? 0x08 : 0) | (edit.was_static ? 0x04 : 0) |
                                   (edit.html ? 0x02 : 0) | (edit.use_outlines ? 0x01 : 0)));
    if (has_font) w.u16(*edit.font_id);
    if (has_class) w.string(*edit.font_class);
    if (has_font || has_class) w.u16(edit.font_height);
    if (edit.text_color) w.rgba(*edit.text_color);
    if (edit.max_length) w.u16(*edit.max_length);
    if (edit.layout) {
        w.u8(edit.layout->align);
        w.u16(edit.layout->left_margin);
        w.u16(edit.layout->right_margin);
        w.u16(edit.layout->indent);
        w.s16(edit.layout->leading);
    }
    w.string(edit.variable_name);
    if (edit.initial_text) w.string(*edit.initial_text);
}

void write_define_button2(BitWriter& w, const DefineButton2& button) {
    w.u16(button.id);
    w.u8(button.track_as_menu ? 1 : 0);
    // A u16 placeholder for the action offset. It stays zero when there are no condition actions,
    // because the early return skips the patch.
    std::size_t offset_at = w.size();
    w.u16(0);
    for (const ButtonRecord& record : button.records) {
        std::uint8_t bits = static_cast<std::uint8_t>(
            (record.blend_mode ? 0x20 : 0) | (record.filters ? 0x10 : 0) |
            (record.state_hit_test ? 0x08 : 0) | (record.state_down ? 0x04 : 0) |
            (record.state_over ? 0x02 : 0) | (record.state_up ? 0x01 : 0));
        // A zero flag byte is the terminator of the record list, so a record in no state cannot be
        // written.
        if (bits == 0) w.fail("button record in no state: it would read as the end of the records");
        w.u8(bits);
        w.u16(record.character);
        w.u16(record.depth);
        w.matrix(record.matrix);
        w.color_transform(record.color_transform, true);
        if (record.filters) w.bytes(*record.filters);
        if (record.blend_mode) w.u8(*record.blend_mode);
    }
    w.u8(0);
    if (button.actions.empty()) return;
    // The offset counts from the offset field itself to the first condition action. Example: field
    // at 3, size now 40 gives 37.
    w.patch_u16(offset_at, w.checked_u16(static_cast<std::int64_t>(w.size() - offset_at),
                                         "button action offset"));
    for (std::size_t i = 0; i < button.actions.size(); ++i) {
        const ButtonCondAction& action = button.actions[i];
        // Each condition action starts with its own size: 4 header bytes plus its actions. The
        // last one stores 0 to mark that none follow. Example: 10 action bytes give 14.
        bool last = i + 1 == button.actions.size();
        w.u16(last ? 0
                   : w.checked_u16(static_cast<std::int64_t>(action.actions.size() + 4),
                                   "button condition size"));
        w.u16(action.conditions);
        write_actions(w, action.actions);
    }
}

void write_place_object(BitWriter& w, const PlaceObject& place) {
    if (place.version != 2 && place.version != 3) w.fail("PlaceObject version must be 2 or 3");
    // Version 3 adds a second flag byte and the class name, filters, blend mode and bitmap-cache
    // fields. Version 2 must leave those unset.
    bool v3 = place.version == 3;
    if (!v3 && (place.class_name || place.filters || place.blend_mode || place.cache_as_bitmap))
        w.fail("class name, filters, blend mode and bitmap caching need PlaceObject3");
    // Clip actions are copied raw, and need at least 6 bytes.
    if (place.clip_actions && place.clip_actions->size() < 6) w.fail("clip actions too short");
    w.u8(static_cast<std::uint8_t>((place.clip_actions ? 0x80 : 0) | (place.clip_depth ? 0x40 : 0) |
                                   (place.name ? 0x20 : 0) | (place.ratio ? 0x10 : 0) |
                                   (place.color_transform ? 0x08 : 0) | (place.matrix ? 0x04 : 0) |
                                   (place.character ? 0x02 : 0) | (place.move ? 0x01 : 0)));
    // Class name 0x08, bitmap caching 0x04, blend mode 0x02, filters 0x01.
    if (v3)
        w.u8(static_cast<std::uint8_t>((place.class_name ? 0x08 : 0) |
                                       (place.cache_as_bitmap ? 0x04 : 0) |
                                       (place.blend_mode ? 0x02 : 0) | (place.filters ? 0x01 : 0)));
    // The fields follow in the order of their flag bits, with the class name right after depth.
    w.u16(place.depth);
    if (v3 && place.class_name) w.string(*place.class_name);
    if (place.character) w.u16(*place.character);
    if (place.matrix) w.matrix(*place.matrix);
    if (place.color_transform) w.color_transform(*place.color_transform, true);
    if (place.ratio) w.u16(*place.ratio);
    if (place.name) w.string(*place.name);
    if (place.clip_depth) w.u16(*place.clip_depth);
    if (v3 && place.filters) w.bytes(*place.filters);
    if (v3 && place.blend_mode) w.u8(*place.blend_mode);
    if (v3 && place.cache_as_bitmap) w.u8(*place.cache_as_bitmap);
    if (place.clip_actions) w.bytes(*place.clip_actions);
}

void write_start_sound(BitWriter& w, const StartSound& start) {
    const SoundInfo& info = start.info;
    w.u16(start.sound_id);
    // Bits 0x20 and 0x10 are the two sync flags. The lower four bits flag the optional fields,
    // which follow as in point, out point, loop count and envelope.
    w.u8(static_cast<std::uint8_t>((info.sync_stop ? 0x20 : 0) |
                                   (info.sync_no_multiple ? 0x10 : 0) | (info.envelope ? 0x08 : 0) |
                                   (info.loop_count ? 0x04 : 0) | (info.out_point ? 0x02 : 0) |
                                   (info.in_point ? 0x01 : 0)));
    if (info.in_point) w.u32(*info.in_point);
    if (info.out_point) w.u32(*info.out_point);
    if (info.loop_count) w.u16(*info.loop_count);
    if (info.envelope) {
        // The point count is one byte, so more than 255 envelope points fail.
        w.u8(
            w.checked_u8(static_cast<std::int64_t>(info.envelope->size()), "envelope point count"));
        for (const auto& point : *info.envelope) {
            w.u32(point.position);
            w.u16(point.left_level);
            w.u16(point.right_level);
        }
    }
}

void write_sound_stream_head(BitWriter& w, const SoundStreamHead& head) {
    if (head.version != 1 && head.version != 2) w.fail("SoundStreamHead version must be 1 or 2");
    if (head.playback_rate > 3) w.fail("playback rate out of range");
    if (head.latency_seek && head.stream.format != SoundFormat::Mp3)
        w.fail("latency seek is stored for MP3 streams only");
    // Playback rate in bits 3–2, 16-bit in bit 1, stereo in bit 0. Example: rate 2, 16-bit, mono
    // gives 0x08 | 2 = 0x0A.
    w.u8(static_cast<std::uint8_t>((head.playback_rate & 3) << 2 | (head.playback_16_bit ? 2 : 0) |
                                   (head.playback_stereo ? 1 : 0)));
    // The second byte describes the stream itself, packed the same way as a sound's format.
    w.u8(sound_format_byte(w, head.stream));
    w.u16(head.sample_count);
    if (head.latency_seek) w.s16(*head.latency_seek);
}

void write_body(BitWriter& w, const Tag& tag);

// Inner tags are written with full headers into the same writer through write_tag_to. A nested
// sprite, or the first inner error, stops the loop, with the inner error's context added to the
// message. No end tag follows in that case.
void write_sprite(BitWriter& w, const DefineSprite& sprite) {
    w.u16(sprite.id);
    w.u16(sprite.frame_count);
    for (const Tag& inner : sprite.tags) {
        if (inner.is<DefineSprite>()) {
            w.fail("DefineSprite inside a sprite");
            return;
        }
        Status status = detail::write_tag_to(w, inner);
        if (!status.ok()) {
            Error error = status.error();
            w.fail(error.message + " in " + error.context);
            return;
        }
    }
    // An end tag is code 0 with length 0 in a short header, which is two zero bytes.
    w.u16(0);  // End
}

void write_body(BitWriter& w, const Tag& tag) {
    // Each alternative of the tag variant goes to its own writer. ShowFrame has an empty body.
    std::visit(Overloaded{
                   [&](const ShowFrame&) {},
                   [&](const FileAttributes& t) { w.u32(t.flags); },
                   [&](const SetBackgroundColor& t) { w.rgb(t.color); },
                   [&](const FrameLabel& t) {
                       w.string(t.name);
                       // The anchor is a single trailing byte of 1 after the name; without it the
                       // body ends at the name.
                       if (t.anchor) w.u8(1);
                   },
                   [&](const DefineShape& t) { write_define_shape(w, t); },
                   [&](const DefineMorphShape& t) { write_define_morph_shape(w, t); },
                   [&](const DefineBitsLossless& t) { write_define_bits_lossless(w, t); },
                   [&](const DefineFont& t) { write_define_font(w, t); },
                   [&](const DefineText& t) { write_define_text(w, t); },
                   [&](const DefineEditText& t) { write_define_edit_text(w, t); },
                   [&](const DefineButton2& t) { write_define_button2(w, t); },
                   [&](const DefineSprite& t) { write_sprite(w, t); },
                   [&](const PlaceObject& t) { write_place_object(w, t); },
                   [&](const RemoveObject& t) {
                       if (t.version != 1 && t.version != 2)
                           w.fail("RemoveObject version must be 1 or 2");
                       // Version 1 stores the character id before the depth; version 2 stores only
                       // the depth.
                       if (t.version == 1) w.u16(t.character);
                       w.u16(t.depth);
                   },
                   [&](const DoAction& t) { write_actions(w, t.actions); },
                   [&](const DoInitAction& t) {
                       w.u16(t.sprite_id);
                       write_actions(w, t.actions);
                   },
                   [&](const DefineSound& t) {
                       w.u16(t.id);
                       w.u8(sound_format_byte(w, t.format));
                       w.u32(t.sample_count);
                       w.bytes(t.data);
                   },
                   [&](const StartSound& t) { write_start_sound(w, t); },
                   [&](const SoundStreamHead& t) { write_sound_stream_head(w, t); },
                   [&](const UnknownTag& t) {
                       // The header keeps the code in 10 bits, and code 0 is the end tag, so codes
                       // outside 1 to 0x3FF fail.
                       if (t.code == 0 || t.code > 0x3FF)
                           w.fail("tag code " + std::to_string(t.code) +
                                  " cannot be written as a kept tag");
                       w.bytes(t.body);
                   },
               },
               tag.value);
}

}  // namespace

namespace detail {

Status write_tag_to(BitWriter& out, const Tag& tag) {
    // The body goes to its own writer first, because the header holds its length.
    BitWriter body(out.swf_version());
    write_body(body, tag);
    auto code = static_cast<std::uint16_t>(tag.code());
    auto bytes = body.take();
    if (!body.ok()) {
        Error error = body.error();
        // The error context is built from the tag code and whatever bytes were written before the
        // failure.
        error.context = tag_context(code, bytes);
        return error;
    }
    if (bytes.size() > 0xFFFFFFFFu)
        return Error{"tag body above 4 GB", 0, tag_context(code, bytes)};
    // A short header keeps the length in its low 6 bits, and 0x3F there means a u32 length
    // follows. Lengths of 63 and up therefore need the long form, which can also be asked for.
    // Example: code 1 with 10 bytes gives the header 1 << 6 | 10 = 0x004A.
    bool long_form = tag.long_header || bytes.size() >= 0x3F;
    out.u16(static_cast<std::uint16_t>(code << 6 | (long_form ? 0x3F : bytes.size())));
    if (long_form) out.u32(static_cast<std::uint32_t>(bytes.size()));
    out.bytes(bytes);
    return Ok{};
}

}  // namespace detail

// A fresh writer gets one tag with its header. TRY returns the error, or the bytes once it
// succeeds.
Result<std::vector<std::uint8_t>> write_tag(const Tag& tag, std::uint8_t swf_version) {
    BitWriter out(swf_version);
    TRY(detail::write_tag_to(out, tag));
    return out.take();
}

}  // namespace swf
