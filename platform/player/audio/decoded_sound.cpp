// Decoding DefineSound data: MP3 through libmpg123's feed interface, PCM directly.
#include "platform/player/audio/decoded_sound.h"

#include <mpg123.h>

#include <algorithm>
#include <memory>
#include <string>

namespace player {

namespace {

swf::Error error(const swf::DefineSound& sound, std::string message) {
    return swf::Error{"sound " + std::to_string(sound.id) + ": " + std::move(message), 0,
                      "DefineSound"};
}

struct HandleCloser {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

swf::Result<DecodedSound> decode_mp3(const swf::DefineSound& sound, int channels, int rate) {
    if (sound.data.size() < 2) return error(sound, "MP3 data without SeekSamples");
    auto seek = static_cast<std::int16_t>(sound.data[0] | (sound.data[1] << 8));
    int status = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleCloser> decoder(mpg123_new(nullptr, &status));
    if (!decoder) return error(sound, mpg123_plain_strerror(status));
    mpg123_handle* mh = decoder.get();
    if (mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0) != MPG123_OK ||
        mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_IGNORE_INFOFRAME | MPG123_QUIET, 0) !=
            MPG123_OK ||
        mpg123_format_none(mh) != MPG123_OK ||
        mpg123_format(mh, rate, channels == 2 ? MPG123_STEREO : MPG123_MONO,
                      MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open_feed(mh) != MPG123_OK) {
        return error(sound, mpg123_strerror(mh));
    }
    std::vector<std::int16_t> pcm;
    std::vector<unsigned char> chunk(32768);
    const unsigned char* input = sound.data.data() + 2;
    std::size_t input_size = sound.data.size() - 2;
    while (true) {
        std::size_t done = 0;
        status = mpg123_decode(mh, input, input_size, chunk.data(), chunk.size(), &done);
        input = nullptr;  // the whole stream is fed at once; later calls drain it
        input_size = 0;
        auto* samples = reinterpret_cast<const std::int16_t*>(chunk.data());
        pcm.insert(pcm.end(), samples, samples + done / sizeof(std::int16_t));
        if (status == MPG123_NEED_MORE || status == MPG123_DONE) break;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
            return error(sound, std::string("MP3 data: ") + mpg123_strerror(mh));
        }
    }
    DecodedSound decoded{rate, channels, {}};
    const std::size_t first = static_cast<std::size_t>(std::max<int>(seek, 0)) * channels;
    const std::size_t wanted = static_cast<std::size_t>(sound.sample_count) * channels;
    if (first < pcm.size()) {
        std::size_t count = std::min(wanted, pcm.size() - first);
        decoded.samples.resize(count);
        for (std::size_t i = 0; i < count; ++i) decoded.samples[i] = pcm[first + i] / 32768.0f;
    }
    return decoded;
}

swf::Result<DecodedSound> decode_pcm(const swf::DefineSound& sound, int channels, int rate) {
    const bool wide = sound.format.is_16_bit;
    const std::size_t bytes_per_frame = static_cast<std::size_t>(channels) * (wide ? 2 : 1);
    const std::size_t frames =
        std::min<std::size_t>(sound.sample_count, sound.data.size() / bytes_per_frame);
    DecodedSound decoded{rate, channels, std::vector<float>(frames * channels)};
    for (std::size_t i = 0; i < decoded.samples.size(); ++i) {
        if (wide) {
            auto v = static_cast<std::int16_t>(sound.data[2 * i] | (sound.data[2 * i + 1] << 8));
            decoded.samples[i] = v / 32768.0f;
        } else {
            decoded.samples[i] = (static_cast<int>(sound.data[i]) - 128) / 128.0f;
        }
    }
    return decoded;
}

}  // namespace

swf::Result<DecodedSound> decode_sound(const swf::DefineSound& sound) {
    const int channels = sound.format.stereo ? 2 : 1;
    const int rate = static_cast<int>(sound.format.sample_rate());
    switch (sound.format.format) {
        case swf::SoundFormat::Mp3:
            return decode_mp3(sound, channels, rate);
        // Native-endian data was written by little-endian machines in practice.
        case swf::SoundFormat::UncompressedNativeEndian:
        case swf::SoundFormat::UncompressedLittleEndian:
            return decode_pcm(sound, channels, rate);
        default:
            return error(sound, "codec " + std::to_string(static_cast<int>(sound.format.format)) +
                                    " is not supported");
    }
}

}  // namespace player
