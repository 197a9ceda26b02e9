<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CommandLine</name>
    <message>
        <source>用法：keypiano [--help | --version]
键盘钢琴：用字母键 a 到 z，或用鼠标按画出的琴键，弹奏大调音阶的四个八度
（低音 1-7 在 a-g，中音在 h-n，高音在 o-u，超高音 1-5 在 v-z）。

演奏曲子：“谱例”按钮打开例曲。把光标放在一首曲子里按 F5，钢琴就弹奏这首曲子
（再按 F5 停止），也可以在文字上按右键选“演奏这首曲子”/“停止演奏”；子菜单“速度”
设定快慢（慢速、中速、快速）。同时可以在键盘上跟着弹。Esc 关闭谱例窗口并停止演奏。

练习：把光标放在一首曲子里（或选中一段）按 F6，或在文字的菜单里选“练习这首曲子”；
“循环练习”反复练习选中的一段，“停止练习”、F6 或 Esc 停止。下一个键在钢琴上圈出，
在文字里标出。子菜单“练习方式”选择“等我弹”（弹对了才往下走）或“按节拍”（按慢速、
中速或快速的节拍），以及“错了也继续”、“节拍器”和“每遍无误后加快”。每次练习结束时
显示结果和个人最佳成绩。

录音：在钢琴上按右键。“开始录音”/“停止录音”录下从第一个音起弹到钢琴上的一切，
“播放录音”回放，“保存为 WAV…”写出 44.1 kHz 立体声 WAV 文件（有可以取消的进度
对话框），“保存为 MIDI…”写出标准 MIDI 文件。同一菜单的“显示键名”在每个键上显示
字母，“即时发声”让每个音从起音处开始，一按就听到。这些选择会被记住。

  --help     显示本帮助并退出
  --version  显示版本并退出

其他参数一概忽略。
</source>
        <translation>Usage: keypiano [--help | --version]
A keyboard piano: the letter keys a to z, or the mouse on the drawn keys, play four octaves
of a major scale (low 1-7 on a-g, middle on h-n, high on o-u, top 1-5 on v-z).

Playing a piece: the button Scores opens the example pieces. Put the caret in a piece and
press F5 to hear it played on the piano (F5 again stops), or right-click the text and choose
Play this piece / Stop playing; the submenu Tempo sets the tempo (Slow, Medium, Fast).
Play along on the keyboard meanwhile. Esc closes the score window and stops the piece.

Practising: put the caret in a piece (or select a passage) and press F6, or choose
Practise this piece in the text&apos;s menu; Practise in a loop repeats a selected passage;
Stop practising, F6 or Esc stops. The next key is ringed on the piano and marked in the
text. The submenu Practice options chooses Wait for me (the piece waits for the right key)
or In time (at the Slow, Medium or Fast tempo), and Go on after mistakes, Metronome and
Faster after each clean pass. A summary with the personal best ends each take.

Recording: right-click the piano. Start recording / Stop recording records what reaches the
piano from the first note on, Play the recording plays it back, Save as WAV… writes a
44.1 kHz stereo WAV file (with a progress dialog that can cancel it) and Save as MIDI… a
Standard MIDI File. The same menu&apos;s Show key letters shows each key&apos;s letter on it, and
Prompt notes starts every note at its attack so that it is heard at once. These choices
are remembered.

  --help     show this help and exit
  --version  show the version and exit

Any other argument is ignored.
</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>按字母键控制音符或者直接使用鼠标按</source>
        <translation>Press letter keys to play notes, or click the keys</translation>
    </message>
    <message>
        <source>谱例</source>
        <translation>Scores</translation>
    </message>
    <message>
        <source>友情赞助：Orvelle 艺术培训网</source>
        <translation>Sponsor: Orvelle Art School</translation>
    </message>
    <message>
        <source>低音1234567是abcdefg，中音是hijklmn，高音是opqrstu，超高音12345是vwxyz</source>
        <translation>Low 1234567 = abcdefg, middle = hijklmn, high = opqrstu, top 12345 = vwxyz</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>载入启动窗口失败。</source>
        <translation>The start-up window could not be loaded.</translation>
    </message>
</context>
<context>
    <name>PianoMarks</name>
    <message>
        <source>显示键名</source>
        <translation>Show key letters</translation>
    </message>
</context>
<context>
    <name>PiecePlaying</name>
    <message>
        <source>演奏这首曲子</source>
        <translation>Play this piece</translation>
    </message>
    <message>
        <source>停止演奏</source>
        <translation>Stop playing</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>这首曲子无法演奏：</source>
        <translation>This piece cannot be played: </translation>
    </message>
    <message>
        <source>慢速</source>
        <translation>Slow</translation>
    </message>
    <message>
        <source>中速</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>快速</source>
        <translation>Fast</translation>
    </message>
