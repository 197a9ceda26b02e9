// The picture cache of the renderer.
#include "platform/player/render/raster_cache.h"

#include <bit>
#include <functional>

namespace player {
namespace {

std::size_t mix(std::size_t seed, std::uint64_t value) {
    return seed ^
           (std::hash<std::uint64_t>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t bytes_of(const QImage& picture) {
    return std::size_t(picture.sizeInBytes());
}

}  // namespace

RasterCache::Key RasterCache::Key::of(const void* shape, const QTransform& world,
                                      const ColorXform& color, const QRect& area) {
    return {shape,      world.m11(), world.m12(), world.m21(), world.m22(),
            world.dx(), world.dy(),  color,       area};
}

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

const QImage* RasterCache::find(const Key& key, const std::shared_ptr<void>& owner, bool& wanted) {
    wanted = false;
    auto found = index_.find(key);
    // An entry whose shape has gone describes another shape that happens to share its address.
    if (found != index_.end() && found->second->owner.lock() != owner) {
        erase(found->second);
        found = index_.end();
    }
    if (found == index_.end()) {
        order_.push_front({key, owner, {}});
        index_.emplace(key, order_.begin());
        stats_.entries = index_.size();
        trim();
        return nullptr;
    }
    order_.splice(order_.begin(), order_, found->second);
    if (found->second->picture.isNull()) {
        wanted = true;
        return nullptr;
    }
    ++stats_.hits;
    return &found->second->picture;
}

const QImage* RasterCache::store(const Key& key, QImage picture) {
    auto found = index_.find(key);
    if (found == index_.end() || picture.isNull()) return nullptr;
    const std::size_t size = bytes_of(picture);
    if (size > budget_ / 4) return nullptr;
    Entry& entry = *found->second;
    if (!entry.picture.isNull()) {
        stats_.bytes -= bytes_of(entry.picture);
        --stats_.pictures;
    }
    entry.picture = std::move(picture);
    stats_.bytes += size;
    ++stats_.pictures;
    ++stats_.made;
    order_.splice(order_.begin(), order_, found->second);
    trim();
    // The new picture is the most recent; trimming only drops it when it cannot fit at all.
    found = index_.find(key);
    return found == index_.end() || found->second->picture.isNull() ? nullptr
                                                                    : &found->second->picture;
}

void RasterCache::erase(Order::iterator it) {
    if (!it->picture.isNull()) {
        stats_.bytes -= bytes_of(it->picture);
        --stats_.pictures;
    }
    index_.erase(it->key);
    order_.erase(it);
    stats_.entries = index_.size();
}

void RasterCache::trim() {
    // Pictures of shapes that no longer exist first, then the least recently used.
    if (stats_.bytes > budget_ || index_.size() > kMaxEntries) {
        for (auto it = order_.begin(); it != order_.end();) {
            auto next = std::next(it);
            if (it->owner.expired()) erase(it);
            it = next;
        }
    }
    while (!order_.empty() && (stats_.bytes > budget_ || index_.size() > kMaxEntries)) {
        erase(std::prev(order_.end()));
    }
}

void RasterCache::set_budget(std::size_t bytes) {
    budget_ = bytes;
    trim();
}

void RasterCache::clear() {
    order_.clear();
    index_.clear();
    stats_ = {};
}

}  // namespace player
