// The program's icon, shown by both windows.
#pragma once

#include <QIcon>

namespace host {

QIcon program_icon();

}  // namespace host
