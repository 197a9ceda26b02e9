// How the player's sound shows in the desktop's volume mixer: the program's name and icon, and a
// name for its stream. Set before the audio device opens.
#pragma once

#include <string>

namespace player {

struct AudioIdentity {
    std::string application_name;  // e.g. the program's name
    std::string stream_name;       // what the stream carries, e.g. "Piano notes"
    std::string icon_name;         // an icon theme name
};

// Hands the names to SDL and, for the icon, to the PulseAudio client library, which reads it from
// the environment when it connects. Affects devices opened afterwards; call it before other
// threads start, since it sets an environment variable.
void set_audio_identity(const AudioIdentity& identity);

}  // namespace player
