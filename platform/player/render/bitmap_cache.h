// Decoded bitmaps of a movie, once per character and, when a colour transform tints them, once
// per recent transform.
#pragma once

#include <QImage>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/player/scene/dictionary.h"
#include "platform/player/scene/scene.h"

namespace player {

class BitmapCache {
  public:
    // The bitmap `id` with `xform` applied; nullptr when the dictionary holds no lossless bitmap
    // of that id or its data cannot be decoded (the reason is kept in problems()).
    const QImage* image(const Dictionary& dictionary, swf::CharacterId id,
                        const ColorXform& xform = {});

    // What went wrong with bitmaps that could not be decoded, one line each.
    const std::vector<std::string>& problems() const { return problems_; }

    void clear();

    static constexpr std::size_t kTintedKept = 16;

  private:
    struct Decoded {
        const void* tag = nullptr;
        QImage image;  // null when decoding failed
    };
    struct Tinted {
        swf::CharacterId id;
        ColorXform xform;
        QImage image;
    };
    std::unordered_map<swf::CharacterId, Decoded> decoded_;
    std::deque<Tinted> tinted_;  // most recent first
    std::vector<std::string> problems_;
};

}  // namespace player
