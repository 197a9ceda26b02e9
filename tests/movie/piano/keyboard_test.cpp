// The keyboard clip, the key clips and the key drawings, checked against the key table, the
// corner model and the colours of the keys.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "movie/piano/key_table.h"
#include "tests/movie/piano/built_movie.h"

namespace piano_test {
namespace {

struct Box {
    double x_min, x_max, y_min, y_max;
};

struct XY {
    double x, y;
};

struct KeyRow {
    char letter;
    int clip, depth;
    XY position;  // in the keyboard clip
    int up;
    XY up_offset;
    int down;
    XY down_offset;
    int sound;
    bool light;
    Box up_on_stage, down_on_stage;  // extent of the drawing without its outline
};

// clang-format off
const KeyRow kKeys[] = {
    {'a', 41, 18, {-159.6, 33.95}, 38, {0, 2.3}, 39, {0.05, 6.35}, 40, true, {31.3, 84.2, 242.6, 279.2}, {31.4, 84.2, 242.6, 286.0}},
    {'b', 45, 20, {-146.75, 35.85}, 42, {-0.05, -0.8}, 43, {0, 3.25}, 44, false, {50.8, 99.6, 242.6, 279.1}, {50.8, 99.6, 242.6, 286.0}},
    {'c', 49, 22, {-133.1, 35.55}, 46, {0, -0.25}, 47, {0, 3.8}, 48, true, {70.6, 116.9, 242.7, 279.2}, {70.6, 116.9, 242.7, 286.0}},
    {'d', 53, 24, {-119.7, 35.75}, 50, {0, -0.65}, 51, {0, 3.4}, 52, false, {90.8, 133.3, 242.6, 279.1}, {90.7, 133.3, 242.6, 286.0}},
    {'e', 57, 27, {-106.75, 35.55}, 54, {-0.05, -0.2}, 55, {0, 3.85}, 56, true, {108.1, 151.1, 242.7, 279.2}, {108.1, 151.1, 242.7, 286.1}},
    {'f', 61, 29, {-93.55, 35.75}, 58, {-0.05, -0.65}, 59, {0, 3.4}, 60, false, {128.2, 166.9, 242.6, 279.1}, {128.2, 166.9, 242.6, 286.0}},
    {'g', 65, 31, {-79.95, 35.95}, 62, {-0.3, -0.9}, 63, {-0.25, 3.15}, 64, true, {148.0, 184.0, 242.6, 279.2}, {148.0, 183.6, 242.6, 286.0}},
    {'h', 69, 33, {-66.9, 35.95}, 66, {0.05, -0.95}, 67, {0, 3.1}, 68, false, {166.8, 200.9, 242.6, 279.1}, {166.6, 200.9, 242.6, 286.0}},
    {'i', 73, 35, {-54.15, 35.55}, 70, {0, -0.3}, 71, {0, 3.75}, 72, true, {185.2, 217.0, 242.6, 279.1}, {185.2, 217.0, 242.6, 286.0}},
    {'j', 77, 37, {-41.8, 35.75}, 74, {0, -0.65}, 75, {0, 3.4}, 76, false, {203.6, 232.3, 242.6, 279.1}, {203.6, 232.3, 242.6, 286.0}},
    {'k', 81, 39, {-30.25, 36.45}, 78, {-0.05, -1.75}, 79, {0, 2.3}, 80, true, {221.1, 246.1, 242.6, 279.1}, {221.1, 246.1, 242.6, 286.0}},
    {'l', 85, 41, {-18.7, 36.3}, 82, {-0.05, -1.5}, 83, {-0.05, 2.55}, 84, false, {238.3, 260.3, 242.6, 279.2}, {238.3, 260.3, 242.6, 286.0}},
    {'m', 89, 43, {-7.5, 36.05}, 86, {-0.05, -1.1}, 87, {0, 2.95}, 88, true, {255.6, 273.4, 242.6, 279.2}, {255.6, 273.4, 242.6, 286.0}},
    {'n', 141, 69, {5.65, 35.85}, 138, {-0.15, -0.8}, 139, {0, 3.25}, 140, false, {272.7, 291.9, 242.6, 279.1}, {272.7, 292.2, 242.6, 286.0}},
    {'o', 137, 67, {18.1, 36}, 134, {0, -1}, 135, {0, 3.05}, 136, true, {288.0, 310.8, 242.6, 279.2}, {288.0, 310.8, 242.6, 286.0}},
    {'p', 133, 65, {30.35, 35.2}, 130, {0, 0.35}, 131, {0, 4.4}, 132, false, {303.1, 328.9, 242.7, 279.2}, {303.1, 328.9, 242.7, 286.1}},
    {'q', 129, 63, {42.45, 35.25}, 126, {0, 0.25}, 127, {0, 4.3}, 128, true, {317.9, 347.0, 242.7, 279.2}, {317.9, 347.0, 242.7, 286.1}},
    {'r', 125, 61, {55.05, 35.55}, 122, {0, -0.35}, 123, {0, 3.7}, 124, false, {332.9, 366.3, 242.6, 279.1}, {332.9, 366.3, 242.6, 286.0}},
    {'s', 121, 59, {68.1, 36.45}, 118, {0, -1.75}, 119, {0, 2.3}, 120, true, {348.7, 386.0, 242.6, 279.1}, {348.7, 386.0, 242.6, 286.0}},
    {'t', 117, 57, {81.4, 36.35}, 114, {0, -1.6}, 115, {0, 2.45}, 116, false, {364.8, 406.0, 242.6, 279.1}, {364.8, 406.0, 242.6, 286.0}},
    {'u', 113, 55, {94.45, 36.45}, 110, {0, -1.75}, 111, {0, 2.3}, 112, true, {381.7, 424.6, 242.6, 279.1}, {381.7, 424.6, 242.6, 286.0}},
    {'v', 109, 53, {107.05, 36.15}, 106, {0, -1.25}, 107, {0, 2.8}, 108, false, {398.6, 442.0, 242.6, 279.2}, {398.6, 442.0, 242.6, 286.0}},
    {'w', 105, 51, {120.05, 35.75}, 102, {0, -0.65}, 103, {0, 3.4}, 104, true, {415.7, 460.2, 242.6, 279.1}, {415.7, 460.2, 242.6, 286.0}},
    {'x', 101, 49, {133.2, 34.75}, 98, {0, 1}, 99, {0, 5.05}, 100, false, {432.4, 479.3, 242.6, 279.2}, {432.4, 479.3, 242.6, 286.0}},
    {'y', 97, 47, {146.45, 36}, 94, {0, -1}, 95, {0, 3.05}, 96, true, {449.5, 498.2, 242.6, 279.2}, {449.5, 498.2, 242.6, 286.0}},
    {'z', 93, 45, {160.2, 34.6}, 90, {0, 1.25}, 91, {0, 5.3}, 92, false, {466.5, 518.6, 242.6, 279.2}, {466.5, 518.6, 242.6, 286.0}},
};
// clang-format on

// Where the keyboard clip and the key clips stand.
constexpr double kKeyboardX = 274.75, kKeyboardY = 212.8, kKeyboardScale = 1.3596;
// kKeyScaleX and kKeyScaleY are the x and y scale of every key clip inside the keyboard clip. They
// match the "scale 0.66522 0.62204" in the expected place lines.
constexpr double kKeyScaleX = 0.66522, kKeyScaleY = 0.62204;

// Formats like describe(): two decimals with trailing zeros and a bare point dropped. So 36 →
// "36.00" → "36", and 35.55 stays "35.55". A tiny negative value such as -0.001 gives "-0.00" →
// "-0", which is turned into "0".
std::string num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out == "-0" ? "0" : out;
}

// The keyboard data is loaded once per test run and kept in a static. A failed load records a test
// failure and returns an empty keyboard, so the callers' size checks fail instead of touching
// missing keys.
const piano::Keyboard& corner_model() {
    static const auto keyboard = piano::load_keyboard(KEYPIANO_SOURCE_DIR "/assets/keyboard");
    if (!keyboard.ok()) {
        ADD_FAILURE() << keyboard.error().describe();
        static const piano::Keyboard empty;
        return empty;
    }
    return keyboard.value();
}

// Gives nullptr both for an id with no definition and for a definition that is not a shape.
const swf::DefineShape* drawing(int id) {
    const swf::Tag* tag = definition(static_cast<swf::CharacterId>(id));
    return tag ? tag->get<swf::DefineShape>() : nullptr;
}

struct Vertex {
    double x, y;
};

// Every point the shape's edges reach, in px.
std::vector<Vertex> vertices(const swf::DefineShape& shape) {
    // The pen starts at the origin, and edge records move it by relative twip deltas; every point
    // is divided by 20 to give px.
    std::vector<Vertex> points;
    swf::Twips x = 0, y = 0;
    for (const auto& record : shape.shape.records) {
        if (const auto* change = std::get_if<swf::StyleChange>(&record)) {
            if (change->move_to) {
                x = change->move_to->x;
                y = change->move_to->y;
                points.push_back({x / 20.0, y / 20.0});
            }
        } else if (const auto* edge = std::get_if<swf::StraightEdge>(&record)) {
            x += edge->dx;
            y += edge->dy;
            points.push_back({x / 20.0, y / 20.0});
        } else if (const auto* curve = std::get_if<swf::CurvedEdge>(&record)) {
            // A curve adds its control and anchor deltas, so only the anchor point is recorded,
            // never the control point.
            x += curve->control_dx + curve->anchor_dx;
            y += curve->control_dy + curve->anchor_dy;
            points.push_back({x / 20.0, y / 20.0});
        }
    }
    return points;
}

TEST(PianoKeyboard, KeyboardClipStacksBodyKeysAndFrontRail) {
    const swf::DefineSprite* keyboard = sprite(143);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->frame_count, 1);
    // A std::map keeps the lines sorted by depth, which is the order the frame is expected to
    // place them in. The rows from kKeys add one line per key, at depths 18 to 69.
    std::map<int, std::string> by_depth = {
        {3, "place 3 char 30 (0, 0)"},
        {4, "place 4 char 31 (-138.45, 108.65) scale 0.63998"},
        {5, "place 5 char 32 (-164.2, 34.95) scale 0.63998"},
        {6, "place 6 char 31 (-29.2, 76.05) scale 0.41988"},
        {7, "place 7 char 33 (0, 0)"},
        {8, "place 8 char 31 (138.7, 105.35) scale -0.63998 0.63998"},
        {9, "place 9 char 32 (164.25, 35.5) scale -0.63998 0.63998"},
        {11, "place 11 char 34 (0, 0)"},
        {12, "place 12 char 35 (-12.9, 123.35) scale 0.63998"},
        {13, "place 13 char 36 (0, 0)"},
        {14, "place 14 char 35 (14.35, 123.35) scale -0.63998 0.63998"},
        {17, "place 17 char 37 (0, 0)"},
        {71, "place 71 char 142 (0, 0)"},
    };
    for (const KeyRow& key : kKeys) {
        by_depth[key.depth] = "place " + std::to_string(key.depth) + " char " +
                              std::to_string(key.clip) + " (" + num(key.position.x) + ", " +
                              num(key.position.y) + ") scale 0.66522 0.62204 name " +
                              std::string(1, key.letter);
    }
    // The frame opens with the sound stream head, then one place line per depth in rising order.
    std::vector<std::string> expected = {"stream head2 0"};
    for (const auto& [depth, line] : by_depth) expected.push_back(line);
    auto frames = frames_of(keyboard->tags);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frame_lines(frames[0]), expected);
}

