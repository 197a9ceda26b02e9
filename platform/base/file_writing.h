// Writing files so that a reader never finds half of one: for what users keep, for files other
// programs read while this one runs, and for build outputs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/base/result.h"

namespace base {

// Writes `bytes` to `path` whole or not at all: into a temporary file in the same folder, flushed
// to the disk, then renamed over `path`. On failure an existing file stays as it was and no
// temporary file is left.
Status write_file_whole(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Creates `path` and writes `bytes` into it, but only if nothing of that name exists yet: a file
// that someone else is writing or reading is never touched. On failure nothing this call created
// is left behind.
Status create_new_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace base
