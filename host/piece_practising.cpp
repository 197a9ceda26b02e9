// Practising a piece of the score text.
#include "host/piece_practising.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <cmath>

#include "host/practice_summary.h"
#include "host/tempo_names.h"
#include "platform/ui/message_box.h"

namespace host {

namespace {
// The next letter's mark in the text: white on blue, which stands out on the box's yellow.
const QColor kNextLetterGround(30, 80, 200);
const QColor kNextLetterText(255, 255, 255);
// How often the clock is read while a take runs in time, in ms.
constexpr int kTickMs = 10;
}  // namespace

// While a practice runs, the score window's letter keys play the piano and Esc stops it. The edit
// box is read-only, so the letters did nothing there before.
class PiecePractising::KeyFilter : public QObject {
  public:
    // Installed on the editor only for the length of a take, and removed by begin and stop.
    explicit KeyFilter(PiecePractising& owner) : owner_(owner) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
            return QObject::eventFilter(watched, event);
        }
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift is not checked, so a shifted letter still counts as plain.
        const bool plain =
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
            Qt::NoModifier;
        // The Esc press is swallowed, so it goes no further into the box.
        if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape && plain) {
            owner_.stop_and_sum_up();
            return true;
        }
        // Non-letters and letters with Ctrl, Alt or Meta return false, so the box still gets them.
        if (key->key() < Qt::Key_A || key->key() > Qt::Key_Z || !plain) return false;
        // A held key's repeats arrive as release and press pairs: the presses go on, as the
        // piano's own window passes them, and the releases are no releases.
        if (event->type() == QEvent::KeyRelease && key->isAutoRepeat()) return true;
        const QString typed = key->text();
        ui::PlayerInput input;
        input.kind = event->type() == QEvent::KeyPress ? ui::PlayerInput::Kind::KeyDown
                                                       : ui::PlayerInput::Kind::KeyUp;
        input.key_code = key->key();  // Qt's letter keys carry their upper-case codes
        // 0 when the key produced no text; with Shift, the typed character is upper case.
        input.ascii = typed.isEmpty() ? 0 : typed.at(0).unicode();
        // Letter events are swallowed even when there is no sink.
        if (owner_.piano_) owner_.piano_(input);
        return true;
    }

  private:
    PiecePractising& owner_;
};

// `bests` may be null; then no best is ever offered. The precise 10 ms timer runs only during
// in-time takes.
PiecePractising::PiecePractising(ui::Window& window, ui::EditBox& box,
                                 std::shared_ptr<const std::vector<score::Piece>> pieces,
                                 InputPlayback::Sink piano, settings::Store& store,
                                 BestStore* bests)
    : window_(window),
      box_(box),
      pieces_(std::move(pieces)),
      piano_(std::move(piano)),
      store_(store),
      bests_(bests) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kTickMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    clock_.start();
}

// Deletes the summary, if it is still open, together with this object.
PiecePractising::~PiecePractising() {
    stop();
    if (summary_) delete summary_.data();
}

// The passage comes from the selection's start and length inside the piece that holds its start.
void PiecePractising::start(Repeat repeat) {
    const score::Piece* piece = score::piece_at(*pieces_, box_.selection_start());
    if (piece == nullptr || !piano_) return;
    if (!piece->problems.empty()) {
        ui::show_error(QString::fromStdU16String(piece->title),
                       tr("这首曲子无法练习：") + QString::fromStdString(piece->problems.front()));
        return;
    }
    repeat_ = repeat;
    begin(*piece, practice::passage_of(*piece, {box_.selection_start(), box_.selection_length()}));
}

