// MP3 encoding of a note with LAME: average bit rate pinned to 16 kbit/s at both ends, which
// (unlike constant bit rate) never sets the padding bit, so every frame is 104 bytes.
#include "movie/notes/mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "movie/notes/note_format.h"

namespace notes {

namespace {

// Lets unique_ptr call lame_close, so every early return after lame_init releases the encoder.
struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using Lame = std::unique_ptr<lame_global_flags, LameCloser>;

base::Error error(std::string message) {
    return base::Error{"MP3 encoding: " + message};
}

// Full scale 1.0 maps to 32767, and values beyond ±1 are clamped: 1.2 gives 39320 after rounding,
// then 32767; -1.0 gives -32767.
std::int16_t to_pcm(float x) {
    double scaled = std::round(static_cast<double>(x) * 32767.0);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

// Each setter's nonzero return is counted, so all settings are tried before one message is
// returned; lame_init_params then checks the combination. Mean, minimum and maximum all at 16 with
// a hard minimum hold the rate at 16 kbit/s.
base::Status configure(lame_global_flags* lame) {
    int failures = 0;
    failures += lame_set_in_samplerate(lame, kSampleRate) != 0;
    failures += lame_set_out_samplerate(lame, kSampleRate) != 0;
    failures += lame_set_num_channels(lame, 1) != 0;
    failures += lame_set_mode(lame, MONO) != 0;
    failures += lame_set_VBR(lame, vbr_abr) != 0;
    failures += lame_set_VBR_mean_bitrate_kbps(lame, 16) != 0;
    failures += lame_set_VBR_min_bitrate_kbps(lame, 16) != 0;
    failures += lame_set_VBR_max_bitrate_kbps(lame, 16) != 0;
    failures += lame_set_VBR_hard_min(lame, 1) != 0;
    // No Xing/Info header frame is written, so the stream holds only the audio frames that
    // check_frames counts.
    failures += lame_set_bWriteVbrTag(lame, 0) != 0;
    failures += lame_set_original(lame, 0) != 0;
    failures += lame_set_copyright(lame, 0) != 0;
    failures += lame_set_error_protection(lame, 0) != 0;
    failures += lame_set_lowpassfreq(lame, static_cast<int>(kBandLimitHz)) != 0;
    if (failures != 0) return error("encoder rejected a setting");
    if (lame_init_params(lame) < 0) return error("encoder rejected the settings");
    return base::Ok{};
}

// For 58 frames of 104 bytes the stream must be exactly 6032 bytes, and each 104-byte step must
// start with kFrameHeader byte for byte.
base::Status check_frames(const std::vector<std::uint8_t>& stream) {
    if (stream.size() != kFrameCount * kFrameBytes) {
        return error("stream of " + std::to_string(stream.size()) + " bytes, expected " +
                     std::to_string(kFrameCount) + " frames of " + std::to_string(kFrameBytes));
    }
    for (std::size_t offset = 0; offset < stream.size(); offset += kFrameBytes) {
        if (std::memcmp(stream.data() + offset, kFrameHeader, sizeof kFrameHeader) != 0) {
            return error("unexpected frame header at byte " + std::to_string(offset));
        }
    }
    return base::Ok{};
}

}  // namespace

base::Result<std::vector<std::uint8_t>> encode_note_mp3(std::span<const float> note) {
    if (note.size() != kNoteSamples) {
        return error("a note has " + std::to_string(kNoteSamples) + " samples, not " +
                     std::to_string(note.size()));
    }
    Lame lame(lame_init());
    if (!lame) return error("cannot start the encoder");
    TRY(configure(lame.get()));

    // 528 + 30528 + 1152 = 32208 zero samples; the note is written in after the lead silence.
    std::vector<std::int16_t> pcm(kLeadPadding + kNoteSamples + kTailPadding, 0);
    std::transform(note.begin(), note.end(), pcm.begin() + kLeadPadding, to_pcm);

    // Worst case buffer size as the encoder documents it: 1.25 × samples + 7200.
    std::vector<std::uint8_t> stream(pcm.size() * 5 / 4 + 7200);
    // The same buffer serves as left and right because the encoder is set to one channel. For
    // 32208 samples the buffer holds 40260 + 7200 = 47460 bytes.
    int written =
        lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                           stream.data(), static_cast<int>(stream.size()));
    if (written < 0) return error("encoder failed (" + std::to_string(written) + ")");
    // Flush writes the encoder's remaining frames after those already written, into the space left
    // in the same buffer; resize then drops the unused tail.
    int flushed = lame_encode_flush(lame.get(), stream.data() + written,
                                    static_cast<int>(stream.size()) - written);
    if (flushed < 0) return error("encoder failed to flush (" + std::to_string(flushed) + ")");
    stream.resize(static_cast<std::size_t>(written + flushed));
    // Any change in output length or frame header becomes an error instead of a malformed note
    // sound.
    TRY(check_frames(stream));
    return stream;
}

}  // namespace notes
