// The player's view of a movie file arriving: the SWF library's incremental reader, plus
// movies handed over already read, and the byte counts scripts' getBytesLoaded /
// getBytesTotal report (those of the uncompressed file).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/swf/movie.h"
#include "platform/swf/result.h"
#include "platform/swf/stream_reader.h"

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

    State state() const;
    const swf::Error& error() const { return reader_.error(); }
    bool truncated() const { return reader_.truncated(); }
    // Valid from State::Loading on.
    const swf::Header& header() const { return adopted_ ? adopted_->header : reader_.header(); }

    // Uncompressed bytes present so far, header included.
    std::uint32_t bytes_loaded() const;
    // The file's declared length (FileLength); the real length once the file is complete.
    std::uint32_t bytes_total() const;

    // Tags read since the last call, in file order, without the End tag.
    std::vector<swf::Tag> take_tags();

  private:
    swf::StreamReader reader_;
    std::optional<swf::Movie> adopted_;  // a movie handed over whole; its tags until taken
};

}  // namespace player