// Stopping first removes the previous take's filter and timer; the summary is closed so that it
// cannot start a second take.
void PiecePractising::begin(const score::Piece& piece, std::span<const score::Step> passage) {
    stop();
    if (before_start_) before_start_();
    if (summary_) summary_->close();
    piece_ = &piece;
    // `passage` must be a span into piece.steps; one starting at steps[3] gives 3.
    passage_first_ = std::size_t(passage.data() - piece.steps.data());
    // Options are read from the store once, so menu changes apply to the next take.
    const practice::Options options{
        .mode = mode(),
        .continue_past_mistakes = store_.continue_past_mistakes(),
        .beat_seconds = score::kTempos[store_.practice_tempo()].beat_seconds,
        .loop = repeat_ == Repeat::kLoop,
        .speed_up = store_.speed_up(),
    };
    take_ = std::make_unique<practice::Practice>(passage, options);
    held_.clear();
    key_filter_ = std::make_unique<KeyFilter>(*this);
    if (QPlainTextEdit* editor = box_.editor()) editor->installEventFilter(key_filter_.get());
    const double start = now();
    take_->start(start);
    last_tick_ = start - 1e-3;  // so that the first tick clicks the count-in's first beat
    // Only in time does the clock advance the take; waiting for me moves on only on keys.
    if (options.mode == practice::Mode::kInTime) timer_.start();
    show_progress();
    send_cue(PracticeCue::Flash::kNone);
    if (started_) started_();
}

// Does nothing without a take; the empty cue clears the piano's marks and the caption goes back to
// empty.
void PiecePractising::stop() {
    if (!take_) return;
    timer_.stop();
    key_filter_.reset();  // a destroyed filter takes itself off the box
    take_.reset();
    box_.clear_mark();
    window_.set_caption(QString());
    if (cue_) cue_({});
}

// A loop with at least one finished pass gets a summary; Esc during a single take or a loop's
// first pass just stops.
void PiecePractising::stop_and_sum_up() {
    if (take_ && repeat_ == Repeat::kLoop && take_->summary().passes > 0) {
        finish();
    } else {
        stop();
    }
}

void PiecePractising::toggle() {
    if (is_practising()) {
        stop_and_sum_up();
    } else {
        start();
    }
}

// Only key codes A to Z count. held_ drops a second KeyDown before its KeyUp, so a held key is
// judged once; key code 'C' is judged as 'c'.
void PiecePractising::heard(const ui::PlayerInput& input) {
    using Kind = ui::PlayerInput::Kind;
    const bool letter = input.key_code >= 'A' && input.key_code <= 'Z';
    if (!letter || !take_) return;
    if (input.kind == Kind::KeyUp) {
        held_.erase(input.key_code);
        return;
    }
    if (input.kind != Kind::KeyDown || !held_.insert(input.key_code).second) return;
    judged(take_->key_down(char(input.key_code - 'A' + 'a'), now()));
}

// Mouse clicks on keys have no up event, so they skip held_.
void PiecePractising::clicked(char letter) {
    if (take_) judged(take_->key_down(letter, now()));
}

// When several beats fall within one tick, only the last one clicks.
void PiecePractising::tick() {
    if (!take_) return;
    const double time = now();
    if (store_.metronome() && click_) {
        const std::vector<double> beats = take_->clicks_between(last_tick_, time);
        if (!beats.empty()) {
            // Beats counted from the first step's, four to a bar like the count-in.
            const double beat = (beats.back() - take_->beat_time(0)) / take_->beat_seconds();
            // A beat 2.0 s after step 0's at 0.5 s a beat is beat 4; with four beats to a bar, 4 %
            // 4 = 0, so it clicks accented.
            const long in_bar = std::lround(beat) % practice::kCountInBeats;
            click_(in_bar == 0);
        }
    }
    // Advanced even with the metronome off, so turning it on mid-take does not click beats that
    // have already passed.
    last_tick_ = time;
    // Judgements from the clock take the same path as those from keys.
    judged(take_->catch_up(time));
}

// Only the last judgement sets the flash; a finished take goes to finish instead of a cue.
void PiecePractising::judged(const std::vector<practice::Judgement>& judgements) {
    if (judgements.empty() || !take_) return;
    const practice::Verdict last = judgements.back().verdict;
    const bool wrong = last == practice::Verdict::kWrong || last == practice::Verdict::kMissed;
    if (take_->finished()) {
        finish();
        return;
    }
    show_progress();
    send_cue(last == practice::Verdict::kPending ? PracticeCue::Flash::kNone
             : wrong                             ? PracticeCue::Flash::kWrong
                                                 : PracticeCue::Flash::kRight);
}

