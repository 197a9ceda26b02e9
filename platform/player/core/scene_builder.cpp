// Walks the display-list tree to the flat draw list, and compares two draw lists.
#include "platform/player/core/scene_builder.h"

#include <algorithm>

#include "platform/player/core/geometry.h"

namespace player {

namespace {

// Appends DrawItems to the scene in paint order and composes each parent's matrix and color
// transform into its descendants. It holds references, so it must not outlive the stage or the
// scene it was built with.
class Flattener {
  public:
    Flattener(Stage& stage, Scene& scene) : stage_(stage), scene_(scene) {}

    // Children are drawn in the order clip.children yields them. A child with clip_depth > 0 is a
    // mask: its shape goes between BeginMask and EndMaskShape, and its clip_depth stays open until
    // a later child lies deeper. Example: a mask at depth 2 with clip_depth 5 clips the children
    // at depths 3, 4 and 5; the child at depth 6 first gets an EndMask.
    void children(const Instance& clip, const Affine& m, const ColorXform& cx) {
        std::vector<swf::Depth> open_masks;
        for (const auto& [depth, child] : clip.children) {
            // Open masks form a stack, so nested masks close innermost first, one EndMask each.
            while (!open_masks.empty() && depth > open_masks.back()) {
                push(DrawItem::Kind::EndMask);
                open_masks.pop_back();
            }
            // A mask is drawn whatever its visible flag says; only plain children are skipped when
            // invisible.
            if (child->clip_depth > 0) {
                push(DrawItem::Kind::BeginMask);
                instance(*child, m, cx);
                push(DrawItem::Kind::EndMaskShape);
                open_masks.push_back(child->clip_depth);
            } else if (child->visible) {
                instance(*child, m, cx);
            }
        }
        // Masks still open after the last child close here, so every clip's brackets balance on
        // their own.
        while (!open_masks.empty()) {
            push(DrawItem::Kind::EndMask);
            open_masks.pop_back();
        }
    }

  private:
    // The parent transform is applied outside the instance's own (parent * own). Sprites recurse
    // into their children, buttons expand into their records, and every other kind becomes one
    // Character item.
    void instance(const Instance& inst, const Affine& parent_m, const ColorXform& parent_cx) {
        Affine m = parent_m * inst.matrix;
        ColorXform cx = parent_cx * inst.color;
        switch (inst.kind) {
            case InstanceKind::Sprite:
                children(inst, m, cx);
                return;
            case InstanceKind::Button:
                button(inst, m, cx);
                return;
            case InstanceKind::EditText: {
                // Edit texts always carry ratio 0 and the text they show now.
                DrawItem item = character(inst.character, m, cx, 0);
                item.text = edit_text(inst);
                scene_.items.push_back(std::move(item));
                return;
            }
            default:
                scene_.items.push_back(character(inst.character, m, cx, inst.ratio));
                return;
        }
    }

    // An unknown button character draws nothing. States other than Up and Over select state_down
    // records. stable_sort keeps records of equal depth in their definition order.
    void button(const Instance& inst, const Affine& m, const ColorXform& cx) {
        const auto* def = stage_.dictionary().find_as<swf::DefineButton2>(inst.character);
        if (def == nullptr) return;
        std::vector<const swf::ButtonRecord*> shown;
        for (const swf::ButtonRecord& record : def->records) {
            bool on = inst.button_state == ButtonState::Up     ? record.state_up
                      : inst.button_state == ButtonState::Over ? record.state_over
                                                               : record.state_down;
            if (on) shown.push_back(&record);
        }
        std::stable_sort(shown.begin(), shown.end(),
                         [](auto* a, auto* b) { return a->depth < b->depth; });
        for (const swf::ButtonRecord* record : shown) {
            const swf::Tag* tag = stage_.dictionary().find(record->character);
            // Sprites and buttons nested in a button record are skipped, as are ids the dictionary
            // lacks.
            if (tag == nullptr || tag->is<swf::DefineSprite>() || tag->is<swf::DefineButton2>()) {
                continue;  // buttons here show drawn characters only
            }
            // The record's own matrix and color transform go inside the button's.
            scene_.items.push_back(character(record->character, m * Affine::from(record->matrix),
                                             cx * ColorXform::from(record->color_transform), 0));
        }
    }

