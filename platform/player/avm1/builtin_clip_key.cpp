// MovieClip methods that scripts call on clips, and the Key and Mouse objects with their
// listeners (the key state itself is the host's).
#include <algorithm>

#include "platform/player/avm1/builtin_kit.h"

namespace player::avm1::builtins {
namespace {

// Key codes scripts reach as Key.LEFT and so on.
struct KeyConstant {
    // This is the name a script reads on Key.
    const char* name;
    // This is the numeric code stored as that constant.
    int code;
};
constexpr KeyConstant kKeyConstants[] = {
    {"BACKSPACE", 8}, {"TAB", 9},     {"ENTER", 13},     {"SHIFT", 16}, {"CONTROL", 17},
    {"CAPSLOCK", 20}, {"ESCAPE", 27}, {"SPACE", 32},     {"PGUP", 33},  {"PGDN", 34},
    {"END", 35},      {"HOME", 36},   {"LEFT", 37},      {"UP", 38},    {"RIGHT", 39},
    {"DOWN", 40},     {"INSERT", 45}, {"DELETEKEY", 46},
};

// addListener and removeListener over one of the interpreter's listener lists. A listener is
// added once; listeners are called in the order they were added.
void install_listener_methods(Interpreter& in, const ObjectPtr& owner,
                              std::vector<ObjectPtr>& (Interpreter::*list)()) {
    // list is a member-function pointer to one of the interpreter's vectors, so Key and Mouse each
    // edit their own list through the same code.
    method(in, owner, "addListener", [list](Interpreter& in, const Value&, Args args) -> Value {
        const Value listener = arg(args, 0);
        // A non-object is refused with false and the list is not changed.
        if (!listener.is_object()) return false;
        auto& listeners = (in.*list)();
        if (std::find(listeners.begin(), listeners.end(), listener.object()) == listeners.end()) {
            listeners.push_back(listener.object());
        }
        // Adding a listener that is already present changes nothing but still returns true.
        return true;
    });
    method(in, owner, "removeListener", [list](Interpreter& in, const Value&, Args args) -> Value {
        const Value listener = arg(args, 0);
        if (!listener.is_object()) return false;
        auto& listeners = (in.*list)();
        const auto found = std::find(listeners.begin(), listeners.end(), listener.object());
        // removeListener returns false for a listener that is not on the list. Since add never
        // inserts a duplicate, one erase removes it fully.
        if (found == listeners.end()) return false;
        listeners.erase(found);
        return true;
    });
}

}  // namespace

void install_clip_and_key(Interpreter& in, const ObjectPtr& global) {
    // ---- MovieClip ----
    const ObjectPtr& clip_proto = in.movie_clip_prototype();
    // The MovieClip and Button functions return undefined and create nothing. The globals carry
    // the interpreter's clip and button prototypes.
    global->define_own(
        "MovieClip",
        constructor(in, clip_proto, [](Interpreter&, const Value&, Args) { return Value{}; }),
        kDontEnum);
    global->define_own("Button",
                       constructor(in, in.button_prototype(),
                                   [](Interpreter&, const Value&, Args) { return Value{}; }),
                       kDontEnum);
    const auto clip_method = [&](const char* name,
                                 std::function<Value(Interpreter&, ClipHandle, Args)> body) {
        // The name is copied into a std::string so the method lambda owns its own copy for the log
        // message.
        std::string label = name;
        method(in, clip_proto, name, [body, label](Interpreter& in, const Value& self, Args args) {
            // clip_of turns self into a host clip handle. Anything not on stage yields kNoClip,
            // and then body is never called.
            const ClipHandle clip = in.clip_of(self);
            if (clip == kNoClip) {
                in.log("MovieClip." + label + " called on something that is not a clip on stage");
                return Value{};
            }
            return body(in, clip, args);
        });
    };
    // attachMovie(exportName, newName, depth [, initObject]): the initObject's properties are
    // the new clip's before its class's constructor runs.
    clip_method("attachMovie", [](Interpreter& in, ClipHandle clip, Args args) -> Value {
        // With fewer than three arguments, nothing is created and undefined is returned.
        if (args.size() < 3) return Value{};
        const ClipHandle made = in.host().attach_movie(
            clip, in.to_string(args[0]), in.to_string(args[1]), in.to_number(args[2]));
        // When the host refuses to attach, the method returns undefined and does not touch any
        // initObject.
        if (made == kNoClip) return Value{};
        const ObjectPtr object = in.clip_object(made);
        const Value init = arg(args, 3);
        if (init.is_object()) {
            for (const std::string& name : in.enumerable_names(init.object())) {
                in.set_member(object, name, in.get_member(init.object(), name));
            }
        }
        // This call must come after the copy loop above, so that the initObject's values are set
        // first.
        in.make_instance_of_class(made);
        return object;
    });
    clip_method("removeMovieClip", [](Interpreter& in, ClipHandle clip, Args) {
        in.host().remove_clip(clip);
        return Value{};
    });
    clip_method("stop", [](Interpreter& in, ClipHandle clip, Args) {
        in.host().stop(clip);
        return Value{};
    });
    clip_method("play", [](Interpreter& in, ClipHandle clip, Args) {
        in.host().play(clip);
        return Value{};
    });
    clip_method("gotoAndStop", [](Interpreter& in, ClipHandle clip, Args args) {
        in.goto_frame_value(clip, arg(args, 0), false);
        return Value{};
    });
    clip_method("gotoAndPlay", [](Interpreter& in, ClipHandle clip, Args args) {
        in.goto_frame_value(clip, arg(args, 0), true);
        return Value{};
    });
    clip_method("nextFrame", [](Interpreter& in, ClipHandle clip, Args) {
        const std::uint32_t current = in.host().current_frame(clip);
        // Frames are numbered from 1 (see prevFrame's > 1 test). On the last frame, nextFrame
        // stops instead of wrapping, and the false matches gotoAndStop's, so the clip stays
        // stopped.
        if (current < in.host().total_frames(clip)) {
            in.host().goto_frame(clip, current + 1, false);
        } else {
            in.host().stop(clip);
        }
        return Value{};
    });
    clip_method("prevFrame", [](Interpreter& in, ClipHandle clip, Args) {
        const std::uint32_t current = in.host().current_frame(clip);
        // On frame 1, prevFrame just stops the clip instead of going back.
        if (current > 1) {
            in.host().goto_frame(clip, current - 1, false);
        } else {
            in.host().stop(clip);
        }
        return Value{};
    });
    clip_method("getBytesLoaded", [](Interpreter& in, ClipHandle clip, Args) -> Value {
        // The host's byte counts are returned as script numbers.
        return static_cast<double>(in.host().bytes_loaded(clip));
    });
    clip_method("getBytesTotal", [](Interpreter& in, ClipHandle clip, Args) -> Value {
        return static_cast<double>(in.host().bytes_total(clip));
    });

    // ---- Key ----
    ObjectPtr key = in.new_object();
    global->define_own("Key", key, kDontEnum);
    for (const auto& entry : kKeyConstants) constant(key, entry.name, entry.code);
    install_listener_methods(in, key, &Interpreter::key_listeners);
    method(in, key, "isDown", [](Interpreter& in, const Value&, Args args) -> Value {
        // The argument is converted to an int32 key code before the host is asked, so
        // Key.isDown(Key.LEFT) asks about code 37.
        return in.host().is_key_down(to_int32(in.to_number(arg(args, 0))));
    });
    // isToggled always reports false, whatever key is given.
    method(in, key, "isToggled", [](Interpreter&, const Value&, Args) -> Value { return false; });
    method(in, key, "getCode",
           [](Interpreter& in, const Value&, Args) -> Value { return in.host().last_key_code(); });
    method(in, key, "getAscii",
           [](Interpreter& in, const Value&, Args) -> Value { return in.host().last_ascii(); });

    // ---- Mouse ----
    ObjectPtr mouse = in.new_object();
    global->define_own("Mouse", mouse, kDontEnum);
    install_listener_methods(in, mouse, &Interpreter::mouse_listeners);
    // The pointer is the desktop's: showing and hiding it is not the movie's to decide here.
    method(in, mouse, "show", [](Interpreter&, const Value&, Args) -> Value { return 1; });
    // Like show, hide changes nothing and always returns 1.
    method(in, mouse, "hide", [](Interpreter&, const Value&, Args) -> Value { return 1; });
}

}  // namespace player::avm1::builtins
