// The swfdump listing: the tree shows ids, depths, names, px placements, styles, sounds and
// disassembled actions.
#include <gtest/gtest.h>

#include "platform/swf/tools/dump.h"
#include "tests/platform/swf/hex.h"

namespace swf {
namespace {

TEST(Dump, ListsTheMovieAsATree) {
    Movie movie;
    // Sizes are in twips, 20 to a pixel, and the listing shows pixels: 11000 and 8000 give the 550
    // by 400 stage.
    movie.header.frame_size = {0, 11000, 0, 8000};
    movie.header.frame_count = 1;
    movie.header.file_length = 300;
    DefineShape shape;
    shape.version = 4;
    shape.id = 24;
    // Each bound is divided by 20: -960 gives -48, 13619 gives 680.95, -140 gives -7 and 8319
    // gives 415.95, as the DefineShape4 line shows.
    shape.bounds = {-960, 13619, -140, 8319};
    LineStyle outline;
    outline.color = {0, 0, 0, 255};
    shape.shape.fills = {FillStyle::solid({255, 255, 255, 255})};
    shape.shape.lines = {outline};
    shape.shape.records = {StyleChange{{}, 1, {}, 1, {}}, StraightEdge{10, 0},
                           CurvedEdge{1, 1, 1, 1}};
    DefineSprite clip;
    clip.id = 143;
    clip.frame_count = 1;
    PlaceObject key;
    key.depth = 3;
    key.character = 45;
    key.name = "h";
    // The translation of 5495 and 4256 twips prints as (274.75, 212.8).
    key.matrix = Matrix::scaled(1.5, 1.5, 5495, 4256);
    clip.tags = {Tag(key), Tag(ShowFrame{})};
    DefineSound note;
    note.id = 68;
    note.sample_count = 30528;
    // The listing reports the length of this data, 4 bytes, next to the sample count set above.
    note.data = swf_test::hex("61 06 ff e3");
    movie.tags = {Tag(shape),
                  Tag(clip),
                  Tag(note),
                  Tag(StartSound{68, {}}),
                  Tag(DoAction{swf_test::hex("07 00")}),
                  Tag(ShowFrame{})};

    // Each expected line is searched for together with its newline, so it must end a line in the
    // text. Every nesting level adds two spaces of indent.
    std::string text = dump::describe_movie(movie);
    const char* expected[] = {
        "SWF 8, zlib-compressed, 300 bytes uncompressed, stage x 0..550, y 0..400, 12 fps, 1 "
        "frames",
        "  DefineShape4 id 24 bounds x -48..680.95, y -7..415.95",
        "    fill 1: solid #FFFFFF",
        "    line 1: 1 px #000000, caps round/round, join round",
        "    1 straight and 1 curved edges, 1 style changes",
        "  DefineSprite id 143, 1 frames",
        "    PlaceObject2 depth 3 place id 45 name \"h\" at (274.75, 212.8) scale (1.5, 1.5)",
        "  DefineSound id 68 MP3 11025 Hz 16-bit mono, 30528 samples, 4 bytes",
        "    seek samples 1633",
        "  StartSound id 68",
        "  DoAction, 2 bytes",
        "  -- end of frame 1",
    };
    // Lines are matched anywhere in the text, not in order, so the sprite's nesting is checked
    // separately below by comparing positions.
    for (const char* line : expected)
        EXPECT_NE(text.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << text;
    // The actions are disassembled, not shown as bytes.
    EXPECT_NE(text.find("Stop"), std::string::npos) << text;
    // The sprite's own tags sit one level deeper than the sprite.
    EXPECT_LT(text.find("  DefineSprite id 143"), text.find("    PlaceObject2 depth 3"));
}

}  // namespace
}  // namespace swf
