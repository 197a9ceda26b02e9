// Practice takes driven by timed key presses: what each press is judged, and what the take counts.
#include "host/practice/practice.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using practice::Mode;
using practice::Options;
using practice::Tally;
using practice::Verdict;

// Parses one line of score text into steps; any problem the parser reports fails the calling test
// instead of quietly giving a shorter piece.
std::vector<score::Step> steps_of(std::u16string_view line) {
    std::vector<std::string> problems;
    std::vector<score::Step> steps = score::read_score_line(line, 0, 0, nullptr, problems);
    EXPECT_TRUE(problems.empty());
    return steps;
}

// One letter per verdict lets a whole take's judgements be compared as a short string such as
// "RWR"; the '?' after the switch is reached only by a value outside the enumerators.
char letter(Verdict verdict) {
    switch (verdict) {
        case Verdict::kRight:
            return 'R';
        case Verdict::kEarly:
            return 'E';
        case Verdict::kLate:
            return 'L';
        case Verdict::kPending:
            return 'P';
        case Verdict::kWrong:
            return 'W';
        case Verdict::kMissed:
            return 'M';
    }
    return '?';
}

std::string letters(const std::vector<practice::Judgement>& judgements) {
    std::string text;
    for (const practice::Judgement& judgement : judgements) text += letter(judgement.verdict);
    return text;
}

// Half a second a beat keeps the arithmetic readable: the count-in fills 0 to 2 s, the first beat
// is at 2.0, on time is within 0.075 s and early or late within 0.25 s.
constexpr double kBeat = 0.5;
const Options kWait{.mode = Mode::kWaitForMe};
const Options kContinue{.mode = Mode::kWaitForMe, .continue_past_mistakes = true};
const Options kInTime{.mode = Mode::kInTime, .beat_seconds = kBeat};

// One table row: presses are (key, seconds) pairs fed to key_down in order, then catch_up(until)
// lets time alone produce the judgements still due, such as misses.
struct Take {
    const char* name;
    const char16_t* line;
    Options options;
    std::vector<std::pair<char, double>> presses;
    double until;          // the time the take is caught up to after the last press
    const char* verdicts;  // every judgement in order: Right Early Late Pending Wrong Missed
    Tally tally;
    int passes;
    bool finished;
    std::optional<score::TextSpan> selection = std::nullopt;
};

