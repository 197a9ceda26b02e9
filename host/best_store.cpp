// Personal bests on disk.
#include "host/best_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstdio>

namespace host {

namespace {
constexpr const char* kFileName = "bests.tsv";
}  // namespace

BestStore::BestStore(QString folder) : folder_(std::move(folder)) {}

// An empty folder_ means the writable application data location, and the file name is joined to
// whichever folder applies. Nothing is created here.
QString BestStore::path() const {
    const QString folder = folder_.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                               : folder_;
    return QDir(folder).filePath(QString::fromLatin1(kFileName));
}

// loaded_ is set before the file is touched, so a missing, unreadable or damaged file is tried and
// reported only once. bests_ then stays empty until the next new best overwrites the file.
void BestStore::load_once() {
    if (loaded_) return;
    loaded_ = true;
    QFile file(path());
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "keypiano: cannot read the personal bests in %s (%s); starting anew\n",
                     qPrintable(file.fileName()), qPrintable(file.errorString()));
        return;
    }
    const QByteArray text = file.readAll();
    auto read = practice::PersonalBests::parse(std::string_view(text.constData(), text.size()));
    if (!read.ok()) {
        std::fprintf(stderr, "keypiano: the personal bests in %s are damaged (%s); starting anew\n",
                     qPrintable(file.fileName()), read.error().describe().c_str());
        return;
    }
    bests_ = std::move(read.value());
}

std::optional<practice::Best> BestStore::find(const std::string& piece, practice::Mode mode) {
    load_once();
    return bests_.find(piece, mode);
}

BestStore::Outcome BestStore::offer(const std::string& piece, practice::Mode mode,
                                    const practice::Best& take) {
    load_once();
    Outcome outcome;
    outcome.before = bests_.find(piece, mode);
    // before is read ahead of the offer, which may replace it. bests_ keeps a new best in memory
    // even when the save below fails.
    outcome.new_best = bests_.offer(piece, mode, take);
    if (!outcome.new_best) return outcome;
    const QString file_path = path();
    // The result is not checked; a folder that cannot be made shows up as the open failing.
    QDir().mkpath(QFileInfo(file_path).absolutePath());
    // QSaveFile writes to a separate file and puts it in place only on commit, so cancelWriting or
    // a failed commit leaves the old file as it was.
    QSaveFile file(file_path);
    const std::string text = bests_.format();
    const qint64 size = qint64(text.size());
    // Flushed before the commit: a disk that fills up during the write lets commit() put the cut
    // short file in place of the old one without a word, while the flush reports the failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), size) != size ||
        !file.flush()) {
        outcome.error = file.errorString();
        file.cancelWriting();
        return outcome;
    }
    if (!file.commit()) outcome.error = file.errorString();
    return outcome;
}

}  // namespace host
