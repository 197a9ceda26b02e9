// Script objects: own properties in insertion order, a prototype link, and what makes an
// object special: a function body (script or native) or the movie clip it stands for.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/player/avm1/stage_host.h"
#include "platform/player/avm1/value.h"
#include "platform/swf/avm1/actions.h"

namespace player::avm1 {

class Interpreter;

// Decoded action bytes, shared by the run that decoded them and every function defined in it.
struct Code {
    std::vector<swf::avm1::Action> actions;
    std::vector<std::size_t> record_ends;                // byte offset where each record ends
    std::unordered_map<std::size_t, std::size_t> index;  // record start offset -> record index
    std::size_t byte_size = 0;

    // The record index at byte offset `offset`; actions.size() for the end of the bytes.
    std::size_t index_at(std::size_t offset) const {
        if (offset >= byte_size) return actions.size();
        auto found = index.find(offset);
        return found == index.end() ? actions.size() : found->second;
    }
};

using ConstantPool = std::shared_ptr<const std::vector<std::string>>;

// A function written in the movie: its body range in the code and what it captured.
struct ScriptFunction {
    std::shared_ptr<const Code> code;
    std::size_t begin = 0;  // first record of the body
    std::size_t end = 0;    // one past the last
    bool function2 = false;
    std::string name;
    std::vector<swf::avm1::RegisterParam> params;  // DefineFunction: register 0 for all
    std::uint8_t register_count = 0;
    std::uint16_t flags = 0;
    std::vector<ObjectPtr> scope;  // outermost (the global object) first
    ConstantPool pool;             // the pool in force where it was defined
    ClipHandle target = kNoClip;   // the timeline it was defined on
};

using NativeFunction =
    std::function<Value(Interpreter&, const Value& this_value, std::span<const Value> args)>;

// What a property allows, as ASSetPropFlags sets the bits.
enum PropertyFlags : std::uint8_t {
    kDontEnum = 1,    // not listed by for-in
    kDontDelete = 2,  // delete leaves it
    kReadOnly = 4,    // assignments are ignored
};

// One own property: a value, or a getter/setter pair made by Object.addProperty.
struct Property {
    std::string name;
    Value value;
    ObjectPtr getter;  // set for accessor properties
    ObjectPtr setter;  // may be null for a read-only accessor
    std::uint8_t flags = 0;
    bool is_accessor() const { return getter != nullptr; }
};

// What `super` stands for inside a method or constructor: the object the running function was
// found on (its "home"); members are looked up from the home's prototype on, and calls keep
// `this`.
struct SuperReference {
    Value this_value;
    ObjectPtr home;
};

// Whether two names are the same without regard to ASCII case.
bool same_name_folded(std::string_view a, std::string_view b);
// Whether two names are the same, with or without regard to ASCII case.
inline bool same_name(std::string_view a, std::string_view b, bool fold_case) {
    return fold_case ? same_name_folded(a, b) : a == b;
}

// A watch on one name (Object.prototype.watch): assignments to it go through `callback`
// (name, old value, new value, user data), which gives the value actually stored.
struct Watch {
    std::string name;
    ObjectPtr callback;
    Value user_data;
    bool running = false;  // a callback's own assignments to the name are not watched again
};

class Object {
  public:
    Object() = default;
    explicit Object(ObjectPtr prototype) : proto(std::move(prototype)) {}

    ObjectPtr proto;  // __proto__

    // Functions: one of the two is set.
    std::shared_ptr<const ScriptFunction> script;
    NativeFunction native;
    // Native constructors that make their own kind of instance (new String, new Array): run by
    // new instead of `native`, with `this` the new instance.
    NativeFunction native_construct;
    // `super`: calling it runs the parent class's constructor.
    std::shared_ptr<const SuperReference> super_reference;
    bool is_function() const {
        return script != nullptr || static_cast<bool>(native) || super_reference != nullptr;
    }

    // Movie clips: the clip this object stands for; detached once the clip is gone.
    ClipHandle clip = kNoClip;
    bool detached = false;
    bool is_clip() const { return clip != kNoClip; }

    // A class's prototype: the interfaces (their constructors) ImplementsOp declared for it.
    std::vector<ObjectPtr> interfaces;

    // Arrays keep "length" one past their highest index.
    bool is_array = false;
    // Boxed primitives (new String("a"), new Number(1)): the value valueOf gives.
    std::optional<Value> primitive;

    // Watched names; empty for nearly every object.
    std::vector<Watch> watches;
    Watch* find_watch(std::string_view name, bool fold_case) {
        for (Watch& watch : watches) {
            if (same_name(watch.name, name, fold_case)) return &watch;
        }
        return nullptr;
    }

    // The collector's mark: equal to the collection's number when reached from the roots.
    std::uint32_t mark = 0;

    // ---- own properties ----
    // `fold_case` compares names without regard to ASCII case (SWF 6 and older movies).
    const Property* find_property(std::string_view name, bool fold_case = false) const;
    Property* find_property(std::string_view name, bool fold_case = false);
    const Value* find_own(std::string_view name, bool fold_case = false) const;
    Value* find_own(std::string_view name, bool fold_case = false);
    // Sets or adds a plain value, keeping the flags of an existing property.
    void set_own(std::string_view name, Value value, bool fold_case = false);
    // Adds or replaces a property with these flags (built-in members, addProperty).
    Property& define_own(std::string_view name, Value value, std::uint8_t flags = 0,
                         bool fold_case = false);
    bool remove_own(std::string_view name, bool fold_case = false);
    // Properties in the order they were first set. Values and flags may be changed through
    // find_property; adding and removing goes through the calls here, which keep the index.
    const std::vector<Property>& own_properties() const { return properties_; }
    // Removes every property `remove` answers true for.
    void remove_own_if(const std::function<bool(const Property&)>& remove);
    std::vector<std::string> own_names() const;
    void clear_own();
    std::size_t own_count() const { return properties_.size(); }

  private:
    Property& append(Property property);
    void rebuild_index();

    // Most objects hold few properties: a vector keeps insertion order and is fast to search.
    // Objects with many (the global object, classes with many methods) also get an index by
    // name, for exact lookups.
    std::vector<Property> properties_;
    struct NameHash {
        using is_transparent = void;  // finds by string_view without making a string
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;
    std::unique_ptr<NameIndex> index_;
};

}  // namespace player::avm1
