// Writing a file whole or not at all: a disk that fills up part of the way through a save leaves
// the earlier file as it was and no partial file beside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "platform/ui/file_dialog.h"
#include "tests/support/file_size_limit.h"

namespace {

QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SaveFile, ADiskThatFillsUpKeepsTheEarlierFile) {
    // Small files are gathered in a buffer before they reach the disk, large ones go straight.
    for (const std::size_t size : {std::size_t(600), std::size_t(200'000)}) {
        QTemporaryDir folder;
        const QString path = folder.filePath("take.mid");
        const std::vector<std::uint8_t> earlier(300, 'e');
        ASSERT_EQ(ui::save_file(path, earlier), "");

        const std::vector<std::uint8_t> bytes(size, 'n');
        {
            const test_support::FileSizeLimit full_disk(100);
            ASSERT_TRUE(full_disk.applied());
            EXPECT_NE(ui::save_file(path, bytes), "") << size << " bytes: the failure is reported";
        }
        EXPECT_EQ(read_all(path), QByteArray(300, 'e')) << size << " bytes";
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"take.mid"})
            << size << " bytes: no partial file is left beside it";
    }
}

}  // namespace
