// Asking the user where to save a file.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

class QWidget;

namespace ui {

// Shows a modal save dialog over `parent` (may be nullptr) starting at `suggested` (a file name or
// path) with `filter` (e.g. "WAV (*.wav)"); returns the chosen path, or an empty text when the
// user cancelled. An existing file is only replaced after the user agreed.
QString ask_save_path(QWidget* parent, const QString& caption, const QString& suggested,
                      const QString& filter);

// Writes `bytes` to `path` whole or not at all: an existing file stays as it was unless every byte
// reached the disk. Returns an empty text, or why it failed.
QString save_file(const QString& path, std::span<const std::uint8_t> bytes);

}  // namespace ui
