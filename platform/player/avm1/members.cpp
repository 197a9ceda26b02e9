// Names: variables along the scope chain, members of objects and clips (display properties,
// named children, own properties, the prototype chain), and clip paths in slash and dot form.
#include <algorithm>
#include <cmath>

#include "platform/player/avm1/frame.h"
#include "platform/player/avm1/interpreter.h"

namespace player::avm1 {
namespace {

// Pairs a script-visible display property name with its enum value; `clip_property_named` searches
// a table of these in order.
struct ClipPropertyName {
    std::string_view name;
    ClipProperty property;
};

constexpr ClipPropertyName kClipProperties[] = {
    {"_x", ClipProperty::X},
    {"_y", ClipProperty::Y},
    {"_xscale", ClipProperty::XScale},
    {"_yscale", ClipProperty::YScale},
    {"_currentframe", ClipProperty::CurrentFrame},
    {"_totalframes", ClipProperty::TotalFrames},
    {"_alpha", ClipProperty::Alpha},
    {"_visible", ClipProperty::Visible},
    {"_width", ClipProperty::Width},
    {"_height", ClipProperty::Height},
    {"_rotation", ClipProperty::Rotation},
    {"_target", ClipProperty::Target},
    {"_framesloaded", ClipProperty::FramesLoaded},
    {"_name", ClipProperty::Name},
    {"_droptarget", ClipProperty::DropTarget},
    {"_url", ClipProperty::Url},
    {"_highquality", ClipProperty::HighQuality},
    {"_focusrect", ClipProperty::FocusRect},
    {"_soundbuftime", ClipProperty::SoundBufTime},
    {"_quality", ClipProperty::Quality},
    {"_xmouse", ClipProperty::XMouse},
    {"_ymouse", ClipProperty::YMouse},
};

// Any name that does not start with '_' is rejected before the table is scanned. The comparison is
// exact, whatever the movie's case folding, so "_x" gives X and "_X" gives nothing.
std::optional<ClipProperty> clip_property_named(std::string_view name) {
    if (name.empty() || name[0] != '_') return std::nullopt;
    for (const auto& entry : kClipProperties) {
        if (entry.name == name) return entry.property;
    }
    return std::nullopt;
}

// Only these nine properties can be assigned. Assignments to the rest, such as _currentframe or
// _name, are dropped by `set_property_action`.
bool is_writable(ClipProperty property) {
    switch (property) {
        case ClipProperty::X:
        case ClipProperty::Y:
        case ClipProperty::XScale:
        case ClipProperty::YScale:
        case ClipProperty::Alpha:
        case ClipProperty::Visible:
        case ClipProperty::Width:
        case ClipProperty::Height:
        case ClipProperty::Rotation:
            return true;
        default:
            return false;
    }
}

// Paths walk up the tree; a host that loops must not hang the runtime.
constexpr int kMaxTreeDepth = 1000;
// Prototype chains are walked at most this far (scripts can make a chain loop).
constexpr int kMaxProtoDepth = 256;

}  // namespace

// ---- clips ----

ClipHandle Interpreter::clip_of(const Value& value) const {
    // Non-objects, objects that do not stand for a clip, and clip objects whose clip is gone all
    // give kNoClip.
    if (!value.is_object()) return kNoClip;
    const ObjectPtr& object = value.object();
    return object->is_clip() && !object->detached ? object->clip : kNoClip;
}

// Collects instance names from the clip upward and stops below the clip that has no parent, so the
// root's own name is never used. The walk is capped at kMaxTreeDepth steps. For example, root >
// "a" > "b" collects [b, a] and gives "_level0.a.b", while the root itself gives "_level0".
std::string Interpreter::clip_dot_path(ClipHandle clip) {
    std::vector<std::string> names;
    for (int i = 0; i < kMaxTreeDepth && clip != kNoClip; ++i) {
        const ClipHandle parent = host_.parent(clip);
        if (parent == kNoClip) break;
        names.push_back(host_.instance_name(clip));
        clip = parent;
    }
    std::string path = "_level0";
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += "." + *it;
    return path;
}

std::string Interpreter::clip_slash_path(ClipHandle clip) {
    // Seven characters is the length of the "_level0" prefix. For example, "_level0.a.b" becomes
    // ".a.b", and the replace then gives "/a/b". The root leaves an empty string, which is
    // returned as "/".
    std::string path = clip_dot_path(clip).substr(7);  // drop "_level0"
    std::replace(path.begin(), path.end(), '.', '/');
    return path.empty() ? "/" : path;
}

// A path with any '/' is read in slash form, and a leading '/' starts the walk at the root. Any
// other path is split on dots, as in "_parent.a". For example, "/a/../b" goes root, a, root, then
// root's child b. A part that names nothing sets the clip to kNoClip, which ends the walk and is
// returned. An empty path returns `base` unchanged.
ClipHandle Interpreter::resolve_target(ClipHandle base, std::string_view path) {
    if (path.empty()) return base;
    ClipHandle clip = base;
    const bool slash = path.find('/') != std::string_view::npos;
    if (slash && path.front() == '/') {
        clip = host_.root();
        path.remove_prefix(1);
    }
    const char separator = slash ? '/' : '.';
    while (clip != kNoClip) {
        const auto cut = path.find(separator);
        const std::string_view part = path.substr(0, cut);
        // An empty part comes from "/" alone, doubled separators or a trailing separator. It
        // leaves the walk where it is.
        if (part.empty() || part == "." || part == "this") {
            // stays
        } else if (part == ".." || part == "_parent") {
            clip = host_.parent(clip);
        } else if (part == "_root" || part == "_level0") {
            clip = host_.root();
        } else {
            ClipHandle child = host_.child_by_name(clip, part);
            if (child == kNoClip) {
                // A variable that holds a clip reference works as a path part too.
                if (ObjectPtr object = find_clip_object(clip)) {
                    // `find_own` is called without case folding here, so the variable's name must
                    // match exactly.
                    if (const Value* held = object->find_own(part)) child = clip_of(*held);
                }
            }
            clip = child;
        }
        // The last part has no separator after it. Otherwise the consumed part and its separator
        // are dropped and the walk goes on.
        if (cut == std::string_view::npos) break;
        path.remove_prefix(cut + 1);
    }
    return clip;
}

void Interpreter::goto_frame_value(ClipHandle clip, const Value& frame, bool play) {
    if (clip == kNoClip) return;
    double number;
    if (frame.is_string()) {
        // A string is tried as a frame label first. Only a string that is not a label is read as a
        // number, so "3" that is not a label goes to frame 3.
        if (host_.goto_label(clip, frame.string(), play)) return;
        number = string_to_number(frame.string(), number_forms());
        if (std::isnan(number)) {
            log("go-to of an unknown frame label \"" + frame.string() + "\"");
            return;
        }
    } else {
        number = to_number(frame);
    }
    const std::uint32_t total = host_.total_frames(clip);
    // A non-finite number from a non-string value goes to frame 1. A finite one is truncated, then
    // clamped to 1..total. For example, 3.7 gives 3, -5 gives 1, and 99 with 10 frames gives 10. A
    // total of 0 removes the upper bound.
    double target = std::isfinite(number) ? std::trunc(number) : 1;
    target = std::max(target, 1.0);
    if (total > 0) target = std::min(target, static_cast<double>(total));
    host_.goto_frame(clip, static_cast<std::uint32_t>(target), play);
}

// `found` tells "not a special name" apart from a special name whose value is undefined. For
// example, _parent of the root gives undefined with found still true.
Value Interpreter::special_clip_property(ClipHandle clip, std::string_view name, bool& found) {
    found = true;
    if (name == "_parent") {
        const ClipHandle parent = host_.parent(clip);
        return parent == kNoClip ? Value{} : Value(clip_object(parent));
    }
    if (name == "_root" || name == "_level0") return clip_object(host_.root());
    if (auto property = clip_property_named(name)) {
        return get_property_action(clip, static_cast<int>(*property));
    }
    found = false;
    return {};
}

Value Interpreter::get_property_action(ClipHandle clip, int index) {
    // Indices outside the enum's range up to YMouse give undefined. Several properties are
    // answered here with fixed values and never reach the host.
    if (index < 0 || index > static_cast<int>(ClipProperty::YMouse)) return {};
    const auto property = static_cast<ClipProperty>(index);
    switch (property) {
        case ClipProperty::CurrentFrame:
            return static_cast<double>(host_.current_frame(clip));
        case ClipProperty::TotalFrames:
            return static_cast<double>(host_.total_frames(clip));
        case ClipProperty::FramesLoaded:
            return static_cast<double>(host_.frames_loaded(clip));
        case ClipProperty::Target:
            return clip_slash_path(clip);
        case ClipProperty::Name:
            return host_.instance_name(clip);
        case ClipProperty::Visible:
            // The host reports visibility as a number; any nonzero value reads as true.
            return host_.get_property(clip, property) != 0;
        case ClipProperty::DropTarget:
        case ClipProperty::Url:
            return std::string();
        case ClipProperty::HighQuality:
            return 1;
        case ClipProperty::FocusRect:
            return true;
        case ClipProperty::SoundBufTime:
            return 5;
        case ClipProperty::Quality:
            return "HIGH";
        default:
            return host_.get_property(clip, property);
    }
}

// Out-of-range indices and read-only properties are ignored. _visible is stored as 1 or 0 from the
// value's truthiness; every other property is converted with `to_number`. For example, _alpha =
// "50" stores 50.
void Interpreter::set_property_action(ClipHandle clip, int index, const Value& value) {
    if (index < 0 || index > static_cast<int>(ClipProperty::YMouse)) return;
    const auto property = static_cast<ClipProperty>(index);
    if (!is_writable(property)) return;
    const double number =
        property == ClipProperty::Visible ? (to_boolean(value) ? 1.0 : 0.0) : to_number(value);
    // For example, _x = "abc" converts to NaN and leaves _x unchanged.
    if (!std::isfinite(number)) return;  // NaN or infinite positions and scales are ignored
    host_.set_property(clip, property, number);
}

// Returns true when the clip consumed the assignment. That covers every known display property,
// including read-only ones that are dropped, and _parent, _root and _level0, which are ignored.
// Returning false lets `set_member` store the name as an ordinary property.
bool Interpreter::set_clip_property(ClipHandle clip, std::string_view name, const Value& value) {
    auto property = clip_property_named(name);
    if (!property) return name == "_parent" || name == "_root" || name == "_level0";
    set_property_action(clip, static_cast<int>(*property), value);
    return true;
}

// ---- members ----

namespace {

// "0", "17": the names that count as array indices (no sign, no leading zero).
std::optional<double> array_index(std::string_view name) {
    // Accepts only plain decimal digits: "0" is an index, while "007", "-1" and "1.5" are not. The
    // 10-character limit keeps the value exact in a double. 4294967295 and above are refused.
    if (name.empty() || name.size() > 10 || (name.size() > 1 && name[0] == '0')) {
        return std::nullopt;
    }
    double index = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return std::nullopt;
        index = index * 10 + (c - '0');
    }
    if (index >= 4294967295.0) return std::nullopt;
    return index;
}

}  // namespace

