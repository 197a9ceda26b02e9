// The language of the program's texts: Chinese as written, English for a desktop that asks for
// English first. The program's own choice is seen through its --help; the windows' texts through
// the same translator installed here.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>

#include "host/language.h"
#include "host_fixture.h"
#include "tests/support/program_run.h"

namespace {

using host::TextLanguage;

// Each case is a desktop's ordered list of interface languages. As the cases expect, English wins
// only when an "en" or "en-…" entry comes before any Chinese one, even after an unmatched German
// entry. A list with no such entry gives Chinese, and that includes an empty list, "C", and the
// three-letter "eng".
TEST(TextLanguage, EnglishOnlyWhenTheUserNamesItBeforeAnyChinese) {
    const struct {
        QStringList ui_languages;
        TextLanguage expected;
    } cases[] = {
        {{"en", "en-Latn-US", "en-US"}, TextLanguage::kEnglish},
        {{"en-GB", "en-Latn-GB", "en"}, TextLanguage::kEnglish},
        {{"de-DE", "de", "en-US"}, TextLanguage::kEnglish},  // no German: the next one named
        {{"zh-CN", "zh-Hans-CN", "zh", "en"}, TextLanguage::kChinese},
        {{"zh-Hant-TW"}, TextLanguage::kChinese},
        {{"C"}, TextLanguage::kChinese},
        {{"de-DE", "de-Latn-DE", "de"}, TextLanguage::kChinese},
        {{"eng"}, TextLanguage::kChinese},  // another language's code, not English
        {{}, TextLanguage::kChinese},
    };
    // The list is joined into the failure message so that a failing case names itself.
    for (const auto& c : cases) {
        EXPECT_EQ(host::text_language_for(c.ui_languages), c.expected)
            << c.ui_languages.join(',').toStdString();
    }
}

// The windows' texts with the translator the program installs for `language`.
struct ShownTexts {
    // caption is the window title and legend is the status bar's first pane, or empty while the
    // bar has no panes. piano_menu_item is the recorder's first menu entry, and button and
    // sponsor_link are the captions of those two controls.
    QString caption, legend, piano_menu_item, button, sponsor_link;
};

ShownTexts texts_in(TextLanguage language) {
    // A null translator leaves every text as written in the sources, so only a non-null one is
    // installed and later removed.
    const std::unique_ptr<QTranslator> translator = host::translator_for(language);
    // The translator is installed before the fixture is built and loaded, so each text the window
    // sets during creation and load passes through it.
    if (translator) QCoreApplication::installTranslator(translator.get());
    HostFixture f;
    f.main->load();
    ShownTexts shown{
        .caption = f.main->window().widget()->windowTitle(),
        .legend =
            f.main->status_bar().panes().empty() ? QString() : f.main->status_bar().panes()[0].text,
        .piano_menu_item = f.main->recorder().menu_items().at(0).text,
        .button = f.main->score_button().caption(),
        .sponsor_link = f.main->sponsor_link().caption(),
    };
    // The translator is removed before returning, so the next call and later tests see only their
    // own translator.
    if (translator) QCoreApplication::removeTranslator(translator.get());
    return shown;
}

// The program runs as a child process with a cleaned environment, and the first words of its
// --help show the language it chose. The window texts are then checked in this process with the
// translator for the case's expected language. The last case expects LC_MESSAGES to outweigh LANG.
TEST(TextLanguage, TheProgramFollowsTheDesktopsLanguageInEveryText) {
    const QString chinese_caption = QString::fromUtf8("按字母键控制音符或者直接使用鼠标按");
    const QString chinese_legend =
        QString::fromUtf8("低音1234567是abcdefg，中音是hijklmn，高音是opqrstu，超高音12345是vwxyz");
    const QString english_caption =
        QStringLiteral("Press letter keys to play notes, or click the keys");
    const QString english_legend = QStringLiteral(
        "Low 1234567 = abcdefg, middle = hijklmn, high = opqrstu, top 12345 = vwxyz");
    const struct {
        QStringList environment;
        TextLanguage language;
    } cases[] = {
        {{"LANGUAGE=en"}, TextLanguage::kEnglish},
        {{"LANG=en_US.UTF-8"}, TextLanguage::kEnglish},
        {{"LANG=C"}, TextLanguage::kChinese},
        {{"LANG=zh_CN.UTF-8"}, TextLanguage::kChinese},
        {{"LANGUAGE=zh_CN:en"}, TextLanguage::kChinese},
        {{"LANG=de_DE.UTF-8"}, TextLanguage::kChinese},
        {{"LANG=en_GB.UTF-8", "LC_MESSAGES=zh_CN.UTF-8"}, TextLanguage::kChinese},
    };
    // String-literal concatenation with the build-directory macro forms the path at compile time.
    const QString program = QStringLiteral(KEYPIANO_BINARY_DIR "/host/keypiano");
    for (const auto& c : cases) {
        const std::string context = c.environment.join(' ').toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Every locale variable the child could inherit from the machine running the tests is
        // dropped, so only the case's own settings decide. DISPLAY is dropped as well.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "DISPLAY"}) {
            environment.remove(QLatin1String(name));
        }
        // Each setting is split at its first '='. For example, "LANG=en_US.UTF-8" gives the name
        // LANG and the value en_US.UTF-8, and a value that itself holds '=' stays whole.
        for (const QString& setting : c.environment) {
            environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
        }
        const ProgramRun help = run_program(program, {QStringLiteral("--help")}, environment);
        // A run that did not finish has no meaningful output or exit code, so the test stops
        // there.
        ASSERT_TRUE(help.finished) << context;
        EXPECT_EQ(help.exit_code, 0) << context;
        const bool english = c.language == TextLanguage::kEnglish;
        EXPECT_TRUE(QString::fromUtf8(help.out).startsWith(
            english ? QStringLiteral("Usage: keypiano") : QString::fromUtf8("用法：keypiano")))
            << context << ": " << help.out.toStdString();

        // texts_in uses the expected language, not the environment, so this half checks that each
        // translation yields exactly these texts.
        const ShownTexts shown = texts_in(c.language);
        EXPECT_EQ(shown.caption, english ? english_caption : chinese_caption) << context;
        EXPECT_EQ(shown.legend, english ? english_legend : chinese_legend) << context;
        EXPECT_EQ(shown.piano_menu_item,
                  english ? QStringLiteral("Start recording") : QString::fromUtf8("开始录音"))
            << context;
    }
}

