/*
 * Converts between text and a checked calendar day, and reads today's date from the local clock.
 * Parse tests the shape, then the digits, then the ranges, each step relying on the one before.
 */
#include "platform/services/CalendarDate.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

bool Leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1..12, as it indexes the table.
int DaysIn(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Leap(year) ? 29 : days[month - 1];
}

// The loop refuses a minus sign, which from_chars would accept: "-123" is no year.
bool Digits(std::string_view s, int& out) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return std::from_chars(s.data(), s.data() + s.size(), out).ec == std::errc();
}

}  // namespace

Result<CalendarDate> CalendarDate::Parse(std::string_view text) {
    auto bad = [&] { return MakeError("'" + std::string(text) + "' is not a date YYYY-MM-DD"); };
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return bad();
    CalendarDate d;
    if (!Digits(text.substr(0, 4), d.year) || !Digits(text.substr(5, 2), d.month) ||
        !Digits(text.substr(8, 2), d.day))
        return bad();
    // The month is tested first, so DaysIn never sees one outside its table.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month)) return bad();
    return d;
}

CalendarDate CalendarDate::Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 124, 1, 29 becomes 2024-02-29.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string CalendarDate::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

}  // namespace engine