// Returns a reference, so undefined, null and objects get a function-local empty pointer that
// outlives the call.
const ObjectPtr& Interpreter::prototype_of_primitive(const Value& value) const {
    static const ObjectPtr none;
    switch (value.type()) {
        case Value::Type::String:
            return string_prototype_;
        case Value::Type::Number:
            return number_prototype_;
        case Value::Type::Boolean:
            return boolean_prototype_;
        default:
            return none;
    }
}

// Walks `start` and its prototypes, visiting at most kMaxProtoDepth objects, and the first object
// that has the name decides. A plain value is returned through `live`. An accessor's getter runs
// with `this_value` as `this`, not the object it was found on. The getter is copied first, so the
// call holds its own reference while the getter changes properties.
std::optional<Value> Interpreter::lookup_chain(const ObjectPtr& start, std::string_view name,
                                               const Value& this_value) {
    int steps = 0;
    for (const Object* at = start.get(); at && steps < kMaxProtoDepth; at = at->proto.get()) {
        ++steps;
        if (const Property* property = at->find_property(name, fold_case_)) {
            if (!property->is_accessor()) return live(property->value);
            const ObjectPtr getter = property->getter;
            return call(getter, this_value, {});
        }
    }
    return std::nullopt;
}

namespace {

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), which gives the number of
// characters. For example, "héllo" is 6 bytes and counts 5.
double characters_in(const std::string& text) {
    double count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

}  // namespace

