// Whole files: header layout, compressed and uncompressed round trips, file-level errors.
#include <gtest/gtest.h>

#include "platform/swf/reader.h"
#include "platform/swf/writer.h"
#include "tests/platform/swf/hex.h"

namespace swf {
namespace {

using swf_test::hex;
using swf_test::to_hex;

// Only the header's compression varies; the nested sprite puts tags inside a tag, and the 6034
// repeated bytes of sound data let the compressed file come out smaller.
Movie small_movie(Compression compression) {
    Movie movie;
    movie.header.compression = compression;
    movie.header.version = 8;
    // Field order is x min, x max, y min, y max, as the header test's expected bytes show.
    movie.header.frame_size = {0, 11000, 0, 8000};
    // The rate is 8.8 fixed point: 12 << 8 = 3072 reads back as 12 frames per second.
    movie.header.frame_rate = 12 << 8;
    movie.header.frame_count = 1;
    DefineSprite sprite;
    sprite.id = 2;
    sprite.frame_count = 1;
    sprite.tags = {Tag(DoAction{hex("07 00")}), Tag(ShowFrame{})};
    DefineSound sound;
    sound.id = 1;
    sound.sample_count = 30528;
    sound.data.assign(6034, 0x5a);
    movie.tags = {Tag(FileAttributes{0}),
                  Tag(SetBackgroundColor{{255, 255, 255, 255}}),
                  Tag(sound),
                  Tag(sprite),
                  Tag(StartSound{1, {}}),
                  Tag(ShowFrame{})};
    return movie;
}

// Version and frame rate are left at their defaults, which the expected bytes show encode as
// version 8 and 12 fps.
TEST(Movie, UncompressedHeaderLayout) {
    Movie movie;
    movie.header.compression = Compression::None;
    movie.header.frame_size = {0, 11000, 0, 8000};
    movie.header.frame_count = 4;
    auto bytes = write_movie(movie);
    ASSERT_TRUE(bytes.ok()) << bytes.error().describe();
    // 23 bytes = 8 of signature, version and FileLength, 9 of RECT (a 5-bit size field of 15, then
    // four 15-bit values: 65 bits padded to 9 bytes), 2 of rate, 2 of frame count and 2 for the
    // End tag the writer adds.
    EXPECT_EQ(to_hex(*bytes), to_hex(hex("46 57 53 | 08"               // "FWS", version 8
                                         "17 00 00 00"                 // FileLength 23
                                         "78 00 05 5f 00 00 0f a0 00"  // 15 bits: 0..11000, 0..8000
                                         "00 0c"                       // 12 fps, 8.8 fixed point
                                         "04 00"                       // 4 frames
                                         "00 00")));                   // End
    auto read = read_movie(*bytes);
    ASSERT_TRUE(read.ok()) << read.error().describe();
    EXPECT_EQ(read->header.file_length, 23u);
    EXPECT_EQ(read->header.frames_per_second(), 12.0);
    EXPECT_TRUE(read->tags.empty());
}

TEST(Movie, RoundTripsCompressedAndUncompressed) {
    for (Compression compression : {Compression::Zlib, Compression::None}) {
        Movie movie = small_movie(compression);
        auto bytes = write_movie(movie);
        ASSERT_TRUE(bytes.ok()) << bytes.error().describe();
        EXPECT_EQ(bytes->at(0), compression == Compression::Zlib ? 'C' : 'F');
        auto read = read_movie(*bytes);
        ASSERT_TRUE(read.ok()) << read.error().describe();
        // The built movie still has the default file_length, so it takes the value read before the
        // comparison.
        movie.header.file_length = read->header.file_length;
        EXPECT_TRUE(*read == movie);
        auto again = write_movie(*read);
        ASSERT_TRUE(again.ok());
        // Writing the read movie again must give identical bytes for both compressions.
        EXPECT_EQ(*again, *bytes);
    }
}

TEST(Movie, DecompressGivesTheUncompressedFile) {
    auto plain = write_movie(small_movie(Compression::None));
    auto packed = write_movie(small_movie(Compression::Zlib));
    ASSERT_TRUE(plain.ok() && packed.ok());
    EXPECT_LT(packed->size(), plain->size());
    auto inflated = decompress(*packed);
    ASSERT_TRUE(inflated.ok()) << inflated.error().describe();
    // Equality covers the first byte too, so the inflated file carries the uncompressed signature.
    EXPECT_EQ(*inflated, *plain);
    std::size_t tags_offset = 0;
    auto header = read_header(*inflated, tags_offset);
    ASSERT_TRUE(header.ok());
    // The FileLength inside the compressed file is the uncompressed size.
    EXPECT_EQ(header->file_length, plain->size());
    // read_header moves the offset past the 8 fixed bytes, the 9-byte RECT and the 4 bytes of rate
    // and frame count, to the first tag.
    EXPECT_EQ(tags_offset, 8u + 9u + 4u);
}

TEST(Movie, ReadsTagsIncrementally) {
    auto plain = write_movie(small_movie(Compression::None));
    ASSERT_TRUE(plain.ok());
    std::size_t offset = 0;
    ASSERT_TRUE(read_header(*plain, offset).ok());
    std::vector<std::uint16_t> codes;
    for (;;) {
        // read_tag leaves offset alone; the caller adds the returned size to step to the next tag.
        auto next = read_tag(*plain, offset, 8);
        ASSERT_TRUE(next.ok() && next->has_value());
        codes.push_back((*next)->code);
        offset += (*next)->size;
        if ((*next)->code == 0) break;
    }
    // The sprite (39) counts as one tag with its inner tags stepped over, and the final 0 is the
    // End tag the writer appends although small_movie lists none.
    EXPECT_EQ(codes, (std::vector<std::uint16_t>{69, 9, 14, 39, 15, 1, 0}));
    // The End tag finishes exactly at the end of the file.
    EXPECT_EQ(offset, plain->size());
}

}  // namespace
}  // namespace swf
