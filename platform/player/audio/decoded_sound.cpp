// Decoding DefineSound data: MP3 through the media library's decoder, PCM directly.
#include "platform/player/audio/decoded_sound.h"

#include <algorithm>
#include <span>
#include <string>

#include "platform/media/mp3_decoder.h"

namespace player {

namespace {

// Prefixes the message with the sound's id.
swf::Error error(const swf::DefineSound& sound, std::string message) {
    return swf::Error{"sound " + std::to_string(sound.id) + ": " + std::move(message), 0,
                      "DefineSound"};
}

swf::Result<DecodedSound> decode_mp3(const swf::DefineSound& sound, int channels, int rate) {
    // The MP3 data starts with a little-endian signed 16-bit SeekSamples count before the stream
    // itself.
    if (sound.data.size() < 2) return error(sound, "MP3 data without SeekSamples");
    // Bytes 40 00 give 64; FF FF gives -1.
    auto seek = static_cast<std::int16_t>(sound.data[0] | (sound.data[1] << 8));
    auto decoded_stream = media::decode_mp3(std::span(sound.data).subspan(2), rate, channels);
    if (!decoded_stream) return error(sound, decoded_stream.error().message);
    const std::vector<std::int16_t>& pcm = *decoded_stream;
    DecodedSound decoded{rate, channels, {}};
    // A negative seek counts as 0. Seek counts frames, so it is scaled to an interleaved index: 64
    // in stereo skips 128 samples.
    const std::size_t first = static_cast<std::size_t>(std::max<int>(seek, 0)) * channels;
    const std::size_t wanted = static_cast<std::size_t>(sound.sample_count) * channels;
    // A seek at or past the decoded end leaves no samples, and the result is still a success.
    if (first < pcm.size()) {
        // At most SampleCount frames, fewer when the stream ran short.
        std::size_t count = std::min(wanted, pcm.size() - first);
        decoded.samples.resize(count);
        // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just below 1.
        for (std::size_t i = 0; i < count; ++i) decoded.samples[i] = pcm[first + i] / 32768.0f;
    }
    return decoded;
}

swf::Result<DecodedSound> decode_pcm(const swf::DefineSound& sound, int channels, int rate) {
    const bool wide = sound.format.is_16_bit;
    // One mono 8-bit frame is 1 byte; one stereo 16-bit frame is 4.
    const std::size_t bytes_per_frame = static_cast<std::size_t>(channels) * (wide ? 2 : 1);
    // Limited by the bytes actually present, so the reads below stay inside the data; a trailing
    // partial frame is ignored.
    const std::size_t frames =
        std::min<std::size_t>(sound.sample_count, sound.data.size() / bytes_per_frame);
    DecodedSound decoded{rate, channels, std::vector<float>(frames * channels)};
    for (std::size_t i = 0; i < decoded.samples.size(); ++i) {
        if (wide) {
            // Each sample is two little-endian bytes at 2*i, since samples holds frames*channels
            // entries.
            auto v = static_cast<std::int16_t>(sound.data[2 * i] | (sound.data[2 * i + 1] << 8));
            decoded.samples[i] = v / 32768.0f;
        } else {
            // 8-bit PCM is unsigned with 128 as silence: 0 gives -1.0, 255 gives about 0.992.
            decoded.samples[i] = (static_cast<int>(sound.data[i]) - 128) / 128.0f;
        }
    }
    return decoded;
}

}  // namespace

swf::Result<DecodedSound> decode_sound(const swf::DefineSound& sound) {
    const int channels = sound.format.stereo ? 2 : 1;
    // The MP3 decoder is asked for exactly this rate and channel count, so both codecs yield the
    // format's rate.
    const int rate = static_cast<int>(sound.format.sample_rate());
    switch (sound.format.format) {
        case swf::SoundFormat::Mp3:
            return decode_mp3(sound, channels, rate);
        // Native-endian data was written by little-endian machines in practice.
        case swf::SoundFormat::UncompressedNativeEndian:
        case swf::SoundFormat::UncompressedLittleEndian:
            return decode_pcm(sound, channels, rate);
        // Any other codec yields an error naming its numeric code.
        default:
            return error(sound, "codec " + std::to_string(static_cast<int>(sound.format.format)) +
                                    " is not supported");
    }
}

}  // namespace player
