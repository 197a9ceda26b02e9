// Reads the screen of an X server started with -fbdir: an XWD file that the server keeps current.
#pragma once

#include <QImage>
#include <QString>

// The screen as an RGB32 image, or a null image when the file is not a readable XWD picture.
QImage read_xwd_screen(const QString& path);
