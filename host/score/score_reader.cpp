// The score reader: blocks into pieces, score lines into steps.
#include "host/score/score_reader.h"

#include <algorithm>

namespace score {

namespace {

// The full-width forms count like their ASCII ones: the ideographic space as a bar line, the
// hyphen as a hold.
constexpr char16_t kIdeographicSpace = u'\u3000';
constexpr char16_t kFullWidthHyphen = u'\uff0d';
constexpr char16_t kFullWidthOpen = u'\uff08';
constexpr char16_t kFullWidthClose = u'\uff09';
constexpr char16_t kFullWidthColon = u'\uff1a';

bool is_letter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
// Expects a letter. Lower case passes through and upper case maps to lower, so 'C' and 'c' are the
// same key.
char key_of(char16_t c) {
    return c >= u'a' ? char(c) : char(c - u'A' + u'a');
}
// Spaces, tabs and carriage returns separate bars and are otherwise skipped.
bool is_bar_line(char16_t c) {
    return c == u' ' || c == kIdeographicSpace || c == u'\t' || c == u'\r';
}
bool is_hyphen(char16_t c) {
    return c == u'-' || c == kFullWidthHyphen;
}

// The line without a remark that closes it: the part before its full-width opening parenthesis,
// when the line ends with the closing one.
std::u16string_view without_remark(std::u16string_view line) {
    // Trailing blanks are ignored when looking for the closing parenthesis, so 'cde（slow）'
    // followed by spaces still becomes 'cde'.
    std::size_t end = line.size();
    while (end > 0 && is_bar_line(line[end - 1])) --end;
    if (end == 0 || line[end - 1] != kFullWidthClose) return line;
    // The first opening parenthesis in the line is used; without one, the whole line is kept.
    std::size_t open = line.find(kFullWidthOpen);
    return open == std::u16string_view::npos ? line : line.substr(0, open);
}

bool is_blank(std::u16string_view line) {
    return std::all_of(line.begin(), line.end(), is_bar_line);
}

std::string describe(char16_t c) {
    // ASCII characters are quoted; any other character becomes U+ and four hex digits, so 0xFF1A
    // gives "U+FF1A".
    if (c < 0x80) return std::string("'") + char(c) + "'";
    static const char* hex = "0123456789ABCDEF";
    std::string code = "U+";
    for (int shift = 12; shift >= 0; shift -= 4) code += hex[(c >> shift) & 0xF];
    return code;
}

struct Line {
    std::u16string_view text;
    std::size_t start = 0;   // in the whole text
    std::size_t number = 0;  // counted from 1
};

// Splits on '\n' and drops one trailing '\r'. The last piece counts as a line even when it is
// empty, so an empty text gives one empty line.
std::vector<Line> split_lines(std::u16string_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    for (std::size_t number = 1;; ++number) {
        std::size_t end = text.find(u'\n', start);
        std::size_t stop = end == std::u16string_view::npos ? text.size() : end;
        std::u16string_view line = text.substr(start, stop - start);
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        lines.push_back({line, start, number});
        if (end == std::u16string_view::npos) return lines;
        start = end + 1;
    }
}

// Blank lines end a block. Runs of blank lines, and blank lines at the start, add no empty block,
// and an empty last block is dropped, so every block returned has at least one line.
std::vector<std::vector<Line>> blocks_of(const std::vector<Line>& lines) {
    std::vector<std::vector<Line>> blocks(1);
    for (const Line& line : lines) {
        if (is_blank(line.text)) {
            if (!blocks.back().empty()) blocks.emplace_back();
        } else {
            blocks.back().push_back(line);
        }
    }
    if (blocks.back().empty()) blocks.pop_back();
    return blocks;
}

bool is_heading(std::u16string_view line) {
    return !line.empty() && line.back() == kFullWidthColon;
}

}  // namespace

// Problems are appended to the list. Reading stops at the first bad character or pair and returns
// the steps read so far.
std::vector<Step> read_score_line(std::u16string_view line, std::size_t offset, int first_beat,
                                  Step* held, std::vector<std::string>& problems) {
    std::vector<Step> steps;
    const std::u16string_view notes = without_remark(line);
    int beat = first_beat;
    // A hyphen adds a beat to the last step, on this line or the held one, and moves the beat on:
    // 'c--d' from beat 0 gives c lasting 3 beats at beat 0 and d at beat 3.
    auto hold = [&](std::size_t at) {
        Step* last = steps.empty() ? held : &steps.back();
        if (last == nullptr) {
            problems.push_back("a hyphen with no note before it at column " +
                               std::to_string(at + 1));
            return;
        }
        ++last->beats;
        ++beat;
    };
    for (std::size_t at = 0; at < notes.size();) {
        char16_t c = notes[at];
        if (is_letter(c)) {
            // The span {offset + at, 1} places the step in the whole text.
            steps.push_back({std::string(1, key_of(c)), beat, 1, {offset + at, 1}});
            ++beat;
            ++at;
        } else if (is_hyphen(c)) {
            hold(at);
            ++at;
        } else if (is_bar_line(c)) {
            ++at;
        } else if (c == u'(') {
            // A pair is exactly four characters, such as '(ce)': one step of keys c and e on one
            // beat. close == at + 3 is tested first, so at + 1 and at + 2 lie inside the line when
            // they are read.
            std::size_t close = notes.find(u')', at);
            if (close != at + 3 || !is_letter(notes[at + 1]) || !is_letter(notes[at + 2])) {
                problems.push_back("a pair is not two letters in parentheses at column " +
                                   std::to_string(at + 1));
                return steps;
            }
            steps.push_back({std::string{key_of(notes[at + 1]), key_of(notes[at + 2])},
                             beat,
                             1,
                             {offset + at, 4}});
            ++beat;
            at = close + 1;
        } else {
            problems.push_back("unexpected " + describe(c) + " at column " +
                               std::to_string(at + 1));
            return steps;
        }
    }
    return steps;
}

bool is_score_line(std::u16string_view line) {
    std::vector<std::string> problems;
    // A dummy held step lets a line that starts with a hyphen count as a score line; whatever it
    // lengthens is thrown away.
    Step before;  // a leading hyphen is fine for this question
    std::vector<Step> steps = read_score_line(line, 0, 0, &before, problems);
    return problems.empty() && !steps.empty();
}

std::vector<Piece> read_pieces(std::u16string_view text) {
    std::vector<Piece> pieces;
    const std::vector<std::vector<Line>> blocks = blocks_of(split_lines(text));
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::vector<Line>& block = blocks[b];
        std::size_t title_at = 0;
        // A first line ending in a full-width colon is a heading. When no later line of the block
        // reads as a score line, the block is skipped.
        if (block.size() > 1 && is_heading(block[0].text)) {
            if (std::none_of(block.begin() + 1, block.end(),
                             [](const Line& line) { return is_score_line(line.text); })) {
                continue;  // an appendix such as the keyboard table, not a piece
            }
            // With three or more lines, the line after the heading is the title; with two lines,
            // the heading itself is.
            title_at = block.size() > 2 ? 1 : 0;
        }
        std::vector<Line> score(block.begin() + long(title_at) + 1, block.end());
        // When no score lines follow the title, the next block becomes the score, and ++b keeps it
        // from being read as a piece of its own.
        if (score.empty() && b + 1 < blocks.size()) score = blocks[++b];  // a title standing alone
        const Line& title = block[title_at];
        Piece piece;
        piece.title = std::u16string(title.text);
        piece.title_line = title.number;
        piece.text.start = block.front().start;
        // end moves to the end of each score line, so the piece's text runs from its block's first
        // line to its last score line, even when that line is in the next block.
        std::size_t end = title.start + title.text.size();
        int beat = 0;
        for (const Line& line : score) {
            std::vector<std::string> problems;
            // Taken afresh for each line because the insert below may move the steps; a hyphen at
            // the start of a line lengthens this step.
            Step* held = piece.steps.empty() ? nullptr : &piece.steps.back();
            std::vector<Step> steps = read_score_line(line.text, line.start, beat, held, problems);
            for (const std::string& problem : problems) {
                piece.problems.push_back("line " + std::to_string(line.number) + ": " + problem);
            }
            piece.steps.insert(piece.steps.end(), steps.begin(), steps.end());
            beat = piece.beats();
            end = line.start + line.text.size();
        }
        // A title with no steps gets a problem, unless its score lines have already reported some.
        if (piece.steps.empty() && piece.problems.empty()) {
            piece.problems.push_back("line " + std::to_string(title.number) +
                                     ": a title with no score lines");
        }
        piece.text.length = end - piece.text.start;
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// Pieces are in text order. The first piece whose text ends at or after position is returned, so a
// position between two pieces belongs to the later one. A position past the last piece gives the
// last piece, and nullptr is returned only when there are no pieces.
const Piece* piece_at(std::span<const Piece> pieces, std::size_t position) {
    for (const Piece& piece : pieces) {
        if (position <= piece.text.end()) return &piece;
    }
    return pieces.empty() ? nullptr : &pieces.back();
}

}  // namespace score
