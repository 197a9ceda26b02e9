// Reading the built movie once for all tests.
#include "tests/movie/piano/built_movie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "movie/piano/piano_movie.h"
#include "platform/swf/reader.h"

namespace piano_test {

// The file is read once, on the first call; if it cannot be opened, the bytes are simply empty.
const std::vector<std::uint8_t>& movie_file() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::ifstream in(KEYPIANO_BINARY_DIR "/movie/piano.swf", std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// The read result is cached. A failed read adds a non-fatal failure on each call and returns an
// empty movie, so callers see no tags.
const swf::Movie& built_movie() {
    static const swf::Movie empty;
    static const swf::Result<swf::Movie> movie = swf::read_movie(movie_file());
    if (!movie.ok()) {
        ADD_FAILURE() << "the built movie does not read: " << movie.error().describe();
        return empty;
    }
    return movie.value();
}

// This returns the first tag that defines `id`, or null if no tag does.
const swf::Tag* definition(swf::CharacterId id) {
    for (const swf::Tag& tag : built_movie().tags) {
        if (piano::defined_id(tag) == id) return &tag;
    }
    return nullptr;
}

const swf::DefineSprite* sprite(swf::CharacterId id) {
    const swf::Tag* tag = definition(id);
    // The result is null when the id is undefined or its definition is not a sprite.
    return tag ? tag->get<swf::DefineSprite>() : nullptr;
}

// Tags from `first` on are split at each ShowFrame, which itself is not kept. Only a trailing
// empty frame is dropped: [A, Show, B, Show] and [A, Show, B] both give {{A}, {B}}, while an empty
// frame between two ShowFrames stays. If `first` is past the end, the result is empty.
std::vector<std::vector<const swf::Tag*>> frames_of(const std::vector<swf::Tag>& tags,
                                                    std::size_t first) {
    std::vector<std::vector<const swf::Tag*>> frames(1);
    for (std::size_t i = first; i < tags.size(); ++i) {
        const swf::Tag& tag = tags[i];
        if (tag.is<swf::ShowFrame>()) {
            frames.emplace_back();
        } else {
            frames.back().push_back(&tag);
        }
    }
    if (frames.back().empty()) frames.pop_back();
    return frames;
}

std::vector<std::vector<const swf::Tag*>> root_frames() {
    const auto& tags = built_movie().tags;
    // The first two tags are skipped; with fewer than two there are no frames.
    if (tags.size() < 2) return {};
    return frames_of(tags, 2);
}

// Twips become px with two decimals, then trailing zeros and the point are trimmed. For example,
// 30 gives "1.5" and 40 gives "2"; a value that rounds to "-0.00" ends as "0".
std::string px(swf::Twips twips) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", twips / 20.0);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out == "-0" ? "0" : out;
}

namespace {

// The shortest decimal that stores as the same 16.16 value.
std::string scale_text(swf::Fixed16 value) {
    char text[32];
    // The first precision from 0 to 8 decimals that converts back to the same value is kept; if
    // none does, the 8-decimal text remains.
    for (int decimals = 0; decimals <= 8; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, value.value());
        if (swf::Fixed16::from(std::atof(text)) == value) break;
    }
    return text;
}

}  // namespace

std::string scale(double value) { return scale_text(swf::Fixed16::from(value)); }

namespace {

std::string matrix_text(const swf::Matrix& m) {
    std::string out = "(" + px(m.translate_x) + ", " + px(m.translate_y) + ")";
    if (m.scale) {
        out += " scale " + scale_text(m.scale->x);
        // One scale figure is shown when x and y match, and two otherwise; rotation is only
        // flagged.
        if (m.scale->y != m.scale->x) out += " " + scale_text(m.scale->y);
    }
    if (m.rotate) out += " rotated";
    return out;
}

}  // namespace

std::string describe(const swf::Tag& tag) {
    if (auto id = piano::defined_id(tag)) return "define " + std::to_string(*id);
    if (const auto* place = tag.get<swf::PlaceObject>()) {
        std::string out;
        // Without the move flag the tag is a place; with it, a character means replace and no
        // character means move. Version 2 is left unsaid.
        if (!place->move) {
            out = "place " + std::to_string(place->depth);
        } else if (place->character) {
            out = "replace " + std::to_string(place->depth);
        } else {
            out = "move " + std::to_string(place->depth);
        }
        if (place->version != 2) out += " version " + std::to_string(place->version);
        if (place->character) out += " char " + std::to_string(*place->character);
        if (place->matrix) out += " " + matrix_text(*place->matrix);
        if (place->color_transform) out += " colour";
        if (place->ratio) out += " ratio " + std::to_string(*place->ratio);
        if (place->name) out += " name " + *place->name;
        if (place->clip_depth) out += " clip " + std::to_string(*place->clip_depth);
        if (place->clip_actions) out += " clip actions";
        return out;
    }
    if (const auto* remove = tag.get<swf::RemoveObject>()) {
        // RemoveObject version 2 prints as "remove" and any other version as "remove1".
        return (remove->version == 2 ? "remove " : "remove1 ") + std::to_string(remove->depth);
    }
    if (tag.is<swf::DoAction>()) return "script";
    if (const auto* start = tag.get<swf::StartSound>()) {
        // "with info" marks a start whose sound info differs from the default.
        bool plain = start->info == swf::SoundInfo{};
        return "sound " + std::to_string(start->sound_id) + (plain ? "" : " with info");
    }
    if (const auto* head = tag.get<swf::SoundStreamHead>()) {
        return "stream head" + std::string(head->version == 2 ? "2 " : " ") +
               std::to_string(head->sample_count);
    }
    // Any other tag is named from its code.
    return swf::tag_name(static_cast<std::uint16_t>(tag.code()));
}

std::vector<std::string> frame_lines(const std::vector<const swf::Tag*>& frame) {
    std::vector<std::string> lines;
    for (const swf::Tag* tag : frame) {
        // Definition tags are left out, so each line shows only what the frame does to its display
        // list, scripts and sounds.
        if (!piano::defined_id(*tag)) lines.push_back(describe(*tag));
    }
    return lines;
}

}  // namespace piano_test
