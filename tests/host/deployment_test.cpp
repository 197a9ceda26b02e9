// Deploying the movie: the file beside the program while the browser box loads it, and gone after.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <fstream>
#include <iterator>

#include "host/deployment.h"
#include "host_fixture.h"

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

TEST(Deployment, AnUnwritableDirectoryStillNavigatesAndDeletesWithoutAMessage) {
    // /proc takes no new files, even from root.
    RecordingShell shell;
    ui::Session session(shell);
    host::ScoreWindows scores(session, QString(), QIcon());
    const auto movie = sample_movie();
    host::MainWindow main(session, scores, movie, QIcon());
    std::vector<std::string> addresses;
    main.browser().on_navigated([&](const std::string& address) { addresses.push_back(address); });
    {
        ScopedCurrentDirectory in_proc("/proc");
        main.load();
    }
    EXPECT_EQ(addresses, std::vector<std::string>{"/proc/1.swf"});
    EXPECT_FALSE(std::filesystem::exists("/proc/1.swf"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(main.window().width(), 655) << "loading went on to the size-changed event";
}

}  // namespace
