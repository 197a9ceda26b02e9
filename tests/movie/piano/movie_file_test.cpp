// The movie file as a whole: header, first tags, characters and their kinds, the tags it must
// not hold, reproducible builds and the embedded copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "movie/embedded/piano_movie.h"
#include "movie/piano/piano_movie.h"
#include "platform/swf/reader.h"
#include "tests/movie/piano/built_movie.h"

namespace piano_test {
namespace {

using swf::TagCode;

// "CWS" marks a compressed movie, and byte 3 is the version. Bytes 4 to 7 hold the uncompressed
// length in little-endian order, which must match what decompress yields. The stage is 11000 ×
// 8000 twips, which is 550 × 400 px. The frame rate is 8.8 fixed point, so 0x0C00 is 12.0 fps.
TEST(PianoMovieFile, HeaderIsACompressedVersion8StageOf550By400At12Fps) {
    const auto& file = movie_file();
    ASSERT_GT(file.size(), 8u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 3), "CWS");
    EXPECT_EQ(file[3], 8);
    auto uncompressed = swf::decompress(file);
    ASSERT_TRUE(uncompressed.ok()) << uncompressed.error().describe();
    // file[7] is widened before the 24-bit shift because a promoted int holding a byte of 0x80 or
    // more would overflow into the sign bit.
    std::uint32_t file_length =
        file[4] | file[5] << 8 | file[6] << 16 | static_cast<std::uint32_t>(file[7]) << 24;
    EXPECT_EQ(file_length, uncompressed->size());

