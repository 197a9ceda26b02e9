// Loading and cross-checking the keyboard data files.
#include "movie/piano/key_table.h"

#include <set>
#include <sstream>

#include "movie/piano/table_file.h"

namespace piano {

namespace {

constexpr long kMaxId = 65535;

swf::Result<Span> span_of(const TableRow& row, std::string_view column) {
    auto [left, right] = SWF_TRY(row.range(column));
    return Span{left, right};
}

swf::Result<Point> point_of(const TableRow& row, std::string_view x, std::string_view y) {
    return Point{SWF_TRY(row.number(x)), SWF_TRY(row.number(y))};
}

swf::Result<LookCorners> corners_of(const TableRow& row, const std::string& look) {
    LookCorners corners;
    corners.far_edge = SWF_TRY(span_of(row, look + "_far"));
    corners.near_edge = SWF_TRY(span_of(row, look + "_near"));
    corners.bottom_edge = SWF_TRY(span_of(row, look + "_bottom"));
    std::string side_column = look + "_side";
    auto side = row.text(side_column);
    if (side.ok() && side.value() != "none") {
        std::vector<double> xy = SWF_TRY(row.numbers(side_column, 2));
        corners.side_corner = Point{xy[0], xy[1]};
    }
    return corners;
}

swf::Result<Levels> levels_of(const Settings& settings, std::string_view name) {
    const TableRow* row = SWF_TRY(settings.row(name));
    std::vector<double> y = SWF_TRY(row->numbers("value", 3));
    if (!(y[0] < y[1] && y[1] < y[2])) {
        return row->error("levels must run from the far edge down to the bottom");
    }
    return Levels{y[0], y[1], y[2]};
}

swf::Result<std::vector<swf::GradientStop>> parse_stops(const TableRow& row) {
    std::string text = SWF_TRY(row.text("stops"));
    std::istringstream words(text);
    std::vector<swf::GradientStop> stops;
    std::string word;
    int last_ratio = -1;
    while (words >> word) {
        std::size_t colon = word.find(':');
        swf::Rgba colour;
        int ratio = -1;
        if (colon != std::string::npos) {
            try {
                ratio = std::stoi(word.substr(0, colon));
            } catch (...) {
                ratio = -1;
            }
        }
        if (colon == std::string::npos || ratio < 0 || ratio > 255 ||
            !parse_colour(std::string_view(word).substr(colon + 1), colour)) {
            return row.error("stop '" + word + "' is not ratio:#RRGGBB with a ratio 0..255");
        }
        if (ratio <= last_ratio) return row.error("stop ratios must rise");
        last_ratio = ratio;
        stops.push_back({static_cast<std::uint8_t>(ratio), colour});
    }
    if (stops.empty() || stops.size() > 8) return row.error("a palette holds 1 to 8 stops");
    return stops;
}

}  // namespace

swf::Result<Keyboard> load_keyboard(const std::filesystem::path& dir) {
    Keyboard keyboard;

    Settings style = SWF_TRY(Settings::load(dir / "key_style.tsv"));
    keyboard.style.scale_x = SWF_TRY(SWF_TRY(style.row("key_scale_x"))->number("value"));
    keyboard.style.scale_y = SWF_TRY(SWF_TRY(style.row("key_scale_y"))->number("value"));
    keyboard.style.up_levels = SWF_TRY(levels_of(style, "up_levels"));
    keyboard.style.down_levels = SWF_TRY(levels_of(style, "down_levels"));
    keyboard.style.outline_width = SWF_TRY(SWF_TRY(style.row("outline_width"))->number("value"));
    keyboard.style.outline_colour = SWF_TRY(SWF_TRY(style.row("outline_colour"))->colour("value"));

    Table palettes = SWF_TRY(Table::load(dir / "palettes.tsv"));
    for (const TableRow& row : palettes.rows()) {
        keyboard.palettes[SWF_TRY(row.text("palette"))] = SWF_TRY(parse_stops(row));
    }

    Table keys = SWF_TRY(Table::load(dir / "keys.tsv"));
    std::set<swf::CharacterId> ids;
    std::set<swf::Depth> depths;
    for (const TableRow& row : keys.rows()) {
        std::string letter = SWF_TRY(row.text("letter"));
        char expected = static_cast<char>('a' + keyboard.keys.size());
        if (letter.size() != 1 || letter[0] != expected) {
            return row.error("expected key '" + std::string(1, expected) + "', found '" + letter +
                             "': the keys run a to z");
        }
        Key key;
        key.letter = letter[0];
        key.clip = static_cast<swf::CharacterId>(SWF_TRY(row.integer("clip", 1, kMaxId)));
        key.depth = static_cast<swf::Depth>(SWF_TRY(row.integer("depth", 1, 16000)));
        key.position = SWF_TRY(point_of(row, "tx", "ty"));
        key.up.drawing = static_cast<swf::CharacterId>(SWF_TRY(row.integer("up", 1, kMaxId)));
        key.up.offset = SWF_TRY(point_of(row, "up_ox", "up_oy"));
        key.down.drawing = static_cast<swf::CharacterId>(SWF_TRY(row.integer("down", 1, kMaxId)));
        key.down.offset = SWF_TRY(point_of(row, "down_ox", "down_oy"));
        key.sound = static_cast<swf::CharacterId>(SWF_TRY(row.integer("sound", 1, kMaxId)));
        key.kind = SWF_TRY(row.text("kind"));
        key.key_code = static_cast<int>(SWF_TRY(row.integer("key_code", 1, 255)));
        for (swf::CharacterId id : {key.clip, key.up.drawing, key.down.drawing, key.sound}) {
            if (!ids.insert(id).second) {
                return row.error("character id " + std::to_string(id) + " is used twice");
            }
        }
        if (!depths.insert(key.depth).second) {
            return row.error("depth " + std::to_string(key.depth) + " is used twice");
        }
        keyboard.keys.push_back(std::move(key));
    }
    if (keyboard.keys.size() != 26) {
        return swf::Error{
            keys.name() + ": expected 26 keys, found " + std::to_string(keyboard.keys.size()),
            0,
            {}};
    }

    Table corners = SWF_TRY(Table::load(dir / "corners.tsv"));
    std::set<char> cornered;
    for (const TableRow& row : corners.rows()) {
        std::string letter = SWF_TRY(row.text("letter"));
        if (letter.size() != 1 || letter[0] < 'a' || letter[0] > 'z') {
            return row.error("'" + letter + "' is not a key letter");
        }
        Key& key = keyboard.keys[letter[0] - 'a'];
        key.up.corners = SWF_TRY(corners_of(row, "up"));
        key.down.corners = SWF_TRY(corners_of(row, "down"));
        cornered.insert(letter[0]);
    }

    Table colours = SWF_TRY(Table::load(dir / "key_colours.tsv"));
    std::set<std::string> coloured;
    for (const TableRow& row : colours.rows()) {
        std::string letter = SWF_TRY(row.text("letter"));
        std::string look = SWF_TRY(row.text("look"));
        if (letter.size() != 1 || letter[0] < 'a' || letter[0] > 'z' ||
            (look != "up" && look != "down")) {
            return row.error("expected a key letter and the look up or down");
        }
        KeyLook& key_look =
            look == "up" ? keyboard.keys[letter[0] - 'a'].up : keyboard.keys[letter[0] - 'a'].down;
        key_look.top_palette = SWF_TRY(row.text("top"));
        key_look.front_palette = SWF_TRY(row.text("front"));
        for (const std::string& name : {key_look.top_palette, key_look.front_palette}) {
            if (!keyboard.palettes.count(name)) return row.error("no palette '" + name + "'");
        }
        coloured.insert(letter + look);
    }

    for (const Key& key : keyboard.keys) {
        std::string letter(1, key.letter);
        if (!cornered.count(key.letter)) {
            return swf::Error{corners.name() + ": no corners for key " + letter, 0, {}};
        }
        if (!coloured.count(letter + "up") || !coloured.count(letter + "down")) {
            return swf::Error{
                colours.name() + ": no colours for both looks of key " + letter, 0, {}};
        }
    }
    return keyboard;
}

}  // namespace piano
