// Internal entry points shared by the tag reader, the tag writer and the file functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/swf/bit_writer.h"
#include "platform/swf/reader.h"
#include "platform/swf/result.h"

namespace swf::detail {

// Reads the tag at `offset` of `bytes`; offsets in errors are positions in `bytes`.
// `sprite_depth` counts the sprites this tag stream is nested in.
Result<std::optional<TagRead>> read_tag_at(std::span<const std::uint8_t> bytes, std::size_t offset,
                                           std::uint8_t swf_version, int sprite_depth);

// Appends the tag, record header included.
Status write_tag_to(BitWriter& out, const Tag& tag);

// "DefineShape4 (id 24)": the tag name, with the character id when the body starts with one.
std::string tag_context(std::uint16_t code, std::span<const std::uint8_t> body);

}  // namespace swf::detail
