// Whole files: the 8-byte file header, zlib compression, the movie header and the tag stream.
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/swf/bit_reader.h"
#include "platform/swf/container.h"
#include "platform/swf/reader.h"
#include "platform/swf/tag_io.h"
#include "platform/swf/writer.h"

namespace swf {

namespace {

// zlib cannot expand data by more than about 1032:1: a FileLength beyond that for the bytes at
// hand is a damaged or hostile header, not a reason to allocate.
constexpr std::uint64_t kMaxInflateRatio = 1032;

// Assembles a little-endian 32-bit value from the four bytes at `at`. For example, bytes 10 27 00
// 00 (hex) give 0x2710, which is 10000. read_header checks that the buffer holds at least 8 bytes
// before it reads at offset 4.
std::uint32_t load_u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Compares only the first three bytes. Input shorter than that never matches, so nothing is read
// past its end.
bool signature_is(std::span<const std::uint8_t> file, const char* sig) {
    return file.size() >= 3 && std::memcmp(file.data(), sig, 3) == 0;
}

Result<std::vector<std::uint8_t>> inflate_body(std::span<const std::uint8_t> file,
                                               std::uint32_t file_length) {
    std::vector<std::uint8_t> out;
    // Reserving FileLength bytes up front is bounded by decompress, which rejects implausible
    // lengths before it calls this function.
    out.reserve(file_length);
    // The signature bytes are copied as they stand and the first letter is changed, so "CWS"
    // becomes "FWS" and the result reads as an uncompressed file. Because those bytes are already
    // in `out`, out.size() is directly comparable with FileLength, which includes the header.
    out.assign(file.begin(), file.begin() + kSignatureSize);
    out[0] = 'F';
    Inflater inflater;
    // Inflates everything after the signature and stops once `out` reaches file_length bytes. TRY
    // passes any error from the inflater straight back to the caller.
    const auto progress = TRY(inflater.inflate(file.subspan(kSignatureSize), out, file_length));
    const std::size_t produced = out.size();
    // The error offsets in these cases are positions in the uncompressed output, which equals the
    // number of bytes produced so far.
    switch (progress) {
        case Inflater::Progress::OverLimit:
            return Error{"compressed data is longer than FileLength " + std::to_string(file_length),
                         produced,
                         {}};
        case Inflater::Progress::NeedsInput:
            return Error{"compressed data ends after " + std::to_string(produced) + " of " +
                             std::to_string(file_length) + " bytes",
                         produced,
                         {}};
        case Inflater::Progress::Ended:
            break;
    }
    // The zlib stream ended cleanly but produced fewer bytes than FileLength claims.
    if (produced != file_length) {
        return Error{"compressed data holds " + std::to_string(produced) +
                         " bytes but FileLength says " + std::to_string(file_length),
                     produced,
                     {}};
    }
    // `consumed` is a position in the compressed file. Any bytes left after the end of the zlib
    // stream are reported at that position.
    const std::size_t consumed = kSignatureSize + inflater.consumed();
    if (consumed != file.size()) {
        return Error{
            std::to_string(file.size() - consumed) + " bytes after the end of the compressed data",
            consumed,
            {}};
    }
    return out;
}

}  // namespace

Result<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> file) {
    // read_signature supplies the compression kind and FileLength. An uncompressed file is copied,
    // and a compressed one is bounded and then inflated.
    const Signature signature = TRY(read_signature(file));
    const std::uint32_t file_length = signature.file_length;
    if (signature.compression == Compression::None) {
        // An uncompressed file must be exactly FileLength bytes long. The error offset is the
        // shorter of the two lengths, which is where the two disagree.
        if (file.size() != file_length)
            return Error{"file is " + std::to_string(file.size()) + " bytes but FileLength says " +
                             std::to_string(file_length),
                         std::min<std::size_t>(file.size(), file_length),
                         {}};
        return std::vector<std::uint8_t>(file.begin(), file.end());
    }
    // This is the largest output zlib could plausibly produce from the body at hand. For example,
    // a 1,000-byte body allows 1,032,064 bytes plus the signature bytes; anything more is refused
    // before any allocation.
    const std::uint64_t bound =
        kSignatureSize + (file.size() - kSignatureSize) * kMaxInflateRatio + 64;
    if (file_length > bound)
        return Error{"FileLength " + std::to_string(file_length) + " is implausible for " +
                         std::to_string(file.size()) + " compressed bytes",
                     4,
                     {}};
    return inflate_body(file, file_length);
}

