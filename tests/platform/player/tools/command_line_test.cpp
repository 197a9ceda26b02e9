// The command lines of swfplay and swfdump, run as programs: --help and --version, the exit codes,
// unknown options, files that cannot be read, and trace lines kept apart from the player's own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <fstream>

#include "platform/swf/writer.h"
#include "project_version.h"
#include "tests/platform/player/core/movie_kit.h"
#include "tests/support/program_run.h"

namespace {

// Paths to the built programs, fixed at compile time from the build directory macro.
const QString kSwfplay = QStringLiteral(KEYPIANO_BINARY_DIR "/platform/player/swfplay");
const QString kSwfdump = QStringLiteral(KEYPIANO_BINARY_DIR "/platform/swf/tools/swfdump");

// A one-frame movie that traces "hello" and "bye" around a web address the player refuses.
void write_tracing_movie(const std::string& path) {
    const kit::Actions trace{0x26};
    const std::string refused = "file:///etc/passwd";
    // The length field counts the address plus the two zero bytes appended after it.
    kit::Actions get_url{0x83, std::uint8_t(refused.size() + 2), 0};
    get_url.insert(get_url.end(), refused.begin(), refused.end());
    get_url.insert(get_url.end(), {0, 0});
    // The second trace comes after the refused request and is still expected on stdout, so the
    // refusal must not end the script.
    auto movie = kit::movie(
        {kit::script({kit::mark("hello"), trace, get_url, kit::mark("bye"), trace, kit::stop()}),
         kit::show()},
        1);
    auto bytes = swf::write_movie(movie);
    // A failed ASSERT here only returns from this helper, but it still marks the running test
    // failed.
    ASSERT_TRUE(bytes.ok());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
}

// Each test gets a fresh temporary directory holding traces.swf and a directory named folder.swf,
// which the cases below expect to give "cannot read".
class ToolCommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.swf")));
        write_tracing_movie(path("traces.swf").toStdString());
    }
    QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
    QTemporaryDir dir_;
};

TEST_F(ToolCommandLine, HelpAndVersionAnswerOnStdoutWithExitZero) {
    for (const QString& tool : {kSwfplay, kSwfdump}) {
        const QString name = QFileInfo(tool).fileName();
        const ProgramRun help = run_program(tool, {QStringLiteral("--help")});
        ASSERT_TRUE(help.finished) << name.toStdString();
        EXPECT_EQ(help.exit_code, 0) << name.toStdString();
        // The usage line must name the program by its file name, as in "Usage: swfdump ".
        EXPECT_TRUE(help.out.startsWith("Usage: " + name.toUtf8() + " ")) << help.out.data();
        if (tool == kSwfplay) {
            // --wav plays headless on its own: the synopsis does not hang it on --png.
            EXPECT_TRUE(help.out.contains("[--png OUT.png] [--wav OUT.wav]")) << help.out.data();
        }
        EXPECT_EQ(help.err, "") << name.toStdString();

        const ProgramRun version = run_program(tool, {QStringLiteral("--version")});
        EXPECT_EQ(version.exit_code, 0) << name.toStdString();
        // The version line is exactly the program name, a space, the project version and a
        // newline.
        EXPECT_EQ(version.out.toStdString(), name.toStdString() + " " + kProjectVersion + "\n");
        EXPECT_EQ(version.err, "") << name.toStdString();
    }
}

TEST_F(ToolCommandLine, AWrongCommandLineIsOneLineAndAHintWithExitTwo) {
    const struct {
        QString tool;
        QStringList arguments;
        const char* message;
    } cases[] = {
        {kSwfdump, {QStringLiteral("--bogus")}, "unknown option --bogus"},
        {kSwfdump, {}, "no file given"},
        {kSwfdump, {QStringLiteral("a.swf"), QStringLiteral("b.swf")}, "more than one file given"},
        {kSwfplay, {QStringLiteral("-x"), QStringLiteral("a.swf")}, "unknown option -x"},
        {kSwfplay, {}, "no movie given"},
        {kSwfplay, {QStringLiteral("a.swf"), QStringLiteral("--frames")}, "--frames needs a value"},
    };
    for (const auto& c : cases) {
        const std::string name = QFileInfo(c.tool).fileName().toStdString();
        const ProgramRun run = run_program(c.tool, c.arguments);
        ASSERT_TRUE(run.finished) << c.message;
        // Misuse means exit 2, an empty stdout and exactly two stderr lines, for example "swfdump:
        // unknown option --bogus" and "Try 'swfdump --help'.".
        EXPECT_EQ(run.exit_code, 2) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(run.err.toStdString(),
                  name + ": " + c.message + "\nTry '" + name + " --help'.\n");
    }
}

