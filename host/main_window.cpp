// The main window's controls and handlers.
#include "host/main_window.h"

#include <QCoreApplication>
#include <stdexcept>

#include "host/deployment.h"
#include "host/embedded_data.h"
#include "host/main_window_layout.h"
#include "host/minimum_size.h"

namespace host {

namespace {

// Marked for translation in the context "host", and looked up in that same context in
// piano_menu_items, not in layout::kTextContext, so its translation must be filed under "host".
constexpr const char* kPromptNotesText = QT_TRANSLATE_NOOP("host", "即时发声");

// Looks up a layout text in the main window's context; with no translator installed, as for
// Chinese, Qt hands back the source text unchanged.
QString text(const char* source) {
    return QCoreApplication::translate(layout::kTextContext, source);
}

// Centres the 365 by 266 design size on the primary screen; when there is none, the throw leaves
// the constructor before any control is added. The sizeable frame lets the user resize, which
// drives apply_minimum_size.
ui::WindowSettings main_window_settings(const QIcon& icon) {
    const std::optional<ui::Rect> rect =
        ui::centred_on_primary_screen(layout::kDesignWidth, layout::kDesignHeight);
    if (!rect) throw std::runtime_error("no screen to show the main window on");
    return ui::WindowSettings{
        .caption = text(layout::kCaption),
        .rect = *rect,
        .frame = ui::FrameStyle::kSizeable,
        .escape = ui::EscapeKey::kIgnored,
        .icon = icon,
    };
}

}  // namespace

// Members are built in declaration order, so window_ exists before the controls are added to it,
// and browser_ is bound before recorder_ and marks_, which both take it.
MainWindow::MainWindow(ui::Session& session, ScoreWindows& scores,
                       std::span<const std::uint8_t> movie, const QIcon& icon,
                       settings::Store& store)
    : session_(session),
      scores_(scores),
      store_(store),
      movie_(movie),
      window_(session, main_window_settings(icon)),
      score_button_(window_.add_control<ui::PushButton>(
          layout::kScoreButton, layout::kScoreButtonRect, text(layout::kScoreButtonCaption))),
      sponsor_link_(window_.add_control<ui::HyperlinkBox>(
          layout::kSponsorLink, layout::kSponsorLinkRect, text(layout::kSponsorLinkCaption),
          layout::kSponsorLinkTarget, session.shell())),
      status_bar_(window_.add_control<ui::StatusBar>(layout::kStatusBar)),
      browser_(window_.add_control<ui::BrowserBox>(layout::kBrowser, layout::kBrowserDesignRect)),
      recorder_(browser_, movie, note_table_bytes()),
      marks_(browser_, store_) {
    // Captures `scores` by reference, so the score windows must outlive this window's button.
    score_button_.on_clicked([&scores] { scores.open(); });
    // The same mapping as set_prompt_notes, so the remembered choice holds from the first note.
    browser_.set_sound_timing(store_.prompt_notes() ? player::SoundTiming::kPrompt
                                                    : player::SoundTiming::kAsAuthored);
    // The menu is rebuilt on each request, so its checked states follow the store as it stands
    // then.
    browser_.set_context_menu([this] { return piano_menu_items(); });
    // The destructor undoes this with two nullptrs, so the score windows never keep pointers into
    // a destroyed main window.
    scores.connect_piano(&browser_, &marks_);
    window_.on_created([this] { created(); });
    // Runs on every size change, including those apply_minimum_size itself causes.
    window_.on_size_changed([this] { apply_minimum_size(window_, browser_); });
    window_.on_close_requested([this] { return close_requested(); });
}

MainWindow::~MainWindow() {
    scores_.connect_piano(nullptr, nullptr);
}

// The size-changed handler runs only when the window exists; it lays out the browser box for the
// first time.
void MainWindow::load() {
    window_.raise_created();
    if (window_.exists()) window_.raise_size_changed();
}

void MainWindow::show() {
    window_.show_and_activate();
}

// The legend pane goes in before the movie is deployed into the browser box.
void MainWindow::created() {
    status_bar_.add_pane(ui::StatusPane{.text = text(layout::kKeyLegend),
                                        .width = -1,
                                        .tooltip = QString(),
                                        .icon = -1,
                                        .border = ui::PaneBorder::kSunken});
    deploy_movie(movie_, browser_);
}

// An empty item stands between the recorder's items and the view and sound choices; checked states
// are read from the store when the menu is built.
std::vector<ui::MenuItem> MainWindow::piano_menu_items() {
    std::vector<ui::MenuItem> items = recorder_.menu_items();
    items.push_back({});
    items.push_back(marks_.key_labels_item());
    items.push_back({.text = QCoreApplication::translate("host", kPromptNotesText),
                     .action = [this] { set_prompt_notes(!store_.prompt_notes()); },
                     .checkable = true,
                     .checked = store_.prompt_notes()});
    return items;
}

// A general choice of the player's: every note is heard from its attack, without the quarter
// second of silence each note sound begins with.
void MainWindow::set_prompt_notes(bool on) {
    store_.set_prompt_notes(on);
    browser_.set_sound_timing(on ? player::SoundTiming::kPrompt : player::SoundTiming::kAsAuthored);
}

ui::CloseDecision MainWindow::close_requested() {
    // Every close request opens the sponsor's site, whatever the shell answers, and the window
    // closes all the same.
    session_.shell().open(layout::kCloseAddress, ui::ShowCommand::kShowNormal);
    return ui::CloseDecision::kClose;
}

}  // namespace host
