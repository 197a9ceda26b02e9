// The whole piano movie: every character, the root timeline and the tag order, assembled from
// the data under assets/ and the characters that the drawings and the note sounds supply.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/swf/movie.h"

namespace piano {

struct MovieSources {
    std::filesystem::path assets_dir;
    // The defining tag of a drawing, bitmap, glyph font or static text by id.
    std::function<base::Result<swf::Tag>(swf::CharacterId)> drawing;
    // The 26 note sounds.
    std::function<base::Result<std::vector<swf::DefineSound>>()> note_sounds;
};

// Builds the movie. Every character the movie uses must come from the data or the sources.
base::Result<swf::Movie> build_piano_movie(const MovieSources& sources);

// The character id a defining tag defines, if it is one.
std::optional<swf::CharacterId> defined_id(const swf::Tag& tag);
// The characters a defining tag uses (placed, started, drawn with), in order of first use.
std::vector<swf::CharacterId> used_ids(const swf::Tag& tag);

}  // namespace piano
