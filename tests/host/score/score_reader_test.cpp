// The score reader: how lines of the score text become keys on beats, and that every piece of the
// real text reads as written.
#include "host/score/score_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <string>

namespace {

std::u16string u16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
}

// "o1 s2 aq1": each step's keys and beats.
std::string outline(const std::vector<score::Step>& steps) {
    std::string text;
    for (const score::Step& step : steps) {
        if (!text.empty()) text += ' ';
        text += step.keys + std::to_string(step.beats);
    }
    return text;
}

void expect_beats_follow_each_other(const std::vector<score::Step>& steps,
                                    const std::string& what) {
    int beat = 0;
    for (const score::Step& step : steps) {
        EXPECT_EQ(step.beat, beat) << what << ": step " << step.keys;
        beat += step.beats;
    }
}

std::u16string real_score_text() {
    QFile file(KEYPIANO_SOURCE_DIR "/assets/score/scores.txt");
    if (!file.open(QIODevice::ReadOnly)) return {};
    return u16(QString::fromUtf8(file.readAll()));
}

// Hyphens of the text that hold notes: all of them but those inside full-width parentheses.
int hyphens_outside_remarks(std::u16string_view text) {
    int count = 0;
    bool in_remark = false;
    for (char16_t c : text) {
        if (c == u'\uff08') in_remark = true;
        if (c == u'\uff09') in_remark = false;
        count += !in_remark && (c == u'-' || c == u'\uff0d');
    }
    return count;
}

}  // namespace

