// swfplay: plays a SWF movie in a window, or headless into pictures and sound (see kHelp).
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/player/core/player.h"
#include "platform/player/tools/headless.h"
#include "platform/player/view/player_view.h"
#include "platform/swf/tools/command_line.h"

namespace {

// Reads swfplay's command line into a HeadlessRun, then either opens a PlayerView window or, when
// --png or --wav is given, runs headless. Options that take a value consume the next argument,
// numbers are range-checked, and a bad command line returns through usage_error before any Qt
// application is made. The windowed path exits with failure when the movie shows an error after
// navigation. The headless path reads and parses the input script, then hands everything to
// run_headless with trace lines to stdout and diagnostics to stderr.
constexpr const char* kName = "swfplay";
constexpr const char* kHelp =
    "Usage: swfplay MOVIE.swf [--prompt-sounds]    play in a window\n"
    "       swfplay MOVIE.swf [--png OUT.png] [--wav OUT.wav] [--frames N | --seconds S]\n"
    "                         [--size WxH] [--input FILE] [--each-step] [--prompt-sounds]\n"
    "                                              play headless: --png, --wav or both\n"
    "\n"
    "  --png OUT.png   play without a window and write the last picture\n"
    "  --wav OUT.wav   play without a window and record the sound\n"
    "  --frames N      play N frames (the first at load)\n"
    "  --seconds S     play S seconds of movie time\n"
    "  --size WxH      picture size; the stage size by default\n"
    "  --input FILE    key and mouse events, one a line:\n"
    "                  TIME key down|up CODE [CHAR] | TIME mouse down|up|move X Y\n"
    "  --each-step     also write OUT-01.png, OUT-02.png... after each input step\n"
    "  --prompt-sounds start every sound at its attack, skipping a silent lead-in\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "The movie's trace() lines go to stdout, the player's own messages to stderr.\n"
    "Exit status: 0 on success, 1 when the movie cannot be read or played, 2 for a wrong\n"
    "command line.\n";

int usage_error(const std::string& message) {
    return tools::usage_error(kName, message);
}

// Reads the whole file as bytes; it returns false only when the file cannot be opened.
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
        // Moves i past the value it returns, so the loop does not take that value for the next
        // option or a movie path; it returns null when the option is the last argument.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        if (arg == "--help") {
            std::fputs(kHelp, stdout);
            return tools::kExitOk;
        } else if (arg == "--version") {
            tools::print_version(kName);
            return tools::kExitOk;
        } else if (arg == "--png" || arg == "--wav" || arg == "--input" || arg == "--frames" ||
                   arg == "--seconds" || arg == "--size") {
            const char* v = value(arg.c_str());
            if (v == nullptr) return usage_error(arg + " needs a value");
            std::string text = v;
            // std::stoi and std::stod throw on text that is not a number or is out of range, and
            // the catch turns that into a usage error naming the option and its text.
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
                    // Written as a negated >= so that a NaN, which compares false, is rejected
                    // along with negatives.
                    if (!(*run.seconds >= 0)) return usage_error("--seconds must be 0 or more");
                }
                if (arg == "--size") {
                    std::size_t x = text.find('x');
                    if (x == std::string::npos) return usage_error("--size wants WxH");
                    // The text before the first 'x' is the width and the rest the height:
                    // "640x480" gives 640 by 480, and each side must be between 1 and 16384.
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
        } else if (arg == "--prompt-sounds") {
            run.sound_timing = player::SoundTiming::kPrompt;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage_error("unknown option " + arg);
        } else if (run.movie.empty()) {
            run.movie = arg;
        } else {
            return usage_error("more than one movie given");
        }
    }
    if (run.movie.empty()) return usage_error("no movie given");
    // --frames and --seconds each set their own field, so both given is refused here rather than
    // one silently winning.
    if (run.frames && run.seconds) return usage_error("give --frames or --seconds, not both");

    bool headless = !run.png.empty() || !run.wav.empty();
    if (!headless) {
        QApplication app(argc, argv);
        player::PlayerView view;  // opens the audio device itself
        view.set_sound_timing(run.sound_timing);
        view.setWindowTitle(
            QStringLiteral("swfplay — %1")
                .arg(QFileInfo(QString::fromLocal8Bit(run.movie.c_str())).fileName()));
        view.navigate(QString::fromLocal8Bit(run.movie.c_str()));
        if (view.shows_error()) {
            std::fprintf(stderr, "%s: %s\n", kName, view.player().error().c_str());
            return tools::kExitFailure;
        }
        const swf::Rect& stage = view.player().header().frame_size;
        // Integer division truncates here, unlike the rounding up in run_headless, and the result
        // is widened to at least 16 by 16 before the resize.
        QSize size = run.size.isEmpty()
                         ? QSize((stage.x_max - stage.x_min) / 20, (stage.y_max - stage.y_min) / 20)
                         : run.size;
        view.resize(size.expandedTo(QSize(16, 16)));
        view.show();
        return app.exec();
    }

    // Headless runs need no display: the offscreen platform is chosen unless the environment
    // already names one, and a QGuiApplication is made because painting and image saving need one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!input_path.empty()) {
        std::string text;
        if (!read_text(input_path, text)) {
            std::fprintf(stderr, "%s: cannot read %s\n", kName, input_path.c_str());
            return tools::kExitFailure;
        }
        auto steps = player::parse_input_script(text);
        if (!steps.ok()) {
            std::fprintf(stderr, "%s: %s: %s\n", kName, input_path.c_str(),
                         steps.error().message.c_str());
            return tools::kExitFailure;
        }
        run.input = std::move(steps.value());
    }
    swf::Status status = player::run_headless(run, {std::cout, std::cerr});
    // stdout is flushed before any error goes to stderr, so the movie's trace lines come out
    // before the final message.
    std::cout.flush();
    if (!status.ok()) {
        std::fprintf(stderr, "%s: %s\n", kName, status.error().message.c_str());
        return tools::kExitFailure;
    }
    return tools::kExitOk;
}
