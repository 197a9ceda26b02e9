// Playing the piece at the score window's caret on the piano, the way a player's hands would:
// key events into the browser box, the edit box's selection on the letter being played.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "host/input_playback.h"
#include "host/score/score_cues.h"
#include "host/score/score_reader.h"
#include "host/settings/settings_store.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/menu.h"

namespace host {

class PiecePlaying {
  public:
    // `piano` sends input into the movie; it may be empty (no piano to play on). The tempo is
    // the one remembered in `store`.
    PiecePlaying(ui::EditBox& box, std::shared_ptr<const std::vector<score::Piece>> pieces,
                 InputPlayback::Sink piano, settings::Store& store);
    ~PiecePlaying();

    // Plays the piece that holds the caret or the start of the selection, from its first note.
    void play_at_caret();
    // Stops playing; keys it holds go up.
    void stop();
    // F5: plays when nothing plays, stops otherwise.
    void toggle();
    bool is_playing() const { return playback_.is_playing(); }

    // Runs before a piece starts playing (to stop a practice).
    void before_start(std::function<void()> handler) { before_start_ = std::move(handler); }
    // Runs once a piece has started playing.
    void on_started(std::function<void()> handler) { started_ = std::move(handler); }

    std::size_t tempo() const { return store_.play_tempo(); }
    void set_tempo(std::size_t index) { store_.set_play_tempo(index); }

    // "演奏这首曲子", "停止演奏" and the tempo choice, for the edit box's context menu.
    std::vector<ui::MenuItem> menu_items();

  private:
    ui::EditBox& box_;
    std::shared_ptr<const std::vector<score::Piece>> pieces_;
    InputPlayback::Sink piano_;
    InputPlayback playback_;
    settings::Store& store_;
    std::function<void()> before_start_;
    std::function<void()> started_;
};

}  // namespace host
