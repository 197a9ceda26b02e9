// RIFF/WAVE writer for one channel of 16-bit samples.
#include "movie/notes/tools/analysis/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace notes {

namespace {

// Values go out little-endian, as RIFF requires. put32 writes the low half first.
void put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::vector<char>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}
// Exactly four characters are copied, with no terminator, so each tag passed must be four
// characters long.
void put_text(std::vector<char>& out, const char* text) {
    out.insert(out.end(), text, text + 4);
}

}  // namespace

swf::Status write_wav(const std::filesystem::path& path, std::span<const float> samples, int rate) {
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> out;
    put_text(out, "RIFF");
    // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk (8 + 16) and the
    // data header (8), 36 bytes in all, plus the sample data.
    put32(out, 36 + data_bytes);
    put_text(out, "WAVE");
    put_text(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // one channel
    put32(out, static_cast<std::uint32_t>(rate));
    // Byte rate is rate times 2 bytes per frame, so 11025 Hz gives 22050. Block align 2 and 16
    // bits per sample follow.
    put32(out, static_cast<std::uint32_t>(rate) * 2);
    put16(out, 2);
    put16(out, 16);
    put_text(out, "data");
    put32(out, data_bytes);
    for (float s : samples) {
        // Samples are scaled by 32767, rounded and clamped: 1.0 gives 32767, -1.0 gives -32767,
        // and 1.2 (39320) is clamped to 32767.
        double v = std::clamp(std::round(static_cast<double>(s) * 32767.0), -32768.0, 32767.0);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    std::ofstream file(path, std::ios::binary);
    // The whole file goes out in one write. If the file could not be opened, this write fails too.
    if (!file.write(out.data(), static_cast<std::streamsize>(out.size()))) {
        return swf::Error{"cannot write " + path.string(), 0, ""};
    }
    return swf::Ok{};
}

}  // namespace notes
