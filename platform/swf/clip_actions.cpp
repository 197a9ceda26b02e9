// Reading the clip actions of PlaceObject2/3.
#include "platform/swf/clip_actions.h"

#include <string>

namespace swf {

Result<std::vector<ClipActionRecord>> read_clip_actions(std::span<const std::uint8_t> bytes,
                                                        std::uint8_t swf_version) {
    // Event flags are 4 bytes from SWF 6 on and 2 bytes before.
    const std::size_t flag_size = swf_version >= 6 ? 4 : 2;
    std::size_t pos = 0;
    // Little-endian read with no bounds check of its own. Every call is preceded by a size check
    // against the bytes left.
    const auto read = [&](std::size_t size) -> std::uint32_t {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value |= std::uint32_t{bytes[pos + i]} << (8 * i);
        pos += size;
        return value;
    };
    // The header is the 2-byte reserved field followed by the union of all events.
    if (bytes.size() < 2 + flag_size) {
        return Error{"clip actions shorter than their header", 0, "clip actions"};
    }
    read(2);          // reserved
    read(flag_size);  // every event any record answers
    std::vector<ClipActionRecord> records;
    // The loop stops at all-zero flags, or when fewer bytes than a flags field remain. In that
    // second case the records read so far are returned.
    while (bytes.size() - pos >= flag_size) {
        ClipActionRecord record;
        record.events = read(flag_size);
        if (record.events == 0) break;
        if (bytes.size() - pos < 4) {
            return Error{"clip action record cut short", pos, "clip actions"};
        }
        std::size_t size = read(4);
        if (size > bytes.size() - pos) {
            return Error{"clip action of " + std::to_string(size) + " bytes runs past the tag", pos,
                         "clip actions"};
        }
        // For KeyPress, the first byte counted by the record's size is the key code, so it is
        // taken out of size before the action bytes.
        if ((record.events & kClipEventKeyPress) && size > 0) {
            record.key_code = bytes[pos++];
            --size;
        }
        record.actions.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                              bytes.begin() + static_cast<std::ptrdiff_t>(pos + size));
        pos += size;
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace swf
