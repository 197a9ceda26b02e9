// Input events between the two layers: the same kinds and fields under the host's names.
#include "platform/ui/input_conversion.h"

#include <array>
#include <utility>

namespace ui {

namespace {

using Kind = PlayerInput::Kind;
using PlayerKind = player::Input::Kind;

// Each row pairs a host kind with the player's kind of the same name; both conversions scan this
// one table in opposite directions, so a new kind needs only a new row.
constexpr std::array<std::pair<Kind, PlayerKind>, 5> kKinds = {{
    {Kind::kKeyDown, PlayerKind::KeyDown},
    {Kind::kKeyUp, PlayerKind::KeyUp},
    {Kind::kMouseDown, PlayerKind::MouseDown},
    {Kind::kMouseUp, PlayerKind::MouseUp},
    {Kind::kMouseMove, PlayerKind::MouseMove},
}};

}  // namespace

player::Input to_player(const PlayerInput& input) {
    // A kind missing from the table falls back to a mouse move; otherwise the loop leaves the kind
    // of its one matching row.
    PlayerKind kind = PlayerKind::MouseMove;
    for (const auto& [ours, theirs] : kKinds) {
        if (ours == input.kind) kind = theirs;
    }
    return {kind, input.key_code, input.character, input.x, input.y};
}

PlayerInput from_player(const player::Input& input) {
    Kind kind = Kind::kMouseMove;
    for (const auto& [ours, theirs] : kKinds) {
        if (theirs == input.kind) kind = ours;
    }
    return {kind, input.key_code, input.ascii, input.x, input.y};
}

}  // namespace ui
