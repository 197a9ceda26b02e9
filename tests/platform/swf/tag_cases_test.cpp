// One table of tags, each with hand-made bytes laid out field by field: reading the bytes must
// give the value, and writing the value must give the bytes back.
#include <gtest/gtest.h>

#include "platform/swf/reader.h"
#include "platform/swf/writer.h"
#include "tests/platform/swf/hex.h"

namespace swf {
namespace {

using swf_test::hex;
using swf_test::to_hex;

struct TagCase {
    const char* name;
    Tag tag;
    const char* bytes;
    std::uint8_t version = 8;
};

std::vector<ShapeRecord> glyph_a_records() {
    return {StyleChange{StyleChange::MoveTo{20, -20}, 1, {}, {}, {}}, StraightEdge{100, 0},
            StraightEdge{0, 100}, StraightEdge{-100, -100}};
}

DefineShape hit_rectangle() {
    DefineShape shape;
    shape.version = 1;
    shape.id = 6;
    shape.bounds = {0, 960, 0, 280};
    shape.shape.fills = {FillStyle::solid({0, 0, 0, 255})};
    shape.shape.records = {StyleChange{{}, {}, 1, {}, {}}, StraightEdge{960, 0},
                           StraightEdge{0, 280}, StraightEdge{-960, 0}, StraightEdge{0, -280}};
    return shape;
}

DefineShape key_drawing() {
    DefineShape shape;
    shape.version = 4;
    shape.id = 45;
    shape.bounds = {-20, 2020, -420, 420};
    shape.edge_bounds = {0, 2000, -400, 400};
    shape.uses_scaling_strokes = true;
    FillStyle linear;
    linear.kind = FillKind::LinearGradient;
    linear.gradient.matrix = Matrix{Matrix::Scale{Fixed16{32768}, Fixed16{32768}}, {}, 1000, 0};
    linear.gradient.spread = SpreadMode::Reflect;
    linear.gradient.interpolation = InterpolationMode::Linear;
    linear.gradient.stops = {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 128}}};
    FillStyle focal;
    focal.kind = FillKind::FocalRadialGradient;
    focal.gradient.stops = {{128, {0, 255, 0, 255}}};
    focal.gradient.focal_point = Fixed8{-128};
    FillStyle bitmap;
    bitmap.kind = FillKind::ClippedBitmap;
    bitmap.bitmap_id = 9;
    bitmap.bitmap_matrix = Matrix{Matrix::Scale{Fixed16{20 << 16}, Fixed16{20 << 16}}, {}, 0, 0};
    shape.shape.fills = {linear, focal, bitmap};
    LineStyle outline;
    outline.width = 20;
    outline.color = {0x33, 0x33, 0x00, 255};
    LineStyle fancy;
    fancy.width = 40;
    fancy.color = Rgba{};
    fancy.start_cap = CapStyle::None;
    fancy.join = JoinStyle::Miter;
    fancy.miter_limit = Fixed8{0x300};
    fancy.no_h_scale = true;
    fancy.pixel_hinting = true;
    fancy.no_close = true;
    fancy.end_cap = CapStyle::Square;
    fancy.fill = FillStyle::solid({255, 0, 0, 255});
    shape.shape.lines = {outline, fancy};
    StyleChange first{StyleChange::MoveTo{20, -20}, 1, {}, 1, {}};
    StyleChange restyle{{}, {}, 1, {}, NewStyles{{FillStyle::solid({0, 255, 0, 255})}, {}}};
    shape.shape.records = {
        first,   StraightEdge{100, 0}, CurvedEdge{10, 10, 10, -10}, StraightEdge{-30, 40},
        restyle, StraightEdge{0, -40}};
    return shape;
}

DefineMorphShape progress_mask() {
    DefineMorphShape morph;
    morph.id = 11;
    morph.start_bounds = {-5256, -5236, -216, 184};
    morph.end_bounds = {-5235, 5244, -215, 185};
    MorphFillStyle red;
    red.start_color = red.end_color = {255, 0, 0, 255};
    morph.fills = {red};
    morph.lines = {MorphLineStyle{0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}}};
    morph.start_edges = {StyleChange{StyleChange::MoveTo{-5256, -216}, {}, 1, 1, {}},
                         StraightEdge{20, 0}, StraightEdge{0, 400}, StraightEdge{-20, 0},
                         StraightEdge{0, -400}};
    morph.end_edges = {StyleChange{StyleChange::MoveTo{-5235, -215}, {}, {}, {}, {}},
                       StraightEdge{10479, 0}, StraightEdge{0, 400}, StraightEdge{-10479, 0},
                       StraightEdge{0, -400}};
    return morph;
}