// Marks the next step's letters in the text; the caption counts done steps, all steps and wrong
// plus missed, and loops add the pass number, passes + 1.
void PiecePractising::show_progress() {
    const std::optional<std::size_t> next = take_->next_step();
    if (next) {
        const score::TextSpan& span = take_->step(*next).span;
        box_.mark(span.start, span.length, kNextLetterGround, kNextLetterText);
    }
    const practice::Summary summary = take_->summary();
    QString line = tr("练习：%1 / %2　错误 %3")
                       .arg(take_->done_in_pass())
                       .arg(take_->step_count())
                       .arg(summary.tally.wrong + summary.tally.missed);
    if (repeat_ == Repeat::kLoop) line += tr("　第 %1 遍").arg(summary.passes + 1);
    window_.set_caption(line);
}

// Summary, mode, piece and passage are copied before stop(), which destroys take_.
void PiecePractising::finish() {
    const practice::Summary summary = take_->summary();
    const practice::Mode mode = take_->options().mode;
    const score::Piece& piece = *piece_;
    const std::size_t first = passage_first_;
    const std::size_t count = take_->step_count();
    stop();
    QString text = PracticeSummary::text(summary, mode);
    // A loop's passes together are no take of the passage: only single takes set bests.
    if (bests_ != nullptr && repeat_ == Repeat::kOnce) {
        const practice::Best take{summary.accuracy(), summary.seconds};
        const std::string key = practice::best_key(
            QString::fromStdU16String(piece.title).toStdString(), first, count, piece.steps.size());
        text += '\n' + PracticeSummary::best_text(bests_->offer(key, mode, take), take);
    }
    // The summary's callback restarts the same passage from its first step and step count.
    summary_ = PracticeSummary::show(
        window_.widget(), PracticeSummary::title(QString::fromStdU16String(piece.title), summary),
        text, [this, &piece, first, count] {
            begin(piece, std::span<const score::Step>(piece.steps).subspan(first, count));
        });
}

void PiecePractising::send_cue(PracticeCue::Flash flash) {
    if (cue_ && take_) cue_({take_->next_keys(), flash});
}

practice::Mode PiecePractising::mode() const {
    return store_.practice_mode() == settings::PracticeMode::kInTime ? practice::Mode::kInTime
                                                                     : practice::Mode::kWaitForMe;
}

void PiecePractising::set_mode(practice::Mode mode) {
    store_.set_practice_mode(mode == practice::Mode::kInTime ? settings::PracticeMode::kInTime
                                                             : settings::PracticeMode::kWaitForMe);
}

// Loop practice needs a selection; stop is enabled only during a take; these tempos set the
// practice tempo, kept apart from the playing tempo.
std::vector<ui::MenuItem> PiecePractising::menu_items() {
    using practice::Mode;
    std::vector<ui::MenuItem> choices{
        {.text = tr("等我弹"),
         .action = [this] { set_mode(Mode::kWaitForMe); },
         .checkable = true,
         .checked = mode() == Mode::kWaitForMe},
        {.text = tr("按节拍"),
         .action = [this] { set_mode(Mode::kInTime); },
         .checkable = true,
         .checked = mode() == Mode::kInTime},
        {},
        {.text = tr("错了也继续"),
         .action = [this] { store_.set_continue_past_mistakes(!store_.continue_past_mistakes()); },
         .checkable = true,
         .checked = store_.continue_past_mistakes()},
        {.text = tr("节拍器"),
         .action = [this] { store_.set_metronome(!store_.metronome()); },
         .checkable = true,
         .checked = store_.metronome()},
        {.text = tr("每遍无误后加快"),
         .action = [this] { store_.set_speed_up(!store_.speed_up()); },
         .checkable = true,
         .checked = store_.speed_up()},
        {},
    };
    // The tempos of playing in time, as for playing a piece.
    for (std::size_t i = 0; i < score::kTempos.size(); ++i) {
        choices.push_back({.text = tempo_name(i),
                           .action = [this, i] { store_.set_practice_tempo(i); },
                           .checkable = true,
                           .checked = i == store_.practice_tempo()});
    }
    std::vector<ui::MenuItem> items;
    items.push_back({.text = tr("练习这首曲子"), .action = [this] { start(); }});
    items.push_back({.text = tr("循环练习"),
                     .action = [this] { start(Repeat::kLoop); },
                     .enabled = box_.selection_length() > 0});
    items.push_back({.text = tr("停止练习"),
                     .action = [this] { stop_and_sum_up(); },
                     .enabled = is_practising()});
    items.push_back({.text = tr("练习方式"), .submenu = std::move(choices)});
    return items;
}

}  // namespace host
