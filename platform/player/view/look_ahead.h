// What the idle time after a movie loads prepares, so that the picture after its loading screen
// only copies: every shape's paths and brushes, and the pictures of the movie's first frames as
// its timelines alone would show them.
#pragma once

#include <QRectF>
#include <QSize>

namespace player {

class Player;
class Renderer;

// Frames rehearsed: a loading screen's few frames and the picture that follows it.
constexpr int kFramesRehearsed = 6;

// Prepares `renderer` for `player`'s movie drawn into `target` on a raster device of
// `device_size` (painter units) at `pixels_per_unit` device pixels per unit.
void prepare_ahead(Renderer& renderer, const Player& player, const QRectF& target,
                   const QSize& device_size, double pixels_per_unit);

}  // namespace player