TEST(ScoreReader, ReadsScoreLinesIntoKeysAndBeats) {
    struct Case {
        const char16_t* line;
        const char* steps;  // keys and beats of each step
    };
    const Case cases[] = {
        {u"OOSSTTS-", "o1 o1 s1 s1 t1 t1 s2"},
        {u"stsrqrs- pqr- qrs-", "s1 t1 s1 r1 q1 r1 s2 p1 q1 r2 q1 r1 s2"},
        {u"Q---", "q4"},
        {u"HhJj", "h1 h1 j1 j1"},  // case makes no difference
        {u" \u3000\u3000SQSV\uff0d  TVS\uff0d",
         "s1 q1 s1 v2 t1 v1 s2"},  // indent, full-width hyphen
        {u"\u3000\u3000LQPOL-LL\u3000LQPOM--", "l1 q1 p1 o1 l2 l1 l1 l1 q1 p1 o1 m3"},
        {u"(aO)O(cS)S (bR)-", "ao1 o1 cs1 s1 br2"},  // pairs, a held pair
        {u"OOSSTTS- RRQQPPO-\uff08\u5b57\u6bcd\u540e\u9762\u7684\u201c-\u201d\uff09",
         "o1 o1 s1 s1 t1 t1 s2 r1 r1 q1 q1 p1 p1 o2"},  // a closing remark, hyphen inside it
        {u"QQQO-- PPPN--\uff08\u91cd\u590d\u4e24\u904d\uff09", "q1 q1 q1 o3 p1 p1 p1 n3"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        std::vector<score::Step> steps = score::read_score_line(c.line, 0, 0, nullptr, problems);
        const std::string what = QString::fromStdU16String(c.line).toStdString();
        EXPECT_TRUE(problems.empty()) << what << ": " << (problems.empty() ? "" : problems[0]);
        EXPECT_EQ(outline(steps), c.steps) << what;
        expect_beats_follow_each_other(steps, what);
    }
}

TEST(ScoreReader, NamesWhatItCannotRead) {
    struct Case {
        const char16_t* line;
        const char* problem;
    };
    const Case cases[] = {
        {u"-OP", "a hyphen with no note before it at column 1"},
        {u"OP(Q)", "a pair is not two letters in parentheses at column 3"},
        {u"O(PQR)", "a pair is not two letters in parentheses at column 2"},
        {u"O(PQ", "a pair is not two letters in parentheses at column 2"},
        {u"OP1Q", "unexpected '1' at column 3"},
        {u"OP_Q", "unexpected '_' at column 3"},
        {u"OP\uff0cQ", "unexpected U+FF0C at column 3"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        (void)score::read_score_line(c.line, 0, 0, nullptr, problems);
        ASSERT_EQ(problems.size(), 1u) << QString::fromStdU16String(c.line).toStdString();
        EXPECT_EQ(problems[0], c.problem);
    }
    // A hyphen at the start of a line holds the last note of the line before.
    std::vector<std::string> problems;
    score::Step before{"o", 0, 1, {0, 1}};
    std::vector<score::Step> steps = score::read_score_line(u"--P", 10, 1, &before, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(before.beats, 3);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].beat, 3);
    EXPECT_EQ(steps[0].span, (score::TextSpan{12, 1}));
}

TEST(ScoreReader, SplitsATextIntoPiecesLeavingOutTitlesRemarksAndTheKeyTable) {
    const std::u16string text =
        u"Star\uff08tip\uff09\r\n"      // line 1: title with a remark
        u"OOSS-\uff08hold\uff09\r\n"    // 2
        u" \r\n"                        // 3: a blank line with a space
        u"Group\uff1a\n"                // 4: a heading, LF only
        u"Tune\n"                       // 5: the title under it
        u"\u3000\u3000(aO)P\u3000Q-\n"  // 6
        u"-R\n"                         // 7: holds Q over the line break
        u"\n"
        u"Table\uff1a\n"  // 9: an appendix, no piece
        u"\u4f4e\u97f3\n"
        u" \u3000\u30001h 2i\n"
        u"\n"
        u"Latin Title\n"  // 13: a title alone in its block
        u"\n"
        u"PPT-";  // 15: its score line
    const std::vector<score::Piece> pieces = score::read_pieces(text);
    ASSERT_EQ(pieces.size(), 3u);

    EXPECT_EQ(pieces[0].title, u"Star\uff08tip\uff09");
    EXPECT_EQ(pieces[0].title_line, 1u);
    EXPECT_EQ(outline(pieces[0].steps), "o1 o1 s1 s2");
    EXPECT_EQ(pieces[0].steps[2].span, (score::TextSpan{13, 1}));
    EXPECT_EQ(pieces[0].text, (score::TextSpan{0, 22}));

    EXPECT_EQ(pieces[1].title, u"Tune");
    EXPECT_EQ(pieces[1].title_line, 5u);
    EXPECT_EQ(outline(pieces[1].steps), "ao1 p1 q3 r1");
    EXPECT_EQ(pieces[1].beats(), 6);
    const std::size_t pair_at = text.find(u"(aO)");
    EXPECT_EQ(pieces[1].steps[0].span, (score::TextSpan{pair_at, 4}));
    expect_beats_follow_each_other(pieces[1].steps, "Tune");

    EXPECT_EQ(pieces[2].title, u"Latin Title");
    EXPECT_EQ(outline(pieces[2].steps), "p1 p1 t2");
    for (const score::Piece& piece : pieces) EXPECT_TRUE(piece.problems.empty());

    // The caret finds its piece: inside one, or in the gap before the next.
    EXPECT_EQ(score::piece_at(pieces, 0), &pieces[0]);
    EXPECT_EQ(score::piece_at(pieces, text.find(u"Tune") + 2), &pieces[1]);
    EXPECT_EQ(score::piece_at(pieces, text.find(u" \r\n")), &pieces[1]);
    EXPECT_EQ(score::piece_at(pieces, text.find(u"1h")), &pieces[2]);
    EXPECT_EQ(score::piece_at(pieces, text.size()), &pieces[2]);
}

TEST(ScoreReader, ReportsAPieceItCannotFollowByItsLine) {
    const std::vector<score::Piece> pieces =
        score::read_pieces(u"First\nOPQ\nOP3Q\n\nSecond\n-OP\n\nThird\nQQ");
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].problems, std::vector<std::string>{"line 3: unexpected '3' at column 3"});
    EXPECT_EQ(pieces[1].problems,
              std::vector<std::string>{"line 6: a hyphen with no note before it at column 1"});
    EXPECT_TRUE(pieces[2].problems.empty());
}

TEST(ScoreReader, ReadsEverySixtyFivePiecesOfTheScoreTextWithoutFault) {
    const std::u16string text = real_score_text();
    ASSERT_FALSE(text.empty()) << "assets/score/scores.txt is missing";
    const std::vector<score::Piece> pieces = score::read_pieces(text);
    EXPECT_EQ(pieces.size(), 65u);
    int pairs = 0, held = 0;
    for (const score::Piece& piece : pieces) {
        const std::string title = QString::fromStdU16String(piece.title).toStdString();
        EXPECT_TRUE(piece.problems.empty()) << title << ": " << piece.problems.front();
        EXPECT_GT(piece.steps.size(), 3u) << title;
        expect_beats_follow_each_other(piece.steps, title);
        for (const score::Step& step : piece.steps) {
            pairs += step.keys.size() == 2;
            held += step.beats - 1;
            // Every step points at its letter (or its pair) in the text.
            const std::u16string_view at(text.data() + step.span.start, step.span.length);
            EXPECT_EQ(
                QString::fromStdU16String(std::u16string(at)).toLower().remove('(').remove(')'),
                QString::fromStdString(step.keys))
                << title;
        }
    }
    EXPECT_EQ(pairs, std::count(text.begin(), text.end(), u'('));
    EXPECT_EQ(held, hyphens_outside_remarks(text));
    EXPECT_EQ(QString::fromStdU16String(pieces.back().title), "Scarborough Fair");
}
