// Test helper: whether a clip's object holds any of the mouse handlers a script can give it.
#pragma once

#include "platform/player/avm1/runtime.h"

namespace avm1_test {

inline bool has_any_mouse_handler(const player::avm1::Runtime& runtime,
                                  player::avm1::ClipHandle clip) {
    constexpr const char* kMouseHandlers[] = {"onPress",    "onRelease", "onReleaseOutside",
                                              "onRollOver", "onRollOut", "onDragOver",
                                              "onDragOut"};
    for (const char* name : kMouseHandlers) {
        if (runtime.has_handler(clip, name)) return true;
    }
    return false;
}

}  // namespace avm1_test
