// Feeds arbitrary bytes to the movie reader and the tag reader. Whatever is read must write
// back, and what is written must read back to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/swf/reader.h"
#include "platform/swf/writer.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void round_trip_tag(const swf::Tag& tag, std::uint8_t version) {
    auto written = swf::write_tag(tag, version);
    check(written.ok());
    auto again = swf::read_tag(*written, 0, version);
    check(again.ok() && again->has_value());
    check((*again)->tag == tag);
    check((*again)->size == written->size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);

    // As a whole file.
    auto movie = swf::read_movie(bytes);
    if (movie.ok()) {
        auto written = swf::write_movie(*movie);
        check(written.ok());
        auto again = swf::read_movie(*written);
        check(again.ok());
        movie->header.file_length = again->header.file_length;
        check(*again == *movie);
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
