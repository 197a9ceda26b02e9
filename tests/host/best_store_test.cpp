// The personal bests file: kept across runs, a damaged file reported once and replaced, and a
// folder that cannot be written or a disk that fills up reported with the earlier file left as
// it was.
#include "host/best_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#include "tests/support/file_size_limit.h"

namespace {

using practice::Best;
using practice::Mode;

// Returns an empty array when the file cannot be opened, so a missing file never equals the
// earlier contents, which are asserted to be over 200 bytes.
QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening WriteOnly truncates any existing file, so these bytes replace whatever the store wrote
// there; an open failure is recorded as a test failure and ends only this helper.
void write_all(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The first store lives in its own scope and is gone before next_run reads the same folder, so the
// second run sees only what reached the file; the offer of {70, 10} is below {75, 12} and is not a
// new best.
TEST(BestStore, KeepsBestsAcrossRuns) {
    QTemporaryDir home;
    const QString folder = home.filePath("data/keypiano");  // made when first needed
    {
        host::BestStore store(folder);
        const auto first = store.offer("曲", Mode::kInTime, {75, 12});
        EXPECT_TRUE(first.new_best);
        EXPECT_FALSE(first.before.has_value());
        EXPECT_EQ(first.error, "");
        EXPECT_FALSE(store.offer("曲", Mode::kInTime, {70, 10}).new_best);
    }
    host::BestStore next_run(folder);
    EXPECT_EQ(next_run.find("曲", Mode::kInTime), (Best{75, 12}));
    EXPECT_FALSE(next_run.find("曲", Mode::kWaitForMe).has_value());
    const auto better = next_run.offer("曲", Mode::kInTime, {90, 15});
    EXPECT_TRUE(better.new_best);
    EXPECT_EQ(better.before, (Best{75, 12}));
    // A third, temporary store reads the file again, showing that the improved best was written
    // out and not merely kept by next_run.
    EXPECT_EQ(host::BestStore(folder).find("曲", Mode::kInTime), (Best{90, 15}));
}

TEST(BestStore, ADamagedFileIsReportedOnceAndReplaced) {
    QTemporaryDir folder;
    host::BestStore store(folder.path());
    // The explicit length of 10 keeps the two leading zero bytes, which a plain C string would cut
    // off at the first one.
    write_all(store.path(), QByteArray("\x00\x01garbage\n", 10));
    // Both finds run while stderr is captured; find and rfind agreeing on "damaged" means the word
    // appears exactly once across them.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.find("曲", Mode::kWaitForMe).has_value());
    EXPECT_FALSE(store.find("曲", Mode::kInTime).has_value());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("damaged"), std::string::npos) << said;
    EXPECT_EQ(said.find("damaged"), said.rfind("damaged")) << "said once: " << said;

    EXPECT_TRUE(store.offer("曲", Mode::kWaitForMe, {100, 9}).new_best);
    EXPECT_EQ(host::BestStore(folder.path()).find("曲", Mode::kWaitForMe), (Best{100, 9}));
}

TEST(BestStore, AFolderThatCannotBeWrittenIsReportedAndLosesNothing) {
    QTemporaryDir home;
    const QString blocked = home.filePath("in-the-way");
    // A regular file sits where the store's parent folder would have to be, so its folder cannot
    // be made.
    write_all(blocked, "a file where the folder should be");
    host::BestStore store(blocked + "/keypiano");
    const auto outcome = store.offer("曲", Mode::kWaitForMe, {100, 9});
    EXPECT_TRUE(outcome.new_best) << "the take is still the best of this run";
    EXPECT_NE(outcome.error, "");
    EXPECT_EQ(read_all(blocked), "a file where the folder should be");
    // The take survives in memory even though it could not be saved.
    EXPECT_EQ(store.find("曲", Mode::kWaitForMe), (Best{100, 9}));

    // A save whose last step, the rename, fails leaves no half-written file behind.
    QTemporaryDir folder;
    host::BestStore saved(folder.path());
    ASSERT_TRUE(QDir(folder.path()).mkpath("bests.tsv/inside"));  // rename cannot replace it
    EXPECT_NE(saved.offer("曲", Mode::kWaitForMe, {90, 9}).error, "");
    // The path is still the folder, and no regular file in the folder means whatever was written
    // before the rename was removed.
    EXPECT_TRUE(QFileInfo(saved.path()).isDir());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList()) << "no stray file";
}

TEST(BestStore, ADiskThatFillsUpDuringASaveLosesNoEarlierBest) {
    QTemporaryDir folder;
    {
        host::BestStore first_run(folder.path());
        // Twenty entries make the file large enough that a 100-byte limit cuts the next save part
        // of the way in.
        for (int piece = 0; piece < 20; ++piece) {
            const std::string name = "曲 " + std::to_string(piece);
            ASSERT_EQ(first_run.offer(name, Mode::kInTime, {80, 30}).error, "") << name;
        }
    }
    const QByteArray earlier = read_all(host::BestStore(folder.path()).path());
    ASSERT_GT(earlier.size(), 200);

    host::BestStore store(folder.path());
    {
        // The new file stops growing a part of the way in.
        const test_support::FileSizeLimit full_disk(100);
        // The test stops here unless the limit is in force, so it cannot pass without one.
        ASSERT_TRUE(full_disk.applied());
        // "曲 3" holds {80, 30}; 95 beats it, so the take is a new best with that as before, even
        // though the save fails.
        const auto outcome = store.offer("曲 3", Mode::kInTime, {95, 20});
        EXPECT_TRUE(outcome.new_best);
        EXPECT_EQ(outcome.before, (Best{80, 30}));
        EXPECT_NE(outcome.error, "") << "the failed save is reported";
    }
    EXPECT_EQ(read_all(store.path()), earlier) << "the earlier file is untouched";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"bests.tsv"})
        << "no partial file is left beside it";
    host::BestStore next_run(folder.path());
    // The next run sees the old best for piece 3, since 95 never reached the file, and piece 19 as
    // well, showing the whole earlier file survived.
    EXPECT_EQ(next_run.find("曲 3", Mode::kInTime), (Best{80, 30}));
    EXPECT_EQ(next_run.find("曲 19", Mode::kInTime), (Best{80, 30}));
}

}  // namespace