TEST(PianoKeyboard, KeyClipsShowUpLookThenDownLookWithTheNoteThenUpLookAgain) {
    for (const KeyRow& key : kKeys) {
        SCOPED_TRACE(std::string("key ") + key.letter);
        const swf::DefineSprite* clip = sprite(static_cast<swf::CharacterId>(key.clip));
        ASSERT_NE(clip, nullptr);
        // Four frames, traced for key a: frame 0 places up drawing 38 at (0, 2.3), frame 1 does
        // nothing, frame 2 swaps in down drawing 39 at (0.05, 6.35) and starts sound 40, and frame
        // 3 puts 38 back.
        EXPECT_EQ(clip->frame_count, 4);
        auto frames = frames_of(clip->tags);
        ASSERT_EQ(frames.size(), 4u);
        const std::string up_at = "char " + std::to_string(key.up) + " (" + num(key.up_offset.x) +
                                  ", " + num(key.up_offset.y) + ")";
        const std::string down_at = "char " + std::to_string(key.down) + " (" +
                                    num(key.down_offset.x) + ", " + num(key.down_offset.y) + ")";
        EXPECT_EQ(frame_lines(frames[0]),
                  (std::vector<std::string>{"stream head2 0", "place 1 " + up_at}));
        EXPECT_EQ(frame_lines(frames[1]), std::vector<std::string>{});
        EXPECT_EQ(frame_lines(frames[2]),
                  (std::vector<std::string>{"replace 1 " + down_at,
                                            "sound " + std::to_string(key.sound)}));
        EXPECT_EQ(frame_lines(frames[3]), std::vector<std::string>{"replace 1 " + up_at});
        // Each key's sound id is defined directly before its clip, as sound 40 before clip 41.
        EXPECT_EQ(key.sound + 1, key.clip);
    }
}

