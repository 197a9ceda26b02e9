// The collector: script objects refer to each other freely (every function and its prototype
// form a cycle), so only reachability decides what lives. A collection marks every object the
// roots reach (the global object, built-in prototypes, clips, listeners and every running frame)
// and the heap frees the rest. It runs between runs and, when enough objects were made, at a
// safe point within a run (see pinned_ in interpreter.h).
#include <algorithm>
#include <cassert>

#include "platform/player/avm1/frame.h"
#include "platform/player/avm1/interpreter.h"

namespace player::avm1 {
namespace {

class Marker {
  public:
    explicit Marker(std::uint32_t mark) : mark_(mark) {}

    void reach(const ObjectPtr& object) {
        if (object && object->mark != mark_) {
            object->mark = mark_;
            pending_.push_back(object.get());
        }
    }
    void reach(const Value& value) {
        if (value.is_object()) reach(value.object());
    }
    template <class Range>
    void reach_all(const Range& range) {
        for (const auto& item : range) reach(item);
    }

    // Marks everything reachable from what was reached so far. A list of pending objects
    // instead of recursion: chains of objects may be longer than the native stack is deep.
    void drain() {
        while (!pending_.empty()) {
            const Object* object = pending_.back();
            pending_.pop_back();
            reach(object->proto);
            for (const Property& property : object->own_properties()) {
                reach(property.value);
                reach(property.getter);
                reach(property.setter);
            }
            if (object->primitive) reach(*object->primitive);
            reach_all(object->interfaces);
            for (const Watch& watch : object->watches) {
                reach(watch.callback);
                reach(watch.user_data);
            }
            if (object->super_reference) {
                reach(object->super_reference->this_value);
                reach(object->super_reference->home);
            }
            if (object->script) reach_all(object->script->scope);
        }
    }

  private:
    std::uint32_t mark_;
    std::vector<const Object*> pending_;
};

}  // namespace

void Interpreter::collect_garbage() {
    // Within a run only a safe point of the action loop may collect; a host callback is none.
    if (entry_depth_ == 0) collect();
}

void Interpreter::collect() {
    assert(pinned_ == 0 && "a collection while C++ code holds objects the roots do not show");
    const std::uint32_t mark = heap_.next_mark();
    Marker marker(mark);
    for (const ObjectPtr& root :
         {global_, object_prototype_, function_prototype_, movie_clip_prototype_, array_prototype_,
          string_prototype_, number_prototype_, boolean_prototype_, pending_home_,
          registered_classes_, button_prototype_}) {
        marker.reach(root);
    }
    for (const auto& [clip, object] : clips_) marker.reach(object);
    marker.reach_all(key_listeners_);
    marker.reach_all(mouse_listeners_);
    for (const Frame* frame = innermost_frame_; frame; frame = frame->outer) {
        marker.reach_all(frame->stack);
        marker.reach_all(frame->registers);
        marker.reach_all(frame->scope);
        marker.reach_all(frame->kept);
        marker.reach(frame->locals);
        marker.reach(frame->timeline);
        marker.reach(frame->this_value);
        marker.reach(frame->home);
        marker.reach(frame->function);
    }
    marker.drain();
    heap_.sweep(mark);
    schedule_collection();
}

void Interpreter::schedule_collection() {
    allocated_since_collection_ = 0;
    collect_after_ = limits_.collection_interval != 0 ? limits_.collection_interval
                                                      : std::max<std::size_t>(4096, heap_.size());
}

void Interpreter::count_allocation() {
    // Due now: the next safe point collects (a pinned stretch hands it on when it ends).
    if (++allocated_since_collection_ >= collect_after_ && pinned_ == 0) next_limit_check_ = 0;
}

}  // namespace player::avm1
