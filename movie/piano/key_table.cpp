// Loading and cross-checking the keyboard data files.
#include "movie/piano/key_table.h"

#include <set>
#include <sstream>

#include "movie/formats/gradient_stop.h"
#include "movie/formats/table.h"

namespace piano {

namespace {

// The upper bound for every character id read from keys.tsv. Together with the lower bound of 1,
// ids stay within 1 to 65535.
constexpr long kMaxId = 65535;

// The column is read as a left/right pair and returned as a Span in that order.
base::Result<Span> span_of(const formats::TableRow& row, std::string_view column) {
    auto [left, right] = TRY(row.range(column));
    return Span{left, right};
}

base::Result<Point> point_of(const formats::TableRow& row, std::string_view x, std::string_view y) {
    return Point{TRY(row.number(x)), TRY(row.number(y))};
}

// Column names are built from the look, so "up" reads up_far, up_near, up_bottom and up_side.
base::Result<LookCorners> corners_of(const formats::TableRow& row, const std::string& look) {
    LookCorners corners;
    corners.far_edge = TRY(span_of(row, look + "_far"));
    corners.near_edge = TRY(span_of(row, look + "_near"));
    corners.bottom_edge = TRY(span_of(row, look + "_bottom"));
    std::string side_column = look + "_side";
    auto side = row.text(side_column);
    // A side column that cannot be read as text, or that reads "none", leaves `side_corner` empty.
    // Any other value must hold exactly two numbers, x then y.
    if (side.ok() && side.value() != "none") {
        std::vector<double> xy = TRY(row.numbers(side_column, 2));
        corners.side_corner = Point{xy[0], xy[1]};
    }
    return corners;
}

// A settings row must hold three numbers in strictly rising order: far edge, near edge, bottom.
// For example, 10 20 30 passes, while 10 10 30 is rejected.
base::Result<Levels> levels_of(const formats::Settings& settings, std::string_view name) {
    const formats::TableRow* row = TRY(settings.row(name));
    std::vector<double> y = TRY(row->numbers("value", 3));
    if (!(y[0] < y[1] && y[1] < y[2])) {
        return row->error("levels must run from the far edge down to the bottom");
    }
    return Levels{y[0], y[1], y[2]};
}

base::Result<std::vector<swf::GradientStop>> parse_stops(const formats::TableRow& row) {
    std::string text = TRY(row.text("stops"));
    std::istringstream words(text);
    std::vector<swf::GradientStop> stops;
    std::string word;
    // Starting at -1 lets the first stop use ratio 0. After that each ratio must be strictly
    // greater than the one before, so "0:… 0:…" is rejected.
    int last_ratio = -1;
    while (words >> word) {
        std::optional<swf::GradientStop> stop = formats::parse_gradient_stop(word);
        if (!stop) {
            return row.error("stop '" + word + "' is not ratio:#RRGGBB with a ratio 0..255");
        }
        if (stop->ratio <= last_ratio) return row.error("stop ratios must rise");
        last_ratio = stop->ratio;
        stops.push_back(*stop);
    }
    // An empty stops cell yields no stops and is rejected here along with more than eight stops.
    if (stops.empty() || stops.size() > 8) return row.error("a palette holds 1 to 8 stops");
    return stops;
}

}  // namespace

// Palettes are loaded before key_colours.tsv so that colour rows can check palette names as they
// are read. Keys are loaded before corners and colours, because those rows index `keys` by letter.
base::Result<Keyboard> load_keyboard(const std::filesystem::path& dir) {
    Keyboard keyboard;

    formats::Settings style = TRY(formats::Settings::load(dir / "key_style.tsv"));
    keyboard.style.scale_x = TRY(TRY(style.row("key_scale_x"))->number("value"));
    keyboard.style.scale_y = TRY(TRY(style.row("key_scale_y"))->number("value"));
    keyboard.style.up_levels = TRY(levels_of(style, "up_levels"));
    keyboard.style.down_levels = TRY(levels_of(style, "down_levels"));
    keyboard.style.outline_width = TRY(TRY(style.row("outline_width"))->number("value"));
    keyboard.style.outline_colour =
        TRY(formats::colour(*TRY(style.row("outline_colour")), "value"));

    formats::Table palettes = TRY(formats::Table::load(dir / "palettes.tsv"));
    for (const formats::TableRow& row : palettes.rows()) {
        // A later palette row with the same name replaces the earlier one.
        keyboard.palettes[TRY(row.text("palette"))] = TRY(parse_stops(row));
    }

    formats::Table keys = TRY(formats::Table::load(dir / "keys.tsv"));
    std::set<swf::CharacterId> ids;
    std::set<swf::Depth> depths;
    for (const formats::TableRow& row : keys.rows()) {
        std::string letter = TRY(row.text("letter"));
        // The nth row must carry the letter 'a' + n. keys.tsv therefore lists a to z in order,
        // which makes `keys[letter - 'a']` correct in the later tables.
        char expected = static_cast<char>('a' + keyboard.keys.size());
        if (letter.size() != 1 || letter[0] != expected) {
            return row.error("expected key '" + std::string(1, expected) + "', found '" + letter +
                             "': the keys run a to z");
        }
        Key key;
        key.letter = letter[0];
        key.clip = static_cast<swf::CharacterId>(TRY(row.integer("clip", 1, kMaxId)));
        key.depth = static_cast<swf::Depth>(TRY(row.integer("depth", 1, 16000)));
        key.position = TRY(point_of(row, "tx", "ty"));
        key.up.drawing = static_cast<swf::CharacterId>(TRY(row.integer("up", 1, kMaxId)));
        key.up.offset = TRY(point_of(row, "up_ox", "up_oy"));
        key.down.drawing = static_cast<swf::CharacterId>(TRY(row.integer("down", 1, kMaxId)));
        key.down.offset = TRY(point_of(row, "down_ox", "down_oy"));
        key.sound = static_cast<swf::CharacterId>(TRY(row.integer("sound", 1, kMaxId)));
        key.kind = TRY(row.text("kind"));
        key.key_code = static_cast<int>(TRY(row.integer("key_code", 1, 255)));
        // Ids share one set across all keys. Any id used twice fails, whether within one key or
        // between keys, for example a key whose up and down drawings are the same.
        for (swf::CharacterId id : {key.clip, key.up.drawing, key.down.drawing, key.sound}) {
            if (!ids.insert(id).second) {
                return row.error("character id " + std::to_string(id) + " is used twice");
            }
        }
        // Depths must also be unique across all keys.
        if (!depths.insert(key.depth).second) {
            return row.error("depth " + std::to_string(key.depth) + " is used twice");
        }
        keyboard.keys.push_back(std::move(key));
    }
    // A short table passes the ordering check, so the count is checked here. After this check, any
    // letter from a to z indexes a valid key.
    if (keyboard.keys.size() != 26) {
        return base::Error{keys.name() + ": expected 26 keys, found " +
                           std::to_string(keyboard.keys.size())};
    }

    formats::Table corners = TRY(formats::Table::load(dir / "corners.tsv"));
    std::set<char> cornered;
    for (const formats::TableRow& row : corners.rows()) {
        std::string letter = TRY(row.text("letter"));
        // Restricting the letter to a–z keeps the index inside the 26 keys checked above.
        if (letter.size() != 1 || letter[0] < 'a' || letter[0] > 'z') {
            return row.error("'" + letter + "' is not a key letter");
        }
        Key& key = keyboard.keys[letter[0] - 'a'];
        key.up.corners = TRY(corners_of(row, "up"));
        key.down.corners = TRY(corners_of(row, "down"));
        // A repeated letter overwrites the earlier corners. The set only records that each key has
        // been given corners at least once.
        cornered.insert(letter[0]);
    }

    formats::Table colours = TRY(formats::Table::load(dir / "key_colours.tsv"));
    std::set<std::string> coloured;
    for (const formats::TableRow& row : colours.rows()) {
        std::string letter = TRY(row.text("letter"));
        std::string look = TRY(row.text("look"));
        if (letter.size() != 1 || letter[0] < 'a' || letter[0] > 'z' ||
            (look != "up" && look != "down")) {
            return row.error("expected a key letter and the look up or down");
        }
        // The look decides which KeyLook of the key receives the palettes.
        KeyLook& key_look =
            look == "up" ? keyboard.keys[letter[0] - 'a'].up : keyboard.keys[letter[0] - 'a'].down;
        key_look.top_palette = TRY(row.text("top"));
        key_look.front_palette = TRY(row.text("front"));
        for (const std::string& name : {key_look.top_palette, key_look.front_palette}) {
            if (!keyboard.palettes.count(name)) return row.error("no palette '" + name + "'");
        }
        // Entries such as "aup" and "adown" record each look that has been coloured, for the
        // completeness check below.
        coloured.insert(letter + look);
    }

    // Every key needs a corners row and colour rows for both looks. Otherwise the first gap found
    // is reported.
    for (const Key& key : keyboard.keys) {
        std::string letter(1, key.letter);
        if (!cornered.count(key.letter)) {
            return base::Error{corners.name() + ": no corners for key " + letter};
        }
        if (!coloured.count(letter + "up") || !coloured.count(letter + "down")) {
            return base::Error{colours.name() + ": no colours for both looks of key " + letter};
        }
    }
    return keyboard;
}

}  // namespace piano
