// Note sounds decoded by the player's own MP3 decoder.
#include "movie/notes/tools/analysis/played_note.h"

#include <string>

#include "platform/media/mp3_decoder.h"

namespace notes {

namespace {

base::Error error(std::string message) {
    return base::Error{"MP3 decoding: " + message};
}

}  // namespace

base::Result<PlayedNote> play_note_sound(const swf::DefineSound& sound) {
    // Only the coding, stereo and width flags are checked here. The rate goes to the decoder as it
    // stands.
    if (sound.format.format != swf::SoundFormat::Mp3 || sound.format.stereo ||
        !sound.format.is_16_bit) {
        return error("not a 16-bit mono MP3 sound");
    }
    if (sound.data.size() < 2) return error("no SeekSamples");
    // The two bytes are read little-endian as a signed 16-bit value, so any high byte of 0x80 or
    // more makes it negative, and it is rejected.
    auto seek = static_cast<std::int16_t>(sound.data[0] | (sound.data[1] << 8));
    if (seek < 0) return error("negative SeekSamples");

    auto stream =
        media::decode_mp3(std::span(sound.data).subspan(2), sound.format.sample_rate(), 1);
    if (!stream) return stream.error();
    const std::vector<std::int16_t>& decoded = *stream;
    std::size_t first = static_cast<std::size_t>(seek);
    // The stream must cover the skipped samples plus SampleCount. For example, seek 576 and count
    // 10000 need at least 10576 decoded samples.
    if (decoded.size() < first + sound.sample_count) {
        return error("stream decodes to " + std::to_string(decoded.size()) +
                     " samples, fewer than " + std::to_string(first + sound.sample_count));
    }
    PlayedNote note;
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    auto to_float = [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; };
    // Samples before the seek are dropped. The next SampleCount go to samples, and anything beyond
    // goes to after.
    for (std::size_t i = first; i < decoded.size(); ++i) {
        (i < first + sound.sample_count ? note.samples : note.after)
            .push_back(to_float(decoded[i]));
    }
    return note;
}

}  // namespace notes
