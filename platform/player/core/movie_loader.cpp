// The loader over the SWF library's incremental reader.
#include "platform/player/core/movie_loader.h"

#include <algorithm>
#include <utility>

namespace player {

MovieLoader::MovieLoader() = default;
MovieLoader::~MovieLoader() = default;

// An adopted movie is complete whatever the reader holds. Both the Signature and Header reader
// states still count as waiting for the header.
MovieLoader::State MovieLoader::state() const {
    if (adopted_) return State::Complete;
    switch (reader_.state()) {
        case swf::StreamReader::State::Signature:
        case swf::StreamReader::State::Header:
            return State::Header;
        case swf::StreamReader::State::Tags:
            return State::Loading;
        case swf::StreamReader::State::Complete:
            return State::Complete;
        case swf::StreamReader::State::Failed:
            break;
    }
    return State::Failed;
}

// Once a movie is adopted, further bytes are ignored.
void MovieLoader::append(std::span<const std::uint8_t> bytes) {
    if (!adopted_) reader_.append(bytes);
}

// After adopt, finish does nothing either, so the reader never fails on missing bytes.
void MovieLoader::finish() {
    if (!adopted_) reader_.finish();
}

void MovieLoader::adopt(swf::Movie movie) {
    adopted_ = std::move(movie);
}

// An adopted movie reports its declared length, never below 8.
std::uint32_t MovieLoader::bytes_loaded() const {
    if (adopted_) return std::max<std::uint32_t>(adopted_->header.file_length, 8);
    return static_cast<std::uint32_t>(reader_.size());
}

// A complete, untruncated file reports what it actually holds. Before that, the declared length is
// raised to the bytes seen, so total never falls below loaded: declared 1000 with 1200 loaded
// gives 1200.
std::uint32_t MovieLoader::bytes_total() const {
    if (adopted_) return bytes_loaded();
    if (reader_.state() == swf::StreamReader::State::Complete && !reader_.truncated()) {
        return bytes_loaded();
    }
    if (reader_.header().file_length == 0) return 0;  // no signature accepted yet
    return std::max(reader_.header().file_length, bytes_loaded());
}

// exchange empties the adopted tags, so a second call returns none while the header stays
// readable.
std::vector<swf::Tag> MovieLoader::take_tags() {
    if (adopted_) return std::exchange(adopted_->tags, {});
    return reader_.take_tags();
}

}  // namespace player
