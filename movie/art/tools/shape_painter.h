// Paints the art characters with QPainter, for previews while the player is not at hand.
#pragma once

#include <QPainter>
#include <QTransform>
#include <filesystem>

#include "platform/swf/tags.h"

namespace art::tools {

// Paints `tag` (a shape, morph at `ratio` 0..1, or text) in twips under the painter's current
// transform. Bitmaps and fonts are loaded from `assets_dir`.
void paint_character(QPainter& painter, const swf::Tag& tag,
                     const std::filesystem::path& assets_dir, double ratio = 0.0);

}  // namespace art::tools
