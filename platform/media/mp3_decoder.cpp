// MP3 decoding through libmpg123's feed interface: the whole stream is fed at once and drained.
#include "platform/media/mp3_decoder.h"

#include <mpg123.h>

#include <memory>
#include <string>

namespace media {

namespace {

// The deleter for unique_ptr, so the handle is deleted on every return path, including errors.
struct HandleCloser {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Decoder = std::unique_ptr<mpg123_handle, HandleCloser>;

// Gapless handling is turned off and info frames are ignored. format_none followed by a single
// format restricts output to the given rate and channel count as signed 16-bit samples. The first
// failing call ends the chain, and its error text is returned.
base::Result<Decoder> open_decoder(long rate, int channels) {
    int status = MPG123_OK;
    Decoder decoder(mpg123_new(nullptr, &status));
    if (!decoder) return base::error_at("MP3 decoder", mpg123_plain_strerror(status));
    mpg123_handle* mh = decoder.get();
    if (mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0) != MPG123_OK ||
        mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_IGNORE_INFOFRAME | MPG123_QUIET, 0) !=
            MPG123_OK ||
        mpg123_format_none(mh) != MPG123_OK ||
        mpg123_format(mh, rate, channels == 2 ? MPG123_STEREO : MPG123_MONO,
                      MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open_feed(mh) != MPG123_OK) {
        return base::error_at("MP3 decoder", mpg123_strerror(mh));
    }
    return decoder;
}

}  // namespace

// The first decode call is given the whole stream. Later calls pass no input and only drain
// output, 32768 bytes at a time. The loop ends when the decoder needs more input or is done, and
// NEW_FORMAT counts as progress.
base::Result<std::vector<std::int16_t>> decode_mp3(std::span<const std::uint8_t> stream, long rate,
                                                   int channels) {
    Decoder decoder = TRY(open_decoder(rate, channels));
    std::vector<std::int16_t> pcm;
    std::vector<unsigned char> chunk(32768);
    const unsigned char* input = stream.data();
    std::size_t input_size = stream.size();
    while (true) {
        std::size_t done = 0;
        int status =
            mpg123_decode(decoder.get(), input, input_size, chunk.data(), chunk.size(), &done);
        input = nullptr;  // fed once; later calls only drain
        input_size = 0;
        // done counts bytes, so it is halved to give whole 16-bit samples.
        auto* samples = reinterpret_cast<const std::int16_t*>(chunk.data());
        pcm.insert(pcm.end(), samples, samples + done / sizeof(std::int16_t));
        if (status == MPG123_NEED_MORE || status == MPG123_DONE) break;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
            return base::error_at("MP3 data", mpg123_strerror(decoder.get()));
        }
    }
    return pcm;
}

}  // namespace media
