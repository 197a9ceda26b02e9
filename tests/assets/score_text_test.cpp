// The score text that the score window shows: its layout (blocks, titles, score lines, pairs, the
// keyboard reference table) and the first phrases of a few well-known melodies, played through
// the note table, so that a transcription slip in a famous tune shows up as a failing interval.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/note_frequencies.h"

namespace {

const std::string kIdeographicSpace = "\u3000";
const std::string kFullWidthHyphen = "\uff0d";
const std::string kFullWidthOpen = "\uff08";
const std::string kFullWidthClose = "\uff09";

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string score_text() {
    return read_file(KEYPIANO_SOURCE_DIR "/assets/score/scores.txt");
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
}

bool starts_with(const std::string& s, const std::string& prefix, std::size_t at = 0) {
    return s.compare(at, prefix.size(), prefix) == 0;
}

// Removes leading ordinary and ideographic spaces.
std::string trim_indent(const std::string& line) {
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ') {
            ++at;
        } else if (starts_with(line, kIdeographicSpace, at)) {
            at += kIdeographicSpace.size();
        } else {
            break;
        }
    }
    return line.substr(at);
}

bool is_blank(const std::string& line) {
    return trim_indent(line).empty();
}

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// One parsed score line: the keys in order (a pair counts as one step of two keys) and whatever
// remark in full-width parentheses ends the line.
struct ScoreLine {
    std::vector<std::string> steps;  // "q", or "aq" for two keys pressed together
    int holds = 0;                   // hyphens, ASCII or full-width
    std::string remark;
};

// Parses a score line; returns false (with `why`) when it holds anything but keys, spaces, pairs,
// hyphens and a closing remark.
bool parse_score_line(const std::string& raw, ScoreLine& out, std::string& why) {
    std::string line = trim_indent(raw);
    std::size_t remark_at = line.find(kFullWidthOpen);
    if (remark_at != std::string::npos) {
        out.remark = line.substr(remark_at);
        if (out.remark.size() < kFullWidthClose.size() ||
            out.remark.compare(out.remark.size() - kFullWidthClose.size(), kFullWidthClose.size(),
                               kFullWidthClose) != 0) {
            why = "remark does not close at the end of the line";
            return false;
        }
        line = line.substr(0, remark_at);
    }
    std::size_t at = 0;
    while (at < line.size()) {
        char c = line[at];
        if (is_ascii_letter(c)) {
            out.steps.push_back(std::string(1, char(std::tolower(c))));
            ++at;
        } else if (c == ' ') {
            ++at;
        } else if (c == '-') {
            ++out.holds;
            ++at;
        } else if (starts_with(line, kIdeographicSpace, at)) {
            at += kIdeographicSpace.size();
        } else if (starts_with(line, kFullWidthHyphen, at)) {
            ++out.holds;
            at += kFullWidthHyphen.size();
        } else if (c == '(') {
            std::size_t close = line.find(')', at);
            if (close == std::string::npos || close != at + 3 || !is_ascii_letter(line[at + 1]) ||
                !is_ascii_letter(line[at + 2])) {
                why = "a pair must be exactly two letters in parentheses";
                return false;
            }
            out.steps.push_back(
                {char(std::tolower(line[at + 1])), char(std::tolower(line[at + 2]))});
            at = close + 1;
        } else {
            why = "unexpected character at byte " + std::to_string(at);
            return false;
        }
    }
    if (out.steps.empty()) {
        why = "no keys";
        return false;
    }
    return true;
}

struct Piece {
    std::string heading;  // a group heading standing before the title, if any
    std::string title;
    std::vector<ScoreLine> lines;
};

struct ScoreText {
    std::vector<Piece> pieces;
    std::vector<std::string> reference_table;
};

std::vector<std::vector<std::string>> blocks_of(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> blocks(1);
    for (const std::string& line : lines) {
        if (is_blank(line)) {
            if (!blocks.back().empty()) blocks.emplace_back();
        } else {
            blocks.back().push_back(line);
        }
    }
    if (blocks.back().empty()) blocks.pop_back();
    return blocks;
}

