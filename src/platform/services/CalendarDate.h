#pragma once
// A day of the calendar (proleptic Gregorian), as the device's local date.
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace engine {

struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    // Exactly "YYYY-MM-DD" naming a real day (2023-02-29 is refused).
    static Result<CalendarDate> Parse(std::string_view text);
    // The date of the machine's local clock now.
    static CalendarDate Today();
    std::string ToString() const;
    bool operator==(const CalendarDate&) const = default;
};

}  // namespace engine
