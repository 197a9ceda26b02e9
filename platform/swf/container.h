// The container around a movie: the 8 bytes before the movie header (signature, version,
// FileLength), the limits on FileLength, and the zlib stream that follows them in CWS files.
// The whole-file reader and the incremental reader both go through these, so a file meets one
// set of rules whichever way it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/swf/movie.h"
#include "platform/swf/result.h"

namespace swf {

// Signature, version and FileLength.
inline constexpr std::size_t kSignatureSize = 8;
// Signature, version, FileLength, a 1-byte empty RECT, frame rate and frame count.
inline constexpr std::uint32_t kMinFileLength = 8 + 1 + 2 + 2;
// Larger files are refused rather than inflated into memory; no movie of ours approaches it.
inline constexpr std::uint32_t kMaxFileLength = 256u << 20;

struct Signature {
    Compression compression = Compression::None;
    std::uint8_t version = 0;
    std::uint32_t file_length = 0;  // uncompressed length including these 8 bytes
};

// Reads the first kSignatureSize bytes. Refuses other formats, LZMA compression and a
// FileLength outside kMinFileLength..kMaxFileLength; the error's offset points at the field.
Result<Signature> read_signature(std::span<const std::uint8_t> first_bytes);

// How many bytes the uncompressed file's header takes (signature, frame rectangle, frame rate
// and count), known from the rectangle's first byte (kSignatureSize into the file).
std::size_t header_size(std::uint8_t first_rectangle_byte);

// A zlib stream inflated as its bytes arrive.
class Inflater {
  public:
    enum class Progress : std::uint8_t {
        NeedsInput,  // every byte given was taken; the stream goes on
        Ended,       // the stream's end was reached
        OverLimit,   // the output would grow beyond the limit given
    };

    Inflater();
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Inflates `input` onto the end of `out`, which never grows beyond `limit` bytes. Damaged
    // data is an error whose offset is the size of `out` when it was found.
    Result<Progress> inflate(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& out,
                             std::size_t limit);
    // Compressed bytes taken in all, up to the end of the stream.
    std::size_t consumed() const;
    bool ended() const { return ended_; }

  private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
    bool ended_ = false;
};

}  // namespace swf