// Undefined and null have no prototype, so any member of them is undefined. For other primitives
// the primitive itself is passed on as `this` for getters.
Value Interpreter::get_member(const Value& target, std::string_view name) {
    if (target.is_object()) return get_member(target.object(), name);
    if (target.is_string() && name == "length") return characters_in(target.string());
    // Strings, numbers and booleans reach their methods through their class's prototype.
    const ObjectPtr& prototype = prototype_of_primitive(target);
    if (!prototype) return {};
    return lookup_chain(prototype, name, target).value_or(Value{});
}

// Super references and detached clips never fall back to __resolve. __resolve is looked up on the
// object and its prototypes and must be a function. It is called with the missing name as its only
// argument and the object as `this`, and its result is the member's value.
Value Interpreter::get_member(const ObjectPtr& object, std::string_view name) {
    if (!object) return {};
    if (auto found = find_member(object, name)) return std::move(*found);
    if (object->super_reference || (object->is_clip() && object->detached)) return {};
    // An object may answer for names it does not have.
    if (!same_name(name, "__resolve", fold_case_)) {
        if (auto resolve = lookup_chain(object, "__resolve", object);
            resolve && resolve->is_object() && resolve->object()->is_function()) {
            const Value args[] = {std::string(name)};
            return call(*resolve, object, args);
        }
    }
    return {};
}