bool looks_like_score_line(const std::string& line) {
    ScoreLine ignored;
    std::string why;
    return parse_score_line(line, ignored, why);
}

// Reads the whole text; failures are reported through gtest and leave the result partial.
ScoreText parse_score_text(const std::string& text) {
    ScoreText result;
    auto blocks = blocks_of(split_lines(text));
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const auto& block = blocks[b];
        if (block.front() == "附：键盘对照表：") {
            result.reference_table = block;
            continue;
        }
        Piece piece;
        std::size_t at = 0;
        if (block.size() > 1 && !looks_like_score_line(block[1]) && block[0].size() >= 3 &&
            block[0].compare(block[0].size() - 3, 3, "：") == 0) {
            piece.heading = block[at++];
        }
        piece.title = block[at++];
        // A title sharing its block with score lines must not read as keys itself; a title in
        // Latin letters stands in a block of its own.
        if (block.size() > at) {
            EXPECT_FALSE(looks_like_score_line(piece.title))
                << "title reads as keys: " << piece.title;
        }
        std::vector<std::string> score(block.begin() + long(at), block.end());
        if (score.empty() && b + 1 < blocks.size()) {
            // A title standing alone: its score lines are the next block.
            score = blocks[++b];
        }
        for (const std::string& raw : score) {
            ScoreLine line;
            std::string why;
            EXPECT_TRUE(parse_score_line(raw, line, why))
                << piece.title << ": " << why << " in \"" << raw << "\"";
            piece.lines.push_back(line);
        }
        EXPECT_FALSE(piece.lines.empty()) << piece.title << " has no score lines";
        result.pieces.push_back(piece);
    }
    return result;
}

const Piece* find_piece(const ScoreText& score, const std::string& title_start) {
    for (const Piece& piece : score.pieces) {
        if (starts_with(piece.title, title_start)) return &piece;
    }
    return nullptr;
}

// The melody's steps between successive keys, in equal-tempered semitones, over its first
// `count` keys (the upper key of a pair carries the melody).
std::vector<int> opening_intervals(const Piece& piece, std::size_t count) {
    static const std::map<char, double> frequencies = test_support::note_frequencies();
    std::vector<double> pitches;
    for (const ScoreLine& line : piece.lines) {
        for (const std::string& step : line.steps) {
            if (pitches.size() == count) break;
            char key = std::max(step.front(), step.back());
            pitches.push_back(12 * std::log2(frequencies.at(key)));
        }
    }
    std::vector<int> intervals;
    for (std::size_t i = 1; i < pitches.size(); ++i) {
        intervals.push_back(int(std::lround(pitches[i] - pitches[i - 1])));
    }
    return intervals;
}

}  // namespace

TEST(ScoreText, UsesCrLfLineBreaksWithNoneAfterTheLastLine) {
    const std::string text = score_text();
    ASSERT_FALSE(text.empty()) << "assets/score/scores.txt is missing";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
        }
        if (text[i] == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
}

TEST(ScoreText, HoldsSixtyFivePiecesOfKeyLetters) {
    const ScoreText score = parse_score_text(score_text());
    EXPECT_EQ(score.pieces.size(), 65u);

    std::string letters_seen;
    int pair_pieces = 0;
    int bracketed_titles = 0;
    int headings = 0;
    for (const Piece& piece : score.pieces) {
        bool has_pairs = false;
        for (const ScoreLine& line : piece.lines) {
            for (const std::string& step : line.steps) {
                letters_seen += step;
                has_pairs |= step.size() == 2;
            }
        }
        if (has_pairs) {
            ++pair_pieces;
            EXPECT_NE(piece.title.find("同时按下"), std::string::npos)
                << piece.title << ": a piece with pairs says so in its title";
        }
        bracketed_titles += starts_with(piece.title, "《");
        headings += !piece.heading.empty();
        EXPECT_LE(piece.lines.size(), 18u) << piece.title;
    }
    EXPECT_EQ(pair_pieces, 2);
    EXPECT_GT(bracketed_titles, 0);
    EXPECT_EQ(headings, 1);
    for (char key = 'a'; key <= 'z'; ++key) {
        EXPECT_NE(letters_seen.find(key), std::string::npos) << "key " << key << " never used";
    }

    // The last piece's title is in Latin letters.
    ASSERT_FALSE(score.pieces.empty());
    for (char c : score.pieces.back().title) EXPECT_TRUE(is_ascii_letter(c) || c == ' ');
}

