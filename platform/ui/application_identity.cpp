// Qt carries the names to the window system; the movie player's audio to the sound server.
#include "platform/ui/application_identity.h"

#include <QGuiApplication>

#include "platform/player/audio/audio_identity.h"

namespace ui {

void set_application_identity(const ApplicationIdentity& identity) {
    QCoreApplication::setApplicationName(identity.name);
    QGuiApplication::setDesktopFileName(identity.desktop_file_name);
    player::set_audio_identity({.application_name = identity.name.toStdString(),
                                .stream_name = identity.sound_stream_name.toStdString(),
                                .icon_name = identity.icon_name.toStdString()});
}

}  // namespace ui