TEST(PianoKeyboard, KeyDrawingsAreOutlinedShape4sWithOneGradientPerFace) {
    for (const KeyRow& key : kKeys) {
        for (bool up : {true, false}) {
            SCOPED_TRACE(std::string("key ") + key.letter + (up ? " up" : " down"));
            const swf::DefineShape* shape = drawing(up ? key.up : key.down);
            ASSERT_NE(shape, nullptr);
            EXPECT_EQ(shape->version, 4);
            EXPECT_TRUE(shape->uses_scaling_strokes);
            EXPECT_FALSE(shape->uses_non_scaling_strokes);
            EXPECT_FALSE(shape->uses_fill_winding_rule);
            ASSERT_EQ(shape->shape.lines.size(), 1u);
            const swf::LineStyle& line = shape->shape.lines[0];
            EXPECT_EQ(line.width, 20);
            EXPECT_EQ(line.color, (swf::Rgba{0x33, 0x33, 0x00, 255}));
            EXPECT_EQ(line.start_cap, swf::CapStyle::Round);
            EXPECT_EQ(line.end_cap, swf::CapStyle::Round);
            EXPECT_EQ(line.join, swf::JoinStyle::Round);
            EXPECT_FALSE(line.fill);
            // Every up look has a third, side face, except m and n; every down look has only the
            // top and front faces.
            bool side_face = up && key.letter != 'm' && key.letter != 'n';
            EXPECT_EQ(shape->shape.fills.size(), side_face ? 3u : 2u);
            for (const auto& fill : shape->shape.fills) {
                EXPECT_EQ(fill.kind, swf::FillKind::LinearGradient);
            }
            // The outline adds half its width on every side.
            EXPECT_EQ(shape->bounds.x_min, shape->edge_bounds.x_min - 10);
            EXPECT_EQ(shape->bounds.y_max, shape->edge_bounds.y_max + 10);
        }
    }
}

