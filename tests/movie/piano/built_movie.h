// The movie as the build wrote it (build/movie/piano.swf), read back with the SWF reader, and
// helpers that list its timelines as short readable lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/swf/movie.h"

namespace piano_test {

const std::vector<std::uint8_t>& movie_file();
const swf::Movie& built_movie();  // fails the test when the file does not read

// The defining tag of `id`, or nullptr.
const swf::Tag* definition(swf::CharacterId id);
const swf::DefineSprite* sprite(swf::CharacterId id);

// Tags from `first` on split into frames at each ShowFrame (the ShowFrame itself left out).
std::vector<std::vector<const swf::Tag*>> frames_of(const std::vector<swf::Tag>& tags,
                                                    std::size_t first = 0);

// The root timeline's frames: the tags after FileAttributes and SetBackgroundColor.
std::vector<std::vector<const swf::Tag*>> root_frames();

// One line for a control tag: "place 1 char 5 (68.85, 50.2) scale 0.72171", "remove 6",
// "move 2 ratio 669", "replace 8 char 27", "script", "sound 40", "stream head 0"... A
// definition gives "define <id>".
std::string describe(const swf::Tag& tag);

// The lines of one frame, definitions left out.
std::vector<std::string> frame_lines(const std::vector<const swf::Tag*>& frame);

// A scale as describe() writes it: the shortest decimal that stores as the same 16.16 value as
// `value` (0.39529 stores as 0.3953 does).
std::string scale(double value);

// A px value as the tables write it: shortest form, at most two decimals.
std::string px(swf::Twips twips);

}  // namespace piano_test
