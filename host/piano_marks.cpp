// The piano's marks for practising and for key letters.
#include "host/piano_marks.h"

namespace host {

namespace {
// The keyboard clip that holds the key clips, named by their letters.
constexpr const char* kKeyboardClip = "qing";
// How long a right or wrong key colours the mark.
constexpr int kFlashMs = 300;

struct Colours {
    QColor outline, fill, label;
};
const Colours kNext{QColor(255, 150, 0, 230), QColor(255, 200, 40, 70), QColor(235, 120, 0)};
const Colours kRight{QColor(30, 170, 40, 235), QColor(60, 200, 60, 80), QColor(20, 150, 30)};
const Colours kWrong{QColor(220, 30, 30, 235), QColor(230, 60, 60, 80), QColor(210, 20, 20)};
// Letters on the keys: dark on the light keys, light on the dark ones (b, d, f, ...).
const QColor kLabelOnLight(70, 70, 70);
const QColor kLabelOnDark(235, 235, 235);

bool is_dark_key(char letter) {
    return (letter - 'a') % 2 == 1;
}
QString upper(char letter) {
    return QString(QChar(letter - 'a' + 'A'));
}
}  // namespace

std::optional<QRect> keys_on_screen(const ui::BrowserBox& piano) {
    // The keyboard clip holds more than its keys (its bounds reach past the movie's stage), so
    // the keys are measured one by one.
    QRect keys;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        if (const std::optional<QRect> key = piano.place_on_screen(key_clip_path(letter))) {
            keys |= *key;
        }
    }
    const QWidget* view = piano.content();
    if (view == nullptr || keys.isNull()) return std::nullopt;
    keys &= QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    if (keys.isEmpty()) return std::nullopt;
    return keys;
}

std::string key_clip_path(char letter) {
    return std::string(kKeyboardClip) + "." + letter;
}

std::optional<char> key_of_clip_path(std::string_view path) {
    const std::string_view keyboard = kKeyboardClip;
    if (path.size() != keyboard.size() + 2 || path.substr(0, keyboard.size()) != keyboard ||
        path[keyboard.size()] != '.') {
        return std::nullopt;
    }
    const char letter = path.back();
    if (letter < 'a' || letter > 'z') return std::nullopt;
    return letter;
}

PianoMarks::PianoMarks(ui::BrowserBox& piano, settings::Store& store)
    : piano_(piano), store_(store) {
    flash_end_.setSingleShot(true);
    flash_end_.setInterval(kFlashMs);
    QObject::connect(&flash_end_, &QTimer::timeout, [this] {
        flash_ = PracticeCue::Flash::kNone;
        apply();
    });
    if (store_.key_labels()) apply();
}

void PianoMarks::show(const PracticeCue& cue) {
    next_keys_ = cue.next_keys;
    flash_ = cue.flash;
    if (flash_ != PracticeCue::Flash::kNone) {
        flash_end_.start();
    } else {
        flash_end_.stop();
    }
    apply();
}

void PianoMarks::set_key_labels(bool on) {
    store_.set_key_labels(on);
    apply();
}

ui::MenuItem PianoMarks::key_labels_item() {
    return {.text = tr("显示键名"),
            .action = [this] { set_key_labels(!key_labels()); },
            .checkable = true,
            .checked = key_labels()};
}

std::vector<ui::Mark> PianoMarks::marks() const {
    std::vector<ui::Mark> marks;
    if (key_labels()) {
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            if (next_keys_.find(letter) != std::string::npos) continue;  // the next key says it
            marks.push_back({.path = key_clip_path(letter),
                             .label = upper(letter),
                             .label_colour = is_dark_key(letter) ? kLabelOnDark : kLabelOnLight});
        }
    }
    const Colours& colours = flash_ == PracticeCue::Flash::kRight   ? kRight
                             : flash_ == PracticeCue::Flash::kWrong ? kWrong
                                                                    : kNext;
    for (char letter : next_keys_) {
        marks.push_back({.path = key_clip_path(letter),
                         .outline = colours.outline,
                         .fill = colours.fill,
                         .label = upper(letter),
                         .label_colour = colours.label});
    }
    return marks;
}

void PianoMarks::apply() {
    piano_.set_marks(marks());
}

}  // namespace host
