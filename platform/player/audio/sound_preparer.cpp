// The sound preparer's worker: one thread, one job at a time, oldest first unless hurried.
#include "platform/player/audio/sound_preparer.h"

#include <algorithm>
#include <cmath>

namespace player {

namespace {

// Below the smallest step of a 16-bit output: not heard, whatever the device.
constexpr float kInaudible = 1.0f / 32768;
// A sound's attack begins where it first reaches -60 dBFS, the floor of a quiet room over a
// desktop's speakers; a prompt start begins this much earlier, so the attack's own rise is whole.
constexpr float kAttackLevel = 0.001f;
constexpr double kAttackMarginSeconds = 0.002;
// The most an MP3 frame plays for its size: MPEG-2 layer III at 24 kHz and 8 kbit/s, 576
// samples in 24 bytes. One more frame's worth covers a stream cut inside its last frame.
constexpr std::size_t kMaxMp3SamplesPerByte = 24;
constexpr std::size_t kMaxMp3SamplesPerFrame = 1152;

// Frames before the first sample at or above `level`; every frame when none is.
std::size_t frames_below(const std::vector<std::int16_t>& samples, int channels, float level) {
    const auto first = std::find_if(samples.begin(), samples.end(), [level](std::int16_t v) {
        return std::abs(static_cast<float>(v) * kMixSampleScale) >= level;
    });
    return static_cast<std::size_t>(first - samples.begin()) / static_cast<std::size_t>(channels);
}

// Fills in what the mixer wants to know of a sound's start. A sound silent throughout keeps
// its attack at 0 and plays, silently, to its end.
void measure_start(MixSound& sound, int rate) {
    sound.lead_in = frames_below(sound.samples, sound.channels, kInaudible);
    const std::size_t loud = frames_below(sound.samples, sound.channels, kAttackLevel);
    const auto margin = static_cast<std::size_t>(kAttackMarginSeconds * rate);
    sound.attack = loud >= sound.frame_count ? 0 : loud - std::min(loud, margin);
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
        sound.samples = to_mix_samples(decoded.samples);
        measure_start(sound, out_rate_);
        sound.ready.store(true, std::memory_order_release);
        return;
    }
    queue(Job{&sound, std::move(decoded), std::nullopt});
}

void SoundPreparer::add_mp3(MixSound& sound, const swf::DefineSound& definition) {
    sound.channels = definition.format.stereo ? 2 : 1;
    // SampleCount is the movie's word, taken before anything is decoded. A damaged one (up to
    // 4 G samples) would size a buffer of gigabytes, so it is held to what the data could play.
    const std::size_t possible =
        definition.data.size() * kMaxMp3SamplesPerByte + kMaxMp3SamplesPerFrame;
    const std::size_t declared = std::min<std::size_t>(definition.sample_count, possible);
    sound.frame_count = resampled_frames(declared, int(definition.format.sample_rate()), out_rate_);
    queue(Job{&sound, {}, definition});
}

std::string SoundPreparer::last_error() const {
    std::lock_guard lock(mutex_);
    return last_error_;
}

void SoundPreparer::queue(Job job) {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(job));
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

        job.sound->samples = prepare(job);
        measure_start(*job.sound, out_rate_);
        job.sound->ready.store(true, std::memory_order_release);

        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

std::vector<std::int16_t> SoundPreparer::prepare(Job& job) {
    if (job.encoded) {
        auto decoded = decode_sound(*job.encoded);
        if (!decoded) {
            std::lock_guard lock(mutex_);
            last_error_ = decoded.error().describe();
        } else {
            job.decoded = std::move(*decoded);
        }
    }
    std::vector<std::int16_t> samples;
    if (job.decoded.rate == out_rate_) {
        samples = to_mix_samples(job.decoded.samples);
    } else if (job.decoded.rate > 0) {
        const Resampler& resampler =
            resamplers_.try_emplace(job.decoded.rate, job.decoded.rate, out_rate_).first->second;
        samples = to_mix_samples(resampler.run(job.decoded.samples, job.decoded.channels));
    }
    // The mixer was told the frame count before decoding; a shorter stream ends in silence.
    samples.resize(job.sound->frame_count * static_cast<std::size_t>(job.sound->channels));
    return samples;
}

}  // namespace player
