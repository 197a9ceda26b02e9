// The per-character geometry cache.
#include "platform/player/scene/geometry_cache.h"

#include "platform/player/scene/hit_test.h"
#include "platform/player/scene/morph.h"

namespace player {
namespace {

// Box::add orders the two corners by min and max, so the box is well formed even when the rect's
// minimum exceeds its maximum.
Box box_of(const swf::Rect& r) {
    Box box;
    box.add(Point{double(r.x_min), double(r.y_min)});
    box.add(Point{double(r.x_max), double(r.y_max)});
    return box;
}

}  // namespace

const ShapeGeometry* GeometryCache::find_or_build(std::unordered_map<std::uint64_t, Entry>& map,
                                                  std::uint64_t key, const void* tag,
                                                  auto&& build) {
    // A new key gets a default entry with a null tag, so the first request always builds. A
    // different tag means the dictionary replaced the definition. Geometry sits behind a
    // unique_ptr, so returned pointers survive rehashing of the map.
    Entry& entry = map[key];
    if (entry.tag != tag || !entry.geometry) {
        entry.tag = tag;
        entry.geometry = std::make_unique<ShapeGeometry>(build());
    }
    return entry.geometry.get();
}

const ShapeGeometry* GeometryCache::shape(const Dictionary& dictionary, swf::CharacterId id,
                                          std::uint16_t ratio) {
    if (const auto* shape = dictionary.find_as<swf::DefineShape>(id)) {
        return find_or_build(shapes_, id, shape, [&] {
            // The winding-rule flag counts only from shape version 4; earlier shapes fill
            // even-odd.
            const bool winding = shape->version >= 4 && shape->uses_fill_winding_rule;
            return build_geometry(shape->shape, winding ? FillRule::NonZero : FillRule::EvenOdd);
        });
    }
    if (const auto* morph = dictionary.find_as<swf::DefineMorphShape>(id)) {
        // For example, id 5 at ratio 300 gives 5·65536 + 300 = 327980.
        const std::uint64_t key = std::uint64_t(id) << 16 | ratio;
        // Once the whole morph map holds kMorphRatiosKept entries and this key is new, all cached
        // ratios of this id are erased. Pointers returned earlier for them no longer point at live
        // geometry.
        if (morphs_.size() >= kMorphRatiosKept && !morphs_.contains(key)) {
            std::erase_if(morphs_, [&](const auto& item) { return item.first >> 16 == id; });
        }
        return find_or_build(morphs_, key, morph, [&] {
            return build_geometry(morph_shape_at(*morph, morph_progress(ratio)));
        });
    }
    return nullptr;
}

const ShapeGeometry* GeometryCache::glyph(const Dictionary& dictionary, swf::CharacterId font_id,
                                          std::uint32_t index) {
    const auto* font = dictionary.find_as<swf::DefineFont>(font_id);
    // Unknown fonts and out-of-range indices return here, before any cache entry is made.
    if (!font || index >= font->glyphs.size()) return nullptr;
    // For example, font 7, glyph 3 gives 7·2³² + 3.
    const std::uint64_t key = std::uint64_t(font_id) << 32 | index;
    return find_or_build(glyphs_, key, font, [&] {
        // A glyph's SHAPE has one implied fill style, which its records select as style 1.
        swf::Shape shape;
        shape.fills.push_back(swf::FillStyle::solid({0, 0, 0, 255}));
        shape.records = font->glyphs[index].records;
        return build_geometry(shape, FillRule::NonZero);
    });
}

Box GeometryCache::bounds(const Dictionary& dictionary, swf::CharacterId id, std::uint16_t ratio) {
    // Shapes and morph shapes go through the cache and are built on demand; texts use their
    // declared rectangles.
    if (const ShapeGeometry* geometry = shape(dictionary, id, ratio)) return geometry->bounds;
    if (const auto* text = dictionary.find_as<swf::DefineText>(id)) return box_of(text->bounds);
    if (const auto* edit = dictionary.find_as<swf::DefineEditText>(id)) return box_of(edit->bounds);
    return {};
}

bool GeometryCache::contains(const Dictionary& dictionary, swf::CharacterId id, std::uint16_t ratio,
                             Point p) {
    if (const ShapeGeometry* geometry = shape(dictionary, id, ratio))
        return player::contains(*geometry, p);
    // An id with no drawable definition yields an empty box, which contains no point.
    return bounds(dictionary, id, ratio).contains(p);
}

// Frees all geometry, so every pointer returned before becomes invalid.
void GeometryCache::clear() {
    shapes_.clear();
    morphs_.clear();
    glyphs_.clear();
}

}  // namespace player
