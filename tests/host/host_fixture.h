// A main window built as the program builds it, with a recording shell and a small movie, run in
// a scratch directory that becomes the current directory.
#pragma once

#include <QTemporaryDir>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/main_window.h"
#include "host/score_window.h"
#include "host/settings/settings_store.h"
#include "tests/support/recording_shell.h"

// Remembered choices kept in a scratch folder, never in the user's own.
struct ScratchSettings {
    QTemporaryDir folder;
    settings::Store store{folder.filePath("keypiano.conf")};
};

// The first bytes of a compressed movie, enough to tell the file's content apart.
inline std::vector<std::uint8_t> sample_movie() {
    std::vector<std::uint8_t> bytes = {'C', 'W', 'S', 8};
    for (int i = 0; i < 5000; ++i) bytes.push_back(std::uint8_t(i * 7 + 3));
    return bytes;
}

class ScopedCurrentDirectory {
  public:
    explicit ScopedCurrentDirectory(const std::filesystem::path& directory)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~ScopedCurrentDirectory() { std::filesystem::current_path(previous_); }

  private:
    std::filesystem::path previous_;
};

// A scratch directory made current, with the session and remembered choices the windows share.
struct ProgramScratch {
    QTemporaryDir directory;
    ScopedCurrentDirectory in_directory{directory.path().toStdString()};
    RecordingShell shell;
    ui::Session session{shell};
    ScratchSettings choices;
};

struct HostFixture : ProgramScratch {
    std::vector<std::uint8_t> movie = sample_movie();
    host::ScoreWindows scores{session, QStringLiteral("hhllmml\nkkjjiih"), QIcon(), choices.store};
    std::unique_ptr<host::MainWindow> main;

    HostFixture() {
        main = std::make_unique<host::MainWindow>(session, scores, movie, QIcon(), choices.store);
    }
    std::filesystem::path movie_file() const {
        return std::filesystem::path(directory.path().toStdString()) / "1.swf";
    }
};
