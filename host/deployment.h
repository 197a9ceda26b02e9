// Deploying the piano movie: the embedded bytes go to a file beside the program, the browser box
// opens it, and the file is deleted again once the box has had a tenth of a second to read it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ui/browser_box.h"

namespace host {

// The directory text followed directly by "/1.swf"; nothing is added or removed.
std::string movie_path(std::string_view directory);

// The process's current directory, or an empty text when it cannot be read.
std::string current_directory();

// Writes the movie to the movie path, points the box at it, processes events for at least 100 ms
// and deletes the file. The same runs in a new private folder under $XDG_RUNTIME_DIR (else the
// temporary folder), which is removed after, when the program is an installed one, when the movie
// path cannot be written, or when a file of that name is already there (another instance's, which
// is left alone). Each step runs whatever the one before achieved; nothing is reported.
void deploy_movie(std::span<const std::uint8_t> movie, ui::BrowserBox& browser);

}  // namespace host
