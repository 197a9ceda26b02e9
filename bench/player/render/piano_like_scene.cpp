// Builds the synthetic piano room.
#include "piano_like_scene.h"

#include <cmath>
#include <memory>
#include <vector>

namespace player::bench {
namespace {

// Every coordinate in this file goes through here, so shapes and placements are written in stage
// pixels and stored as twips.
swf::Twips tw(double px) {
    return swf::twips_from_px(px);
}

// Shape records from absolute pixel coordinates.
class Path {
  public:
    // Starts a new subpath. The record carries the absolute pen position, the fill on each side of
    // the edges that follow, and the stroke. Style numbers index the shape's fill and line lists
    // from 1, with 0 meaning none, as in SWF shape records. It also resets the pen that line and
    // curve measure from.
    Path& move(double x, double y, int fill0, int fill1, int line) {
        swf::StyleChange c;
        c.move_to = swf::StyleChange::MoveTo{tw(x), tw(y)};
        c.fill_style0 = std::uint32_t(fill0);
        c.fill_style1 = std::uint32_t(fill1);
        c.line_style = std::uint32_t(line);
        records.push_back(c);
        px_ = tw(x);
        py_ = tw(y);
        return *this;
    }
    Path& line(double x, double y) {
        // Edges are stored as deltas from the pen. The pen holds the already converted absolute
        // point, so each delta is the difference of two rounded positions and rounding never
        // builds up along a long path.
        records.push_back(swf::StraightEdge{tw(x) - px_, tw(y) - py_});
        px_ = tw(x);
        py_ = tw(y);
        return *this;
    }
    Path& curve(double cx, double cy, double x, double y) {
        // A quadratic edge is stored as two deltas: pen to control point, then control point to
        // end point.
        records.push_back(
            swf::CurvedEdge{tw(cx) - px_, tw(cy) - py_, tw(x) - tw(cx), tw(y) - tw(cy)});
        px_ = tw(x);
        py_ = tw(y);
        return *this;
    }
    // Needs at least one point. The outline is closed by a last edge back to the first point. The
    // fill goes on fill_style1 with fill_style0 empty, so polygons traced in the same direction
    // keep their fill on the same side.
    Path& polygon(const std::vector<std::pair<double, double>>& points, int fill, int line) {
        move(points[0].first, points[0].second, 0, fill, line);
        for (std::size_t i = 1; i < points.size(); ++i)
            this->line(points[i].first, points[i].second);
        return this->line(points[0].first, points[0].second);
    }
    // Draws eight quadratic arcs of 45° each, starting and ending at (cx + rx, cy), so the outline
    // is closed.
    Path& ellipse(double cx, double cy, double rx, double ry, int fill, int line) {
        const double k = std::tan(M_PI / 8);
        move(cx + rx, cy, 0, fill, line);
        for (int i = 0; i < 8; ++i) {
            const double a0 = i * M_PI / 4, a1 = (i + 1) * M_PI / 4, am = (a0 + a1) / 2;
            // Pushing the control point out along the mid angle by 1 / cos(π/8) ≈ 1.0824 puts it
            // where the tangents at both arc ends meet. For a unit circle, the first arc runs from
            // angle 0 to π/4 with its control point at (1.0824·cos 22.5°, 1.0824·sin 22.5°) = (1,
            // 0.414).
            const double r = 1 / std::cos(M_PI / 8);
            curve(cx + rx * r * std::cos(am), cy + ry * r * std::sin(am), cx + rx * std::cos(a1),
                  cy + ry * std::sin(a1));
        }
        (void)k;
        return *this;
    }
    // Public so add_shape can move the records out once the path is built.
    std::vector<swf::ShapeRecord> records;

