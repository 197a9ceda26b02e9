// The help text and version of keypiano.
#include "host/command_line.h"

#include <string_view>

#include "project_version.h"

namespace host {

namespace {

constexpr const char* kHelp =
    "Usage: keypiano [--help | --version]\n"
    "A keyboard piano: the letter keys a to z, or the mouse on the drawn keys, play four octaves\n"
    "of a major scale (low 1-7 on a-g, middle on h-n, high on o-u, super-high 1-5 on v-z).\n"
    "\n"
    "Playing a piece: the button 谱例 opens the example pieces. Put the caret in a piece and\n"
    "press F5 to hear it played on the piano (F5 again stops), or right-click the text and choose\n"
    "演奏这首曲子 / 停止演奏; the submenu 速度 sets the tempo (慢速, 中速, 快速). Play along on\n"
    "the keyboard meanwhile. Esc closes the score window and stops the piece.\n"
    "\n"
    "Practising: put the caret in a piece (or select a passage) and press F6, or choose\n"
    "练习这首曲子 in the text's menu; 循环练习 repeats a selected passage, 停止练习, F6 or Esc\n"
    "stops. The next key is ringed on the piano and marked in the text. The submenu 练习方式\n"
    "chooses 等我弹 (wait for the right key) or 按节拍 (in time, at 慢速, 中速 or 快速), and\n"
    "错了也继续, 节拍器 and 每遍无误后加快. A summary with the personal best ends each take.\n"
    "\n"
    "Recording: right-click the piano. 开始录音 / 停止录音 records what reaches the piano from\n"
    "the first note on, 播放录音 plays it back, 保存为 WAV… writes a 44.1 kHz stereo WAV file\n"
    "(with a progress dialog that can cancel it) and 保存为 MIDI… a Standard MIDI File.\n"
    "The same menu's 显示键名 shows each key's letter on it, and 即时发声 (prompt notes) starts\n"
    "every note at its attack so that it is heard at once. These choices are remembered.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Any other argument is ignored.\n";

}  // namespace

CommandLineRequest read_command_line(std::span<const char* const> arguments) {
    for (const char* argument : arguments) {
        const std::string_view text(argument);
        if (text == "--help") return CommandLineRequest::kShowHelp;
        if (text == "--version") return CommandLineRequest::kShowVersion;
    }
    return CommandLineRequest::kRun;
}

void answer_request(CommandLineRequest request, std::FILE* out) {
    switch (request) {
        case CommandLineRequest::kShowHelp:
            std::fputs(kHelp, out);
            break;
        case CommandLineRequest::kShowVersion:
            std::fprintf(out, "keypiano %s\n", kProjectVersion);
            break;
        case CommandLineRequest::kRun:
            break;
    }
}

}  // namespace host
