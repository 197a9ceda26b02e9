// Date: a time value in milliseconds since 1970 UTC, read and changed field by field in local
// time or in UTC. Calendar arithmetic is done here (proleptic Gregorian, any year); the C
// library is asked only for the local time zone's offset at a given moment.
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/player/avm1/builtin_kit.h"

namespace player::avm1::builtins {
namespace {

constexpr double kMsPerDay = 86400000.0;
// The limit 8.64e15 ms equals 100,000,000 days either side of 1970.
constexpr double kMaxTime = 8.64e15;  // times further from 1970 are NaN

enum class Zone { Local, Utc };

// Year, month (0-11), date (1-31), hours, minutes, seconds, milliseconds.
using Fields = std::array<double, 7>;
enum Field { kYear, kMonth, kDate, kHours, kMinutes, kSeconds, kMilliseconds };

// This counts days from 1970-01-01 to 1 January of `year`, leap days included, using floor so that
// years before 1970 go negative. Worked case: 2000 gives 365*30 + 7 - 0 + 0 = 10957.
double day_from_year(double year) {
    return 365 * (year - 1970) + std::floor((year - 1969) / 4) - std::floor((year - 1901) / 100) +
           std::floor((year - 1601) / 400);
}

bool leap(double year) {
    // std::fmod keeps the sign, but fmod(-4, 4) is -0 and compares equal to 0, so negative years
    // are judged correctly.
    return std::fmod(year, 4) == 0 && (std::fmod(year, 100) != 0 || std::fmod(year, 400) == 0);
}

double month_start(int month, bool leap_year) {
    static constexpr int kStarts[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // month must be 0..11. In leap years the extra day counts from March (month 2) on.
    return kStarts[month] + (leap_year && month >= 2 ? 1 : 0);
}

// Days since 1970 for a year, month (any integer, carried into the year) and date.
double make_day(double year, double month, double date) {
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date)) return NAN;
    // Months outside 0..11 carry into the year: month 13 of 2020 gives 2021, m = 1, and month -1
    // gives the previous year, m = 11. A date past the month's end simply adds days.
    const double y = year + std::floor(month / 12);
    const int m = static_cast<int>(month - std::floor(month / 12) * 12);
    // Worked case: make_day(2000, 1, 29) = 10957 + 31 + 28 = 11016, which is 29 February 2000.
    return day_from_year(y) + month_start(m, leap(y)) + date - 1;
}

double time_clip(double time) {
    if (!std::isfinite(time) || std::fabs(time) > kMaxTime) return NAN;
    return std::trunc(time) + 0.0;  // + 0.0 turns -0 into 0
}

double compose(const Fields& f) {
    // A NaN field makes the whole result NaN, and fields out of range carry, e.g. hours 25 gives
    // 01:00 the next day.
    const double day = make_day(std::trunc(f[kYear]), std::trunc(f[kMonth]), std::trunc(f[kDate]));
    const double time = std::trunc(f[kHours]) * 3600000 + std::trunc(f[kMinutes]) * 60000 +
                        std::trunc(f[kSeconds]) * 1000 + std::trunc(f[kMilliseconds]);
    return day * kMsPerDay + time;
}

Fields decompose(double time) {
    // floor keeps `within` in 0..kMsPerDay even for times before 1970; -1 ms is day -1 at
    // 23:59:59.999.
    const double day = std::floor(time / kMsPerDay);
    double within = time - day * kMsPerDay;
    // The division by 365.2425 only estimates the year; the two loops then settle on the year
    // whose first day is at or before `day`.
    double year = std::floor(day / 365.2425) + 1970;
    while (day_from_year(year) > day) --year;
    while (day_from_year(year + 1) <= day) ++year;
    const double day_in_year = day - day_from_year(year);
    int month = 11;
    while (month > 0 && month_start(month, leap(year)) > day_in_year) --month;
    Fields f{};
    f[kYear] = year;
    f[kMonth] = month;
    f[kDate] = day_in_year - month_start(month, leap(year)) + 1;
    f[kHours] = std::floor(within / 3600000);
    within -= f[kHours] * 3600000;
    f[kMinutes] = std::floor(within / 60000);
    within -= f[kMinutes] * 60000;
    f[kSeconds] = std::floor(within / 1000);
    f[kMilliseconds] = within - f[kSeconds] * 1000;
    return f;
}

double week_day(double time) {
    const double day = std::floor(time / kMsPerDay);
    // This is (day + 4) mod 7 with floor, because 1970-01-01 (day 0) was a Thursday (4); day -1
    // gives 3 (Wednesday), and negative days still land in 0..6.
    return day - std::floor((day + 4) / 7) * 7 + 4;
}

// The local zone's offset from UTC, in milliseconds, at the UTC moment `time`.
double local_offset(double time) {
    const std::time_t seconds = static_cast<std::time_t>(std::floor(time / 1000));
    std::tm local{};
    // localtime_r and tm_gmtoff come from POSIX and BSD, not ISO C. If conversion fails, the
    // offset is 0, meaning UTC.
    if (!localtime_r(&seconds, &local)) return 0;
    // tm_gmtoff counts seconds east of UTC, so a zone one hour east yields +3600000.
    return static_cast<double>(local.tm_gmtoff) * 1000;
}

double to_local(double time) {
    return time + local_offset(time);
}

double from_local(double local) {
    // A local wall time has no direct UTC moment, so the offset is taken twice. In a zone at +1 h,
    // local 12:00 first gives 11:00 UTC, and the offset at that moment (+1 h) confirms 11:00,
    // which keeps times near a daylight-saving change on the right side.
    return local - local_offset(local - local_offset(local));
}

double date_value(const Value& self) {
    // A Date's time is the object's number primitive. A non-object, a missing primitive or a
    // non-number primitive reads as NaN.
    if (!self.is_object() || !self.object()->primitive || !self.object()->primitive->is_number()) {
        return NAN;
    }
    return self.object()->primitive->number();
}

Value set_date_value(const Value& self, double time) {
    // The stored value is clipped, so anything out of range or non-finite becomes NaN. The method
    // returns what is read back, and a non-object self is left alone and yields NaN.
    if (self.is_object()) self.object()->primitive = time_clip(time);
    return date_value(self);
}

// The fields of `self` in `zone`; NaN fields for an invalid date.
Fields fields_of(const Value& self, Zone zone) {
    const double time = date_value(self);
    if (std::isnan(time)) {
        Fields nan_fields;
        nan_fields.fill(NAN);
        return nan_fields;
    }
    return decompose(zone == Zone::Local ? to_local(time) : time);
}

double now_ms() {
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    // Nanoseconds are floored to whole milliseconds.
    return static_cast<double>(now.tv_sec) * 1000 + std::floor(now.tv_nsec / 1e6);
}

// Years 0-99 given to the constructor, Date.UTC and setYear mean 1900-1999.
double full_year(double year) {
    // Only years 0 to 99 are mapped, e.g. 99.5 gives 1999; 100 and negative years stay as given.
    return year >= 0 && year <= 99 ? 1900 + std::trunc(year) : year;
}

// The time from the constructor's or Date.UTC's list: year, month, then optional fields.
double time_from_list(Interpreter& in, Args args) {
    Fields f{0, 0, 1, 0, 0, 0, 0};
    // Missing fields keep these defaults (date 1, others 0), and arguments past the seventh are
    // ignored. Worked case: (2000, 1) gives 1 February 2000 = 10988 days = 949363200000 ms before
    // any zone shift.
    for (std::size_t i = 0; i < args.size() && i < f.size(); ++i) f[i] = in.to_number(args[i]);
    f[kYear] = full_year(f[kYear]);
    return compose(f);
}

std::string date_text(double time) {
    if (std::isnan(time)) return "Invalid Date";
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // With time 0 in a UTC zone this formats "Thu Jan 1 00:00:00 GMT+0000 1970". Printing the year
    // with %.0f allows any year, including negative ones.
    const double offset_minutes = local_offset(time) / 60000;
    const double local = time + offset_minutes * 60000;
    const Fields f = decompose(local);
    // The offset's magnitude is split into hours and minutes, with the sign printed separately;
    // -330 minutes prints as "-0530".
    const int offset = static_cast<int>(std::fabs(offset_minutes));
    char text[96];
    std::snprintf(text, sizeof text, "%s %s %d %02d:%02d:%02d GMT%c%02d%02d %.0f",
                  kDays[static_cast<int>(week_day(local))], kMonths[static_cast<int>(f[kMonth])],
                  static_cast<int>(f[kDate]), static_cast<int>(f[kHours]),
                  static_cast<int>(f[kMinutes]), static_cast<int>(f[kSeconds]),
                  offset_minutes < 0 ? '-' : '+', offset / 60, offset % 60, f[kYear]);
    return text;
}

struct Getter {
    const char* name;
    Zone zone;
    // A field of -1 makes the getter compute the week day from the time instead of reading
    // decompose's fields.
    int field;  // a Field, or -1 for the week day
};
constexpr Getter kGetters[] = {
    {"getFullYear", Zone::Local, kYear},
    {"getUTCFullYear", Zone::Utc, kYear},
    {"getMonth", Zone::Local, kMonth},
    {"getUTCMonth", Zone::Utc, kMonth},
    {"getDate", Zone::Local, kDate},
    {"getUTCDate", Zone::Utc, kDate},
    {"getDay", Zone::Local, -1},
    {"getUTCDay", Zone::Utc, -1},
    {"getHours", Zone::Local, kHours},
    {"getUTCHours", Zone::Utc, kHours},
    {"getMinutes", Zone::Local, kMinutes},
    {"getUTCMinutes", Zone::Utc, kMinutes},
    {"getSeconds", Zone::Local, kSeconds},
    {"getUTCSeconds", Zone::Utc, kSeconds},
    {"getMilliseconds", Zone::Local, kMilliseconds},
    {"getUTCMilliseconds", Zone::Utc, kMilliseconds},
};

// A setter replaces up to `count` fields from `first` on, one per argument given.
struct Setter {
    const char* name;
    Zone zone;
    Field first;
    // count caps how many arguments are used; setHours takes hours, minutes, seconds and
    // milliseconds, and any further arguments are ignored.
    std::size_t count;
};
constexpr Setter kSetters[] = {
    {"setFullYear", Zone::Local, kYear, 3},
    {"setUTCFullYear", Zone::Utc, kYear, 3},
    {"setMonth", Zone::Local, kMonth, 2},
    {"setUTCMonth", Zone::Utc, kMonth, 2},
    {"setDate", Zone::Local, kDate, 1},
    {"setUTCDate", Zone::Utc, kDate, 1},
    {"setHours", Zone::Local, kHours, 4},
    {"setUTCHours", Zone::Utc, kHours, 4},
    {"setMinutes", Zone::Local, kMinutes, 3},
    {"setUTCMinutes", Zone::Utc, kMinutes, 3},
    {"setSeconds", Zone::Local, kSeconds, 2},
    {"setUTCSeconds", Zone::Utc, kSeconds, 2},
    {"setMilliseconds", Zone::Local, kMilliseconds, 1},
    {"setUTCMilliseconds", Zone::Utc, kMilliseconds, 1},
};

Value run_setter(Interpreter& in, const Value& self, Args args, const Setter& setter) {
    // On an invalid date every field is NaN, so any setter other than the year ones leaves the
    // result NaN.
    Fields f = fields_of(self, setter.zone);
    // Setting the year of an invalid date starts from 1970-01-01 00:00.
    if (std::isnan(f[kYear]) && setter.first == kYear) f = Fields{1970, 0, 1, 0, 0, 0, 0};
    for (std::size_t i = 0; i < setter.count && i < args.size(); ++i) {
        f[setter.first + i] = in.to_number(args[i]);
    }
    // Calling a setter with no arguments sets its first field to NaN, and that makes the stored
    // time NaN.
    if (args.empty()) f[setter.first] = NAN;
    const double time = compose(f);
    // Fields set in local time go back through from_local. Worked case: setMonth(13) on 15 January
    // 2000 carries to 15 February 2001.
    return set_date_value(self, setter.zone == Zone::Local ? from_local(time) : time);
}

}  // namespace

