// Preparing ahead.
#include "platform/player/view/look_ahead.h"

#include "platform/player/core/player.h"
#include "platform/player/render/renderer.h"

namespace player {

// Shape paths and brushes are prepared once for the whole dictionary; then each scene the player
// rehearses for its first kFramesRehearsed frames gets its pictures at this target and scale.
void prepare_ahead(Renderer& renderer, const Player& player, const QRectF& target,
                   const QSize& device_size, double pixels_per_unit) {
    renderer.prepare_shapes(player.dictionary());
    for (const Scene& scene : player.rehearse(kFramesRehearsed)) {
        renderer.prepare_pictures(target, device_size, pixels_per_unit, scene, player.dictionary());
    }
}

}  // namespace player
