// A small reader of 16-bit PCM WAV files of the tests' own: the interleaved samples as floats in
// -1..1, the channel count and the rate; an error text when the file is not such a file.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace wav_reader {

struct ReadWav {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<float> samples;
    std::string error;
};

inline ReadWav read_wav(const std::vector<std::uint8_t>& file) {
    ReadWav wav;
    const auto u16 = [&](std::size_t at) { return std::uint32_t(file[at] | file[at + 1] << 8); };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    const auto tag = [&](std::size_t at, const char* name) {
        return at + 4 <= file.size() && std::memcmp(&file[at], name, 4) == 0;
    };
    if (!tag(0, "RIFF") || !tag(8, "WAVE")) return wav.error = "not a RIFF WAVE file", wav;
    bool format_seen = false;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (body + size > file.size()) return wav.error = "a chunk runs past the end", wav;
        if (tag(at, "fmt ") && size >= 16) {
            if (u16(body) != 1) return wav.error = "not PCM", wav;
            wav.channels = int(u16(body + 2));
            wav.rate = int(u32(body + 4));
            wav.bits = int(u16(body + 14));
            format_seen = true;
        } else if (tag(at, "data")) {
            if (!format_seen || wav.bits != 16) return wav.error = "not 16-bit PCM", wav;
            for (std::size_t i = body; i + 1 < body + size; i += 2) {
                wav.samples.push_back(float(std::int16_t(u16(i))) / 32768.0f);
            }
            return wav;
        }
        at = body + size + (size & 1);
    }
    wav.error = "no data chunk";
    return wav;
}

}  // namespace wav_reader
