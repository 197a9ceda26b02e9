// swfplay: plays a SWF movie in a window, or headless into pictures.
//
//   swfplay MOVIE.swf
//   swfplay MOVIE.swf --png OUT.png [--frames N | --seconds S] [--size WxH] [--input FILE]
//                     [--each-step] [--wav OUT.wav]
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/player/core/player.h"
#include "platform/player/tools/headless.h"
#include "platform/player/view/player_view.h"

namespace {

constexpr const char* kUsage =
    "usage: swfplay MOVIE.swf                      play in a window\n"
    "       swfplay MOVIE.swf --png OUT.png [--frames N | --seconds S] [--size WxH]\n"
    "                         [--input FILE] [--each-step] [--wav OUT.wav]\n"
    "input lines: TIME key down|up CODE [CHAR] | TIME mouse down|up|move X Y\n";

int usage_error(const std::string& message) {
    std::fprintf(stderr, "swfplay: %s\n%s", message.c_str(), kUsage);
    return 2;
}

bool read_text(const std::string& path, std::string& out) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    out = file.readAll().toStdString();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    player::HeadlessRun run;
    std::string input_path;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--png" || arg == "--wav" || arg == "--input" || arg == "--frames" ||
                   arg == "--seconds" || arg == "--size") {
            const char* v = value(arg.c_str());
            if (v == nullptr) return usage_error(arg + " needs a value");
            std::string text = v;
            try {
                if (arg == "--png") run.png = text;
                if (arg == "--wav") run.wav = text;
                if (arg == "--input") input_path = text;
                if (arg == "--frames") {
                    run.frames = std::stoi(text);
                    if (*run.frames < 1) return usage_error("--frames must be 1 or more");
                }
                if (arg == "--seconds") {
                    run.seconds = std::stod(text);
                    if (!(*run.seconds >= 0)) return usage_error("--seconds must be 0 or more");
                }
                if (arg == "--size") {
                    std::size_t x = text.find('x');
                    if (x == std::string::npos) return usage_error("--size wants WxH");
                    int w = std::stoi(text.substr(0, x)), h = std::stoi(text.substr(x + 1));
                    if (w < 1 || h < 1 || w > 16384 || h > 16384) {
                        return usage_error("--size wants 1..16384 on each side");
                    }
                    run.size = QSize(w, h);
                }
            } catch (const std::exception&) {
                return usage_error("bad value for " + arg + ": " + text);
            }
        } else if (arg == "--each-step") {
            run.each_step = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage_error("unknown option " + arg);
        } else if (run.movie.empty()) {
            run.movie = arg;
        } else {
            return usage_error("more than one movie given");
        }
    }
    if (run.movie.empty()) return usage_error("no movie given");
    if (run.frames && run.seconds) return usage_error("give --frames or --seconds, not both");

    bool headless = !run.png.empty() || !run.wav.empty();
    if (!headless) {
        QApplication app(argc, argv);
        player::PlayerView view;  // opens the audio device itself
        view.setWindowTitle(
            QStringLiteral("swfplay — %1")
                .arg(QFileInfo(QString::fromLocal8Bit(run.movie.c_str())).fileName()));
        view.navigate(QString::fromLocal8Bit(run.movie.c_str()));
        if (view.showsError()) {
            std::fprintf(stderr, "swfplay: %s\n", view.player().error().c_str());
            view.resize(550, 400);
        } else {
            const swf::Rect& stage = view.player().header().frame_size;
            QSize size = run.size.isEmpty() ? QSize((stage.x_max - stage.x_min) / 20,
                                                    (stage.y_max - stage.y_min) / 20)
                                            : run.size;
            view.resize(size.expandedTo(QSize(16, 16)));
        }
        view.show();
        return app.exec();
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!input_path.empty()) {
        std::string text;
        if (!read_text(input_path, text)) {
            std::fprintf(stderr, "swfplay: cannot read %s\n", input_path.c_str());
            return 1;
        }
        auto steps = player::parse_input_script(text);
        if (!steps.ok()) {
            std::fprintf(stderr, "swfplay: %s: %s\n", input_path.c_str(),
                         steps.error().message.c_str());
            return 1;
        }
        run.input = std::move(steps.value());
    }
    swf::Status status = player::run_headless(run, std::cout);
    if (!status.ok()) {
        std::fprintf(stderr, "swfplay: %s\n", status.error().message.c_str());
        return 1;
    }
    return 0;
}
