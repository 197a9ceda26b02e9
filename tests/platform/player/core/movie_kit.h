// Small movies built in memory for the core's tests: rectangles, placements, sprites, and
// action blocks for the recording script engine (fake_engine.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/swf/movie.h"
#include "platform/swf/tags.h"

namespace kit {

// A filled rectangle shape from (x0, y0) to (x1, y1) pixels.
inline swf::Tag rect_shape(swf::CharacterId id, double x0, double y0, double x1, double y1) {
    swf::DefineShape shape;
    shape.version = 3;
    shape.id = id;
    shape.bounds = {swf::twips_from_px(x0), swf::twips_from_px(x1), swf::twips_from_px(y0),
                    swf::twips_from_px(y1)};
    shape.shape.fills.push_back(swf::FillStyle::solid({200, 0, 0, 255}));
    swf::StyleChange start;
    start.move_to = swf::StyleChange::MoveTo{shape.bounds.x_min, shape.bounds.y_min};
    start.fill_style1 = 1;
    shape.shape.records.push_back(start);
    swf::Twips w = shape.bounds.x_max - shape.bounds.x_min;
    swf::Twips h = shape.bounds.y_max - shape.bounds.y_min;
    shape.shape.records.push_back(swf::StraightEdge{w, 0});
    shape.shape.records.push_back(swf::StraightEdge{0, h});
    shape.shape.records.push_back(swf::StraightEdge{-w, 0});
    shape.shape.records.push_back(swf::StraightEdge{0, -h});
    return shape;
}

inline swf::Tag place(swf::Depth depth, swf::CharacterId id, std::string name = {}, double x = 0,
                      double y = 0) {
    swf::PlaceObject p;
    p.depth = depth;
    p.character = id;
    if (x != 0 || y != 0)
        p.matrix = swf::Matrix::translation(swf::twips_from_px(x), swf::twips_from_px(y));
    if (!name.empty()) p.name = name;
    return p;
}

inline swf::Tag place_scaled(swf::Depth depth, swf::CharacterId id, double scale, double x,
                             double y) {
    swf::PlaceObject p;
    p.depth = depth;
    p.character = id;
    p.matrix = swf::Matrix::scaled(scale, scale, swf::twips_from_px(x), swf::twips_from_px(y));
    return p;
}

inline swf::Tag place_mask(swf::Depth depth, swf::CharacterId id, swf::Depth clip_depth) {
    swf::PlaceObject p;
    p.depth = depth;
    p.character = id;
    p.clip_depth = clip_depth;
    return p;
}

// Moves what is at `depth` to (x, y) pixels.
inline swf::Tag move(swf::Depth depth, double x, double y) {
    swf::PlaceObject p;
    p.move = true;
    p.depth = depth;
    p.matrix = swf::Matrix::translation(swf::twips_from_px(x), swf::twips_from_px(y));
    return p;
}

// Gives `depth` another character, keeping its placement.
inline swf::Tag replace(swf::Depth depth, swf::CharacterId id) {
    swf::PlaceObject p;
    p.move = true;
    p.depth = depth;
    p.character = id;
    return p;
}

inline swf::Tag remove(swf::Depth depth) {
    return swf::RemoveObject{2, 0, depth};
}
inline swf::Tag show() {
    return swf::ShowFrame{};
}
inline swf::Tag sound_start(swf::CharacterId id) {
    return swf::StartSound{id, {}};
}

inline swf::Tag sound(swf::CharacterId id) {
    swf::DefineSound s;
    s.id = id;
    s.sample_count = 100;
    s.data = {0, 0};
    return s;
}

inline swf::Tag sprite(swf::CharacterId id, std::uint16_t frames, std::vector<swf::Tag> tags) {
    swf::DefineSprite s;
    s.id = id;
    s.frame_count = frames;
    s.tags = std::move(tags);
    return s;
}

// ---- action blocks understood by the recording engine ----
using Actions = std::vector<std::uint8_t>;

inline Actions stop() {
    return {0x07};
}
inline Actions play() {
    return {0x06};
}
// GotoFrame to `frame` (1-based); it stops there unless play() follows.
inline Actions goto_frame(int frame) {
    int index = frame - 1;
    return {0x81, 2, 0, std::uint8_t(index & 0xFF), std::uint8_t(index >> 8)};
}
// Records `text` in the engine's trace; a text "?a.b" records whether path a.b resolves.
inline Actions mark(const std::string& text) {
    Actions out{0x96};
    std::uint16_t length = static_cast<std::uint16_t>(text.size() + 2);
    out.push_back(length & 0xFF);
    out.push_back(length >> 8);
    out.push_back(0);  // string
    for (char c : text) out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(0);
    return out;
}
inline swf::Tag script(std::initializer_list<Actions> parts) {
    swf::DoAction action;
    for (const Actions& part : parts) {
        for (std::uint8_t byte : part) action.actions.push_back(byte);
    }
    action.actions.push_back(0);
    return action;
}

// A placement carrying onClipEvent handlers: each (event flags, actions) pair becomes one
// clip action record (SWF 6+ layout), its actions ended as a DoAction's are.
inline swf::Tag place_with_events(swf::Depth depth, swf::CharacterId id, std::string name,
                                  std::vector<std::pair<std::uint32_t, Actions>> handlers) {
    swf::PlaceObject p = std::get<swf::PlaceObject>(place(depth, id, std::move(name)).value);
    p.version = 2;
    std::vector<std::uint8_t> bytes = {0, 0};
    std::uint32_t all = 0;
    for (const auto& handler : handlers) all |= handler.first;
    const auto u32 = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    u32(all);
    for (const auto& [events, actions] : handlers) {
        u32(events);
        u32(static_cast<std::uint32_t>(actions.size() + 1));
        bytes.insert(bytes.end(), actions.begin(), actions.end());
        bytes.push_back(0);
    }
    u32(0);
    p.clip_actions = std::move(bytes);
    return p;
}

// A DoInitAction for sprite `sprite` with the same parts as script().
inline swf::Tag init_script(swf::CharacterId sprite, std::initializer_list<Actions> parts) {
    swf::DoInitAction action;
    action.sprite_id = sprite;
    action.actions = std::get<swf::DoAction>(script(parts).value).actions;
    return action;
}

inline swf::Movie movie(std::vector<swf::Tag> tags, std::uint16_t frames, double width = 550,
                        double height = 400) {
    swf::Movie m;
    m.header.compression = swf::Compression::None;
    m.header.version = 8;
    m.header.frame_size = {0, swf::twips_from_px(width), 0, swf::twips_from_px(height)};
    m.header.frame_rate = 12 << 8;
    m.header.frame_count = frames;
    m.header.file_length = 1000;
    m.tags = std::move(tags);
    return m;
}

}  // namespace kit
