#pragma once
// The pack's creation stamp, a day count since 30 December 1899 whose fraction is the time
// of day, as a calendar date and time. One conversion for the information dialog and the
// command line.

#include <cstdint>
#include <optional>
#include <string>

namespace query {

struct TCivilStamp {
    int64_t Year = 0;
    unsigned Month = 0, Day = 0; // 1-based
    unsigned Weekday = 0;        // 0 = Sunday
    int64_t MsOfDay = 0;         // milliseconds since midnight
};

// The proleptic Gregorian date and the time to the millisecond of `days`. Before 30 December
// 1899 the fraction still counts forward from midnight: -1.25 is 29 December 1899 06:00. A
// fraction that rounds to a whole day moves to the next day. Nothing outside the years 1 to
// 9999, and nothing for a count that is not finite.
std::optional<TCivilStamp> CivilStampOf(double days);

// "Saturday 1 January 2000 18:00:00", English names; empty where CivilStampOf gives nothing.
std::string FormatCreated(double days);
// "2000-01-01T18:00:00" for scripts; empty where CivilStampOf gives nothing.
std::string IsoCreated(double days);

} // namespace query
