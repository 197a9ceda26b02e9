// The names under which the desktop shows the program: window lists and task bars (application
// name, desktop file, icon) and volume mixers (application, icon, sound stream).
#pragma once

#include <QString>

namespace ui {

struct ApplicationIdentity {
    QString name;               // the program's name, also its X11 window class
    QString desktop_file_name;  // the installed .desktop file without ".desktop" (reverse DNS)
    QString icon_name;          // the icon theme name
    QString sound_stream_name;  // what the program's sound stream carries
};

// Call after the QApplication exists and before any window or sound device is opened.
void set_application_identity(const ApplicationIdentity& identity);

}  // namespace ui
