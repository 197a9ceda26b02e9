// The heap that owns every script object. Objects refer to each other through plain references
// (ObjectPtr), so cycles such as a function and its prototype cost nothing; the collector marks
// what the interpreter's roots reach and the heap's sweep frees the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/player/avm1/object.h"
#include "platform/player/avm1/value.h"

namespace player::avm1 {

class Heap {
  public:
    Heap() = default;
    ~Heap();
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    // A new object with `prototype` as its __proto__. It stays until a sweep finds it unmarked.
    ObjectPtr make(ObjectPtr prototype);

    // The mark a new marking gives the objects it reaches; no object carries it yet.
    std::uint32_t next_mark() { return ++mark_; }
    // Frees every object whose mark is not `mark`, the newest mark; returns how many it freed.
    std::size_t sweep(std::uint32_t mark);

    // Objects owned, reachable or not.
    std::size_t size() const { return objects_.size(); }

  private:
    std::vector<std::unique_ptr<Object>> objects_;
    std::uint32_t mark_ = 0;
};

}  // namespace player::avm1
