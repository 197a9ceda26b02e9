// Inputs kept from fuzzing the reader: each must read to a value that writes back and reads the
// same, or to an error with a message; never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/swf/reader.h"
#include "platform/swf/writer.h"

namespace swf {
namespace {

// Reads the file byte for byte through istreambuf_iterator, so binary content is kept as it is; a
// path that cannot be opened gives an empty vector.
std::vector<std::uint8_t> load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegressions, EveryKeptInputGivesAValueOrAnError) {
    std::filesystem::path folder =
        std::filesystem::path(KEYPIANO_SOURCE_DIR) / "tests/platform/swf/fuzz_regressions";
    // inputs counts the .bin files seen; values counts successful whole-movie reads plus each tag
    // read in the raw-stream pass, so either path can make it non-zero.
    std::size_t inputs = 0, values = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".bin") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++inputs;
        auto bytes = load(entry.path());
        auto movie = read_movie(bytes);
        if (movie.ok()) {
            ++values;
            auto written = write_movie(*movie);
            ASSERT_TRUE(written.ok()) << written.error().describe();
            auto again = read_movie(*written);
            ASSERT_TRUE(again.ok()) << again.error().describe();
            // The reread header carries the length of the file just written, which can differ from
            // what the kept input claimed, so that one field is copied over before every other
            // field must match.
            movie->header.file_length = again->header.file_length;
            EXPECT_TRUE(*again == *movie);
        } else {
            EXPECT_FALSE(movie.error().message.empty());
        }
        // The same bytes as a tag stream, the first byte giving the version.
        std::size_t offset = 1;
        while (offset < bytes.size()) {
            auto next = read_tag(bytes, offset, bytes[0]);
            if (!next.ok()) {
                EXPECT_FALSE(next.error().message.empty());
                // The reported position must lie between the start of the failing tag and the end
                // of the input.
                EXPECT_GE(next.error().offset, offset);
                EXPECT_LE(next.error().offset, bytes.size());
                break;
            }
            // An empty optional means only part of a tag remains, which ends the walk without an
            // error.
            if (!next->has_value()) break;
            ++values;
            // Code 0 is skipped; every other tag must come back unchanged through write_tag and a
            // read at offset 0.
            if ((*next)->code != 0) {
                auto written = write_tag((*next)->tag, bytes[0]);
                ASSERT_TRUE(written.ok()) << written.error().describe();
                auto again = read_tag(*written, 0, bytes[0]);
                ASSERT_TRUE(again.ok() && again->has_value());
                EXPECT_TRUE((*again)->tag == (*next)->tag);
            }
            offset += (*next)->size;
        }
    }
    // A wrong or empty folder would otherwise pass with nothing checked.
    EXPECT_GE(inputs, 16u);
    EXPECT_GT(values, 0u);
}

}  // namespace
}  // namespace swf
