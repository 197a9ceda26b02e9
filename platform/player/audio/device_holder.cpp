// The device holder's thread: opens the device when a start asks for it, looks a few times a
// second (only while the device is open) whether it has been silent long enough, and closes it.
#include "platform/player/audio/device_holder.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/base/program_name.h"

namespace player {

namespace {

// How often an open device is checked for silence: often enough to release it soon after the
// delay, rare next to the device's own ~190 wake-ups a second.
constexpr std::chrono::milliseconds kLookEvery{250};

// How far the output's own clock may run ahead of the callbacks: a device fills its buffer with
// a burst of callbacks when it opens, and a few buffers is all any device holds.
constexpr std::chrono::milliseconds kMaxAhead{50};

}  // namespace

DeviceHolder::DeviceHolder(DeviceSettings settings) : settings_(std::move(settings)) {}

base::Result<std::unique_ptr<DeviceHolder>> DeviceHolder::open(DeviceSettings settings) {
    auto holder = std::unique_ptr<DeviceHolder>(new DeviceHolder(std::move(settings)));
    std::string error;
    holder->device_ = holder->open_device(true, error);
    if (holder->device_ == 0) return base::Error{error};
    holder->open_.store(true, std::memory_order_release);
    return holder;
}

DeviceHolder::~DeviceHolder() {
    if (keeper_.joinable()) {
        keeper_.request_stop();
        asks_.fetch_add(1, std::memory_order_release);
        asks_.notify_all();
        keeper_.join();
    }
    close_device();
}

std::uint32_t DeviceHolder::open_device(bool allow_rate_change, std::string& error) {
    SDL_AudioSpec want{};
    want.freq = allow_rate_change ? settings_.rate : rate_;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(settings_.buffer_frames);
    want.callback = &DeviceHolder::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Format and channel count are as asked (SDL converts if it must). The first open may take
    // the device's rate; later ones keep it, since the sounds are already resampled to it. The
    // device opens paused.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, allow_rate_change ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0);
    if (device == 0) {
        error = SDL_GetError();
        return 0;
    }
    if (allow_rate_change) rate_ = have.freq;
    return device;
}

void DeviceHolder::close_device() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
    device_ = 0;
    open_.store(false, std::memory_order_release);
}

void DeviceHolder::play(Mixer& mixer) {
    mixer_ = &mixer;
    quiet_frames_.store(0, std::memory_order_relaxed);
    SDL_PauseAudioDevice(device_, 0);
    keeper_ = std::jthread([this](std::stop_token stop) { keep(stop); });
}

void DeviceHolder::wake() {
    asks_.fetch_add(1, std::memory_order_release);
    if (!is_open()) asks_.notify_one();
}

// When a buffer is played: the buffer before it plus its length, so that the burst of callbacks
// that fills a freshly opened device keeps time; but never before the callback itself (a device
// that stalled, or a callback run late, plays late) and never far ahead of it (a device whose
// clock runs fast).
AudioClock::time_point DeviceHolder::next_buffer_time(std::size_t frames) {
    const AudioClock::time_point now = AudioClock::now();
    AudioClock::time_point at = now;
    if (buffer_time_ != AudioClock::time_point{}) {
        at = std::clamp(buffer_time_ + last_length_, now, now + kMaxAhead);
    }
    buffer_time_ = at;
    last_length_ = std::chrono::duration_cast<AudioClock::duration>(
        std::chrono::duration<double>(double(frames) / rate_));
    return at;
}

void DeviceHolder::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* holder = static_cast<DeviceHolder*>(self);
    std::span<float> out(reinterpret_cast<float*>(stream),
                         static_cast<std::size_t>(bytes) / sizeof(float));
    const AudioClock::time_point now = holder->next_buffer_time(out.size() / 2);
    holder->mixer_->render(out, now);
    if (holder->mixer_->sounding()) {
        holder->quiet_frames_.store(0, std::memory_order_relaxed);
    } else {
        holder->quiet_frames_.fetch_add(out.size() / 2, std::memory_order_relaxed);
    }
    if (holder->settings_.monitor) holder->settings_.monitor(out, now);
}

void DeviceHolder::pause_between_looks(std::stop_token stop) {
    std::unique_lock lock(pause_mutex_);
    pause_.wait_for(lock, stop, kLookEvery, [] { return false; });
}

void DeviceHolder::keep(std::stop_token stop) {
    const auto release_frames = static_cast<std::uint64_t>(
        std::chrono::duration<double>(settings_.release_after).count() * rate_);
    bool reported = false;  // the last open failed and said so
    std::uint64_t seen = asks_.load(std::memory_order_acquire);
    while (!stop.stop_requested()) {
        if (device_ == 0) {
            asks_.wait(seen, std::memory_order_acquire);  // returns at once if a start came
            if (stop.stop_requested()) break;
            seen = asks_.load(std::memory_order_acquire);
            std::string error;
            device_ = open_device(false, error);
            if (device_ == 0) {
                failed_reopens_.fetch_add(1, std::memory_order_relaxed);
                if (!reported) {
                    std::fprintf(stderr, "%s: audio device lost (%s); silent until it opens\n",
                                 base::program_name(), error.c_str());
                    reported = true;
                }
                mixer_->discard();  // stale starts must not sound when a later open succeeds
                continue;
            }
            reported = false;
            quiet_frames_.store(0, std::memory_order_relaxed);
            buffer_time_ = {};  // the audio thread starts after the unpause below
            open_.store(true, std::memory_order_release);
            SDL_PauseAudioDevice(device_, 0);
            continue;
        }
        pause_between_looks(stop);
        if (stop.stop_requested()) break;
        const std::uint64_t asked = asks_.load(std::memory_order_acquire);
        if (asked != seen) {
            seen = asked;  // a start since the last look: not silent, whatever the voices say
            continue;
        }
        if (quiet_frames_.load(std::memory_order_relaxed) < release_frames) continue;
        // A start queued from here on finds the device gone and asks_ moved past `seen`, so the
        // wait above returns at once and opens the device again.
        close_device();
    }
}

}  // namespace player
