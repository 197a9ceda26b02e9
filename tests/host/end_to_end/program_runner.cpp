// Folders: ROOT/program (the program), ROOT/home (HOME, with the log of opened addresses),
// ROOT/runtime (XDG_RUNTIME_DIR) and ROOT/bin (the xdg-open stand-in, first on PATH). For an
// unprivileged run, home and runtime belong to "nobody" and the rest stays root's.
#include "program_runner.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <csignal>

namespace e2e {

namespace {

// Only copied from: start() places a copy in the run's own program folder and runs that copy.
const QString kProgram = QStringLiteral(KEYPIANO_BINARY_DIR "/host/keypiano");
// The xdg-open script appends to this file in the home folder and opened_addresses() reads it
// back, so both must join it to the same folder.
constexpr const char* kOpenedLog = "opened-addresses.txt";

// Both helpers return false when the system call fails; each caller decides whether that failure
// stops a start.
bool give_to(const QString& path, uid_t user, gid_t group) {
    return ::chown(QFile::encodeName(path).constData(), user, group) == 0;
}

bool set_mode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

}  // namespace

QString main_window_title() {
    return QString::fromUtf8("按字母键控制音符或者直接使用鼠标按");
}

ProgramRunner::ProgramRunner(const VirtualDesktop& desktop, ProgramFolder folder)
    : desktop_(desktop), folder_kind_(folder) {
    // mkdir results go unchecked; a temporary root that could not be made is reported only by
    // start(), through isValid().
    QDir root(root_.path());
    for (const char* name : {"program", "home", "runtime", "bin"}) root.mkdir(QLatin1String(name));
}

// A still-running child is killed and reaped first, waiting at most five seconds.
ProgramRunner::~ProgramRunner() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
    // Let the temporary folder go, whoever owns what is inside.
    set_mode(program_folder().path(), 0755);
}

QString ProgramRunner::settings_file() const {
    return root_.filePath(QStringLiteral("home/.config/keypiano/keypiano.conf"));
}

QDir ProgramRunner::program_folder() const {
    return QDir(root_.filePath(QStringLiteral("program")));
}

