// A readable listing of a movie: the header, then every tag as a tree (sprites nested) with ids,
// depths, names, matrices in px, shape bounds and style summaries, sound formats and the
// disassembled actions.
#pragma once

#include <string>

#include "platform/swf/movie.h"

namespace swf::dump {

std::string describe_header(const Header& header);
// One tag and, for sprites, its tags, each line indented by `depth` levels.
std::string describe_tag(const Tag& tag, int depth = 0);
std::string describe_movie(const Movie& movie);

}  // namespace swf::dump
