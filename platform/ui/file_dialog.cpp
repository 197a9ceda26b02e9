// The save dialog and whole-or-nothing writing.
#include "platform/ui/file_dialog.h"

#include <QFile>
#include <QFileDialog>

#include "platform/base/file_writing.h"

namespace ui {

QString ask_save_path(QWidget* parent, const QString& caption, const QString& suggested,
                      const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

QString save_file(const QString& path, std::span<const std::uint8_t> bytes) {
    const std::string native = QFile::encodeName(path).toStdString();
    const base::Status saved = base::write_file_whole(native, bytes);
    if (saved.ok()) return {};
    // The caller names the path already: only the why.
    std::string_view why = saved.error().message;
    if (why.starts_with(native + ": ")) why.remove_prefix(native.size() + 2);
    return QString::fromLocal8Bit(why.data(), qsizetype(why.size()));
}

}  // namespace ui