// The check runs both ways. Every drawn vertex must be within 1 px of some modelled corner, and
// every modelled corner must be within 1 px of some drawn vertex, so the drawing neither adds nor
// drops a corner.
TEST(PianoKeyboard, KeyDrawingVerticesFollowTheCornerModel) {
    const auto& model = corner_model();
    ASSERT_EQ(model.keys.size(), 26u);
    for (const KeyRow& key : kKeys) {
        const piano::Key& modelled = model.keys[key.letter - 'a'];
        for (piano::Look look : {piano::Look::Up, piano::Look::Down}) {
            bool up = look == piano::Look::Up;
            SCOPED_TRACE(std::string("key ") + key.letter + (up ? " up" : " down"));
            const swf::DefineShape* shape = drawing(up ? key.up : key.down);
            ASSERT_NE(shape, nullptr);
            const piano::LookCorners& c = modelled.look(look).corners;
            const piano::Levels& levels = model.style.levels(look);
            // The six modelled corners are the left and right ends of the far, near and bottom
            // edges, each at its look's y level. A side corner, when the key has one, is a
            // seventh.
            std::vector<Vertex> corners = {
                {c.far_edge.left, levels.far_y},       {c.far_edge.right, levels.far_y},
                {c.near_edge.left, levels.near_y},     {c.near_edge.right, levels.near_y},
                {c.bottom_edge.left, levels.bottom_y}, {c.bottom_edge.right, levels.bottom_y},
            };
            if (c.side_corner) corners.push_back({c.side_corner->x, c.side_corner->y});
            auto distance = [](Vertex a, Vertex b) { return std::hypot(a.x - b.x, a.y - b.y); };
            std::vector<Vertex> drawn = vertices(*shape);
            ASSERT_FALSE(drawn.empty());
            for (const Vertex& v : drawn) {
                double nearest = 1e9;
                for (const Vertex& corner : corners)
                    nearest = std::min(nearest, distance(v, corner));
                EXPECT_LE(nearest, 1.0) << "vertex (" << v.x << ", " << v.y << ")";
                // Three levels of y, and the side corner.
                bool on_level = false;
                for (double y : {levels.far_y, levels.near_y, levels.bottom_y}) {
                    // 0.051 px is just over one twip (0.05 px), so a y that is off by one twip
                    // from a level still counts as on that level.
                    on_level = on_level || std::abs(v.y - y) < 0.051;
                }
                if (c.side_corner) on_level = on_level || std::abs(v.y - c.side_corner->y) < 0.051;
                EXPECT_TRUE(on_level) << "vertex (" << v.x << ", " << v.y << ")";
            }
            for (const Vertex& corner : corners) {
                double nearest = 1e9;
                for (const Vertex& v : drawn) nearest = std::min(nearest, distance(v, corner));
                EXPECT_LE(nearest, 1.0) << "corner (" << corner.x << ", " << corner.y << ")";
            }
        }
    }
}

