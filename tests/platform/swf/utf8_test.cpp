// UTF-8 helpers: strict decoding refuses malformed bytes, lenient splitting keeps every byte,
// and encoding round-trips through both.
#include "platform/swf/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf8, EveryLengthOfSequenceRoundTrips) {
    for (char32_t code : {U'A', U'\u00e9', U'\u4e2d', U'\U0001F3B9', char32_t{0x10FFFF}}) {
        const std::string bytes = swf::utf8::encode(code);
        std::size_t pos = 0;
        char32_t strict = 0;
        ASSERT_TRUE(swf::utf8::decode_next(bytes, pos, strict)) << std::uint32_t(code);
        EXPECT_EQ(strict, code);
        EXPECT_EQ(pos, bytes.size());
        const auto pieces = swf::utf8::split(bytes);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(swf::utf8::decode_piece(pieces[0]), code);
    }
}

TEST(Utf8, StrictDecodingRefusesMalformedBytes) {
    const std::string malformed[] = {
        "\x80",          // a continuation byte without a lead
        "\xC3",          // cut short
        "\xE4\xB8",      // cut short
        "\xC3\x41",      // a lead followed by a plain character
        "\xF8\x88\x80",  // no such lead byte
    };
    for (const std::string& text : malformed) {
        std::size_t pos = 0;
        char32_t code = 0;
        EXPECT_FALSE(swf::utf8::decode_next(text, pos, code)) << text.size();
        EXPECT_EQ(pos, 0u);
    }
}

TEST(Utf8, LenientSplittingKeepsEveryByte) {
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"ab", {"a", "b"}},
        {"a\xC3\xA9z", {"a", "\xC3\xA9", "z"}},
        {"x\xE4\xB8", {"x", "\xE4\xB8"}},  // a piece cut short by the end is kept
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pieces;
        for (std::string_view piece : swf::utf8::split(c.text)) pieces.emplace_back(piece);
        EXPECT_EQ(pieces, c.pieces);
    }
}

}  // namespace
