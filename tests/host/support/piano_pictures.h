// Pictures of the piano movie played headless: idle, or with one key held down, and where on
// the stage a key's picture changes when it goes down.
#pragma once

#include <QImage>
#include <QRect>

#include "host/embedded_data.h"
#include "platform/player/core/player.h"
#include "platform/player/core/script/avm1_engine.h"
#include "platform/player/tools/headless.h"

namespace piano_pictures {

inline constexpr double kSettle = 1.0;  // the movie shows its piano well within this
inline const QSize kStage(550, 400);

// Loads the piano movie and lets it reach its piano; false when it cannot be played.
inline bool load_piano(player::Player& player) {
    player.set_script_engine_factory(player::make_avm1_engine);
    if (!player.load_bytes(host::movie_bytes()).ok()) return false;
    player.advance(kSettle);
    return true;
}

// The picture with `key` held down ('\0': none).
inline QImage picture_with(char key) {
    player::Player player;
    if (!load_piano(player)) return {};
    if (key != '\0') player.key_down(key - 'a' + 'A', key);
    return player::render_picture(player, kStage);
}

// The stage pixels that differ between two pictures of the same size.
inline QRect changed_area(const QImage& a, const QImage& b) {
    QRect area;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

}  // namespace piano_pictures