// The closed outlines of a drawing, one per move-to, with the fill on their right side.
struct Face {
    std::vector<Vertex> points;
    std::uint32_t fill_right = 0, fill_left = 0;
};

std::vector<Face> faces_of(const swf::DefineShape& shape) {
    std::vector<Face> faces;
    swf::Twips x = 0, y = 0;
    std::uint32_t fill0 = 0, fill1 = 0;
    for (const auto& record : shape.shape.records) {
        if (const auto* change = std::get_if<swf::StyleChange>(&record)) {
            // Style changes without a move-to still update the current fills, which apply from the
            // next move-to on.
            if (change->fill_style0) fill0 = *change->fill_style0;
            if (change->fill_style1) fill1 = *change->fill_style1;
            if (change->move_to) {
                x = change->move_to->x;
                y = change->move_to->y;
                faces.push_back({{{x / 20.0, y / 20.0}}, fill1, fill0});
            }
        } else if (const auto* edge = std::get_if<swf::StraightEdge>(&record)) {
            x += edge->dx;
            y += edge->dy;
            // Only straight edges are followed here; curved edges are skipped. Edges seen before
            // any move-to have no face to join.
            if (!faces.empty()) faces.back().points.push_back({x / 20.0, y / 20.0});
        }
    }
    return faces;
}

