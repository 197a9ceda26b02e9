// The names keypiano shows the desktop: the .desktop file that installs it carries the same
// desktop file name and icon name.
#pragma once

#include "platform/ui/application_identity.h"

namespace host {

inline ui::ApplicationIdentity program_identity() {
    return {.name = QStringLiteral("keypiano"),
            .desktop_file_name = QStringLiteral("org.example.keypiano"),
            .icon_name = QStringLiteral("keypiano"),
            .sound_stream_name = QStringLiteral("Piano notes")};
}

}  // namespace host
