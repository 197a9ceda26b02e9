// The key drawings: one DefineShape4 per look of a key, computed from the corner model.
#pragma once

#include <vector>

#include "movie/piano/key_table.h"
#include "platform/swf/tags.h"

namespace piano {

// The faces of a look as polygons (px, drawing coordinates), each listed clockwise on the
// screen: the top face, the front face and, where the look has one, the side face.
struct KeyFaces {
    std::vector<Point> top, front, side;
};

KeyFaces key_faces(const Key& key, Look look, const KeyStyle& style);

// The complete DefineShape4 of a look: one outline style, one linear gradient fill per face.
base::Result<swf::DefineShape> key_drawing(const Key& key, Look look, const Keyboard& keyboard);

}  // namespace piano
