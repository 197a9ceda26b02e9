// The movie's drawings: loads a character from the art files under an assets folder.
//
// `manifest.txt` in the folder maps character ids to files, one "ID FILE" pair a line ('#'
// starts a comment line). Each file holds one character in the art format (character_parser.h).
#pragma once

#include <filesystem>
#include <map>

#include "platform/base/result.h"
#include "platform/swf/tags.h"

namespace art {

// Reads the manifest: character id -> file path (relative to the assets folder).
base::Result<std::map<swf::CharacterId, std::filesystem::path>> read_manifest(
    const std::filesystem::path& assets_dir);

// The complete defining tag of character `id`: a DefineShape (1 to 4), DefineMorphShape,
// DefineBitsLossless2, DefineFont3 or DefineText. Errors name the file, line and column.
base::Result<swf::Tag> load_character(const std::filesystem::path& assets_dir, swf::CharacterId id);

}  // namespace art
