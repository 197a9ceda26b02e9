// The save dialog and whole-or-nothing writing.
#include "platform/ui/file_dialog.h"

#include <QFileDialog>
#include <QSaveFile>

namespace ui {

QString ask_save_path(QWidget* parent, const QString& caption, const QString& suggested,
                      const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

QString save_file(const QString& path, std::span<const std::uint8_t> bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    const auto size = qint64(bytes.size());
    // Flushed before the commit: a disk that fills up while a small file waits in the buffer lets
    // commit() put the cut short file in place of the old one without a word; the flush reports it.
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.flush()) {
        QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

}  // namespace ui
