// Plays arbitrary bytes as a movie file the way the browser box does: loads them (sounds decoded
// and resampled), runs the scripts for a few frames, presses and releases a key and the mouse,
// and paints every frame. Whatever the input, the player must neither crash nor hang; a file it
// cannot play ends in its error state.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "platform/player/audio/audio_engine.h"
#include "platform/player/core/player.h"
#include "platform/player/core/script/avm1_engine.h"
#include "platform/player/render/renderer.h"

namespace {

constexpr int kFrames = 6;

void paint(player::Player& movie, player::Renderer& renderer, QImage& image) {
    QPainter painter(&image);
    renderer.render(painter, QRectF(0, 0, image.width(), image.height()), movie.scene(),
                    movie.dictionary());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);  // fonts for edit texts
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto audio = player::AudioEngine::offline(48000);
    player::Player movie;
    movie.set_sound_output(audio.get());
    // An action cap besides the time limit: an endless loop must not cost seconds per input.
    // Collections every few dozen objects made, so that inputs reach the collector within
    // their short runs, at every point where one may run.
    movie.set_script_engine_factory([](player::Player& player) {
        return player::make_avm1_engine_with_limits(
            player, {.max_seconds = 2, .max_actions = 200000, .collection_interval = 64});
    });
    movie.set_url_handler([](const std::string&, const std::string&) {});
    const bool loaded = movie.load_bytes(std::span<const std::uint8_t>(data, size)).ok();
    if (!loaded && movie.status() != player::PlayerStatus::Failed) std::abort();

    player::Renderer renderer;
    QImage image(160, 100, QImage::Format_ARGB32_Premultiplied);
    for (int frame = 0; frame < kFrames; ++frame) {
        switch (frame) {
            case 2:
                movie.key_down(72, 'h');
                movie.mouse_down(275, 200);
                break;
            case 4:
                movie.key_up(72, 'h');
                movie.mouse_up(275, 200);
                break;
        }
        movie.advance(movie.frame_interval());
        paint(movie, renderer, image);
        audio->render_frames(4000);
    }
    return 0;
}
