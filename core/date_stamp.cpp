/*
 * Writes the dated heading block to the run log, the report and the summary. The date comes from
 * the clock function held in current_clock, or from the C library's local time when none is set.
 * The heading always goes to all three units, but the date line follows only when the clock gives
 * a month from 1 to 12, so a failed clock still leaves a heading.
 */
#include "core/date_stamp.h"

#include <ctime>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"

namespace orven {
namespace {

// Null selects system_local_time; set_date_time_clock installs a replacement or clears it.
DateTimeClock current_clock = nullptr;

constexpr const char* HEADING =
    "(5X,73('-'),/,26X,'Time and Date of Analysis',/,5X,73('-'),/)";

// The date line, one layout per month.
constexpr const char* DATE_LINES[12] = {
    "(15X,'Date:  January ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
    "(15X,'Date:  February ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
    "(15X,'Date:  March ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
    "(15X,'Date:  April ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
    "(15X,'Date:  May ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
    "(15X,'Date:  June ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
    "(15X,'Date:  July ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
    "(15X,'Date:  August ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
    "(15X,'Date:  September ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
    "(15X,'Date:  October ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
    "(15X,'Date:  November ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
    "(15X,'Date:  December ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
};

constexpr int STAMPED_UNITS[] = {RUN_LOG, REPORT_FILE, SUMMARY_FILE};

}  // namespace

LocalDateTime system_local_time() {
  LocalDateTime t;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  // On failure t keeps its zeroed fields, and month 0 makes date_time_stamp skip the date line.
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &tm) == nullptr) return t;
  // tm_year counts years from 1900 and tm_mon counts months from 0, so January arrives as 0 and
  // becomes month 1.
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hours = tm.tm_hour;
  t.minutes = tm.tm_min;
  t.seconds = tm.tm_sec;
  return t;
}

void set_date_time_clock(DateTimeClock clock) { current_clock = clock; }

void date_time_stamp() {
  const LocalDateTime t = current_clock ? current_clock() : system_local_time();
  for (int unit : STAMPED_UNITS) rec::out(unit, HEADING);
  // month - 1 indexes DATE_LINES, so this check keeps the index within 0..11.
  if (t.month < 1 || t.month > 12) return;
  // Every unit gets its heading before any unit gets a date line.
  for (int unit : STAMPED_UNITS)
    rec::out(unit, DATE_LINES[t.month - 1], t.day, t.year, t.hours, t.minutes, t.seconds);
}

}  // namespace orven
