// Playing along in the real program under a window manager: F5 in the score window plays the
// piece at the caret on the piano and F5 stops it, closing the score window stops it too, and
// the piano's context menu records what is played, plays it back and saves WAV and MIDI files.
// Both context menus are drawn on the screen with their items, not left as empty boxes. Prompt
// notes chosen in the piano's menu are still chosen when the program is started again.
// Practising: F6 marks the next key of the piece on the piano, the score window's letters move
// the mark along or count a mistake, Esc takes the mark away, and a passage ends in a summary.
// The score window opens over the keys; a piece that starts (F5 or F6) moves it off them, unless
// the user has put it back there.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <functional>
#include <utility>

#include "desktop.h"
#include "host/embedded_data.h"
#include "host/recording/note_table.h"
#include "program_runner.h"
#include "screen_checks.h"
#include "tests/host/support/key_notes.h"
#include "tests/host/support/midi_reader.h"
#include "tests/host/support/note_listener.h"
#include "tests/host/support/wav_reader.h"

namespace e2e {
namespace {

using key_notes::midi_of;

recording::NoteTable note_table() {
    return key_notes::carried_table();
}

class PlayAlongOnTheDesktop : public ::testing::Test {
  protected:
    void SetUp() override {
        const QString failure = desktop_.start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        ASSERT_TRUE(program_.start().isEmpty());
        main_ = program_.wait_for_main_window(kAppearLimitMs);
        ASSERT_TRUE(main_.has_value()) << program_.errors().toStdString();
        ASSERT_TRUE(wait_for([&] { return shows_piano(desktop_.screen(), movie_area(*main_)); },
                             kAppearLimitMs))
            << "the piano never showed: " << program_.errors().toStdString();
        ASSERT_TRUE(wait_for([&] { return still(1000); }, 10000)) << "the piano never stood still";
        idle_ = desktop_.screen();
        keyboard_ = measure_keyboard();
        ASSERT_FALSE(keyboard_.isNull()) << "no key of the piano went down";
    }

    // The keyboard's rectangle on the screen: what changes while the keys at its two ends, long
    // and short, are held down.
    QRect measure_keyboard() {
        QRect keys;
        for (const QString key : {"a", "b", "y", "z"}) {
            desktop_.key_down(key);
            const bool down = a_key_goes_down(kReactLimitMs);
            QThread::msleep(200);  // the key's picture is drawn whole
            if (down) keys |= marked_area();
            desktop_.key_up(key);
            if (!wait_for([&] { return piano_is_idle(); }, kReactLimitMs)) return {};
        }
        return keys;
    }

