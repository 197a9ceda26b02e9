// keypiano: a keyboard piano. Starts the main window beside the program's own folder and runs
// until the last of its windows is gone.
#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <exception>
#include <memory>

#include "host/embedded_data.h"
#include "host/main_window.h"
#include "host/main_window_layout.h"
#include "host/program_icon.h"
#include "host/score_window.h"
#include "platform/ui/message_box.h"
#include "platform/ui/session.h"
#include "platform/ui/shell.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The movie file is written beside the program, wherever the program was started from.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    ui::DesktopShellOpener shell;
    ui::Session session(shell);
    const QIcon icon = host::program_icon();
    QApplication::setWindowIcon(icon);
    host::ScoreWindows scores(session, host::score_text_from_bytes(host::score_text_bytes()), icon);

    std::unique_ptr<host::MainWindow> main_window;
    try {
        main_window =
            std::make_unique<host::MainWindow>(session, scores, host::movie_bytes(), icon);
    } catch (const std::exception&) {
        ui::show_error(QString::fromUtf8(host::layout::kLoadFailedCaption),
                       QString::fromUtf8(host::layout::kLoadFailedText));
        return -1;
    }
    // Logging off or shutting down asks the main window to close like any other close request.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &application,
                     [&main_window](QSessionManager&) { main_window->window().request_close(); });

    main_window->load();
    main_window->show();
    return session.run();
}
