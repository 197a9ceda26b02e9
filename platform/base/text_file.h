// Reading a whole data file as text.
#pragma once

#include <filesystem>
#include <string>

#include "platform/base/result.h"

namespace base {

// The file's bytes; an error naming the path when it cannot be opened.
base::Result<std::string> read_text(const std::filesystem::path& path);

}  // namespace base
