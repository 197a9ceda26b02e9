// The recorder behind the browser box's context menu.
#include "host/recorder.h"

#include <QCoreApplication>
#include <QDir>

#include "host/recording/midi_file.h"
#include "host/recording/performance.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/offline_sound.h"
#include "platform/ui/work_with_progress.h"

namespace host {

namespace {
// The translation context for every text in this file; it has to match the context each
// QT_TRANSLATE_NOOP below names, or translate() finds no entry for the text.
constexpr const char* kTextContext = "Recorder";
constexpr const char* kStartText = QT_TRANSLATE_NOOP("Recorder", "开始录音");
constexpr const char* kStopText = QT_TRANSLATE_NOOP("Recorder", "停止录音");
constexpr const char* kPlayBackText = QT_TRANSLATE_NOOP("Recorder", "播放录音");
constexpr const char* kSaveWavText = QT_TRANSLATE_NOOP("Recorder", "保存为 WAV…");
constexpr const char* kSaveMidiText = QT_TRANSLATE_NOOP("Recorder", "保存为 MIDI…");
// %1 is the path with native separators and %2 the reason that save_wav or save_midi returned;
// save_as fills both.
constexpr const char* kCannotSaveText =
    QT_TRANSLATE_NOOP("Recorder", "录音没有保存到 %1：%2\n录音仍然保留，可以另选位置再保存。");
constexpr const char* kSuggestedName = QT_TRANSLATE_NOOP("Recorder", "录音");
constexpr const char* kCancelledText = QT_TRANSLATE_NOOP("Recorder", "已取消");
constexpr const char* kRenderingText = QT_TRANSLATE_NOOP("Recorder", "正在生成 WAV 文件…");
// This name is not translated: it is written as the MIDI track's name.
constexpr const char* kTrackName = "keypiano";

// Looks up a marked source text when it is shown; the QT_TRANSLATE_NOOP marks above only list the
// texts for the translation tools.
QString text(const char* source) {
    return QCoreApplication::translate(kTextContext, source);
}
}  // namespace

// The note table is parsed once, here. A table that cannot be read does not stop construction: its
// error stays in note_table_, and save_midi returns that error instead of saving.
Recorder::Recorder(ui::BrowserBox& piano, std::span<const std::uint8_t> movie,
                   std::span<const std::uint8_t> note_table)
    : piano_(piano),
      movie_(movie),
      note_table_(recording::read_note_table(
          std::string_view(reinterpret_cast<const char*>(note_table.data()), note_table.size()))) {
    // The clock starts before the input hook is installed, so each event gets a now() from this
    // clock. Recording only uses differences between these times.
    clock_.start();
    // Every input the piano reports goes to the recording; Recording::add drops it unless a take
    // is running.
    piano_.on_input([this](const ui::PlayerInput& input) { recording_.add(now(), input); });
}

void Recorder::toggle_recording() {
    if (recording_.is_recording()) {
        recording_.stop(now());
    } else {
        // A playback that is still running is stopped first, so it sends no more events into the
        // piano during the new take.
        playback_.stop();
        recording_.start();
        // The sound timing in force when the take starts is kept for save_wav, so the WAV file is
        // rendered as the take was heard.
        recording_timing_ = piano_.sound_timing();
    }
}

void Recorder::play_back() {
    // There is nothing to play while recording or after an empty take. The events are handed over
    // as a vector copy, so a later start() that clears the recording does not change what is being
    // played.
    if (recording_.is_recording() || recording_.empty()) return;
    const auto events = recording_.events();
    playback_.start(std::vector<ui::TimedInput>(events.begin(), events.end()),
                    [this](const ui::PlayerInput& input) { piano_.send_input(input); });
}

QString Recorder::cancelled_text() {
    return text(kCancelledText);
}

QString Recorder::save_wav(const QString& path) const {
    // A five-minute take takes seconds to render: off the user-interface thread, on copies, so
    // nothing the windows do meanwhile reaches the worker.
    const std::vector<ui::TimedInput> events(recording_.events().begin(),
                                             recording_.events().end());
    // The worker lambda below uses only these locals and the static cancelled_text, never the
    // members.
    const double length = recording_.length();
    const std::span<const std::uint8_t> movie = movie_;
    const recording::OfflineTiming timing{.sound = recording_timing_};
    // Empty means the file was saved; each early return in the worker leaves a reason in it.
    QString why;
    ui::run_with_progress(piano_.widget() ? piano_.widget()->window() : nullptr,
                          text(kRenderingText), [&](ui::WorkProgress& progress) {
                              // The report lambda returns what progress.report returns, which is
                              // how the progress dialog can stop perform.
                              const ui::OfflineSound sound = recording::perform(
                                  movie, events, length, timing,
                                  [&progress](double done) { return progress.report(done); });
                              // Cancellation is checked before the sound's own status, so a
                              // cancelled render answers with cancelled_text(). save_as shows no
                              // message for that answer, and does not report it as an error.
                              if (progress.cancelled()) {
                                  why = cancelled_text();
                                  return;
                              }
                              if (!sound.ok()) {
                                  why = QString::fromStdString(sound.error);
                                  return;
                              }
                              // The samples are written as two channels at the rate perform used;
                              // save_file's answer (empty, or a reason) becomes the result.
                              why =
                                  ui::save_file(path, ui::wav_bytes(sound.samples, 2, sound.rate));
                          });
    return why;
}

QString Recorder::save_midi(const QString& path) const {
    // A note table that could not be read becomes the reason, so no MIDI file is written without
    // one.
    if (!note_table_.error.empty()) return QString::fromStdString(note_table_.error);
    // Only the sounds the events start are needed here, not mixed samples, so this runs directly,
    // with no worker or progress dialog.
    const ui::OfflineSound sound =
        recording::sound_starts(movie_, recording_.events(), recording_.length());
    if (!sound.ok()) return QString::fromStdString(sound.error);
    const std::vector<recording::MidiNote> notes =
        recording::notes_of(sound, recording_.events(), recording_.length(), note_table_);
    return ui::save_file(path, recording::midi_file(notes, kTrackName));
}

void Recorder::save_as(const char* caption, const QString& suggested, const QString& filter,
                       QString (Recorder::*save)(const QString&) const) {
    const QString path = ui::ask_save_path(piano_.widget() ? piano_.widget()->window() : nullptr,
                                           text(caption), suggested, filter);
    if (path.isEmpty()) return;
    // Calls save_wav or save_midi through the member pointer.
    const QString why = (this->*save)(path);
    // A cancelled WAV save is recognised by its text and shows no message; the recording is kept
    // in every case.
    if (!why.isEmpty() && why != cancelled_text()) {
        ui::show_error(text(caption),
                       text(kCannotSaveText).arg(QDir::toNativeSeparators(path), why));
    }
}

std::vector<ui::MenuItem> Recorder::menu_items() {
    const bool recording = recording_.is_recording();
    // Playing back and saving are disabled while recording and when there is no take.
    const bool has_take = !recording && !recording_.empty();
    // The suggested file is the translated word for a recording in the home folder; each save item
    // adds its own extension.
    const QString name = QDir::home().filePath(text(kSuggestedName));
    std::vector<ui::MenuItem> items;
    items.push_back({.text = text(recording ? kStopText : kStartText),
                     .action = [this] { toggle_recording(); }});
    items.push_back(
        {.text = text(kPlayBackText), .action = [this] { play_back(); }, .enabled = has_take});
    items.push_back({});
    items.push_back({.text = text(kSaveWavText),
                     .action =
                         [this, name] {
                             save_as(kSaveWavText, name + ".wav", QStringLiteral("WAV (*.wav)"),
                                     &Recorder::save_wav);
                         },
                     .enabled = has_take});
    items.push_back({.text = text(kSaveMidiText),
                     .action =
                         [this, name] {
                             save_as(kSaveMidiText, name + ".mid",
                                     QStringLiteral("MIDI (*.mid *.midi)"), &Recorder::save_midi);
                         },
                     .enabled = has_take});
    return items;
}

}  // namespace host
