// The incremental reader: the same movie as the whole-file reader in whatever pieces the bytes
// arrive, the same refusals of a bad signature, and files cut short.
#include "platform/swf/stream_reader.h"

#include <gtest/gtest.h>

#include "platform/swf/reader.h"
#include "platform/swf/writer.h"
#include "tests/platform/swf/hex.h"

namespace swf {
namespace {

using swf_test::hex;

// Two frames, with the large sound between the colour and the first ShowFrame.
Movie movie_with_a_sound(Compression compression) {
    Movie movie;
    movie.header.compression = compression;
    movie.header.frame_size = {0, 11000, 0, 8000};
    movie.header.frame_count = 2;
    DefineSound sound;
    sound.id = 1;
    sound.sample_count = 30528;
    sound.data.assign(70000, 0x5a);  // more than one piece of inflated output
    movie.tags = {Tag(SetBackgroundColor{{255, 255, 255, 255}}), Tag(sound), Tag(ShowFrame{}),
                  Tag(StartSound{1, {}}), Tag(ShowFrame{})};
    return movie;
}

// Collects everything the reader exposes once finish() has run, so each test compares plain
// fields.
struct Streamed {
    StreamReader::State state;
    bool truncated;
    Header header;
    std::vector<Tag> tags;
    Error error;
};

// piece must be at least 1. Tags are drained after every append, so they are moved out as soon as
// they complete, and once more after finish(), before the state, truncation flag, header and error
// are read.
Streamed read_in_pieces(std::span<const std::uint8_t> file, std::size_t piece) {
    StreamReader reader;
    Streamed out{};
    for (std::size_t at = 0; at < file.size(); at += piece) {
        // The last piece is shorter when the size does not divide evenly: 10 bytes in pieces of 7
        // give 7, then 3.
        reader.append(file.subspan(at, std::min(piece, file.size() - at)));
        for (Tag& tag : reader.take_tags()) out.tags.push_back(std::move(tag));
    }
    // Only after finish() can a file that stopped early be told apart from one still arriving.
    reader.finish();
    for (Tag& tag : reader.take_tags()) out.tags.push_back(std::move(tag));
    out.state = reader.state();
    out.truncated = reader.truncated();
    out.header = reader.header();
    out.error = reader.error();
    return out;
}

TEST(StreamReader, ReadsWhatTheWholeFileReaderReadsInAnyPieces) {
    for (Compression compression : {Compression::None, Compression::Zlib}) {
        const auto file = write_movie(movie_with_a_sound(compression));
        ASSERT_TRUE(file.ok());
        const auto whole = read_movie(*file);
        ASSERT_TRUE(whole.ok()) << whole.error().describe();
        for (std::size_t piece :
             {std::size_t{1}, std::size_t{7}, std::size_t{4096}, file->size()}) {
            SCOPED_TRACE(piece);
            const Streamed streamed = read_in_pieces(*file, piece);
            EXPECT_EQ(streamed.state, StreamReader::State::Complete);
            EXPECT_FALSE(streamed.truncated);
            // The incremental result must equal read_movie's in both header and tags, for both
            // compressions.
            EXPECT_EQ(streamed.header, whole->header);
            EXPECT_EQ(streamed.tags, whole->tags);
        }
    }
}

TEST(StreamReader, DamageAfterTheEndTagDoesNotDependOnHowTheBytesArrive) {
    auto file = write_movie(movie_with_a_sound(Compression::Zlib));
    ASSERT_TRUE(file.ok());
    file->back() ^= 0xFF;  // the zlib checksum, after every byte of the movie
    for (std::size_t piece : {std::size_t{5}, file->size()}) {
        SCOPED_TRACE(piece);
        const Streamed streamed = read_in_pieces(*file, piece);
        // The state must be Complete with every tag intact, so the damaged checksum leads to no
        // failure, whether it arrives in its own small piece or with the whole file.
        EXPECT_EQ(streamed.state, StreamReader::State::Complete) << streamed.error.describe();
        EXPECT_FALSE(streamed.truncated);
        EXPECT_EQ(streamed.tags, movie_with_a_sound(Compression::Zlib).tags);
    }
}

TEST(StreamReader, RefusesABadSignatureAsTheWholeFileReaderDoes) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        const char* message;
    };
    // Every case is 13 bytes or more and is fed in 3-byte pieces, so the signature and FileLength
    // arrive split across appends.
    const Case cases[] = {
        {"not a SWF file", hex("47 49 46 38 39 61 00 00 00 00 00 00 00"), "not a SWF file"},
        {"LZMA", hex("5a 57 53 0d 20 00 00 00 00 00 00 00 00"), "LZMA"},
        {"FileLength below the smallest movie", hex("46 57 53 08 05 00 00 00 00 00 00 00 00"),
         "below the smallest movie"},
        {"FileLength beyond the largest", hex("46 57 53 08 00 00 00 20 78 00 05 5f 00 00 0f"),
         "implausible"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto whole = read_movie(c.file);
        ASSERT_FALSE(whole.ok());
        const Streamed streamed = read_in_pieces(c.file, 3);
        EXPECT_EQ(streamed.state, StreamReader::State::Failed);
        EXPECT_NE(streamed.error.message.find(c.message), std::string::npos)
            << streamed.error.message;
        // Message and offset must equal read_movie's, so both readers give the same refusal at the
        // same position.
        EXPECT_EQ(streamed.error.message, whole.error().message);
        EXPECT_EQ(streamed.error.offset, whole.error().offset);
    }
}

TEST(StreamReader, AFileCutShortKeepsWhatArrivedOnceItsHeaderIsThere) {
    for (Compression compression : {Compression::None, Compression::Zlib}) {
        SCOPED_TRACE(compression == Compression::Zlib ? "CWS" : "FWS");
        const auto file = write_movie(movie_with_a_sound(compression));
        ASSERT_TRUE(file.ok());
        // Half of the file: the sound's tag is cut, the colour before it is whole.
        const std::vector<std::uint8_t> cut(file->begin(), file->begin() + file->size() / 2);
        const Streamed streamed = read_in_pieces(cut, 100);
        // A cut file still ends Complete, with truncated set, keeping each tag that arrived whole;
        // here only the colour tag precedes the large sound, inside which the half-way cut falls.
        EXPECT_EQ(streamed.state, StreamReader::State::Complete);
        EXPECT_TRUE(streamed.truncated);
        ASSERT_EQ(streamed.tags.size(), 1u);
        EXPECT_TRUE(streamed.tags[0].is<SetBackgroundColor>());

        // Ten bytes cover the 8 fixed header bytes but not the rest of the header, so the reader
        // fails instead of reporting truncation.
        const std::vector<std::uint8_t> header_only(file->begin(), file->begin() + 10);
        const Streamed early = read_in_pieces(header_only, 100);
        EXPECT_EQ(early.state, StreamReader::State::Failed);
        EXPECT_NE(early.error.message.find("ends before its header"), std::string::npos);
    }
}

}  // namespace
}  // namespace swf
