// The sound preparer's worker: one thread, one job at a time, oldest first unless hurried.
#include "platform/player/audio/sound_preparer.h"

#include <algorithm>

namespace player {

SoundPreparer::SoundPreparer(int out_rate) : out_rate_(out_rate) {}

SoundPreparer::~SoundPreparer() {
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

void SoundPreparer::add(MixSound& sound, DecodedSound decoded) {
    sound.channels = decoded.channels;
    sound.frame_count = resampled_frames(decoded.frames(), decoded.rate, out_rate_);
    if (decoded.rate == out_rate_) {
        sound.samples = std::move(decoded.samples);
        sound.ready.store(true, std::memory_order_release);
        return;
    }
    std::lock_guard lock(mutex_);
    waiting_.push_back(Job{&sound, std::move(decoded)});
    if (!worker_.joinable()) {
        worker_ = std::jthread([this](std::stop_token stop) { work(stop); });
    }
    changed_.notify_all();
}

void SoundPreparer::hurry(const MixSound& sound) {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(waiting_.begin(), waiting_.end(),
                              [&](const Job& job) { return job.sound == &sound; });
    if (found == waiting_.end() || found == waiting_.begin()) return;
    Job job = std::move(*found);
    waiting_.erase(found);
    waiting_.push_front(std::move(job));
}

void SoundPreparer::wait_until_idle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

void SoundPreparer::work(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (changed_.wait(lock, stop, [this] { return !waiting_.empty(); }) &&
           !stop.stop_requested()) {
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        busy_ = true;
        lock.unlock();

        const Resampler& resampler =
            resamplers_.try_emplace(job.decoded.rate, job.decoded.rate, out_rate_).first->second;
        // run() yields resampled_frames() frames, the count the sound was given in add().
        job.sound->samples = resampler.run(job.decoded.samples, job.decoded.channels);
        job.sound->ready.store(true, std::memory_order_release);

        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace player
