// The headless run: load, clock, scripted input, pictures.
#include "platform/player/tools/headless.h"

#include <QPainter>
#include <cmath>
#include <cstdio>

#include "platform/player/render/renderer.h"
#include "platform/player/view/scripting.h"

namespace player {

std::string numbered_path(const std::string& path, int step) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%02d", step);
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + suffix;
    }
    return path.substr(0, dot) + suffix + path.substr(dot);
}

QImage render_picture(Player& player, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Renderer renderer;
    renderer.render(painter, QRectF(QPointF(0, 0), QSizeF(size)), player.scene(),
                    player.dictionary());
    return image;
}

namespace {

void apply(Player& player, const InputStep& step) {
    switch (step.kind) {
        case InputStep::Kind::KeyDown:
            player.key_down(step.key_code, step.ascii);
            break;
        case InputStep::Kind::KeyUp:
            player.key_up(step.key_code, step.ascii);
            break;
        case InputStep::Kind::MouseDown:
            player.mouse_down(step.x, step.y);
            break;
        case InputStep::Kind::MouseUp:
            player.mouse_up(step.x, step.y);
            break;
        case InputStep::Kind::MouseMove:
            player.mouse_move(step.x, step.y);
            break;
    }
}

swf::Status save(Player& player, QSize size, const std::string& path) {
    if (!render_picture(player, size).save(QString::fromStdString(path), "PNG")) {
        return swf::Error{"cannot write " + path, 0, {}};
    }
    return swf::Ok{};
}

void flush_log(Player& player, std::ostream& log) {
    for (const std::string& line : player.take_log()) log << line << '\n';
}

}  // namespace

swf::Status run_headless(const HeadlessRun& run, std::ostream& log) {
    Player player;
    enable_scripts(player);
    swf::Status loaded = player.load_file(run.movie);
    flush_log(player, log);
    if (!loaded.ok()) return swf::Error{run.movie + ": " + loaded.error().message, 0, {}};
    if (!run.wav.empty()) {
        return swf::Error{
            "WAV output needs the audio engine, which this build does not have", 0, {}};
    }

    QSize size = run.size;
    if (size.isEmpty()) {
        const swf::Rect& stage = player.header().frame_size;
        size = QSize(std::max(1, int(std::ceil((stage.x_max - stage.x_min) / 20.0))),
                     std::max(1, int(std::ceil((stage.y_max - stage.y_min) / 20.0))));
    }

    double end = 0;
    if (run.frames) {
        end = std::max(0, *run.frames - 1) * player.frame_interval();
    } else if (run.seconds) {
        end = *run.seconds;
    } else {
        end = run.input.empty() ? 1.0 : run.input.back().time;
    }

    double now = 0;
    int step_number = 0;
    for (const InputStep& step : run.input) {
        player.advance(step.time - now);
        now = step.time;
        apply(player, step);
        flush_log(player, log);
        ++step_number;
        if (run.each_step && !run.png.empty()) {
            SWF_TRY(save(player, size, numbered_path(run.png, step_number)));
        }
    }
    if (end > now) player.advance(end - now);
    flush_log(player, log);
    if (!run.png.empty()) SWF_TRY(save(player, size, run.png));
    return swf::Ok{};
}

}  // namespace player
