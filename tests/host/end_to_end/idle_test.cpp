// The program left open holds no audio device once a note has faded (SDL's device thread is
// gone), and none is opened, even for a moment, over idle seconds longer than the release delay.
// The process's wake-ups over those seconds are printed as a figure, not checked:
// bench/host/idle_wakeups.sh is their benchmark.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <iostream>
#include <map>

#include "desktop.h"
#include "program_runner.h"
#include "screen_checks.h"

namespace e2e {
namespace {

// A note lasts 2.8 s; then the release delay (2 s) and the holder's next look.
constexpr int kReleaseLimitMs = 10000;
// Longer than the release delay, so that a device opened and let go again would be seen.
constexpr int kIdleWindowMs = 4000;
// How often the idle window looks for a device thread: shorter than any open of the device.
constexpr int kLookEveryMs = 20;

struct ThreadInfo {
    QString name;
    long long voluntary_switches = 0;
};

// Every thread of process `pid` by id: its name and its voluntary context switches so far.
std::map<QString, ThreadInfo> threads_of(qint64 pid) {
    std::map<QString, ThreadInfo> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly)) continue;  // ended meanwhile
        ThreadInfo info;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Name:")) info.name = QString::fromUtf8(line.mid(5).trimmed());
            if (line.startsWith("voluntary_ctxt_switches:")) {
                info.voluntary_switches = line.mid(24).trimmed().toLongLong();
            }
        }
        threads[tid] = info;
    }
    return threads;
}

// SDL runs one thread per open audio device, named after it ("SDLAudioP1" for playback).
bool holds_an_audio_device(qint64 pid) {
    for (const auto& [tid, info] : threads_of(pid)) {
        if (info.name.startsWith(QStringLiteral("SDLAudio"))) return true;
    }
    return false;
}

TEST(Idle, AfterANoteFadesNoAudioDeviceIsHeldWhileIdle) {
    VirtualDesktop desktop;
    const QString failure = desktop.start();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    ProgramRunner program(desktop);
    const QString not_started = program.start();
    ASSERT_TRUE(not_started.isEmpty()) << not_started.toStdString();
    const auto main = program.wait_for_main_window(kAppearLimitMs);
    ASSERT_TRUE(main.has_value()) << program.errors().toStdString();
    const QRect movie = movie_area(*main);
    ASSERT_TRUE(wait_for([&] { return shows_piano(desktop.screen(), movie); }, kPianoLimitMs))
        << "the piano never showed: " << program.errors().toStdString();
    const qint64 pid = program.pid();

    // A key sounds its note: the device is opened for it (which shows the check can see one).
    desktop.key_down(QStringLiteral("h"));
    desktop.key_up(QStringLiteral("h"));
    EXPECT_TRUE(wait_for([&] { return holds_an_audio_device(pid); }, 2000))
        << "no audio device thread while the note sounds";
    EXPECT_TRUE(wait_for([&] { return !holds_an_audio_device(pid); }, kReleaseLimitMs))
        << "the audio device is still held after the note faded";

    const auto before = threads_of(pid);
    QElapsedTimer idle;
    idle.start();
    bool opened = false;
    while (!opened && idle.elapsed() < kIdleWindowMs) {
        opened = holds_an_audio_device(pid);
        QThread::msleep(kLookEveryMs);
    }
    const auto after = threads_of(pid);
    EXPECT_FALSE(opened) << "the audio device was opened while idle, after " << idle.elapsed()
                         << " ms";
    ASSERT_EQ(program.process().state(), QProcess::Running) << program.errors().toStdString();

    long long total = 0;
    std::cout << "voluntary context switches over " << kIdleWindowMs / 1000 << " idle s:\n";
    for (const auto& [tid, info] : after) {
        const auto old = before.find(tid);
        const long long count =
            info.voluntary_switches - (old == before.end() ? 0 : old->second.voluntary_switches);
        total += count;
        std::cout << "  " << tid.toStdString() << ' ' << info.name.toStdString() << ' ' << count
                  << '\n';
    }
    std::cout << "total " << total << ", " << double(total) * 1000 / kIdleWindowMs
              << " per second\n";
}

}  // namespace
}  // namespace e2e