// The English texts come from a window built with the English translator. They are measured in
// each control's own font against a second window at its normal size. The button keeps 8 pixels of
// its width free.
TEST(TextLanguage, TheEnglishTextsFitTheirControlsAndTheLegendTheStatusBar) {
    const ShownTexts english = texts_in(TextLanguage::kEnglish);
    HostFixture f;
    f.main->load();
    f.main->show();
    const auto fits = [](const QWidget* widget, const QString& text, int room) {
        return QFontMetrics(widget->font()).horizontalAdvance(text) <= room;
    };
    EXPECT_TRUE(fits(f.main->score_button().widget(), english.button,
                     f.main->score_button().rect().width - 8))
        << english.button.toStdString();
    EXPECT_TRUE(fits(f.main->sponsor_link().widget(), english.sponsor_link,
                     f.main->sponsor_link().rect().width))
        << english.sponsor_link.toStdString();
    // The pane spans the bar; its text keeps a margin on either side.
    const auto extents = f.main->status_bar().pane_extents();
    // Exactly one pane must exist before extents[0] is read.
    ASSERT_EQ(extents.size(), 1u);
    // The pane's span loses 3 pixels on each side. For example, a pane from 0 to 639 leaves 639 -
    // 0 - 6 = 633 pixels for the legend.
    EXPECT_TRUE(fits(f.main->status_bar().widget(), english.legend,
                     extents[0].second - extents[0].first - 2 * 3))
        << "the English legend does not fit the status bar of a window at its normal width";
}

// ---- the build's check of the translation file ----

QString write_translation(const QTemporaryDir& directory, const char* name, const char* body) {
    // A failed open is recorded but the path is still returned. QFile closes the file on scope
    // exit, so the body is on disk before the tool reads it.
    const QString path = directory.filePath(QLatin1String(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(body);
    return path;
}

// Every case overwrites the same case.ts, because a WriteOnly open truncates it. The tool must
// exit with the case's code, and its error output must name the offending source text or the
// stated reason. Unfinished entries fail whether or not they hold text, as do empty entries,
// vanished ones, a file with no messages, and cut-off XML.
TEST(TranslationCheck, PassesOnlyAFileWhoseEveryTextIsTranslated) {
    // The head declares zh_CN as the source language and en as the target, with a single
    // MainWindow context. done is one finished message, and tail closes the file.
    const char* head =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
        "<TS version=\"2.1\" language=\"en\" sourcelanguage=\"zh_CN\">\n"
        "<context><name>MainWindow</name>\n";
    const char* done =
        "<message><source>谱例</source><translation>Scores</translation></message>\n";
    const char* tail = "</context></TS>\n";
    const struct {
        const char* name;
        std::string body;
        int exit_code;
        const char* named;  // what the error names
    } cases[] = {
        {"all translated", std::string(head) + done + tail, 0, ""},
        {"a new text",
         std::string(head) + done +
             "<message><source>错误</source><translation type=\"unfinished\"></translation>"
             "</message>\n" +
             tail,
         1, "错误"},
        {"a translation left unfinished",
         std::string(head) + done +
             "<message><source>错误</source><translation type=\"unfinished\">Error</translation>"
             "</message>\n" +
             tail,
         1, "错误"},
        {"an empty translation",
         std::string(head) + done +
             "<message><source>错误</source><translation></translation>"
             "</message>\n" +
             tail,
         1, "错误"},
        {"a text the sources no longer have",
         std::string(head) + done +
             "<message><source>旧</source><translation type=\"vanished\">Old</translation>"
             "</message>\n" +
             tail,
         1, "旧"},
        {"no texts", std::string(head) + tail, 1, "holds no texts"},
        {"not a translation file", "<TS><context>", 1, "no translation file"},
    };
    QTemporaryDir directory;
    const QString tool = QStringLiteral(KEYPIANO_BINARY_DIR "/host/check_translation");
    for (const auto& c : cases) {
        const QString path = write_translation(directory, "case.ts", c.body.c_str());
        const ProgramRun run = run_program(tool, {path});
        ASSERT_TRUE(run.finished) << c.name;
        EXPECT_EQ(run.exit_code, c.exit_code) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.named)) << c.name << ": " << run.err.toStdString();
    }
    // The project's own translation passes.
    const ProgramRun own = run_program(
        tool, {QStringLiteral(KEYPIANO_SOURCE_DIR "/host/translations/keypiano_en.ts")});
    EXPECT_EQ(own.exit_code, 0) << own.err.toStdString();
}

}  // namespace
