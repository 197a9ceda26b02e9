// The AVM1 runtime bound to the stage: clip handles are instance ids, display properties read
// and write instance transforms, timelines and load progress come from the stage and loader.
#include "platform/player/core/script/avm1_engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/player/avm1/runtime.h"
#include "platform/player/core/geometry.h"

namespace player {

namespace {

// Scripts see positions and sizes in pixels while matrices hold twips: reads divide by kTwips and
// writes multiply.
constexpr double kTwips = swf::kTwipsPerPixel;
// Radians to degrees. Example: an atan2 result of pi/2 reads as 90.
constexpr double kDegrees = 180.0 / std::numbers::pi;
// The deepest script recursion a movie may ask for (the default is 256).
constexpr int kDeepestRecursion = 1000;

// Maps each event to the method name the runtime looks up. Construct gives an empty name, but
// has_handler and call_handler handle Construct before they use the name.
const char* handler_name(ClipEvent event) {
    switch (event) {
        case ClipEvent::Press:
            return "onPress";
        case ClipEvent::Release:
            return "onRelease";
        case ClipEvent::ReleaseOutside:
            return "onReleaseOutside";
        case ClipEvent::EnterFrame:
            return "onEnterFrame";
        case ClipEvent::Load:
            return "onLoad";
        case ClipEvent::MouseDown:
            return "onMouseDown";
        case ClipEvent::MouseUp:
            return "onMouseUp";
        case ClipEvent::MouseMove:
            return "onMouseMove";
        case ClipEvent::KeyDown:
            return "onKeyDown";
        case ClipEvent::KeyUp:
            return "onKeyUp";
        case ClipEvent::Unload:
            return "onUnload";
        case ClipEvent::RollOver:
            return "onRollOver";
        case ClipEvent::RollOut:
            return "onRollOut";
        case ClipEvent::DragOver:
            return "onDragOver";
        case ClipEvent::DragOut:
            return "onDragOut";
        case ClipEvent::Construct:
            return "";  // a class's constructor, not a method
    }
    // Reached only for values outside the enumerators.
    return "";
}

// The stage calls in through ScriptEngine and the calls go on to runtime_. The runtime calls back
// through StageHost. Clip handles are instance ids, and find turns them back into instances.
class Avm1Engine : public ScriptEngine, public avm1::StageHost {
  public:
    // runtime_ is declared after player_ and stage_, so both are initialized before the runtime
    // receives *this.
    Avm1Engine(Player& player, const avm1::RuntimeLimits& limits)
        : player_(player),
          stage_(player.stage()),
          runtime_(*this, player.header().version, limits) {}

    // ---- ScriptEngine ----
    void run_actions(Instance& clip, std::span<const std::uint8_t> actions) override {
        runtime_.run_actions(handle(clip), actions);
    }
    void key_down() override { runtime_.key_down(); }
    void key_up() override { runtime_.key_up(); }
    void mouse_listeners(ClipEvent event) override { runtime_.mouse_event(handler_name(event)); }
    // Instances scripts cannot see never have handlers. Construct asks whether the clip has a
    // class rather than a method.
    bool has_handler(Instance& clip, ClipEvent event) override {
        if (!has_script_object(clip)) return false;
        if (event == ClipEvent::Construct) return runtime_.has_class(handle(clip));
        return runtime_.has_handler(handle(clip), handler_name(event));
    }
    void call_handler(Instance& clip, ClipEvent event) override {
        if (!has_script_object(clip)) return;
        if (event == ClipEvent::Construct) {
            runtime_.construct_clip(handle(clip));
        } else {
            runtime_.call_handler(handle(clip), handler_name(event));
        }
    }
    // The timeline is not checked with has_script_object; its id is passed straight to the
    // runtime.
    std::optional<std::string> variable_text(Instance& timeline, std::string_view name) override {
        return runtime_.variable_as_string(handle(timeline), name);
    }
    void set_script_limits(int max_recursion_depth, int timeout_seconds) override {
        // The native stack bounds how deep script calls can go, whatever the movie asks.
        const int depth = std::clamp(max_recursion_depth, 1, kDeepestRecursion);
        const int seconds = std::clamp(timeout_seconds, 1, 60);
        // Example: 5000 levels and 0 s are used as 1000 levels and 1 s, and one log line names
        // both the asked and the used values.
        if (depth != max_recursion_depth || seconds != timeout_seconds) {
            player_.add_log("ScriptLimits " + std::to_string(max_recursion_depth) + " levels, " +
                            std::to_string(timeout_seconds) + " s taken as " +
                            std::to_string(depth) + " levels, " + std::to_string(seconds) + " s");
        }
        runtime_.set_script_limits(static_cast<std::size_t>(depth), seconds);
    }
    // Only clips and buttons are detached, since only they ever got handles.
    void instance_removed(Instance& instance) override {
        if (has_script_object(instance)) runtime_.detach_clip(handle(instance));
    }

