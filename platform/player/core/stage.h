// The running movie: the display-list tree under the root clip, its frame stepping and go-tos,
// the queue of scripts waiting to run, and the routing of key and mouse input. Qt-free; the
// headless Player wraps it with loading and a clock.
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/player/audio/sound_output.h"
#include "platform/player/core/export_names.h"
#include "platform/player/core/geometry.h"
#include "platform/player/core/instance.h"
#include "platform/player/core/script_engine.h"
#include "platform/player/core/timeline.h"
#include "platform/player/scene/dictionary.h"

namespace player {

class Stage {
  public:
    explicit Stage(const Dictionary& dictionary);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // ---- wiring ----
    void set_script_engine(ScriptEngine* engine) { engine_ = engine; }
    // The movie's SWF version: how clip actions are laid out.
    void set_swf_version(std::uint8_t version) { version_ = version; }
    ScriptEngine* script_engine() const { return engine_; }
    void set_sound_output(SoundOutput* output) { sound_ = output; }
    void set_hit_test(HitTest test) { hit_test_ = std::move(test); }
    void set_logger(std::function<void(const std::string&)> log) { log_ = std::move(log); }
    void log(const std::string& line) const {
        if (log_) log_(line);
    }
    // The root timeline; it may still grow while the file loads.
    void set_root_timeline(std::shared_ptr<const Timeline> timeline);
    // An ExportAssets tag's body: the names scripts know characters by.
    void add_exports(std::span<const std::uint8_t> body);
    const ExportNames& exports() const { return exports_; }

    // ---- the tree ----
    Instance& root() { return *root_; }
    const Instance& root() const { return *root_; }
    // The live instance with this id, or nullptr once it has left the display list.
    Instance* find(InstanceId id) const;
    const Dictionary& dictionary() const { return dictionary_; }
    // Grows by one on every change that can alter the picture.
    std::uint64_t revision() const { return revision_; }
    void touch() { ++revision_; }

    // ---- time ----
    // Enters root frame 1 once it has loaded; returns whether the root has a frame now.
    bool start_if_ready();
    // One frame period: every playing clip steps a frame, then queued scripts run.
    void tick();
    std::uint64_t tick_count() const { return tick_count_; }
    // Whether anything would change on the next tick: a playing clip with frames to go to, or a
    // root still waiting for frames.
    bool needs_ticks() const;

    // ---- timeline control (scripts and tests) ----
    // Goes to `frame` (1-based, clamped to the frames loaded) and plays or stops there. A go-to
    // to the frame already shown changes nothing but the play state. The target frame's sounds
    // start at once; its scripts are queued.
    void goto_frame(Instance& clip, int frame, bool play);
    void play(Instance& clip);
    void stop(Instance& clip);
    // Silences every sound the movie started (a script's StopSounds).
    void stop_sounds();
    // Queues an action block to run after the current script (or at the end of this event).
    void queue_actions(Instance& clip, std::span<const std::uint8_t> actions);
    // Runs queued scripts until none is left.
    void run_queued_actions();

    // ---- input ----
    // The keyboard state lives here alone; scripts ask the stage for it.
    // Key events with key codes (65..90 for the letters); `ascii` is the character code.
    // Every event becomes the last key, but only codes 1..255 can be held: 0 means no key.
    void key_down(int key_code, int ascii);
    void key_up(int key_code, int ascii);
    bool is_key_down(int key_code) const;
    int last_key_code() const { return last_key_code_; }
    int last_ascii() const { return last_ascii_; }
    // Forgets every held key without telling the scripts (the keyboard focus went elsewhere).
    void forget_held_keys();

    // Pointer in stage twips.
    void mouse_move(double x, double y);
    void mouse_down(double x, double y);
    void mouse_up(double x, double y);
    double mouse_x() const { return mouse_x_; }
    double mouse_y() const { return mouse_y_; }
    // The clip or button a press at (x, y) would go to; nullptr when nothing takes it.
    Instance* mouse_target_at(double x, double y);

    // The transform from an instance's space to stage space.
    Affine to_stage(const Instance& instance) const;

    // Removes a child from its parent (scripts' removeMovieClip and timeline removals).
    void remove_child(Instance& parent, swf::Depth depth);

    // ---- clips scripts make ----
    // Scripts count depths from this one: what they make lies at script depth 0 and up, above
    // every depth a timeline uses.
    static constexpr int kScriptDepthBase = 16384;
    // A new instance of sprite `character` at `depth`, named `name`, replacing what was there;
    // its first frame is entered and its load event queued. nullptr when it cannot be made.
    Instance* attach_clip(Instance& parent, swf::CharacterId character, std::string name,
                          swf::Depth depth);
    // Removes a clip a script may remove: one at a script depth. Whether it did.
    bool remove_by_script(Instance& clip);