// `object` must not be null. The search order decides shadowing: display properties and
// _parent/_root beat own properties. Own properties beat named child clips, so a variable hides a
// child of the same name. __proto__ and then the prototype chain come last.
std::optional<Value> Interpreter::find_member(const ObjectPtr& object, std::string_view name) {
    if (object->super_reference) {
        const SuperReference& reference = *object->super_reference;
        // `super.x` searches from the home object's prototype and keeps the original `this` for
        // getters.
        return lookup_chain(reference.home->proto, name, reference.this_value);
    }
    if (object->is_clip()) {
        // A detached clip answers nothing, not even its own properties.
        if (object->detached) return std::nullopt;
        bool found = false;
        Value special = special_clip_property(object->clip, name, found);
        if (found) return special;
    }
    if (const Property* own = object->find_property(name, fold_case_)) {
        if (!own->is_accessor()) return live(own->value);
        const ObjectPtr getter = own->getter;
        return call(getter, object, {});
    }
    // A String object's length is its text's.
    if (object->primitive && object->primitive->is_string() && name == "length") {
        return characters_in(object->primitive->string());
    }
    if (object->is_clip()) {
        const ClipHandle child = host_.child_by_name(object->clip, name);
        if (child != kNoClip) return Value(clip_object(child));
    }
    if (same_name(name, "__proto__", fold_case_)) {
        return object->proto ? Value(object->proto) : Value{};
    }
    // A null prototype makes `lookup_chain` visit nothing and return nullopt.
    return lookup_chain(object->proto, name, object);
}