// Each step that fails returns its message at once and leaves in place whatever the earlier steps
// already did.
QString ProgramRunner::start() {
    if (!root_.isValid()) return QStringLiteral("no temporary folder");
    const QString program = program_folder().filePath(QStringLiteral("keypiano"));
    // A second start runs the same copy with the same home, as a user starting it again would.
    if (!QFile::exists(program) && !QFile::copy(kProgram, program)) {
        return QStringLiteral("cannot copy ") + kProgram;
    }
    const QString home = root_.filePath(QStringLiteral("home"));
    const QString runtime = root_.filePath(QStringLiteral("runtime"));
    const QString opener = root_.filePath(QStringLiteral("bin/xdg-open"));
    {
        // The script is rewritten on every start; the braces close the file before its mode is set
        // and before the child can run it.
        QFile script(opener);
        if (!script.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write xdg-open");
        // All arguments of one call go onto a single appended line, so each opened address becomes
        // one line of the log.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" +
                     QFile::encodeName(home + QLatin1Char('/') + QLatin1String(kOpenedLog)) +
                     "'\n");
    }
    // Everyone may enter and read; only the owner (root, or the test's user) writes.
    for (const QString& path : {root_.path(), program_folder().path(), root_.filePath("bin")}) {
        // 0755 on the root lets a switched user reach home, runtime and the program through it.
        set_mode(path, 0755);
    }
    set_mode(opener, 0755);
    // The runtime folder is kept private to its owner, as XDG_RUNTIME_DIR is expected to be.
    set_mode(runtime, 0700);

    if (folder_kind_ == ProgramFolder::kInstalled) {
        const QString entry =
            root_.filePath(QStringLiteral("share/applications/org.example.keypiano.desktop"));
        // mkpath also succeeds when the folders exist, and the exists() check keeps an earlier
        // copy, so a second start repeats nothing.
        QDir(root_.path()).mkpath(QStringLiteral("share/applications"));
        if (!QFile::exists(entry) &&
            !QFile::copy(
                QStringLiteral(KEYPIANO_SOURCE_DIR "/assets/desktop/org.example.keypiano.desktop"),
                entry)) {
            return QStringLiteral("cannot lay out the menu entry");
        }
    }

    QStringList command{program};
    if (folder_kind_ == ProgramFolder::kReadOnly) {
        // As root, clearing write bits would not stop writes, so the program runs as nobody
        // instead; any other user is stopped by the 0555 folder.
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody) return QStringLiteral("no user nobody");
            if (!give_to(home, nobody->pw_uid, nobody->pw_gid) ||
                !give_to(runtime, nobody->pw_uid, nobody->pw_gid)) {
                return QStringLiteral("cannot give the home and runtime folders to nobody");
            }
            // setpriv switches the real and effective ids and drops supplementary groups before it
            // runs the program, which becomes its last argument.
            command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"),
                                  QStringLiteral("--regid=nogroup"),
                                  QStringLiteral("--clear-groups"), program};
        } else if (!set_mode(program_folder().path(), 0555)) {
            return QStringLiteral("cannot make the program folder read-only");
        }
    }

    QProcessEnvironment environment = desktop_.environment();
    environment.insert(QStringLiteral("HOME"), home);
    // The remembered choices go to the home's own configuration folder, never the tester's.
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    // Variables from set_variable() are applied after HOME and can replace it, but XDG_RUNTIME_DIR
    // and PATH below are set last.
    for (auto variable = variables_.cbegin(); variable != variables_.cend(); ++variable) {
        environment.insert(variable.key(), variable.value());
    }
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Putting bin first makes the shell find the logging script before any system xdg-open.
    environment.insert(QStringLiteral("PATH"), root_.filePath(QStringLiteral("bin")) +
                                                   QLatin1Char(':') + environment.value("PATH"));
    process_.setProcessEnvironment(environment);
    // Started from elsewhere: the program still works beside its own file.
    process_.setWorkingDirectory(QDir::tempPath());
    if (hangup_ignored_) {
        // The modifier runs in the child before exec, and an ignored signal stays ignored across
        // exec.
        process_.setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
    }
    process_.start(command.first(), command.mid(1));
    if (!process_.waitForStarted(10000)) return QStringLiteral("cannot start ") + command.first();
    return {};
}

std::optional<ShownWindow> ProgramRunner::wait_for_main_window(int limit_ms, const QString& title) {
    std::optional<ShownWindow> shown;
    wait_for(
        [&] {
            // Returning true ends the wait early when the program has ended; shown then stays
            // empty.
            if (process_.state() == QProcess::NotRunning) return true;
            shown = desktop_.window_titled(pid(), title);
            return shown.has_value();
        },
        limit_ms);
    return shown;
}

std::optional<int> ProgramRunner::wait_for_exit(int limit_ms) {
    // On timeout the child is killed and reaped, so the destructor or a later start finds it not
    // running.
    if (!process_.waitForFinished(limit_ms)) {
        process_.kill();
        process_.waitForFinished(5000);
        return std::nullopt;
    }
    // Only a death by an uncaught signal counts as a crash; a program that catches SIGTERM and
    // exits with 143 returns that code here.
    if (process_.exitStatus() == QProcess::CrashExit) return std::nullopt;
    return process_.exitCode();
}

QString ProgramRunner::errors() {
    // QProcess takes in a child's output only while waiting on it.
    if (process_.state() == QProcess::Running) process_.waitForReadyRead(100);
    // Reading drains QProcess's buffer, so the text is kept in errors_ and each call returns all
    // of it so far.
    errors_ += process_.readAllStandardError();
    return QString::fromLocal8Bit(errors_);
}

QStringList ProgramRunner::opened_addresses() const {
    QFile log(root_.filePath(QStringLiteral("home/")) + QLatin1String(kOpenedLog));
    if (!log.open(QIODevice::ReadOnly)) return {};
    // A missing log means nothing was opened and gives an empty list; empty lines are dropped.
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace e2e
