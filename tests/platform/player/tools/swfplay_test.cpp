// swfplay's headless side: the input script, numbered pictures, and a run that writes them.
#include <gtest/gtest.h>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/player/tools/headless.h"
#include "platform/player/tools/input_script.h"
#include "platform/swf/writer.h"
#include "tests/platform/player/core/movie_kit.h"

namespace {

using Kind = player::InputStep::Kind;

TEST(InputScript, ReadsEveryEventKindWithTimes) {
    // Each line is a time in seconds, a device, an action and its numbers; blank lines and text
    // after # are skipped, which leaves five steps.
    auto steps = player::parse_input_script(
        "# a held H, then a click\n"
        "0.5 key down 72\n"
        "\n"
        "0.75 key up 72 104   # with its character\n"
        "1 mouse down 120.5 260\n"
        "1.1 mouse move 300 260\n"
        "1.2 mouse up 300 260\n");
    ASSERT_TRUE(steps.ok()) << steps.error().message;
    ASSERT_EQ(steps->size(), 5u);
    const auto& s = steps.value();
    EXPECT_EQ(s[0].kind, Kind::KeyDown);
    EXPECT_EQ(s[0].key_code, 72);
    // With no character given, code 72 is expected to give 'h', while the second line supplies 104
    // itself.
    EXPECT_EQ(s[0].ascii, 'h');
    EXPECT_DOUBLE_EQ(s[1].time, 0.75);
    EXPECT_EQ(s[1].ascii, 104);
    EXPECT_EQ(s[2].kind, Kind::MouseDown);
    // Mouse coordinates keep their fractions.
    EXPECT_DOUBLE_EQ(s[2].x, 120.5);
    EXPECT_EQ(s[3].kind, Kind::MouseMove);
    EXPECT_EQ(s[4].kind, Kind::MouseUp);
}

TEST(InputScript, RejectsBadLinesNamingThem) {
    const char* bad[] = {
        "key down 72",                 // no time
        "1 key press 72",              // unknown action
        "1 key down",                  // no code
        "1 key down 0",                // out of range
        "1 mouse down 10",             // no y
        "2 key down 65\n1 key up 65",  // time goes back
        "-1 key down 65",
        "1 key down 65 97 extra",
    };
    // Every rejection message must contain "line ", whatever the fault: a missing field, an
    // unknown action, a code out of range, a negative or decreasing time, or an extra field.
    for (const char* text : bad) {
        auto steps = player::parse_input_script(text);
        ASSERT_FALSE(steps.ok()) << text;
        EXPECT_NE(steps.error().message.find("line "), std::string::npos) << text;
    }
}

TEST(NumberedPath, PutsTheStepBeforeTheExtension) {
    // The step is zero-padded to two digits and inserted before the extension.
    EXPECT_EQ(player::numbered_path("out.png", 3), "out-03.png");
    // The dot here belongs to the directory name, not an extension, so the suffix goes at the end.
    EXPECT_EQ(player::numbered_path("a.b/out", 12), "a.b/out-12");
}

class Headless : public ::testing::Test {
  protected:
    // Creates one QGuiApplication for the whole process if none exists and never deletes it; argc
    // and argv are static because Qt needs them to stay valid for the application's lifetime.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "swfplay_tests";
        static char* argv[] = {name, nullptr};
        if (QGuiApplication::instance() == nullptr) new QGuiApplication(argc, argv);
    }
    QTemporaryDir dir_;
};

