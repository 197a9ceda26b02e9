// A readable listing of action bytes: one record per line with its offset, branch targets as
// labels, pool strings shown in place of their indices and function bodies indented.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/swf/avm1/actions.h"
#include "platform/swf/result.h"

namespace swf::avm1 {

// The listing of already decoded records (offsets as decoded).
std::string disassemble(std::span<const Action> actions);

// Decodes and lists `bytes`. Bytes that do not decode give a listing of one line that holds the
// decoder's error, so a listing is always produced.
std::string disassemble(std::span<const std::uint8_t> bytes);

}  // namespace swf::avm1
