// Getting decoded sounds ready to mix: resampling them to the output rate on a worker thread, so
// that loading a movie does not wait for it and the audio thread never does this work.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/player/audio/decoded_sound.h"
#include "platform/player/audio/mixer.h"
#include "platform/player/audio/resampler.h"

namespace player {

class SoundPreparer {
  public:
    explicit SoundPreparer(int out_rate);
    // Stops the worker after the sound in hand; sounds still waiting never become ready.
    ~SoundPreparer();
    SoundPreparer(const SoundPreparer&) = delete;
    SoundPreparer& operator=(const SoundPreparer&) = delete;

    // Fills `sound` (its id and channels set, not yet ready) from `decoded`: its frame count at
    // once, its samples on the worker, after which `sound.ready` turns true. A sound already at
    // the output rate is ready on return. `sound` must outlive the preparer.
    void add(MixSound& sound, DecodedSound decoded);

    // Moves `sound` to the front of the queue if it is still waiting, so a start of it is heard
    // as soon as possible.
    void hurry(const MixSound& sound);

    // Blocks until every sound added so far is ready.
    void wait_until_idle();

  private:
    struct Job {
        MixSound* sound;
        DecodedSound decoded;
    };
    void work(std::stop_token stop);

    const int out_rate_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<Job> waiting_;              // guarded by mutex_
    bool busy_ = false;                    // guarded by mutex_: the worker holds a job
    std::map<int, Resampler> resamplers_;  // by input rate; the worker's own
    std::jthread worker_;  // started with the first job; declared last so it stops first
};

}  // namespace player
