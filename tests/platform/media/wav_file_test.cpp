// WAV files: the header fields and the samples as rounded, clipped 16-bit values.
#include "platform/media/wav_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace media {
namespace {

TEST(WavWriter, WritesAHeaderAndTheSamples) {
    auto path = std::filesystem::temp_directory_path() / "keypiano-audio-test.wav";
    // Four samples over two channels make two frames, 8 data bytes; with a full scale of 32767,
    // 0.5 gives 16383.5, which rounds to 16384, and 1.5 clips to 32767.
    std::vector<float> stereo = {0.5f, -0.5f, 1.5f, -1.0f};
    ASSERT_TRUE(write_wav(path, stereo, 2, 48000).ok());
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path);
    // 44 header bytes plus the 8 data bytes.
    ASSERT_EQ(bytes.size(), 44u + 8);
    // Header fields are little-endian, so the low byte comes first.
    auto u16 = [&](std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own 8 bytes: the tag and the size field.
    EXPECT_EQ(u32(4), 44 + 8 - 8);
    EXPECT_EQ(u16(22), 2);      // channels
    EXPECT_EQ(u32(24), 48000);  // rate
    EXPECT_EQ(u32(40), 8);      // data bytes
    EXPECT_EQ(static_cast<std::int16_t>(u16(44)), 16384);
    EXPECT_EQ(static_cast<std::int16_t>(u16(46)), -16384);
    EXPECT_EQ(static_cast<std::int16_t>(u16(48)), 32767);  // clipped
    EXPECT_EQ(static_cast<std::int16_t>(u16(50)), -32767);
    // A file that cannot be created gives a failed result.
    EXPECT_FALSE(write_wav("/nonexistent-dir/x.wav", stereo, 2, 48000).ok());
}

}  // namespace
}  // namespace media
