// The program's icon from the embedded picture.
#include "host/program_icon.h"

#include <QPixmap>

#include "host/embedded_data.h"

namespace host {

QIcon program_icon() {
    const auto bytes = program_icon_bytes();
    QPixmap picture;
    picture.loadFromData(bytes.data(), uint(bytes.size()), "PNG");
    return QIcon(picture);
}

}  // namespace host
