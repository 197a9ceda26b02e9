// Which keys and whether the mouse button an input stream holds down, so that whoever stops the
// stream early can let go of them.
#pragma once

#include <set>
#include <vector>

#include "platform/ui/player_input.h"

namespace recording {

class HeldInput {
  public:
    // Follows one event on its way into the movie.
    void follow(const ui::PlayerInput& input) {
        using Kind = ui::PlayerInput::Kind;
        switch (input.kind) {
            case Kind::KeyDown:
                keys_.insert(input.key_code);
                break;
            case Kind::KeyUp:
                keys_.erase(input.key_code);
                break;
            case Kind::MouseDown:
                button_ = true;
                [[fallthrough]];
            case Kind::MouseMove:
                at_ = input;
                break;
            case Kind::MouseUp:
                button_ = false;
                break;
            case Kind::FocusLost:
                keys_.clear();
                break;
        }
    }
    bool holds_keys() const { return !keys_.empty(); }
    // The key-ups and the mouse release that let go of everything held; afterwards nothing is.
    std::vector<ui::PlayerInput> release_all() {
        using Kind = ui::PlayerInput::Kind;
        std::vector<ui::PlayerInput> releases;
        for (int key : keys_) releases.push_back({Kind::KeyUp, key, 0, 0, 0});
        if (button_) releases.push_back({Kind::MouseUp, 0, 0, at_.x, at_.y});
        keys_.clear();
        button_ = false;
        return releases;
    }

  private:
    std::set<int> keys_;
    bool button_ = false;
    ui::PlayerInput at_;  // where the button went down or last moved
};

}  // namespace recording