    // The variable's current text is used only when the field names a variable, an engine exists
    // and the instance has a parent timeline. An undefined variable falls back to the initial
    // text, and that falls back to an empty string.
    std::string edit_text(const Instance& inst) {
        const auto* def = stage_.dictionary().find_as<swf::DefineEditText>(inst.character);
        if (def == nullptr) return {};
        ScriptEngine* engine = stage_.script_engine();
        if (!def->variable_name.empty() && engine != nullptr && inst.parent != nullptr) {
            if (auto value = engine->variable_text(*inst.parent, def->variable_name)) {
                return *value;
            }
        }
        return def->initial_text.value_or(std::string{});
    }

    static DrawItem character(swf::CharacterId id, const Affine& m, const ColorXform& cx,
                              std::uint16_t ratio) {
        DrawItem item;
        item.kind = DrawItem::Kind::Character;
        item.character = id;
        item.transform = m;
        item.color = cx;
        item.ratio = ratio;
        return item;
    }

    // Marker items keep default fields, so same_item treats two markers of one kind as equal.
    void push(DrawItem::Kind kind) {
        DrawItem item;
        item.kind = kind;
        scene_.items.push_back(std::move(item));
    }

    Stage& stage_;
    Scene& scene_;
};

// Items are equal only when every field a renderer reads matches.
bool same_item(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.character == b.character && a.transform == b.transform &&
           a.color == b.color && a.ratio == b.ratio && a.text == b.text;
}

// A margin around every changed box for antialiased edges (twips).
constexpr swf::Twips kEdgeMargin = 40;

}  // namespace

// The root itself never goes through instance(): its matrix and color become the parent transform
// of its children, and its kind and visible flag are not consulted.
Scene build_scene(Stage& stage, const swf::Rect& frame, swf::Rgba background) {
    Scene scene;
    scene.background = background;
    scene.stage = frame;
    Flattener(stage, scene).children(stage.root(), stage.root().matrix, stage.root().color);
    return scene;
}

// Strips the longest common prefix (head) and suffix (tail). The tail loop stops at the sizes
// minus head, so the two never overlap. Example: before [A,B,C,D] and after [A,X,D] give head 1
// and tail 1, so the boxes of B, C and X are united.
swf::Rect changed_area(const Scene& before, const Scene& after, const Dictionary& dictionary) {
    if (!(before.background == after.background) || !(before.stage == after.stage)) {
        return after.stage;
    }
    const auto& a = before.items;
    const auto& b = after.items;
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && same_item(a[head], b[head])) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           same_item(a[a.size() - 1 - tail], b[b.size() - 1 - tail])) {
        ++tail;
    }
    // The area starts empty and grows only through unite.
    swf::Rect area{};
    auto add = [&](const DrawItem& item) {
        // Mask markers and characters without known bounds add no box.
        if (item.kind != DrawItem::Kind::Character) return;
        auto bounds = character_bounds(dictionary, item.character);
        if (!bounds) return;
        swf::Rect box = transform_rect(item.transform, *bounds);
        box.x_min -= kEdgeMargin;
        box.y_min -= kEdgeMargin;
        box.x_max += kEdgeMargin;
        box.y_max += kEdgeMargin;
        unite(area, box);
    };
    // Both the old and the new differing ranges count: what disappeared and what appeared both
    // need repainting.
    for (std::size_t i = head; i < a.size() - tail; ++i) add(a[i]);
    for (std::size_t i = head; i < b.size() - tail; ++i) add(b[i]);
    // Mask brackets that changed alone (an emptied mask) still change what they clipped.
    if (is_empty(area) && (a.size() != b.size() || head < a.size())) return after.stage;
    // An empty area here means the two lists were equal.
    return area;
}

}  // namespace player
