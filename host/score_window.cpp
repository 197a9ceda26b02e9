// The score window, its fill rule and its opening.
#include "host/score_window.h"

#include <QGuiApplication>
#include <QScreen>

#include "host/metronome_click.h"
#include "host/score_placement.h"

namespace host {

namespace {

constexpr int kDesignWidth = 380;
constexpr int kDesignHeight = 250;
constexpr const char* kEditBox = "编辑框1";
constexpr ui::Rect kEditBoxDesignRect{0, 0, 368, 216};

ui::WindowSettings score_window_settings(const QIcon& icon) {
    // Without a screen (all outputs gone), the window still opens, at the corner.
    return ui::WindowSettings{
        .caption = QString(),
        .rect = ui::centred_on_primary_screen(kDesignWidth, kDesignHeight)
                    .value_or(ui::Rect{0, 0, kDesignWidth, kDesignHeight}),
        .frame = ui::FrameStyle::kFixed,
        .escape = ui::EscapeKey::kCloses,
        .icon = icon,
    };
}

}  // namespace

ScoreWindow::ScoreWindow(ui::Session& session, const QString& text, const QIcon& icon,
                         std::shared_ptr<const std::vector<score::Piece>> pieces,
                         InputPlayback::Sink piano, settings::Store& store, BestStore* bests)
    : window_(session, score_window_settings(icon)),
      edit_box_(window_.add_control<ui::EditBox>(kEditBox, kEditBoxDesignRect, text)),
      playing_(edit_box_, pieces, piano, store),
      practising_(window_, edit_box_, pieces, piano, store, bests) {
    edit_box_.set_menu_additions([this] {
        std::vector<ui::MenuItem> items = playing_.menu_items();
        items.push_back({});
        for (ui::MenuItem& item : practising_.menu_items()) items.push_back(std::move(item));
        return items;
    });
    // Playing a piece and practising one exclude each other.
    playing_.before_start([this] { practising_.stop(); });
    practising_.before_start([this] { playing_.stop(); });
    window_.add_shortcut(QKeySequence(Qt::Key_F5), [this] { playing_.toggle(); });
    window_.add_shortcut(QKeySequence(Qt::Key_F6), [this] { practising_.toggle(); });
    // Closing the window stops the piece or the practice; the keys it held go up.
    window_.on_close_requested([this] {
        playing_.stop();
        practising_.stop();
        return ui::CloseDecision::kClose;
    });
    // The fill rule: the edit box takes the window's outer size, so it reaches past the client
    // area by the frame's widths.
    window_.on_size_changed([this] {
        edit_box_.set_height(window_.height());
        edit_box_.set_width(window_.width());
    });
}

namespace {
std::shared_ptr<const std::vector<score::Piece>> pieces_of(const QString& text) {
    return std::make_shared<const std::vector<score::Piece>>(score::read_pieces(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size())));
}
}  // namespace

ScoreWindows::ScoreWindows(ui::Session& session, QString text, QIcon icon, settings::Store& store,
                           QString bests_folder)
    : session_(session),
      text_(std::move(text)),
      icon_(std::move(icon)),
      pieces_(pieces_of(text_)),
      store_(store),
      bests_(std::move(bests_folder)) {}

void ScoreWindows::connect_piano(ui::BrowserBox* piano, PianoMarks* marks) {
    marks_ = marks;
    if (piano != nullptr && piano != piano_) {
        piano->on_input([this, piano](const ui::PlayerInput& input) {
            ScoreWindow* open = current();
            if (open == nullptr) return;
            // A press on a drawn key counts as its letter; the listener hears it before the
            // movie does, so the key under the pointer is the one it is about to press.
            if (input.kind == ui::PlayerInput::Kind::MouseDown) {
                const std::optional<char> letter =
                    key_of_clip_path(piano->object_at(input.x, input.y));
                if (letter) open->practising().clicked(*letter);
                return;
            }
            open->practising().heard(input);
        });
    }
    piano_ = piano;
}

ScoreWindow* ScoreWindows::current() {
    return window_ && window_->window().exists() ? window_.get() : nullptr;
}

void ScoreWindows::open() {
    if (ScoreWindow* open = current()) {
        open->window().bring_forward();
        return;
    }
    window_.reset();
    auto piano = [this](const ui::PlayerInput& input) {
        if (piano_ != nullptr) piano_->send_input(input);
    };
    window_ =
        std::make_unique<ScoreWindow>(session_, text_, icon_, pieces_, piano, store_, &bests_);
    placed_at_.reset();
    // The window opens centred, over the middle of the keys: a piece that starts on the piano
    // moves it aside, so that the keys played and the next key's mark stay in sight.
    window_->playing().on_started([this] { keep_keyboard_in_sight(); });
    window_->practising().on_started([this] { keep_keyboard_in_sight(); });
    window_->practising().on_cue([this](const PracticeCue& cue) {
        if (marks_ != nullptr) marks_->show(cue);
    });
    window_->practising().on_click([this](bool accented) {
        static const std::vector<std::int16_t> kClick = metronome_click(false);
        static const std::vector<std::int16_t> kAccent = metronome_click(true);
        if (piano_ != nullptr) piano_->play_sound(accented ? kAccent : kClick, kClickRate);
    });
    ui::Window& window = window_->window();
    window.raise_created();
    window.raise_size_changed();
    window.show_and_activate();
}

void ScoreWindows::keep_keyboard_in_sight() {
    ScoreWindow* open = current();
    if (open == nullptr || piano_ == nullptr || piano_->content() == nullptr) return;
    // A Wayland client cannot place its windows, nor learn where they are.
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) return;
    // The outer rectangle as the window knows it: Qt's own frame geometry is not to be trusted
    // in the moments after the window manager has framed a new window.
    ui::Window& score = open->window();
    const ui::Rect outer = score.rect();
    const QPoint at(outer.left, outer.top);
    if (placed_at_ && at != *placed_at_) return;  // the user put it where it is
    const std::optional<QRect> keyboard = keys_on_screen(*piano_);
    if (!keyboard) return;
    QWidget* main_window = piano_->content()->window();
    const std::optional<QPoint> place = score_window_place({
        .screen = main_window->screen()->availableGeometry(),
        .main_window = main_window->frameGeometry(),
        .keyboard = *keyboard,
        .score_window = QRect(at, QSize(outer.width, outer.height)),
    });
    if (!place) return;
    score.move_to(place->x(), place->y());
    placed_at_ = *place;
}

QString score_text_from_bytes(std::span<const std::uint8_t> bytes) {
    QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace host
