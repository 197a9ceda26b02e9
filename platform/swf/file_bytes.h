// Reading a whole file into memory without exceptions: a path that names a directory, a file that
// cannot be opened and a read that fails part-way all come back as errors that say why.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/swf/result.h"

namespace swf {

// The file's bytes, or "cannot open PATH: REASON" / "cannot read PATH: REASON".
Result<std::vector<std::uint8_t>> read_file_bytes(const std::string& path);

}  // namespace swf
