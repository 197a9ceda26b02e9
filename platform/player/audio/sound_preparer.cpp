// The sound preparer's worker: one thread, one job at a time, oldest first unless hurried.
#include "platform/player/audio/sound_preparer.h"

#include <algorithm>
#include <cmath>

namespace player {

namespace {

// Below the smallest step of a 16-bit output: not heard, whatever the device.
constexpr float kInaudible = 1.0f / 32768;

// Frames before the first audible sample.
std::size_t silent_lead_in(const std::vector<float>& samples, int channels) {
    const auto first = std::find_if(samples.begin(), samples.end(),
                                    [](float v) { return std::abs(v) >= kInaudible; });
    return static_cast<std::size_t>(first - samples.begin()) / static_cast<std::size_t>(channels);
}

}  // namespace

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
        sound.lead_in = silent_lead_in(sound.samples, sound.channels);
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
        job.sound->lead_in = silent_lead_in(job.sound->samples, job.sound->channels);
        job.sound->ready.store(true, std::memory_order_release);

        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace player
