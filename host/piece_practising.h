// Practising the piece at the score window's caret, or the passage selected: the piano's key
// presses are judged against the piece, the next letter is marked in the text, the window's title
// shows the progress, and a summary closes the take. Letter keys pressed in the score window play
// the piano while a practice runs.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "host/best_store.h"
#include "host/input_playback.h"
#include "host/practice/practice.h"
#include "host/score/score_reader.h"
#include "host/settings/settings_store.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/menu.h"
#include "platform/ui/player_input.h"
#include "platform/ui/window.h"

namespace host {

// What the piano should show of a practice: the keys to press next and how the last press went.
struct PracticeCue {
    enum class Flash { kNone, kRight, kWrong };
    std::string next_keys;  // empty: show nothing
    Flash flash = Flash::kNone;
};

class PiecePractising {
    Q_DECLARE_TR_FUNCTIONS(PiecePractising)

  public:
    // `piano` sends input into the movie; `store` holds the practice's choices (mode, tempo,
    // metronome...); `bests` keeps the personal bests (nullptr: none are kept).
    PiecePractising(ui::Window& window, ui::EditBox& box,
                    std::shared_ptr<const std::vector<score::Piece>> pieces,
                    InputPlayback::Sink piano, settings::Store& store, BestStore* bests);
    ~PiecePractising();
    PiecePractising(const PiecePractising&) = delete;
    PiecePractising& operator=(const PiecePractising&) = delete;

    enum class Repeat { kOnce, kLoop };
    // Starts practising the selected passage, or the piece at the caret. Stops what ran before.
    void start(Repeat repeat = Repeat::kOnce);
    // Stops the practice: the marks go, the window's title is empty again.
    void stop();
    // Stops as the user asks to (F6, Esc, the menu): a loop that has been round at least once
    // shows its summary.
    void stop_and_sum_up();
    // F6: starts when nothing runs, stops otherwise.
    void toggle();
    bool is_practising() const { return take_ != nullptr; }
    // Runs before a practice starts (to stop a piece that plays).
    void before_start(std::function<void()> handler) { before_start_ = std::move(handler); }
    // Runs once a take has started, 再来一次 included.
    void on_started(std::function<void()> handler) { started_ = std::move(handler); }
    // Plays the metronome's click; `accented` for a bar's first beat.
    void on_click(std::function<void(bool accented)> handler) { click_ = std::move(handler); }
    // Told whenever what the piano should show changes.
    void on_cue(std::function<void(const PracticeCue&)> handler) { cue_ = std::move(handler); }

    // A key or mouse event reached the piano, from whatever window.
    void heard(const ui::PlayerInput& input);
    // The mouse pressed the key of `letter` on the drawn piano.
    void clicked(char letter);

    // The choices, as the store remembers them; a change applies to the next take.
    practice::Mode mode() const;
    void set_mode(practice::Mode mode);
    const practice::Practice* take() const { return take_.get(); }
    // The summary shown at the end of the last take, while it is open.
    QDialog* summary_dialog() const { return summary_; }

    // "练习这首曲子", "循环练习", "停止练习" and the practice's choices, for the context menu.
    std::vector<ui::MenuItem> menu_items();

  private:
    class KeyFilter;
    double now() const { return clock_.nsecsElapsed() / 1e9; }
    void tick();
    void judged(const std::vector<practice::Judgement>& judgements);
    void show_progress();
    void begin(const score::Piece& piece, std::span<const score::Step> passage);
    void finish();
    void send_cue(PracticeCue::Flash flash);

    ui::Window& window_;
    ui::EditBox& box_;
    std::shared_ptr<const std::vector<score::Piece>> pieces_;
    InputPlayback::Sink piano_;
    settings::Store& store_;
    BestStore* bests_;
    std::function<void()> before_start_;
    std::function<void()> started_;
    std::function<void(const PracticeCue&)> cue_;
    std::function<void(bool)> click_;
    double last_tick_ = 0;

    std::unique_ptr<practice::Practice> take_;
    const score::Piece* piece_ = nullptr;
    std::size_t passage_first_ = 0;  // the passage's first step within the piece
    Repeat repeat_ = Repeat::kOnce;
    std::set<int> held_;  // letter keys down, so that a held key's repeats are not presses
    QElapsedTimer clock_;
    QTimer timer_;
    std::unique_ptr<KeyFilter> key_filter_;
    QPointer<QDialog> summary_;
};

}  // namespace host
