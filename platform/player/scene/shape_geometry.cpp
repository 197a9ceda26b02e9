// Shape records to fill contours and strokes.
//
// Every edge of a shape carries up to two fills, fill0 on one side and fill1 on the other. An
// edge is added to fill1's edge list as it runs and to fill0's reversed, so every edge of one
// fill has that fill on the same side; joining each fill's edges end to start then yields closed
// contours with a consistent direction, right for either fill rule.
#include "platform/player/scene/shape_geometry.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <variant>

namespace player {
namespace {

// Exact point identity as a hash key: shapes join edges at identical coordinates.
struct PointKey {
    std::int64_t x, y;
    bool operator==(const PointKey&) const = default;
};
struct PointKeyHash {
    std::size_t operator()(const PointKey& k) const {
        return std::hash<std::int64_t>()(k.x * 1000003 ^ k.y);
    }
};
PointKey key_of(Point p) {
    // 1/64 twip: finer than any coordinate a record or a morph produces.
    return {std::llround(p.x * 64), std::llround(p.y * 64)};
}

// Links a fill's loose edges into contours, following each edge's end to an unused edge that
// starts there, in record order where there is a choice.
std::vector<Contour> join_edges(const std::vector<Edge>& edges) {
    std::unordered_map<PointKey, std::vector<std::size_t>, PointKeyHash> starting_at;
    starting_at.reserve(edges.size());
    for (std::size_t i = edges.size(); i-- > 0;) starting_at[key_of(edges[i].from)].push_back(i);

    std::vector<bool> used(edges.size(), false);
    auto take_next = [&](Point at) -> const Edge* {
        auto it = starting_at.find(key_of(at));
        if (it == starting_at.end()) return nullptr;
        auto& candidates = it->second;  // last = earliest in record order
        while (!candidates.empty()) {
            const std::size_t index = candidates.back();
            candidates.pop_back();
            if (!used[index]) {
                used[index] = true;
                return &edges[index];
            }
        }
        return nullptr;
    };

    std::vector<Contour> contours;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (used[i]) continue;
        used[i] = true;
        Contour contour{edges[i]};
        while (!(key_of(contour.back().to) == key_of(contour.front().from))) {
            const Edge* next = take_next(contour.back().to);
            if (!next) break;
            contour.push_back(*next);
        }
        contours.push_back(std::move(contour));
    }
    return contours;
}

// Gathers the edges of one style group as the records arrive.
class GroupBuilder {
  public:
    GroupBuilder(const std::vector<swf::FillStyle>& fills, const std::vector<swf::LineStyle>& lines)
        : fills_(fills), lines_(lines), fill_edges_(fills.size()), strokes_(lines.size()) {}

    void add(const Edge& edge, std::uint32_t fill0, std::uint32_t fill1, std::uint32_t line) {
        if (fill0 >= 1 && fill0 <= fill_edges_.size())
            fill_edges_[fill0 - 1].push_back(edge.reversed());
        if (fill1 >= 1 && fill1 <= fill_edges_.size()) fill_edges_[fill1 - 1].push_back(edge);
        if (line >= 1 && line <= strokes_.size()) {
            auto& strokes = strokes_[line - 1];
            if (strokes.empty() || !(strokes.back().back().to == edge.from) || line_broken_) {
                strokes.emplace_back();
            }
            strokes.back().push_back(edge);
        }
        line_broken_ = false;
    }
    // A move or a change of line style starts a new stroke even where the pen stays put.
    void break_line() { line_broken_ = true; }

    StyleGroup finish(ShapeGeometry& shape) {
        StyleGroup group;
        for (std::size_t i = 0; i < fills_.size(); ++i) {
            if (fill_edges_[i].empty()) continue;
            FillPath fill{fills_[i], join_edges(fill_edges_[i]), {}, {}};
            for (const Edge& e : fill_edges_[i]) fill.bounds.add(e);
            for (const Contour& c : fill.contours)
                fill.polygons.push_back(flatten(c, kFlatteningTolerance));
            shape.fill_bounds.add(fill.bounds);
            shape.bounds.add(fill.bounds);
            group.fills.push_back(std::move(fill));
        }
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (strokes_[i].empty()) continue;
            LinePath line{lines_[i], std::move(strokes_[i]), {}, {}};
            for (const Contour& c : line.strokes) {
                for (const Edge& e : c) line.bounds.add(e);
                line.polylines.push_back(flatten(c, kFlatteningTolerance));
            }
            shape.fill_bounds.add(line.bounds);
            shape.bounds.add(line.bounds.grown(half_line_width(line.style)));
            group.lines.push_back(std::move(line));
        }
        return group;
    }

  private:
    const std::vector<swf::FillStyle>& fills_;
    const std::vector<swf::LineStyle>& lines_;
    std::vector<std::vector<Edge>> fill_edges_;
    std::vector<std::vector<Contour>> strokes_;
    bool line_broken_ = true;
};

}  // namespace

double half_line_width(const swf::LineStyle& style) {
    return std::max<double>(style.width, swf::kTwipsPerPixel) / 2;
}

ShapeGeometry build_geometry(const swf::Shape& shape, FillRule rule) {
    ShapeGeometry out;
    out.rule = rule;
    // Styles of the current group; style changes with new styles replace them.
    std::vector<swf::FillStyle> fills = shape.fills;
    std::vector<swf::LineStyle> lines = shape.lines;
    auto builder = std::make_unique<GroupBuilder>(fills, lines);
    std::uint32_t fill0 = 0, fill1 = 0, line = 0;
    Point pen;

    for (const swf::ShapeRecord& record : shape.records) {
        if (auto* change = std::get_if<swf::StyleChange>(&record)) {
            if (change->new_styles) {
                out.groups.push_back(builder->finish(out));
                builder.reset();
                fills = change->new_styles->fills;
                lines = change->new_styles->lines;
                builder = std::make_unique<GroupBuilder>(fills, lines);
                fill0 = fill1 = line = 0;
            }
            if (change->move_to) {
                pen = {double(change->move_to->x), double(change->move_to->y)};
                builder->break_line();
            }
            if (change->fill_style0) fill0 = *change->fill_style0;
            if (change->fill_style1) fill1 = *change->fill_style1;
            if (change->line_style) {
                line = *change->line_style;
                builder->break_line();
            }
        } else if (auto* straight = std::get_if<swf::StraightEdge>(&record)) {
            const Point to{pen.x + straight->dx, pen.y + straight->dy};
            builder->add(Edge{pen, pen, to, false}, fill0, fill1, line);
            pen = to;
        } else if (auto* curve = std::get_if<swf::CurvedEdge>(&record)) {
            const Point control{pen.x + curve->control_dx, pen.y + curve->control_dy};
            const Point to{control.x + curve->anchor_dx, control.y + curve->anchor_dy};
            builder->add(Edge{pen, control, to, true}, fill0, fill1, line);
            pen = to;
        }
    }
    out.groups.push_back(builder->finish(out));
    return out;
}

}  // namespace player
