// The remembered choices: what a settings file on disk turns into, what reaches the user when the
// file is missing, damaged or unwritable, and that saving writes only changed choices and reads
// back the same.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <cctype>
#include <optional>
#include <string>

#include "host/settings/settings_store.h"
#include "tests/support/scoped_variable.h"

namespace {

using settings::Choices;
using settings::PracticeMode;
using settings::Store;

// Creates the parent folders first, so a path whose folders do not exist yet can still be written;
// ASSERT_TRUE here stops only this helper, and the caller's test goes on.
void write_file(const QString& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is passed explicitly, so bytes after an embedded zero byte, as in the binary
    // garbage case, are written too.
    file.write(bytes.data(), qint64(bytes.size()));
}

// Gives an empty string when the file cannot be opened, so a missing file and an empty one read
// the same here; the tests check whether the file exists separately.
std::string read_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// Starts from the default choices and applies one change, so a table row states only how it
// differs from the defaults; a lambda with no captures converts to this function pointer.
Choices with(void (*change)(Choices&)) {
    Choices choices;
    change(choices);
    return choices;
}

struct ReadCase {
    const char* name;
    std::optional<std::string> file;  // none: no file at all
    Choices expected;
    // How many lines the report callback must receive while the file is read.
    int reports;  // lines on the report
};

// The expected values fix the meaning of the words: prompt_notes=false gives the defaults, play
// tempo fast is index 2, practice tempo slow is index 0, and mode=timed is PracticeMode::kInTime.
// A value that fails costs one report and only its own choice, but a file that fails to parse is
// dropped whole: in the last case prompt_notes=true comes before the broken group and still counts
// for nothing. The garbage string's length of 12 is given because its first byte is zero.
const ReadCase kReadCases[] = {
    {"missing file", std::nullopt, Choices{}, 0},
    {"empty file", "", Choices{}, 0},
    {"prompt notes on", "[sound]\nprompt_notes=true\n",
     with([](Choices& c) { c.prompt_notes = true; }), 0},
    {"prompt notes off", "[sound]\nprompt_notes=false\n", Choices{}, 0},
    {"every choice away from its default",
     "[sound]\nprompt_notes=true\n[play]\ntempo=fast\n"
     "[practice]\ntempo=slow\nmode=timed\ncontinue_past_mistakes=true\nmetronome=true\n"
     "speed_up=true\n[view]\nkey_labels=true\n",
     Choices{.prompt_notes = true,
             .play_tempo = 2,
             .practice_tempo = 0,
             .practice_mode = PracticeMode::kInTime,
             .continue_past_mistakes = true,
             .metronome = true,
             .speed_up = true,
             .key_labels = true},
     0},
    {"unknown keys are ignored", "[sound]\nvolume=11\n[other]\nx=1\n", Choices{}, 0},
    {"a word out of its range", "[sound]\nprompt_notes=yes\n", Choices{}, 1},
    {"a number where a word belongs", "[play]\ntempo=2\n", Choices{}, 1},
    {"a bad value costs only its own choice",
     "[play]\ntempo=presto\n[practice]\nmode=timed\nmetronome=1\n[view]\nkey_labels=true\n",
     with([](Choices& c) {
         // tempo=presto and metronome=1 each cost one report and keep their defaults, while mode
         // and key_labels in the same file still take effect, hence 2 reports.
         c.practice_mode = PracticeMode::kInTime;
         c.key_labels = true;
     }),
     2},
    {"a list where a word belongs", "[sound]\nprompt_notes=true, false\n", Choices{}, 1},
    {"words are case-sensitive", "[sound]\nprompt_notes=TRUE\n", Choices{}, 1},
    {"damaged: a group never closed", "[sound\nprompt_notes=true\n", Choices{}, 1},
    {"damaged: binary garbage", std::string("\x00\x01\xff\xfe[[[\n=\n\x80", 12), Choices{}, 1},
    {"damaged: good lines do not count", "[sound]\nprompt_notes=true\n[view\nkey_labels=true\n",
     Choices{}, 1},
};

class SettingsRead : public testing::TestWithParam<ReadCase> {};

// For each case: the choices read, the number of reports, each report naming the file's path, and
// the file left as it was.
TEST_P(SettingsRead, GivesTheChoicesAndReportsEachProblemOnce) {
    const ReadCase& c = GetParam();
    QTemporaryDir dir;
    // The subfolder does not exist in the missing-file case, so the store must cope with a path
    // whose folder is absent.
    const QString path = dir.filePath("keypiano/keypiano.conf");
    if (c.file) write_file(path, *c.file);
    QStringList reports;
    const Store store(path, [&](const QString& line) { reports << line; });
    EXPECT_EQ(store.choices(), c.expected);
    // On a mismatch the collected reports are printed, to show what went wrong.
    EXPECT_EQ(reports.size(), c.reports) << reports.join('\n').toStdString();
    for (const QString& line : reports) EXPECT_TRUE(line.contains(path)) << line.toStdString();
    // Reading alone writes nothing: a missing file stays missing, a present one unchanged.
    EXPECT_EQ(QFile::exists(path), c.file.has_value());
    if (c.file) {
        EXPECT_EQ(read_file(path), *c.file);
    }
}

// Test names built from each case's name, e.g. "damaged: a group never closed" becomes
// "damaged__a_group_never_closed", since gtest allows only letters, digits and underscores in
// parameter names.
INSTANTIATE_TEST_SUITE_P(Files, SettingsRead, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 // The cast keeps std::isalnum defined for bytes above 127, which
                                 // are negative as plain char.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(SettingsStore, EveryChoiceSurvivesARestart) {
    QTemporaryDir dir;
    // Two folder levels are missing, so the first save has to create both.
    const QString path = dir.filePath("config/keypiano/keypiano.conf");
    const Choices chosen{.prompt_notes = true,
                         .play_tempo = 0,
                         .practice_tempo = 2,
                         .practice_mode = PracticeMode::kInTime,
                         .continue_past_mistakes = true,
                         .metronome = true,
                         .speed_up = true,
                         .key_labels = true};
    {
        // This store lives only inside the block, so it is gone before the second store reads the
        // file back.
        Store store(path);
        store.set_prompt_notes(chosen.prompt_notes);
        store.set_play_tempo(chosen.play_tempo);
        store.set_practice_tempo(chosen.practice_tempo);
        store.set_practice_mode(chosen.practice_mode);
        store.set_continue_past_mistakes(chosen.continue_past_mistakes);
        store.set_metronome(chosen.metronome);
        store.set_speed_up(chosen.speed_up);
        store.set_key_labels(chosen.key_labels);
        EXPECT_EQ(store.choices(), chosen);
    }
    QStringList reports;
    const Store again(path, [&](const QString& line) { reports << line; });
    EXPECT_EQ(again.choices(), chosen);
    // A file the program wrote itself must read back with no reports.
    EXPECT_TRUE(reports.isEmpty());
    // The file a user may edit by hand names the choices in words.
    const std::string text = read_file(path);
    EXPECT_NE(text.find("[sound]\nprompt_notes=true\n"), std::string::npos) << text;
    EXPECT_NE(text.find("mode=timed"), std::string::npos) << text;
    // play_tempo 0 is written as the word slow, matching the read table's slow for index 0.
    EXPECT_NE(text.find("tempo=slow"), std::string::npos) << text;
}

TEST(SettingsStore, WritesNothingUntilAChoiceChanges) {
    QTemporaryDir dir;
    const QString path = dir.filePath("keypiano/keypiano.conf");
    Store store(path);
    // These three setters pass values equal to the defaults, so nothing has changed and no file
    // may appear.
    store.set_prompt_notes(false);
    store.set_play_tempo(score::kDefaultTempo);
    store.set_practice_mode(PracticeMode::kWaitForMe);
    EXPECT_FALSE(QFile::exists(path));
    // kTempos.size() is one past the last valid index; the setter refuses it, leaving the value at
    // kDefaultTempo and still writing nothing.
    store.set_play_tempo(score::kTempos.size());  // no such tempo: refused
    EXPECT_EQ(store.play_tempo(), score::kDefaultTempo);
    EXPECT_FALSE(QFile::exists(path));
    store.set_prompt_notes(true);
    EXPECT_TRUE(QFile::exists(path));
    // Only the file itself is left in the folder: the save went through a temporary file.
    EXPECT_EQ(QDir(dir.filePath("keypiano")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"keypiano.conf"});
}

TEST(SettingsStore, ADamagedFileIsWrittenAnewOnTheFirstChange) {
    QTemporaryDir dir;
    const QString path = dir.filePath("keypiano.conf");
    // Both faults, the unclosed group and the word maybe, add up to a single report, since the
    // whole file is dropped as damaged.
    write_file(path, "[view\nkey_labels=true\n[sound]\nprompt_notes=maybe\n");
    int reports = 0;
    Store store(path, [&](const QString&) { ++reports; });
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(store.choices(), Choices{});
    store.set_metronome(true);
    QStringList later;
    // After the first change the whole file is rewritten, so neither the broken group nor the bad
    // value remains to be reported.
    const Store again(path, [&](const QString& line) { later << line; });
    EXPECT_TRUE(later.isEmpty()) << later.join('\n').toStdString();
    EXPECT_EQ(again.choices(), with([](Choices& c) { c.metronome = true; }));
}

TEST(SettingsStore, AnUnwritableFolderLosesOnlyTheSaving) {
    QTemporaryDir dir;
    // A plain file where the folder should be: no user, root included, can create the folder.
    write_file(dir.filePath("keypiano"), "not a folder");
    const QString path = dir.filePath("keypiano/keypiano.conf");
    QStringList reports;
    Store store(path, [&](const QString& line) { reports << line; });
    // Reading a file that cannot exist is not a problem; the report comes only when a save fails.
    EXPECT_TRUE(reports.isEmpty());
    store.set_prompt_notes(true);
    store.set_key_labels(true);
    store.set_prompt_notes(false);
    // The choices hold for this run; the failure is told once, naming the file.
    EXPECT_FALSE(store.prompt_notes());
    EXPECT_TRUE(store.key_labels());
    // Three changes, three failed saves, yet only one report; the ASSERT keeps reports[0] from
    // being read when the list is empty.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(path));
    EXPECT_EQ(read_file(dir.filePath("keypiano")), "not a folder");
}

TEST(SettingsStore, TheUserPathFollowsXdgConfigHome) {
    QTemporaryDir dir;
    const test_support::ScopedVariable config("XDG_CONFIG_HOME", dir.path().toStdString());
    // user_settings_path appends keypiano/keypiano.conf to the variable's value.
    EXPECT_EQ(settings::user_settings_path(), dir.path() + "/keypiano/keypiano.conf");
}

}  // namespace