    void xdotool(const QStringList& arguments) {
        desktop_.run_tool(QStringLiteral("xdotool"), arguments);
    }
    void click(QPoint at, int button = 1) {
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                 QString::number(button)});
    }
    void keys(const QStringList& names) {
        for (const QString& name : names) {
            xdotool({"key", name});
            QThread::msleep(80);
        }
    }
    // Sends `names` to the score window until `started` holds. Qt takes the focus a moment after
    // the server has given it, and keys sent before then are lost; the same keys again bring the
    // caret to the same place.
    bool press_until_started(const QString& score_id, const QStringList& names,
                             const std::function<bool()>& started) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            keys(names);
            if (wait_for(started, 5000)) return true;
            xdotool({"windowactivate", "--sync", score_id});
            QThread::msleep(300);
        }
        return false;
    }
    // Sends `before` and then F6 until a practice has started, as the title tells.
    bool start_practice(const QString& score_id, QStringList before = {}) {
        before << QStringLiteral("F6");
        return press_until_started(score_id, before, [&] {
            return title_of(score_id).startsWith(QString::fromUtf8("练习："));
        });
    }
    // True when the movie area has not changed over `ms` milliseconds.
    bool still(int ms) {
        const QImage before = desktop_.screen();
        QThread::msleep(ms);
        return difference(before, desktop_.screen(), watched()).pixels == 0;
    }
    // The piano's keys, where presses and marks show, once they are known; the movie before.
    QRect watched() const { return keyboard_.isNull() ? movie_area(*main_) : keyboard_; }
    // True when the window `id` is shown and its frame leaves the keys in sight.
    bool clear_of_the_keys(const QString& id) const {
        const std::optional<ShownWindow> window = desktop_.window(id);
        return window.has_value() && !window->outer().intersects(keyboard_);
    }
    // Where the window `id` and the keys are, for a failure's message.
    std::string places(const QString& id) const {
        const auto text = [](QRect r) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height());
        };
        const std::optional<ShownWindow> window = desktop_.window(id);
        return QStringLiteral(" (window %1, keys %2)")
            .arg(window ? text(window->outer()) : QStringLiteral("gone"), text(keyboard_))
            .toStdString();
    }
    bool piano_is_idle() { return difference(idle_, desktop_.screen(), watched()).pixels == 0; }
    // Waits for a key of the piano to go down.
    bool a_key_goes_down(int limit_ms) {
        return wait_for([&] { return !piano_is_idle(); }, limit_ms);
    }

    std::optional<ShownWindow> open_score_window() {
        click(main_->client.topLeft() + QPoint(176 + 28, 9));
        std::optional<ShownWindow> score;
        wait_for(
            [&] {
                for (const ShownWindow& w : desktop_.windows_of(program_.pid())) {
                    if (w.id != main_->id) score = w;
                }
                return score.has_value();
            },
            10000);
        if (!score) return score;
        // It opens centred on the screen, over the middle of the keys, until a piece starts.
        wait_for([&] { return desktop_.window(score->id)->outer().intersects(keyboard_); },
                 kReactLimitMs);
        score = desktop_.window(score->id);
        xdotool({"windowactivate", "--sync", score->id});
        wait_for([&] { return active_window() == score->id; }, kReactLimitMs);
        // The server's focus is there; Qt takes the focus-in event a moment later, and nothing
        // outside the program shows when it has: a short settle before the first key.
        QThread::msleep(300);
        return score;
    }

    // The window that has the keyboard focus, as xdotool names it.
    QString active_window() {
        return desktop_.run_tool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
    }

    // The part of the screen below and right of a click where its menu shows.
    static QRect menu_corner(QPoint at) { return QRect(at + QPoint(4, 4), QSize(110, 60)); }
    // True once a menu has opened at `at` since `before`: that part changed and is not flat.
    bool menu_opened(const QImage& before, QPoint at) {
        const QImage now = desktop_.screen();
        const QRect corner = menu_corner(at);
        return difference(before, now, corner).pixels > corner.width() * corner.height() / 4 &&
               distinct_colours(now, corner) >= 8;
    }
    // Right-clicks at `at` until the menu opens, as a user clicks again when a click is lost (a
    // click just after another menu closed may be); false when none opens.
    bool open_menu_at(QPoint at, const QImage& before) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            click(at, 3);
            if (wait_for([&] { return menu_opened(before, at); }, 2000)) return true;
        }
        return false;
    }
    // True once the menu at `at` has gone: that part looks as it did `before` the click.
    bool menu_closed(const QImage& before, QPoint at) {
        return difference(before, desktop_.screen(), menu_corner(at)).pixels == 0;
    }

    // Opens the piano's context menu and chooses its item `index` (separators not counted).
    void choose_from_piano_menu(int index) {
        const QPoint at = movie_area(*main_).center() + QPoint(0, -120);
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        wait_for([&] { return still(200); }, 5000);
        const QImage before = desktop_.screen();
        menu_before_ = before;
        open_menu_at(at, before);
        QStringList presses;
        for (int i = 0; i <= index; ++i) presses << "Down";
        presses << "Return";
        keys(presses);
    }

    // The screen before and after a right-click at `at`. The pointer waits there first, so that
    // the menu is the only change.
    std::pair<QImage, QImage> screens_around_menu(QPoint at) {
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        wait_for([&] { return still(200); }, 5000);
        const QImage before = desktop_.screen();
        // Opened, and drawn to the end: the screen then rests.
        if (open_menu_at(at, before)) wait_for([&] { return still(100); }, 5000);
        return {before, desktop_.screen()};
    }

    QString title_of(const QString& id) const {
        return desktop_.run_tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id});
    }
    // Where the piano's picture differs from the idle one: a mark, or a key held down.
    QRect marked_area() { return difference(idle_, desktop_.screen(), watched()).bounds; }

    VirtualDesktop desktop_;
    ProgramRunner program_{desktop_};
    std::optional<ShownWindow> main_;
    QRect keyboard_;      // the piano's keys on the screen
    QImage menu_before_;  // the screen before the piano's menu last opened
    QImage idle_;
};

