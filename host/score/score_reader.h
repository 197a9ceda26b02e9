// Reads the score text into pieces that can be played: which keys sound on which beat, for how
// many beats, and where in the text each of them stands (so a reader can follow along).
//
// The text is a series of blocks separated by blank lines. A block's first line is the piece's
// title (a line ending in a full-width colon before it is a group heading); the lines after it
// are score lines. A title that stands alone in its block takes the next block as its score
// lines. A block under a heading with no score line at all (the keyboard reference table) is no
// piece. In a score line:
//   - a letter is one key, played for one beat; case makes no difference;
//   - a hyphen, ASCII or full-width, holds the note before it for one more beat;
//   - ordinary and ideographic spaces and line breaks are bar lines and take no time;
//   - two letters in ASCII parentheses are two keys pressed together, for one beat;
//   - a remark in full-width parentheses at the end of the line is not played.
// Positions and lengths count UTF-16 code units, as the edit box counts them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace score {

struct TextSpan {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t end() const { return start + length; }
    bool operator==(const TextSpan&) const = default;
};

// One beat's worth of keys, with the hyphens that hold it longer.
struct Step {
    std::string keys;  // one or two key letters, lower case: "q", or "aq" for a pair
    int beat = 0;      // the beat it starts on, counted from 0 at the piece's first note
    int beats = 1;     // 1, and one more for each hyphen after it
    TextSpan span;     // the letter, or the pair with its parentheses
    bool operator==(const Step&) const = default;
};

struct Piece {
    std::u16string title;
    std::size_t title_line = 0;  // counted from 1
    TextSpan text;               // from the start of its first line to the end of its last
    std::vector<Step> steps;
    // Why this piece cannot be played as written; empty when it reads cleanly.
    std::vector<std::string> problems;

    int beats() const { return steps.empty() ? 0 : steps.back().beat + steps.back().beats; }
};

// Reads one score line that starts at `offset` in the whole text. The steps' beats continue
// from `first_beat`; a hyphen at the start of the line holds `held`, the step before the line
// (nullptr at the start of a piece). Problems found are appended to `problems`.
std::vector<Step> read_score_line(std::u16string_view line, std::size_t offset, int first_beat,
                                  Step* held, std::vector<std::string>& problems);

// True when `line` reads as a score line: only keys, bar lines, pairs and hyphens, with at least
// one key, and at most a closing remark in full-width parentheses.
bool is_score_line(std::u16string_view line);

// Reads every piece of the text, in order. Lines may end in LF or CR LF.
std::vector<Piece> read_pieces(std::u16string_view text);

// The piece whose text holds `position` (its first line to its last); between pieces, the
// next one; after the last, the last. nullptr when there is none.
const Piece* piece_at(std::span<const Piece> pieces, std::size_t position);

}  // namespace score
