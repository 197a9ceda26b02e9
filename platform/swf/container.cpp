// The file signature, its limits, and zlib inflation piece by piece.
#include "platform/swf/container.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace swf {

namespace {
constexpr std::size_t kInflateChunk = 64 * 1024;
constexpr std::size_t kSmallestRoom = 4 * 1024;
}  // namespace

Result<Signature> read_signature(std::span<const std::uint8_t> first_bytes) {
    // The offset reports how many bytes were given.
    if (first_bytes.size() < kSignatureSize) {
        return Error{"file shorter than the 8-byte SWF header", first_bytes.size(), {}};
    }
    const auto* s = first_bytes.data();
    // ZWS is checked first, so LZMA files get their own message rather than "not a SWF file".
    if (std::memcmp(s, "ZWS", 3) == 0) {
        return Error{"LZMA-compressed files are not supported", 0, {}};
    }
    const bool compressed = std::memcmp(s, "CWS", 3) == 0;
    if (!compressed && std::memcmp(s, "FWS", 3) != 0) return Error{"not a SWF file", 0, {}};
    Signature signature;
    signature.compression = compressed ? Compression::Zlib : Compression::None;
    // Byte 3 is the version. Bytes 4..7 are FileLength, little-endian.
    signature.version = s[3];
    signature.file_length =
        static_cast<std::uint32_t>(s[4]) | (static_cast<std::uint32_t>(s[5]) << 8) |
        (static_cast<std::uint32_t>(s[6]) << 16) | (static_cast<std::uint32_t>(s[7]) << 24);
    // Offset 4 points at the FileLength field.
    if (signature.file_length < kMinFileLength) {
        return Error{
            "FileLength " + std::to_string(signature.file_length) + " is below the smallest movie",
            4,
            {}};
    }
    if (signature.file_length > kMaxFileLength) {
        return Error{"FileLength " + std::to_string(signature.file_length) +
                         " is implausible (more than " + std::to_string(kMaxFileLength) + " bytes)",
                     4,
                     {}};
    }
    return signature;
}

std::size_t header_size(std::uint8_t first_rectangle_byte) {
    // The top 5 bits of the rectangle's first byte are its per-field width, followed by four
    // fields. The 4 added bytes are the frame rate and the frame count. For example, 0x78 gives
    // width 15, 5+60 = 65 bits, which is 9 bytes, so 8+9+4 = 21.
    const std::size_t rectangle_bits = 5 + 4 * (first_rectangle_byte >> 3);
    return kSignatureSize + (rectangle_bits + 7) / 8 + 4;
}

// ---- Inflater ----

struct Inflater::Stream {
    z_stream z{};
    bool ready = false;
    // ready records whether inflateInit succeeded. Only an initialized stream is ended, and
    // inflate() reports an error when it is not ready.
    Stream() { ready = inflateInit(&z) == Z_OK; }
    ~Stream() {
        if (ready) inflateEnd(&z);
    }
};

Inflater::Inflater() : stream_(std::make_unique<Stream>()) {}
Inflater::~Inflater() = default;

std::size_t Inflater::consumed() const {
    // total_in counts every compressed byte zlib has taken since the stream started.
    return stream_->z.total_in;
}

Result<Inflater::Progress> Inflater::inflate(std::span<const std::uint8_t> input,
                                             std::vector<std::uint8_t>& out, std::size_t limit) {
    if (!stream_->ready) return Error{"zlib could not start", out.size(), {}};
    // After the end, calls return Ended without touching zlib.
    if (ended_) return Progress::Ended;
    z_stream& z = stream_->z;
    // zlib's next_in is not const, but inflate only reads through it.
    z.next_in = const_cast<Bytef*>(input.data());
    z.avail_in = static_cast<uInt>(input.size());
    for (;;) {
        // At the limit, one byte of room shows whether the stream holds more output.
        const bool at_limit = out.size() >= limit;
        std::uint8_t probe = 0;
        const std::size_t before = out.size();
        // Room in proportion to the input: a few bytes in need not clear a whole chunk.
        const std::size_t wanted =
            std::clamp<std::size_t>(std::size_t{z.avail_in} * 4, kSmallestRoom, kInflateChunk);
        // For example, 100 input bytes want 400 bytes of room, clamped up to 4096 and capped by
        // what the limit allows. At the limit, the single byte goes into probe and is never kept
        // in out.
        const std::size_t room = at_limit ? 1 : std::min(wanted, limit - before);
        if (!at_limit) out.resize(before + room);
        z.next_out = at_limit ? &probe : out.data() + before;
        z.avail_out = static_cast<uInt>(room);
        const int status = ::inflate(&z, Z_NO_FLUSH);
        const std::size_t produced = room - z.avail_out;
        // out is trimmed back so it holds only the bytes actually produced.
        if (!at_limit) out.resize(before + produced);
        // Any byte produced at the limit means the stream holds more than limit bytes.
        if (at_limit && produced > 0) return Progress::OverLimit;
        if (status == Z_STREAM_END) {
            ended_ = true;
            return Progress::Ended;
        }
        // Z_BUF_ERROR is zlib's report that no progress was possible.
        if (status == Z_BUF_ERROR) return Progress::NeedsInput;  // no progress without input
        if (status != Z_OK) {
            const std::string message = z.msg != nullptr ? z.msg : "";
            return Error{"damaged compressed data" + (message.empty() ? "" : ": " + message),
                         out.size(),
                         {}};
        }
        // zlib may hold more output even when every input byte is taken: go round until it
        // reports no progress.
        if (z.avail_in == 0 && z.avail_out > 0) return Progress::NeedsInput;
    }
}

}  // namespace swf