    // ---- StageHost: the clip tree ----
    avm1::ClipHandle root() override { return handle(stage_.root()); }
    avm1::ClipHandle parent(avm1::ClipHandle clip) override {
        Instance* at = find(clip);
        return at != nullptr && at->parent != nullptr ? handle(*at->parent) : avm1::kNoClip;
    }
    // Returns the first matching child in iteration order. Named children that scripts cannot see,
    // such as shapes, are skipped.
    avm1::ClipHandle child_by_name(avm1::ClipHandle parent, std::string_view name) override {
        Instance* at = find(parent);
        if (at == nullptr) return avm1::kNoClip;
        for (const auto& [depth, child] : at->children) {
            if (has_script_object(*child) && child->name == name) return handle(*child);
        }
        return avm1::kNoClip;
    }
    std::string instance_name(avm1::ClipHandle clip) override {
        Instance* at = find(clip);
        return at != nullptr ? at->name : std::string{};
    }
    bool is_button(avm1::ClipHandle clip) override {
        Instance* at = find(clip);
        return at != nullptr && at->kind == InstanceKind::Button;
    }
    // An unknown handle or character id 0 yields no names.
    std::vector<std::string> export_names(avm1::ClipHandle clip) override {
        Instance* at = find(clip);
        if (at == nullptr || at->character == 0) return {};
        return stage_.exports().names_of(at->character);
    }

    // ---- StageHost: clips scripts make and remove ----
    avm1::ClipHandle attach_movie(avm1::ClipHandle parent, std::string_view export_name,
                                  std::string_view name, double depth) override {
        // Buttons resolve through find but hold no children, so attaching into one fails like an
        // unknown parent.
        Instance* at = find(parent);
        if (at != nullptr && !at->is_clip()) at = nullptr;  // buttons hold no clips
        const auto character = stage_.exports().character_named(export_name);
        if (at == nullptr || !character) {
            log("attachMovie: nothing is exported as \"" + std::string(export_name) + "\"");
            return avm1::kNoClip;
        }
        // The script depth is truncated toward zero and offset by kScriptDepthBase. The negated
        // range test also rejects NaN, since NaN fails both comparisons.
        const double swf_depth = std::trunc(depth) + Stage::kScriptDepthBase;
        if (!(swf_depth >= 1 && swf_depth <= 65535)) {
            log("attachMovie: depth " + std::to_string(depth) + " is out of reach");
            return avm1::kNoClip;
        }
        // The stage may decline to make the clip, which also gives kNoClip.
        Instance* made = stage_.attach_clip(*at, *character, std::string(name),
                                            static_cast<swf::Depth>(swf_depth));
        return made != nullptr ? handle(*made) : avm1::kNoClip;
    }
    bool remove_clip(avm1::ClipHandle clip) override {
        Instance* at = find(clip);
        return at != nullptr && stage_.remove_by_script(*at);
    }

    // ---- StageHost: display properties ----
    // Scales and rotation as scripts see them: a mirrored matrix (negative determinant) shows
    // as a negative x scale, so a clip given _xscale = -100 reads -100 back.
    struct ScaleRotation {
        // The scales are factors (1 is 100%) and the rotation is in radians.
        double x_scale, y_scale, rotation;
    };
    // The x scale is the length of (a,b) and the y scale the length of (c,d). Skew is not
    // represented. Example: a=-1, b=0, c=0, d=1 has determinant -1, so the result is x_scale -1,
    // y_scale 1 and rotation atan2(0,1) = 0. set_scale_rotation(-1, 1, 0) then rebuilds the same
    // matrix.
    static ScaleRotation decompose(const Affine& m) {
        const double sign = m.a * m.d - m.b * m.c < 0 ? -1.0 : 1.0;
        return {sign * std::hypot(m.a, m.b), std::hypot(m.c, m.d),
                std::atan2(sign * m.b, sign * m.a)};
    }

