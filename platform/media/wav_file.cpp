// RIFF/WAVE output: a 44-byte header and little-endian 16-bit samples.
#include "platform/media/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace media {

namespace {

// Appends the low `bytes` bytes of `value` least significant first, so 0x0102 with 2 bytes becomes
// 02 01; higher bytes are dropped.
void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

// Writes only the four characters, leaving out the string literal's terminating null.
void put_tag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> wav_bytes(std::span<const float> interleaved, int channels, int rate) {
    // Two bytes per sample, whatever the channel count.
    const auto data_bytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    // Block align, the bytes of one frame: 4 for stereo, 2 for mono.
    const auto block = static_cast<std::uint32_t>(channels * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    // The RIFF size counts everything after its first 8 bytes: the 36 remaining header bytes plus
    // the data.
    put(out, 36 + data_bytes, 4);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    // Size of the fmt chunk body for plain PCM.
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, static_cast<std::uint32_t>(channels), 2);
    put(out, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, rate times block: 48000 Hz stereo gives 192000.
    put(out, static_cast<std::uint32_t>(rate) * block, 4);
    put(out, block, 2);
    put(out, 16, 2);
    put_tag(out, "data");
    put(out, data_bytes, 4);
    for (float s : interleaved) {
        // 1.0 maps to 32767 and -1.0 to -32767; -1.01 rounds to -33094 and clips to -32768, 1.5
        // clips to 32767.
        double v = std::clamp(std::round(static_cast<double>(s) * 32767.0), -32768.0, 32767.0);
        // Going through int16_t keeps the two's-complement bit pattern, so -1 is written as FF FF.
        put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2);
    }
    return out;
}

base::Status write_wav(const std::filesystem::path& path, std::span<const float> interleaved,
                       int channels, int rate) {
    // An empty span passes and writes a header-only file whose data size is 0.
    if (channels < 1 || rate < 1) return base::Error{"WAV: bad channel count or rate"};
    const std::vector<std::uint8_t> bytes = wav_bytes(interleaved, channels, rate);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A full disk may show only when the last buffered bytes go out.
    file.close();
    // Checked after close(), so a failed open, write or final flush all end here.
    if (!file) return base::Error{"cannot write " + path.string()};
    return base::Ok{};
}

}  // namespace media
