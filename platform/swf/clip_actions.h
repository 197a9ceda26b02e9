// The clip actions a PlaceObject2/3 can carry (onClipEvent handlers): which events each
// handler answers and its action bytes. PlaceObject keeps them as raw bytes; players read them
// here.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/swf/result.h"

namespace swf {

// Event bits of a clip action record, as the format numbers them (SWF 6 and later read all
// 32 bits; SWF 5 only the low 16).
enum ClipEventFlag : std::uint32_t {
    kClipEventLoad = 1u << 0,
    kClipEventEnterFrame = 1u << 1,
    kClipEventUnload = 1u << 2,
    kClipEventMouseMove = 1u << 3,
    kClipEventMouseDown = 1u << 4,
    kClipEventMouseUp = 1u << 5,
    kClipEventKeyDown = 1u << 6,
    kClipEventKeyUp = 1u << 7,
    kClipEventData = 1u << 8,
    kClipEventInitialize = 1u << 9,
    kClipEventPress = 1u << 10,
    kClipEventRelease = 1u << 11,
    kClipEventReleaseOutside = 1u << 12,
    kClipEventRollOver = 1u << 13,
    kClipEventRollOut = 1u << 14,
    kClipEventDragOver = 1u << 15,
    kClipEventDragOut = 1u << 16,
    kClipEventKeyPress = 1u << 17,
    kClipEventConstruct = 1u << 18,
};

struct ClipActionRecord {
    std::uint32_t events = 0;   // ClipEventFlag bits
    std::uint8_t key_code = 0;  // the key of a KeyPress handler
    std::vector<std::uint8_t> actions;
    bool operator==(const ClipActionRecord&) const = default;
};

// Reads CLIPACTIONS (the reserved field, the union of all events, the records and the closing
// zero flags). A file may end the list without the closing flags; the records read so far
// count.
Result<std::vector<ClipActionRecord>> read_clip_actions(std::span<const std::uint8_t> bytes,
                                                        std::uint8_t swf_version);

}  // namespace swf
