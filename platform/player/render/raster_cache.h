// Pictures of shapes as painted at one device transform and colour transform, kept so that a
// later frame copies the pixels instead of filling every path again. A picture is made only for
// a placement seen on an earlier frame, so a shape that moves every frame never pays for one.
// Bounded in bytes and in entries; the least recently used go first.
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
        std::size_t hits = 0;      // pictures copied
        std::size_t made = 0;      // pictures painted
        std::size_t entries = 0;   // placements known, with or without a picture
        std::size_t pictures = 0;  // placements with a picture
        std::size_t bytes = 0;     // held by pictures
    };

    explicit RasterCache(std::size_t byte_budget = kDefaultBudget) : budget_(byte_budget) {}

    // The picture for `key`, or nullptr. A first look records the placement and answers
    // nullptr; the caller then paints directly. From the second look on, the caller is asked
    // (`wanted`) to make the picture when none is kept yet. `owner` is the prepared shape's
    // shared state; entries whose owner has gone are dropped.
    const QImage* find(const Key& key, const std::shared_ptr<void>& owner, bool& wanted);

    // Keeps `picture` for `key` (found before) unless it alone exceeds a quarter of the budget;
    // drops the least recently used pictures while over budget.
    const QImage* store(const Key& key, QImage picture);

    void set_budget(std::size_t bytes);
    std::size_t budget() const { return budget_; }
    const Stats& stats() const { return stats_; }
    void clear();

    static constexpr std::size_t kDefaultBudget = std::size_t(64) << 20;
    static constexpr std::size_t kMaxEntries = 4096;

  private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        Key key;
        std::weak_ptr<void> owner;
        QImage picture;  // null until made
    };
    using Order = std::list<Entry>;  // most recently used first

    void erase(Order::iterator it);
    void trim();

    std::size_t budget_;
    Order order_;
    std::unordered_map<Key, Order::iterator, KeyHash> index_;
    Stats stats_;
};

}  // namespace player