// Checks the same sources as `find_member` by name alone, without running getters or __resolve.
// `read_variable_path` uses it to tell a missing name from one that holds undefined.
bool Interpreter::has_member(const ObjectPtr& object, std::string_view name) {
    if (!object) return false;
    if (object->is_clip()) {
        if (object->detached) return false;
        if (clip_property_named(name) || name == "_parent" || name == "_root" ||
            name == "_level0") {
            return true;
        }
    }
    if (object->find_property(name, fold_case_)) return true;
    if (object->is_clip() && host_.child_by_name(object->clip, name) != kNoClip) return true;
    ObjectPtr proto = object->proto;
    for (int i = 0; proto && i < kMaxProtoDepth; ++i) {
        if (proto->find_property(name, fold_case_)) return true;
        proto = proto->proto;
    }
    return false;
}

// Order matters here. Clip display names go to the clip, then __proto__ relinks. Then a watch
// callback may replace the value, then own or inherited accessors and read-only flags are
// honoured, then array length is kept, and last the value is stored.
void Interpreter::set_member(const ObjectPtr& object, std::string_view name, Value value) {
    if (!object) return;
    if (object->is_clip()) {
        if (object->detached) return;
        if (set_clip_property(object->clip, name, value)) return;
    }
    if (same_name(name, "__proto__", fold_case_)) {
        // A non-object value, including a number or undefined, clears the prototype link.
        object->proto = value.is_object() ? value.object() : nullptr;
        return;
    }
    // A watch whose callback is already running is skipped, so the callback's own assignment to
    // the name is stored directly. The old value passed is undefined for a missing or accessor
    // property. The callback's result, not the assigned value, is what gets stored.
    if (Watch* watch = object->find_watch(name, fold_case_); watch && !watch->running) {
        const Property* current = object->find_property(name, fold_case_);
        const Value old_value = current && !current->is_accessor() ? current->value : Value{};
        const ObjectPtr callback = watch->callback;
        const Value args[] = {std::string(name), old_value, std::move(value), watch->user_data};
        watch->running = true;
        Value stored = call(callback, object, args);
        // The callback may have removed the watch (and the vector may have moved).
        if (Watch* still = object->find_watch(name, fold_case_)) still->running = false;
        value = std::move(stored);
    }
    Property* own = object->find_property(name, fold_case_);
    // With no own property, the first prototype that has the name decides. An accessor's setter
    // runs with this object as `this`, and no own property is made. A setter-less accessor drops
    // the assignment. An inherited plain value just stops the search, and the value is then stored
    // as a new own property.
    if (!own) {
        // A setter made by addProperty on a prototype serves its instances.
        int steps = 0;
        for (const Object* at = object->proto.get(); at && steps < kMaxProtoDepth;
             at = at->proto.get(), ++steps) {
            if (const Property* inherited = at->find_property(name, fold_case_)) {
                if (inherited->is_accessor()) {
                    const ObjectPtr setter = inherited->setter;
                    if (setter) {
                        const Value args[] = {std::move(value)};
                        call(setter, object, args);
                    }
                    return;
                }
                break;
            }
        }
    } else if (own->is_accessor()) {
        const ObjectPtr setter = own->setter;
        if (setter) {
            const Value args[] = {std::move(value)};
            call(setter, object, args);
        }
        return;
    } else if (own->flags & kReadOnly) {
        return;
    }
    // Arrays keep length one past their highest index. Assigning "length" truncates through
    // `set_array_length` and stores nothing else. Assigning an index grows length only when it
    // reaches past the end. For example, with length 3, setting "5" makes length 6, and setting
    // "1" leaves it at 3.
    if (object->is_array) {
        if (same_name(name, "length", fold_case_)) {
            set_array_length(object, to_number(value));
            return;
        }
        if (auto index = array_index(name)) {
            const Value* length = object->find_own("length");
            if (!length || !length->is_number() || length->number() <= *index) {
                object->define_own("length", *index + 1, kDontEnum | kDontDelete);
            }
        }
    }
    // An existing plain property keeps its flags and its position. A new name is added at the end
    // of insertion order.
    if (own) {
        own->value = std::move(value);
    } else {
        object->set_own(name, std::move(value));
    }
}

