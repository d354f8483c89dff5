#pragma once
// The date and time block that marks when an analysis ran.

namespace orven {

// Local date and time as the platform gives it. A month outside 1..12 means
// the platform gave no date.
struct LocalDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
};

using DateTimeClock = LocalDateTime (*)();

// The local time of the C library (month 0 when it cannot give one).
LocalDateTime system_local_time();

// Replaces the clock that date_time_stamp reads (tests fix it); nullptr
// restores the system clock.
void set_date_time_clock(DateTimeClock clock);

// Writes the heading "Time and Date of Analysis" and, when the clock gives a
// month, the date line to the run log, the report and the summary.
void date_time_stamp();

}  // namespace orven