// A drawn menu: the part of it below and right of the click changed, and shows a light face
// with dark text on it. An unpainted menu is one flat colour (black where nothing drew it).
void expect_a_drawn_menu(const QImage& before, const QImage& after, QPoint at, const char* which) {
    const QRect corner(at + QPoint(4, 4), QSize(110, 60));
    EXPECT_GT(difference(before, after, corner).pixels, corner.width() * corner.height() / 4)
        << which << ": no menu opened";
    EXPECT_GE(distinct_colours(after, corner), 8) << which << ": the menu is one flat colour";
    int light = 0;
    int dark = 0;
    for (int y = corner.top(); y <= corner.bottom(); ++y) {
        for (int x = corner.left(); x <= corner.right(); ++x) {
            const int grey = qGray(after.pixel(x, y));
            light += grey > 200;
            dark += grey < 100;
        }
    }
    EXPECT_GT(light, corner.width() * corner.height() / 2)
        << which << ": the menu has no light face";
    EXPECT_GT(dark, 20) << which << ": the menu shows no item texts";
}

// Pixels of `area` that changed from `before` to the practice mark's orange (the piano's wood has
// orange of its own).
int new_orange_pixels(const QImage& before, const QImage& now, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = now.pixelColor(x, y);
            count += now.pixel(x, y) != before.pixel(x, y) && c.red() > 200 && c.green() > 80 &&
                     c.green() < 190 && c.blue() < 90;
        }
    }
    return count;
}

std::vector<std::uint8_t> bytes_of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

TEST_F(PlayAlongOnTheDesktop, BothContextMenusAreDrawnWithTheirItems) {
    const QPoint on_piano = movie_area(*main_).center() + QPoint(0, -120);
    const auto [piano_before, piano_after] = screens_around_menu(on_piano);
    expect_a_drawn_menu(piano_before, piano_after, on_piano, "the piano's menu");
    keys({"Escape"});
    EXPECT_TRUE(wait_for([&] { return menu_closed(piano_before, on_piano); }, 5000))
        << "the menu stayed open";

    const std::optional<ShownWindow> score = open_score_window();
    ASSERT_TRUE(score.has_value()) << "the score window never appeared";
    const QPoint in_text = score->client.center();
    const auto [text_before, text_after] = screens_around_menu(in_text);
    expect_a_drawn_menu(text_before, text_after, in_text, "the score window's menu");
    keys({"Escape"});
    EXPECT_EQ(program_.process().state(), QProcess::Running);
}

TEST_F(PlayAlongOnTheDesktop, F5PlaysThePieceAtTheCaretAndStopsItAndClosingTheScoreWindowStopsIt) {
    const std::optional<ShownWindow> score = open_score_window();
    ASSERT_TRUE(score.has_value()) << "the score window never appeared";
    ASSERT_FALSE(clear_of_the_keys(score->id)) << "the score window opens over the keys";
    // The caret stands at the start of the text: the first piece. Playing it moves the score
    // window off the keys.
    ASSERT_TRUE(
        press_until_started(score->id, {"F5"}, [&] { return clear_of_the_keys(score->id); }))
        << "the score window still covers the keys" << places(score->id);
    EXPECT_TRUE(a_key_goes_down(kReactLimitMs)) << "F5 played nothing on the piano";
    QThread::msleep(1000);
    keys({"F5"});
    EXPECT_TRUE(wait_for([&] { return piano_is_idle(); }, kReactLimitMs))
        << "F5 did not stop the piece";
    EXPECT_TRUE(still(1500)) << "the piano went on playing after F5 stopped it";

    // Playing again, then closing the window through the window manager stops it.
    keys({"F5"});
    EXPECT_TRUE(a_key_goes_down(kReactLimitMs));
    desktop_.close_through_window_manager(score->id);
    EXPECT_TRUE(wait_for([&] { return !desktop_.window(score->id).has_value(); }, 5000));
    EXPECT_TRUE(wait_for([&] { return piano_is_idle(); }, kReactLimitMs));
    EXPECT_TRUE(still(1500)) << "the piece went on after its window closed";
    EXPECT_EQ(program_.process().state(), QProcess::Running);
}

