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
    // recording is kept either way). The WAV file is rendered on a worker thread with a progress
    // dialog that may cancel it: then nothing is written, and the answer says it was cancelled.
    QString save_wav(const QString& path) const;
    QString save_midi(const QString& path) const;
    // The answer of a save the user cancelled.
    static QString cancelled_text();

    const recording::Recording& recording() const { return recording_; }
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
    recording::NoteTable note_table_;
    recording::Recording recording_;
    // How the notes were heard while the recording was made; its WAV file sounds the same.
    player::SoundTiming recording_timing_ = player::SoundTiming::kAsAuthored;
    InputPlayback playback_;
    QElapsedTimer clock_;
};

}  // namespace host