  private:
    // The one rule for key codes: 1..255 can be held; 0 (no key) and anything else never is.
    static constexpr int kKeyCodeCount = 256;
    static bool can_be_held(int key_code) { return key_code > 0 && key_code < kKeyCodeCount; }
    struct PlaceState;
    struct QueuedActions {
        InstanceId clip;
        std::span<const std::uint8_t> actions;
        std::optional<ClipEvent> event;  // set: the clip's handlers for this event run instead
        bool release = false;  // set: a removed clip whose unload handlers ran is let go now
    };

    // Clip events: the clip's onClipEvent handlers for the event, then (when `method`) its method
    // handler; to one clip, or to every clip on the stage, parents before children.
    void dispatch_clip_event(Instance& clip, ClipEvent event, bool method);
    void broadcast_clip_event(ClipEvent event, bool method);
    // A mouse event to every clip and to the Mouse listeners.
    void mouse_event(ClipEvent event);

    // Frame entering.
    void step(Instance& clip);
    void advance_tree(Instance& clip);
    void enter_next_frame(Instance& clip);
    void rebuild_to_frame(Instance& clip, std::uint16_t frame);
    void run_frame_control_tags(Instance& clip, std::uint16_t frame, bool display, bool effects);
    // The ScriptLimits tag's body: passed on to the script engine.
    void apply_script_limits(std::span<const std::uint8_t> body);
    static constexpr std::uint16_t kScriptLimitsCode = 65;
    void place(Instance& clip, const swf::PlaceObject& placement);
    Instance* create_child(Instance& parent, swf::Depth depth, swf::CharacterId character);
    void name_if_unnamed(Instance& instance);
    void enter_first_frame_of_new_clip(Instance& clip);
    // A clip just made: its onClipEvent handlers from `clip_actions` (raw PlaceObject bytes)
    // and its construction, first frame and load event, in that order.
    void start_new_clip(Instance& clip,
                        const std::optional<std::vector<std::uint8_t>>& clip_actions);
    void take_clip_actions(Instance& clip,
                           const std::optional<std::vector<std::uint8_t>>& clip_actions);
    void queue_construct(Instance& clip);
    void queue_load(Instance& clip);
    void start_sound(const swf::StartSound& start);
    // Removal: the subtree leaves the tree at once; when some clip in it has unload handlers,
    // the subtree stays alive (found by id, outside the tree) until they have run.
    void forget_subtree(Instance& instance);
    void collect_unloads(Instance& instance, std::vector<InstanceId>& clips);
    void release_subtree(std::unique_ptr<Instance> gone);
    void release_leaving(InstanceId id);
    void release_all_leaving();
    // Queues entries before the actions of the frame being entered, or at the end outside one.
    void queue_at_frame_front(QueuedActions entry);

    // Mouse.
    Instance* pick(Instance& clip, const Affine& to_stage, double x, double y);
    bool takes_mouse(Instance& clip);
    bool subtree_hit(const Instance& instance, const Affine& to_stage, double x, double y) const;
    bool button_hit(const Instance& button, const Affine& to_stage, double x, double y) const;
    bool character_hit(swf::CharacterId id, std::uint16_t ratio, const Affine& to_stage, double x,
                       double y) const;
    void set_button_state(Instance& button, ButtonState state, std::uint16_t condition);
    void queue_clip_event(Instance& clip, ClipEvent event);
    // The pointer entered (`over`) or left a button or a clip acting as one, with the mouse
    // button up (roll) or down after a press on it (drag).
    void roll(Instance& target, bool over);
    void drag(Instance& target, bool over);

    const Dictionary& dictionary_;
    std::unique_ptr<Instance> root_;
    std::unordered_map<InstanceId, Instance*> live_;
    std::unordered_map<swf::CharacterId, std::shared_ptr<const Timeline>> sprite_timelines_;
    InstanceId next_id_ = 1;
    std::uint64_t revision_ = 0;
    std::uint64_t tick_count_ = 0;
    std::deque<QueuedActions> queue_;
    bool draining_ = false;
    // Where a frame's own entries (unload events, init actions) go in queue_ while the frame's
    // tags are applied; unset outside.
    std::optional<std::size_t> frame_front_;
    std::vector<std::unique_ptr<Instance>> leaving_;  // removed subtrees awaiting their unloads

    ScriptEngine* engine_ = nullptr;
    std::uint8_t version_ = 8;
    std::uint64_t unnamed_instances_ = 0;
    ExportNames exports_;
    std::set<swf::CharacterId> init_actions_run_;  // sprites whose DoInitAction has run
    SoundOutput* sound_ = nullptr;
    HitTest hit_test_ = bounds_hit_test;
    std::function<void(const std::string&)> log_;

    std::bitset<kKeyCodeCount> held_keys_;
    int last_key_code_ = 0;
    int last_ascii_ = 0;

    double mouse_x_ = -1e9, mouse_y_ = -1e9;
    InstanceId pressed_ = 0;     // the clip or button that took the current press
    bool pressed_over_ = false;  // whether the pointer is over it
    InstanceId hovered_ = 0;     // the clip or button under the pointer while no press is on
};

}  // namespace player
