// Geometry of a movie's characters, built on first use and kept: shapes once, morph shapes once
// per ratio, glyphs once per font and index. Also answers bounds and hit tests for any drawable
// character. One cache serves one dictionary; it is not shared between threads.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/player/scene/dictionary.h"
#include "platform/player/scene/outline.h"
#include "platform/player/scene/shape_geometry.h"

namespace player {

class GeometryCache {
  public:
    // The geometry of a shape, or of a morph shape at `ratio` (ignored for shapes); nullptr when
    // `id` is not a shape or morph shape of the dictionary.
    const ShapeGeometry* shape(const Dictionary& dictionary, swf::CharacterId id,
                               std::uint16_t ratio = 0);

    // The outline of glyph `index` of font `font` in glyph units; nullptr when there is none.
    const ShapeGeometry* glyph(const Dictionary& dictionary, swf::CharacterId font,
                               std::uint32_t index);

    // The extent in character space of a shape (line widths included), morph shape at `ratio`,
    // static text or edit text; empty for anything else.
    Box bounds(const Dictionary& dictionary, swf::CharacterId id, std::uint16_t ratio = 0);

    // Whether `p` (character space, twips) hits the character: a shape's fills and strokes; a
    // text's or edit text's bounds.
    bool contains(const Dictionary& dictionary, swf::CharacterId id, std::uint16_t ratio, Point p);

    // How many shapes (not morph shapes or glyphs) have been built.
    std::size_t shapes_built() const { return shapes_.size(); }

    void clear();

    // Morph shapes keep at most this many ratios each before their entries are dropped.
    static constexpr std::size_t kMorphRatiosKept = 256;

  private:
    struct Entry {
        const void* tag = nullptr;  // the definition this was built from; a redefinition rebuilds
        std::unique_ptr<ShapeGeometry> geometry;
    };
    const ShapeGeometry* find_or_build(std::unordered_map<std::uint64_t, Entry>& map,
                                       std::uint64_t key, const void* tag, auto&& build);

    std::unordered_map<std::uint64_t, Entry> shapes_;
    std::unordered_map<std::uint64_t, Entry> morphs_;  // key: id << 16 | ratio
    std::unordered_map<std::uint64_t, Entry> glyphs_;  // key: font << 32 | index
};

}  // namespace player