// Twice the signed area; positive for an outline running clockwise on the screen (y down).
double twice_area(const std::vector<Vertex>& points) {
    double sum = 0;
    // The shoelace sum has no closing term from the last point back to the first. A face whose
    // last point equals its first, as the closure checks below require, gets the full area anyway.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        sum += points[i].x * points[i + 1].y - points[i + 1].x * points[i].y;
    }
    return sum;
}

double mean_x(const std::vector<Vertex>& points) {
    double sum = 0;
    for (const Vertex& v : points) sum += v.x;
    return points.empty() ? 0 : sum / points.size();
}

TEST(PianoKeyboard, FacesAreClosedFilledInsideAndTheSideFaceLooksToTheMiddle) {
    for (const KeyRow& key : kKeys) {
        for (bool up : {true, false}) {
            SCOPED_TRACE(std::string("key ") + key.letter + (up ? " up" : " down"));
            const swf::DefineShape* shape = drawing(up ? key.up : key.down);
            ASSERT_NE(shape, nullptr);
            std::vector<Face> faces = faces_of(*shape);
            // There is exactly one face per fill style. Face i is filled with style i + 1 on its
            // right and nothing on its left.
            ASSERT_EQ(faces.size(), shape->shape.fills.size());
            for (std::size_t i = 0; i < faces.size(); ++i) {
                const Face& face = faces[i];
                ASSERT_GE(face.points.size(), 5u);  // four corners and back to the first
                EXPECT_DOUBLE_EQ(face.points.front().x, face.points.back().x);
                EXPECT_DOUBLE_EQ(face.points.front().y, face.points.back().y);
                // Each face its own gradient, on the inside of a clockwise outline.
                EXPECT_EQ(face.fill_right, i + 1);
                EXPECT_EQ(face.fill_left, 0u);
                // With y pointing down, a positive area means the outline runs clockwise on
                // screen. The fill on the right side is then the inside.
                EXPECT_GT(twice_area(face.points), 0) << "face " << i;
            }
            if (faces.size() == 3) {
                // For keys a to l, the side face's mean x lies right of the top face's; from m on,
                // it lies left. Either way the side face turns toward the keyboard's middle.
                bool left_half = key.letter <= 'l';
                double side = mean_x(faces[2].points), top = mean_x(faces[0].points);
                EXPECT_EQ(side > top, left_half) << "side face at x " << side << ", top at " << top;
            }
        }
    }
}

// The drawing's extent on the stage, through the key clip's offset, its place in the keyboard
// clip and the keyboard clip's place on the stage.
Box on_stage(const KeyRow& key, bool up, const swf::Rect& edges) {
    // Example for key a with a zero offset: drawing x = 0 px lands at 274.75 + 1.3596 × (-159.6) ≈
    // 57.76 on the stage, and each drawing px beyond that adds 1.3596 × 0.66522 stage px.
    double ox = up ? key.up_offset.x : key.down_offset.x,
           oy = up ? key.up_offset.y : key.down_offset.y;
    auto x = [&](swf::Twips t) {
        return kKeyboardX + kKeyboardScale * (key.position.x + kKeyScaleX * (ox + t / 20.0));
    };
    auto y = [&](swf::Twips t) {
        return kKeyboardY + kKeyboardScale * (key.position.y + kKeyScaleY * (oy + t / 20.0));
    };
    // All the scales are positive in this chain, so min stays min and max stays max.
    return {x(edges.x_min), x(edges.x_max), y(edges.y_min), y(edges.y_max)};
}