    // Unknown handles and properties not handled below read 0.
    double get_property(avm1::ClipHandle clip, avm1::ClipProperty property) override {
        Instance* at = find(clip);
        if (at == nullptr) return 0;
        const Affine& m = at->matrix;
        switch (property) {
            case avm1::ClipProperty::X:
                return m.tx / kTwips;
            case avm1::ClipProperty::Y:
                return m.ty / kTwips;
            case avm1::ClipProperty::XScale:
                return decompose(m).x_scale * 100;
            case avm1::ClipProperty::YScale:
                return decompose(m).y_scale * 100;
            case avm1::ClipProperty::Alpha:
                // Only the alpha multiplier counts: a factor of 1 reads 100, and the additive term
                // is ignored.
                return at->color.mult[3] * 100;
            case avm1::ClipProperty::Visible:
                return at->visible ? 1 : 0;
            case avm1::ClipProperty::Rotation:
                return decompose(m).rotation * kDegrees;
            case avm1::ClipProperty::Width:
            case avm1::ClipProperty::Height: {
                swf::Rect box = bounds_in_parent(*at);
                // A clip that draws nothing measures 0 wide and high.
                if (is_empty(box)) return 0;
                return (property == avm1::ClipProperty::Width ? box.x_max - box.x_min
                                                              : box.y_max - box.y_min) /
                       kTwips;
            }
            case avm1::ClipProperty::XMouse:
            case avm1::ClipProperty::YMouse: {
                // Maps the stage mouse position into the clip's own space through the inverse of
                // its stage transform. A matrix that cannot be inverted (for example a scale of 0)
                // reads 0.
                auto back = inverse(stage_.to_stage(*at));
                if (!back) return 0;
                auto [x, y] = back->apply(stage_.mouse_x(), stage_.mouse_y());
                return (property == avm1::ClipProperty::XMouse ? x : y) / kTwips;
            }
            default:
                return 0;
        }
    }

    // The current scales and rotation are decomposed first, so writing one of them keeps the other
    // two.
    void set_property(avm1::ClipHandle clip, avm1::ClipProperty property, double value) override {
        Instance* at = find(clip);
        if (at == nullptr) return;
        Affine& m = at->matrix;
        const auto [x_scale, y_scale, rotation] = decompose(m);
        // Rebuilds the four linear terms from the scales and rotation, leaving tx and ty as they
        // are. Any skew the matrix had is dropped by every scale, rotation or size write.
        auto set_scale_rotation = [&](double sx, double sy, double r) {
            m.a = sx * std::cos(r);
            m.b = sx * std::sin(r);
            m.c = -sy * std::sin(r);
            m.d = sy * std::cos(r);
        };
        switch (property) {
            case avm1::ClipProperty::X:
                m.tx = value * kTwips;
                break;
            case avm1::ClipProperty::Y:
                m.ty = value * kTwips;
                break;
            case avm1::ClipProperty::XScale:
                // Example: _xscale = 50 gives an x factor of 0.5.
                set_scale_rotation(value / 100, y_scale, rotation);
                break;
            case avm1::ClipProperty::YScale:
                set_scale_rotation(x_scale, value / 100, rotation);
                break;
            case avm1::ClipProperty::Rotation:
                set_scale_rotation(x_scale, y_scale, value / kDegrees);
                break;
            case avm1::ClipProperty::Alpha:
                at->color.mult[3] = static_cast<float>(value / 100);
                break;
            case avm1::ClipProperty::Visible:
                at->visible = value != 0;
                break;
            case avm1::ClipProperty::Width:
            case avm1::ClipProperty::Height: {
                swf::Rect box = bounds_in_parent(*at);
                // A clip with no box cannot be sized, so nothing changes and the stage is not
                // touched.
                if (is_empty(box)) return;
                // The new size over the current one scales the matching axis. Example: a box 2000
                // twips wide set to a value of 1000 twips gives factor 0.5, so the x scale is
                // halved.
                const double now_twips = property == avm1::ClipProperty::Width
                                             ? box.x_max - box.x_min
                                             : box.y_max - box.y_min;
                // Sizes are whole twips: a change of less than half a twip changes nothing.
                const double factor = std::round(value * kTwips) / now_twips;
                if (property == avm1::ClipProperty::Width) {
                    set_scale_rotation(x_scale * factor, y_scale, rotation);
                } else {
                    set_scale_rotation(x_scale, y_scale * factor, rotation);
                }
                break;
            }
            default:
                return;
        }
        // Every write that reaches here clears placed_by_timeline and touches the stage. The early
        // returns skip both.
        at->placed_by_timeline = false;
        stage_.touch();
    }

