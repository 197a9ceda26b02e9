// Playing along, in the program's windows: F5 and the score window's menu play a piece into the
// piano, closing the window stops it, the piano's menu records, plays back and saves, and its
// choice of prompt notes is remembered and heard, in the window and in a saved take.
#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "host/embedded_data.h"
#include "host/main_window.h"
#include "host/score_window.h"
#include "tests/host/host_fixture.h"
#include "tests/host/support/midi_reader.h"
#include "tests/host/support/piano_windows.h"

namespace {

using Kind = ui::PlayerInput::Kind;

// The program's windows with the real movie and score text.
struct PianoFixture : PianoWindows {
    PianoFixture() : PianoWindows(host::score_text_from_bytes(host::score_text_bytes())) {}

    host::ScoreWindow& open_scores_at(const char* title) {
        scores.open();
        host::ScoreWindow& window = *scores.current();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.window().widget()));
        const int at = window.edit_box().text().indexOf(QString::fromUtf8(title));
        EXPECT_GE(at, 0) << title;
        window.edit_box().select(std::size_t(at + 1), 0);
        return window;
    }

    // The keys that went down in the take, as letters.
    std::string keys_pressed() const {
        std::string keys;
        for (const ui::TimedInput& event : main->recorder().recording().events()) {
            if (event.input.kind == Kind::KeyDown) keys += char(event.input.key_code - 'A' + 'a');
        }
        return keys;
    }
    // When each key went down in the take, in seconds on the program's clock.
    std::vector<double> key_down_times() const {
        std::vector<double> times;
        for (const ui::TimedInput& event : main->recorder().recording().events()) {
            if (event.input.kind == Kind::KeyDown) times.push_back(event.time);
        }
        return times;
    }
    // True when every key that went down in the take went up again after it.
    bool all_keys_released() const {
        std::map<int, int> held;
        for (const ui::TimedInput& event : main->recorder().recording().events()) {
            if (event.input.kind == Kind::KeyDown) held[event.input.key_code] = 1;
            if (event.input.kind == Kind::KeyUp) held[event.input.key_code] = 0;
        }
        for (auto [key, down] : held) {
            if (down) return false;
        }
        return true;
    }
};

std::vector<QString> texts_of(const std::vector<ui::MenuItem>& items) {
    std::vector<QString> texts;
    for (const ui::MenuItem& item : items) texts.push_back(item.text);
    return texts;
}

QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(PlayAlong, F5PlaysThePieceAtTheCaretWithTheSelectionOnItsLettersAndF5AgainStops) {
    PianoFixture fixture;
    host::Recorder& recorder = fixture.main->recorder();
    host::ScoreWindow& window = fixture.open_scores_at("两只老虎");
    recorder.toggle_recording();
    QTest::keyClick(window.window().widget(), Qt::Key_F5);
    EXPECT_TRUE(window.playing().is_playing());
    // The selection reaches the fourth letter of the piece: O P Q [O].
    const QString text = window.edit_box().text();
    const int fourth = text.indexOf("OPQO") + 3;
    const auto cursor = [&] { return window.edit_box().editor()->textCursor(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return cursor().selectionStart() == fourth; }, 20000))
        << "the selection stopped at " << cursor().selectionStart();
    EXPECT_EQ(cursor().selectedText(), "O");
    QTest::keyClick(window.window().widget(), Qt::Key_F5);
    EXPECT_FALSE(window.playing().is_playing());
    recorder.toggle_recording();
    EXPECT_EQ(fixture.keys_pressed(), "opqo");
    EXPECT_TRUE(fixture.all_keys_released());
    // At the default tempo, on the program's own clock: three beats from the first key to the
    // fourth, never sooner; later only by what a busy machine delays.
    const std::vector<double> downs = fixture.key_down_times();
    ASSERT_EQ(downs.size(), 4u);
    const double beats = 3 * score::kTempos[score::kDefaultTempo].beat_seconds;
    EXPECT_GE(downs[3] - downs[0], beats - 0.02);
    EXPECT_LT(downs[3] - downs[0], beats + 1.0);
}