TEST_F(ToolCommandLine, AFileThatCannotBeReadIsAMessageAndExitOne) {
    const struct {
        QString tool;
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {kSwfdump, {path("missing.swf")}, "cannot open"},
        {kSwfdump, {path("folder.swf")}, "cannot read"},
        {kSwfplay, {path("missing.swf"), QStringLiteral("--png"), path("out.png")}, "cannot open"},
        {kSwfplay, {path("folder.swf"), QStringLiteral("--png"), path("out.png")}, "cannot read"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_program(c.tool, c.arguments);
        ASSERT_TRUE(run.finished) << c.reason;
        // A missing file must give "cannot open" and the directory "cannot read", both exiting 1
        // without a crash.
        EXPECT_FALSE(run.crashed) << c.arguments.first().toStdString();
        EXPECT_EQ(run.exit_code, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
        // The file is named once, not once by the tool and again by the reason.
        EXPECT_EQ(run.err.count(c.arguments.first().toUtf8()), 1) << run.err.toStdString();
    }
}

TEST_F(ToolCommandLine, SwfplayWritesTraceLinesAloneOnStdout) {
    const ProgramRun run =
        run_program(kSwfplay, {path("traces.swf"), QStringLiteral("--frames"), QStringLiteral("1"),
                               QStringLiteral("--png"), path("out.png")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    // Stdout holds the two trace lines and nothing else; the refused address has to appear on
    // stderr instead.
    EXPECT_EQ(run.out, "hello\nbye\n");
    EXPECT_TRUE(run.err.contains("file:///etc/passwd")) << run.err.toStdString();
}

TEST_F(ToolCommandLine, SwfplayPromptSoundsSkipASoundsSilentLeadInInTheWav) {
    // Frame 1 starts an 8-bit PCM sound at 44.1 kHz: 0.2 s of silence, then 0.1 s at full scale.
    swf::DefineSound late;
    late.id = 5;
    late.format = {swf::SoundFormat::UncompressedLittleEndian, 3, false, false};
    // 128 is the unsigned 8-bit midpoint, so 8820 samples at 44.1 kHz make 0.2 s of silence, and
    // the 4410 samples of 255 that follow make 0.1 s at full scale.
    late.data.assign(8820, 128);
    late.data.resize(8820 + 4410, 255);
    late.sample_count = std::uint32_t(late.data.size());
    auto movie =
        kit::movie({late, kit::sound_start(5), kit::script({kit::stop()}), kit::show()}, 1);
    auto bytes = swf::write_movie(movie);
    ASSERT_TRUE(bytes.ok());
    const std::string movie_path = path("late.swf").toStdString();
    std::ofstream(movie_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));

    const struct {
        QStringList option;
        double heard_from, heard_to;  // seconds of the first loud sample in the WAV
    } cases[] = {{{}, 0.2, 0.201}, {{QStringLiteral("--prompt-sounds")}, 0.0, 0.003}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option.join(' ').toStdString());
        const ProgramRun run = run_program(
            kSwfplay, QStringList{path("late.swf"), QStringLiteral("--seconds"),
                                  QStringLiteral("0.5"), QStringLiteral("--wav"), path("out.wav")} +
                          c.option);
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
        QFile wav(path("out.wav"));
        ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
        const QByteArray data = wav.readAll();
        // The scan skips the 44-byte header, reads the first 16-bit value of each 4-byte frame and
        // stops at the first whose magnitude reaches 16384, half of full scale, or at the end of
        // the data.
        std::size_t first = 0;
        while (44 + 4 * (first + 1) <= std::size_t(data.size()) &&
               std::abs(qFromLittleEndian<qint16>(data.constData() + 44 + 4 * first)) < 16384) {
            ++first;
        }
        // The frame index over 44100 gives the time; if nothing is loud, first ends at the frame
        // count and the upper bound fails.
        EXPECT_GE(double(first) / 44100, c.heard_from);
        EXPECT_LE(double(first) / 44100, c.heard_to);
    }
}

}  // namespace