</context>
<context>
    <name>PiecePractising</name>
    <message>
        <source>这首曲子无法练习：</source>
        <translation>This piece cannot be practised: </translation>
    </message>
    <message>
        <source>练习：%1 / %2&#x3000;错误 %3</source>
        <translation>Practice: %1 / %2, mistakes %3</translation>
    </message>
    <message>
        <source>&#x3000;第 %1 遍</source>
        <translation>, pass %1</translation>
    </message>
    <message>
        <source>等我弹</source>
        <translation>Wait for me</translation>
    </message>
    <message>
        <source>按节拍</source>
        <translation>In time</translation>
    </message>
    <message>
        <source>错了也继续</source>
        <translation>Go on after mistakes</translation>
    </message>
    <message>
        <source>节拍器</source>
        <translation>Metronome</translation>
    </message>
    <message>
        <source>每遍无误后加快</source>
        <translation>Faster after each clean pass</translation>
    </message>
    <message>
        <source>练习这首曲子</source>
        <translation>Practise this piece</translation>
    </message>
    <message>
        <source>循环练习</source>
        <translation>Practise in a loop</translation>
    </message>
    <message>
        <source>停止练习</source>
        <translation>Stop practising</translation>
    </message>
    <message>
        <source>练习方式</source>
        <translation>Practice options</translation>
    </message>
</context>
<context>
    <name>PracticeSummary</name>
    <message>
        <source>：正确 %1，错误 %2</source>
        <translation>: right %1, wrong %2</translation>
    </message>
    <message>
        <source>正确 %1（准时 %2，偏早 %3，偏晚 %4）</source>
        <translation>Right %1 (on time %2, early %3, late %4)</translation>
    </message>
    <message>
        <source>错误 %1，漏弹 %2</source>
        <translation>Wrong %1, missed %2</translation>
    </message>
    <message>
        <source>节奏偏差 %1 毫秒</source>
        <translation>Timing spread %1 ms</translation>
    </message>
    <message>
        <source>正确 %1，错误 %2</source>
        <translation>Right %1, wrong %2</translation>
    </message>
    <message>
        <source>共 %1 遍</source>
        <translation>%1 passes</translation>
    </message>
    <message>
        <source>用时 %1 秒</source>
        <translation>Time %1 s</translation>
    </message>
    <message>
        <source>准确率 %1%，用时 %2 秒</source>
        <translation>Accuracy %1%, time %2 s</translation>
    </message>
    <message>
        <source>新的个人最佳：</source>
        <translation>New personal best: </translation>
    </message>
    <message>
        <source>个人最佳：</source>
        <translation>Personal best: </translation>
    </message>
    <message>
        <source>个人最佳无法保存：</source>
        <translation>The personal best could not be saved: </translation>
    </message>
    <message>
        <source>再来一次</source>
        <translation>Again</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>开始录音</source>
        <translation>Start recording</translation>
    </message>
    <message>
        <source>停止录音</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>播放录音</source>
        <translation>Play the recording</translation>
    </message>
    <message>
        <source>保存为 WAV…</source>
        <translation>Save as WAV…</translation>
    </message>
    <message>
        <source>保存为 MIDI…</source>
        <translation>Save as MIDI…</translation>
    </message>
    <message>
        <source>录音没有保存到 %1：%2
录音仍然保留，可以另选位置再保存。</source>
        <translation>The recording was not saved to %1: %2
The recording is kept; you can save it somewhere else.</translation>
    </message>
    <message>
        <source>录音</source>
        <translation>recording</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>正在生成 WAV 文件…</source>
        <translation>Writing the WAV file…</translation>
    </message>
</context>
<context>
    <name>host</name>
    <message>
        <source>即时发声</source>
        <translation>Prompt notes</translation>
    </message>
</context>
<context>
    <name>settings::Store</name>
    <message>
        <source>无法读取设置文件 %1，使用默认设置</source>
        <translation>Cannot read the settings file %1; using the default settings</translation>
    </message>
    <message>
        <source>设置文件 %1 已损坏，使用默认设置</source>
        <translation>The settings file %1 is damaged; using the default settings</translation>
    </message>
    <message>
        <source>设置文件 %1 中 %2 的值“%3”无效（可用：%4），使用默认值 %5</source>
        <translation>In the settings file %1, the value “%3” of %2 is not valid (valid: %4); using the default %5</translation>
    </message>
    <message>
        <source>无法保存设置到 %1，本次的选择只在程序运行期间有效</source>
        <translation>Cannot save the settings to %1; the choices hold only while the program runs</translation>
    </message>
</context>
</TS>
