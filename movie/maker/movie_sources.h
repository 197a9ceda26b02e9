// Where the movie's drawings and note sounds come from when the build program runs.
#pragma once

#include <filesystem>

#include "movie/piano/piano_movie.h"

namespace piano {

// Drawings from assets/art, note sounds from assets/notes.
MovieSources movie_sources(const std::filesystem::path& assets_dir);

}  // namespace piano
