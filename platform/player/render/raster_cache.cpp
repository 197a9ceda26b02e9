// The picture cache of the renderer.
#include "platform/player/render/raster_cache.h"

#include <bit>
#include <functional>

namespace player {
namespace {

// Folds one value into a running hash; the seed's shifted copies make the result depend on the
// order in which values arrive, so the same numbers in different fields hash differently.
std::size_t mix(std::size_t seed, std::uint64_t value) {
    return seed ^
           (std::hash<std::uint64_t>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// The one measure of a picture's size: store adds it and erase subtracts it, so stats_.bytes stays
// the sum over the kept pictures.
std::size_t bytes_of(const QImage& picture) {
    return std::size_t(picture.sizeInBytes());
}

}  // namespace

RasterCache::Key RasterCache::Key::of(const void* shape, const QTransform& world,
                                      const ColorXform& color, const QRect& area) {
    return {shape,      world.m11(), world.m12(), world.m21(), world.m22(),
            world.dx(), world.dy(),  color,       area};
}

// Covers every field that operator== compares: the shape address, the six transform entries and
// the four colour multipliers and offsets by their bit patterns, and the area packed into two
// 64-bit words (x and y, then width and height).
std::size_t RasterCache::KeyHash::operator()(const Key& key) const {
    std::size_t h = std::hash<const void*>{}(key.shape);
    for (double v : {key.m11, key.m12, key.m21, key.m22, key.dx, key.dy}) {
        h = mix(h, std::bit_cast<std::uint64_t>(v));
    }
    for (int i = 0; i < 4; ++i) {
        h = mix(h, std::bit_cast<std::uint32_t>(key.color.mult[i]));
        h = mix(h, std::bit_cast<std::uint32_t>(key.color.add[i]));
    }
    h = mix(h, std::uint64_t(std::uint32_t(key.area.x())) << 32 | std::uint32_t(key.area.y()));
    return mix(
        h, std::uint64_t(std::uint32_t(key.area.width())) << 32 | std::uint32_t(key.area.height()));
}

QImage RasterCache::find(const Key& key, const std::shared_ptr<void>& owner) {
    const auto found = index_.find(key);
    if (found == index_.end()) return {};
    // A picture whose shape has gone shows another shape that happens to share its address.
    if (found->second->owner.lock() != owner) {
        erase(found->second);
        return {};
    }
    // splice moves the node to the front without invalidating the iterator that index_ holds for
    // it.
    order_.splice(order_.begin(), order_, found->second);
    found->second->used = whole_frames_;
    ++stats_.hits;
    return found->second->picture;
}

bool RasterCache::fits(const QRect& area) const {
    // Four bytes per ARGB32 pixel against a quarter of the budget: at the default 64 MiB, up to 16
    // MiB, for example 2048 by 2048 pixels.
    return !area.isEmpty() &&
           std::size_t(area.width()) * std::size_t(area.height()) * 4 <= budget_ / 4;
}

void RasterCache::store(const Key& key, const std::shared_ptr<void>& owner, QImage picture) {
    // The same quarter-budget limit as fits, checked on the real image size.
    if (picture.isNull() || bytes_of(picture) > budget_ / 4) return;
    const auto found = index_.find(key);
    // A picture already kept under this key is erased first, so its bytes and index entry are not
    // counted twice.
    if (found != index_.end()) erase(found->second);
    stats_.bytes += bytes_of(picture);
    ++stats_.pictures;
    ++stats_.made;
    order_.push_front({key, owner, std::move(picture), whole_frames_});
    index_.emplace(key, order_.begin());
    // The new entry is at the front and is at most a quarter of the budget, so trimming from the
    // back reaches it last.
    trim();
}

void RasterCache::erase(Order::iterator it) {
    stats_.bytes -= bytes_of(it->picture);
    --stats_.pictures;
    // The index entry goes first: it is looked up by it->key, which the list node owns.
    index_.erase(it->key);
    order_.erase(it);
}

void RasterCache::trim() {
    // Below budget nothing is dropped, not even pictures of shapes that have gone; those wait for
    // an over-budget store or a whole frame that drops them.
    if (stats_.bytes <= budget_) return;
    // Pictures of shapes that no longer exist first, then the least recently used.
    for (auto it = order_.begin(); it != order_.end();) {
        // Taken before erase, which invalidates it.
        const auto next = std::next(it);
        if (it->owner.expired()) erase(it);
        it = next;
    }
    while (!order_.empty() && stats_.bytes > budget_) erase(std::prev(order_.end()));
}

void RasterCache::begin_whole_frame() {
    ++whole_frames_;
    for (auto it = order_.begin(); it != order_.end();) {
        const auto next = std::next(it);
        // Example: a picture last used in whole frame 5 survives the start of frame 6 (6 < 6 is
        // false) and is dropped at the start of frame 7 unless frame 6 used it.
        if (it->used + 1 < whole_frames_) erase(it);
        it = next;
    }
}

void RasterCache::set_budget(std::size_t bytes) {
    budget_ = bytes;
    // Trimming at once makes a lowered budget take effect before the next store.
    trim();
}

void RasterCache::clear() {
    order_.clear();
    index_.clear();
    // Resets the hit and made counts too, not only the held pictures.
    stats_ = {};
}

}  // namespace player