Result<Header> read_header(std::span<const std::uint8_t> uncompressed, std::size_t& tags_offset) {
    if (uncompressed.size() < 8)
        return Error{"file shorter than the 8-byte SWF header", uncompressed.size(), {}};
    if (signature_is(uncompressed, "CWS"))
        return Error{"compressed file: decompress it first", 0, {}};
    // Only the uncompressed form is accepted here; read_movie and other callers must run
    // decompress first.
    if (!signature_is(uncompressed, "FWS")) return Error{"not a SWF file", 0, {}};
    Header header;
    header.compression = Compression::None;
    header.version = uncompressed[3];
    header.file_length = load_u32(uncompressed, 4);
    // The reader starts after the fixed 8 bytes. Its offset() is a position in the whole
    // uncompressed file, so it can be handed back as tags_offset unchanged.
    BitReader r(uncompressed.subspan(8), 8, header.version);
    header.frame_size = r.rect();
    header.frame_rate = r.u16();
    header.frame_count = r.u16();
    // A read past the end while taking the rectangle or the rates is reported once here, after all
    // the fields have been read.
    if (!r.ok()) return r.error();
    tags_offset = r.offset();
    return header;
}

Result<Movie> read_movie(std::span<const std::uint8_t> file) {
    auto data = TRY(decompress(file));
    std::size_t offset = 0;
    Movie movie;
    movie.header = TRY(read_header(data, offset));
    // read_header always reports None because it only sees decompressed bytes. The real
    // compression comes from the signature of the original file.
    movie.header.compression = signature_is(file, "CWS") ? Compression::Zlib : Compression::None;
    for (;;) {
        auto next = TRY(detail::read_tag_at(data, offset, movie.header.version, 0));
        // With no tag, the data ran out. If the offset is exactly at the end, the End tag is
        // missing; otherwise the last tag is cut short.
        if (!next) {
            return Error{
                offset == data.size() ? "file ends without an End tag" : "file ends inside a tag",
                offset,
                {}};
        }
        offset += next->size;
        // The End tag is consumed but not stored, which matches Movie::tags.
        if (next->code == 0) break;
        movie.tags.push_back(std::move(next->tag));
    }
    if (offset != data.size())
        return Error{std::to_string(data.size() - offset) + " bytes after the End tag", offset, {}};
    return movie;
}

Result<std::vector<std::uint8_t>> write_movie(const Movie& movie) {
    const Header& header = movie.header;
    BitWriter w(header.version);
    w.bytes({reinterpret_cast<const std::uint8_t*>(header.compression == Compression::Zlib ? "CWS"
                                                                                           : "FWS"),
             3});
    w.u8(header.version);
    // The placeholder is overwritten once the full uncompressed size is known.
    w.u32(0);  // FileLength, patched below
    w.rect(header.frame_size);
    w.u16(header.frame_rate);
    w.u16(header.frame_count);
    if (!w.ok()) return w.error();
    for (const Tag& tag : movie.tags) {
        std::size_t at = w.size();
        Status status = detail::write_tag_to(w, tag);
        if (!status.ok()) {
            Error error = status.error();
            // The tag writer's error offset is shifted by where the tag begins, so it becomes a
            // position in the movie.
            error.offset += at;
            return error;
        }
    }
    // Code 0 with length 0 packs into a single zero u16.
    w.u16(0);  // End
    auto bytes = w.take();
    if (bytes.size() > 0xFFFFFFFFu) return Error{"movie above 4 GB", 0, {}};
    // FileLength is the uncompressed length. It is patched before compression, so a compressed
    // file carries it too.
    BitWriter::patch_u32_in(bytes, 4, static_cast<std::uint32_t>(bytes.size()));
    if (header.compression != Compression::Zlib) return bytes;
    // Only the body after the first 8 bytes is compressed, and the header bytes are copied as they
    // are. compressBound gives the worst-case output size; compress2 replaces `capacity` with the
    // size it actually produced.
    uLongf capacity = compressBound(static_cast<uLong>(bytes.size() - 8));
    std::vector<std::uint8_t> out(8 + capacity);
    std::copy_n(bytes.begin(), 8, out.begin());
    if (compress2(out.data() + 8, &capacity, bytes.data() + 8, static_cast<uLong>(bytes.size() - 8),
                  Z_BEST_COMPRESSION) != Z_OK)
        return Error{"zlib could not compress the movie", 8, {}};
    // Trims the buffer down to the compressed size that was actually used.
    out.resize(8 + capacity);
    return out;
}

}  // namespace swf
