// Deploying the movie: the file beside the program while the browser box loads it, and gone after.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "host/deployment.h"
#include "host_fixture.h"
#include "tests/support/scoped_variable.h"

namespace {

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(MoviePath, IsTheDirectoryFollowedDirectlyBySlashOneSwf) {
    struct Case {
        const char* directory;
        const char* path;
    };
    const Case cases[] = {
        {"/opt/keypiano", "/opt/keypiano/1.swf"},
        {"/", "//1.swf"},                            // a root keeps its separator
        {"/opt/keypiano/", "/opt/keypiano//1.swf"},  // nothing is trimmed
        {"", "/1.swf"},                              // unreadable directory
        {"/opt/键盘 钢琴", "/opt/键盘 钢琴/1.swf"},
    };
    for (const Case& c : cases) EXPECT_EQ(host::movie_path(c.directory), c.path) << c.directory;
}

TEST(Deployment, TheFileHoldsTheMovieWhileTheBoxLoadsItAndIsGoneAfter) {
    HostFixture f;
    std::vector<std::string> addresses;
    std::vector<std::uint8_t> at_navigation, during_wait;
    f.main->browser().on_navigated([&](const std::string& address) {
        addresses.push_back(address);
        at_navigation = read_file(address);
        // Fires inside the event processing of the wait, before the file is deleted.
        QTimer::singleShot(20, [&] { during_wait = read_file(f.movie_file()); });
    });
    f.main->load();
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_EQ(addresses[0], f.movie_file().string());
    EXPECT_EQ(f.main->browser().address(), f.movie_file().string());
    EXPECT_EQ(at_navigation, f.movie);
    EXPECT_EQ(during_wait, f.movie);
    EXPECT_FALSE(std::filesystem::exists(f.movie_file()));
    EXPECT_TRUE(f.shell.calls.empty());
}

TEST(Deployment, AnExistingFileIsOverwrittenAndRemoved) {
    HostFixture f;
    {
        std::ofstream old(f.movie_file(), std::ios::binary);
        old << std::string(20000, 'x');  // longer than the movie: the write must truncate
    }
    std::vector<std::uint8_t> seen;
    f.main->browser().on_navigated([&](const std::string& address) { seen = read_file(address); });
    f.main->load();
    EXPECT_EQ(seen, f.movie);
    EXPECT_FALSE(std::filesystem::exists(f.movie_file()));
}

using test_support::ScopedVariable;

bool is_empty_folder(const std::filesystem::path& folder) {
    return std::filesystem::is_directory(folder) && std::filesystem::is_empty(folder);
}

TEST(Deployment, AnUnwritableProgramFolderDeploysIntoAPrivateFolderOfTheUsers) {
    // The program's folder is /proc, which takes no new files, even from root.
    QTemporaryDir runtime, temp;
    ScratchSettings choices;
    const std::string runtime_dir = runtime.path().toStdString();
    const std::string temp_dir = temp.path().toStdString();
    const struct {
        const char* label;
        std::optional<std::string> xdg_runtime_dir;
        std::string tmpdir;
        std::string expected_folder;  // where the movie goes; "/proc" when nowhere else takes it
    } cases[] = {
        {"the runtime folder first", runtime_dir, temp_dir, runtime_dir},
        {"no runtime folder: the temporary folder", std::nullopt, temp_dir, temp_dir},
        {"an empty runtime folder name counts as none", std::string(), temp_dir, temp_dir},
        {"an unwritable runtime folder: the temporary folder", "/proc", temp_dir, temp_dir},
        {"nowhere to write: the program folder, for the error page", "/proc", "/proc", "/proc"},
    };
    for (const auto& c : cases) {
        ScopedVariable runtime_variable("XDG_RUNTIME_DIR", c.xdg_runtime_dir);
        ScopedVariable temp_variable("TMPDIR", c.tmpdir);
        RecordingShell shell;
        ui::Session session(shell);
        host::ScoreWindows scores(session, QString(), QIcon(), choices.store);
        const auto movie = sample_movie();
        host::MainWindow main(session, scores, movie, QIcon(), choices.store);
        std::vector<std::string> addresses;
        std::vector<std::uint8_t> at_navigation;
        main.browser().on_navigated([&](const std::string& address) {
            addresses.push_back(address);
            at_navigation = read_file(address);
        });
        {
            ScopedCurrentDirectory in_proc("/proc");
            main.load();
        }
        ASSERT_EQ(addresses.size(), 1u) << c.label;
        const std::filesystem::path shown(addresses[0]);
        EXPECT_EQ(shown.filename(), "1.swf") << c.label;
        if (c.expected_folder == "/proc") {
            EXPECT_EQ(addresses[0], "/proc/1.swf") << c.label;
        } else {
            // A folder of its own inside the expected one, holding the whole movie while the box
            // reads it; both are gone after.
            EXPECT_EQ(shown.parent_path().parent_path(), c.expected_folder) << c.label;
            EXPECT_EQ(at_navigation, movie) << c.label;
            EXPECT_FALSE(std::filesystem::exists(shown.parent_path())) << c.label;
            EXPECT_TRUE(is_empty_folder(c.expected_folder)) << c.label;
        }
        EXPECT_FALSE(std::filesystem::exists("/proc/1.swf"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.label;
        EXPECT_EQ(main.window().width(), 655) << "loading went on to the size-changed event";
    }
}

TEST(Deployment, AFolderNamedLikeTheMovieFileIsLeftAloneAndTheMovieStillShows) {
    HostFixture f;
    QTemporaryDir runtime;
    ScopedVariable runtime_variable("XDG_RUNTIME_DIR", runtime.path().toStdString());
    std::filesystem::create_directory(f.movie_file());
    std::vector<std::uint8_t> seen;
    f.main->browser().on_navigated([&](const std::string& address) { seen = read_file(address); });
    f.main->load();
    EXPECT_EQ(seen, f.movie);
    EXPECT_TRUE(std::filesystem::is_directory(f.movie_file()));
    EXPECT_TRUE(is_empty_folder(runtime.path().toStdString()));
}

}  // namespace
