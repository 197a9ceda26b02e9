// The piano's marks as drawn over the movie: the next key's mark covers the columns of the key
// that the movie draws pressed, at any size of the window, and the letters sit on their keys.
#include <gtest/gtest.h>

#include <QImage>
#include <QScreen>
#include <QTest>
#include <memory>
#include <optional>

#include "host/embedded_data.h"
#include "host/main_window.h"
#include "host/score_window.h"
#include "tests/host/host_fixture.h"
#include "tests/host/support/piano_pictures.h"
#include "tests/host/support/piano_windows.h"

namespace {

using Kind = ui::PlayerInput::Kind;

struct PianoFixture : PianoWindows {
    PianoFixture() : PianoWindows(QString::fromUtf8("曲\nob")) {}
    // What the window shows of the piano, as painted on the screen: only what the view asked to
    // repaint has changed there.
    QImage shot() const {
        QTest::qWait(50);  // the repaints asked for are done
        QWidget* content = main->browser().content();
        QWidget* top = content->window();
        const QPoint at = content->mapTo(top, QPoint(0, 0));
        return top->screen()
            ->grabWindow(top->winId(), at.x(), at.y(), content->width(), content->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The picture with the key of `letter` held down.
    QImage pressed(char letter) {
        const int code = letter - 'a' + 'A';
        main->browser().send_input({Kind::KeyDown, code, letter});
        const QImage picture = shot();
        main->browser().send_input({Kind::KeyUp, code, letter});
        return picture;
    }
};

TEST(PianoMarks, TheNextKeysMarkCoversThePressedKeysColumnsAtEverySize) {
    PianoFixture fixture;
    host::PianoMarks& marks = fixture.main->piano_marks();
    for (QSize size : {QSize(655, 412), QSize(982, 618)}) {
        fixture.main->window().set_width(size.width());
        fixture.main->window().set_height(size.height());
        QTest::qWait(200);  // the size rests and the pictures are painted for it
        const QImage idle = fixture.shot();
        const QRect key = piano_pictures::changed_area(idle, fixture.pressed('o'));
        ASSERT_FALSE(key.isEmpty()) << "the movie draws o pressed";

        marks.show({"o", host::PracticeCue::Flash::kNone});
        const QImage marked = fixture.shot();
        marks.show({});
        const QRect mark = piano_pictures::changed_area(idle, marked);
        ASSERT_FALSE(mark.isEmpty()) << "a mark is drawn";
        // The mark rings the key's whole drawing; the pressed look differs from the idle one
        // over nearly all of the key's width.
        const int slack = size.width() / 60;
        EXPECT_LE(mark.left(), key.left() + 1) << size.width();
        EXPECT_GE(mark.right(), key.right() - 1) << size.width();
        EXPECT_GE(mark.left(), key.left() - slack) << size.width();
        EXPECT_LE(mark.right(), key.right() + slack) << size.width();
        EXPECT_EQ(fixture.shot(), idle) << "the mark is gone with the cue";
    }
}

TEST(PianoMarks, AFlashIsPaintedAndFadesBackToTheNextKeysColours) {
    PianoFixture fixture;
    host::PianoMarks& marks = fixture.main->piano_marks();
    marks.show({"s", host::PracticeCue::Flash::kNone});
    const QImage plain = fixture.shot();
    marks.show({"s", host::PracticeCue::Flash::kRight});
    const QImage green = fixture.shot();
    const QRect flashed = piano_pictures::changed_area(plain, green);
    ASSERT_FALSE(flashed.isEmpty()) << "the flash is painted";
    int greener = 0;
    for (int y = flashed.top(); y <= flashed.bottom(); ++y) {
        for (int x = flashed.left(); x <= flashed.right(); ++x) {
            const QColor before = plain.pixelColor(x, y), after = green.pixelColor(x, y);
            greener += after.green() - after.red() > before.green() - before.red() + 60;
        }
    }
    EXPECT_GT(greener, 20);
    QTest::qWait(600);  // the flash is over
    EXPECT_EQ(fixture.shot(), plain) << "the painted mark went back to its own colours";
    marks.show({});
}

TEST(PianoMarks, KeyLettersSitOnTheirKeysAndAreOffByDefault) {
    PianoFixture fixture;
    host::PianoMarks& marks = fixture.main->piano_marks();
    EXPECT_FALSE(marks.key_labels());
    const ui::MenuItem item = marks.key_labels_item();
    EXPECT_EQ(item.text, "显示键名");
    EXPECT_FALSE(item.checked);
    const QImage idle = fixture.shot();
    item.action();
    ASSERT_TRUE(marks.key_labels());
    EXPECT_TRUE(marks.key_labels_item().checked);
    const QImage lettered = fixture.shot();
    for (char letter : {'a', 'h', 'z'}) {
        const QRect key = piano_pictures::changed_area(idle, fixture.pressed(letter));
        // Between the key's columns, the letter changed the picture; its neighbours' letters lie
        // beside it.
        const QRect centre(key.center().x() - key.width() / 6, key.top(), key.width() / 3,
                           key.height());
        EXPECT_FALSE(
            piano_pictures::changed_area(idle.copy(centre), lettered.copy(centre)).isEmpty())
            << letter;
    }
    EXPECT_TRUE(settings::Store(fixture.choices.store.path()).key_labels()) << "remembered";
    marks.key_labels_item().action();
    EXPECT_EQ(fixture.shot(), idle);
    EXPECT_FALSE(settings::Store(fixture.choices.store.path()).key_labels());
}

TEST(PianoMarks, KeyLettersRememberedFromAnEarlierRunShowAtOnce) {
    QTemporaryDir folder;
    settings::Store earlier(folder.filePath("keypiano.conf"));
    earlier.set_key_labels(true);
    PianoFixture fixture;
    settings::Store remembered(earlier.path());
    host::PianoMarks marks(fixture.main->browser(), remembered);
    EXPECT_TRUE(marks.key_labels());
    EXPECT_EQ(marks.marks().size(), 26u);
}

TEST(PianoMarks, KeyClipsAreNamedByTheirLetters) {
    struct Case {
        const char* path;
        std::optional<char> letter;
    };
    const Case cases[] = {{"qing.o", 'o'},           {"qing.a", 'a'},
                          {"qing", std::nullopt},    {"qing.", std::nullopt},
                          {"qing.oo", std::nullopt}, {"xing.o", std::nullopt},
                          {"qing.O", std::nullopt},  {"", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(host::key_of_clip_path(c.path), c.letter) << c.path;
    EXPECT_EQ(host::key_clip_path('o'), "qing.o");
}

TEST(PianoMarks, APressOnADrawnKeyCountsInAPracticeAsItsLetter) {
    PianoFixture fixture;
    ui::BrowserBox& piano = fixture.main->browser();
    // Stage pixels: the middle of key o's top face, and the room's wall.
    EXPECT_EQ(piano.object_at(299, 262), "qing.o");
    EXPECT_EQ(piano.object_at(20, 20), "");

    fixture.scores.open();
    host::PiecePractising& practising = fixture.scores.current()->practising();
    practising.start();
    ASSERT_TRUE(practising.is_practising());
    piano.send_input({Kind::MouseDown, 0, 0, 299, 262});
    piano.send_input({Kind::MouseUp, 0, 0, 299, 262});
    EXPECT_EQ(practising.take()->done_in_pass(), 1u) << "the click on o played the piece's o";
    piano.send_input({Kind::MouseDown, 0, 0, 20, 20});  // beside the keys: nothing
    piano.send_input({Kind::MouseUp, 0, 0, 20, 20});
    EXPECT_EQ(practising.take()->pass_tally().wrong, 0);
    practising.stop();
}

}  // namespace
