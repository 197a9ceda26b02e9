// Test helpers: walking shape records to absolute points, style groups and their bounds.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/swf/tags.h"

namespace art::testing {

// Bounds start inverted (min 1e9, max -1e9), so the first add sets both ends of each axis and
// empty() stays true until a point is added.
struct Box {
    double x_min = 1e9, x_max = -1e9, y_min = 1e9, y_max = -1e9;
    void add(double x, double y) {
        x_min = std::min(x_min, x), x_max = std::max(x_max, x);
        y_min = std::min(y_min, y), y_max = std::max(y_max, y);
    }
    bool empty() const { return x_min > x_max; }
};

// One style group of a shape: its styles and the on-curve points drawn with it, in px.
struct StyleGroup {
    std::vector<swf::FillStyle> fills;
    std::vector<swf::LineStyle> lines;
    Box points;
    int edges = 0;
};

// Group 0 holds the shape's own styles, and each StyleChange with new styles opens a new group
// that takes every later point. The pen position carries across records from (0, 0), converted
// from twips to px by dividing by 20. For example, a move to (200, 400) gives (10, 20), and a
// straight edge with dx 40 then gives (12, 20).
inline std::vector<StyleGroup> style_groups(const swf::Shape& shape) {
    std::vector<StyleGroup> groups(1);
    groups[0].fills = shape.fills;
    groups[0].lines = shape.lines;
    double x = 0, y = 0;
    for (const auto& record : shape.records) {
        if (const auto* change = std::get_if<swf::StyleChange>(&record)) {
            if (change->new_styles) {
                groups.emplace_back();
                groups.back().fills = change->new_styles->fills;
                groups.back().lines = change->new_styles->lines;
            }
            // The move is added after any new group is opened, so a move in the same record counts
            // for the new group.
            if (change->move_to) {
                x = change->move_to->x / 20.0, y = change->move_to->y / 20.0;
                groups.back().points.add(x, y);
            }
        } else if (const auto* edge = std::get_if<swf::StraightEdge>(&record)) {
            x += edge->dx / 20.0, y += edge->dy / 20.0;
            groups.back().points.add(x, y);
            ++groups.back().edges;
        } else if (const auto* curve = std::get_if<swf::CurvedEdge>(&record)) {
            // The curve ends at the control delta plus the anchor delta; the control point itself
            // is never added, so the box covers on-curve points only.
            x += (curve->control_dx + curve->anchor_dx) / 20.0;
            y += (curve->control_dy + curve->anchor_dy) / 20.0;
            groups.back().points.add(x, y);
            ++groups.back().edges;
        }
    }
    return groups;
}

// Alpha is left out, so colours differing only in alpha give the same string.
inline std::string hex(const swf::Rgba& c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

// Every colour a shape uses: solid fills, gradient stops and lines, as #RRGGBB.
inline std::set<std::string> colours_of(const swf::Shape& shape) {
    std::set<std::string> out;
    // Gradient stops are read from every fill, whatever its kind; the set drops duplicates.
    auto add_fill = [&out](const swf::FillStyle& fill) {
        if (fill.kind == swf::FillKind::Solid) out.insert(hex(fill.color));
        for (const auto& stop : fill.gradient.stops) out.insert(hex(stop.color));
    };
    // Styles from every group count, including styles that no edge draws with.
    for (const auto& group : style_groups(shape)) {
        for (const auto& fill : group.fills) add_fill(fill);
        for (const auto& line : group.lines) out.insert(hex(line.color));
    }
    return out;
}

}  // namespace art::testing