DefineFont font_with_layout() {
    DefineFont font;
    font.version = 2;
    font.id = 2;
    font.bold = true;
    font.wide_codes = false;
    font.language_code = 1;
    font.name = "abc";
    font.glyphs = {Glyph{glyph_a_records(), 0x41}, Glyph{{}, 0x20}};
    FontLayout layout;
    layout.ascent = 900;
    layout.descent = 200;
    layout.leading = -10;
    layout.advances = {1000, 500};
    layout.bounds = {Rect{20, 120, -20, 80}, Rect{}};
    layout.kerning = {FontLayout::KerningPair{0x41, 0x20, -25}};
    font.layout = layout;
    return font;
}

DefineFont device_font() {
    DefineFont font;
    font.version = 3;
    font.id = 22;
    font.name = "\xe5\xae\x8b\xe4\xbd\x93";  // the Song typeface, UTF-8
    return font;
}

DefineFont wide_offset_font() {
    DefineFont font;
    font.version = 3;
    font.id = 3;
    font.wide_offsets = true;
    font.italic = true;
    font.name = "f";
    font.glyphs = {Glyph{glyph_a_records(), 0x5b89}};
    return font;
}

DefineText credit_line() {
    DefineText text;
    text.version = 1;
    text.id = 4;
    text.bounds = {0, 1280, -640, 0};
    TextRecord record;
    record.font_id = 2;
    record.text_height = 640;
    record.color = Rgba{0, 0, 0, 255};
    record.x_offset = 40;
    record.y_offset = -640;
    record.glyphs = {{0, 640}, {1, -600}};
    text.records = {record};
    return text;
}

DefineText text_with_alpha() {
    DefineText text;
    text.version = 2;
    text.id = 12;
    text.matrix = Matrix::scaled(2.0, 1.0);
    TextRecord colored;
    colored.color = Rgba{0x11, 0x22, 0x33, 0x80};
    TextRecord shifted;
    shifted.x_offset = -20;
    shifted.glyphs = {{0, 0}};
    text.records = {colored, shifted};
    return text;
}

DefineEditText percent_field() {
    DefineEditText edit;
    edit.id = 23;
    edit.bounds = {-40, 1000, -40, 280};
    edit.read_only = true;
    edit.no_select = true;
    edit.font_id = 22;
    edit.font_height = 240;
    edit.text_color = Rgba{0, 0, 0, 255};
    edit.layout = DefineEditText::Layout{};
    edit.variable_name = "text1";
    edit.initial_text = "\r";
    return edit;
}

DefineEditText password_field() {
    DefineEditText edit;
    edit.id = 24;
    edit.password = true;
    edit.max_length = 8;
    edit.font_class = "F";
    edit.font_height = 200;
    edit.html = true;
    edit.use_outlines = true;
    return edit;
}

DefineButton2 hotspot() {
    DefineButton2 button;
    button.id = 7;
    button.track_as_menu = true;
    ButtonRecord record;
    record.state_hit_test = true;
    record.state_up = true;
    record.character = 6;
    record.depth = 1;
    record.matrix = Matrix::translation(20, -40);
    record.color_transform.add = ColorTransform::Terms{10, -10, 0, 15};
    record.filters = hex("01 01 00 00 04 00 00 00 04 00 01");
    record.blend_mode = 3;
    button.records = {record};
    button.actions = {ButtonCondAction{kOverDownToOverUp, hex("96 03 00 00 61 00 07 00")},
                      ButtonCondAction{0x0600, hex("06 00")}};
    return button;
}

DefineSprite small_sprite() {
    DefineSprite sprite;
    sprite.id = 16;
    sprite.frame_count = 2;
    PlaceObject place;
    place.depth = 1;
    place.character = 10;
    sprite.tags = {Tag(place), Tag(ShowFrame{}), Tag(ShowFrame{})};
    return sprite;
}

PlaceObject named_placement() {
    PlaceObject place;
    place.depth = 1;
    place.character = 5;
    place.matrix = Matrix::translation(20, -40);
    place.name = "qing";
    return place;
}