const Take kTakes[] = {
    {"all right", u"abc", kWait, {{'a', 1}, {'b', 2}, {'c', 3}}, 3, "RRR", {.right = 3}, 1, true},
    {"a wrong key, then the right one",
     u"abc",
     kWait,
     {{'a', 1}, {'x', 2}, {'b', 3}, {'c', 4}},
     4,
     "RWRR",
     {.right = 3, .wrong = 1},
     1,
     true},
    {"a wrong key does not move on: the take waits",
     u"abc",
     kWait,
     {{'a', 1}, {'c', 2}, {'c', 3}},
     3,
     "RWW",
     {.right = 1, .wrong = 2},
     0,
     false},
    {"continuing past a mistake",
     u"abc",
     kContinue,
     {{'a', 1}, {'x', 2}, {'c', 3}},
     3,
     "RWR",
     {.right = 2, .wrong = 1},
     1,
     true},
    {"a hold asks for no key", u"a-b", kWait, {{'a', 1}, {'b', 9}}, 9, "RR", {.right = 2}, 1, true},
    {"a pair in order",
     u"(aq)b",
     kWait,
     {{'a', 1}, {'q', 1.1}, {'b', 2}},
     2,
     "PRR",
     {.right = 2},
     1,
     true},
    {"a pair the other way round",
     u"(aq)b",
     kWait,
     {{'q', 1}, {'a', 1.2}, {'b', 2}},
     2,
     "PRR",
     {.right = 2},
     1,
     true},
    {"a pair whose second key is too late opens the pair again",
     u"(aq)b",
     kWait,
     {{'a', 1}, {'q', 1.5}, {'a', 1.6}, {'b', 2}},
     2,
     "PWRR",
     {.right = 2, .wrong = 1},
     1,
     true},
    {"a selected passage",
     u"abcde",
     kWait,
     {{'b', 1}, {'c', 2}, {'d', 3}},
     3,
     "RRR",
     {.right = 3},
     1,
     true,
     score::TextSpan{1, 3}},
    {"a loop of two passes",
     u"ab",
     Options{.loop = true},
     {{'a', 1}, {'b', 2}, {'a', 3}, {'b', 4}},
     4,
     "RRRR",
     {.right = 4},
     2,
     false},

    {"in time: on time",
     u"abc",
     kInTime,
     {{'a', 2.0}, {'b', 2.55}, {'c', 2.95}},
     4,
     "RRR",
     {.right = 3},
     1,
     true},
    {"in time: early, late and missed",
     u"abc",
     kInTime,
     {{'a', 1.85}, {'b', 2.7}},
     3.3,
     "ELM",
     {.right = 2, .early = 1, .late = 1, .missed = 1},
     1,
     true},
    {"in time: a key during the count-in is wrong",
     u"ab",
     kInTime,
     {{'a', 1.0}, {'a', 2.0}, {'b', 2.5}},
     3,
     "WRR",
     {.right = 2, .wrong = 1},
     1,
     true},
    {"in time: a key outside every window is wrong",
     u"ab",
     kInTime,
     {{'a', 2.0}, {'b', 2.2}, {'b', 2.5}},
     3,
     "RWR",
     {.right = 2, .wrong = 1},
     1,
     true},
    {"in time: nothing played", u"ab", kInTime, {}, 3.0, "MM", {.missed = 2}, 1, true},
    {"in time: a pair in order",
     u"(aq)b",
     kInTime,
     {{'a', 2.0}, {'q', 2.1}, {'b', 2.5}},
     3,
     "PRR",
     {.right = 2},
     1,
     true},
    {"in time: a pair the other way round, judged by its first key",
     u"(aq)b",
     kInTime,
     {{'q', 1.8}, {'a', 2.0}, {'b', 2.5}},
     3,
     "PER",
     {.right = 2, .early = 1},
     1,
     true},
    {"in time: a pair whose second key is too late",
     u"(aq)b",
     kInTime,
     {{'a', 2.0}, {'q', 2.3}, {'b', 2.5}},
     3,
     "PMWR",
     {.right = 1, .wrong = 1, .missed = 1},
     1,
     true},
    {"in time: a hold is a beat of time",
     u"a-b",
     kInTime,
     {{'a', 2.0}, {'b', 2.5}, {'b', 3.0}},
     4,
     "RWR",
     {.right = 2, .wrong = 1},
     1,
     true},
    {"in time: a selected passage keeps its own beats",
     u"abcd",
     kInTime,
     {{'b', 2.0}, {'c', 2.5}},
     3,
     "RR",
     {.right = 2},
     1,
     true,
     score::TextSpan{1, 2}},
};

class PracticeTakes : public testing::TestWithParam<Take> {};

// Builds a piece from the line, narrows it to the row's selected passage if it has one, and starts
// at time 0, so the in-time count-in runs from 0 to 2 s; the verdicts from every key_down and from
// the final catch_up are joined in order.
TEST_P(PracticeTakes, JudgeAndCountAsPlayed) {
    const Take& take = GetParam();
    const std::vector<score::Step> steps = steps_of(take.line);
    score::Piece piece;
    piece.steps = steps;
    std::span<const score::Step> passage(piece.steps);
    if (take.selection) passage = practice::passage_of(piece, *take.selection);

    practice::Practice take_run(passage, take.options);
    take_run.start(0);
    std::string verdicts;
    for (const auto& [key, time] : take.presses) verdicts += letters(take_run.key_down(key, time));
    verdicts += letters(take_run.catch_up(take.until));

    const practice::Summary summary = take_run.summary();
    EXPECT_EQ(verdicts, take.verdicts);
    EXPECT_EQ(summary.tally, take.tally)
        << "right " << summary.tally.right << " early " << summary.tally.early << " late "
        << summary.tally.late << " wrong " << summary.tally.wrong << " missed "
        << summary.tally.missed;
    EXPECT_EQ(summary.passes, take.passes);
    EXPECT_EQ(take_run.finished(), take.finished);
    // next_step has a value exactly when the take is not finished, which includes a looping take
    // that never finishes.
    EXPECT_EQ(take_run.next_step().has_value(), !take.finished);
}

