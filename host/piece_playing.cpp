// Playing a piece of the score text.
#include "host/piece_playing.h"

#include <QCoreApplication>

#include "host/tempo_names.h"
#include "platform/ui/message_box.h"

namespace host {

namespace {
// Must match the context given to each QT_TRANSLATE_NOOP below, or their translations are never
// found.
constexpr const char* kTextContext = "PiecePlaying";
constexpr const char* kPlayText = QT_TRANSLATE_NOOP("PiecePlaying", "演奏这首曲子");
constexpr const char* kStopText = QT_TRANSLATE_NOOP("PiecePlaying", "停止演奏");
constexpr const char* kTempoText = QT_TRANSLATE_NOOP("PiecePlaying", "速度");
constexpr const char* kCannotPlayText = QT_TRANSLATE_NOOP("PiecePlaying", "这首曲子无法演奏：");

QString text(const char* source) {
    return QCoreApplication::translate(kTextContext, source);
}
}  // namespace

// The shared pointer keeps the parsed pieces alive as long as this object, which the playback
// callback's raw piece pointer relies on.
PiecePlaying::PiecePlaying(ui::EditBox& box,
                           std::shared_ptr<const std::vector<score::Piece>> pieces,
                           InputPlayback::Sink piano, settings::Store& store)
    : box_(box), pieces_(std::move(pieces)), piano_(std::move(piano)), store_(store) {}

// Stopping here lets held keys go up and ends callbacks that capture `this` before the members go
// away.
PiecePlaying::~PiecePlaying() {
    stop();
}

// Nothing happens when the caret lies in no piece or there is no piano sink.
void PiecePlaying::play_at_caret() {
    const score::Piece* piece = score::piece_at(*pieces_, box_.selection_start());
    if (piece == nullptr || !piano_) return;
    // Only the first of a piece's problems is shown.
    if (!piece->problems.empty()) {
        ui::show_error(QString::fromStdU16String(piece->title),
                       text(kCannotPlayText) + QString::fromStdString(piece->problems.front()));
        return;
    }
    // Runs before the cues are built, so a practice can be stopped before this playing drives the
    // piano.
    if (before_start_) before_start_();
    // The stored tempo is an index into score::kTempos and must lie in its range.
    std::vector<score::Cue> cues = score::cues_of(*piece, score::kTempos[tempo()].beat_seconds);
    std::vector<ui::TimedInput> events;
    events.reserve(cues.size());
    // The events keep only time and input; the cues move into the callback so each event index
    // still leads back to its step.
    for (const score::Cue& cue : cues) events.push_back({cue.time, cue.input});
    // The pieces stay with this object, so the piece outlives its playing.
    playback_.start(std::move(events), piano_,
                    [this, piece, cues = std::move(cues)](std::size_t index) {
                        // The selection follows the keys going down.
                        if (cues[index].input.kind != ui::PlayerInput::Kind::KeyDown) return;
                        // A cue's step indexes piece->steps, whose span selects the letters that
                        // step came from.
                        const score::TextSpan& span = piece->steps[cues[index].step].span;
                        box_.select(span.start, span.length);
                    });
    if (started_) started_();
}

void PiecePlaying::stop() {
    playback_.stop();
}

void PiecePlaying::toggle() {
    if (is_playing()) {
        stop();
    } else {
        play_at_caret();
    }
}

// The tempo submenu checks the stored index; the stop item is enabled only while something plays.
std::vector<ui::MenuItem> PiecePlaying::menu_items() {
    std::vector<ui::MenuItem> tempos;
    for (std::size_t i = 0; i < score::kTempos.size(); ++i) {
        tempos.push_back({.text = tempo_name(i),
                          .action = [this, i] { set_tempo(i); },
                          .checkable = true,
                          .checked = i == tempo()});
    }
    std::vector<ui::MenuItem> items;
    items.push_back({.text = text(kPlayText), .action = [this] { play_at_caret(); }});
    items.push_back(
        {.text = text(kStopText), .action = [this] { stop(); }, .enabled = is_playing()});
    items.push_back({.text = text(kTempoText), .submenu = std::move(tempos)});
    return items;
}

}  // namespace host
