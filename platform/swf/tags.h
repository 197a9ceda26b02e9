// The tag model: one plain struct per tag kind the movies use, plus raw bytes for the rest.
// Every struct round-trips: read(write(value)) == value, and write(read(bytes)) == bytes for
// bytes written with the smallest bit counts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/swf/shape.h"
#include "platform/swf/types.h"

namespace swf {

// Tag codes of the SWF format.
enum class TagCode : std::uint16_t {
    End = 0,
    ShowFrame = 1,
    DefineShape = 2,
    PlaceObject = 4,
    RemoveObject = 5,
    DefineBits = 6,
    DefineButton = 7,
    SetBackgroundColor = 9,
    DefineFont = 10,
    DefineText = 11,
    DoAction = 12,
    DefineFontInfo = 13,
    DefineSound = 14,
    StartSound = 15,
    SoundStreamHead = 18,
    SoundStreamBlock = 19,
    DefineBitsLossless = 20,
    DefineShape2 = 22,
    Protect = 24,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    DefineShape3 = 32,
    DefineText2 = 33,
    DefineButton2 = 34,
    DefineBitsLossless2 = 36,
    DefineEditText = 37,
    DefineSprite = 39,
    FrameLabel = 43,
    SoundStreamHead2 = 45,
    DefineMorphShape = 46,
    DefineFont2 = 48,
    ExportAssets = 56,
    ImportAssets = 57,
    DoInitAction = 59,
    FileAttributes = 69,
    PlaceObject3 = 70,
    DefineFontAlignZones = 73,
    DefineFont3 = 75,
    DefineShape4 = 83,
    DefineMorphShape2 = 84,
};

struct Tag;  // below: a variant over every struct here

struct ShowFrame {
    bool operator==(const ShowFrame&) const = default;
};

// FileAttributes: the flag bits as stored (UseDirectBlit 0x40, UseGPU 0x20, HasMetadata 0x10,
// ActionScript3 0x08, UseNetwork 0x01).
struct FileAttributes {
    std::uint32_t flags = 0;
    bool operator==(const FileAttributes&) const = default;
};

struct SetBackgroundColor {
    Rgba color;  // stored as RGB; alpha is always 255
    bool operator==(const SetBackgroundColor&) const = default;
};

struct FrameLabel {
    std::string name;
    bool anchor = false;
    bool operator==(const FrameLabel&) const = default;
};

// DefineShape (version 1), DefineShape2, DefineShape3 and DefineShape4.
struct DefineShape {
    std::uint8_t version = 1;  // 1..4; decides the tag code and which fields are stored
    CharacterId id = 0;
    Rect bounds;                          // including line widths
    Rect edge_bounds;                     // version 4: bounds without line widths
    bool uses_fill_winding_rule = false;  // version 4 flags
    bool uses_non_scaling_strokes = false;
    bool uses_scaling_strokes = false;
    Shape shape;
    bool operator==(const DefineShape&) const = default;
};

// DefineMorphShape (version 1). End edges hold no styles: only move-to style changes.
struct DefineMorphShape {
    CharacterId id = 0;
    Rect start_bounds, end_bounds;
    std::vector<MorphFillStyle> fills;
    std::vector<MorphLineStyle> lines;
    std::vector<ShapeRecord> start_edges;
    std::vector<ShapeRecord> end_edges;
    bool operator==(const DefineMorphShape&) const = default;
};

// DefineBitsLossless (version 1) and DefineBitsLossless2 (version 2, with alpha). The pixel data
// is kept zlib-compressed as stored; bitmap.h converts it to and from ARGB.
struct DefineBitsLossless {
    std::uint8_t version = 2;
    CharacterId id = 0;
    std::uint8_t format = 5;  // 3: 8-bit colour-mapped, 4: 15-bit (v1 only), 5: 32-bit
    std::uint16_t width = 0, height = 0;
    std::uint8_t color_table_size = 0;  // format 3: entries - 1
    std::vector<std::uint8_t> zlib_data;
    bool operator==(const DefineBitsLossless&) const = default;
};

struct FontLayout {
    struct KerningPair {
        std::uint16_t code1 = 0, code2 = 0;
        std::int16_t adjustment = 0;
        bool operator==(const KerningPair&) const = default;
    };
    std::int16_t ascent = 0, descent = 0, leading = 0;
    std::vector<std::int16_t> advances;  // one per glyph
    std::vector<Rect> bounds;            // one per glyph
    std::vector<KerningPair> kerning;
    bool operator==(const FontLayout&) const = default;
};

struct Glyph {
    std::vector<ShapeRecord>
        records;             // SHAPE with one fill style; DefineFont3 units: 1/20 em-square of 1024
    std::uint16_t code = 0;  // UTF-16 code unit (wide codes) or byte
    bool operator==(const Glyph&) const = default;
};

// DefineFont2 (version 2) and DefineFont3 (version 3).
struct DefineFont {
    std::uint8_t version = 3;
    CharacterId id = 0;
    bool shift_jis = false, small_text = false, ansi = false;
    bool wide_offsets = false;  // chosen by the writer when offsets need it; kept for round trips
    bool wide_codes = true;     // always set in DefineFont3
    bool italic = false, bold = false;
    std::uint8_t language_code = 0;
    std::string name;  // bytes as stored (UTF-8 in SWF 6 and later)
    std::vector<Glyph> glyphs;
    std::optional<FontLayout> layout;  // HasLayout
    bool operator==(const DefineFont&) const = default;
};

struct TextRecord {
    struct GlyphEntry {
        std::uint32_t index = 0;
        std::int32_t advance = 0;  // twips
        bool operator==(const GlyphEntry&) const = default;
    };
    std::optional<CharacterId> font_id;  // with text_height: StyleFlagsHasFont
    std::uint16_t text_height = 0;       // twips
    std::optional<Rgba> color;           // DefineText: RGB, DefineText2: RGBA
    std::optional<Twips> x_offset, y_offset;
    std::vector<GlyphEntry> glyphs;
    bool operator==(const TextRecord&) const = default;
};

// DefineText (version 1) and DefineText2 (version 2).
struct DefineText {
    std::uint8_t version = 1;
    CharacterId id = 0;
    Rect bounds;
    Matrix matrix;
    std::vector<TextRecord> records;
    bool operator==(const DefineText&) const = default;
};

struct DefineEditText {
    CharacterId id = 0;
    Rect bounds;
    bool word_wrap = false, multiline = false, password = false, read_only = false;
    bool auto_size = false, no_select = false, border = false, was_static = false;
    bool html = false, use_outlines = false;
    std::optional<CharacterId> font_id;     // with font_height: HasFont
    std::optional<std::string> font_class;  // HasFontClass
    std::uint16_t font_height = 0;
    std::optional<Rgba> text_color;           // HasTextColor
    std::optional<std::uint16_t> max_length;  // HasMaxLength
    struct Layout {
        std::uint8_t align = 0;  // 0 left, 1 right, 2 centre, 3 justify
        std::uint16_t left_margin = 0, right_margin = 0, indent = 0;
        std::int16_t leading = 0;
        bool operator==(const Layout&) const = default;
    };
    std::optional<Layout> layout;  // HasLayout
    std::string variable_name;
    std::optional<std::string> initial_text;  // HasText
    bool operator==(const DefineEditText&) const = default;
};

struct ButtonRecord {
    bool state_hit_test = false, state_down = false, state_over = false, state_up = false;
    CharacterId character = 0;
    Depth depth = 0;
    Matrix matrix;
    ColorTransform color_transform;  // CXFORMWITHALPHA, DefineButton2 only
    std::optional<std::uint8_t> blend_mode;
    std::optional<std::vector<std::uint8_t>> filters;  // FILTERLIST, kept raw
    bool operator==(const ButtonRecord&) const = default;
};

// Button condition bits of BUTTONCONDACTION (as the 16-bit little-endian word).
enum ButtonCondition : std::uint16_t {
    kIdleToOverUp = 0x0001,
    kOverUpToIdle = 0x0002,
    kOverUpToOverDown = 0x0004,
    kOverDownToOverUp = 0x0008,
    kOverDownToOutDown = 0x0010,
    kOutDownToOverDown = 0x0020,
    kOutDownToIdle = 0x0040,
    kIdleToOverDown = 0x0080,
    kOverDownToIdle = 0x0100,
    // bits 9..15: CondKeyPress (7 bits)
};

struct ButtonCondAction {
    std::uint16_t conditions = 0;
    std::vector<std::uint8_t> actions;  // action records including the closing 0
    bool operator==(const ButtonCondAction&) const = default;
};

struct DefineButton2 {
    CharacterId id = 0;
    bool track_as_menu = false;
    std::vector<ButtonRecord> records;
    std::vector<ButtonCondAction> actions;
    bool operator==(const DefineButton2&) const = default;
};

// DefineSprite: its own tag stream (control tags only), without the closing End tag.
struct DefineSprite {
    CharacterId id = 0;
    std::uint16_t frame_count = 0;
    std::vector<Tag> tags;
    bool operator==(const DefineSprite& other) const;
};

// PlaceObject2 (version 2) and PlaceObject3 (version 3).
struct PlaceObject {
    std::uint8_t version = 2;
    bool move = false;  // PlaceFlagMove: modify (or replace, with a character) what is at depth
    Depth depth = 0;
    std::optional<CharacterId> character;
    std::optional<Matrix> matrix;
    std::optional<ColorTransform> color_transform;  // CXFORMWITHALPHA
    std::optional<std::uint16_t> ratio;
    std::optional<std::string> name;
    std::optional<Depth> clip_depth;
    // Version 3 only:
    std::optional<std::string> class_name;
    std::optional<std::vector<std::uint8_t>> filters;  // FILTERLIST, kept raw
    std::optional<std::uint8_t> blend_mode;
    std::optional<std::uint8_t> cache_as_bitmap;
    // CLIPACTIONS kept raw (from the Reserved word on, including the end marker).
    std::optional<std::vector<std::uint8_t>> clip_actions;
    bool operator==(const PlaceObject&) const = default;
};

// RemoveObject (version 1, with a character id) and RemoveObject2 (version 2).
struct RemoveObject {
    std::uint8_t version = 2;
    CharacterId character = 0;  // version 1 only
    Depth depth = 0;
    bool operator==(const RemoveObject&) const = default;
};

// DoAction and DoInitAction: action records including the closing 0 (ActionEndFlag).
struct DoAction {
    std::vector<std::uint8_t> actions;
    bool operator==(const DoAction&) const = default;
};
struct DoInitAction {
    CharacterId sprite_id = 0;
    std::vector<std::uint8_t> actions;
    bool operator==(const DoInitAction&) const = default;
};

enum class SoundFormat : std::uint8_t {
    UncompressedNativeEndian = 0,
    Adpcm = 1,
    Mp3 = 2,
    UncompressedLittleEndian = 3,
    Nellymoser16k = 4,
    Nellymoser8k = 5,
    Nellymoser = 6,
    Speex = 11,
};

// The packed byte: format (4 bits), rate (2: 0 5.5 kHz, 1 11 kHz, 2 22 kHz, 3 44 kHz), 16-bit,
// stereo.
struct SoundFormatByte {
    SoundFormat format = SoundFormat::Mp3;
    std::uint8_t rate = 1;
    bool is_16_bit = true;
    bool stereo = false;
    bool operator==(const SoundFormatByte&) const = default;
    static constexpr unsigned kRates[4] = {5512, 11025, 22050, 44100};
    unsigned sample_rate() const { return kRates[rate & 3]; }
};

struct DefineSound {
    CharacterId id = 0;
    SoundFormatByte format;
    std::uint32_t sample_count = 0;  // samples per channel, after SeekSamples is skipped
    std::vector<std::uint8_t> data;  // for MP3: SeekSamples (SI16) then the frames
    bool operator==(const DefineSound&) const = default;
};

// SOUNDINFO. Each optional field doubles as its Has… flag.
struct SoundInfo {
    bool sync_stop = false;
    bool sync_no_multiple = false;
    std::optional<std::uint32_t> in_point;   // samples at 44 kHz
    std::optional<std::uint32_t> out_point;  // samples at 44 kHz
    std::optional<std::uint16_t> loop_count;
    struct EnvelopePoint {
        std::uint32_t position = 0;                     // samples at 44 kHz
        std::uint16_t left_level = 0, right_level = 0;  // 0..32768
        bool operator==(const EnvelopePoint&) const = default;
    };
    std::optional<std::vector<EnvelopePoint>> envelope;
    bool operator==(const SoundInfo&) const = default;
};

struct StartSound {
    CharacterId sound_id = 0;
    SoundInfo info;
    bool operator==(const StartSound&) const = default;
};

// SoundStreamHead (version 1) and SoundStreamHead2 (version 2).
struct SoundStreamHead {
    std::uint8_t version = 2;
    // Playback: rate (2 bits), 16-bit, stereo; the high nibble of the first byte is reserved.
    std::uint8_t playback_rate = 0;
    bool playback_16_bit = false;
    bool playback_stereo = false;
    SoundFormatByte stream;
    std::uint16_t sample_count = 0;            // average samples per frame
    std::optional<std::int16_t> latency_seek;  // MP3 streams only
    bool operator==(const SoundStreamHead&) const = default;
};

// Any tag this library does not model: kept as the bytes of its body.
struct UnknownTag {
    std::uint16_t code = 0;
    std::vector<std::uint8_t> body;
    bool operator==(const UnknownTag&) const = default;
};

using TagValue =
    std::variant<ShowFrame, FileAttributes, SetBackgroundColor, FrameLabel, DefineShape,
                 DefineMorphShape, DefineBitsLossless, DefineFont, DefineText, DefineEditText,
                 DefineButton2, DefineSprite, PlaceObject, RemoveObject, DoAction, DoInitAction,
                 DefineSound, StartSound, SoundStreamHead, UnknownTag>;

struct Tag {
    TagValue value;
    // The long form of the record header (32-bit length) even for bodies under 63 bytes.
    // Bodies of 63 bytes and more always use the long form, and read back with this false.
    bool long_header = false;

    Tag() = default;
    template <class T>
    Tag(T v, bool long_form = false) : value(std::move(v)), long_header(long_form) {}

    template <class T>
    bool is() const {
        return std::holds_alternative<T>(value);
    }
    template <class T>
    const T* get() const {
        return std::get_if<T>(&value);
    }
    template <class T>
    T* get() {
        return std::get_if<T>(&value);
    }

    TagCode code() const;  // the tag code this value is written with
    bool operator==(const Tag&) const = default;
};

inline bool DefineSprite::operator==(const DefineSprite& other) const {
    return id == other.id && frame_count == other.frame_count && tags == other.tags;
}

// Human-readable tag name ("DefineShape4", "PlaceObject2", …) for a code, known or not.
const char* tag_name(std::uint16_t code);

}  // namespace swf
