// Reads a SWF file as its bytes arrive: checks the signature, inflates CWS bodies as a zlib
// stream, and hands out each tag once all of its bytes are there. Byte counts follow the
// uncompressed file, as scripts' getBytesLoaded / getBytesTotal report them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/swf/movie.h"
#include "platform/swf/result.h"

namespace player {

class MovieLoader {
  public:
    enum class State : std::uint8_t {
        Header,    // waiting for the header
        Loading,   // header known, tags arriving
        Complete,  // the End tag (or the end of the data) was reached
        Failed,    // not a SWF file, or malformed; error() says why
    };

    MovieLoader();
    ~MovieLoader();
    MovieLoader(const MovieLoader&) = delete;
    MovieLoader& operator=(const MovieLoader&) = delete;

    // The next bytes of the file, as delivered.
    void append(std::span<const std::uint8_t> bytes);
    // Takes a movie already read (or built in memory) as a complete file whose length is its
    // header's file_length.
    void adopt(swf::Movie movie);
    // No more bytes will come. A file cut short before its header fails; one cut short later
    // keeps what was read and reports itself truncated.
    void finish();

    State state() const { return state_; }
    const swf::Error& error() const { return error_; }
    bool truncated() const { return truncated_; }
    // Valid from State::Loading on.
    const swf::Header& header() const { return header_; }

    // Uncompressed bytes present so far, header included.
    std::uint32_t bytes_loaded() const;
    // The file's declared length (FileLength); the real length once the file is complete.
    std::uint32_t bytes_total() const;

    // Tags read since the last call, in file order, without the End tag.
    std::vector<swf::Tag> take_tags();

  private:
    void fail(std::string message, std::size_t offset);
    void inflate_more(std::span<const std::uint8_t> input);
    void parse();

    State state_ = State::Header;
    swf::Error error_;
    bool truncated_ = false;
    swf::Header header_;
    bool header_read_ = false;
    bool compressed_ = false;
    bool stream_ended_ = false;
    std::vector<std::uint8_t> signature_;  // the first 8 bytes until they are all there
    std::vector<std::uint8_t> data_;       // the uncompressed file ("FWS" + header + tags)
    std::size_t parse_offset_ = 0;
    std::uint32_t adopted_length_ = 0;  // a movie handed over whole, not as bytes
    std::vector<swf::Tag> ready_;
    struct Inflater;
    std::unique_ptr<Inflater> inflater_;
};

}  // namespace player
