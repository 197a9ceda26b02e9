// Ownership of script objects: made one at a time, freed together by the sweep.
#include "platform/player/avm1/heap.h"

#include <utility>

namespace player::avm1 {

Heap::~Heap() = default;

ObjectPtr Heap::make(ObjectPtr prototype) {
    objects_.push_back(std::make_unique<Object>(prototype));
    return ObjectPtr(objects_.back().get());
}

std::size_t Heap::sweep(std::uint32_t mark) {
    const std::size_t before = objects_.size();
    // Objects hold no owning references to each other, so freeing one never reaches another:
    // the order does not matter.
    std::erase_if(objects_,
                  [mark](const std::unique_ptr<Object>& object) { return object->mark != mark; });
    return before - objects_.size();
}

}  // namespace player::avm1
