// The key table, the corner model and the key colours: the data that lays out the 26 keys.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/swf/shape.h"
#include "platform/swf/types.h"

namespace piano {

struct Point {
    double x = 0, y = 0;
};

struct Span {
    double left = 0, right = 0;
};

enum class Look { Up, Down };

// The corners of one look of a key drawing (px, drawing coordinates).
struct LookCorners {
    Span far_edge, near_edge, bottom_edge;
    std::optional<Point> side_corner;  // where the side face ends below the far edge
};

struct KeyLook {
    swf::CharacterId drawing = 0;
    Point offset;  // of the drawing inside the key clip
    LookCorners corners;
    std::string top_palette, front_palette;  // the side face uses the top palette
};

struct Key {
    char letter = 'a';
    swf::CharacterId clip = 0;
    swf::Depth depth = 0;
    Point position;  // in the keyboard clip
    KeyLook up, down;
    swf::CharacterId sound = 0;
    std::string kind;  // "light" or "dark"
    int key_code = 0;  // the letter key that presses it

    const KeyLook& look(Look which) const { return which == Look::Up ? up : down; }
};

// The y levels of a look: far edge, near edge, bottom of the front face.
struct Levels {
    double far_y = 0, near_y = 0, bottom_y = 0;
};

struct KeyStyle {
    double scale_x = 1, scale_y = 1;  // of every key clip in the keyboard clip
    Levels up_levels, down_levels;
    double outline_width = 1;
    swf::Rgba outline_colour;

    const Levels& levels(Look which) const { return which == Look::Up ? up_levels : down_levels; }
};

struct Keyboard {
    std::vector<Key> keys;  // a to z
    KeyStyle style;
    std::map<std::string, std::vector<swf::GradientStop>> palettes;
};

// Reads keys.tsv, corners.tsv, key_colours.tsv, palettes.tsv and key_style.tsv from `dir`
// (assets/keyboard) and checks that they agree with each other.
base::Result<Keyboard> load_keyboard(const std::filesystem::path& dir);

}  // namespace piano
