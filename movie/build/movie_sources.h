// Where the movie's drawings and note sounds come from when the build program runs.
#pragma once

#include <filesystem>

#include "movie/piano/piano_movie.h"

namespace piano {

struct SourceChoice {
    MovieSources sources;
    bool stand_ins = false;  // some source is not available yet: stand-ins fill the gaps
};

SourceChoice movie_sources(const std::filesystem::path& assets_dir);

}  // namespace piano
