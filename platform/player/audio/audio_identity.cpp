// SDL takes the application and stream names as hints; the icon has no SDL hint, so it goes as
// the PULSE_PROP_application.icon_name variable that libpulse adds to the stream's properties.
#include "platform/player/audio/audio_identity.h"

#include <SDL.h>

#include <cstdlib>

namespace player {

void set_audio_identity(const AudioIdentity& identity) {
    SDL_SetHint(SDL_HINT_APP_NAME, identity.application_name.c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, identity.application_name.c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, identity.stream_name.c_str());
    // A value the user set in the environment wins.
    setenv("PULSE_PROP_application.icon_name", identity.icon_name.c_str(), 0);
}

}  // namespace player
