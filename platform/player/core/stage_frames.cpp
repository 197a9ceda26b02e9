// Entering frames: applying a frame's placements and removals, queueing its scripts, starting
// its sounds, and rebuilding a clip's display list for a go-to.
#include <optional>

#include "platform/player/core/stage.h"

namespace player {

namespace {

// Clips nested deeper than this are refused: a sprite that contains itself would otherwise
// recurse without end.
constexpr int kMaxNesting = 64;

std::optional<InstanceKind> kind_of(const swf::Tag& tag) {
    if (tag.is<swf::DefineShape>()) return InstanceKind::Shape;
    if (tag.is<swf::DefineMorphShape>()) return InstanceKind::MorphShape;
    if (tag.is<swf::DefineText>()) return InstanceKind::Text;
    if (tag.is<swf::DefineEditText>()) return InstanceKind::EditText;
    if (tag.is<swf::DefineButton2>()) return InstanceKind::Button;
    if (tag.is<swf::DefineSprite>()) return InstanceKind::Sprite;
    return std::nullopt;
}

}  // namespace

// What a depth holds after folding a timeline's placements up to some frame.
struct Stage::PlaceState {
    swf::CharacterId character = 0;
    std::optional<swf::Matrix> matrix;
    std::optional<swf::ColorTransform> color;
    std::optional<std::uint16_t> ratio;
    std::optional<std::string> name;
    std::optional<swf::Depth> clip_depth;
    const swf::PlaceObject* placed_by = nullptr;  // the placement that made it: clip actions

