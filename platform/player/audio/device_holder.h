// The SDL output device, held only while the movie sounds. An open SDL device keeps its audio
// thread waking every buffer (about 190 times a second) even when paused, and keeps the sound
// server's graph running and the sound card awake; so after a few seconds in which no voice
// sounded the device is closed, and the next start opens it again.
//
// Opening and closing happen on a thread of the holder's own: with a sound server an open is a
// round trip to it and may take milliseconds, and the UI thread never waits for it. The UI thread
// only calls wake() after queueing a start (an atomic increment and a futex wake). A reopen takes
// far less than the silent lead-in every note of a movie like ours begins with, and the mixer
// skips as much of that lead-in as the start was late, so the note is heard when it would have
// been with the device open all along.
//
// A reopen that fails (the device is gone) says so once on stderr, drops the starts that were
// waiting and leaves the movie silent; the next start tries again.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <string>
#include <thread>

#include "platform/base/result.h"
#include "platform/player/audio/mixer.h"

namespace player {

struct DeviceSettings {
    int rate = 48000;         // preferred; the first open may take the device's own
    int buffer_frames = 256;  // per callback
    std::chrono::milliseconds release_after{2000};  // of silence before the device is closed
    // Called on the audio thread after each buffer is mixed, with when it is played: for tests
    // and meters. It must neither block nor allocate.
    std::function<void(std::span<const float> stereo, AudioClock::time_point played_at)> monitor;
};

class DeviceHolder {
  public:
    // Opens the default device (stereo float), paused. The audio subsystem must be initialised.
    static base::Result<std::unique_ptr<DeviceHolder>> open(DeviceSettings settings);

    ~DeviceHolder();
    DeviceHolder(const DeviceHolder&) = delete;
    DeviceHolder& operator=(const DeviceHolder&) = delete;

    // The device's rate: every later open asks for exactly this one (SDL converts if it must).
    int rate() const { return rate_; }

    // Starts playing `mixer` (made at rate()) and watching for silence. Once only.
    void play(Mixer& mixer);

    // A start was queued in the mixer: opens the device if it was released. Never blocks.
    void wake();

    // Whether the device is held right now.
    bool is_open() const { return open_.load(std::memory_order_acquire); }

    // Opens that failed since play() began (reopens only).
    int failed_reopens() const { return failed_reopens_.load(std::memory_order_relaxed); }

  private:
    explicit DeviceHolder(DeviceSettings settings);
    static void callback(void* self, std::uint8_t* stream, int bytes);
    AudioClock::time_point next_buffer_time(std::size_t frames);
    std::uint32_t open_device(bool allow_rate_change, std::string& error);
    void close_device();
    void keep(std::stop_token stop);
    // Waits out one look at the silence, or less if stopped.
    void pause_between_looks(std::stop_token stop);

    DeviceSettings settings_;
    int rate_ = 0;
    Mixer* mixer_ = nullptr;
    std::uint32_t device_ = 0;  // the holder's thread's own once play() began
    std::atomic<bool> open_{false};
    std::atomic<std::uint64_t> asks_{0};          // wake() calls so far
    std::atomic<std::uint64_t> quiet_frames_{0};  // frames mixed since a voice last sounded
    std::atomic<int> failed_reopens_{0};
    // The audio thread's own (reset by the holder's thread while no device is open).
    AudioClock::time_point buffer_time_{};
    AudioClock::duration last_length_{};
    std::mutex pause_mutex_;  // only for the pause between looks; never held around SDL calls
    std::condition_variable_any pause_;
    std::jthread keeper_;  // declared last: stops first
};

}  // namespace player