TEST_F(PlayAlongOnTheDesktop, ThePianosMenuRecordsPlaysBackAndSavesWavAndMidi) {
    choose_from_piano_menu(0);  // 开始录音
    // The menu closes and gives the focus back to the piano.
    const QPoint menu_at = movie_area(*main_).center() + QPoint(0, -120);
    ASSERT_TRUE(wait_for([&] { return menu_closed(menu_before_, menu_at); }, 5000))
        << "the menu stayed open";
    // The menu gave the focus back to the piano: play H, O, S.
    for (const QString key : {"h", "o", "s"}) {
        desktop_.key_down(key);
        QThread::msleep(200);
        desktop_.key_up(key);
        QThread::msleep(200);
    }
    choose_from_piano_menu(0);  // 停止录音
    ASSERT_TRUE(wait_for([&] { return still(800); }, 5000));
    idle_ = desktop_.screen();

    choose_from_piano_menu(1);  // 播放录音
    EXPECT_TRUE(a_key_goes_down(kReactLimitMs)) << "playing back moved no key";
    EXPECT_TRUE(wait_for([&] { return still(800); }, 5000));

    QTemporaryDir out;
    const QString wav_path = out.filePath("take.wav"), midi_path = out.filePath("take.mid");
    for (const auto& [item, path] : {std::pair{2, wav_path}, std::pair{3, midi_path}}) {
        const std::size_t windows_before = desktop_.windows_of(program_.pid()).size();
        choose_from_piano_menu(item);
        // The file dialog opens with the suggested name selected.
        ASSERT_TRUE(wait_for(
            [&] { return desktop_.windows_of(program_.pid()).size() > windows_before; }, 10000))
            << "no file dialog for " << path.toStdString() << ": "
            << program_.errors().toStdString();
        keys({"ctrl+a"});
        xdotool({"type", "--delay", "20", path});
        keys({"Return"});
        // Written whole under its name at once (a temporary file is renamed): it is complete as
        // soon as it is there.
        EXPECT_TRUE(wait_for([&] { return QFile::exists(path); }, 30000))
            << "nothing saved at " << path.toStdString();
        // The save is over once its dialogs (the file dialog, and the progress dialog of a WAV
        // file that takes a while) have gone.
        EXPECT_TRUE(wait_for(
            [&] { return desktop_.windows_of(program_.pid()).size() == windows_before; }, 30000))
            << "a dialog stayed after saving " << path.toStdString();
    }

    // The MIDI file: H, O and S in order, the first at the start, each a note of its own.
    const midi_reader::ReadMidi midi = midi_reader::read_midi(bytes_of(midi_path));
    ASSERT_EQ(midi.error, "");
    std::vector<midi_reader::ReadNote> notes = midi.notes;
    std::sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.on < b.on; });
    const recording::NoteTable table = note_table();
    ASSERT_EQ(notes.size(), 3u);
    const char played[] = {'h', 'o', 's'};
    EXPECT_EQ(notes[0].on, 0u) << "the recording starts at the first note";
    const double seconds_per_tick = midi.tempo / 1e6 / midi.division;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(notes[i].number, midi_of(table, played[i])) << played[i];
        EXPECT_GT(notes[i].off, notes[i].on) << played[i];
        // Pressed 0.4 s apart or more: judged on the program's own clock, as the file has it.
        if (i > 0) {
            EXPECT_GT((notes[i].on - notes[i - 1].on) * seconds_per_tick, 0.2) << i;
        }
    }

    // The WAV file: at each note's time in the MIDI file, that key's note starts sounding.
    const wav_reader::ReadWav wav = wav_reader::read_wav(bytes_of(wav_path));
    ASSERT_EQ(wav.error, "");
    EXPECT_EQ(wav.channels, 2);
    ASSERT_EQ(wav.rate, 44100);
    std::string heard;
    for (const midi_reader::ReadNote& note : notes) {
        heard += note_listener::key_started_at(wav.samples, wav.rate, note.on * seconds_per_tick);
    }
    EXPECT_EQ(heard, "hos");
    EXPECT_EQ(program_.process().state(), QProcess::Running);
}

