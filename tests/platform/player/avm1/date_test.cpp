// Date: construction, local and UTC fields, setters that carry over, and the text form, in a
// fixed time zone with summer time (New York's rules, written out so no zone files are needed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "tests/platform/player/avm1/language_cases.h"

namespace avm1_test {
namespace {

// Runs Date scripts with TZ forced to a POSIX rule: five hours behind UTC in winter, and summer
// time from the second Sunday of March to the first Sunday of November. Each case's results
// therefore do not depend on the host's zone. SetUp saves any existing TZ and TearDown puts it
// back, or removes it if there was none. Both call tzset so the C library rereads the variable.
// The helpers build script text: a Date construction bound to d, and a zero-argument method call
// on d whose result is traced.
class Avm1Date : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        had_zone_ = old != nullptr;
        if (had_zone_) old_zone_ = old;
        setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        tzset();
    }
    void TearDown() override {
        if (had_zone_) {
            setenv("TZ", old_zone_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    bool had_zone_ = false;
    std::string old_zone_;
};

// `d` = new Date(<args>), then the given method calls on d, each traced.
std::string on_new_date(const std::string& args, const std::string& calls) {
    // Arguments go in reverse with the count last. For example, "51 22 13 6 6 2005 6" means six
    // arguments, giving year 2005, month 6 (July, counted from 0), day 6 and 13:22:51.
    return "'d' " + args + " 'Date' new set " + calls;
}
std::string get(const char* method) {
    // The leading 0 is the argument count, then the object and the method name, before mcall.
    return std::string("0 'd' get '") + method + "' mcall trace ";
}

TEST_F(Avm1Date, ConstructedInLocalTimeAndReadInBothZones) {
    // Worked cases: time 0 is 19:00 on 31 Dec 1969 in this zone, at an offset of 300 minutes. "1
    // 14 99 3" gives year 99 (1999), month 14 and day 1; fourteen months carry into March 2000, so
    // getMonth is 2 and getYear, counting from 1900, is 100.
    run_cases({
        {"summer local time", 8,
         on_new_date("51 22 13 6 6 2005 6", get("getTime") + get("toString") +
                                                get("getTimezoneOffset") + get("getHours") +
                                                get("getUTCHours") + get("getDay")),
         "1120670571000|Wed Jul 6 13:22:51 GMT-0400 2005|240|13|17|3|"},
        {"the epoch seen from the west", 8,
         on_new_date("0 1", get("getFullYear") + get("getUTCFullYear") + get("getMonth") +
                                get("getDate") + get("getDay") + get("getUTCDay") +
                                get("getTimezoneOffset") + get("toString")),
         "1969|1970|11|31|3|4|300|Wed Dec 31 19:00:00 GMT-0500 1969|"},
        {"two-digit years are 19xx, months carry into years", 8,
         on_new_date("1 14 99 3", get("getFullYear") + get("getMonth") + get("getYear")),
         "2000|2|100|"},
        {"milliseconds and an invalid date", 8,
         on_new_date("1500 1", get("getMilliseconds") + get("getSeconds")) +
             "'e' 'x' 1 'Date' new set 0 'e' get 'getTime' mcall trace "
             "0 'e' get 'toString' mcall trace 0 'e' get 'getMonth' mcall trace",
         "500|1|NaN|Invalid Date|NaN|"},
        {"called as a function it gives text", 8, "0 'Date' call typeof trace", "string|"},
    });
}

TEST_F(Avm1Date, UtcBuildsTimesWithoutTheZone) {
    // "1 0 2000 3" is Date.UTC(2000, 0, 1), which is 946684800000 ms. Going back to 29 Feb 1600
    // gives a negative time, and the next case reads it back field by field.
    run_cases({
        {"Date.UTC", 8,
         "1 0 2000 3 'Date' get 'UTC' mcall trace 31 11 99 3 'Date' get 'UTC' mcall trace "
         "29 1 1600 3 'Date' get 'UTC' mcall trace",
         "946684800000|946598400000|-11670998400000|"},
        {"a leap day long before 1970", 8,
         on_new_date("-11670998400000 1", get("getUTCFullYear") + get("getUTCMonth") +
                                              get("getUTCDate") + get("getUTCDay")),
         "1600|1|29|2|"},
    });
}

TEST_F(Avm1Date, SettersCarryOverflowIntoTheNextField) {
    // Feb 31 2000 carries to March 2. setHours(25) on Jan 1 gives Jan 2 at 01:00.
    // setFullYear(2001, 1, 29) names a day 2001 lacks, so it becomes March 1. setUTCHours(5) at
    // the epoch returns 18000000 ms, which reads as 0 local hours.
    run_cases({
        {"month past a short month's end", 8,
         on_new_date("31 0 2000 3",
                     "1 1 'd' get 'setMonth' mcall pop " + get("getMonth") + get("getDate")),
         "2|2|"},
        {"hours past midnight, then year month and date at once", 8,
         on_new_date("1 0 2000 3", "25 1 'd' get 'setHours' mcall pop " + get("getDate") +
                                       get("getHours") +
                                       "29 1 2001 3 'd' get 'setFullYear' mcall pop " +
                                       get("getMonth") + get("getDate")),
         "2|1|2|1|"},
        {"UTC setters and setTime", 8,
         on_new_date("0 1", "5 1 'd' get 'setUTCHours' mcall trace " + get("getHours") +
                                "86400000 1 'd' get 'setTime' mcall pop " + get("getUTCDate")),
         "18000000|0|2|"},
        {"setYear takes two-digit years as 19xx", 8,
         on_new_date("1 5 2004 3", "77 1 'd' get 'setYear' mcall pop " + get("getFullYear")),
         "1977|"},
        {"an invalid date gets a year from the epoch", 8,
         "'d' 'x' 1 'Date' new set 2001 1 'd' get 'setFullYear' mcall pop " + get("getFullYear") +
             get("getMonth"),
         "2001|0|"},
    });
}

}  // namespace
}  // namespace avm1_test
