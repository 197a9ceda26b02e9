// Loading from bytes that arrive over time: frames become playable once complete, byte counts
// follow the uncompressed file, and bad files end in a clear error.
#include <gtest/gtest.h>

#include "platform/swf/reader.h"
#include "platform/swf/writer.h"
#include "tests/platform/player/core/fake_engine.h"
#include "tests/platform/player/core/movie_kit.h"

namespace {

swf::Movie three_frames(swf::Compression compression) {
    // Frame 1 places shape 1 named a and marks f1, frame 2 places shape 2 and marks f2, frame 3
    // stops and marks f3, so three frames trace f1, f2, f3 and the root then stays put.
    swf::Movie movie =
        kit::movie({kit::rect_shape(1, 0, 0, 10, 10), kit::place(1, 1, "a"),
                    kit::script({kit::mark("f1")}), kit::show(), kit::rect_shape(2, 0, 0, 20, 20),
                    kit::place(2, 2), kit::script({kit::mark("f2")}), kit::show(),
                    kit::script({kit::stop(), kit::mark("f3")}), kit::show()},
                   3);
    movie.header.compression = compression;
    return movie;
}

std::vector<std::uint8_t> bytes_of(const swf::Movie& movie) {
    auto written = swf::write_movie(movie);
    EXPECT_TRUE(written.ok()) << written.error().describe();
    // A write error fails the test and yields an empty file.
    return written.ok() ? written.value() : std::vector<std::uint8_t>{};
}

// Where each frame's ShowFrame ends in the uncompressed file.
std::vector<std::size_t> frame_ends(const swf::Movie& movie) {
    // read_header moves offset past the header of the uncompressed file, then each tag's written
    // size is added in tag order, so every end is the offset just after a ShowFrame; this relies
    // on write_tag giving the same bytes write_movie did.
    auto plain = swf::decompress(bytes_of(movie));
    std::size_t offset = 0;
    auto header = swf::read_header(plain.value(), offset);
    EXPECT_TRUE(header.ok());
    std::vector<std::size_t> ends;
    for (const swf::Tag& tag : movie.tags) {
        offset += swf::write_tag(tag, movie.header.version).value().size();
        if (tag.is<swf::ShowFrame>()) ends.push_back(offset);
    }
    return ends;
}

TEST(Loading, FramesBecomePlayableOnlyOnceAllTheirBytesHaveArrived) {
    for (auto compression : {swf::Compression::None, swf::Compression::Zlib}) {
        // A chunk of 1 feeds a byte at a time, 13 splits tags at odd points, and 100000 delivers
        // the whole file in one feed.
        for (std::size_t chunk : {1u, 13u, 100000u}) {
            SCOPED_TRACE((compression == swf::Compression::Zlib ? "CWS, chunk " : "FWS, chunk ") +
                         std::to_string(chunk));
            swf::Movie movie = three_frames(compression);
            std::vector<std::uint8_t> file = bytes_of(movie);
            std::vector<std::size_t> ends = frame_ends(movie);
            // Bytes 4 to 7 of the SWF header hold the uncompressed length, little-endian, for FWS
            // and CWS alike, so byte counts are compared with it, not with the compressed size.
            std::uint32_t file_length = file[4] | file[5] << 8 | file[6] << 16 | file[7] << 24;

            kit::Rig rig;
            rig.player.begin_stream();
            std::uint32_t last_loaded = 0;
            for (std::size_t at = 0; at < file.size(); at += chunk) {
                std::size_t n = std::min(chunk, file.size() - at);
                rig.player.feed(std::span(file).subspan(at, n));
                std::uint32_t loaded = rig.player.bytes_loaded();
                EXPECT_GE(loaded, last_loaded);
                last_loaded = loaded;
                // The total can only be known once the eight header bytes have arrived.
                if (loaded >= 8) {
                    EXPECT_EQ(rig.player.bytes_total(), file_length);
                }
                bool playing = rig.player.status() == player::PlayerStatus::Playing;
                // Playing starts exactly when the first frame's bytes are complete, not before.
                EXPECT_EQ(playing, loaded >= ends[0]) << "at " << loaded << " bytes";
                if (playing) {
                    std::size_t complete = 0;
                    while (complete < ends.size() && ends[complete] <= loaded) ++complete;
                    // The End tag (2 bytes) closes the last frame once it is there.
                    EXPECT_GE(rig.root().timeline->frames_loaded(), complete);
                }
            }
            // Ending the stream brings the loaded count up to the length from the header.
            rig.player.end_of_data();
            EXPECT_EQ(rig.player.bytes_loaded(), file_length);
            EXPECT_EQ(rig.player.bytes_total(), file_length);
            rig.frames(3);
            std::vector<std::string> expected = {"_level0 f1", "_level0 f2", "_level0 f3"};
            EXPECT_EQ(rig.trace, expected);
        }
    }
}

TEST(Loading, TheRootWaitsAtTheLastLoadedFrameForMoreBytes) {
    swf::Movie movie = three_frames(swf::Compression::None);
    std::vector<std::uint8_t> file = bytes_of(movie);
    std::vector<std::size_t> ends = frame_ends(movie);
    kit::Rig rig;
    rig.player.begin_stream();
    // Only the first two frames arrive: four ticks leave the root waiting at frame 2 while it
    // still asks for ticks, and one tick after the rest arrives reaches frame 3.
    rig.player.feed(std::span(file).first(ends[1]));
    rig.frames(4);
    EXPECT_EQ(rig.root().current_frame, 2);
    EXPECT_TRUE(rig.player.needs_ticks());
    rig.player.feed(std::span(file).subspan(ends[1]));
    rig.frames(1);
    EXPECT_EQ(rig.root().current_frame, 3);
}

TEST(Loading, AFileThatOverstatesItsLengthStillReportsAllLoadedAtTheEnd) {
    std::vector<std::uint8_t> file = bytes_of(three_frames(swf::Compression::None));
    std::uint32_t real = static_cast<std::uint32_t>(file.size());
    file[4] = static_cast<std::uint8_t>(file[4] + 50);  // 50 bytes more than there are
    kit::Rig rig;
    ASSERT_TRUE(rig.player.load_bytes(file).ok());
    // At the end both counts drop to the bytes actually present.
    EXPECT_EQ(rig.player.bytes_loaded(), real);
    EXPECT_EQ(rig.player.bytes_total(), real);
}

TEST(Loading, BadFilesEndInAnErrorNotACrash) {
    std::vector<std::uint8_t> good = bytes_of(three_frames(swf::Compression::Zlib));
    std::vector<std::uint8_t> corrupt_zlib = good;
    // XOR with 0x5A scrambles everything after the first 12 bytes, which leaves the header's
    // signature and length readable.
    for (std::size_t i = 12; i < corrupt_zlib.size(); ++i) corrupt_zlib[i] ^= 0x5A;
    std::vector<std::uint8_t> plain = bytes_of(three_frames(swf::Compression::None));
    std::vector<std::uint8_t> bad_tag = plain;
    // The first tag made to claim a long body that the file does not hold.
    std::size_t first_tag = 0;
    ASSERT_TRUE(swf::read_header(plain, first_tag).ok());
    // A low byte of 0xFF sets the tag's six-bit length field to all ones, which in SWF means a
    // 32-bit length follows; the resize leaves at most four bytes of body.
    bad_tag[first_tag] = 0xFF;
    bad_tag.resize(first_tag + 10);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"only a signature", {'F', 'W', 'S', 8}},
        {"absurd length", {'F', 'W', 'S', 8, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}},
        {"corrupt zlib", corrupt_zlib},
        {"cut inside the header", std::vector<std::uint8_t>(plain.begin(), plain.begin() + 10)},
        {"cut before frame 1 ends",
         std::vector<std::uint8_t>(plain.begin(), plain.begin() + first_tag + 4)},
        {"a tag longer than the file", bad_tag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Rig rig;
        swf::Status status = rig.player.load_bytes(c.bytes);
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(rig.player.status(), player::PlayerStatus::Failed);
        EXPECT_FALSE(rig.player.error().empty());
        // After failure, ticks, a key press and a mouse press must neither crash nor put anything
        // on the scene.
        rig.frames(2);  // a failed movie ignores time and input
        rig.player.key_down(65, 'a');
        rig.player.mouse_down(10, 10);
        EXPECT_TRUE(rig.player.scene().items.empty());
    }
}

TEST(Loading, AMissingFileFailsWithItsPath) {
    player::Player player;
    // The error message must contain the path that failed.
    EXPECT_FALSE(player.load_file("/nonexistent/dir/1.swf").ok());
    EXPECT_EQ(player.status(), player::PlayerStatus::Failed);
    EXPECT_NE(player.error().find("/nonexistent/dir/1.swf"), std::string::npos);
}

TEST(Loading, AFileCutAfterItsFirstFramePlaysWhatArrived) {
    swf::Movie movie = three_frames(swf::Compression::None);
    std::vector<std::uint8_t> file = bytes_of(movie);
    std::vector<std::size_t> ends = frame_ends(movie);
    kit::Rig rig;
    // The file is cut three bytes into the tags after frame 1: loading still succeeds and plays,
    // the loaded count stays below the total, and the log records the cut.
    EXPECT_TRUE(rig.player.load_bytes(std::span(file).first(ends[0] + 3)).ok());
    EXPECT_EQ(rig.player.status(), player::PlayerStatus::Playing);
    EXPECT_LT(rig.player.bytes_loaded(), rig.player.bytes_total());
    EXPECT_FALSE(rig.player.log().empty());
}

}  // namespace