PlaceObject morph_step() {
    PlaceObject place;
    place.move = true;
    place.depth = 2;
    place.color_transform = ColorTransform{ColorTransform::Terms{256, 256, 256, 128}, {}};
    place.ratio = 669;
    return place;
}

PlaceObject mask_placement() {
    PlaceObject place;
    place.depth = 2;
    place.character = 11;
    place.matrix = Matrix{};
    place.clip_depth = 4;
    return place;
}

PlaceObject cached_placement() {
    PlaceObject place;
    place.version = 3;
    place.depth = 3;
    place.character = 7;
    place.blend_mode = 3;
    place.cache_as_bitmap = 1;
    return place;
}

StartSound full_start_sound() {
    StartSound start;
    start.sound_id = 1;
    start.info.sync_stop = true;
    start.info.sync_no_multiple = true;
    start.info.in_point = 0x10;
    start.info.out_point = 0x200;
    start.info.loop_count = 3;
    start.info.envelope = std::vector<SoundInfo::EnvelopePoint>{{0, 32768, 0}};
    return start;
}

DefineSound note_sound() {
    DefineSound sound;
    sound.id = 40;
    sound.format = SoundFormatByte{SoundFormat::Mp3, 1, true, false};
    sound.sample_count = 30528;
    sound.data = hex("61 06 ff e3");
    return sound;
}

SoundStreamHead empty_stream(bool with_latency) {
    SoundStreamHead head;
    head.version = 2;
    head.playback_rate = 1;
    head.playback_16_bit = true;
    head.stream = SoundFormatByte{SoundFormat::Mp3, 1, true, false};
    head.sample_count = with_latency ? 576 : 0;
    if (with_latency) head.latency_seek = 0;
    return head;
}

SoundStreamHead adpcm_stream() {
    SoundStreamHead head;
    head.version = 1;
    head.playback_rate = 2;
    head.playback_16_bit = true;
    head.stream = SoundFormatByte{SoundFormat::Adpcm, 2, true, false};
    head.sample_count = 1470;
    return head;
}

DefineBitsLossless argb_image() {
    DefineBitsLossless bits;
    bits.version = 2;
    bits.id = 9;
    bits.format = 5;
    bits.width = 2;
    bits.height = 1;
    bits.zlib_data = hex("78 9c 63 60 00 00");
    return bits;
}

DefineBitsLossless palette_image() {
    DefineBitsLossless bits;
    bits.version = 1;
    bits.id = 1;
    bits.format = 3;
    bits.width = 1;
    bits.height = 1;
    bits.color_table_size = 1;
    bits.zlib_data = hex("aa");
    return bits;
}