  private:
    // Pen position in twips, at the end of the last record.
    swf::Twips px_ = 0, py_ = 0;
};

// SWF gradients are defined over a square 32768 twips wide, centred on the origin. The matrix maps
// that square so its x axis runs from (x0, y0) to (x1, y1). Ratios are cut to 8 bits, so stops are
// expected in 0..255.
swf::FillStyle linear(std::vector<std::pair<int, swf::Rgba>> stops, double x0, double y0, double x1,
                      double y1) {
    swf::FillStyle f;
    f.kind = swf::FillKind::LinearGradient;
    // The square's x axis onto the segment (x0, y0) → (x1, y1).
    const double dx = tw(x1) - tw(x0), dy = tw(y1) - tw(y0);
    // a and b split the segment's length ratio to the square into x and y, so scale plus rotate
    // form a rotation with uniform scaling. A segment 32768 twips long along x gives a = 1 and b =
    // 0, the identity.
    const double a = dx / 32768, b = dy / 32768;
    f.gradient.matrix.scale =
        swf::Matrix::Scale{swf::Fixed16::from(a), swf::Fixed16::from(a == 0 ? 0.001 : a)};
    f.gradient.matrix.rotate = swf::Matrix::Rotate{swf::Fixed16::from(b), swf::Fixed16::from(-b)};
    // For a vertical segment only the rotate terms remain, turning the square's x axis onto the y
    // direction.
    if (a == 0)
        f.gradient.matrix.scale = swf::Matrix::Scale{swf::Fixed16::from(0), swf::Fixed16::from(0)};
    // The square's centre lands on the segment's midpoint, so the first stop sits at (x0, y0) and
    // the last at (x1, y1).
    f.gradient.matrix.translate_x = (tw(x0) + tw(x1)) / 2;
    f.gradient.matrix.translate_y = (tw(y0) + tw(y1)) / 2;
    for (auto [ratio, color] : stops) f.gradient.stops.push_back({std::uint8_t(ratio), color});
    return f;
}

// Scaling by the diameter over 32768 maps the square's half width onto r, so the outer stop is
// reached at distance r from (cx, cy): 16384 × 2r / 32768 = r.
swf::FillStyle radial(swf::Rgba inner, swf::Rgba outer, double cx, double cy, double r) {
    swf::FillStyle f;
    f.kind = swf::FillKind::RadialGradient;
    f.gradient.matrix =
        swf::Matrix::scaled(tw(r) * 2 / 32768.0, tw(r) * 2 / 32768.0, tw(cx), tw(cy));
    f.gradient.stops = {{0, inner}, {255, outer}};
    return f;
}

swf::LineStyle stroke(double px, swf::Rgba color) {
    swf::LineStyle l;
    // Width in twips, truncated to 16 bits.
    l.width = std::uint16_t(tw(px));
    l.color = color;
    return l;
}

// The path comes by value so its records can be moved into the shape, which is registered under
// id. fills and lines must hold every style number the path's records use.
void add_shape(PianoLikeMovie& m, swf::CharacterId id, std::vector<swf::FillStyle> fills,
               std::vector<swf::LineStyle> lines, Path path) {
    swf::DefineShape s;
    s.version = 4;
    s.id = id;
    s.shape = {std::move(fills), std::move(lines), std::move(path.records)};
    m.dictionary.add(id, std::make_shared<swf::Tag>(s));
}

// Items are appended in call order, so the order of the place calls below sets their order in
// scene.items, and pressed_key_item relies on that.
void place(PianoLikeMovie& m, swf::CharacterId id, Affine t, std::uint16_t ratio = 0) {
    DrawItem d;
    d.character = id;
    d.transform = t;
    d.ratio = ratio;
    m.scene.items.push_back(d);
}

// Translation is in twips; scale factors have no unit.
Affine at(double x, double y, double sx = 1, double sy = 1) {
    return {sx, 0, 0, sy, double(tw(x)), double(tw(y))};
}

}  // namespace

PianoLikeMovie make_piano_like_movie() {
    PianoLikeMovie m;
    // Stage of 550 × 400 px.
    m.scene.stage = {0, tw(550), 0, tw(400)};
    m.scene.background = {255, 255, 255, 255};

    // Floor: tiles in perspective, two colours among gaps, joint lines.
    {
        Path p;
        for (int row = 0; row < 8; ++row) {
            for (int col = -6; col < 14; ++col) {
                // Leaves a gap at each tile whose row + col sum is 2 modulo 3.
                if ((row + col) % 3 == 2) continue;
                // Row edges sit at 230 + 4r² + 10r, so rows grow taller toward the viewer: row 0
                // spans 230–244, row 1 spans 244–266 and row 7 spans 496–566.
                const double y0 = 230 + row * row * 4 + row * 10,
                             y1 = 230 + (row + 1) * (row + 1) * 4 + (row + 1) * 10;
                // Perspective: column line c sits 40c + 20 − 275 px from the centre line x = 275,
                // widened by 0.6 at y = 230 up to 1.6 at y = 430. For example, column 0 at y = 230
                // lands at 275 + (20 − 275) × 0.6 = 122.
                auto x = [&](double c, double y) {
                    return 275 + (c * 40 - 275 + 20) * (0.6 + (y - 230) / 200);
                };
                // Tile colour alternates like a checkerboard; joint line colour alternates per
                // row.
                p.polygon({{x(col, y0), y0},
                           {x(col + 1, y0), y0},
                           {x(col + 1, y1), y1},
                           {x(col, y1), y1}},
                          1 + (row + col) % 2, 1 + row % 2);
            }
        }
        add_shape(m, 25,
                  {swf::FillStyle::solid({0x99, 0xCC, 0x99, 255}),
                   swf::FillStyle::solid({0x99, 0xCC, 0xCC, 255})},
                  {stroke(1, {0x66, 0x66, 0x33, 255}), stroke(1, {0x99, 0xFF, 0xFF, 255})}, p);
        place(m, 25, at(0, 0));
    }
    // Back wall with a skirting band, three window frames and panes.
    {
        Path p;
        // Wall and skirting span the whole width with no outline.
        p.polygon({{-150, -200}, {690, -200}, {690, 235}, {-150, 235}}, 1, 0);
        p.polygon({{-150, 235}, {690, 235}, {690, 247}, {-150, 247}}, 2, 0);
        std::vector<swf::FillStyle> fills = {swf::FillStyle::solid({0xEC, 0xF0, 0xCA, 255}),
                                             swf::FillStyle::solid({0xC9, 0xB3, 0x65, 255})};
        // Windows start at x = 40, 210 and 380 and are 120 px wide. Each fill is pushed before the
        // polygon that uses it, so int(fills.size()) is that fill's 1-based number: 3, 4 and 5 for
        // the first window, 6 to 8 for the second.
        for (int w = 0; w < 3; ++w) {
            const double x0 = 40 + w * 170, x1 = x0 + 120;
            // The frame gradient runs left to right across the frame.
            fills.push_back(linear({{0, {0x6F, 0x24, 0x0C, 255}}, {255, {0xAB, 0x5F, 0x31, 255}}},
                                   x0, 20, x1, 20));
            p.polygon({{x0, 20}, {x1, 20}, {x1, 180}, {x0, 180}}, int(fills.size()), 0);
            // The upper and lower panes are translucent, with alphas 108 and 153.
            fills.push_back(swf::FillStyle::solid({0xCC, 0xE5, 0xFF, 108}));
            p.polygon({{x0 + 8, 28}, {x1 - 8, 28}, {x1 - 8, 100}, {x0 + 8, 100}}, int(fills.size()),
                      0);
            fills.push_back(swf::FillStyle::solid({0xFF, 0xFF, 0xFF, 153}));
            p.polygon({{x0 + 8, 106}, {x1 - 8, 106}, {x1 - 8, 172}, {x0 + 8, 172}},
                      int(fills.size()), 0);
        }
        add_shape(m, 26, fills, {}, p);
        place(m, 26, at(0, 0));
    }
    // Flower pots with shadows.
    for (int side = 0; side < 2; ++side) {
        // The left pot is centred on the stage's left edge; the right pot sits at x = 520.
        const double cx = side ? 520 : 0;
        Path p;
        // Shadow, body and rim each get their own fill number; the shadow has no outline.
        p.ellipse(cx, 395, 110, 10, 1, 0);
        p.ellipse(cx, 330, 80, 60, 2, 1);
        p.ellipse(cx, 275, 70, 12, 3, 1);
        // The right pot becomes id 27 and the left one id 29. The shadow's gradient fades to alpha
        // 0 over the 110 px x radius of its ellipse, and the body's highlight sits off centre at
        // (cx − 20, 310).
        add_shape(m, swf::CharacterId(side ? 27 : 29),
                  {radial({0, 0, 0, 97}, {0, 0, 0, 0}, cx, 395, 110),
                   radial({0xAB, 0x5F, 0x31, 255}, {0x6F, 0x24, 0x0C, 255}, cx - 20, 310, 90),
                   swf::FillStyle::solid({0x33, 0x66, 0x00, 255})},
                  {stroke(1, {0x33, 0x00, 0x00, 255})}, p);
        place(m, swf::CharacterId(side ? 27 : 29), at(0, 0));
    }
    // Bamboo foliage: curved leaves in five greens with dark outlines, used twice.
    {
        Path p;
        std::vector<swf::FillStyle> greens = {swf::FillStyle::solid({0x66, 0xCC, 0x00, 255}),
                                              swf::FillStyle::solid({0x00, 0x66, 0x00, 255}),
                                              swf::FillStyle::solid({0x33, 0xCC, 0x33, 255}),
                                              swf::FillStyle::solid({0xCC, 0xFF, 0x00, 255}),
                                              swf::FillStyle::solid({0x66, 0x99, 0x00, 255})};
        // Leaves spiral around the origin at 0.7 rad per leaf and 40 + (37·leaf mod 250) px out,
        // so 40 to 289 px, with y squashed by 0.8. Leaf 0 starts at (40, 0).
        for (int leaf = 0; leaf < 60; ++leaf) {
            const double a = leaf * 0.7, r = 40 + (leaf * 37) % 250;
            const double x = std::cos(a) * r, y = std::sin(a) * r * 0.8;
            // The tip lies 60 px away at 0.4 rad past the base angle; leaf 0's tip is about (95.3,
            // 23.4).
            const double lx = x + 60 * std::cos(a + 0.4), ly = y + 60 * std::sin(a + 0.4);
            // Two curves bowing to opposite sides of the base–tip midpoint close a lens shape.
            // Fills cycle through the five greens.
            p.move(x, y, 0, 1 + leaf % 5, 1)
                .curve((x + lx) / 2 + 12, (y + ly) / 2 - 12, lx, ly)
                .curve((x + lx) / 2 - 12, (y + ly) / 2 + 12, x, y);
        }
        add_shape(m, 28, greens, {stroke(1, {0x00, 0x33, 0x00, 255})}, p);
        // Drawn around the origin, then placed twice at about 0.4 scale.
        place(m, 28, at(507.65, 180.8, 0.39529, 0.39529));
        place(m, 28, at(93.35, 170.5, 0.39529, 0.39529));
    }
    // Piano body: lid, rim, name board, legs, all gradients.
    const auto brown = std::vector<std::pair<int, swf::Rgba>>{{0, {0x6F, 0x24, 0x0C, 255}},
                                                              {128, {0xAB, 0x5F, 0x31, 255}},
                                                              {255, {0x6F, 0x24, 0x0C, 255}}};
    {
        Path p;
        // The lid outline is closed by the last line back to (-169, -5).
        p.move(-169, -5, 0, 1, 1)
            .curve(-160, -120, -60, -187)
            .line(169, -100)
            .curve(175, -40, 169, -5)
            .line(-169, -5);
        p.polygon({{-150, -60}, {150, -60}, {150, -10}, {-150, -10}}, 2, 1);
        // 24 strips, 6 px wide at a 12 px pitch, run from x = −140 to 142 with no outline.
        for (int s = 0; s < 24; ++s)
            p.polygon({{-140.0 + s * 12, -55},
                       {-134.0 + s * 12, -55},
                       {-134.0 + s * 12, -15},
                       {-140.0 + s * 12, -15}},
                      3, 0);
        add_shape(
            m, 37,
            {linear(brown, -169, -100, 169, -5),
             linear({{0, {0x85, 0x37, 0x95, 255}}, {255, {0xDF, 0xDF, 0xFF, 255}}}, 0, -60, 0, -10),
             swf::FillStyle::solid({0xF0, 0xA3, 0x02, 255})},
            {stroke(1, {0x33, 0x00, 0x00, 255})}, p);
        Path board;
        board.polygon({{-158, -15}, {160, -15}, {160, 30}, {-158, 30}}, 1, 1);
        board.polygon({{-150, 0}, {150, 0}, {150, 25}, {-150, 25}}, 2, 1);
        add_shape(m, 34,
                  {linear(brown, -158, -15, -158, 30),
                   linear({{0, {0x66, 0, 0, 255}}, {255, {0x33, 0, 0, 255}}}, 0, 0, 0, 25)},
                  {stroke(1, {0x33, 0x00, 0x00, 255})}, board);
        Path leg;
        // Leg outline closed back at (-20, -120), with a foot between y = 100 and 122, filled by a
        // left-to-right gradient over its 46 px width.
        leg.move(-20, -120, 0, 1, 1)
            .line(20, -120)
            .curve(25, -60, 8, -40)
            .line(6, 100)
            .curve(20, 110, 0, 122)
            .curve(-20, 110, -6, 100)
            .line(-8, -40)
            .curve(-25, -60, -20, -120);
        add_shape(m, 31, {linear(brown, -23, 0, 23, 0)}, {stroke(1, {0x33, 0x00, 0x00, 255})}, leg);
        // Every piano part is placed through this shared transform, so changing it moves or scales
        // the whole instrument.
        const Affine keyboard = at(274.75, 212.8, 1.3596, 1.3596);
        // The legs are placed first, so board, body, keys and rail come after them in scene.items.
        // The third leg's negative x scale mirrors it.
        place(m, 31, keyboard * at(-138.45, 108.65, 0.64, 0.64));
        place(m, 31, keyboard * at(-29.2, 76.05, 0.42, 0.42));
        place(m, 31, keyboard * at(138.7, 105.35, -0.64, 0.64));
        place(m, 34, keyboard);
        place(m, 37, keyboard);
        // 26 keys with three gradient faces and outlines, placed like key clips.
        const auto light = std::vector<std::pair<int, swf::Rgba>>{{0, {0xCC, 0xCC, 0xCC, 255}},
                                                                  {54, {255, 255, 255, 255}},
                                                                  {134, {0xCC, 0xCC, 0xCC, 255}},
                                                                  {255, {255, 255, 255, 255}}};
        const auto dark = std::vector<std::pair<int, swf::Rgba>>{{0, {0, 0, 0, 255}},
                                                                 {54, {0x99, 0x99, 0x99, 255}},
                                                                 {134, {0x33, 0x33, 0x33, 255}},
                                                                 {255, {0x99, 0x99, 0x99, 255}}};
        for (int k = 0; k < 26; ++k) {
            // Keys alternate light and dark by parity.
            const auto& stops = k % 2 ? dark : light;
            // The back edge shifts sideways by lean, from −11.25 px for key 0 to 11.25 px for key
            // 25, so keys fan out while front edges stay at ±10.
            const double lean = (k - 12.5) * 0.9;
            Path key;
            // Top face is fill 1, front face fill 2 and side face fill 3. The middle keys 12 and
            // 13, with lean ±0.45, get no side face.
            key.polygon({{-8 + lean, -21.6}, {10 + lean, -21.6}, {10, 6.5}, {-10, 6.5}}, 1, 1);
            key.polygon({{-10, 6.5}, {10, 6.5}, {10, 21.6}, {-10, 21.6}}, 2, 1);
            if (k != 12 && k != 13)
                key.polygon({{10 + lean, -21.6}, {12 + lean, -10}, {10, 21.6}, {10, 6.5}}, 3, 1);
            // Ids step by 4 from 38 to 138, staying below the rail's 142; BM_HitTestKeys uses the
            // same formula.
            const swf::CharacterId id = swf::CharacterId(38 + 4 * k);
            add_shape(m, id,
                      {linear(stops, 0, 6.5, 0, -21.6), linear(stops, 0, 21.6, 0, 6.5),
                       linear(stops, 10, 0, 12, 0)},
                      {stroke(1, {0x33, 0x33, 0x00, 255})}, key);
            const double tx = -159.6 + k * 13.2;
            // Read before place, so it is the index this key's item is about to get.
            if (k == 7) m.pressed_key_item = m.scene.items.size();
            // Keys sit 13.2 px apart from x = −159.6 in the keyboard's frame.
            place(m, id, keyboard * at(tx, 35.5, 0.66522, 0.62204));
        }
        Path rail;
        rail.polygon({{-185, 48.4}, {187.5, 48.4}, {187.5, 77.25}, {-185, 77.25}}, 1, 1);
        for (int panel = 0; panel < 7; ++panel) {
            // Seven panels, 45 px wide at a 52 px pitch; the last ends at 182, inside the rail's
            // 187.5.
            const double x0 = -175 + panel * 52;
            rail.polygon({{x0, 52}, {x0 + 45, 52}, {x0 + 45, 74}, {x0, 74}}, 2, 1);
            // Two diagonals per panel, drawn as strokes only because both fills are 0.
            rail.move(x0, 52, 0, 0, 1).line(x0 + 45, 74).move(x0 + 45, 52, 0, 0, 1).line(x0, 74);
        }
        add_shape(
            m, 142,
            {linear(
                 {{0, {0x66, 0, 0, 255}}, {128, {0xA5, 0x51, 0x23, 255}}, {255, {0x66, 0, 0, 255}}},
                 0, 48, 0, 77),
             linear(brown, 0, 52, 0, 74)},
            {stroke(1, {0x33, 0x00, 0x00, 255})}, rail);
        place(m, 142, keyboard);
    }
    // Stage surround: black between an outer rectangle and the stage.
    {
        Path p;
        p.polygon({{-315.4, -156.85}, {924.05, -156.85}, {924.05, 606.95}, {-315.4, 606.95}}, 1, 1);
        // Traced in the same direction as the outer polygon but with the fill on fill_style0, so
        // the fill lies outside this rectangle and the stage becomes a hole in the black.
        p.move(0, 0, 1, 0, 1).line(549, 0).line(549, 400.65).line(0, 400.65).line(0, 0);
        add_shape(m, 144, {swf::FillStyle::solid({0, 0, 0, 255})}, {stroke(1, {0, 0, 0, 255})}, p);
        place(m, 144, at(0, 0));
    }
    return m;
}

}  // namespace player::bench
