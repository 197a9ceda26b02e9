// Every drawing survives the SWF writer and reader unchanged, so the movie stores what the art
// files say.
#include <gtest/gtest.h>

#include <filesystem>

#include "movie/art/art.h"
#include "platform/swf/reader.h"
#include "platform/swf/writer.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(KEYPIANO_SOURCE_DIR) / "assets/art";

TEST(ArtAssets, EveryCharacterRoundTripsThroughTheSwfWriterAndReader) {
    auto manifest = art::read_manifest(kAssets);
    ASSERT_TRUE(manifest.ok()) << manifest.error().message;
    for (const auto& [id, file] : manifest.value()) {
        auto tag = art::load_character(kAssets, id);
        ASSERT_TRUE(tag.ok()) << tag.error().message;
        auto bytes = swf::write_tag(tag.value(), 8);
        ASSERT_TRUE(bytes.ok()) << "character " << id << ": " << bytes.error().describe();
        auto read = swf::read_tag(bytes.value(), 0, 8);
        ASSERT_TRUE(read.ok()) << "character " << id << ": " << read.error().describe();
        ASSERT_TRUE(read.value().has_value()) << "character " << id;
        EXPECT_EQ(read.value()->size, bytes.value().size()) << "character " << id;
        swf::Tag back = read.value()->tag;
        // The writer chooses the header form and the font offset width itself.
        back.long_header = tag->long_header;
        if (auto* font = back.get<swf::DefineFont>()) {
            font->wide_offsets = tag->get<swf::DefineFont>()->wide_offsets;
        }
        EXPECT_TRUE(back == tag.value())
            << "character " << id << " (" << file.string() << ") reads back differently";
    }
}

}  // namespace