TEST(PlayAlong, TheScoreMenuPlaysAtTheChosenTempoAndClosingTheWindowStopsIt) {
    PianoFixture fixture;
    host::Recorder& recorder = fixture.main->recorder();
    host::ScoreWindow& window = fixture.open_scores_at("小星星（初学者推荐）");
    std::vector<ui::MenuItem> items = window.playing().menu_items();
    ASSERT_EQ(texts_of(items), (std::vector<QString>{"演奏这首曲子", "停止演奏", "速度"}));
    EXPECT_FALSE(items[1].enabled);  // nothing to stop yet
    ASSERT_EQ(texts_of(items[2].submenu), (std::vector<QString>{"慢速", "中速", "快速"}));
    EXPECT_TRUE(items[2].submenu[1].checked);  // medium
    items[2].submenu[2].action();              // fast
    EXPECT_EQ(window.playing().tempo(), 2u);
    EXPECT_EQ(fixture.choices.store.play_tempo(), 2u) << "the tempo is remembered";

    recorder.toggle_recording();
    window.playing().menu_items()[0].action();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.keys_pressed().size() >= 4; }, 20000));
    EXPECT_TRUE(window.playing().menu_items()[1].enabled);
    // Esc closes the window, and the piece stops with it.
    QTest::keyClick(window.edit_box().editor(), Qt::Key_Escape);
    EXPECT_EQ(fixture.scores.current(), nullptr);
    const std::string pressed = fixture.keys_pressed();
    QTest::qWait(int(1000 * 3 * score::kTempos[2].beat_seconds));
    recorder.toggle_recording();
    EXPECT_EQ(fixture.keys_pressed(), pressed) << "no key after the window closed";
    EXPECT_EQ(pressed, std::string("oosstts").substr(0, pressed.size()));
    EXPECT_GE(pressed.size(), 4u);
    EXPECT_TRUE(fixture.all_keys_released());
    // At the fast tempo: a beat apart or more, on the program's own clock.
    const std::vector<double> downs = fixture.key_down_times();
    const double beats = double(downs.size() - 1) * score::kTempos[2].beat_seconds;
    EXPECT_GE(downs.back() - downs.front(), beats - 0.02);
    EXPECT_LT(downs.back() - downs.front(), beats + 1.0);
}

TEST(PlayAlong, ThePianoMenuRecordsPlaysBackAndSaves) {
    PianoFixture fixture;
    host::Recorder& recorder = fixture.main->recorder();
    QWidget* piano = fixture.main->browser().content();
    std::vector<ui::MenuItem> items = recorder.menu_items();
    ASSERT_EQ(texts_of(items),
              (std::vector<QString>{"开始录音", "播放录音", "", "保存为 WAV…", "保存为 MIDI…"}));
    EXPECT_FALSE(items[1].enabled);  // nothing recorded yet
    EXPECT_FALSE(items[3].enabled);

    items[0].action();
    EXPECT_EQ(recorder.menu_items()[0].text, "停止录音");
    for (Qt::Key key : {Qt::Key_H, Qt::Key_O, Qt::Key_S}) {
        QTest::keyPress(piano, key);
        QTest::qWait(150);
        QTest::keyRelease(piano, key);
        QTest::qWait(100);
    }
    recorder.menu_items()[0].action();
    EXPECT_EQ(fixture.keys_pressed(), "hos");
    const double first_up = recorder.recording().events()[1].time;
    EXPECT_NEAR(first_up, 0.15, 0.1);
    EXPECT_GE(recorder.recording().length(), 0.6);

    items = recorder.menu_items();
    EXPECT_TRUE(items[1].enabled);
    items[1].action();  // play back
    EXPECT_TRUE(recorder.is_playing_back());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.is_playing_back(); }, 10000));

    QTemporaryDir out;
    const QString wav = out.filePath("take.wav"), midi = out.filePath("take.mid");
    EXPECT_EQ(recorder.save_wav(wav), "");
    EXPECT_EQ(recorder.save_midi(midi), "");
    EXPECT_FALSE(QFile::exists(wav + ".part")) << "nothing is left beside the saved file";
    const QByteArray wav_bytes = read_all(wav);
    ASSERT_GT(wav_bytes.size(), 44);
    EXPECT_EQ(wav_bytes.left(4), "RIFF");
    EXPECT_EQ(wav_bytes.mid(22, 2), QByteArray("\x02\x00", 2));          // stereo
    EXPECT_EQ(wav_bytes.mid(24, 4), QByteArray("\x44\xac\x00\x00", 4));  // 44100 Hz
    EXPECT_EQ(wav_bytes.mid(34, 2), QByteArray("\x10\x00", 2));          // 16-bit
    EXPECT_EQ(read_all(midi).left(4), "MThd");

    // A folder that cannot be written: a message, and the take is still there.
    const QString blocked = out.filePath("take.wav/inside.wav");
    EXPECT_NE(recorder.save_wav(blocked), "");
    EXPECT_NE(recorder.save_midi(out.filePath("take.wav/inside.mid")), "");
    EXPECT_EQ(fixture.keys_pressed(), "hos");
    EXPECT_EQ(read_all(wav), wav_bytes) << "the file in the way is left as it was";
}

