// The settings file is Qt's INI format, one group per part of the program. Each choice is one
// word from a short list, so a hand-edited file is easy to read and a wrong word easy to spot.
#include "host/settings/settings_store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <array>
#include <cstdio>
#include <span>
#include <utility>

namespace settings {

namespace {

// ---- the table of entries ----

constexpr std::array<const char*, 2> kSwitchWords{"false", "true"};
constexpr std::array<const char*, 3> kTempoWords{"slow", "medium", "fast"};
static_assert(kTempoWords.size() == score::kTempos.size(), "one word for each tempo");
constexpr std::array<const char*, 2> kPracticeModeWords{"wait", "timed"};

// One remembered choice: its key in the file, the words it may hold (the choice is the index of
// its word) and how it reads and writes the choices.
struct Entry {
    const char* key;
    std::span<const char* const> words;
    std::size_t (*get)(const Choices&);
    void (*set)(Choices&, std::size_t);
};

template <bool Choices::*field>
constexpr Entry switch_entry(const char* key) {
    return {key, kSwitchWords, [](const Choices& c) -> std::size_t { return c.*field; },
            [](Choices& c, std::size_t word) { c.*field = word == 1; }};
}

template <std::size_t Choices::*field>
constexpr Entry tempo_entry(const char* key) {
    return {key, kTempoWords, [](const Choices& c) { return c.*field; },
            [](Choices& c, std::size_t word) { c.*field = word; }};
}

constexpr std::array<Entry, 8> kEntries{{
    switch_entry<&Choices::prompt_notes>("sound/prompt_notes"),
    tempo_entry<&Choices::play_tempo>("play/tempo"),
    tempo_entry<&Choices::practice_tempo>("practice/tempo"),
    {"practice/mode", kPracticeModeWords,
     [](const Choices& c) { return std::size_t(c.practice_mode); },
     [](Choices& c, std::size_t word) { c.practice_mode = PracticeMode(word); }},
    switch_entry<&Choices::continue_past_mistakes>("practice/continue_past_mistakes"),
    switch_entry<&Choices::metronome>("practice/metronome"),
    switch_entry<&Choices::speed_up>("practice/speed_up"),
    switch_entry<&Choices::key_labels>("view/key_labels"),
}};

QString tr(const char* text) {
    return QCoreApplication::translate("settings", text);
}

QString word_list(std::span<const char* const> words) {
    QStringList list;
    for (const char* word : words) list << QString::fromLatin1(word);
    return list.join(QLatin1Char('|'));
}

void report_to_stderr(const QString& line) {
    std::fprintf(stderr, "keypiano: %s\n", line.toLocal8Bit().constData());
}

}  // namespace

QString user_settings_path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/keypiano/keypiano.conf");
}

Store::Store(QString path, Report report)
    : path_(std::move(path)), report_(report ? std::move(report) : Report(report_to_stderr)) {
    read();
}

void Store::read() {
    if (!QFileInfo::exists(path_)) return;
    const QSettings file(path_, QSettings::IniFormat);
    // The status is known only once the file has been parsed, which the first look at its keys
    // does.
    (void)file.allKeys();
    if (file.status() != QSettings::NoError) {
        file_damaged_ = true;
        report_(file.status() == QSettings::AccessError
                    ? tr("无法读取设置文件 %1，使用默认设置").arg(path_)
                    : tr("设置文件 %1 已损坏，使用默认设置").arg(path_));
        return;
    }
    for (const Entry& entry : kEntries) {
        const QVariant value = file.value(QString::fromLatin1(entry.key));
        if (!value.isValid()) continue;
        const QString text = value.typeId() == QMetaType::QString ? value.toString() : QString();
        bool known = false;
        for (std::size_t i = 0; i < entry.words.size(); ++i) {
            if (text == QLatin1String(entry.words[i])) {
                entry.set(choices_, i);
                known = true;
            }
        }
        if (!known) {
            report_(tr("设置文件 %1 中 %2 的值“%3”无效（可用：%4），使用默认值 %5")
                        .arg(path_, QString::fromLatin1(entry.key), value.toString(),
                             word_list(entry.words),
                             QString::fromLatin1(entry.words[entry.get(Choices{})])));
        }
    }
}

void Store::save() {
    QSettings file(path_, QSettings::IniFormat);
    // A damaged file's readable part is not what the user chose: the file is written anew.
    if (file_damaged_) file.clear();
    for (const Entry& entry : kEntries) {
        file.setValue(QString::fromLatin1(entry.key),
                      QString::fromLatin1(entry.words[entry.get(choices_)]));
    }
    file.sync();
    if (file.status() == QSettings::NoError) {
        file_damaged_ = false;
        return;
    }
    if (!save_reported_) {
        save_reported_ = true;
        report_(tr("无法保存设置到 %1，本次的选择只在程序运行期间有效").arg(path_));
    }
}

void Store::set_prompt_notes(bool on) {
    set(&Choices::prompt_notes, on);
}

void Store::set_play_tempo(std::size_t index) {
    if (index < score::kTempos.size()) set(&Choices::play_tempo, index);
}

void Store::set_practice_tempo(std::size_t index) {
    if (index < score::kTempos.size()) set(&Choices::practice_tempo, index);
}

void Store::set_practice_mode(PracticeMode mode) {
    set(&Choices::practice_mode, mode);
}

void Store::set_continue_past_mistakes(bool on) {
    set(&Choices::continue_past_mistakes, on);
}

void Store::set_metronome(bool on) {
    set(&Choices::metronome, on);
}

void Store::set_speed_up(bool on) {
    set(&Choices::speed_up, on);
}

void Store::set_key_labels(bool on) {
    set(&Choices::key_labels, on);
}

}  // namespace settings