    // ---- StageHost: timeline ----
    void play(avm1::ClipHandle clip) override {
        if (Instance* at = find(clip)) stage_.play(*at);
    }
    void stop(avm1::ClipHandle clip) override {
        if (Instance* at = find(clip)) stage_.stop(*at);
    }
    void goto_frame(avm1::ClipHandle clip, std::uint32_t frame, bool play) override {
        if (Instance* at = find(clip)) {
            // The frame is capped at 65535 before the int cast, so large unsigned values cannot
            // turn negative.
            stage_.goto_frame(*at, static_cast<int>(std::min<std::uint32_t>(frame, 65535)), play);
        }
    }
    // Labels are compared exactly, and the first frame holding a matching label wins. The frame
    // index counts from 0 while goto_frame counts from 1. Example: a label in frames[2] goes to
    // frame 3. Unknown handles, clips without a timeline and missing labels give false.
    bool goto_label(avm1::ClipHandle clip, std::string_view label, bool play) override {
        Instance* at = find(clip);
        if (at == nullptr || !at->timeline) return false;
        const auto& frames = at->timeline->frames;
        for (std::size_t f = 0; f < frames.size(); ++f) {
            for (const swf::Tag* tag : frames[f]) {
                const auto* frame_label = tag->get<swf::FrameLabel>();
                if (frame_label != nullptr && frame_label->name == label) {
                    stage_.goto_frame(*at, static_cast<int>(f + 1), play);
                    return true;
                }
            }
        }
        return false;
    }
    std::uint32_t current_frame(avm1::ClipHandle clip) override {
        Instance* at = find(clip);
        return at != nullptr ? at->current_frame : 0;
    }
    std::uint32_t total_frames(avm1::ClipHandle clip) override {
        Instance* at = find(clip);
        return at != nullptr && at->timeline ? at->timeline->total_frames() : 0;
    }
    std::uint32_t frames_loaded(avm1::ClipHandle clip) override {
        Instance* at = find(clip);
        return at != nullptr && at->timeline ? at->timeline->frames_loaded() : 0;
    }
    // Load progress belongs to the whole player, whatever clip asks.
    std::uint64_t bytes_loaded(avm1::ClipHandle) override { return player_.bytes_loaded(); }
    std::uint64_t bytes_total(avm1::ClipHandle) override { return player_.bytes_total(); }

    // ---- StageHost: the keyboard ----
    bool is_key_down(int key_code) override { return stage_.is_key_down(key_code); }
    int last_key_code() override { return stage_.last_key_code(); }
    int last_ascii() override { return stage_.last_ascii(); }

    // ---- StageHost: sound ----
    void stop_sounds() override { stage_.stop_sounds(); }

    // ---- StageHost: the outside world ----
    void open_url(std::string_view url, std::string_view target, swf::avm1::SendVarsMethod,
                  bool target_is_clip) override {
        // Loading into a clip is only logged and then dropped. The send-vars method is ignored
        // either way.
        if (target_is_clip) {
            player_.add_log("not loaded (loading into clips is not supported): " +
                            std::string(url));
            return;
        }
        player_.request_url(std::string(url), std::string(target));
    }
    void trace(std::string_view message) override { player_.add_trace(std::string(message)); }
    // Messages from this engine, such as attachMovie's, also come through here with the same
    // prefix.
    void log(std::string_view message) override {
        player_.add_log("script: " + std::string(message));
    }

  private:
    // Handles are the instance ids unchanged.
    static avm1::ClipHandle handle(const Instance& instance) {
        return static_cast<avm1::ClipHandle>(instance.id);
    }
    // Clips and buttons are what scripts see of the display list.
    static bool has_script_object(const Instance& instance) {
        return instance.is_clip() || instance.kind == InstanceKind::Button;
    }
    // Every StageHost method resolves handles here. Ids the stage no longer finds, or instances
    // scripts cannot see, act as missing and give nullptr.
    Instance* find(avm1::ClipHandle clip) {
        Instance* at = stage_.find(clip);
        return at != nullptr && has_script_object(*at) ? at : nullptr;
    }

    // The box of everything an instance draws, in its parent's space. A clip's box is the box
    // of its children's boxes in its own space, each taken to whole twips, then taken through
    // its matrix: the measure moves in whole twips as Flash Player's does.
    swf::Rect bounds_in_parent(const Instance& instance) const {
        const swf::Rect own = own_bounds(instance);
        // An empty box stays empty instead of becoming a point at the instance's translation.
        return is_empty(own) ? own : transform_rect_to_nearest_twip(instance.matrix, own);
    }
    // Clips unite the boxes of all their children, with no check of visibility or mask state.
    // Other instances use their character's bounds, and a character without bounds gives an empty
    // box.
    swf::Rect own_bounds(const Instance& instance) const {
        swf::Rect box{};
        if (instance.is_clip()) {
            for (const auto& [depth, child] : instance.children) {
                unite(box, bounds_in_parent(*child));
            }
        } else if (auto own = character_bounds(stage_.dictionary(), instance.character)) {
            box = *own;
        }
        return box;
    }

    Player& player_;
    Stage& stage_;
    avm1::Runtime runtime_;
};

}  // namespace

// Uses default-constructed runtime limits.
std::unique_ptr<ScriptEngine> make_avm1_engine(Player& player) {
    return std::make_unique<Avm1Engine>(player, avm1::RuntimeLimits{});
}

std::unique_ptr<ScriptEngine> make_avm1_engine_with_limits(Player& player,
                                                           const avm1::RuntimeLimits& limits) {
    return std::make_unique<Avm1Engine>(player, limits);
}

}  // namespace player
