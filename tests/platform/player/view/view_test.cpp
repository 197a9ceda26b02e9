// The player widget: loading by path, the error page, the frame timer, key events as X11 sends
// them, and the stage fitted into the widget.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>

#include "platform/player/core/player.h"
#include "platform/player/render/renderer.h"
#include "platform/player/view/key_codes.h"
#include "platform/player/view/player_view.h"
#include "platform/swf/writer.h"
#include "tests/platform/player/core/movie_kit.h"

namespace {

// Each test gets its own temporary folder, so movies written by write() never carry over from one
// test to the next.
class View : public ::testing::Test {
  protected:
    // Runs once before the suite's first test, because every PlayerView is a widget and needs a
    // QApplication; the instance() check keeps a second one from being created in the same
    // process.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "player_view_tests";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr) new QApplication(argc, argv);
    }

    // Writes `movie` into the temporary folder and returns its path.
    QString write(const swf::Movie& movie, const QString& name = "movie.swf") {
        auto bytes = swf::write_movie(movie);
        // EXPECT rather than ASSERT, since gtest's fatal assertions can only be used in functions
        // that return void.
        EXPECT_TRUE(bytes.ok());
        QString path = dir_.filePath(name);
        // The QFile is destroyed at the return, which closes and flushes it, so the whole movie is
        // on disk before the caller navigates to the path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.value().data()),
                   static_cast<qint64>(bytes.value().size()));
        return path;
    }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir dir_;
};

// A 100 by 50 px stage filled red, a green bar under it (outside the stage) and a clip that
// plays (2 frames) unless `stopped`.
swf::Movie red_stage(bool stopped) {
    // Shape 2 lies at y 60..70, below the 50 px stage, so the fit test can check that content
    // outside the stage is still drawn; the two-frame clip keeps something playing.
    std::vector<swf::Tag> tags = {kit::rect_shape(1, 0, 0, 100, 50),
                                  kit::rect_shape(2, 0, 60, 100, 70),
                                  kit::sprite(3, 2, {kit::show(), kit::show()}),
                                  kit::place(1, 1),
                                  kit::place(2, 2),
                                  kit::place(3, 3, "clip")};
    // The stop script halts only the root timeline; the clip's own two frames keep playing, which
    // the frame-timer test relies on.
    if (stopped) tags.push_back(kit::script({kit::stop()}));
    tags.push_back(kit::show());
    auto movie = kit::movie(std::move(tags), 1, 100, 50);
    // Zlib compression makes every load of these movies go through decompression first.
    movie.header.compression = swf::Compression::Zlib;
    return movie;
}

// Letters give their capital's ASCII code, and digits and several named keys follow the table.
// Key_Exclam gives 49 rather than the character code 33, and a key outside the table, such as
// VolumeUp, gives 0.
TEST(KeyCodes, LettersAreTheirCapitalsAndOtherKeysFollowTheTable) {
    struct Case {
        int qt_key, code;
    } cases[] = {{Qt::Key_A, 65},      {Qt::Key_H, 72},      {Qt::Key_Z, 90},
                 {Qt::Key_0, 48},      {Qt::Key_9, 57},      {Qt::Key_Space, 32},
                 {Qt::Key_Return, 13}, {Qt::Key_Left, 37},   {Qt::Key_Down, 40},
                 {Qt::Key_Shift, 16},  {Qt::Key_F1, 112},    {Qt::Key_Exclam, 49},
                 {Qt::Key_Escape, 27}, {Qt::Key_VolumeUp, 0}};
    for (const Case& c : cases) EXPECT_EQ(player::movie_key_code(c.qt_key), c.code) << c.qt_key;
}

TEST_F(View, AMissingOrBrokenFileShowsTheErrorPage) {
    player::PlayerView view;
    view.navigate(dir_.filePath("nothing.swf"));
    EXPECT_TRUE(view.shows_error());
    EXPECT_FALSE(view.is_animating());
    QFile junk(dir_.filePath("junk.swf"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The compressed-movie signature is followed by bytes that are not a zlib stream, so loading
    // must fail during decompression and not produce a movie.
    junk.write("CWS\x08garbage that is not zlib at all");
    junk.close();
    view.navigate(junk.fileName());
    EXPECT_TRUE(view.shows_error());
    view.resize(200, 100);
    QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::white));

    // A good movie loaded after a bad one must clear the error state.
    view.navigate(write(red_stage(true)));  // a good movie after a bad one
    EXPECT_FALSE(view.shows_error());
}