    void take(const swf::PlaceObject& p) {
        if (p.matrix) matrix = p.matrix;
        if (p.color_transform) color = p.color_transform;
        if (p.ratio) ratio = p.ratio;
        if (p.name) name = p.name;
        if (p.clip_depth) clip_depth = p.clip_depth;
    }
};

// Moves one frame forward and applies that frame's tags in full, both display changes and effects.
// The revision grows even when the frame has no tags, because the frame number itself changed.
void Stage::enter_next_frame(Instance& clip) {
    clip.current_frame = static_cast<std::uint16_t>(clip.current_frame + 1);
    run_frame_control_tags(clip, clip.current_frame, true, true);
    ++revision_;
}

// `display` controls placements and removals; `effects` controls scripts, init actions, script
// limits and sounds. rebuild_to_frame passes display false because it has already built the
// display list itself.
void Stage::run_frame_control_tags(Instance& clip, std::uint16_t frame, bool display,
                                   bool effects) {
    // The timeline outlives this loop even if a placement replaces nothing of it.
    std::shared_ptr<const Timeline> timeline = clip.timeline;
    // `frame` is 1-based. With 3 frames loaded, frame 4 or frame 0 returns here, before
    // frame_front_ is touched.
    if (frame == 0 || frame > timeline->frames_loaded()) return;
    InstanceId clip_id = clip.id;
    // Unload events and init actions run before the frame's other actions, whatever order the
    // tags come in.
    const std::optional<std::size_t> outer_front = frame_front_;
    // Entries put in with queue_at_frame_front during this frame go in at this index, in order,
    // ahead of the DoAction blocks that queue_actions appends at the back. For example, with 2
    // entries already queued the front is 2; a DoAction is appended at index 2, then an unload is
    // inserted at index 2 and the front becomes 3, so the unload runs first.
    frame_front_ = queue_.size();
    // The guard puts back the outer frame's front on every exit, including the early return below.
    // It also covers nested calls: a new child's first frame is entered from inside its parent's
    // placement, and that call overwrites frame_front_.
    struct RestoreFront {
        std::optional<std::size_t>& front;
        std::optional<std::size_t> saved;
        ~RestoreFront() { front = saved; }
    } restore{frame_front_, outer_front};
    for (const swf::Tag* tag : timeline->frames[frame - 1]) {
        // Each tag is applied only while the clip is still live. It is looked up by id because the
        // reference cannot show whether the clip has left live_.
        if (find(clip_id) == nullptr) return;
        if (const auto* placement = tag->get<swf::PlaceObject>()) {
            if (display) place(clip, *placement);
        } else if (const auto* removal = tag->get<swf::RemoveObject>()) {
            if (display) remove_child(clip, removal->depth);
        } else if (const auto* action = tag->get<swf::DoAction>()) {
            // DoAction blocks go to the back of the queue, so they run in tag order after this
            // frame's front entries.
            if (effects) queue_actions(clip, action->actions);
        } else if (const auto* init = tag->get<swf::DoInitAction>()) {
            // Once per sprite for the movie's life, the first time its frame is reached.
            if (effects && engine_ != nullptr && !init->actions.empty() &&
                init_actions_run_.insert(init->sprite_id).second) {
                // The block is queued against the clip whose frame holds the tag, not against the
                // sprite named by sprite_id.
                queue_at_frame_front({clip.id, init->actions, std::nullopt});
            }
        } else if (const auto* unknown = tag->get<swf::UnknownTag>()) {
            // ScriptLimits arrives as an unknown tag and is recognised only by its code.
            if (effects && unknown->code == kScriptLimitsCode) apply_script_limits(unknown->body);
        } else if (const auto* start = tag->get<swf::StartSound>()) {
            // Sounds start at once, while the frame's scripts still wait in the queue.
            if (effects) start_sound(*start);
        }
    }
}

void Stage::apply_script_limits(std::span<const std::uint8_t> body) {
    // MaxRecursionDepth and ScriptTimeoutSeconds, both 16-bit little-endian.
    if (engine_ == nullptr) return;
    // A body shorter than 4 bytes is logged and dropped; bytes past the fourth are ignored.
    if (body.size() < 4) {
        log("ScriptLimits tag of " + std::to_string(body.size()) + " bytes ignored");
        return;
    }
    // `<<` binds tighter than `|`, so the low byte comes first. Bytes 0x00, 0x01 give 256, and
    // each value lies in 0..65535.
    const int depth = body[0] | body[1] << 8;
    const int seconds = body[2] | body[3] << 8;
    engine_->set_script_limits(depth, seconds);
}

// The play state is set before any check, so even a clip with no loaded frames, or a go-to to the
// frame already shown, changes `playing`.
void Stage::goto_frame(Instance& clip, int frame, bool play_on) {
    if (!clip.is_clip()) return;
    clip.playing = play_on;
    std::uint16_t loaded = clip.timeline->frames_loaded();
    if (loaded == 0) return;
    // Clamping to the loaded range: with 5 frames loaded, frame 9 becomes 5, and frame 0 or -3
    // becomes 1.
    int target = frame < 1 ? 1 : (frame > loaded ? loaded : frame);
    if (target == clip.current_frame) return;
    // Exactly one frame ahead takes the normal path, which keeps instances and applies that
    // frame's tags. Any other target, backward ones included, rebuilds the list from frame 1.
    if (target == clip.current_frame + 1) {
        enter_next_frame(clip);
    } else {
        rebuild_to_frame(clip, static_cast<std::uint16_t>(target));
    }
}

void Stage::rebuild_to_frame(Instance& clip, std::uint16_t frame) {
    std::shared_ptr<const Timeline> timeline = clip.timeline;
    std::map<swf::Depth, PlaceState> wanted;
    // `f` is a 0-based frame index, so a target of 3 folds indices 0, 1 and 2. The fold stops at
    // the frames loaded.
    for (std::uint16_t f = 0; f < frame && f < timeline->frames_loaded(); ++f) {
        for (const swf::Tag* tag : timeline->frames[f]) {
            if (const auto* p = tag->get<swf::PlaceObject>()) {
                auto it = wanted.find(p->depth);
                // A placement that is not a move and names no character is skipped. One that names
                // a character starts the depth over, discarding any fields folded in earlier.
                if (!p->move) {
                    if (!p->character) continue;
                    PlaceState fresh;
                    fresh.character = *p->character;
                    fresh.placed_by = p;
                    fresh.take(*p);
                    wanted[p->depth] = std::move(fresh);
                } else if (it != wanted.end()) {
                    if (p->character) it->second.character = *p->character;
                    it->second.take(*p);
                } else if (p->character) {
                    PlaceState fresh;
                    fresh.character = *p->character;
                    fresh.placed_by = p;
                    fresh.take(*p);
                    wanted[p->depth] = std::move(fresh);
                }
            } else if (const auto* r = tag->get<swf::RemoveObject>()) {
                wanted.erase(r->depth);
            }
        }
    }

    // `wanted` holds the whole folded state, so fields it lacks reset to identity or zero. A name
    // is only ever set, never cleared, so an existing name survives.
    auto apply = [](Instance& child, const PlaceState& state) {
        child.matrix = state.matrix ? Affine::from(*state.matrix) : Affine{};
        child.color = state.color ? ColorXform::from(*state.color) : ColorXform{};
        child.ratio = state.ratio.value_or(0);
        child.clip_depth = state.clip_depth.value_or(0);
        if (state.name) child.name = *state.name;
    };

    // Keep what stays, drop what goes or changed character.
    std::vector<swf::Depth> depths;
    // The depths are copied first because remove_child erases from `children` during the loop.
    for (const auto& [depth, child] : clip.children) depths.push_back(depth);
    for (swf::Depth depth : depths) {
        Instance* child = clip.child_at(depth);
        auto it = wanted.find(depth);
        // A timeline child that is no longer wanted, or that now wants another character, is
        // removed. A script-made child is removed only when the folded state claims its depth. A
        // script-made child whose character still matches keeps its own transform.
        if (it == wanted.end() || it->second.character != child->character) {
            if (child->placed_by_timeline || it != wanted.end()) remove_child(clip, depth);
        } else if (child->placed_by_timeline) {
            apply(*child, it->second);
        }
    }

    clip.current_frame = frame;
    std::vector<InstanceId> new_clips;
    for (const auto& [depth, state] : wanted) {
        // Depths kept above are skipped, so surviving instances keep their identity and their
        // script state.
        if (clip.child_at(depth) != nullptr) continue;
        Instance* child = create_child(clip, depth, state.character);
        if (child == nullptr) continue;
        apply(*child, state);
        name_if_unnamed(*child);
        if (!child->is_clip()) continue;
        if (state.placed_by != nullptr) take_clip_actions(*child, state.placed_by->clip_actions);
        queue_construct(*child);
        // Ids are kept rather than pointers, and each is looked up again below before use.
        new_clips.push_back(child->id);
    }
    // The target frame's scripts and sounds, then the first frames of the clips it created.
    run_frame_control_tags(clip, frame, false, true);
    for (InstanceId id : new_clips) {
        if (Instance* child = find(id)) {
            enter_first_frame_of_new_clip(*child);
            queue_load(*child);
        }
    }
    ++revision_;
}

void Stage::place(Instance& clip, const swf::PlaceObject& p) {
    Instance* existing = clip.child_at(p.depth);
    Instance* target = nullptr;
    bool fresh = false;
    if (!p.move || existing == nullptr) {
        // A move onto an empty depth with no character places nothing.
        if (!p.character) return;  // a move of an empty depth
        if (existing != nullptr) remove_child(clip, p.depth);
        target = create_child(clip, p.depth, *p.character);
        fresh = true;
    } else {
        target = existing;
        if (p.character && *p.character != existing->character) {
            const swf::Tag* tag = dictionary_.find(*p.character);
            std::optional<InstanceKind> kind = tag ? kind_of(*tag) : std::nullopt;
            if (!kind) {
                log("cannot place character " + std::to_string(*p.character) + " at depth " +
                    std::to_string(p.depth));
                return;
            }
            // An in-place swap happens only when neither the old nor the new character is a clip
            // or a button. For example, a shape changed into a morph shape keeps its instance id.
            bool simple = *kind != InstanceKind::Sprite && *kind != InstanceKind::Button &&
                          !existing->is_clip() && existing->kind != InstanceKind::Button;
            if (simple) {
                // A drawn character changes its look in place and keeps its placement.
                existing->character = *p.character;
                existing->kind = *kind;
            } else {
                // The old placement is copied out before remove_child, since `existing` must not
                // be used once it has left the tree.
                Instance old = Instance{};
                old.matrix = existing->matrix;
                old.color = existing->color;
                old.ratio = existing->ratio;
                old.name = existing->name;
                old.clip_depth = existing->clip_depth;
                remove_child(clip, p.depth);
                target = create_child(clip, p.depth, *p.character);
                if (target != nullptr) {
                    target->matrix = old.matrix;
                    target->color = old.color;
                    target->ratio = old.ratio;
                    target->name = old.name;
                    target->clip_depth = old.clip_depth;
                }
                fresh = true;
            }
        }
    }
    if (target == nullptr) return;
    // The matrix is applied only to new or timeline-placed instances, so a script-attached clip
    // keeps its own matrix while the other fields still apply.
    if (p.matrix && (fresh || target->placed_by_timeline)) target->matrix = Affine::from(*p.matrix);
    if (p.color_transform) target->color = ColorXform::from(*p.color_transform);
    if (p.ratio) target->ratio = *p.ratio;
    if (p.name) target->name = *p.name;
    // Naming comes after `p.name`, so a placement's own name wins and the counter moves only for
    // unnamed instances.
    if (fresh) name_if_unnamed(*target);
    if (p.clip_depth) target->clip_depth = *p.clip_depth;
    ++revision_;
    // The new clip starts only after every field and the revision are set, so its first frame and
    // handlers see the finished placement.
    if (fresh && target->is_clip()) start_new_clip(*target, p.clip_actions);
}

void Stage::start_new_clip(Instance& clip,
                           const std::optional<std::vector<std::uint8_t>>& clip_actions) {
    // The handlers are read first so that the Construct and Load events queued next can find them.
    take_clip_actions(clip, clip_actions);
    queue_construct(clip);
    enter_first_frame_of_new_clip(clip);
    queue_load(clip);
}

void Stage::take_clip_actions(Instance& clip,
                              const std::optional<std::vector<std::uint8_t>>& clip_actions) {
    if (!clip_actions) return;
    // The record layout depends on the SWF version. If reading fails, it is logged and the clip is
    // still placed, with no handlers.
    auto records = swf::read_clip_actions(*clip_actions, version_);
    if (records.ok()) {
        clip.clip_actions =
            std::make_shared<const std::vector<swf::ClipActionRecord>>(std::move(*records));
    } else {
        log("clip actions of " + clip.path() + " not read: " + records.error().describe());
    }
}

void Stage::queue_construct(Instance& clip) {
    // Its class (a constructor registered for its exported name) comes first: the frame's
    // scripts and onLoad already see the clip as an instance of it.
    if (engine_ != nullptr) {
        queue_clip_event(clip, ClipEvent::Construct);
    }
}

void Stage::queue_load(Instance& clip) {
    queue_clip_event(clip, ClipEvent::Load);
}

Instance* Stage::attach_clip(Instance& parent, swf::CharacterId character, std::string name,
                             swf::Depth depth) {
    // Only sprite characters can be attached; anything else returns nullptr and leaves the depth
    // untouched.
    if (dictionary_.find_as<swf::DefineSprite>(character) == nullptr) return nullptr;
    remove_child(parent, depth);
    Instance* clip = create_child(parent, depth, character);
    if (clip == nullptr) return nullptr;
    clip->name = std::move(name);
    clip->placed_by_timeline = false;  // the timeline's go-tos leave it alone
    enter_first_frame_of_new_clip(*clip);
    queue_load(*clip);
    return clip;
}

bool Stage::remove_by_script(Instance& clip) {
    // A clip without a parent (the root, or a subtree cut loose) cannot be removed here, and
    // neither can one below the script depth range, which belongs to the timeline.
    if (clip.parent == nullptr || clip.depth < kScriptDepthBase) return false;
    if (clip.parent->child_at(clip.depth) != &clip) return false;  // already left the tree
    remove_child(*clip.parent, clip.depth);
    return true;
}

void Stage::name_if_unnamed(Instance& instance) {
    // Scripts see unnamed clips and buttons as "instance1", "instance2"... in the order they
    // were made.
    if (!instance.name.empty()) return;
    if (!instance.is_clip() && instance.kind != InstanceKind::Button) return;
    // The counter is stage-wide and pre-incremented, so the first unnamed instance is "instance1".
    instance.name = "instance" + std::to_string(++unnamed_instances_);
}

Instance* Stage::create_child(Instance& parent, swf::Depth depth, swf::CharacterId character) {
    const swf::Tag* tag = dictionary_.find(character);
    std::optional<InstanceKind> kind = tag ? kind_of(*tag) : std::nullopt;
    if (!kind) {
        log("cannot place character " + std::to_string(character) + " at depth " +
            std::to_string(depth) + (tag ? ": not a displayable character" : ": not defined"));
        return nullptr;
    }
    int nesting = 0;
    // Counts the parent and all its ancestors. A child of the root counts 1, and placement is
    // refused past 64.
    for (const Instance* up = &parent; up != nullptr; up = up->parent) ++nesting;
    if (nesting > kMaxNesting) {
        log("clips nested deeper than " + std::to_string(kMaxNesting) + " levels; character " +
            std::to_string(character) + " not placed");
        return nullptr;
    }
    auto child = std::make_unique<Instance>();
    child->kind = *kind;
    child->id = next_id_++;
    child->character = character;
    child->depth = depth;
    child->parent = &parent;
    child->created_in_tick = tick_count_;
    if (*kind == InstanceKind::Sprite) {
        // Instances of one sprite share a timeline. It is rebuilt when the cached one was made
        // from a different tag object than the dictionary now returns.
        auto& cached = sprite_timelines_[character];
        if (!cached || cached->owners.empty() || cached->owners.front().get() != tag) {
            // The dictionary owns the tag for the stage's whole life: refer to it, do not own.
            cached = Timeline::from_sprite(
                std::shared_ptr<const swf::Tag>(std::shared_ptr<void>(), tag));
        }
        child->timeline = cached;
        // Only sprites get a timeline here, and they start out playing.
        child->playing = true;
    }
    Instance* raw = child.get();
    // Assigning here destroys anything still stored at this depth, which is why callers call
    // remove_child first.
    parent.children[depth] = std::move(child);
    live_[raw->id] = raw;
    ++revision_;
    return raw;
}

void Stage::enter_first_frame_of_new_clip(Instance& clip) {
    // A clip whose first frame has already been entered is left alone. One with no frames loaded
    // stays at frame 0 until step enters its frame 1 once it loads.
    if (clip.timeline->frames_loaded() == 0 || clip.current_frame != 0) return;
    clip.current_frame = 1;
    run_frame_control_tags(clip, 1, true, true);
}

void Stage::stop_sounds() {
    // Does nothing when no sound output is set.
    if (sound_ != nullptr) sound_->stop_all();
}

void Stage::start_sound(const swf::StartSound& start) {
    // Does nothing when no sound output is set.
    if (sound_ != nullptr) sound_->start_sound(start.sound_id, start.info);
}

}  // namespace player
