// Recording what the user plays on the piano, playing it back, and saving it as WAV or MIDI:
// the browser box's context menu offers it all.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "host/input_playback.h"
#include "host/recording/note_table.h"
#include "host/recording/recording.h"
#include "platform/ui/browser_box.h"
#include "platform/ui/menu.h"

namespace host {

class Recorder {
  public:
    // Listens to `piano`'s input from now on; `movie` is what saving plays the recording into.
    Recorder(ui::BrowserBox& piano, std::span<const std::uint8_t> movie,
             std::span<const std::uint8_t> note_table);

    // 开始录音 / 停止录音.
    void toggle_recording();
    // 播放录音: sends the recorded events into the piano again.
    void play_back();
    // Writes the recording to `path`; returns an empty text, or why it could not be saved (the
    // recording is kept either way).
    QString save_wav(const QString& path) const;
    QString save_midi(const QString& path) const;

    const recording::Recording& take() const { return take_; }
    bool is_playing_back() const { return playback_.is_playing(); }

    // The items of the browser box's context menu.
    std::vector<ui::MenuItem> menu_items();

  private:
    double now() const { return clock_.nsecsElapsed() / 1e9; }
    // Asks for a path and saves there; a failure shows a message box.
    void save_as(const char* caption, const QString& suggested, const QString& filter,
                 QString (Recorder::*save)(const QString&) const);

    ui::BrowserBox& piano_;
    std::span<const std::uint8_t> movie_;
    recording::NoteTable notes_;
    recording::Recording take_;
    // How the notes were heard while the take was recorded; its WAV file sounds the same.
    player::SoundTiming take_timing_ = player::SoundTiming::kAsAuthored;
    InputPlayback playback_;
    QElapsedTimer clock_;
};

}  // namespace host
