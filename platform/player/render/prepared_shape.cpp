// Geometry to Qt paths.
#include "platform/player/render/prepared_shape.h"

#include <algorithm>
#include <memory>

namespace player {

QPainterPath to_path(const std::vector<Contour>& contours, bool close_loops) {
    QPainterPath path;
    for (const Contour& contour : contours) {
        if (contour.empty()) continue;
        path.moveTo(contour.front().from.x, contour.front().from.y);
        for (const Edge& e : contour) {
            if (e.curved) {
                path.quadTo(e.control.x, e.control.y, e.to.x, e.to.y);
            } else {
                path.lineTo(e.to.x, e.to.y);
            }
        }
        if (close_loops && is_closed(contour)) path.closeSubpath();
    }
    return path;
}

namespace {

// Shapes with at most this many contours per style are painted whole.
constexpr std::size_t kChunkingFrom = 12;
constexpr int kGridCells = 16;  // per axis, over the style's bounds
// Grouping overlapping contours compares every pair; beyond this count a style stays whole.
constexpr std::size_t kMaxContoursToGroup = 4096;

// Boxes that share area; boxes that merely touch do not count, so that tiles side by side may
// go to different parts.
bool overlap(const Box& a, const Box& b) {
    return a.x_min < b.x_max && b.x_min < a.x_max && a.y_min < b.y_max && b.y_min < a.y_max;
}

// Contours split into spatial parts: each contour goes to the grid cell of its box's centre;
// with `keep_overlaps`, contours whose boxes overlap (directly or through others) share a part.
std::vector<std::vector<std::size_t>> split_contours(const std::vector<Contour>& contours,
                                                     bool keep_overlaps) {
    const std::size_t n = contours.size();
    std::vector<std::vector<std::size_t>> parts;
    if (n <= kChunkingFrom || n > kMaxContoursToGroup) {
        parts.emplace_back();
        for (std::size_t i = 0; i < n; ++i) parts.back().push_back(i);
        return parts;
    }
    std::vector<Box> boxes(n);
    Box all;
    for (std::size_t i = 0; i < n; ++i) {
        for (const Edge& e : contours[i]) boxes[i].add(e);
        all.add(boxes[i]);
    }
    std::vector<std::size_t> root(n);
    for (std::size_t i = 0; i < n; ++i) root[i] = i;
    auto find = [&](std::size_t i) {
        while (root[i] != i) i = root[i] = root[root[i]];
        return i;
    };
    if (keep_overlaps) {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                if (overlap(boxes[i], boxes[j])) root[find(i)] = find(j);
            }
        }
    }
    // Each group of overlapping contours lands in the cell of its first member's centre.
    const double width = std::max(all.x_max - all.x_min, 1.0),
                 height = std::max(all.y_max - all.y_min, 1.0);
    std::vector<int> cell_of_root(n, -1);
    std::vector<std::vector<std::size_t>> cells(kGridCells * kGridCells);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t r = find(i);
        if (cell_of_root[r] < 0) {
            const double cx = (boxes[r].x_min + boxes[r].x_max) / 2,
                         cy = (boxes[r].y_min + boxes[r].y_max) / 2;
            const int gx =
                std::clamp(int((cx - all.x_min) / width * kGridCells), 0, kGridCells - 1);
            const int gy =
                std::clamp(int((cy - all.y_min) / height * kGridCells), 0, kGridCells - 1);
            cell_of_root[r] = gy * kGridCells + gx;
        }
        cells[cell_of_root[r]].push_back(i);
    }
    for (auto& cell : cells) {
        if (!cell.empty()) parts.push_back(std::move(cell));
    }
    return parts;
}

std::vector<PathChunk> chunks_of(const std::vector<Contour>& contours, bool keep_overlaps,
                                 bool close_loops, Qt::FillRule rule) {
    std::vector<PathChunk> chunks;
    for (const auto& part : split_contours(contours, keep_overlaps)) {
        std::vector<Contour> picked;
        picked.reserve(part.size());
        for (std::size_t i : part) picked.push_back(contours[i]);
        PathChunk chunk;
        chunk.path = to_path(picked, close_loops);
        chunk.path.setFillRule(rule);
        chunk.bounds = chunk.path.controlPointRect();
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}

}  // namespace

PreparedShape& prepared(const ShapeGeometry& geometry) {
    if (geometry.render_data) return *static_cast<PreparedShape*>(geometry.render_data.get());
    auto shape = std::make_shared<PreparedShape>();
    const Qt::FillRule rule =
        geometry.rule == FillRule::NonZero ? Qt::WindingFill : Qt::OddEvenFill;
    for (const StyleGroup& group : geometry.groups) {
        PreparedGroup out;
        for (const FillPath& fill : group.fills) {
            PreparedFill f;
            f.style = &fill.style;
            f.path = to_path(fill.contours, true);
            f.path.setFillRule(rule);
            f.chunks = chunks_of(fill.contours, true, true, rule);
            out.fills.push_back(std::move(f));
        }
        for (const LinePath& line : group.lines) {
            PreparedLine prepared_line;
            prepared_line.style = &line.style;
            prepared_line.chunks =
                chunks_of(line.strokes, false, !line.style.no_close, Qt::OddEvenFill);
            out.lines.push_back(std::move(prepared_line));
        }
        shape->groups.push_back(std::move(out));
    }
    geometry.render_data = shape;
    return *shape;
}

const QPainterPath& outline(const ShapeGeometry& geometry) {
    PreparedShape& shape = prepared(geometry);
    if (!shape.outline_ready) {
        shape.outline_ready = true;
        std::size_t fill_count = 0;
        for (const auto& group : shape.groups) fill_count += group.fills.size();
        for (const auto& group : shape.groups) {
            for (const auto& fill : group.fills) {
                // One fill keeps its own path (and fill rule); several are merged exactly.
                shape.outline = fill_count == 1 ? fill.path : shape.outline.united(fill.path);
            }
        }
    }
    return shape.outline;
}

}  // namespace player