    const swf::Header& header = built_movie().header;
    EXPECT_EQ(header.frame_size, (swf::Rect{0, 11000, 0, 8000}));
    EXPECT_EQ(header.frame_rate, 0x0C00);
    EXPECT_EQ(header.frame_count, 4);
}

// The first tag must be FileAttributes with no flag bits set; the second must set an opaque white
// background.
TEST(PianoMovieFile, OpensWithPlainFileAttributesAndAWhiteBackground) {
    const auto& tags = built_movie().tags;
    ASSERT_GE(tags.size(), 2u);
    const auto* attributes = tags[0].get<swf::FileAttributes>();
    ASSERT_NE(attributes, nullptr) << describe(tags[0]);
    EXPECT_EQ(attributes->flags, 0u);
    const auto* background = tags[1].get<swf::SetBackgroundColor>();
    ASSERT_NE(background, nullptr) << describe(tags[1]);
    EXPECT_EQ(background->color, (swf::Rgba{255, 255, 255, 255}));
}

// What each character id is, by tag code.
struct Kind {
    // Pairs a character id with the tag code expected to define it.
    swf::CharacterId id;
    TagCode code;
};

// The list holds seven fixed ids plus four ids for each of 26 keys, starting at 38 and stepping by
// 4. The first key gives shapes 38 and 39, sound 40 and clip 41; the last gives 138 to 141. That
// makes 7 + 104 = 111 entries.
std::vector<Kind> expected_kinds() {
    std::vector<Kind> kinds = {
        {5, TagCode::DefineSprite},   {7, TagCode::DefineButton2}, {16, TagCode::DefineSprite},
        {21, TagCode::DefineSprite},  {22, TagCode::DefineFont3},  {23, TagCode::DefineEditText},
        {143, TagCode::DefineSprite},
    };
    // Per key: up drawing, down drawing, note sound, key clip, ids counting up by one.
    const swf::CharacterId first_ids[] = {38,  42,  46,  50,  54,  58,  62,  66,  70,
                                          74,  78,  82,  86,  90,  94,  98,  102, 106,
                                          110, 114, 118, 122, 126, 130, 134, 138};
    for (swf::CharacterId first : first_ids) {
        kinds.push_back({first, TagCode::DefineShape4});
        kinds.push_back({static_cast<swf::CharacterId>(first + 1), TagCode::DefineShape4});
        kinds.push_back({static_cast<swf::CharacterId>(first + 2), TagCode::DefineSound});
        kinds.push_back({static_cast<swf::CharacterId>(first + 3), TagCode::DefineSprite});
    }
    return kinds;
}

TEST(PianoMovieFile, CharactersHaveTheirKinds) {
    for (const Kind& kind : expected_kinds()) {
        const swf::Tag* tag = definition(kind.id);
        ASSERT_NE(tag, nullptr) << "character " << kind.id << " is not defined";
        // The message adds the tag's name from its code, so a wrong kind is readable without
        // looking up numbers.
        EXPECT_EQ(tag->code(), kind.code)
            << "character " << kind.id << " is a " << describe(*tag) << " "
            << swf::tag_name(static_cast<std::uint16_t>(tag->code()));
    }
}

// Root tags are walked in order. A tag's uses come from piano::used_ids plus any PlaceObject
// character, and each use must already be in defined before that tag's own definition is added. A
// false result from insert().second signals a duplicate id.
TEST(PianoMovieFile, DefinesEveryCharacterOnceBeforeItsFirstUse) {
    std::set<swf::CharacterId> defined;
    for (const swf::Tag& tag : built_movie().tags) {
        std::vector<swf::CharacterId> uses = piano::used_ids(tag);
        if (const auto* place = tag.get<swf::PlaceObject>(); place && place->character) {
            uses.push_back(*place->character);
        }
        for (swf::CharacterId used : uses) {
            EXPECT_TRUE(defined.count(used))
                << describe(tag) << " uses " << used << " before its definition";
        }
        if (auto id = piano::defined_id(tag)) {
            EXPECT_TRUE(defined.insert(*id).second) << "character " << *id << " defined twice";
        }
    }
    // The drawings, the loading screen's own characters, and per key two drawings, a sound and
    // a clip; id 3 is never used.
    EXPECT_EQ(defined.size(), 32 + 7 + 26 * 4u);
    EXPECT_FALSE(defined.count(3));
}

// This collects the root plus every DefineSprite found among the root tags. Each timeline must
// hold exactly one version 2 SoundStreamHead with a sample count of 0, and it must be in its first
// frame.
TEST(PianoMovieFile, EveryTimelineAnnouncesAnEmptySoundStreamInItsFirstFrameOnly) {
    std::vector<std::pair<std::string, const std::vector<swf::Tag>*>> timelines = {
        {"root", &built_movie().tags}};
    for (const swf::Tag& tag : built_movie().tags) {
        if (const auto* clip = tag.get<swf::DefineSprite>()) {
            timelines.emplace_back("clip " + std::to_string(clip->id), &clip->tags);
        }
    }
    // One root, four loading and room sprites (5, 16, 21 and 143), and 26 key clips make 31
    // timelines.
    EXPECT_EQ(timelines.size(), 1 + 4 + 26u);
    for (const auto& [name, tags] : timelines) {
        auto frames = frames_of(*tags);
        ASSERT_FALSE(frames.empty()) << name;
        int heads = 0;
        for (std::size_t f = 0; f < frames.size(); ++f) {
            for (const swf::Tag* tag : frames[f]) {
                const auto* head = tag->get<swf::SoundStreamHead>();
                if (!head) continue;
                ++heads;
                EXPECT_EQ(f, 0u) << name << ": a stream head in frame " << f + 1;
                EXPECT_EQ(head->version, 2) << name;
                EXPECT_EQ(head->sample_count, 0) << name;
            }
        }
        EXPECT_EQ(heads, 1) << name;
    }
}

TEST(PianoMovieFile, HoldsNoLabelsExportsInitActionsClipActionsOrStreamedSound) {
    // DefineButtonSound is written as the raw code 17 rather than as a TagCode member.
    const std::set<std::uint16_t> forbidden = {
        static_cast<std::uint16_t>(TagCode::FrameLabel),
        static_cast<std::uint16_t>(TagCode::ExportAssets),
        static_cast<std::uint16_t>(TagCode::ImportAssets),
        static_cast<std::uint16_t>(TagCode::DoInitAction),
        static_cast<std::uint16_t>(TagCode::SoundStreamBlock),
        17,  // DefineButtonSound
    };
    int sounds = 0;
    auto check = [&](const swf::Tag& tag, const std::string& where) {
        auto code = static_cast<std::uint16_t>(tag.code());
        // An unmodelled tag reports its raw code, so a forbidden tag the reader does not parse is
        // still caught.
        if (const auto* unknown = tag.get<swf::UnknownTag>()) code = unknown->code;
        EXPECT_FALSE(forbidden.count(code)) << where << ": " << swf::tag_name(code);
        if (const auto* place = tag.get<swf::PlaceObject>()) {
            EXPECT_FALSE(place->clip_actions) << where << ": " << describe(tag);
        }
        if (tag.is<swf::DefineSound>()) ++sounds;
    };
    for (const swf::Tag& tag : built_movie().tags) {
        check(tag, "root");
        if (const auto* clip = tag.get<swf::DefineSprite>()) {
            for (const swf::Tag& inner : clip->tags)
                check(inner, "clip " + std::to_string(clip->id));
        }
    }
    // One DefineSound per key gives 26, counted across the root and all sprites.
    EXPECT_EQ(sounds, 26);
}

// A missing or unreadable file yields an empty vector, so the comparison fails rather than
// throwing.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// This reruns the build tool into a scratch folder, sending its output to a log. It requires exit
// status 0 and then byte-for-byte equality with the movie under test.
TEST(PianoMovieFile, BuildsTheSameBytesEveryTime) {
    const std::filesystem::path dir =
        std::filesystem::path(KEYPIANO_BINARY_DIR) / "tests" / "movie" / "rebuild";
    std::filesystem::create_directories(dir);
    const std::string command = std::string(KEYPIANO_BINARY_DIR) +
                                "/movie/maker/build-movie --assets " + KEYPIANO_SOURCE_DIR +
                                "/assets --swf " + (dir / "again.swf").string() + " --source " +
                                (dir / "again.cpp").string() + " > " + (dir / "again.log").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(read_file(dir / "again.swf") == movie_file()) << "a second build differs";
}

TEST(PianoMovieFile, EmbeddedBytesAreTheMovieFile) {
    std::span<const std::uint8_t> embedded = piano_movie_bytes();
    // Checking for a non-empty file stops two empty sequences from comparing equal.
    ASSERT_FALSE(movie_file().empty());
    EXPECT_TRUE(
        std::equal(embedded.begin(), embedded.end(), movie_file().begin(), movie_file().end()));
}

}  // namespace
}  // namespace piano_test
