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

// A missing file yields an empty vector, which never equals the sample movie.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The directory is joined to "/1.swf" with no normalising, so "/" gives "//1.swf" and an empty
// directory gives "/1.swf".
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

// The box must be pointed at the movie file exactly once; the file is read at that moment and
// again 20 ms later from a timer that runs inside load's own event processing, and both reads must
// match the movie before load returns and the file is gone.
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
    // No shell calls are recorded during a normal load.
    EXPECT_TRUE(f.shell.calls.empty());
}

using test_support::ScopedVariable;

// is_directory comes first because std::filesystem::is_empty throws on a path that does not exist;
// the && stops there.
bool is_empty_folder(const std::filesystem::path& folder) {
    return std::filesystem::is_directory(folder) && std::filesystem::is_empty(folder);
}

// Each case builds its own session, windows and main window inside the loop, and the scoped
// variable objects live for that one iteration, so nothing from one case's load carries into the
// next.
TEST(Deployment, AnUnwritableProgramFolderDeploysIntoAPrivateFolderOfTheUsers) {
    // The program's folder is /proc, which takes no new files, even from root.
    QTemporaryDir runtime, temp;
    // One scratch settings store is shared by all the cases.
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
            // The current directory is /proc only around load; the block ends before the checks,
            // so the paths they read are unaffected.
            ScopedCurrentDirectory in_proc("/proc");
            main.load();
        }
        ASSERT_EQ(addresses.size(), 1u) << c.label;
        const std::filesystem::path shown(addresses[0]);
        EXPECT_EQ(shown.filename(), "1.swf") << c.label;
        // When no folder takes the file, only the address is checked; nothing could be written, so
        // the bytes read are not compared.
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
        // In every case, including the last, no movie file is left in /proc.
        EXPECT_FALSE(std::filesystem::exists("/proc/1.swf"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.label;
        // A width of 655 shows that loading went on past deployment to the size-changed step, even
        // when nothing could be written.
        EXPECT_EQ(main.window().width(), 655) << "loading went on to the size-changed event";
    }
}

// Parent folders are made first so nested names such as share/applications/... can be written
// under the root.
void write_text(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string read_text(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

// Where the movie goes when the program's own folder is not the place: an installed program's
// folder is the system's (root could write there, and must not), and a movie file already there
// is another instance's, still being read.
TEST(Deployment, InstalledOrWithAMovieFileThereTheMovieGoesToAPrivateFolder) {
    // Names are relative to the root, and the program runs from root/bin, so share/applications
    // lies beside its folder.
    const struct {
        const char* label;
        std::vector<std::pair<std::string, std::string>> files;  // under the root, before start
        bool private_folder;
    } cases[] = {
        {"a build folder", {}, false},
        {"installed: the menu entry lies beside the program's folder",
         {{"share/applications/org.example.keypiano.desktop", "[Desktop Entry]\n"}},
         true},
        {"another program's menu entry makes no installation",
         {{"share/applications/org.example.other.desktop", "[Desktop Entry]\n"}},
         false},
        {"another instance's movie file is there",
         {{"bin/1.swf", "another instance's movie"}},
         true},
    };
    // A fresh root and runtime folder for each case keep files from one case out of the next.
    for (const auto& c : cases) {
        QTemporaryDir root, runtime;
        const std::filesystem::path root_path = root.path().toStdString();
        const std::filesystem::path bin = root_path / "bin";
        std::filesystem::create_directories(bin);
        for (const auto& [name, text] : c.files) write_text(root_path / name, text);
        ScopedVariable runtime_variable("XDG_RUNTIME_DIR", runtime.path().toStdString());
        RecordingShell shell;
        ui::Session session(shell);
        ScratchSettings choices;
        host::ScoreWindows scores(session, QString(), QIcon(), choices.store);
        const auto movie = sample_movie();
        host::MainWindow main(session, scores, movie, QIcon(), choices.store);
        std::vector<std::string> addresses;
        std::vector<std::uint8_t> at_navigation;
        bool movie_beside_program_at_navigation = false;
        main.browser().on_navigated([&](const std::string& address) {
            addresses.push_back(address);
            at_navigation = read_file(address);
            // Records whether bin/1.swf held the movie at navigation; in the private cases it must
            // not, whether the file is absent or holds another instance's text.
            movie_beside_program_at_navigation = read_file(bin / "1.swf") == movie;
        });
        {
            ScopedCurrentDirectory in_bin(bin);
            main.load();
        }
        ASSERT_EQ(addresses.size(), 1u) << c.label;
        EXPECT_EQ(at_navigation, movie) << c.label;
        const std::filesystem::path shown(addresses[0]);
        if (c.private_folder) {
            // The address lies in a folder of its own one level inside the runtime folder.
            EXPECT_EQ(shown.parent_path().parent_path(), runtime.path().toStdString()) << c.label;
            EXPECT_FALSE(movie_beside_program_at_navigation) << c.label;
        } else {
            EXPECT_EQ(shown, bin / "1.swf") << c.label;
        }
        // The runtime folder is empty after load in every case, including those that never used
        // it.
        EXPECT_TRUE(is_empty_folder(runtime.path().toStdString())) << c.label;
        // What was there before is there still, unchanged; nothing else is left.
        std::vector<std::string> left;
        // Each case seeds at most one file, so the walk's order cannot change the comparison with
        // the seeded names below.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_path)) {
            if (entry.is_regular_file()) {
                left.push_back(std::filesystem::relative(entry.path(), root_path).string());
            }
        }
        std::vector<std::string> before;
        for (const auto& [name, text] : c.files) {
            before.push_back(name);
            EXPECT_EQ(read_text(root_path / name), text) << c.label;
        }
        EXPECT_EQ(left, before) << c.label;
    }
}

TEST(Deployment, AFolderNamedLikeTheMovieFileIsLeftAloneAndTheMovieStillShows) {
    HostFixture f;
    QTemporaryDir runtime;
    ScopedVariable runtime_variable("XDG_RUNTIME_DIR", runtime.path().toStdString());
    // A folder takes the movie file's path in the program's folder; load must leave it in place,
    // still show the movie, and leave the runtime folder empty.
    std::filesystem::create_directory(f.movie_file());
    std::vector<std::uint8_t> seen;
    // seen holds whatever the box was pointed at, read at navigation time.
    f.main->browser().on_navigated([&](const std::string& address) { seen = read_file(address); });
    f.main->load();
    EXPECT_EQ(seen, f.movie);
    EXPECT_TRUE(std::filesystem::is_directory(f.movie_file()));
    EXPECT_TRUE(is_empty_folder(runtime.path().toStdString()));
}

}  // namespace
