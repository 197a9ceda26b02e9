// The movie's character dictionary: every defining tag (shapes, morph shapes, bitmaps, fonts,
// texts, buttons, sprites, sounds) by its character id. The loader fills it as tags arrive; the
// timeline, the renderer and the hit tester look characters up in it. Tags are shared, never
// copied, so a dictionary is cheap to hand around.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/swf/tags.h"
#include "platform/swf/types.h"

namespace player {

class Dictionary {
  public:
    // A later definition of the same id replaces the earlier one, as players do.
    void add(swf::CharacterId id, std::shared_ptr<const swf::Tag> tag) {
        characters_[id] = std::move(tag);
    }

    // The defining tag of `id`, or nullptr when the movie has not defined it (yet).
    const swf::Tag* find(swf::CharacterId id) const {
        auto it = characters_.find(id);
        return it == characters_.end() ? nullptr : it->second.get();
    }

    // The definition of `id` if it is of kind T (for example swf::DefineShape), else nullptr.
    template <typename T>
    const T* find_as(swf::CharacterId id) const {
        const swf::Tag* tag = find(id);
        return tag ? std::get_if<T>(&tag->value) : nullptr;
    }

    std::size_t size() const { return characters_.size(); }

    // Calls fn(id, tag) for every character, in no particular order.
    template <typename Fn>
    void for_each(Fn&& fn) const {
        for (const auto& [id, tag] : characters_) fn(id, *tag);
    }

  private:
    std::unordered_map<swf::CharacterId, std::shared_ptr<const swf::Tag>> characters_;
};

}  // namespace player