TEST(PianoKeyboard, KeysStandWhereTheKeyTableSaysOnTheStage) {
    // The key table's boxes were measured on drawings whose vertices stray up to 1 px (half a
    // px on the stage) from the corner model.
    constexpr double kTolerance = 0.5;
    for (const KeyRow& key : kKeys) {
        for (bool up : {true, false}) {
            SCOPED_TRACE(std::string("key ") + key.letter + (up ? " up" : " down"));
            const swf::DefineShape* shape = drawing(up ? key.up : key.down);
            ASSERT_NE(shape, nullptr);
            // edge_bounds leaves out the outline's half-width, matching the table's boxes measured
            // without the outline.
            Box box = on_stage(key, up, shape->edge_bounds);
            const Box& expected = up ? key.up_on_stage : key.down_on_stage;
            EXPECT_NEAR(box.x_min, expected.x_min, kTolerance);
            EXPECT_NEAR(box.x_max, expected.x_max, kTolerance);
            EXPECT_NEAR(box.y_min, expected.y_min, kTolerance);
            EXPECT_NEAR(box.y_max, expected.y_max, kTolerance);
        }
        // Pressing tips the key about its far edge: the far edge stays, the front goes down.
        Box up_box = on_stage(key, true, drawing(key.up)->edge_bounds);
        Box down_box = on_stage(key, false, drawing(key.down)->edge_bounds);
        // The top edges of the up and down drawings agree within 0.1 px on the stage. The bottom
        // of the down drawing sits more than 5 px lower.
        EXPECT_NEAR(up_box.y_min, down_box.y_min, 0.1) << key.letter;
        EXPECT_GT(down_box.y_max, up_box.y_max + 5) << key.letter;
    }
}

TEST(PianoKeyboard, TopFacesOfNeighboursMeetAlongTheNearAndFarLines) {
    const auto& model = corner_model();
    ASSERT_EQ(model.keys.size(), 26u);
    // The top face's corners in the keyboard clip.
    auto clip_x = [](const KeyRow& key, double x) {
        return key.position.x + kKeyScaleX * (key.up_offset.x + x);
    };
    // Neighbouring keys must share edges within 0.35 px, checked for the near and far edges of 25
    // pairs. The outer edges of a and z are pinned to fixed clip coordinates.
    for (std::size_t i = 0; i + 1 < 26; ++i) {
        const auto& left = model.keys[i].up.corners;
        const auto& right = model.keys[i + 1].up.corners;
        SCOPED_TRACE(std::string("keys ") + kKeys[i].letter + kKeys[i + 1].letter);
        EXPECT_NEAR(clip_x(kKeys[i], left.near_edge.right),
                    clip_x(kKeys[i + 1], right.near_edge.left), 0.35);
        EXPECT_NEAR(clip_x(kKeys[i], left.far_edge.right),
                    clip_x(kKeys[i + 1], right.far_edge.left), 0.35);
    }
    EXPECT_NEAR(clip_x(kKeys[0], model.keys[0].up.corners.near_edge.left), -179.02, 0.05);
    EXPECT_NEAR(clip_x(kKeys[25], model.keys[25].up.corners.near_edge.right), 179.36, 0.05);
    EXPECT_NEAR(clip_x(kKeys[0], model.keys[0].up.corners.far_edge.left), -152.32, 0.05);
    EXPECT_NEAR(clip_x(kKeys[25], model.keys[25].up.corners.far_edge.right), 154.48, 0.05);
}

using Stops = std::vector<std::pair<int, std::uint32_t>>;  // ratio, 0xRRGGBB

// Packs each stop's colour as 0xRRGGBB next to its ratio. Every stop is also checked to be fully
// opaque.
Stops stops_of(const swf::FillStyle& fill) {
    Stops stops;
    for (const auto& stop : fill.gradient.stops) {
        EXPECT_EQ(stop.color.a, 255);
        stops.emplace_back(stop.ratio, stop.color.r << 16 | stop.color.g << 8 | stop.color.b);
    }
    return stops;
}

