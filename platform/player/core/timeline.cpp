// Splits a sprite's tag stream into frames.
#include "platform/player/core/timeline.h"

namespace player {

std::shared_ptr<const Timeline> Timeline::from_sprite(std::shared_ptr<const swf::Tag> sprite_tag) {
    auto timeline = std::make_shared<Timeline>();
    const auto* sprite = sprite_tag->get<swf::DefineSprite>();
    if (sprite == nullptr) return timeline;
    timeline->declared_frames = sprite->frame_count;
    std::vector<const swf::Tag*> current;
    for (const swf::Tag& tag : sprite->tags) {
        if (tag.is<swf::ShowFrame>()) {
            timeline->frames.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(&tag);
        }
    }
    if (!current.empty() && timeline->frames.size() < sprite->frame_count) {
        timeline->frames.push_back(std::move(current));
    }
    // A sprite always has at least one (possibly empty) frame to stand on.
    if (timeline->frames.empty()) timeline->frames.emplace_back();
    timeline->complete = true;
    timeline->owners.push_back(std::move(sprite_tag));
    return timeline;
}

}  // namespace player
