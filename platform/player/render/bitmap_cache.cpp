// The bitmap cache.
#include "platform/player/render/bitmap_cache.h"

#include "platform/player/render/bitmap_image.h"
#include "platform/player/render/color.h"

namespace player {

const QImage* BitmapCache::image(const Dictionary& dictionary, swf::CharacterId id,
                                 const ColorXform& xform) {
    const auto* bitmap = dictionary.find_as<swf::DefineBitsLossless>(id);
    if (!bitmap) return nullptr;
    // operator[] creates an entry whose tag is null, so the first request for any id always
    // decodes.
    Decoded& decoded = decoded_[id];
    // Another tag pointer under the same id means the dictionary now holds a different bitmap, so
    // its tinted copies go and it is decoded again.
    if (decoded.tag != bitmap) {
        // The tag is recorded before decoding, so a failure is kept as a null image and its
        // problem is logged once, not on every call.
        decoded.tag = bitmap;
        std::erase_if(tinted_, [&](const Tinted& t) { return t.id == id; });
        auto result = decode_bitmap(*bitmap);
        if (result) {
            decoded.image = std::move(result).value();
        } else {
            decoded.image = QImage();
            problems_.push_back(result.error().describe());
        }
    }
    if (decoded.image.isNull()) return nullptr;
    if (xform.is_identity()) return &decoded.image;

    // The tinted list stays most-recent-first: a hit moves to the front, and a new entry past
    // kTintedKept drops the least recently used one.
    for (auto it = tinted_.begin(); it != tinted_.end(); ++it) {
        if (it->id == id && it->xform == xform) {
            if (it != tinted_.begin()) {
                Tinted hit = std::move(*it);
                tinted_.erase(it);
                tinted_.push_front(std::move(hit));
            }
            return &tinted_.front().image;
        }
    }
    tinted_.push_front(Tinted{id, xform, transformed(decoded.image, xform)});
    if (tinted_.size() > kTintedKept) tinted_.pop_back();
    return &tinted_.front().image;
}

void BitmapCache::clear() {
    decoded_.clear();
    tinted_.clear();
    problems_.clear();
}

}  // namespace player
