// Reads a SWF file as its bytes arrive: checks the signature, inflates a CWS body as its zlib
// stream comes in, reads the header once it is all there, and hands out each tag once all of
// its bytes are. Players use it to show a movie while it loads.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/swf/container.h"
#include "platform/swf/movie.h"
#include "platform/swf/result.h"

namespace swf {

class StreamReader {
  public:
    enum class State : std::uint8_t {
        Signature,  // waiting for the first 8 bytes
        Header,     // signature known, waiting for the rest of the header
        Tags,       // header known, tags arriving
        Complete,   // the End tag (or, after finish(), the end of the data) was reached
        Failed,     // not a SWF file, or malformed; error() says why
    };

    StreamReader();
    ~StreamReader();
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    // The next bytes of the file, as delivered. Ignored once complete or failed.
    void append(std::span<const std::uint8_t> bytes);
    // No more bytes will come. A file cut short before its header fails; one cut short later
    // completes with what was read and reports itself truncated.
    void finish();

    State state() const { return state_; }
    const Error& error() const { return error_; }
    bool truncated() const { return truncated_; }
    // Compression, version and FileLength from State::Header on; the rest from State::Tags.
    const Header& header() const { return header_; }

    // Uncompressed bytes present so far, the signature's 8 included.
    std::size_t size() const { return data_.size(); }

    // Tags read since the last call, in file order, without the End tag.
    std::vector<Tag> take_tags();

  private:
    void fail(Error error);
    void read_header_and_tags();

    State state_ = State::Signature;
    Error error_;
    bool truncated_ = false;
    Header header_;
    std::vector<std::uint8_t> data_;  // the uncompressed file ("FWS" + header + tags)
    std::size_t parse_offset_ = 0;
    std::unique_ptr<Inflater> inflater_;  // CWS only, until the stream ends
    std::vector<Tag> ready_;
};

}  // namespace swf
