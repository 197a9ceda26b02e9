// The main window: the piano movie in the browser box, the score button, the sponsor link and the
// key legend; it snaps back to a usable size and opens the sponsor's site whenever it is closed.
#pragma once

#include <QIcon>
#include <cstdint>
#include <span>

#include "host/piano_marks.h"
#include "host/recorder.h"
#include "host/score_window.h"
#include "host/settings/settings_store.h"
#include "platform/ui/browser_box.h"
#include "platform/ui/hyperlink_box.h"
#include "platform/ui/push_button.h"
#include "platform/ui/session.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/window.h"

namespace host {

class MainWindow {
  public:
    // Creates the window hidden, centred for its design size, with its four controls; the piano
    // follows the choices remembered in `store`. Throws std::runtime_error when there is no
    // screen to put it on.
    MainWindow(ui::Session& session, ScoreWindows& scores, std::span<const std::uint8_t> movie,
               const QIcon& icon, settings::Store& store);
    ~MainWindow();

    // Raises the created event (key legend, then movie deployment) and, if the window still
    // exists, the size-changed event.
    void load();
    // Shows and activates the window; the browser box gets the keyboard focus.
    void show();

    ui::Window& window() { return window_; }
    ui::PushButton& score_button() { return score_button_; }
    ui::HyperlinkBox& sponsor_link() { return sponsor_link_; }
    ui::StatusBar& status_bar() { return status_bar_; }
    ui::BrowserBox& browser() { return browser_; }
    Recorder& recorder() { return recorder_; }
    PianoMarks& piano_marks() { return marks_; }
    // The piano's context menu: the recorder's items, then the choices of view and sound.
    std::vector<ui::MenuItem> piano_menu_items();

  private:
    void created();
    ui::CloseDecision close_requested();
    void set_prompt_notes(bool on);

    ui::Session& session_;
    ScoreWindows& scores_;
    settings::Store& store_;
    std::span<const std::uint8_t> movie_;
    ui::Window window_;
    ui::PushButton& score_button_;
    ui::HyperlinkBox& sponsor_link_;
    ui::StatusBar& status_bar_;
    ui::BrowserBox& browser_;
    Recorder recorder_;
    PianoMarks marks_;
};

}  // namespace host
