// The score window: example pieces as letter sequences in one read-only edit box. At most one is
// open; it has no owner, so it can outlive the main window.
#pragma once

#include <QIcon>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "host/best_store.h"
#include "host/input_playback.h"
#include "host/piano_marks.h"
#include "host/piece_playing.h"
#include "host/piece_practising.h"
#include "host/score/score_reader.h"
#include "host/settings/settings_store.h"
#include "platform/ui/browser_box.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/session.h"
#include "platform/ui/window.h"

namespace host {

class ScoreWindow {
  public:
    // Creates the window hidden, centred for its design size, with the edit box holding `text`.
    // Its pieces can be played into `piano` (F5, or the edit box's context menu).
    ScoreWindow(ui::Session& session, const QString& text, const QIcon& icon,
                std::shared_ptr<const std::vector<score::Piece>> pieces, InputPlayback::Sink piano,
                settings::Store& store, BestStore* bests = nullptr);

    ui::Window& window() { return window_; }
    ui::EditBox& edit_box() { return edit_box_; }
    PiecePlaying& playing() { return playing_; }
    PiecePractising& practising() { return practising_; }

  private:
    ui::Window window_;
    ui::EditBox& edit_box_;
    PiecePlaying playing_;
    PiecePractising practising_;
};

// Opens the score window on request, or brings the open one forward.
class ScoreWindows {
  public:
    // The pieces are played and practised with the choices remembered in `store`; personal bests
    // are kept in `bests_folder` (empty: the user's data folder).
    ScoreWindows(ui::Session& session, QString text, QIcon icon, settings::Store& store,
                 QString bests_folder = {});

    // Restores a minimised score window, activates an open one, or else builds a fresh one and
    // shows it; there is never more than one.
    void open();
    // The open score window, or nullptr.
    ScoreWindow* current();

    // The piano whose browser box plays the pieces, and the marks over its keys; nullptr when
    // they are gone. A practice hears every key that reaches the piano and shows the next key.
    void connect_piano(ui::BrowserBox* piano, PianoMarks* marks);

  private:
    // Moves the score window off the piano's keyboard when it covers it, unless the user has
    // moved it since the last time it was moved for them.
    void keep_keyboard_in_sight();

    ui::Session& session_;
    QString text_;
    QIcon icon_;
    std::shared_ptr<const std::vector<score::Piece>> pieces_;
    settings::Store& store_;
    ui::BrowserBox* piano_ = nullptr;
    PianoMarks* marks_ = nullptr;
    BestStore bests_;
    std::unique_ptr<ScoreWindow> window_;
    std::optional<QPoint> placed_at_;  // where the score window was last moved to
};

// The score text for the edit box: the UTF-8 bytes with their CR LF breaks as plain line breaks.
QString score_text_from_bytes(std::span<const std::uint8_t> bytes);

}  // namespace host
