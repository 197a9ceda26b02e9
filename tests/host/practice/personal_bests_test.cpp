// Personal bests as text: written and read back alike, better takes replace worse ones, and a
// damaged line is named.
#include "host/practice/personal_bests.h"

#include <gtest/gtest.h>

namespace {

using practice::Best;
using practice::Mode;
using practice::PersonalBests;

TEST(PersonalBests, RoundTripThroughTheirText) {
    PersonalBests bests;
    // Two modes of one piece are stored apart, and a name with a passage suffix is a third entry,
    // so size() below is 3.
    EXPECT_TRUE(bests.offer("两只老虎", Mode::kWaitForMe, {95.24, 31.456}));
    EXPECT_TRUE(bests.offer("两只老虎", Mode::kInTime, {80, 20}));
    EXPECT_TRUE(bests.offer("小星星 [3-9]", Mode::kWaitForMe, {100, 4.5}));
    const std::string text = bests.format();
    auto read = PersonalBests::parse(text);
    ASSERT_TRUE(read.ok()) << read.error().describe();
    EXPECT_EQ(read->size(), 3u);
    // Seconds come back rounded to two places, so 31.456 reads as 31.46, while 95.24 already fits.
    EXPECT_EQ(read->find("两只老虎", Mode::kWaitForMe), (Best{95.24, 31.46}));
    EXPECT_EQ(read->find("两只老虎", Mode::kInTime), (Best{80, 20}));
    EXPECT_EQ(read->find("小星星 [3-9]", Mode::kWaitForMe), (Best{100, 4.5}));
    // The bare name misses, because a passage's key and its piece's key never match.
    EXPECT_FALSE(read->find("小星星", Mode::kWaitForMe).has_value());
    EXPECT_EQ(read->format(), text);
}

TEST(PersonalBests, KeepOnlyBetterTakes) {
    PersonalBests bests;
    ASSERT_TRUE(bests.offer("曲", Mode::kWaitForMe, {90, 30}));
    struct Case {
        Best take;
        bool kept;
    };
    // The stored best is 90 % in 30 s. Accuracy decides first and time only breaks a tie; a take
    // equal to the best is refused, so offer returns false for it.
    const Case cases[] = {
        {{80, 10}, false},  // faster, but less accurate
        {{90, 31}, false},  // as accurate, slower
        {{90, 30}, false},  // the same
        {{90, 29}, true},   // as accurate, faster
        {{95, 60}, true},   // more accurate, however slow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bests.offer("曲", Mode::kWaitForMe, c.take), c.kept)
            << c.take.accuracy << " " << c.take.seconds;
    }
    EXPECT_EQ(bests.find("曲", Mode::kWaitForMe), (Best{95, 60}));
}

TEST(PersonalBests, NameTheLineThatCannotBeRead) {
    struct Case {
        const char* text;
        const char* error;  // empty: reads
    };
    const Case cases[] = {
        {"# remark\n\n曲\twait\t90.00\t3.50\r\n", ""},
        {"曲\twait\t90\n", "line 1: expected 4 fields, found 3"},
        {"# ok\n曲\tslow\t90\t3\n", "line 2: not a piece, a mode and two numbers"},
        {"曲\twait\t90,5\t3\n", "line 1: not a piece, a mode and two numbers"},
        {"曲\twait\t101\t3\n", "line 1: not a piece, a mode and two numbers"},
        {"曲\tin-time\t90\t-3\n", "line 1: not a piece, a mode and two numbers"},
        {"\twait\t90\t3\n", "line 1: not a piece, a mode and two numbers"},
        {"\x89PNG\x0d\x0a\x1a\x0a", "line 1: expected 4 fields, found 1"},
    };
    for (const Case& c : cases) {
        auto read = PersonalBests::parse(c.text);
        // A successful read maps to the empty string, so one comparison covers both outcomes.
        EXPECT_EQ(read.ok() ? std::string() : read.error().describe(), c.error) << c.text;
    }
}

TEST(PersonalBests, APassageIsKeptApartFromItsPiece) {
    EXPECT_EQ(practice::best_key("两只老虎", 0, 32, 32), "两只老虎");
    // The brackets hold 4 + 1 and 4 + 8; with all 32 of 32 the name gets no suffix.
    EXPECT_EQ(practice::best_key("两只老虎", 4, 8, 32), "两只老虎 [5-12]");
    EXPECT_EQ(practice::best_key("a\tb", 0, 1, 1), "a b") << "a tab would split the line";
}

}  // namespace
