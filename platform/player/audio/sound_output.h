// Where a playing movie sends its sounds. The audio engine implements it for real output and for
// offline recording; tests may implement it to record what was started.
#pragma once

#include "platform/swf/tags.h"
#include "platform/swf/types.h"

namespace player {

class SoundOutput {
  public:
    virtual ~SoundOutput() = default;

    // A DefineSound of the movie, handed over once when the loader reaches it. Decoding never
    // happens in the audio callback.
    virtual void define_sound(swf::CharacterId id, const swf::DefineSound& sound) = 0;

    // A StartSound: starts a new instance (or stops instances, per SyncStop). Called on the UI
    // thread; never blocks on the audio thread.
    virtual void start_sound(swf::CharacterId id, const swf::SoundInfo& info) = 0;

    // Silences every instance (the movie was unloaded or replaced).
    virtual void stop_all() = 0;
};

}  // namespace player