TEST_F(Headless, WritesThePictureOfTheLastFrameAndOnePerStep) {
    // Frame 1 shows a red square at the left, frame 2 moves it to the right and stops.
    auto movie = kit::movie({kit::rect_shape(1, 0, 0, 20, 20), kit::place(1, 1), kit::show(),
                             kit::move(1, 60, 0), kit::script({kit::stop()}), kit::show()},
                            2, 100, 20);
    std::string path = dir_.filePath("m.swf").toStdString();
    auto bytes = swf::write_movie(movie);
    ASSERT_TRUE(bytes.ok());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));

    player::HeadlessRun run;
    run.movie = path;
    run.png = dir_.filePath("out.png").toStdString();
    run.frames = 2;
    // With each_step set a numbered picture is written for each input step as well as the final
    // one, and the single key step is read back below as out-01.png.
    run.each_step = true;
    run.input = player::parse_input_script("0 key down 65\n").value();
    std::ostringstream trace, diagnostics;
    swf::Status status = player::run_headless(run, {trace, diagnostics});
    ASSERT_TRUE(status.ok()) << status.error().message;

    QImage at_step(QString::fromStdString(player::numbered_path(run.png, 1)));
    QImage last(QString::fromStdString(run.png));
    ASSERT_EQ(last.size(), QSize(100, 20));
    // At the step the square is still at the left of the 100 × 20 stage, and the last picture
    // shows it moved 60 px to the right.
    EXPECT_EQ(at_step.pixelColor(10, 10), QColor(200, 0, 0));
    EXPECT_EQ(at_step.pixelColor(70, 10), QColor(Qt::white));
    EXPECT_EQ(last.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(last.pixelColor(70, 10), QColor(200, 0, 0));
}

TEST_F(Headless, RecordsTheSoundsAFrameStartsAtTheFramesTime) {
    // Frame 2 (at 1/12 s) starts a short 8-bit PCM click; the recording has it there.
    swf::DefineSound click;
    click.id = 5;
    click.format = {swf::SoundFormat::UncompressedLittleEndian, 3, false, false};
    click.sample_count = 4410;
    // 4410 bytes of 255 make 0.1 s of full-scale 8-bit samples at 44.1 kHz.
    click.data.assign(4410, 255);
    auto movie = kit::movie(
        {click, kit::show(), kit::sound_start(5), kit::script({kit::stop()}), kit::show()}, 2, 100,
        20);
    std::string path = dir_.filePath("click.swf").toStdString();
    auto bytes = swf::write_movie(movie);
    ASSERT_TRUE(bytes.ok());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));

    player::HeadlessRun run;
    run.movie = path;
    run.wav = dir_.filePath("out.wav").toStdString();
    run.seconds = 0.5;
    std::ostringstream trace, diagnostics;
    swf::Status status = player::run_headless(run, {trace, diagnostics});
    ASSERT_TRUE(status.ok()) << status.error().message;

    std::ifstream wav(run.wav, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(wav)), std::istreambuf_iterator<char>());
    ASSERT_GT(data.size(), 44u);
    // After the 44-byte header each output frame takes 4 bytes, so 0.5 s should come to about
    // 22050 frames.
    std::size_t frames = (data.size() - 44) / 4;
    EXPECT_NEAR(double(frames), 0.5 * 44100, 2);
    auto sample = [&](std::size_t frame) {
        std::int16_t v;
        std::memcpy(&v, data.data() + 44 + frame * 4, 2);
        return v;
    };
    std::size_t first = 0;
    while (first < frames && std::abs(sample(first)) < 1000) ++first;
    // The first sample above 1000 should fall near the start of frame 2, at 1/12 ≈ 0.083 s, within
    // 5 ms.
    EXPECT_NEAR(first / 44100.0, 1.0 / 12, 0.005);
}

TEST_F(Headless, AnUnplayableFileIsAClearError) {
    // A folder opens like a file on Linux and fails only at the first read.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.swf"));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"missing.swf", "cannot open"}, {"folder.swf", "cannot read"}};
    // A missing file must fail with "cannot open" and the directory with "cannot read", each
    // message naming the file, and nothing may reach the trace stream.
    for (const auto& c : cases) {
        player::HeadlessRun run;
        run.movie = dir_.filePath(c.name).toStdString();
        run.png = dir_.filePath("out.png").toStdString();
        std::ostringstream trace, diagnostics;
        swf::Status status = player::run_headless(run, {trace, diagnostics});
        ASSERT_FALSE(status.ok()) << c.name;
        EXPECT_NE(status.error().message.find(c.name), std::string::npos) << c.name;
        EXPECT_NE(status.error().message.find(c.reason), std::string::npos)
            << status.error().message;
        EXPECT_EQ(trace.str(), "") << c.name;
    }
}

}  // namespace