TEST(PlayAlong, PromptNotesFromThePianoMenuAreRememberedAndHeardAtOnceAlsoInTheWav) {
    PianoFixture fixture;
    host::MainWindow& main = *fixture.main;
    const QString file = fixture.choices.store.path();
    std::vector<ui::MenuItem> items = main.piano_menu_items();
    ASSERT_EQ(texts_of(items), (std::vector<QString>{"开始录音", "播放录音", "", "保存为 WAV…",
                                                     "保存为 MIDI…", "", "显示键名", "即时发声"}));
    EXPECT_TRUE(items[7].checkable);
    EXPECT_FALSE(items[7].checked) << "off unless chosen";
    EXPECT_EQ(main.browser().sound_timing(), player::SoundTiming::kAsAuthored);
    EXPECT_FALSE(QFile::exists(file)) << "nothing is written while nothing was chosen";

    items[7].action();
    EXPECT_TRUE(main.piano_menu_items()[7].checked);
    EXPECT_EQ(main.browser().sound_timing(), player::SoundTiming::kPrompt);
    EXPECT_TRUE(settings::Store(file).prompt_notes()) << "saved at once";

    // A take recorded now sounds its notes at their keys in the WAV file too.
    host::Recorder& recorder = main.recorder();
    recorder.toggle_recording();
    QWidget* piano = main.browser().content();
    QTest::keyPress(piano, Qt::Key_H);
    QTest::qWait(100);
    QTest::keyRelease(piano, Qt::Key_H);
    recorder.toggle_recording();
    main.piano_menu_items()[7].action();  // off again: the take keeps its own timing
    EXPECT_FALSE(settings::Store(file).prompt_notes());
    QTemporaryDir out;
    ASSERT_EQ(recorder.save_wav(out.filePath("take.wav")), "");
    const QByteArray wav = read_all(out.filePath("take.wav"));
    ASSERT_GT(wav.size(), 44 + 4 * 44100 / 10);
    std::size_t first = 0;
    const auto left = [&](std::size_t frame) {
        return qFromLittleEndian<qint16>(wav.constData() + 44 + 4 * frame);
    };
    while (44 + 4 * (first + 1) <= std::size_t(wav.size()) && std::abs(left(first)) < 328) ++first;
    EXPECT_LE(double(first) / 44100, 0.012) << "the note of the first key is heard at once";
}

// The piano loses the focus while H is held and H goes up elsewhere: the movie forgets H, and so
// must the recording, or the saved files sound H again with each later key.
TEST(PlayAlong, AKeyHeldWhileThePianoLosesTheFocusIsLetGoOfInTheSavedFiles) {
    PianoFixture fixture;
    host::Recorder& recorder = fixture.main->recorder();
    QWidget* piano = fixture.main->browser().content();
    QWidget elsewhere;
    elsewhere.setFocusPolicy(Qt::StrongFocus);
    recorder.toggle_recording();
    QTest::keyPress(piano, Qt::Key_H);
    elsewhere.show();
    elsewhere.activateWindow();
    elsewhere.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !piano->hasFocus(); }, 5000));
    elsewhere.hide();
    fixture.main->window().widget()->activateWindow();
    piano->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return piano->hasFocus(); }, 5000));
    for (Qt::Key key : {Qt::Key_J, Qt::Key_K}) {
        QTest::keyPress(piano, key);
        QTest::keyRelease(piano, key);
    }
    recorder.toggle_recording();

    std::vector<Kind> kinds;
    for (const ui::TimedInput& event : recorder.recording().events()) {
        kinds.push_back(event.input.kind);
    }
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::KeyDown, Kind::FocusLost, Kind::KeyDown, Kind::KeyUp,
                                        Kind::KeyDown, Kind::KeyUp}));
    QTemporaryDir out;
    const QString path = out.filePath("take.mid");
    ASSERT_EQ(recorder.save_midi(path), "");
    const QByteArray bytes = read_all(path);
    const midi_reader::ReadMidi midi =
        midi_reader::read_midi(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_EQ(midi.error, "");
    std::vector<int> numbers;
    for (const midi_reader::ReadNote& note : midi.notes) numbers.push_back(note.number);
    std::sort(numbers.begin(), numbers.end());
    // The MIDI notes nearest H, J and K (the note table's); H once only.
    EXPECT_EQ(numbers, (std::vector<int>{59, 63, 64}));
}