// A NaN, infinite or negative length becomes 0, and a fraction is floored. For example, 1.9 gives
// 1 and removes "1", "2" and so on, while non-index names stay. Raising the length adds no
// elements.
void Interpreter::set_array_length(const ObjectPtr& array, double length) {
    if (!std::isfinite(length) || length < 0) length = 0;
    length = std::floor(length);
    array->remove_own_if([&](const Property& property) {
        const auto index = array_index(property.name);
        return index && *index >= length;
    });
    array->define_own("length", length, kDontEnum | kDontDelete);
}

// Only own properties can be deleted. A missing name or a DontDelete property gives false and
// changes nothing.
bool Interpreter::delete_member(const ObjectPtr& object, std::string_view name) {
    if (!object) return false;
    const Property* property = object->find_property(name, fold_case_);
    if (!property || (property->flags & kDontDelete)) return false;
    return object->remove_own(name, fold_case_);
}

std::vector<std::string> Interpreter::enumerable_names(const ObjectPtr& object) {
    // Own properties first, the newest first, then each prototype's in turn; a name seen
    // nearer (even hidden there) hides the same name further down.
    std::vector<std::string> names;
    // Holds views into the objects' own names. Nothing is added or removed during the walk, so the
    // views stay valid. DontEnum names are recorded here too, which is how a hidden own "a" keeps
    // a prototype's enumerable "a" out of the list.
    std::vector<std::string_view> seen;
    int steps = 0;
    for (const Object* at = object.get(); at && steps < kMaxProtoDepth;
         at = at->proto.get(), ++steps) {
        const auto& properties = at->own_properties();
        for (auto it = properties.rbegin(); it != properties.rend(); ++it) {
            const bool shadowed = std::any_of(seen.begin(), seen.end(), [&](std::string_view s) {
                return same_name(s, it->name, fold_case_);
            });
            if (shadowed) continue;
            seen.push_back(it->name);
            if (!(it->flags & kDontEnum)) names.push_back(it->name);
        }
    }
    return names;
}

// ---- variables ----

std::optional<Value> Interpreter::lookup_scope(Frame& frame, std::string_view name) {
    // The innermost scope is at the back. `find_member` lets a clip scope answer display
    // properties and named children, and lets each scope consult its prototypes.
    for (auto it = frame.scope.rbegin(); it != frame.scope.rend(); ++it) {
        if (auto found = find_member(*it, name)) return found;
    }
    return std::nullopt;
}

// Fixed names are answered first. Then "path:var" reads a member of the clip at path, and a name
// with '/' but no colon is a clip path. Then the scope chain is searched. A dotted name is split
// only after the scope chain misses, so a variable literally named "a.b" is found first.
Value Interpreter::get_variable(Frame& frame, std::string_view name) {
    if (name == "this") return live(frame.this_value);
    // `super` has a meaning only in function frames, which have a locals object. Elsewhere the
    // name is looked up like any variable.
    if (name == "super" && frame.locals) return make_super(frame);
    if (name == "_global") return global_;
    if (name == "_root" || name == "_level0") return clip_object(host_.root());

    // The last colon separates the path from the variable. For example, "/a/b:score" reads "score"
    // on the clip at /a/b, and a missing clip gives undefined.
    const auto colon = name.rfind(':');
    if (colon != std::string_view::npos) {
        const ClipHandle clip = resolve_target(frame_target(frame), name.substr(0, colon));
        return clip == kNoClip ? Value{} : get_member(clip_object(clip), name.substr(colon + 1));
    }
    if (name.find('/') != std::string_view::npos) {
        const ClipHandle clip = resolve_target(frame_target(frame), name);
        return clip == kNoClip ? Value{} : Value(clip_object(clip));
    }
    if (auto found = lookup_scope(frame, name)) return *found;
    const auto dot = name.find('.');
    if (dot != std::string_view::npos && dot > 0) {
        // A dotted path held in one name ("qing.a", "_root.text1").
        Value value = get_variable(frame, name.substr(0, dot));
        std::string_view rest = name.substr(dot + 1);
        while (!rest.empty()) {
            const auto cut = rest.find('.');
            // An undefined intermediate value makes every later member undefined rather than
            // stopping with an error.
            value = get_member(value, rest.substr(0, cut));
            if (cut == std::string_view::npos) break;
            rest.remove_prefix(cut + 1);
        }
        return value;
    }
    return {};
}