// navigate reads the whole file at once: after the file is deleted there is still no error, every
// byte counts as loaded, and the address still names the removed path.
TEST_F(View, TheFileIsReadAtOnceAndMayBeDeletedRightAfter) {
    player::PlayerView view;
    QString path = write(red_stage(false));
    view.navigate(path);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(view.shows_error());
    EXPECT_EQ(view.player().bytes_loaded(), view.player().bytes_total());
    EXPECT_EQ(view.address(), path);
}

// Records the sounds a movie defines and starts.
struct Sounds : player::SoundOutput {
    // Character ids in the order the calls arrive, so duplicate defines or starts would show up as
    // repeats.
    std::vector<swf::CharacterId> defined, started;
    void define_sound(swf::CharacterId id, const swf::DefineSound&) override {
        defined.push_back(id);
    }
    void start_sound(swf::CharacterId id, const swf::SoundInfo&) override { started.push_back(id); }
    void stop_all() override {}
};

// The sound holds ten bytes of uncompressed mono samples. With an output set, both the define and
// the start reach that output. Without one, the view plays through its own device, and the test
// only requires that loading succeeds.
TEST_F(View, SoundsGoToTheChosenOutputAndAMovieSoundsOnItsOwnOtherwise) {
    swf::DefineSound click;
    click.id = 5;
    click.format = {swf::SoundFormat::UncompressedLittleEndian, 3, false, false};
    click.sample_count = 10;
    click.data.assign(10, 200);
    QString path = write(kit::movie({click, kit::sound_start(5), kit::show()}, 1));

    Sounds chosen;
    player::PlayerView with_output;
    with_output.set_sound_output(&chosen);
    with_output.navigate(path);
    ASSERT_FALSE(with_output.shows_error()) << with_output.player().error();
    EXPECT_EQ(chosen.defined, std::vector<swf::CharacterId>{5});
    EXPECT_EQ(chosen.started, std::vector<swf::CharacterId>{5});

    player::PlayerView on_its_own;  // opens the (dummy) audio device: nothing to see but no crash
    on_its_own.navigate(path);
    EXPECT_FALSE(on_its_own.shows_error());
}

