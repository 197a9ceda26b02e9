// The movie's scripts as AVM1 bytecode: the loading loop, the progress bar's stop and the main
// script that installs the keyboard listener and the key clips' mouse handlers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "movie/piano/key_table.h"
#include "platform/base/result.h"

namespace piano {

using ActionBytes = std::vector<std::uint8_t>;

// Root frame 1: reads the byte counts, shows the percentage in `text1` and on `load1`.
base::Result<ActionBytes> loading_frame_script();
// Root frame 2: back to frame 1 while bytes are missing, else on to frame 3.
base::Result<ActionBytes> loading_loop_script();
// Frame 1 of the progress bar: it never plays by itself.
base::Result<ActionBytes> stop_script();
// Root frame 4: stops the root timeline and the key clips and installs the handlers.
base::Result<ActionBytes> main_script(const std::vector<Key>& keys);
// The credit hotspot's release: opens `url` in the browser window `target`.
base::Result<ActionBytes> open_page_script(const std::string& url, const std::string& target);

}  // namespace piano
