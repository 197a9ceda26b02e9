// Pictures of shapes as painted at one device transform and colour transform, kept so that a
// later frame copies the pixels instead of filling every path again. Bounded in bytes, the least
// recently used going first; pictures that no frame of the whole device used since the one
// before last are dropped (after a change of window size, say).
#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "platform/player/scene/scene.h"

namespace player {

class RasterCache {
  public:
    // What a picture depends on: the prepared shape (its identity, held weakly so that a shape
    // dropped and rebuilt never matches an old picture), the exact shape-to-device transform,
    // the colour transform and the device pixels the picture covers.
    struct Key {
        const void* shape = nullptr;
        double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
        ColorXform color;
        QRect area;

        static Key of(const void* shape, const QTransform& world, const ColorXform& color,
                      const QRect& area);
        bool operator==(const Key&) const = default;
    };

    struct Stats {
        std::size_t hits = 0;      // pictures found
        std::size_t made = 0;      // pictures stored
        std::size_t pictures = 0;  // pictures kept
        std::size_t bytes = 0;     // held by them
    };

    explicit RasterCache(std::size_t byte_budget = kDefaultBudget) : budget_(byte_budget) {}

    // The picture kept for `key`, or a null image. `owner` is the prepared shape's shared state:
    // a picture made for a shape that has gone is dropped, never served to another shape that
    // was built at the same address.
    QImage find(const Key& key, const std::shared_ptr<void>& owner);

    // Whether a picture of `area` may be kept: no more than a quarter of the budget.
    bool fits(const QRect& area) const;

    // Keeps `picture` for `key` unless it does not fit; drops the least recently used pictures
    // while over budget.
    void store(const Key& key, const std::shared_ptr<void>& owner, QImage picture);

    // Called before a frame that paints the whole device: drops the pictures used neither
    // since the previous such frame began nor in it.
    void begin_whole_frame();

    void set_budget(std::size_t bytes);
    std::size_t budget() const { return budget_; }
    const Stats& stats() const { return stats_; }
    void clear();

    static constexpr std::size_t kDefaultBudget = std::size_t(64) << 20;

  private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        Key key;
        std::weak_ptr<void> owner;
        QImage picture;
        std::uint64_t used = 0;  // the whole frame count when last found or stored
    };
    using Order = std::list<Entry>;  // most recently used first

    void erase(Order::iterator it);
    void trim();

    std::size_t budget_;
    std::uint64_t whole_frames_ = 0;
    Order order_;
    std::unordered_map<Key, Order::iterator, KeyHash> index_;
    Stats stats_;
};

}  // namespace player