TEST_F(PlayAlongOnTheDesktop, F6MarksTheNextKeyTheLettersMoveItAndEscTakesItAway) {
    const std::optional<ShownWindow> score = open_score_window();
    ASSERT_TRUE(score.has_value()) << "the score window never appeared";
    const QString title = title_of(score->id);
    ASSERT_FALSE(clear_of_the_keys(score->id)) << "the score window opens over the keys";
    // The caret stands at the start of the first piece: O O S S T T S- ...
    ASSERT_TRUE(start_practice(score->id)) << "the practice did not start";
    ASSERT_TRUE(wait_for([&] { return clear_of_the_keys(score->id); }, kReactLimitMs))
        << "the score window still covers the keys" << places(score->id);
    ASSERT_TRUE(wait_for([&] { return !marked_area().isNull(); }, kReactLimitMs))
        << "no mark appeared";
    QThread::msleep(300);
    const QRect on_o = marked_area();
    EXPECT_GT(new_orange_pixels(idle_, desktop_.screen(), on_o), 20) << "the mark is not orange";
    EXPECT_LT(on_o.width(), movie_area(*main_).width() / 8) << "the mark is one key wide";
    EXPECT_TRUE(title_of(score->id).startsWith("练习：0 / ")) << title_of(score->id).toStdString();

    keys({"a"});  // wrong: the mark stays, a mistake is counted
    QThread::msleep(700);
    EXPECT_EQ(marked_area(), on_o);
    EXPECT_TRUE(title_of(score->id).endsWith("错误 1")) << title_of(score->id).toStdString();

    keys({"o", "o"});  // right: the mark moves on to S, to the right of O
    QThread::msleep(700);
    const QRect on_s = marked_area();
    EXPECT_GT(on_s.center().x(), on_o.right()) << "the mark did not move to S";
    EXPECT_TRUE(title_of(score->id).startsWith("练习：2 / ")) << title_of(score->id).toStdString();

    keys({"Escape"});
    EXPECT_TRUE(wait_for([&] { return piano_is_idle(); }, kReactLimitMs))
        << "the mark stayed after Esc";
    EXPECT_TRUE(desktop_.window(score->id).has_value()) << "Esc stopped the practice only";
    EXPECT_EQ(title_of(score->id), title) << "the title is as it was before";
    EXPECT_EQ(program_.process().state(), QProcess::Running);
}

TEST_F(PlayAlongOnTheDesktop, AScoreWindowTheUserPutOverTheKeysStaysThere) {
    const std::optional<ShownWindow> score = open_score_window();
    ASSERT_TRUE(score.has_value()) << "the score window never appeared";
    const QPoint centred = score->outer().topLeft();
    ASSERT_TRUE(start_practice(score->id)) << "the practice did not start";
    ASSERT_TRUE(wait_for([&] { return clear_of_the_keys(score->id); }, kReactLimitMs))
        << "the score window still covers the keys" << places(score->id);
    keys({"Escape"});
    // The user drags it back over the keys and starts again.
    xdotool({"windowmove", score->id, QString::number(centred.x()), QString::number(centred.y())});
    ASSERT_TRUE(wait_for([&] { return !clear_of_the_keys(score->id); }, kReactLimitMs));
    xdotool({"windowactivate", "--sync", score->id});
    ASSERT_TRUE(start_practice(score->id)) << "the practice did not start";
    EXPECT_FALSE(wait_for([&] { return clear_of_the_keys(score->id); }, 1500))
        << "the program moved a window the user had placed";
    keys({"Escape"});
    EXPECT_EQ(program_.process().state(), QProcess::Running);
}

