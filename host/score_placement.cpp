// The score window's place beside the keyboard.
#include "host/score_placement.h"

#include <algorithm>

namespace host {

namespace {
// `start` moved as little as possible so that `length` fits between `low` and `high`
// (inclusive); `low` when it cannot fit at all.
int clamped(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length + 1));
}
}  // namespace

std::optional<QPoint> score_window_place(const ScoreWindowScene& scene) {
    const QRect& screen = scene.screen;
    const QRect& window = scene.score_window;
    if (!window.intersects(scene.keyboard)) return std::nullopt;
    const auto fits = [&](QPoint at) {
        const QRect moved(at, window.size());
        return screen.contains(moved) && !moved.intersects(scene.keyboard);
    };
    // Above and below keep the window's column, shifted only as far as the screen asks.
    const int column = clamped(window.left(), window.width(), screen.left(), screen.right());
    const int row = clamped(window.top(), window.height(), screen.top(), screen.bottom());
    const QPoint candidates[] = {
        {column, scene.keyboard.top() - window.height()},
        {column, scene.keyboard.bottom() + 1},
        {scene.main_window.right() + 1, row},
        {scene.main_window.left() - window.width(), row},
    };
    for (const QPoint& at : candidates) {
        if (fits(at)) return at;
    }
    return std::nullopt;
}

}  // namespace host