// Unlike `get_variable`, a name with a usable dot is always taken as a path, before any scope is
// consulted. A missing clip or a non-object owner drops the assignment.
void Interpreter::set_variable(Frame& frame, std::string_view name, Value value) {
    const auto colon = name.rfind(':');
    if (colon != std::string_view::npos) {
        const ClipHandle clip = resolve_target(frame_target(frame), name.substr(0, colon));
        if (clip != kNoClip)
            set_member(clip_object(clip), name.substr(colon + 1), std::move(value));
        return;
    }
    const auto dot = name.rfind('.');
    // The dot must have text on both sides. ".x" and "x." fall through to plain scope assignment.
    if (dot != std::string_view::npos && dot > 0 && dot + 1 < name.size()) {
        const Value owner = get_variable(frame, name.substr(0, dot));
        if (owner.is_object()) set_member(owner.object(), name.substr(dot + 1), std::move(value));
        return;
    }
    // The innermost scope that has the name gets it (the global object only when it owns it);
    // otherwise the timeline does.
    for (auto it = frame.scope.rbegin(); it != frame.scope.rend(); ++it) {
        const ObjectPtr& scope = *it;
        // Only an own property or a clip display name counts as owning the name. A prototype's
        // property or a named child clip does not, so such an assignment goes further out or to
        // the timeline.
        const bool owns =
            scope->find_property(name, fold_case_) != nullptr ||
            (scope->is_clip() && !scope->detached && (clip_property_named(name).has_value()));
        if (owns) {
            set_member(scope, name, std::move(value));
            return;
        }
    }
    // Without a timeline, the assignment is dropped.
    if (frame.timeline) set_member(frame.timeline, name, std::move(value));
}

void Interpreter::define_local(Frame& frame, std::string_view name, Value value) {
    if (frame.locals) {
        // Writes straight into the locals object, bypassing watches and setters and keeping an
        // existing local's flags. Without locals, the timeline gets it through `set_member`. A
        // frame with neither drops the value.
        frame.locals->set_own(name, std::move(value), fold_case_);
    } else if (frame.timeline) {
        set_member(frame.timeline, name, std::move(value));
    }
}

// Only the innermost scope that owns the name is tried. If `delete_member` refuses, for example
// because of DontDelete, outer scopes are not searched.
bool Interpreter::delete_variable(Frame& frame, std::string_view name) {
    for (auto it = frame.scope.rbegin(); it != frame.scope.rend(); ++it) {
        if ((*it)->find_property(name, fold_case_)) return delete_member(*it, name);
    }
    return false;
}

// Splits at the last colon if there is one, else at the last dot. For example, "/a:count" reads
// "count" on /a, "x.y.z" reads "z" on the clip at "x.y", and "score" reads from `clip` itself.
// Nullopt means the clip or the name is missing, while a present undefined value still gives a
// value.
std::optional<Value> Interpreter::read_variable_path(ClipHandle clip, std::string_view path) {
    std::string_view owner_path;
    std::string_view variable = path;
    const auto colon = path.rfind(':');
    const auto dot = path.rfind('.');
    if (colon != std::string_view::npos) {
        owner_path = path.substr(0, colon);
        variable = path.substr(colon + 1);
    } else if (dot != std::string_view::npos) {
        owner_path = path.substr(0, dot);
        variable = path.substr(dot + 1);
    }
    const ClipHandle owner = resolve_target(clip, owner_path);
    // An empty variable name, as in "/a:", finds nothing.
    if (owner == kNoClip || variable.empty()) return std::nullopt;
    ObjectPtr object = clip_object(owner);
    if (!has_member(object, variable)) return std::nullopt;
    return get_member(object, variable);
}

}  // namespace player::avm1
