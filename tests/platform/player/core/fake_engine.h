// A recording stand-in for the script runtime: understands the few actions movie_kit.h writes
// (stop, play, GotoFrame, a marker push), keeps handlers per clip path, and writes every call
// into a trace the tests compare.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/player/core/player.h"
#include "platform/player/core/script_engine.h"
#include "platform/player/core/stage.h"

namespace kit {

class FakeEngine : public player::ScriptEngine {
  public:
    // The stage and the trace are held by reference, so both must outlive the engine.
    FakeEngine(player::Stage& stage, std::vector<std::string>& trace)
        : stage_(stage), trace_(trace) {}

    // Handlers by clip path ("_level0.a"); the action runs with the clip as `this`.
    std::map<std::string, std::map<player::ClipEvent, std::function<void(player::Instance&)>>>
        handlers;
    std::function<void()> on_key_down, on_key_up;
    std::map<std::string, std::string> variables;

    // Reads actions until a zero code or the end of the bytes; codes of 0x80 and above carry a
    // two-byte little-endian length, and any other code is recorded as "unknown action N" instead
    // of stopping the walk.
    void run_actions(player::Instance& clip, std::span<const std::uint8_t> a) override {
        std::size_t i = 0;
        while (i < a.size() && a[i] != 0) {
            std::uint8_t code = a[i++];
            std::size_t length = 0;
            // If fewer than two bytes follow a long code, its length stays 0 and its body is
            // empty.
            if (code >= 0x80 && i + 2 <= a.size()) {
                length = a[i] | a[i + 1] << 8;
                i += 2;
            }
            // The min keeps the body inside the bytes when a length overruns them; i then passes
            // the end and the loop stops.
            auto body = a.subspan(i, std::min(length, a.size() - i));
            i += length;
            switch (code) {
                case 0x07:
                    stage_.stop(clip);
                    break;
                case 0x06:
                    stage_.play(clip);
                    break;
                case 0x81:
                    // The body holds a zero-based frame index and the stage is given it plus one,
                    // so index 0 goes to frame 1.
                    stage_.goto_frame(clip, (body[0] | body[1] << 8) + 1, false);
                    break;
                case 0x96: {
                    // A push body is read as one string after dropping its first and last byte.
                    std::string text(body.begin() + 1, body.end() - 1);
                    // A marker starting with "?" asks whether the rest, a dotted path, names a
                    // child of this clip: "?a.b" traces "<path> ?a.b=found" or "=missing".
                    if (text.starts_with("?")) {
                        trace_.push_back(clip.path() + " " + text + "=" +
                                         (resolve(clip, text.substr(1)) ? "found" : "missing"));
                    } else {
                        trace_.push_back(clip.path() + " " + text);
                    }
                    break;
                }
                default:
                    trace_.push_back("unknown action " + std::to_string(code));
            }
        }
    }
    void key_down() override {
        trace_.push_back("keydown");
        if (on_key_down) on_key_down();
    }
    void key_up() override {
        trace_.push_back("keyup");
        if (on_key_up) on_key_up();
    }
    bool has_handler(player::Instance& clip, player::ClipEvent event) override {
        auto it = handlers.find(clip.path());
        return it != handlers.end() && it->second.contains(event);
    }
    void call_handler(player::Instance& clip, player::ClipEvent event) override {
        // The event's numeric value indexes this table, so the order must follow ClipEvent's
        // order.
        static const char* names[] = {"press",   "release",   "releaseOutside", "enterFrame",
                                      "load",    "mouseDown", "mouseUp",        "mouseMove",
                                      "keyDown", "keyUp",     "unload",         "rollOver",
                                      "rollOut", "dragOver",  "dragOut",        "construct"};
        // The call is traced before the lookup, so an event is recorded even when no handler runs.
        trace_.push_back(clip.path() + " " + names[static_cast<int>(event)]);
        auto it = handlers.find(clip.path());
        if (it == handlers.end()) return;
        auto handler = it->second.find(event);
        // A null entry makes has_handler true yet runs nothing; tests use such entries just to
        // make clips take an event.
        if (handler != it->second.end() && handler->second) handler->second(clip);
    }
    // Only the variables map is consulted; the clip is ignored.
    std::optional<std::string> variable_text(player::Instance&, std::string_view name) override {
        auto it = variables.find(std::string(name));
        if (it == variables.end()) return std::nullopt;
        return it->second;
    }
    void instance_removed(player::Instance& instance) override { removed.insert(instance.id); }
    void mouse_listeners(player::ClipEvent) override {}
    // Each call leaves a trace line "limits <depth> <seconds>".
    void set_script_limits(int depth, int seconds) override {
        trace_.push_back("limits " + std::to_string(depth) + " " + std::to_string(seconds));
    }

    std::set<player::InstanceId> removed;

  private:
    // Each dot-separated part is looked up with child_named from the last clip found; the walk
    // returns null as soon as one part is missing.
    static player::Instance* resolve(player::Instance& from, const std::string& path) {
        player::Instance* at = &from;
        std::size_t start = 0;
        while (at != nullptr && start <= path.size()) {
            std::size_t dot = path.find('.', start);
            std::string part =
                path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            at = at->child_named(part);
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        return at;
    }

    player::Stage& stage_;
    std::vector<std::string>& trace_;
};

// A player whose scripts run on a FakeEngine writing into `trace`.
struct Rig {
    player::Player player;
    std::vector<std::string> trace;
    FakeEngine* engine = nullptr;
    std::function<void(FakeEngine&)> setup;

    Rig() {
        // The factory runs when the player makes its engine, so setup must be assigned before
        // load_movie; it is applied to each new engine, and engine points at the latest one and is
        // null until then.
        player.set_script_engine_factory([this](player::Player& p) {
            auto fake = std::make_unique<FakeEngine>(p.stage(), trace);
            engine = fake.get();
            if (setup) setup(*fake);
            return fake;
        });
    }
    player::Instance& root() { return player.stage().root(); }
    // The same walk as resolve but from the root: "board.a" finds child a of board, or null if
    // either is missing.
    player::Instance* at(const std::string& path) {
        player::Instance* at = &root();
        std::size_t start = 0;
        while (at != nullptr) {
            std::size_t dot = path.find('.', start);
            at = at->child_named(
                path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        return at;
    }
    void frames(int n) {
        // Each step advances the player by exactly one frame interval.
        for (int i = 0; i < n; ++i) player.advance(player.frame_interval());
    }
};

// Records the sounds a movie starts.
struct SoundLog : player::SoundOutput {
    // Ids are kept in the order the movie defines and starts them; stops counts stop_all calls.
    std::vector<swf::CharacterId> defined, started;
    int stops = 0;
    void define_sound(swf::CharacterId id, const swf::DefineSound&) override {
        defined.push_back(id);
    }
    void start_sound(swf::CharacterId id, const swf::SoundInfo&) override { started.push_back(id); }
    void stop_all() override { ++stops; }
};

}  // namespace kit
