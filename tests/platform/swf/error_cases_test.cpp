// Malformed input: each case names what is wrong, and the reader must say so at the right byte.
// Writer cases: values the format cannot hold are refused instead of written wrongly.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "platform/swf/reader.h"
#include "platform/swf/writer.h"
#include "tests/platform/swf/hex.h"

namespace swf {
namespace {

using swf_test::hex;

// One malformed tag: its bytes, a part of the expected message, the absolute byte the error must
// point at, and the exact context. The context names the tag and, where the tag has one, its id.
struct TagErrorCase {
    const char* name;
    const char* bytes;
    const char* message;  // a part of the expected message
    std::size_t offset;   // byte the error points at
    const char* context;  // the expected context
    // This is the version handed to read_tag. Every case in the table keeps 8, which is why the
    // non-UTF-8 name fails.
    std::uint8_t version = 8;
};

// The progress mask of the tag table: code 46, id 11, one fill, one line, 4 edges each side.
const char* kMorphHead =
    "bf 0b 4d 00 00 00 | 0b 00 | 75 6f 15 c6 7e 50 05 c0 | 75 71 aa 3e 7e 52 05 c8";
const char* kMorphStyles =
    "01 | 00 ff 00 00 ff ff 00 00 ff | 01 | 00 00 00 00 | 00 00 00 00 00 00 00 00"
    "11 35 d5 bc 7e 51 e8 29 c2 c8 68 59 c3 38 00 | 00";

// Builds one DefineMorphShape tag from the fixed head and styles, with the 4-byte offset and the
// end edges supplied by the caller. That way each morph case changes only those two parts.
std::string morph(const char* offset, const char* end_edges) {
    return std::string(kMorphHead) + offset + kMorphStyles + end_edges;
}

// This differs from kMorphWithBadOffset in the offset word and the first byte of the end edges.
// Here the reader gets past the offset and fails at byte 67, in the end edges themselves.
const std::string kMorphWithStyledEnd =
    morph("26 00 00 00", "09 d5 c6 fe 53 e8 a3 bf 85 90 f4 ae 23 c3 38 00");
// With the offset one higher, the error reports the byte it points to, 67, and is placed at byte
// 66.
const std::string kMorphWithBadOffset =
    morph("27 00 00 00", "05 d5 c6 fe 53 e8 a3 bf 85 90 f4 ae 23 c3 38 00");

// Each byte string holds one tag read from offset 0, so the expected offset indexes straight into
// it. The sprite cases show that an error in a nested tag reports both the inner and the outer tag
// in its context.
const TagErrorCase kTagErrors[] = {
    {"StartSound cut short", "c2 03 | 28 00", "unexpected end of data", 4, "StartSound"},
    {"RemoveObject2 body not consumed", "03 07 | 09 00 | 00", "not consumed", 4, "RemoveObject2"},
    {"font layout flag without the layout block", "09 0c | 02 00 | 80 | 00 | 00 | 00 00 | 02 00",
     "layout block is missing", 11, "DefineFont2 (id 2)"},
    {"DefineFont3 without wide codes", "c9 12 | 03 00 | 00 | 00 | 00 | 00 00 | 02 00", "wide codes",
     4, "DefineFont3 (id 3)"},
    {"glyph offset table disagrees with the glyphs",
     "de 12 | 03 00 | 0e | 00 | 01 66 | 01 00 | 09 00 00 00 | 14 00 00 00"
     "10 0c ca 59 d8 64 d9 64 db 39 38 00 | 89 5b",
     "offset table says byte 19", 18, "DefineFont3 (id 3)"},
    {"style bits in a morph shape's end edges", kMorphWithStyledEnd.c_str(), "end edges", 67,
     "DefineMorphShape (id 11)"},
    {"morph end edges offset disagrees", kMorphWithBadOffset.c_str(), "points to byte 67", 66,
     "DefineMorphShape (id 11)"},
    {"text record type bit clear",
     "dd 02 | 04 00 | 60 00 28 06 c0 00 00 | 00 | 01 0b | 0f 02 00 00 00 00 28 00 80 fd 80 02"
     "02 28 0d a8 | 00",
     "type bit is clear", 14, "DefineText (id 4)"},
    {"text record reserved style bits",
     "dd 02 | 04 00 | 60 00 28 06 c0 00 00 | 00 | 01 0b | 9f 02 00 00 00 00 28 00 80 fd 80 02"
     "02 28 0d a8 | 00",
     "reserved text record", 14, "DefineText (id 4)"},
    {"fill bits too few for the fill styles",
     "9b 00 | 06 00 | 58 00 78 00 00 8c 00 | 01 00 00 00 00 | 00 | 00"
     "13 c8 f0 38 51 8e 48 81 c3 74 00",
     "0 fill bits cannot address 1", 17, "DefineShape (id 6)"},
    {"fill style index beyond the styles", "88 00 | 06 00 | 00 | 00 | 00 | 10 | 12 00",
     "index 1 beyond the 0 styles", 8, "DefineShape (id 6)"},
    {"unknown fill style type", "85 00 | 06 00 | 00 | 01 | 20", "type 0x20", 6,
     "DefineShape (id 6)"},
    {"focal gradient before DefineShape4", "05 08 | 06 00 | 00 | 01 | 13", "focal", 6,
     "DefineShape3 (id 6)"},
    {"gradient modes before DefineShape4", "07 08 | 06 00 | 00 | 01 | 10 | 00 | 42",
     "spread/interpolation", 8, "DefineShape3 (id 6)"},
    {"tag runs past the end of its sprite", "c9 09 | 10 00 01 00 | 85 06 02 01 00 | 0a 00",
     "past the end of its sprite", 6, "DefineSprite (id 16)"},
    {"error inside a sprite names both tags", "cb 09 | 10 00 01 00 | c3 03 28 00 c0 | 00 00",
     "reserved sound info bits", 10, "StartSound in DefineSprite (id 16)"},
    {"End tag with a body", "01 00 | 00", "End tag with a body", 0, "End"},
    {"button condition size below 4",
     "93 08 | 07 00 | 00 | 0a 00 | 08 06 00 01 00 00 00 | 00 | 02 00 08 00 07 00",
     "size 2 is below 4", 15, "DefineButton2 (id 7)"},
    {"frame label anchor flag other than 1", "c4 0a | 67 6f 00 | 02", "anchor flag", 5,
     "FrameLabel"},
    {"name that is not UTF-8 in SWF 8", "85 06 | 20 | 01 00 | ff 00", "UTF-8", 5, "PlaceObject2"},
    {"unknown sound format", "87 03 | 01 00 | 70 | 00 00 00 00", "sound format 7", 4,
     "DefineSound (id 1)"},
};

TEST(TagErrors, NameTheFaultTheTagAndTheByte) {
    for (const TagErrorCase& c : kTagErrors) {
        SCOPED_TRACE(c.name);
        auto bytes = hex(c.bytes);
        // A base offset of 0 makes error.offset an index into the case's bytes. The context is
        // compared whole; the message is matched only as a part.
        auto read = read_tag(bytes, 0, c.version);
        ASSERT_FALSE(read.ok());
        const Error& error = read.error();
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.describe();
        EXPECT_EQ(error.offset, c.offset) << error.describe();
        EXPECT_EQ(error.context, c.context);
    }
}

// Faults players forgive: the reader takes these as the well-formed tags they stand for.
TEST(TagErrors, FaultsPlayersForgiveAreRead) {
    struct Case {
        const char* name;
        const char* bytes;
        Tag expected;
    };
    // A sprite without an End tag is read as if it ended after its last tag. Action bytes without
    // the end byte get a 00 appended. Each result must then equal the well-formed tag.
    const Case cases[] = {
        {"sprite without an End tag", "c8 09 | 10 00 01 00 | 40 00 | 40 00",
         Tag(DefineSprite{16, 1, {Tag(ShowFrame{}), Tag(ShowFrame{})}})},
        {"actions without the end byte", "02 03 | 07 07", Tag(DoAction{hex("07 07 00")})},
        {"init actions without the end byte", "c4 0e | 05 00 07 07",
         Tag(DoInitAction{5, hex("07 07 00")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = hex(c.bytes);
        auto read = read_tag(bytes, 0, 8);
        ASSERT_TRUE(read.ok()) << read.error().describe();
        // The result of read_tag holds an optional tag, and for these inputs the tag must be
        // present.
        ASSERT_TRUE(read->has_value());
        EXPECT_EQ((*read)->tag, c.expected);
    }
}

TEST(TagErrors, Swf5StringsAreBytes) {
    // These are the same PlaceObject2 bytes that fail the UTF-8 check at version 8. At version 5
    // they read, and the name keeps 0xFF as a raw byte.
    auto bytes = hex("85 06 | 20 | 01 00 | ff 00");
    auto read = read_tag(bytes, 0, 5);
    ASSERT_TRUE(read.ok() && read->has_value());
    EXPECT_EQ((*read)->tag.get<PlaceObject>()->name, std::optional<std::string>("\xff"));
}

// ---- whole files ----

// The smallest movie: FWS, version 8, FileLength 23, a 550 x 400 stage, 12 fps, 4 frames, End.
const char* kSmallest = "46 57 53 08 | 17 00 00 00 | 78 00 05 5f 00 00 0f a0 00 | 00 0c | 04 00";

// Overwrites the FileLength field, bytes 4 to 7, low byte first, in the copy taken by value; for
// example, 24 becomes 18 00 00 00. Nothing else changes, so a case built with this tests only the
// length.
std::vector<std::uint8_t> with_length(std::vector<std::uint8_t> file, std::uint32_t length) {
    for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    return file;
}

// Turns a plain file into a compressed one. The 8-byte header is kept, with its first byte changed
// to 'C' and its FileLength untouched, and the rest is zlib-compressed at level 9. compressBound
// sizes the buffer for the worst case, compress2 shrinks size to the bytes produced, and only
// those bytes are appended.
std::vector<std::uint8_t> compressed(const std::vector<std::uint8_t>& plain) {
    std::vector<std::uint8_t> out(plain.begin(), plain.begin() + 8);
    out[0] = 'C';
    uLongf size = compressBound(static_cast<uLong>(plain.size() - 8));
    std::vector<std::uint8_t> packed(size);
    compress2(packed.data(), &size, plain.data() + 8, static_cast<uLong>(plain.size() - 8), 9);
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
    return out;
}

TEST(FileErrors, NameTheFaultAndTheByte) {
    // kSmallest is 21 bytes. The two zero bytes of the End tag bring it to 23, the FileLength its
    // header already holds.
    const auto complete = hex(std::string(kSmallest) + "00 00");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        const char* message;
        std::size_t offset;
    };
    auto truncated_stream = compressed(complete);
    // Dropping the last 6 bytes cuts the compressed stream short. This case is checked separately
    // from the table, by its message only.
    truncated_stream.resize(truncated_stream.size() - 6);
    // Offsets point to where the data runs out or the fault begins. With FileLength 24, the
    // 23-byte file ends at 23. Without an End tag, the data ends at 21. The extra byte after the
    // End tag sits at 23. The error for the appended tag points at its start, 21. For compressed
    // files, offsets count in the uncompressed data, so 23 bytes are held where 33 are claimed.
    const Case cases[] = {
        {"shorter than a header", hex("46 57 53"), "shorter than the 8-byte", 3},
        {"not a SWF file", hex("47 49 46 38 39 61 00 00"), "not a SWF file", 0},
        {"LZMA", hex("5a 57 53 0d 00 00 00 00"), "LZMA", 0},
        {"FileLength below the smallest movie", hex("46 57 53 08 05 00 00 00"),
         "below the smallest", 4},
        {"FileLength longer than the file", with_length(complete, 24), "FileLength says 24", 23},
        {"implausible compressed FileLength", hex("43 57 53 08 ff ff ff 7f 78 9c 03 00"),
         "implausible", 4},
        {"compressed data shorter than FileLength", compressed(with_length(complete, 33)),
         "holds 23 bytes but FileLength says 33", 23},
        {"compressed data longer than FileLength", compressed(with_length(complete, 20)),
         "longer than FileLength", 20},
        {"damaged compressed data", hex("43 57 53 08 17 00 00 00 78 9c ff ff ff ff"), "damaged", 8},
        {"no End tag", with_length(hex(kSmallest), 21), "without an End tag", 21},
        {"bytes after the End tag", with_length(hex(std::string(kSmallest) + "00 00 00"), 24),
         "1 bytes after the End tag", 23},
        {"file ends inside a tag",
         with_length(hex(std::string(kSmallest) + "bf 03 ff 00 00 00"), 27), "ends inside a tag",
         21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto movie = read_movie(c.file);
        ASSERT_FALSE(movie.ok());
        EXPECT_NE(movie.error().message.find(c.message), std::string::npos)
            << movie.error().describe();
        EXPECT_EQ(movie.error().offset, c.offset) << movie.error().describe();
    }
    auto cut = read_movie(truncated_stream);
    ASSERT_FALSE(cut.ok());
    EXPECT_NE(cut.error().message.find("compressed data"), std::string::npos)
        << cut.error().describe();
    // The unchanged file reads in both its plain and compressed forms, so each failure above comes
    // from the single change its case makes.
    EXPECT_TRUE(read_movie(complete).ok());
    EXPECT_TRUE(read_movie(compressed(complete)).ok());
}

// ---- the writer refuses what it cannot store ----

TEST(WriteErrors, RefuseValuesTheFormatCannotHold) {
    // Each tag below breaks one rule of its kind, and write_tag at version 8 must refuse it with a
    // message that names the rule.
    DefineShape shape3;
    shape3.version = 3;
    shape3.id = 1;
    LineStyle capped;
    // Square caps are refused in a version 3 shape; the message asks for DefineShape4.
    capped.start_cap = CapStyle::Square;
    shape3.shape.lines = {capped};

    DefineShape shape2;
    shape2.version = 2;
    shape2.id = 1;
    // An alpha of 128 has no place in a DefineShape2 colour.
    shape2.shape.fills = {FillStyle::solid({1, 2, 3, 128})};

    DefineShape far_edge;
    far_edge.version = 1;
    // 70000 lies between 65536 and 131072, so it needs 18 signed bits, one more than the 17-bit
    // limit the message names.
    far_edge.shape.records = {StraightEdge{70000, 0}};

    DefineShape empty_change;
    empty_change.version = 2;
    // A StyleChange that sets nothing is refused as empty.
    empty_change.shape.records = {StyleChange{}};

    DefineShape many_stops;
    many_stops.version = 3;
    FillStyle gradient;
    gradient.kind = FillKind::RadialGradient;
    // Nine stops are refused in a DefineShape3, as the message names.
    gradient.gradient.stops.assign(9, GradientStop{});
    many_stops.shape.fills = {gradient};

    DefineShape bad_index;
    bad_index.version = 2;
    // Fill index 2 refers to a shape that has no fill styles at all.
    bad_index.shape.records = {StyleChange{{}, 2, {}, {}, {}}};

    DefineShape new_styles_in_v1;
    new_styles_in_v1.version = 1;
    // A version 1 shape may not carry NewStyles.
    new_styles_in_v1.shape.records = {StyleChange{{}, {}, {}, {}, NewStyles{}}};

    DefineMorphShape uneven;
    // One start edge is set against no end edges, so the edge counts differ.
    uneven.start_edges = {StraightEdge{1, 1}};

    DefineMorphShape styled_end;
    // The writer refuses style changes in morph end edges, just as the reader does in
    // kMorphWithStyledEnd.
    styled_end.end_edges = {StyleChange{{}, 1, {}, {}, {}}};

    DefineText heightless;
    TextRecord record;
    // A text height is set, but the record names no font.
    record.text_height = 240;
    heightless.records = {record};

    DefineFont narrow;
    narrow.version = 2;
    narrow.wide_codes = false;
    // 0x5B89 does not fit in one byte, so writing it needs wide codes.
    narrow.glyphs = {Glyph{{}, 0x5b89}};

    DefineFont layout_mismatch;
    layout_mismatch.glyphs = {Glyph{}};
    // A default FontLayout for one glyph breaks the one-entry-per-glyph rule.
    layout_mismatch.layout = FontLayout{};

    PlaceObject filters_in_v2;
    // A blend mode needs PlaceObject3, which the message names.
    filters_in_v2.blend_mode = 1;

    SoundStreamHead latency_without_mp3;
    latency_without_mp3.stream.format = SoundFormat::Adpcm;
    // A latency seek is stored only for MP3 streams, so an ADPCM stream that sets one is refused.
    latency_without_mp3.latency_seek = 0;

    struct Case {
        const char* name;
        Tag tag;
        const char* message;
    };
    // The DoAction case is one the reader forgives by adding the end byte, but the writer refuses
    // it. Messages are matched as parts, and no offset is checked for writes.
    const Case cases[] = {
        {"line caps before DefineShape4", Tag(shape3), "need DefineShape4"},
        {"alpha in a DefineShape2 colour", Tag(shape2), "alpha"},
        {"edge beyond 17 bits", Tag(far_edge), "17-bit"},
        {"empty style change", Tag(empty_change), "empty style change"},
        {"9 gradient stops in DefineShape3", Tag(many_stops), "9 gradient stops"},
        {"fill index beyond the styles", Tag(bad_index), "beyond the styles"},
        {"new styles in DefineShape", Tag(new_styles_in_v1), "new styles"},
        {"morph edges differ in number", Tag(uneven), "number of edges"},
        {"styles in morph end edges", Tag(styled_end), "end edges"},
        {"text height without a font", Tag(heightless), "no font"},
        {"wide glyph code without wide codes", Tag(narrow), "wide codes"},
        {"font layout without one entry per glyph", Tag(layout_mismatch), "per glyph"},
        {"blend mode in PlaceObject2", Tag(filters_in_v2), "PlaceObject3"},
        {"DoAction without the end byte", Tag(DoAction{hex("07")}), "end-of-actions"},
        {"latency seek on a non-MP3 stream", Tag(latency_without_mp3), "MP3"},
        {"unknown tag with code 0", Tag(UnknownTag{0, {}}), "code 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto written = write_tag(c.tag, 8);
        ASSERT_FALSE(written.ok());
        EXPECT_NE(written.error().message.find(c.message), std::string::npos)
            << written.error().describe();
    }
}

}  // namespace
}  // namespace swf