TEST(ScoreText, ExplainsTheHoldMarkWhereItIsFirstUsed) {
    const ScoreText score = parse_score_text(score_text());
    for (const Piece& piece : score.pieces) {
        for (const ScoreLine& line : piece.lines) {
            if (line.holds == 0) continue;
            EXPECT_NE(line.remark.find("延长"), std::string::npos)
                << "the first line with a hyphen (" << piece.title << ") explains it";
            return;
        }
    }
    FAIL() << "no held notes at all";
}

TEST(ScoreText, EndsWithTheKeyboardReferenceTableBeforeTheLastPiece) {
    const std::string text = score_text();
    const ScoreText score = parse_score_text(text);
    const std::string indent = " " + kIdeographicSpace + kIdeographicSpace;
    const std::vector<std::string> expected = {
        "附：键盘对照表：",
        "低音",
        indent + "1h 2i 3j 4k 5l 6m 7n",
        "中音",
        indent + "1o 2p 3q 4r 5s 6t 7u",
        "高音",
        indent + "1v 2w 3x 4y 5z",
    };
    EXPECT_EQ(score.reference_table, expected);
    // Only the last piece follows the table.
    std::size_t table_at = text.find("附：键盘对照表：");
    ASSERT_NE(table_at, std::string::npos);
    std::size_t last_title_at = text.find(score.pieces.back().title);
    EXPECT_GT(last_title_at, table_at);
    // Digits appear only in the table and in one title.
    int titles_with_digits = 0;
    for (const Piece& piece : score.pieces) {
        titles_with_digits += piece.title.find_first_of("0123456789") != std::string::npos;
    }
    EXPECT_EQ(titles_with_digits, 1);
}

TEST(ScoreText, FamousOpeningsHaveTheirMelodiesIntervals) {
    const ScoreText score = parse_score_text(score_text());
    struct Case {
        const char* title;
        std::vector<int> intervals;  // semitones between successive notes
    };
    const Case cases[] = {
        // 3 3 4 5 5 4 3 2
        {"欢乐颂（贝多芬）", {0, 1, 2, 0, -2, -1, -2}},
        // 1 1 5 5 6 6 5
        {"小星星（初学者推荐）", {0, 7, 0, 2, 0, -2}},
        // 1 2 3 1 1 2 3 1 3 4 5
        {"两只老虎", {2, 2, -4, 0, 2, 2, -4, 4, 1, 2}},
        // 3 2 1 2 3 3 3
        {"玛丽有只小羊羔", {-2, -2, 2, 2, 0, 0}},
        // 5 6 5 3, twice: "Silent night, holy night"
        {"《平安夜》", {2, -2, -3, 3, 2, -2, -3}},
        // 5 5 6 5 1' 7
        {"生日快乐", {0, 2, -2, 5, -1}},
        // 6 6 7, 6 6 7, 6 7 1' 7 6 7 6 4
        {"《樱花》", {0, 2, -2, 0, 2, -2, 2, 1, -1, -2, 2, -2, -4}},
        // 5 3 5 1' (the opening of the farewell song)
        {"《送别》", {-3, 3, 5}},
        // Mozart: 4 3 3 4 3 3 4 3 3 1'
        {"第40交响曲", {-1, 0, 1, -1, 0, 1, -1, 0, 8}},
        // Pairs: the melody is the upper key
        {"欢乐颂（双手", {0, 1, 2, 0, -2, -1, -2}},
    };
    for (const Case& c : cases) {
        const Piece* piece = find_piece(score, c.title);
        ASSERT_NE(piece, nullptr) << c.title;
        EXPECT_EQ(opening_intervals(*piece, c.intervals.size() + 1), c.intervals) << c.title;
    }
}
