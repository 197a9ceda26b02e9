// MP3 note sounds through libmpg123's feed interface.
#include "movie/notes/tools/analysis/played_note.h"

#include <mpg123.h>

#include <memory>
#include <string>

namespace notes {

namespace {

struct HandleCloser {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Decoder = std::unique_ptr<mpg123_handle, HandleCloser>;

swf::Error error(std::string message) {
    return swf::Error{"MP3 decoding: " + message, 0, ""};
}

swf::Result<Decoder> open_decoder(long rate) {
    int status = MPG123_OK;
    Decoder decoder(mpg123_new(nullptr, &status));
    if (!decoder) return error(mpg123_plain_strerror(status));
    mpg123_handle* mh = decoder.get();
    if (mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0) != MPG123_OK ||
        mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_IGNORE_INFOFRAME | MPG123_QUIET, 0) !=
            MPG123_OK ||
        mpg123_format_none(mh) != MPG123_OK ||
        mpg123_format(mh, rate, MPG123_MONO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open_feed(mh) != MPG123_OK) {
        return error(mpg123_strerror(mh));
    }
    return decoder;
}

}  // namespace

swf::Result<PlayedNote> play_note_sound(const swf::DefineSound& sound) {
    if (sound.format.format != swf::SoundFormat::Mp3 || sound.format.stereo ||
        !sound.format.is_16_bit) {
        return error("not a 16-bit mono MP3 sound");
    }
    if (sound.data.size() < 2) return error("no SeekSamples");
    auto seek = static_cast<std::int16_t>(sound.data[0] | (sound.data[1] << 8));
    if (seek < 0) return error("negative SeekSamples");

    Decoder decoder = SWF_TRY(open_decoder(sound.format.sample_rate()));
    std::vector<std::int16_t> decoded;
    std::vector<unsigned char> chunk(16384);
    const unsigned char* input = sound.data.data() + 2;
    std::size_t input_size = sound.data.size() - 2;
    while (true) {
        std::size_t done = 0;
        int status =
            mpg123_decode(decoder.get(), input, input_size, chunk.data(), chunk.size(), &done);
        input = nullptr;  // fed once; later calls only drain
        input_size = 0;
        auto* pcm = reinterpret_cast<const std::int16_t*>(chunk.data());
        decoded.insert(decoded.end(), pcm, pcm + done / sizeof(std::int16_t));
        if (status == MPG123_NEED_MORE || status == MPG123_DONE) break;
        if (status == MPG123_NEW_FORMAT || status == MPG123_OK) continue;
        return error(mpg123_strerror(decoder.get()));
    }
    std::size_t first = static_cast<std::size_t>(seek);
    if (decoded.size() < first + sound.sample_count) {
        return error("stream decodes to " + std::to_string(decoded.size()) +
                     " samples, fewer than " + std::to_string(first + sound.sample_count));
    }
    PlayedNote note;
    auto to_float = [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; };
    for (std::size_t i = first; i < decoded.size(); ++i) {
        (i < first + sound.sample_count ? note.samples : note.after)
            .push_back(to_float(decoded[i]));
    }
    return note;
}

}  // namespace notes