TEST(PianoKeyboard, KeyFacesHaveTheColoursOfTheirKind) {
    const Stops light_top = {{0, 0xCCCCCC}, {54, 0xFFFFFF}, {134, 0xCCCCCC}, {255, 0xFFFFFF}};
    const Stops light_front = {{0, 0xCCCCCC}, {126, 0xFFFFFF}};
    const Stops light_front_bright = {{0, 0xCCCCCC}, {149, 0xFFFFFF}, {255, 0xFFFFFF}};
    const Stops dark_top = {{0, 0x000000}, {54, 0x999999}, {134, 0x333333}, {255, 0x999999}};
    const Stops dark_front = {{0, 0x000000}, {255, 0x999999}};
    const Stops pale_top = {{0, 0x848484}, {54, 0x999999}, {134, 0x555555}, {255, 0x999999}};
    const Stops pale_front = {{0, 0x5E5E5E}, {255, 0x999999}};
    for (const KeyRow& key : kKeys) {
        for (bool up : {true, false}) {
            SCOPED_TRACE(std::string("key ") + key.letter + (up ? " up" : " down"));
            const swf::DefineShape* shape = drawing(up ? key.up : key.down);
            ASSERT_NE(shape, nullptr);
            ASSERT_GE(shape->shape.fills.size(), 2u);
            const Stops* top = key.light ? &light_top : &dark_top;
            const Stops* front = key.light ? &light_front : &dark_front;
            // The front face takes the brighter gradient for a's up look, k's down look and both
            // of m's looks. b's down look replaces both top and front with the pale pair.
            bool bright =
                (key.letter == 'a' && up) || (key.letter == 'k' && !up) || key.letter == 'm';
            if (bright) front = &light_front_bright;
            if (key.letter == 'b' && !up) {
                top = &pale_top;
                front = &pale_front;
            }
            EXPECT_EQ(stops_of(shape->shape.fills[0]), *top);
            EXPECT_EQ(stops_of(shape->shape.fills[1]), *front);
            // A side face, where there is one, reuses the top face's gradient.
            if (shape->shape.fills.size() == 3) {
                EXPECT_EQ(stops_of(shape->shape.fills[2]), *top);
            }
        }
    }
}

// Where ratio 0 and ratio 255 of a linear gradient lie (px).
std::pair<Vertex, Vertex> gradient_ends(const swf::FillStyle& fill) {
    const swf::Matrix& m = fill.gradient.matrix;
    // A linear gradient spans -16384..16384 twips along its own x axis. Mapping both ends through
    // the fill's matrix (a, b and the translation) gives the positions of ratio 0 and ratio 255 in
    // px.
    auto at = [&](double gx) {
        return Vertex{(m.a() * gx + m.translate_x) / 20.0, (m.b() * gx + m.translate_y) / 20.0};
    };
    return {at(-16384), at(16384)};
}

TEST(PianoKeyboard, TopAndFrontGradientsRunStraightUp) {
    const auto& model = corner_model();
    ASSERT_EQ(model.keys.size(), 26u);
    for (const KeyRow& key : kKeys) {
        for (piano::Look look : {piano::Look::Up, piano::Look::Down}) {
            bool up = look == piano::Look::Up;
            SCOPED_TRACE(std::string("key ") + key.letter + (up ? " up" : " down"));
            const swf::DefineShape* shape = drawing(up ? key.up : key.down);
            ASSERT_NE(shape, nullptr);
            ASSERT_GE(shape->shape.fills.size(), 2u);
            const piano::Levels& levels = model.style.levels(look);
            // Within 0.1 px, the top gradient runs from the near level up to the far level at a
            // fixed x. The front gradient runs from the bottom level up to the near level.
            auto [top_start, top_end] = gradient_ends(shape->shape.fills[0]);
            EXPECT_NEAR(top_start.y, levels.near_y, 0.1);
            EXPECT_NEAR(top_end.y, levels.far_y, 0.1);
            EXPECT_NEAR(top_start.x, top_end.x, 0.1);
            auto [front_start, front_end] = gradient_ends(shape->shape.fills[1]);
            EXPECT_NEAR(front_start.y, levels.bottom_y, 0.1);
            EXPECT_NEAR(front_end.y, levels.near_y, 0.1);
            EXPECT_NEAR(front_start.x, front_end.x, 0.1);
        }
    }
}

}  // namespace
}  // namespace piano_test