// gtest accepts only letters, digits and underscores in parameter names, so every other character
// is dropped: "in time: on time" becomes "intimeontime". The cast keeps isalnum defined for bytes
// above 127.
INSTANTIATE_TEST_SUITE_P(Takes, PracticeTakes, testing::ValuesIn(kTakes),
                         [](const testing::TestParamInfo<Take>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != 0; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

// speed_up divides beat_seconds by 1.05 after a pass with no wrong key, and each pass begins one
// beat after the last step of the pass before.
TEST(Practice, LoopSpeedsUpAfterEachCleanPassOnly) {
    const std::vector<score::Step> steps = steps_of(u"ab");
    practice::Practice take(
        steps, {.mode = Mode::kInTime, .beat_seconds = kBeat, .loop = true, .speed_up = true});
    take.start(0);
    // Pass 1, beats at 2.0 and 2.5, with a wrong key: no speed-up.
    EXPECT_EQ(letters(take.key_down('a', 2.0)), "R");
    EXPECT_EQ(letters(take.key_down('z', 2.2)), "W");
    EXPECT_EQ(letters(take.key_down('b', 2.5)), "R");
    EXPECT_DOUBLE_EQ(take.beat_seconds(), kBeat);
    // Pass 2 starts where pass 1's last beat ends, at 3.0; clean, so pass 3 is 5 % faster.
    EXPECT_DOUBLE_EQ(take.beat_time(0), 3.0);
    EXPECT_EQ(letters(take.key_down('a', 3.0)), "R");
    EXPECT_EQ(letters(take.key_down('b', 3.5)), "R");
    EXPECT_DOUBLE_EQ(take.beat_seconds(), kBeat / 1.05);
    // Pass 2's last beat at 3.5 plus its 0.5 s gives 4.0; from there the beats are about 0.476 s
    // apart.
    EXPECT_DOUBLE_EQ(take.beat_time(0), 4.0);
    EXPECT_DOUBLE_EQ(take.beat_time(1), 4.0 + kBeat / 1.05);
    // Pass 3, on its faster beats, clean again.
    EXPECT_EQ(letters(take.key_down('a', take.beat_time(0))), "R");
    EXPECT_EQ(letters(take.key_down('b', take.beat_time(1))), "R");
    EXPECT_DOUBLE_EQ(take.beat_seconds(), kBeat / 1.05 / 1.05);

    const practice::Summary summary = take.summary();
    EXPECT_EQ(summary.passes, 3);
    EXPECT_EQ(summary.tally, (Tally{.right = 6, .wrong = 1}));
    EXPECT_FALSE(take.finished());
    // The take loops on, so once the third pass completes, the count of steps done in the current
    // pass is back to 0.
    EXPECT_EQ(take.done_in_pass(), 0u);
}

// next_keys lists what the current step still needs: the pair shows both keys until one of them is
// pressed, and the whole pair counts as one step in done_in_pass.
TEST(Practice, ShowsTheKeysStillToPressAndTheProgress) {
    const std::vector<score::Step> steps = steps_of(u"a(cq)b");
    practice::Practice take(steps, kWait);
    EXPECT_EQ(take.next_keys(), "");  // not started
    take.start(0);
    EXPECT_EQ(take.next_keys(), "a");
    take.key_down('a', 1);
    EXPECT_EQ(take.next_keys(), "cq");
    EXPECT_EQ(take.done_in_pass(), 1u);
    take.key_down('q', 2);
    EXPECT_EQ(take.next_keys(), "c");
    take.key_down('c', 2.1);
    EXPECT_EQ(take.next_keys(), "b");
    EXPECT_EQ(take.done_in_pass(), 2u);
    take.key_down('b', 3);
    EXPECT_EQ(take.next_keys(), "");
    EXPECT_TRUE(take.finished());
    EXPECT_EQ(take.key_down('b', 4).size(), 0u) << "a finished take judges nothing";
}

// Starting at 10 puts the count-in at 10 to 12. The wrong x counts toward the judged total, so
// accuracy is 3 of 4; spread uses only the timed right keys, and seconds runs from the first beat
// at 12.0 to the last key at 12.95.
TEST(Practice, SummarisesTimeSpreadAndAccuracy) {
    const std::vector<score::Step> steps = steps_of(u"abc");
    practice::Practice take(steps, kInTime);
    take.start(10);
    // Beats at 12.0, 12.5, 13.0; offsets 0, +0.05 and -0.05 s.
    take.key_down('a', 12.0);
    take.key_down('x', 12.2);
    take.key_down('b', 12.55);
    take.key_down('c', 12.95);
    const practice::Summary summary = take.summary();
    EXPECT_NEAR(summary.spread_ms, 40.82, 0.01);  // sqrt((0 + 50² + 50²) / 3)
    EXPECT_NEAR(summary.seconds, 0.95, 1e-9);     // from the first beat to the last key
    EXPECT_DOUBLE_EQ(summary.accuracy(), 75.0);   // 3 played of 4 judged
    EXPECT_DOUBLE_EQ(summary.beat_seconds, kBeat);
}

TEST(Practice, ClicksTheCountInAndEveryBeat) {
    const std::vector<score::Step> steps = steps_of(u"a-b");
    practice::Practice take(steps, kInTime);
    take.start(0);
    // The count-in clicks at 0, 0.5, 1.0 and 1.5; then a at 2.0, the hold at 2.5 and b at 3.0 each
    // click. The second call shows that the range leaves out its start and keeps its end.
    EXPECT_EQ(take.clicks_between(-1, 10), (std::vector<double>{0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0}));
    EXPECT_EQ(take.clicks_between(0.5, 1.5), (std::vector<double>{1.0, 1.5}));
    practice::Practice waiting(steps, kWait);
    waiting.start(0);
    EXPECT_TRUE(waiting.clicks_between(-1, 10).empty()) << "waiting keeps no beat";
}

// A selection gives a passage only when at least two whole steps lie inside it; otherwise the
// whole piece is practised. {1, 7} covers 1 to 8, taking b, the pair at 3..7 and d at 7.
TEST(Practice, PassageIsTheSelectedStepsWhenThereAreSeveral) {
    score::Piece piece;
    piece.steps = steps_of(u"ab (cq)d");  // spans: a 0, b 1, (cq) 3..7, d 7
    struct Case {
        score::TextSpan selection;
        std::string keys;  // the passage's steps
    };
    const Case cases[] = {
        {{0, 2}, "a b"},      {{1, 7}, "b cq d"}, {{0, 0}, "a b cq d"},  // caret only
        {{3, 2}, "a b cq d"},  // half a pair: no step lies inside
        {{1, 1}, "a b cq d"},  // one letter is no passage
    };
    for (const Case& c : cases) {
        std::string keys;
        for (const score::Step& step : practice::passage_of(piece, c.selection)) {
            keys += (keys.empty() ? "" : " ") + step.keys;
        }
        EXPECT_EQ(keys, c.keys) << c.selection.start << "+" << c.selection.length;
    }
}

}  // namespace
