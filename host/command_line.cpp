// The help text and version of keypiano.
#include "host/command_line.h"

#include <QString>
#include <QtGlobal>
#include <string_view>

#include "project_version.h"

namespace host {

namespace {

// Must match the context given to QT_TRANSLATE_NOOP below, or the lookup in answer_request finds
// no entry.
constexpr const char* kTextContext = "CommandLine";
// QT_TRANSLATE_NOOP only marks the text for extraction; kHelp itself stays the Chinese source
// text.
constexpr const char* kHelp = QT_TRANSLATE_NOOP(
    "CommandLine",
    "用法：keypiano [--help | --version]\n"
    "键盘钢琴：用字母键 a 到 z，或用鼠标按画出的琴键，弹奏大调音阶的四个八度\n"
    "（低音 1-7 在 a-g，中音在 h-n，高音在 o-u，超高音 1-5 在 v-z）。\n"
    "\n"
    "演奏曲子：“谱例”按钮打开例曲。把光标放在一首曲子里按 F5，钢琴就弹奏这首曲子\n"
    "（再按 F5 停止），也可以在文字上按右键选“演奏这首曲子”/“停止演奏”；子菜单“速度”\n"
    "设定快慢（慢速、中速、快速）。同时可以在键盘上跟着弹。Esc 关闭谱例窗口并停止演奏。\n"
    "\n"
    "练习：把光标放在一首曲子里（或选中一段）按 F6，或在文字的菜单里选“练习这首曲子”；\n"
    "“循环练习”反复练习选中的一段，“停止练习”、F6 或 Esc 停止。下一个键在钢琴上圈出，\n"
    "在文字里标出。子菜单“练习方式”选择“等我弹”（弹对了才往下走）或“按节拍”（按慢速、\n"
    "中速或快速的节拍），以及“错了也继续”、“节拍器”和“每遍无误后加快”。每次练习结束时\n"
    "显示结果和个人最佳成绩。\n"
    "\n"
    "录音：在钢琴上按右键。“开始录音”/“停止录音”录下从第一个音起弹到钢琴上的一切，\n"
    "“播放录音”回放，“保存为 WAV…”写出 44.1 kHz 立体声 WAV 文件（有可以取消的进度\n"
    "对话框），“保存为 MIDI…”写出标准 MIDI 文件。同一菜单的“显示键名”在每个键上显示\n"
    "字母，“即时发声”让每个音从起音处开始，一按就听到。这些选择会被记住。\n"
    "\n"
    "  --help     显示本帮助并退出\n"
    "  --version  显示版本并退出\n"
    "\n"
    "其他参数一概忽略。\n");

}  // namespace

// The first exact match wins, so "--version --help" shows the version. Arguments such as "-h" or
// "--help=x" are ignored like any other and give kRun.
CommandLineRequest read_command_line(std::span<const char* const> arguments) {
    for (const char* argument : arguments) {
        const std::string_view text(argument);
        if (text == "--help") return CommandLineRequest::kShowHelp;
        if (text == "--version") return CommandLineRequest::kShowVersion;
    }
    return CommandLineRequest::kRun;
}

void answer_request(CommandLineRequest request, std::FILE* out, const QTranslator* translator) {
    switch (request) {
        case CommandLineRequest::kShowHelp: {
            // Translated through the translator itself: no application exists yet to install it in.
            const QString translated =
                translator ? translator->translate(kTextContext, kHelp) : QString();
            // An empty translation, from no translator or from no entry for this text, falls back
            // to the source. The text already ends in a newline, which fputs does not add.
            std::fputs(translated.isEmpty() ? kHelp : translated.toUtf8().constData(), out);
            break;
        }
        case CommandLineRequest::kShowVersion:
            std::fprintf(out, "keypiano %s\n", kProjectVersion);
            break;
        // Nothing is written; main goes on to start the application.
        case CommandLineRequest::kRun:
            break;
    }
}

}  // namespace host
