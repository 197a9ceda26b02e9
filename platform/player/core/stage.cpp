// The stage's life: the root clip, ticks, the script queue and instance bookkeeping.
#include "platform/player/core/stage.h"

#include <algorithm>
#include <unordered_set>

namespace player {

namespace {
// A script that keeps queueing more scripts is cut off after this many blocks in one event.
constexpr int kMaxQueuedBlocksPerDrain = 100000;
}  // namespace

Stage::Stage(const Dictionary& dictionary) : dictionary_(dictionary) {
    root_ = std::make_unique<Instance>();
    root_->kind = InstanceKind::Sprite;
    root_->id = next_id_++;
    root_->timeline = std::make_shared<Timeline>();
    live_[root_->id] = root_.get();
}

Stage::~Stage() = default;

void Stage::set_root_timeline(std::shared_ptr<const Timeline> timeline) {
    root_->timeline = std::move(timeline);
}

void Stage::add_exports(std::span<const std::uint8_t> body) {
    if (auto problem = exports_.add(body, version_)) log(*problem);
}

Instance* Stage::find(InstanceId id) const {
    auto it = live_.find(id);
    return it == live_.end() ? nullptr : it->second;
}

bool Stage::start_if_ready() {
    if (root_->current_frame > 0) return true;
    if (root_->timeline->frames_loaded() == 0) return false;
    ++tick_count_;
    enter_next_frame(*root_);
    run_queued_actions();
    return true;
}

void Stage::tick() {
    if (root_->current_frame == 0) {
        start_if_ready();
        return;
    }
    ++tick_count_;
    advance_tree(*root_);
    // Enter-frame handlers run before the frame scripts the step queued.
    broadcast_clip_event(ClipEvent::EnterFrame, true);
    run_queued_actions();
}

void Stage::dispatch_clip_event(Instance& clip, ClipEvent event, bool method) {
    if (engine_ == nullptr || (!clip.is_clip() && clip.kind != InstanceKind::Button)) return;
    const InstanceId id = clip.id;
    const std::uint32_t flag = clip_event_flag(event);
    if (auto records = clip.clip_actions) {  // a handler may remove the clip: keep the list
        for (const swf::ClipActionRecord& record : *records) {
            if (!(record.events & flag)) continue;
            Instance* live = find(id);
            if (live == nullptr) return;
            engine_->run_actions(*live, record.actions);
        }
    }
    if (!method) return;
    Instance* live = find(id);
    if (live != nullptr && engine_->has_handler(*live, event)) engine_->call_handler(*live, event);
}

void Stage::broadcast_clip_event(ClipEvent event, bool method) {
    if (engine_ == nullptr) return;
    // Who gets the event is decided before any handler runs: clips a handler adds wait for
    // the next one, clips it removes are skipped.
    std::vector<InstanceId> clips;
    std::vector<const Instance*> pending{root_.get()};
    while (!pending.empty()) {
        const Instance* clip = pending.back();
        pending.pop_back();
        if (clip->created_in_tick != tick_count_ || clip == root_.get()) clips.push_back(clip->id);
        for (auto it = clip->children.rbegin(); it != clip->children.rend(); ++it) {
            if (it->second->is_clip()) pending.push_back(it->second.get());
        }
    }
    for (InstanceId id : clips) {
        if (Instance* clip = find(id)) dispatch_clip_event(*clip, event, method);
    }
}

void Stage::advance_tree(Instance& clip) {
    if (clip.created_in_tick == tick_count_ && clip.parent != nullptr) return;
    if (clip.playing) step(clip);
    std::vector<swf::Depth> depths;
    depths.reserve(clip.children.size());
    for (const auto& [depth, child] : clip.children) {
        if (child->is_clip()) depths.push_back(depth);
    }
    for (swf::Depth depth : depths) {
        Instance* child = clip.child_at(depth);
        if (child != nullptr && child->is_clip()) advance_tree(*child);
    }
}

void Stage::step(Instance& clip) {
    const Timeline& timeline = *clip.timeline;
    std::uint16_t loaded = timeline.frames_loaded();
    if (clip.current_frame < loaded) {
        enter_next_frame(clip);
    } else if (loaded > 1 && loaded >= timeline.total_frames()) {
        rebuild_to_frame(clip, 1);  // wrap from the last frame to the first
    }
    // Otherwise the clip waits for its next frame to load, or has a single frame.
}

bool Stage::needs_ticks() const {
    if (root_->current_frame == 0) return true;
    if (!root_->timeline->complete && root_->playing) return true;
    std::vector<const Instance*> pending{root_.get()};
    while (!pending.empty()) {
        const Instance* clip = pending.back();
        pending.pop_back();
        if (clip->playing && clip->timeline && clip->timeline->frames_loaded() > 1) return true;
        // A clip with an enter-frame handler changes every frame, whatever its timeline does.
        if (clip->has_clip_action(swf::kClipEventEnterFrame)) return true;
        if (engine_ != nullptr &&
            engine_->has_handler(const_cast<Instance&>(*clip), ClipEvent::EnterFrame)) {
            return true;
        }
        for (const auto& [depth, child] : clip->children) {
            if (child->is_clip()) pending.push_back(child.get());
        }
    }
    return false;
}

void Stage::play(Instance& clip) {
    if (!clip.is_clip()) return;
    clip.playing = true;
}

void Stage::stop(Instance& clip) {
    if (!clip.is_clip()) return;
    clip.playing = false;
}

void Stage::queue_actions(Instance& clip, std::span<const std::uint8_t> actions) {
    if (engine_ == nullptr || actions.empty()) return;
    queue_.push_back({clip.id, actions, std::nullopt});
}

void Stage::run_queued_actions() {
    if (draining_) return;  // the outer drain picks up what a script queues
    draining_ = true;
    int blocks = 0;
    while (!queue_.empty()) {
        QueuedActions next = queue_.front();
        queue_.pop_front();
        if (++blocks > kMaxQueuedBlocksPerDrain) {
            log("scripts keep queueing scripts; " + std::to_string(queue_.size() + 1) +
                " blocks dropped");
            queue_.clear();
            break;
        }
        if (next.release) {
            release_leaving(next.clip);
            continue;
        }
        Instance* clip = find(next.clip);
        if (clip == nullptr || engine_ == nullptr) continue;  // removed before its turn
        if (next.event) {
            dispatch_clip_event(*clip, *next.event, true);
        } else {
            engine_->run_actions(*clip, next.actions);
        }
    }
    draining_ = false;
    release_all_leaving();  // whatever a dropped queue left waiting
}

void Stage::queue_clip_event(Instance& clip, ClipEvent event) {
    if (engine_ != nullptr) queue_.push_back({clip.id, {}, event});
}

void Stage::queue_at_frame_front(QueuedActions entry) {
    if (!frame_front_) {
        queue_.push_back(entry);
        return;
    }
    queue_.insert(queue_.begin() + static_cast<std::ptrdiff_t>(*frame_front_), entry);
    ++*frame_front_;
}

// ---- removal ----

void Stage::remove_child(Instance& parent, swf::Depth depth) {
    auto it = parent.children.find(depth);
    if (it == parent.children.end()) return;
    std::unique_ptr<Instance> gone = std::move(it->second);
    parent.children.erase(it);
    ++revision_;
    std::vector<InstanceId> unloads;
    collect_unloads(*gone, unloads);
    if (unloads.empty()) {
        release_subtree(std::move(gone));
        return;
    }
    // The handlers see the clip as it was (its variables, its name, `this`), so the subtree
    // lives on outside the tree until they have run, children's handlers first.
    for (InstanceId id : unloads) {
        queue_at_frame_front({id, {}, ClipEvent::Unload});
    }
    queue_at_frame_front({gone->id, {}, std::nullopt, true});
    leaving_.push_back(std::move(gone));
}

void Stage::collect_unloads(Instance& instance, std::vector<InstanceId>& clips) {
    for (auto& [depth, child] : instance.children) collect_unloads(*child, clips);
    // Input no longer reaches what left the tree, even while it waits for its unloads.
    if (pressed_ == instance.id) pressed_ = 0;
    if (hovered_ == instance.id) hovered_ = 0;
    if (engine_ == nullptr || !instance.is_clip()) return;
    if (instance.has_clip_action(swf::kClipEventUnload) ||
        engine_->has_handler(instance, ClipEvent::Unload)) {
        clips.push_back(instance.id);
    }
}

void Stage::release_subtree(std::unique_ptr<Instance> gone) {
    forget_subtree(*gone);
    if (leaving_.empty()) return;
    // A subtree still waiting for its unloads may have been removed from inside this one: its
    // parent is about to go, so it is cut loose.
    std::unordered_set<const Instance*> freed;
    std::vector<const Instance*> pending{gone.get()};
    while (!pending.empty()) {
        const Instance* at = pending.back();
        pending.pop_back();
        freed.insert(at);
        for (const auto& [depth, child] : at->children) pending.push_back(child.get());
    }
    for (auto& held : leaving_) {
        if (freed.contains(held->parent)) held->parent = nullptr;
    }
}

void Stage::release_leaving(InstanceId id) {
    auto it = std::find_if(leaving_.begin(), leaving_.end(),
                           [id](const auto& held) { return held->id == id; });
    if (it == leaving_.end()) return;
    std::unique_ptr<Instance> gone = std::move(*it);
    leaving_.erase(it);
    release_subtree(std::move(gone));
}

void Stage::release_all_leaving() {
    while (!leaving_.empty()) release_leaving(leaving_.front()->id);
}

void Stage::forget_subtree(Instance& instance) {
    for (auto& [depth, child] : instance.children) forget_subtree(*child);
    if (engine_ != nullptr) engine_->instance_removed(instance);
    live_.erase(instance.id);
    if (pressed_ == instance.id) pressed_ = 0;
    if (hovered_ == instance.id) hovered_ = 0;
}

Affine Stage::to_stage(const Instance& instance) const {
    Affine m = instance.matrix;
    for (const Instance* up = instance.parent; up != nullptr; up = up->parent) m = up->matrix * m;
    return m;
}

}  // namespace player
