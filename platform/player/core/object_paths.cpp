// Finding display objects by path and measuring them.
#include "platform/player/core/object_paths.h"

namespace player {

namespace {

// Invisible subtrees add nothing. A clip adds only its children, each through to_stage times the
// child's matrix. Drawn characters are boxed by transform_rect, which rounds outwards.
void add_bounds(const Stage& stage, const Instance& instance, const Affine& to_stage,
                swf::Rect& box) {
    if (!instance.visible) return;
    if (instance.is_clip()) {
        for (const auto& [depth, child] : instance.children) {
            add_bounds(stage, *child, to_stage * child->matrix, box);
        }
        return;
    }
    if (auto own = character_bounds(stage.dictionary(), instance.character)) {
        unite(box, transform_rect(to_stage, *own));
    }
}

}  // namespace

// Each dot-separated part is looked up with child_named. An empty part, as in "a..b", matches no
// child. A trailing dot ends the walk, so "a." finds the same instance as "a".
const Instance* find_path(const Stage& stage, std::string_view path) {
    const Instance* at = &stage.root();
    while (at != nullptr && !path.empty()) {
        const std::size_t dot = path.find('.');
        at = at->child_named(path.substr(0, dot));
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return at;
}

// Any invisible ancestor hides the instance. The box starts all zero, which unite treats as empty,
// so the first drawn box is taken whole.
std::optional<swf::Rect> bounds_of(const Stage& stage, std::string_view path) {
    const Instance* instance = find_path(stage, path);
    if (instance == nullptr) return std::nullopt;
    for (const Instance* up = instance; up != nullptr; up = up->parent) {
        if (!up->visible) return std::nullopt;
    }
    swf::Rect box{};
    add_bounds(stage, *instance, stage.to_stage(*instance), box);
    if (is_empty(box)) return std::nullopt;
    return box;
}

// Names are prepended while walking up, and the root itself is never named. The first unnamed
// instance on the way makes the whole result empty.
std::string path_of(const Instance& instance) {
    std::string path;
    for (const Instance* at = &instance; at->parent != nullptr; at = at->parent) {
        if (at->name.empty()) return {};
        path = path.empty() ? at->name : at->name + "." + path;
    }
    return path;
}

// A target reached only through an unnamed instance also yields an empty path.
std::string mouse_target_path(Stage& stage, double x, double y) {
    const Instance* target = stage.mouse_target_at(x, y);
    return target == nullptr ? std::string() : path_of(*target);
}

}  // namespace player