// The timer keeps running while any timeline plays, including a clip inside a stopped root.
// Stopping the clip directly on the stage goes around the view, so the view only notices once it
// handles an event; the space key press serves that purpose.
TEST_F(View, TheFrameTimerRunsOnlyWhileSomethingPlays) {
    player::PlayerView view;
    view.navigate(write(red_stage(false)));
    EXPECT_TRUE(view.is_animating());
    view.navigate(write(red_stage(true), "stopped.swf"));
    EXPECT_TRUE(view.is_animating());  // the clip inside still plays
    view.player().stage().stop(*view.player().stage().root().child_named("clip"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(&view, &press);  // any event lets the view notice
    EXPECT_FALSE(view.is_animating());
}

// The movie has two frames: a loading frame with shape 1, then shape 2 with a stop. Shape 3 is
// defined but never placed.
TEST_F(View, TheIdleTimeAfterTheFirstFramePreparesThePicturesThatFollow) {
    player::PlayerView view;
    view.resize(200, 100);
    // A loading frame (shape 1) that moves on to the picture (shape 2; shape 3 is defined but
    // never shown).
    view.navigate(write(
        kit::movie({kit::rect_shape(1, 0, 0, 100, 50), kit::rect_shape(2, 0, 0, 60, 40),
                    kit::rect_shape(3, 0, 0, 10, 10), kit::place(1, 1), kit::show(), kit::remove(1),
                    kit::place(2, 2, {}, 20, 5), kit::script({kit::stop()}), kit::show()},
                   2, 100, 50)));
    ASSERT_FALSE(view.shows_error());
    const player::Renderer& renderer = view.renderer();
    QCoreApplication::processEvents();
    // Before the first paint, idle processing must build no geometry at all.
    EXPECT_EQ(renderer.geometry().shapes_built(), 0u) << "nothing before the first frame is up";

    (void)view.grab();  // the loading frame
    EXPECT_EQ(renderer.pictures().stats().made, 1u);
    QCoreApplication::processEvents();
    // After the first frame is painted, the idle time builds geometry for all three shapes, even
    // shape 3, and also makes the picture for frame 2 ahead of time.
    EXPECT_EQ(renderer.geometry().shapes_built(), 3u) << "every shape";
    EXPECT_EQ(renderer.pictures().stats().made, 2u) << "the next frame's picture, ahead";

    // One frame interval moves the root to frame 2. Its paint must then come from the cache: the
    // made count stays at 2 and hits rises by exactly one.
    view.player().advance(view.player().frame_interval());
    ASSERT_EQ(view.player().stage().root().current_frame, 2);
    const std::size_t hits = renderer.pictures().stats().hits;
    (void)view.grab();
    EXPECT_EQ(renderer.pictures().stats().made, 2u) << "the next frame painted nothing new";
    EXPECT_EQ(renderer.pictures().stats().hits, hits + 1);
}

// While the size keeps changing, the renderer shows scaled copies of old pictures and makes no new
// ones. Once the size stops changing, exactly one sharp picture is made, because the stage is the
// only visible content.
TEST_F(View, AResizedViewShowsScaledPicturesUntilItsSizeRestsThenSharpOnes) {
    player::PlayerView view;
    view.resize(200, 100);
    view.navigate(write(red_stage(true)));
    const player::Renderer& renderer = view.renderer();
    (void)view.grab();
    QCoreApplication::processEvents();  // the idle time after loading
    (void)view.grab();
    const std::size_t made = renderer.pictures().stats().made;

    for (int width : {260, 300}) {  // two steps of a live resize
        view.resize(width, width / 2);
        (void)view.grab();
        EXPECT_TRUE(renderer.showed_stand_ins());
    }
    EXPECT_EQ(renderer.pictures().stats().made, made) << "nothing painted while resizing";

    QElapsedTimer waited;
    waited.start();
    // The sharp repaint follows some time after the resize, not the resize itself, so the loop
    // waits for events in 10 ms slices for up to 5 s.
    while (renderer.pictures().stats().made == made && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    EXPECT_EQ(renderer.pictures().stats().made, made + 1)
        << "the stage (the bar lies below the view)";
    const QImage shot = view.grab().toImage();
    EXPECT_FALSE(renderer.showed_stand_ins());
    // 100 x 50 scaled by 3 fills the view; the red stage's edge pixels are exact again.
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(200, 0, 0));
    EXPECT_EQ(shot.pixelColor(299, 149), QColor(200, 0, 0));
}

// X11 reports auto-repeat as a release and a press, both marked as repeats. The view must ignore
// the repeated release so A stays down, while the repeated press still updates the last key code.
// Only a real release lifts a key, and losing focus releases every key still held, here B.
TEST_F(View, AutoRepeatReleasesAreNotReleases) {
    player::PlayerView view;
    view.navigate(write(red_stage(true)));
    player::Stage& stage = view.player().stage();
    auto send = [&](QEvent::Type type, int key, bool repeat) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(QChar(key)).toLower(), repeat);
        QApplication::sendEvent(&view, &event);
    };
    send(QEvent::KeyPress, Qt::Key_A, false);
    send(QEvent::KeyPress, Qt::Key_B, false);
    send(QEvent::KeyRelease, Qt::Key_A, true);  // X11's repeat pair: release, then press
    // 65 is movie_key_code(Qt::Key_A), and 66 below is B.
    EXPECT_TRUE(stage.is_key_down(65));
    send(QEvent::KeyPress, Qt::Key_A, true);
    EXPECT_EQ(stage.last_key_code(), 65);
    send(QEvent::KeyRelease, Qt::Key_A, false);
    EXPECT_FALSE(stage.is_key_down(65));
    EXPECT_TRUE(stage.is_key_down(66));
    QFocusEvent focus_out(QEvent::FocusOut);
    QApplication::sendEvent(&view, &focus_out);
    EXPECT_FALSE(stage.is_key_down(66));
}

TEST_F(View, TheStageFitsKeepingItsShapeAndWhatLiesOutsideStaysVisible) {
    player::PlayerView view;
    view.resize(400, 400);
    view.navigate(write(red_stage(true)));
    QImage shot = view.grab().toImage();
    // 100 x 50 scaled by 4 and centred: stage y 100..300; the bar at stage y 60..70 lies at
    // device y 340..380.
    auto is_red = [&](int x, int y) { return shot.pixelColor(x, y) == QColor(200, 0, 0); };
    EXPECT_TRUE(is_red(200, 200));
    // Points 5 px inside the left and right edges near the top and bottom show the scaled stage
    // spans the full 400 px width and y 100..300.
    EXPECT_TRUE(is_red(5, 105));
    EXPECT_TRUE(is_red(395, 295));
    EXPECT_FALSE(is_red(200, 90));
    EXPECT_FALSE(is_red(200, 320));
    // y 360 falls inside the bar below the stage, which the test expects drawn in the same red, so
    // content outside the stage is not clipped away.
    EXPECT_TRUE(is_red(200, 360));
}

}  // namespace
