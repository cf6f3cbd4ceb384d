/*
 * Turns a day count, whose whole part counts days and whose fraction is the time of day, into
 * calendar fields, then formats them two ways. CivilStampOf rounds the fraction to milliseconds,
 * moves the epoch to 1 January 1970 and applies the era calendar arithmetic. FormatCreated and
 * IsoCreated each call it and return an empty string when it gives nothing.
 */
#include "CreationDate.h"

#include <cmath>

namespace query {

std::optional<TCivilStamp> CivilStampOf(double days) {
    constexpr int64_t MsPerDay = 86400000;
    // Far outside the years 1 to 9999; keeps the arithmetic below in range.
    if (!std::isfinite(days) || std::fabs(days) > 4.0e6) return std::nullopt;
    double whole = std::trunc(days);
    // The fraction is taken as a size, so it always counts forward from midnight. 0.9999999999
    // rounds to 86,400,000 ms, which moves to day 1 (31 December 1899) at 00:00:00.
    int64_t ms = std::llround(std::fabs(days - whole) * static_cast<double>(MsPerDay));
    if (ms >= MsPerDay) {
        ms -= MsPerDay;
        whole += days < 0 ? -1 : 1;
    }
    // Civil date from days since 1 January 1970 (the era algorithm, exact for every integer).
    const int64_t z0 = static_cast<int64_t>(whole) - 25569;
    const int64_t z = z0 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    TCivilStamp s;
    s.Day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    s.Month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    s.Year = yoe + era * 400 + (s.Month <= 2 ? 1 : 0);
    // z0 % 7 is negative for dates before 1970, and the +7 lifts it before the Thursday offset is
    // added. For z0 = -1: (-1 + 7 + 4) % 7 = 3, Wednesday.
    s.Weekday = static_cast<unsigned>(((z0 % 7) + 7 + 4) % 7); // 1 January 1970 was a Thursday
    s.MsOfDay = ms;
    if (s.Year < 1 || s.Year > 9999) return std::nullopt;
    return s;
}

namespace {

// Pads only values below 10 and never cuts longer numbers.
std::string TwoDigits(int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// MsOfDay is below one day, so the hours stay in 0 to 23.
std::string TimeOfDay(int64_t ms) {
    const int64_t seconds = ms / 1000;
    return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
}

} // namespace

std::string FormatCreated(double days) {
    static const char* const weekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    const auto s = CivilStampOf(days);
    if (!s) return {};
    return std::string(weekdays[s->Weekday]) + " " + std::to_string(s->Day) + " " + months[s->Month - 1] + " " +
           std::to_string(s->Year) + " " + TimeOfDay(s->MsOfDay);
}

std::string IsoCreated(double days) {
    const auto s = CivilStampOf(days);
    if (!s) return {};
    std::string year = std::to_string(s->Year);
    // The year is at most 9999, so the pad count is never negative. Year 1 becomes "0001".
    year.insert(0, 4 - year.size(), '0');
    return year + "-" + TwoDigits(s->Month) + "-" + TwoDigits(s->Day) + "T" + TimeOfDay(s->MsOfDay);
}

} // namespace query
