// Writing files whole: a failure leaves what was there before and no litter beside it; a new file
// created exclusively never touches one that is already there.
#include "platform/base/file_writing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace base {
namespace {

namespace fs = std::filesystem;

// The view borrows text's bytes, so it stays valid only while text lives; a temporary passed in
// lasts to the end of the call.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A missing file reads as an empty string.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names are sorted so comparisons do not depend on directory iteration order.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class FileWriting : public ::testing::Test {
  protected:
    // The process id and test name keep concurrent runs and tests apart. Leftovers from an earlier
    // run are removed first.
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("file-writing-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void put(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }

    fs::path folder_;
};

// Each write replaces the last one whole, including shrinking to empty. Afterwards only the target
// remains, so no temporary file may be left beside it.
TEST_F(FileWriting, WholeWritesNewAndReplacesOldFilesLeavingNothingElse) {
    const fs::path path = folder_ / "take.wav";
    ASSERT_TRUE(write_file_whole(path, bytes_of("first")).ok());
    EXPECT_EQ(contents(path), "first");
    ASSERT_TRUE(write_file_whole(path, bytes_of("second, longer")).ok());
    EXPECT_EQ(contents(path), "second, longer");
    ASSERT_TRUE(write_file_whole(path, bytes_of("")).ok());
    EXPECT_EQ(contents(path), "");
    EXPECT_EQ(names_in(folder_), std::vector<std::string>{"take.wav"});
}

// Each case must fail with its path in the message. Afterwards the folder, both files and the
// exact set of names must be unchanged.
TEST_F(FileWriting, WholeFailsWithAReasonAndKeepsWhatWasThere) {
    put("kept.txt", "old");
    put("a-file", "not a folder");
    fs::create_directory(folder_ / "a-folder");
    const struct {
        const char* name;
        fs::path path;
    } cases[] = {
        {"a folder of that name", folder_ / "a-folder"},
        {"a missing folder", folder_ / "missing" / "x.wav"},
        {"a file where the folder should be", folder_ / "a-file" / "x.wav"},
    };
    for (const auto& c : cases) {
        const Status written = write_file_whole(c.path, bytes_of("new"));
        ASSERT_FALSE(written.ok()) << c.name;
        EXPECT_NE(written.error().message.find(c.path.string()), std::string::npos)
            << c.name << ": " << written.error().message;
    }
    EXPECT_TRUE(fs::is_directory(folder_ / "a-folder"));
    EXPECT_EQ(contents(folder_ / "kept.txt"), "old");
    EXPECT_EQ(contents(folder_ / "a-file"), "not a folder");
    EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"a-file", "a-folder", "kept.txt"}));
}

// create_new_file succeeds only where the name is absent. An existing file or folder makes it fail
// and keeps its content.
TEST_F(FileWriting, NewFileIsCreatedOnlyWhereNothingOfThatNameIs) {
    put("1.swf", "another instance's movie");
    fs::create_directory(folder_ / "dir.swf");
    const struct {
        const char* name;
        bool created;
    } cases[] = {{"fresh.swf", true}, {"1.swf", false}, {"dir.swf", false}};
    for (const auto& c : cases) {
        const Status created = create_new_file(folder_ / c.name, bytes_of("movie"));
        EXPECT_EQ(created.ok(), c.created) << c.name;
    }
    EXPECT_EQ(contents(folder_ / "fresh.swf"), "movie");
    EXPECT_EQ(contents(folder_ / "1.swf"), "another instance's movie");
    EXPECT_TRUE(fs::is_directory(folder_ / "dir.swf"));
}

}  // namespace
}  // namespace base
