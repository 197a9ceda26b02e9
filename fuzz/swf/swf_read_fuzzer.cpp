// Feeds arbitrary bytes to the movie reader, the incremental reader and the tag reader.
// Whatever is read must write back, and what is written must read back to the same value. The
// incremental reader must give the same result whether the bytes come at once or in pieces,
// and the same movie as the whole-file reader wherever that one reads it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/swf/reader.h"
#include "platform/swf/stream_reader.h"
#include "platform/swf/writer.h"

namespace {

// Stops the run with the failed condition named, so a finding says which rule it broke.
void check(bool condition, const char* text, int line) {
    if (condition) return;
    std::fprintf(stderr, "swf_read_fuzzer.cpp:%d: check failed: %s\n", line, text);
    std::abort();
}
#define CHECK(condition) check((condition), #condition, __LINE__)

void round_trip_tag(const swf::Tag& tag, std::uint8_t version) {
    auto written = swf::write_tag(tag, version);
    CHECK(written.ok());
    auto again = swf::read_tag(*written, 0, version);
    CHECK(again.ok() && again->has_value());
    CHECK((*again)->tag == tag);
    CHECK((*again)->size == written->size());
}

struct Streamed {
    swf::StreamReader::State state;
    bool truncated = false;
    swf::Header header;
    std::vector<swf::Tag> tags;
};

Streamed read_streamed(std::span<const std::uint8_t> bytes, std::size_t chunk) {
    swf::StreamReader reader;
    Streamed out;
    const auto take = [&] {
        for (swf::Tag& tag : reader.take_tags()) out.tags.push_back(std::move(tag));
    };
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        reader.append(bytes.subspan(at, std::min(chunk, bytes.size() - at)));
        take();
    }
    reader.finish();
    take();
    out.state = reader.state();
    out.truncated = reader.truncated();
    out.header = reader.header();
    return out;
}

void check_streamed(std::span<const std::uint8_t> bytes, const swf::Result<swf::Movie>& movie) {
    using State = swf::StreamReader::State;
    const Streamed whole = read_streamed(bytes, bytes.size() + 1);
    // The last byte picks the piece size, so the fuzzer can steer it.
    const std::size_t chunk = bytes.empty() ? 1 : 1 + bytes.back() % 97;
    const Streamed pieces = read_streamed(bytes, chunk);
    CHECK(whole.state == State::Complete || whole.state == State::Failed);
    CHECK(pieces.state == whole.state);
    if (whole.state == State::Complete) {
        // A failure may come after different numbers of tags, as inflating runs ahead of
        // reading by a different amount; a complete read must be the same.
        CHECK(pieces.truncated == whole.truncated);
        CHECK(pieces.header == whole.header);
        CHECK(pieces.tags == whole.tags);
    }
    if (movie.ok()) {
        CHECK(whole.state == State::Complete && !whole.truncated);
        CHECK(whole.header == movie->header);
        CHECK(whole.tags == movie->tags);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);

    // As a whole file, and as a stream.
    auto movie = swf::read_movie(bytes);
    check_streamed(bytes, movie);
    if (movie.ok()) {
        auto written = swf::write_movie(*movie);
        CHECK(written.ok());
        auto again = swf::read_movie(*written);
        CHECK(again.ok());
        movie->header.file_length = again->header.file_length;
        CHECK(*again == *movie);
    }

    // As a tag stream: the first byte picks the file version.
    if (size < 1) return 0;
    std::uint8_t version = data[0];
    std::size_t offset = 1;
    while (offset < size) {
        auto next = swf::read_tag(bytes, offset, version);
        if (!next.ok() || !next->has_value()) break;
        if ((*next)->code != 0) round_trip_tag((*next)->tag, version);
        offset += (*next)->size;
    }
    return 0;
}