const TagCase kTagCases[] = {
    {"ShowFrame", Tag(ShowFrame{}), "40 00"},  // code 1, length 0
    {"ShowFrame with a long header", Tag(ShowFrame{}, true), "7f 00 | 00 00 00 00"},
    {"FileAttributes, no flags", Tag(FileAttributes{0}),
     "44 11"          // code 69, length 4
     "00 00 00 00"},  // flags
    {"FileAttributes, network access", Tag(FileAttributes{0x01}), "44 11 | 01 00 00 00"},
    {"SetBackgroundColor white", Tag(SetBackgroundColor{{255, 255, 255, 255}}),
     "43 02"       // code 9, length 3
     "ff ff ff"},  // RGB
    {"FrameLabel", Tag(FrameLabel{"go", false}), "c3 0a | 67 6f 00"},
    {"FrameLabel anchor", Tag(FrameLabel{"go", true}),
     "c4 0a"     // code 43, length 4
     "67 6f 00"  // "go"
     "01"},      // named anchor flag
    {"DefineShape hit rectangle", Tag(hit_rectangle()),
     "9b 00"                       // code 2, length 27
     "06 00"                       // id 6
     "58 00 78 00 00 8c 00"        // RECT, 11 bits: x 0..960, y 0..280
     "01 | 00 00 00 00"            // 1 fill: solid, RGB black
     "00"                          // no line styles
     "10"                          // NumFillBits 1, NumLineBits 0
     "13 c8 f0 38 51 8e 48 81 c3"  // fill1 = 1; edges (960,0) (0,280) (-960,0) (0,-280)
     "74 00"},                     // ... and the end record
    {"DefineShape4 with every style kind", Tag(key_drawing()),
     "ff 14 | 68 00 00 00"                  // code 83, long length 104
     "2d 00"                                // id 45
     "67 f6 3f 27 2e 0d 20"                 // bounds -20..2020, -420..420
     "60 00 3e 87 38 0c 80"                 // edge bounds 0..2000, -400..400
     "01"                                   // UsesScalingStrokes
     "03"                                   // 3 fills
     "10 | c5 00 00 80 00 2d f4 00 00"      // linear: matrix scale 0.5, translate (1000, 0)
     "52"                                   // reflect, linear RGB, 2 stops
     "00 ff 00 00 ff | ff 00 00 ff 80"      // stops: 0 red, 255 blue at alpha 128
     "13 | 00 | 01 | 80 00 ff 00 ff"        // focal: identity, pad, 1 stop: 128 green
     "80 ff"                                // focal point -0.5
     "41 | 09 00 | d9 40 00 05 00 00 00"    // clipped bitmap 9, scale 20
     "02"                                   // 2 line styles
     "14 00 | 00 00 | 33 33 00 ff"          // 1 px, round caps and joins, #333300
     "28 00 | 6d 06 | 00 03"                // 2 px: no cap, miter, fill, no-h-scale, hinting,
                                            // no close, square end; miter limit 3.0
     "00 ff 00 00 ff"                       // line fill: solid red
     "22"                                   // NumFillBits 2, NumLineBits 2
     "2c ca 58 bb 0c 91 a9 4a b6 bc 4a 14"  // move (20,-20) fill0 1 line 1; (100,0);
                                            // curve (10,10,10,-10); (-30,40); new styles,
     "40"                                   // fill1 1 (with the old 2 bits)
     "01 | 00 00 ff 00 ff | 00"             // new styles: 1 fill solid green, no lines
     "10"                                   // NumFillBits 1, NumLineBits 0
     "d5 b0 00"},                           // (0,-40), end
    {"DefineMorphShape progress mask", Tag(progress_mask()),
     "bf 0b | 4d 00 00 00"                                // code 46, long length 77
     "0b 00"                                              // id 11
     "75 6f 15 c6 7e 50 05 c0"                            // start bounds
     "75 71 aa 3e 7e 52 05 c8"                            // end bounds
     "26 00 00 00"                                        // offset to end edges: 38
     "01 | 00 ff 00 00 ff ff 00 00 ff"                    // 1 fill: solid red to red
     "01 | 00 00 00 00 | 00 00 00 00 00 00 00 00"         // 1 line: width 0 to 0, transparent
     "11"                                                 // NumFillBits 1, NumLineBits 1
     "35 d5 bc 7e 51 e8 29 c2 c8 68 59 c3 38 00"          // move, fill1 1, line 1, 4 edges, end
     "00"                                                 // end edges: no style bits
     "05 d5 c6 fe 53 e8 a3 bf 85 90 f4 ae 23 c3 38 00"},  // move, 4 edges, end
    {"DefineBitsLossless2 ARGB", Tag(argb_image()),
     "0d 09"                       // code 36, length 13
     "09 00 | 05 | 02 00 | 01 00"  // id 9, 32-bit, 2 x 1
     "78 9c 63 60 00 00"},         // zlib data, kept as stored
    {"DefineBitsLossless colour-mapped", Tag(palette_image()),
     "09 05"                            // code 20, length 9
     "01 00 | 03 | 01 00 | 01 00 | 01"  // id 1, 8-bit, 1 x 1, 2 colours
     "aa"},
    {"DefineFont2 with layout", Tag(font_with_layout()),
     "36 0c"                                // code 48, length 54
     "02 00"                                // id 2
     "81"                                   // HasLayout, Bold
     "01"                                   // language
     "03 | 61 62 63"                        // name "abc"
     "02 00"                                // 2 glyphs
     "06 00 | 12 00 | 14 00"                // offsets 6, 18; code table at 20
     "10 0c ca 59 d8 64 d9 64 db 39 38 00"  // glyph 'A': fill bits 1, move, fill0, 3 edges
     "10 00"                                // glyph ' ': empty
     "41 | 20"                              // codes
     "84 03 | c8 00 | f6 ff"                // ascent 900, descent 200, leading -10
     "e8 03 | f4 01"                        // advances
     "40 a3 c7 62 80 | 00"                  // bounds rectangles
     "01 00 | 41 20 e7 ff"},                // one kerning pair: A, space, -25
    {"DefineFont3 device font", Tag(device_font()),
     "cf 12"                   // code 75, length 15
     "16 00 | 04 | 00"         // id 22, WideCodes, language 0
     "06 | e5 ae 8b e4 bd 93"  // name
     "00 00 | 02 00"},         // no glyphs; code table offset 2
    {"DefineFont3 with wide offsets", Tag(wide_offset_font()),
     "de 12"                      // code 75, length 30
     "03 00 | 0e | 00 | 01 66"    // id 3, WideOffsets WideCodes Italic, name "f"
     "01 00"                      // 1 glyph
     "08 00 00 00 | 14 00 00 00"  // 32-bit offsets
     "10 0c ca 59 d8 64 d9 64 db 39 38 00"
     "89 5b"},  // code U+5B89
    {"DefineText", Tag(credit_line()),
     "dd 02"                                          // code 11, length 29
     "04 00"                                          // id 4
     "60 00 28 06 c0 00 00"                           // bounds 0..1280, -640..0
     "00"                                             // identity matrix
     "01 | 0b"                                        // GlyphBits 1, AdvanceBits 11
     "8f | 02 00 | 00 00 00 | 28 00 | 80 fd | 80 02"  // font 2, black, x 40, y -640, 32 px
     "02 | 28 0d a8"                                  // 2 glyphs: (0, 640) (1, -600)
     "00"},                                           // end of records
    {"DefineText2", Tag(text_with_alpha()),
     "57 08"                  // code 33, length 23
     "0c 00 | 00"             // id 12, empty bounds
     "cd 00 00 10 00 00 00"   // matrix scale (2, 1)
     "00 | 00"                // GlyphBits 0, AdvanceBits 0
     "84 | 11 22 33 80 | 00"  // colour with alpha, no glyphs
     "81 | ec ff | 01"        // x offset -20, one glyph in 0 bits
     "00"},
    {"DefineEditText percent field", Tag(percent_field()),
     "64 09"                 // code 37, length 36
     "17 00"                 // id 23
     "5f d8 7d 1f 60 8c 00"  // bounds -40..1000, -40..280
     "8d | 30"               // HasText ReadOnly HasTextColor HasFont | HasLayout NoSelect
     "16 00 | f0 00"         // font 22, 240 twips
     "00 00 00 ff"           // black
     "00 | 00 00 | 00 00 | 00 00 | 00 00"  // left aligned, margins, indent, leading
     "74 65 78 74 31 00"                   // variable "text1"
     "0d 00"},                             // initial text: a carriage return
    {"DefineEditText font class", Tag(password_field()),
     "4c 09 | 18 00 | 00"     // code 37, length 12; id 24, empty bounds
     "12 | 83"                // Password HasMaxLength | HasFontClass HTML UseOutlines
     "46 00 | c8 00 | 08 00"  // class "F", height 200, max length 8
     "00"},                   // empty variable name
    {"DefineButton2 hotspot", Tag(hotspot()),
     "b0 08"                                    // code 34, length 48
     "07 00 | 01"                               // id 7, TrackAsMenu
     "1b 00"                                    // action offset 27
     "39"                                       // blend mode, filters, hit test, up
     "06 00 | 01 00"                            // character 6, depth 1
     "0e 52 c0"                                 // translate (20, -40)
     "95 56 03 c0"                              // add terms (10, -10, 0, 15)
     "01 | 01 00 00 04 00 00 00 04 00 01"       // one blur filter
     "03"                                       // blend mode
     "00"                                       // end of records
     "0c 00 | 08 00 | 96 03 00 00 61 00 07 00"  // size 12, OverDownToOverUp
     "00 00 | 00 06 | 06 00"},                  // last: key press 3
    {"DefineSprite", Tag(small_sprite()),
     "d1 09"                       // code 39, length 17
     "10 00 | 02 00"               // id 16, 2 frames
     "85 06 | 02 | 01 00 | 0a 00"  // PlaceObject2 character 10 at depth 1
     "40 00 | 40 00 | 00 00"},     // ShowFrame, ShowFrame, End
    {"PlaceObject2 named", Tag(named_placement()),
     "8d 06"               // code 26, length 13
     "26 | 01 00 | 05 00"  // HasName HasMatrix HasCharacter; depth 1, character 5
     "0e 52 c0"            // translate (20, -40)
     "71 69 6e 67 00"},    // "qing"
    {"PlaceObject2 move with ratio", Tag(morph_step()),
     "8b 06"              // code 26, length 11
     "19 | 02 00"         // HasRatio HasColorTransform Move; depth 2
     "69 00 40 10 02 00"  // multiply (256, 256, 256, 128) in 10 bits
     "9d 02"},            // ratio 669
    {"PlaceObject2 mask", Tag(mask_placement()),
     "88 06 | 46 | 02 00 | 0b 00 | 00 | 04 00"},  // clip depth 4
    {"PlaceObject3 cached", Tag(cached_placement()),
     "88 11"    // code 70, length 8
     "02 | 06"  // HasCharacter | HasCacheAsBitmap HasBlendMode
     "03 00 | 07 00 | 03 | 01"},
    {"RemoveObject", Tag(RemoveObject{1, 5, 3}), "44 01 | 05 00 | 03 00"},
    {"RemoveObject2", Tag(RemoveObject{2, 0, 9}), "02 07 | 09 00"},
    {"DoAction", Tag(DoAction{hex("07 00")}), "02 03 | 07 00"},
    {"DoInitAction", Tag(DoInitAction{3, hex("07 00")}), "c4 0e | 03 00 | 07 00"},
    {"DefineSound MP3 note", Tag(note_sound(), true),
     "bf 03 | 0b 00 00 00"  // code 14, long length 11
     "28 00"                // id 40
     "26"                   // MP3, 11 kHz, 16-bit, mono
     "40 77 00 00"          // 30528 samples
     "61 06 ff e3"},        // SeekSamples 1633, then frame bytes
    {"StartSound plain", Tag(StartSound{40, {}}), "c3 03 | 28 00 | 00"},
    {"StartSound with every sound info field", Tag(full_start_sound()),
     "d6 03"                               // code 15, length 22
     "01 00"                               // sound 1
     "3f"                                  // SyncStop NoMultiple Envelope Loops OutPoint InPoint
     "10 00 00 00 | 00 02 00 00"           // in 16, out 512
     "03 00"                               // 3 loops
     "01 | 00 00 00 00 | 00 80 | 00 00"},  // one envelope point
    {"SoundStreamHead2 empty", Tag(empty_stream(false)), "44 0b | 06 | 26 | 00 00"},
    {"SoundStreamHead2 with latency", Tag(empty_stream(true)), "46 0b | 06 | 26 | 40 02 | 00 00"},
    {"SoundStreamHead ADPCM", Tag(adpcm_stream()), "84 04 | 0a | 1a | be 05"},
    {"unknown tag kept raw", Tag(UnknownTag{56, hex("01 00 05 00 61 00")}),
     "06 0e | 01 00 05 00 61 00"},
};

