// Small movies whose scripts run on the real AVM1 engine: frame scripts and clip handlers
// written with the assembler, and the trace lines the movie printed.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/player/core/player.h"
#include "platform/player/core/script/avm1_engine.h"
#include "platform/swf/avm1/assembler.h"
#include "tests/platform/player/core/movie_kit.h"

namespace kit {

using Script = std::function<void(swf::avm1::Assembler&)>;

// The action bytes of `build`, ended by ActionEnd.
inline Actions assembled(const Script& build) {
    swf::avm1::Assembler a;
    build(a);
    auto bytes = a.finish();
    EXPECT_TRUE(bytes.ok()) << bytes.error().describe();
    return bytes.ok() ? *bytes : Actions{0};
}

inline swf::Tag do_action(const Script& build) {
    return swf::DoAction{assembled(build)};
}

// A placement with onClipEvent handlers written as scripts.
inline swf::Tag place_with_scripts(swf::Depth depth, swf::CharacterId id, std::string name,
                                   std::vector<std::pair<std::uint32_t, Script>> handlers) {
    std::vector<std::pair<std::uint32_t, Actions>> records;
    for (const auto& [events, build] : handlers) {
        Actions bytes = assembled(build);
        bytes.pop_back();  // place_with_events ends each record itself
        records.emplace_back(events, std::move(bytes));
    }
    return place_with_events(depth, id, std::move(name), std::move(records));
}

// trace(<text>)
inline Script say(std::string text) {
    return [text](swf::avm1::Assembler& a) { a.push(text).trace(); };
}

// The trace lines the movie has printed so far.
inline std::vector<std::string> traces_of(const player::Player& player) {
    std::vector<std::string> lines;
    for (const auto& line : player.log()) {
        if (line.source == player::LogSource::kMovie) lines.push_back(line.text);
    }
    return lines;
}

// The player's own messages (script errors, refused tags) so far.
inline std::vector<std::string> messages_of(const player::Player& player) {
    std::vector<std::string> lines;
    for (const auto& line : player.log()) {
        if (line.source != player::LogSource::kMovie) lines.push_back(line.text);
    }
    return lines;
}

// A player with the AVM1 engine that has loaded `movie`.
struct ScriptRig {
    player::Player player;
    explicit ScriptRig(const swf::Movie& movie) {
        player.set_script_engine_factory(player::make_avm1_engine);
        player.load_movie(movie);
        EXPECT_EQ(player.status(), player::PlayerStatus::Playing) << player.error();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) player.advance(player.frame_interval());
    }
    std::vector<std::string> traces() const { return traces_of(player); }
};

}  // namespace kit