void install_date(Interpreter& in, const ObjectPtr& global) {
    const ObjectPtr prototype = in.new_object();
    ObjectPtr date = constructor(
        in, prototype,
        [](Interpreter&, const Value&, Args) -> Value { return date_text(now_ms()); },
        [](Interpreter& in, const Value& self, Args args) -> Value {
            // The time is taken from the clock first, so new Date() holds the current moment.
            double time = now_ms();
            if (args.size() == 1) {
                // A single argument is read as milliseconds since 1970 UTC.
                time = in.to_number(args[0]);
            } else if (args.size() >= 2) {
                // With two or more arguments, the fields are local time and are converted to UTC.
                time = from_local(time_from_list(in, args));
            }
            set_date_value(self, time);
            return self;
        });
    global->define_own("Date", date, kDontEnum);
    method(in, date, "UTC", [](Interpreter& in, const Value&, Args args) -> Value {
        // Date.UTC reads its fields as UTC with no zone conversion, and the result is clipped like
        // a stored time.
        return time_clip(time_from_list(in, args));
    });

    for (const Getter& getter : kGetters) {
        method(in, prototype, getter.name, [getter](Interpreter&, const Value& self, Args) {
            if (getter.field < 0) {
                const double time = date_value(self);
                // The week day of an invalid date is NaN; otherwise it lies in 0..6, counted from
                // Sunday.
                if (std::isnan(time)) return Value(NAN);
                return Value(week_day(getter.zone == Zone::Local ? to_local(time) : time));
            }
            return Value(fields_of(self, getter.zone)[getter.field]);
        });
    }
    for (const Setter& setter : kSetters) {
        method(in, prototype, setter.name, [setter](Interpreter& in, const Value& self, Args args) {
            return run_setter(in, self, args, setter);
        });
    }
    const auto time_of = [](Interpreter&, const Value& self, Args) -> Value {
        return date_value(self);
    };
    method(in, prototype, "getTime", time_of);
    method(in, prototype, "valueOf", time_of);
    method(in, prototype, "getYear", [](Interpreter&, const Value& self, Args) -> Value {
        // An invalid date gives NaN, since NaN - 1900 is NaN; for example the year 2005 gives 105.
        return fields_of(self, Zone::Local)[kYear] - 1900;
    });
    method(in, prototype, "setYear", [](Interpreter& in, const Value& self, Args args) -> Value {
        Fields f = fields_of(self, Zone::Local);
        // As with setFullYear, an invalid date starts from 1970-01-01 00:00 local time before its
        // year is replaced.
        if (std::isnan(f[kYear])) f = Fields{1970, 0, 1, 0, 0, 0, 0};
        f[kYear] = full_year(in.to_number(arg(args, 0)));
        return set_date_value(self, from_local(compose(f)));
    });
    method(in, prototype, "setTime", [](Interpreter& in, const Value& self, Args args) -> Value {
        // The value is clipped on storage, so a non-numeric or out-of-range argument leaves the
        // date invalid.
        return set_date_value(self, in.to_number(arg(args, 0)));
    });
    method(in, prototype, "getTimezoneOffset", [](Interpreter&, const Value& self, Args) -> Value {
        const double time = date_value(self);
        if (std::isnan(time)) return NAN;
        // The minutes are negated from local_offset, so they are positive west of UTC: a zone one
        // hour east gives -60.
        return -local_offset(time) / 60000;
    });
    method(in, prototype, "toString", [](Interpreter&, const Value& self, Args) -> Value {
        return date_text(date_value(self));
    });
}

}  // namespace player::avm1::builtins
