// The collector: script objects refer to each other freely (every function and its prototype
// form a cycle), so reference counts alone never free them. Between runs, every object the
// roots reach is marked; the others have their references cut, which frees them and whatever
// only they held.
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
            for (const ObjectPtr& interface : object->interfaces) reach(interface);
            for (const Watch& watch : object->watches) {
                reach(watch.callback);
                reach(watch.user_data);
            }
            if (object->super_reference) {
                reach(object->super_reference->this_value);
                reach(object->super_reference->home);
            }
            if (object->script) {
                for (const ObjectPtr& scope : object->script->scope) reach(scope);
            }
        }
    }

  private:
    std::uint32_t mark_;
    std::vector<const Object*> pending_;
};

}  // namespace

void Interpreter::collect_garbage() {
    if (entry_depth_ != 0) return;  // a run's frames hold objects the roots do not show
    Marker marker(++collection_mark_);
    for (const ObjectPtr& root :
         {global_, object_prototype_, function_prototype_, movie_clip_prototype_, array_prototype_,
          string_prototype_, number_prototype_, boolean_prototype_}) {
        marker.reach(root);
    }
    for (const auto& [clip, object] : clips_) marker.reach(object);
    for (const ObjectPtr& listener : key_listeners_) marker.reach(listener);
    for (const ObjectPtr& listener : mouse_listeners_) marker.reach(listener);
    marker.reach(pending_home_);
    marker.drain();

    // Cut first, release after: freeing an object while others are still being cut would
    // free objects this loop has yet to visit through their weak entries.
    std::vector<ObjectPtr> unreachable;
    for (const auto& weak : every_object_) {
        ObjectPtr object = weak.lock();
        if (object && object->mark != collection_mark_) unreachable.push_back(std::move(object));
    }
    for (const ObjectPtr& object : unreachable) {
        object->clear_own();
        object->proto.reset();
        object->script.reset();
        object->primitive.reset();
        object->interfaces.clear();
        object->watches.clear();
        object->super_reference.reset();
    }
    unreachable.clear();
    std::erase_if(every_object_, [](const auto& weak) { return weak.expired(); });
    allocated_since_collection_ = 0;
    collect_after_ = std::max<std::size_t>(4096, every_object_.size());
}

}  // namespace player::avm1
