// Test helper: a small clip tree standing in for the player core, recording what scripts ask
// of it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/player/avm1/runtime.h"
#include "platform/player/avm1/stage_host.h"

namespace avm1_test {

using player::avm1::ClipHandle;
using player::avm1::ClipProperty;
using player::avm1::kNoClip;

// Implements the player's stage interface over a map of clips keyed by handle, so runtime tests
// can drive and inspect it without a real player. Handle 1 is the root, with four frames. add
// hands out increasing handles for named children, and the lookups search the map. The playback
// and navigation calls update a clip's frame and play state and append a readable line to calls.
// trace, log and open_url only record their input in public vectors for the tests to check. Key
// state, byte counts and key codes are public fields that tests set directly, and key_down/key_up
// set them before they notify the runtime.
class FakeStage : public player::avm1::StageHost {
  public:
    struct Clip {
        ClipHandle parent = kNoClip;
        std::string name;
        std::uint32_t frame = 1;
        std::uint32_t total = 1;
        bool playing = true;
        std::map<std::string, std::uint32_t> labels;
        std::map<ClipProperty, double> properties;
    };
    struct Url {
        std::string url, target;
        swf::avm1::SendVarsMethod method;
        bool target_is_clip;
    };

    // next_ starts at 2, so a handle from add never collides with the root.
    FakeStage() { clips_[1] = Clip{kNoClip, "", 1, 4, true, {}, {}}; }

    // Adds a named child of `parent` with `total` frames; returns its handle.
    ClipHandle add(ClipHandle parent, const std::string& name, std::uint32_t total = 1) {
        // Handles only grow, so a removed clip's handle is never handed out again.
        const ClipHandle handle = next_++;
        clips_[handle] = Clip{parent, name, 1, total, true, {}, {}};
        return handle;
    }
    // Only this clip is erased, and its children keep this handle as their parent.
    void remove(ClipHandle clip) { clips_.erase(clip); }
    // map::at throws std::out_of_range for an unknown handle, and so do the overrides below that
    // use it.
    Clip& clip(ClipHandle handle) { return clips_.at(handle); }

    // ---- StageHost ----
    ClipHandle root() override { return 1; }
    ClipHandle parent(ClipHandle clip) override {
        auto it = clips_.find(clip);
        return it == clips_.end() ? kNoClip : it->second.parent;
    }
    ClipHandle child_by_name(ClipHandle parent, std::string_view name) override {
        for (const auto& [handle, clip] : clips_) {
            // The map runs in handle order, so with duplicate names the earliest-added child wins.
            // The kNoClip check stops the root, whose parent is kNoClip, from being found by name.
            if (clip.parent == parent && clip.name == name && parent != kNoClip) return handle;
        }
        return kNoClip;
    }
    std::string instance_name(ClipHandle clip) override {
        auto it = clips_.find(clip);
        return it == clips_.end() ? "" : it->second.name;
    }
    double get_property(ClipHandle clip, ClipProperty property) override {
        auto& properties = clips_.at(clip).properties;
        auto it = properties.find(property);
        if (it != properties.end()) return it->second;
        // Properties that were never set read as a fresh clip would: scale and alpha 100, visible
        // 1, everything else 0.
        switch (property) {
            case ClipProperty::XScale:
            case ClipProperty::YScale:
            case ClipProperty::Alpha:
                return 100;
            case ClipProperty::Visible:
                return 1;
            default:
                return 0;
        }
    }
    void set_property(ClipHandle clip, ClipProperty property, double value) override {
        clips_.at(clip).properties[property] = value;
    }
    void play(ClipHandle clip) override {
        clips_.at(clip).playing = true;
        calls.push_back("play " + instance_name(clip));
    }
    void stop(ClipHandle clip) override {
        clips_.at(clip).playing = false;
        calls.push_back("stop " + instance_name(clip));
    }
    void goto_frame(ClipHandle clip, std::uint32_t frame, bool play) override {
        Clip& c = clips_.at(clip);
        c.frame = frame;
        c.playing = play;
        calls.push_back("goto " + instance_name(clip) + " " + std::to_string(frame) +
                        (play ? " play" : " stop"));
    }
    bool goto_label(ClipHandle clip, std::string_view label, bool play) override {
        Clip& c = clips_.at(clip);
        auto it = c.labels.find(std::string(label));
        // An unknown label returns false and leaves the frame and play state untouched.
        if (it == c.labels.end()) return false;
        // Going through goto_frame records the jump in calls, just as a numeric goto would.
        goto_frame(clip, it->second, play);
        return true;
    }
    std::uint32_t current_frame(ClipHandle clip) override { return clips_.at(clip).frame; }
    std::uint32_t total_frames(ClipHandle clip) override { return clips_.at(clip).total; }
    // Every frame counts as loaded, so frame-loaded checks always pass.
    std::uint32_t frames_loaded(ClipHandle clip) override { return clips_.at(clip).total; }
    // The byte counts are the same for every clip, and with the defaults of 1000 each the movie
    // reads as fully loaded.
    std::uint64_t bytes_loaded(ClipHandle) override { return loaded; }
    std::uint64_t bytes_total(ClipHandle) override { return total; }
    bool is_key_down(int key_code) override { return held_keys.contains(key_code); }
    int last_key_code() override { return key_code; }
    int last_ascii() override { return ascii; }
    void stop_sounds() override { calls.push_back("stop sounds"); }
    void open_url(std::string_view url, std::string_view target, swf::avm1::SendVarsMethod method,
                  bool target_is_clip) override {
        urls.push_back(Url{std::string(url), std::string(target), method, target_is_clip});
    }
    void trace(std::string_view message) override { traces.emplace_back(message); }
    void log(std::string_view message) override { logs.emplace_back(message); }

    std::uint64_t loaded = 1000, total = 1000;
    std::set<int> held_keys;
    int key_code = 0, ascii = 0;
    std::vector<std::string> calls;
    std::vector<std::string> traces;
    std::vector<std::string> logs;
    std::vector<Url> urls;

  private:
    std::map<ClipHandle, Clip> clips_;
    ClipHandle next_ = 2;
};

// A key event as the player delivers it: the stage records the key, then the listeners run.
inline void key_down(FakeStage& stage, player::avm1::Runtime& runtime, int key_code, int ascii) {
    // The stage is updated first so that listeners running inside key_down already see the new key
    // through is_key_down, last_key_code and last_ascii.
    stage.held_keys.insert(key_code);
    stage.key_code = key_code;
    stage.ascii = ascii;
    runtime.key_down();
}
inline void key_up(FakeStage& stage, player::avm1::Runtime& runtime, int key_code, int ascii) {
    // The key is dropped from held_keys before the listeners run, so during key_up it no longer
    // reads as down.
    stage.held_keys.erase(key_code);
    stage.key_code = key_code;
    stage.ascii = ascii;
    runtime.key_up();
}

}  // namespace avm1_test
