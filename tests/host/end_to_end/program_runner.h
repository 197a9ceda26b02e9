// The real keypiano started on a VirtualDesktop as a user would run it: copied into a folder of
// its own, started from another folder, with a home and a runtime folder, and with a stand-in for
// xdg-open that writes down every web address the program asks the desktop to open.
#pragma once

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

#include "desktop.h"

namespace e2e {

// The main window's title in the Chinese the tests run in: the way to find it among the program's
// windows.
QString main_window_title();

// How long the main window may take to show, and the piano in it, on a busy machine.
constexpr int kAppearLimitMs = 60000;
constexpr int kPianoLimitMs = 60000;
// How long an answer to a key or a click may take on a loaded machine: waits end as soon as it
// comes, so only a failure waits this long.
constexpr int kReactLimitMs = 15000;

// The movie shows between the controls at the top edge of the client area and the status bar.
inline QRect movie_area(const ShownWindow& window) {
    return window.client.adjusted(0, 24, 0, -40);
}

enum class ProgramFolder {
    kWritable,
    // Not writable by the user who runs the program, as after a system-wide install. When the
    // tests run as root the program runs as the unprivileged user "nobody".
    kReadOnly,
    // Laid out as an installation lays it: the program in PREFIX/bin (the program folder) and
    // its menu entry in PREFIX/share/applications. Writable, as /usr/bin is for root.
    kInstalled,
};

class ProgramRunner {
  public:
    explicit ProgramRunner(const VirtualDesktop& desktop,
                           ProgramFolder folder = ProgramFolder::kWritable);
    ~ProgramRunner();
    ProgramRunner(const ProgramRunner&) = delete;
    ProgramRunner& operator=(const ProgramRunner&) = delete;

    // The folder the program file lies in, to prepare before start().
    QDir program_folder() const;
    // Sets a variable of the program's environment, for the next start().
    void set_variable(const QString& name, const QString& value) { variables_[name] = value; }
    // Where the program keeps the user's choices (in its home).
    QString settings_file() const;
    // Starts the program with SIGHUP ignored, as `nohup` does; call before start().
    void ignore_hangup() { hangup_ignored_ = true; }
    // Copies the program, starts it and returns an empty text, or what went wrong. Started again
    // after it ended, it runs with the same folders.
    QString start();
    QProcess& process() { return process_; }
    qint64 pid() const { return process_.processId(); }

    // Waits until the main window, known by its title, is shown; nothing when it is not within
    // `limit_ms` or the program ended first.
    std::optional<ShownWindow> wait_for_main_window(int limit_ms,
                                                    const QString& title = main_window_title());
    // Waits for the program to end; its exit code, or nothing when it did not end by itself in
    // time (then it is killed) or crashed.
    std::optional<int> wait_for_exit(int limit_ms);
    // Everything the program wrote to stderr so far.
    QString errors();
    // The web addresses the program asked the desktop to open, in order.
    QStringList opened_addresses() const;
    // The runtime folder the program is given (XDG_RUNTIME_DIR).
    QString runtime_folder() const { return root_.filePath(QStringLiteral("runtime")); }

  private:
    const VirtualDesktop& desktop_;
    ProgramFolder folder_kind_;
    bool hangup_ignored_ = false;
    QTemporaryDir root_;
    QProcess process_;
    QByteArray errors_;
    QMap<QString, QString> variables_;
};

}  // namespace e2e