TEST(TagCases, ReadGivesTheValue) {
    for (const TagCase& c : kTagCases) {
        SCOPED_TRACE(c.name);
        auto bytes = hex(c.bytes);
        auto read = read_tag(bytes, 0, c.version);
        ASSERT_TRUE(read.ok()) << read.error().describe();
        ASSERT_TRUE(read->has_value());
        EXPECT_EQ((*read)->size, bytes.size());
        EXPECT_EQ((*read)->code, static_cast<std::uint16_t>(c.tag.code()));
        EXPECT_TRUE((*read)->tag == c.tag);
    }
}

TEST(TagCases, WriteGivesTheBytes) {
    for (const TagCase& c : kTagCases) {
        SCOPED_TRACE(c.name);
        auto written = write_tag(c.tag, c.version);
        ASSERT_TRUE(written.ok()) << written.error().describe();
        EXPECT_EQ(to_hex(*written), to_hex(hex(c.bytes)));
    }
}

TEST(TagCases, EveryPrefixIsIncompleteNotAnError) {
    // A player reading a movie as it arrives sees every tag cut at every length.
    for (const TagCase& c : kTagCases) {
        SCOPED_TRACE(c.name);
        auto bytes = hex(c.bytes);
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            std::span<const std::uint8_t> prefix(bytes.data(), n);
            auto read = read_tag(prefix, 0, c.version);
            ASSERT_TRUE(read.ok()) << n << ": " << read.error().describe();
            EXPECT_FALSE(read->has_value()) << n;
        }
    }
}

}  // namespace
}  // namespace swf
