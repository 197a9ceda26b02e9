// keypiano: a keyboard piano. Starts the main window beside the program's own folder and runs
// until the last of its windows is gone.
#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <cstdio>
#include <exception>
#include <memory>

#include "host/command_line.h"
#include "host/embedded_data.h"
#include "host/language.h"
#include "host/main_window.h"
#include "host/main_window_layout.h"
#include "host/program_icon.h"
#include "host/program_identity.h"
#include "host/score_window.h"
#include "host/settings/settings_store.h"
#include "host/startup_trace.h"
#include "platform/ui/message_box.h"
#include "platform/ui/session.h"
#include "platform/ui/shell.h"
#include "platform/ui/termination_signals.h"

namespace {

// Ended by a signal: the exit code a shell reports for a program the signal killed.
constexpr int kSignalExitBase = 128;

}  // namespace

int main(int argc, char** argv) {
    host::mark_startup("main");
    // Answered before Qt starts, so they work without a display.
    const host::CommandLineRequest request =
        host::read_command_line({const_cast<const char* const*>(argv) + 1, std::size_t(argc - 1)});
    // The texts are Chinese unless the desktop asks for English. The translation is carried
    // inside the program; should it be unreadable all the same, the program runs in Chinese.
    std::unique_ptr<QTranslator> translator;
    try {
        translator = host::translator_for(host::user_text_language());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "keypiano: %s; the texts stay Chinese\n", error.what());
    }
    if (request != host::CommandLineRequest::kRun) {
        host::answer_request(request, stdout, translator.get());
        return 0;
    }

    QApplication application(argc, argv);
    host::mark_startup("application");
    if (translator) QCoreApplication::installTranslator(translator.get());
    ui::set_application_identity(host::program_identity());
    // The movie file is written beside the program, wherever the program was started from.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    ui::DesktopShellOpener shell;
    ui::Session session(shell);
    // Ctrl+C, kill and a closed terminal end the program through its normal path, so the sound
    // device is closed and no movie file is left. They are no close request of the user's and
    // open no web page.
    ui::TerminationSignals termination(
        [&session](int signal_number) { session.end(kSignalExitBase + signal_number); });
    const QIcon icon = host::program_icon();
    QApplication::setWindowIcon(icon);
    settings::Store store(settings::user_settings_path());
    host::ScoreWindows scores(session, host::score_text_from_bytes(host::score_text_bytes()), icon,
                              store);

    std::unique_ptr<host::MainWindow> main_window;
    try {
        main_window =
            std::make_unique<host::MainWindow>(session, scores, host::movie_bytes(), icon, store);
    } catch (const std::exception&) {
        ui::show_error(
            QCoreApplication::translate(host::layout::kTextContext,
                                        host::layout::kLoadFailedCaption),
            QCoreApplication::translate(host::layout::kTextContext, host::layout::kLoadFailedText));
        return -1;
    }
    // Logging off or shutting down asks the main window to close like any other close request.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &application,
                     [&main_window](QSessionManager&) { main_window->window().request_close(); });

    host::mark_startup("window-created");
    main_window->load();
    host::mark_startup("movie-deployed");
    host::trace_startup(main_window->window(), main_window->browser());
    if (!session.quit_requested()) main_window->show();
    host::mark_startup("shown");
    return session.run();
}
