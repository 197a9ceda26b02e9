// Key and mouse input: held-key state for Key.isDown, key listeners, and the mouse press that
// goes to the topmost clip with press/release handlers (or button) under the pointer.
#include "platform/player/core/stage.h"

namespace player {

void Stage::key_down(int key_code, int ascii) {
    if (can_be_held(key_code)) held_keys_.set(static_cast<std::size_t>(key_code));
    last_key_code_ = key_code;
    last_ascii_ = ascii;
    if (engine_ != nullptr) engine_->key_down();
    broadcast_clip_event(ClipEvent::KeyDown, false);
    run_queued_actions();
}

void Stage::key_up(int key_code, int ascii) {
    if (can_be_held(key_code)) held_keys_.reset(static_cast<std::size_t>(key_code));
    last_key_code_ = key_code;
    last_ascii_ = ascii;
    if (engine_ != nullptr) engine_->key_up();
    broadcast_clip_event(ClipEvent::KeyUp, false);
    run_queued_actions();
}

void Stage::forget_held_keys() {
    held_keys_.reset();
}

bool Stage::is_key_down(int key_code) const {
    return can_be_held(key_code) && held_keys_.test(static_cast<std::size_t>(key_code));
}

// ---- hit testing ----

bool Stage::character_hit(swf::CharacterId id, std::uint16_t ratio, const Affine& to_stage,
                          double x, double y) const {
    std::optional<Affine> back = inverse(to_stage);
    if (!back) return false;
    auto [lx, ly] = back->apply(x, y);
    return hit_test_(dictionary_, id, ratio, lx, ly);
}

bool Stage::button_hit(const Instance& button, const Affine& to_stage, double x, double y) const {
    const auto* def = dictionary_.find_as<swf::DefineButton2>(button.character);
    if (def == nullptr) return false;
    for (const swf::ButtonRecord& record : def->records) {
        if (!record.state_hit_test) continue;
        Affine m = to_stage * Affine::from(record.matrix);
        if (character_hit(record.character, 0, m, x, y)) return true;
    }
    return false;
}

bool Stage::subtree_hit(const Instance& instance, const Affine& to_stage, double x,
                        double y) const {
    if (!instance.visible) return false;
    switch (instance.kind) {
        case InstanceKind::Sprite:
            for (auto it = instance.children.rbegin(); it != instance.children.rend(); ++it) {
                const Instance& child = *it->second;
                if (child.clip_depth > 0) continue;  // masks are not part of what is seen
                if (subtree_hit(child, to_stage * child.matrix, x, y)) return true;
            }
            return false;
        case InstanceKind::Button:
            return button_hit(instance, to_stage, x, y);
        default:
            return character_hit(instance.character, instance.ratio, to_stage, x, y);
    }
}

bool Stage::takes_mouse(Instance& clip) {
    if (engine_ == nullptr) return false;
    // A handler for any of the button events, as a clip action or a method, makes a clip act
    // as a button.
    static constexpr ClipEvent kButtonEvents[] = {
        ClipEvent::Press,   ClipEvent::Release,  ClipEvent::ReleaseOutside, ClipEvent::RollOver,
        ClipEvent::RollOut, ClipEvent::DragOver, ClipEvent::DragOut};
    constexpr std::uint32_t kButtonFlags = [] {
        std::uint32_t flags = 0;
        for (ClipEvent event : kButtonEvents) flags |= clip_event_flag(event);
        return flags;
    }();
    if (clip.has_clip_action(kButtonFlags)) return true;
    for (ClipEvent event : kButtonEvents) {
        if (engine_->has_handler(clip, event)) return true;
    }
    return false;
}

Instance* Stage::pick(Instance& clip, const Affine& to_stage, double x, double y) {
    for (auto it = clip.children.rbegin(); it != clip.children.rend(); ++it) {
        Instance& child = *it->second;
        if (!child.visible || child.clip_depth > 0) continue;
        Affine m = to_stage * child.matrix;
        if (child.kind == InstanceKind::Button) {
            if (button_hit(child, m, x, y)) return &child;
        } else if (child.is_clip()) {
            if (takes_mouse(child)) {
                if (subtree_hit(child, m, x, y)) return &child;
            } else if (Instance* inner = pick(child, m, x, y)) {
                return inner;
            }
        }
    }
    return nullptr;
}

Instance* Stage::mouse_target_at(double x, double y) {
    return pick(*root_, root_->matrix, x, y);
}

// ---- mouse events ----
// A button answers with its condition actions, a clip acting as one with its on(...) clip
// actions; both then with their methods (onRollOver...). Both are queued, so that the events of one
// pointer change run in the order they happened.

void Stage::set_button_state(Instance& button, ButtonState state, std::uint16_t condition) {
    if (button.button_state != state) {
        button.button_state = state;
        ++revision_;
    }
    const auto* def = dictionary_.find_as<swf::DefineButton2>(button.character);
    if (def == nullptr || button.parent == nullptr) return;
    for (const swf::ButtonCondAction& action : def->actions) {
        if (action.conditions & condition) queue_actions(*button.parent, action.actions);
    }
}

void Stage::roll(Instance& target, bool over) {
    if (target.kind == InstanceKind::Button) {
        set_button_state(target, over ? ButtonState::Over : ButtonState::Up,
                         over ? swf::kIdleToOverUp : swf::kOverUpToIdle);
    }
    queue_clip_event(target, over ? ClipEvent::RollOver : ClipEvent::RollOut);
}

void Stage::drag(Instance& target, bool over) {
    if (target.kind == InstanceKind::Button) {
        // A push button shows its over look while the pointer is off it with the button down.
        set_button_state(target, over ? ButtonState::Down : ButtonState::Over,
                         over ? swf::kOutDownToOverDown : swf::kOverDownToOutDown);
    }
    queue_clip_event(target, over ? ClipEvent::DragOver : ClipEvent::DragOut);
}

void Stage::mouse_move(double x, double y) {
    const bool moved = x != mouse_x_ || y != mouse_y_;
    mouse_x_ = x;
    mouse_y_ = y;
    if (moved) mouse_event(ClipEvent::MouseMove);
    if (Instance* pressed = find(pressed_)) {
        // While the button is down, only what took the press hears of the pointer.
        const bool over = subtree_hit(*pressed, to_stage(*pressed), x, y);
        if (over != pressed_over_) {
            pressed_over_ = over;
            drag(*pressed, over);
        }
        run_queued_actions();
        return;
    }
    Instance* target = mouse_target_at(x, y);
    const InstanceId now = target != nullptr ? target->id : 0;
    if (now != hovered_) {
        if (Instance* old = find(hovered_)) roll(*old, false);
        hovered_ = now;
        if (target != nullptr) roll(*target, true);
    }
    run_queued_actions();
}

void Stage::mouse_event(ClipEvent event) {
    if (engine_ == nullptr) return;
    broadcast_clip_event(event, true);
    engine_->mouse_listeners(event);
}

void Stage::mouse_down(double x, double y) {
    mouse_move(x, y);
    mouse_event(ClipEvent::MouseDown);
    Instance* target = mouse_target_at(x, y);
    if (target == nullptr) return;
    pressed_ = target->id;
    pressed_over_ = true;
    if (target->kind == InstanceKind::Button) {
        set_button_state(*target, ButtonState::Down, swf::kOverUpToOverDown);
    }
    queue_clip_event(*target, ClipEvent::Press);
    run_queued_actions();
}

void Stage::mouse_up(double x, double y) {
    mouse_move(x, y);  // the pointer got there (dragging off what it pressed) before the release
    mouse_event(ClipEvent::MouseUp);
    Instance* pressed = find(pressed_);
    pressed_ = 0;
    if (pressed == nullptr) {
        mouse_move(x, y);
        return;
    }
    const bool over = subtree_hit(*pressed, to_stage(*pressed), x, y);
    if (pressed->kind == InstanceKind::Button) {
        if (over) {
            set_button_state(*pressed, ButtonState::Over, swf::kOverDownToOverUp);
        } else {
            set_button_state(*pressed, ButtonState::Up, swf::kOutDownToIdle);
        }
    }
    queue_clip_event(*pressed, over ? ClipEvent::Release : ClipEvent::ReleaseOutside);
    // Released over it, the pointer is still on it: no new roll-over. Released outside, the
    // drag-out already stood for the roll-out.
    hovered_ = over ? pressed->id : 0;
    run_queued_actions();
    mouse_move(x, y);
}

}  // namespace player