TEST_F(PlayAlongOnTheDesktop, ASelectedPassageEndsWithItsSummary) {
    const std::optional<ShownWindow> score = open_score_window();
    ASSERT_TRUE(score.has_value()) << "the score window never appeared";
    // Select "OOS" at the start of the first piece's first score line.
    ASSERT_TRUE(start_practice(
        score->id, {"ctrl+Home", "Down", "Home", "shift+Right", "shift+Right", "shift+Right"}))
        << "the practice did not start";
    ASSERT_TRUE(wait_for([&] { return clear_of_the_keys(score->id); }, kReactLimitMs))
        << "the score window still covers the keys" << places(score->id);
    ASSERT_TRUE(wait_for([&] { return !marked_area().isNull(); }, kReactLimitMs))
        << "no mark appeared";
    EXPECT_TRUE(title_of(score->id).startsWith("练习：0 / 3")) << title_of(score->id).toStdString();
    keys({"o", "p", "o", "s"});
    const QString summary = QString::fromUtf8("小星星（初学者推荐）：正确 3，错误 1");
    EXPECT_TRUE(
        wait_for([&] { return desktop_.window_titled(program_.pid(), summary).has_value(); }, 5000))
        << "no summary titled " << summary.toStdString();
    // The summary may lie over a part of the piano; the mark's orange is gone from all of it.
    EXPECT_TRUE(wait_for(
        [&] { return new_orange_pixels(idle_, desktop_.screen(), watched()) == 0; }, kReactLimitMs))
        << "the mark stayed";
    EXPECT_EQ(program_.process().state(), QProcess::Running);
}

TEST_F(PlayAlongOnTheDesktop, PromptNotesChosenInThePianosMenuAreStillOnAfterARestart) {
    const QPoint at = movie_area(*main_).center() + QPoint(0, -120);
    const auto [before, unchecked] = screens_around_menu(at);
    keys({"Escape"});
    ASSERT_TRUE(wait_for([&] { return menu_closed(before, at); }, 5000)) << "the menu stayed open";
    ASSERT_FALSE(QFile::exists(program_.settings_file())) << "nothing chosen, nothing written";

    // The last item of the menu is 即时发声: Up from the top wraps to it.
    ASSERT_TRUE(open_menu_at(at, before)) << "no menu opened";
    keys({"Up", "Return"});
    ASSERT_TRUE(wait_for(
        [&] {
            QFile file(program_.settings_file());
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("prompt_notes=true");
        },
        5000))
        << "the choice was not saved";
    const auto [before_checked, checked] = screens_around_menu(at);
    keys({"Escape"});
    // The item's check mark: what differs between the two menus.
    const Difference mark = difference(unchecked, checked, unchecked.rect());
    ASSERT_GT(mark.pixels, 0) << "the menu looks the same with the item checked";

    desktop_.close_through_window_manager(main_->id);
    ASSERT_EQ(program_.wait_for_exit(20000), std::optional<int>(0));
    QFile saved(program_.settings_file());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray contents = saved.readAll();
    saved.close();

    ASSERT_TRUE(program_.start().isEmpty());
    main_ = program_.wait_for_main_window(kAppearLimitMs);
    ASSERT_TRUE(main_.has_value()) << program_.errors().toStdString();
    ASSERT_TRUE(wait_for([&] { return shows_piano(desktop_.screen(), movie_area(*main_)); },
                         kAppearLimitMs));
    ASSERT_TRUE(wait_for([&] { return still(1000); }, 10000));
    const auto [again_before, again] = screens_around_menu(at);
    keys({"Escape"});
    EXPECT_EQ(difference(checked, again, mark.bounds).pixels, 0)
        << "the item is not checked after the restart";
    EXPECT_FALSE(program_.errors().contains("keypiano.conf")) << program_.errors().toStdString();
    QFile unchanged(program_.settings_file());
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    EXPECT_EQ(unchanged.readAll(), contents) << "a run that changed nothing rewrote the file";
}

}  // namespace e2e
