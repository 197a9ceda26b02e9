// Getting sounds ready to mix: decoding compressed ones and resampling them to the output rate on
// a worker thread, so that loading a movie does not wait for it and the audio thread never does
// this work.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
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
    // The same for an MP3 sound, decoded on the worker too: its frame count is its SampleCount
    // (a stream that decodes to fewer samples ends in silence), held to what its data could
    // play. A stream that cannot be decoded
    // leaves the sound silent and its error in last_error().
    void add_mp3(MixSound& sound, const swf::DefineSound& definition);

    // Why the last sound decoded on the worker could not be, or empty.
    std::string last_error() const;

    // Moves `sound` to the front of the queue if it is still waiting, so a start of it is heard
    // as soon as possible.
    void hurry(const MixSound& sound);

    // Blocks until every sound added so far is ready.
    void wait_until_idle();

  private:
    struct Job {
        MixSound* sound;
        DecodedSound decoded;
        std::optional<swf::DefineSound> encoded;  // decoded on the worker, into `decoded`
    };
    void queue(Job job);
    void work(std::stop_token stop);
    // On the worker: the job's sound as the mixer takes it.
    std::vector<std::int16_t> prepare(Job& job);

    const int out_rate_;
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<Job> waiting_;              // guarded by mutex_
    bool busy_ = false;                    // guarded by mutex_: the worker holds a job
    std::string last_error_;               // guarded by mutex_
    std::map<int, Resampler> resamplers_;  // by input rate; the worker's own
    std::jthread worker_;  // started with the first job; declared last so it stops first
};

}  // namespace player
