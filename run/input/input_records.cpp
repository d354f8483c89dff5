/*
 * Keeps the state of one reading of the input data file: the status word to fill, and the number
 * and title of the current section. begin_reading must come before any check, so that a fault
 * stores its code, and begin_section before each section's records, so that messages name it.
 * Every check that fails builds its message from the section prefix and a record number, then
 * calls end_with. end_with reports the fault and throws ReadingEnded, so a check never returns
 * after a fault.
 */
#include "run/input/input_records.h"

#include <cmath>

#include "core/status_codes.h"

namespace orven::input {
namespace {

// Null outside a reading. A fault raised then is still reported, but its code goes into a local
// and is lost.
int* g_status = nullptr;
int g_section = 0;
std::string g_title;

std::string prefix() {
  // Section 0 stands for the two title records. For example, section 3 titled "LOAD CASES" gives
  // "SECTION 3 (LOAD CASES)".
  if (g_section == 0) return "TITLE RECORDS";
  return "SECTION " + std::to_string(g_section) + " (" + g_title + ")";
}

// With that section and record 12 this gives "SECTION 3 (LOAD CASES), RECORD 12: ".
std::string at_record(int record) { return prefix() + ", RECORD " + std::to_string(record) + ": "; }

// The count of records read so far, which is the number of the record that has just failed.
std::string at_record() { return at_record(rec::records_read(INPUT_DATA_FILE)); }

[[noreturn]] void end_with(int code, const std::string& message) {
  int dummy = 0;
  report_data_fault(g_status ? *g_status : dummy, code, message);
  throw ReadingEnded{};
}

}  // namespace

void begin_reading(int& status) {
  g_status = &status;
  g_section = 0;
  g_title.clear();
}

void end_reading() { g_status = nullptr; }

void begin_section(int number, std::string_view title) {
  g_section = number;
  g_title = std::string(title);
}

void read_header() {
  Text<80> header;
  check_read(rec::in(INPUT_DATA_FILE, "(A80)", header), "THE SECTION HEADER");
  rec::out(RUN_LOG, "(5X,'READING ',A80)", header);
}

void check_read(rec::ReadStatus status, std::string_view what) {
  if (status == rec::ReadStatus::ok) return;
  if (status == rec::ReadStatus::end) {
    // At end of file there is no offending record, so the message names the last record read and
    // what was still expected.
    end_with(STATUS_INPUT_ENDS_EARLY,
             prefix() + ": THE INPUT DATA FILE ENDS AFTER RECORD " +
                 std::to_string(rec::records_read(INPUT_DATA_FILE)) + ", BEFORE " +
                 std::string(what));
  }
  end_with(STATUS_INPUT_UNREADABLE, at_record() + std::string(what) + " CANNOT BE READ");
}

void read_name(std::string_view what, Text<80>& name) {
  check_read(rec::in(INPUT_DATA_FILE, "(A80)", name), what);
}

void skip_record(std::string_view what) {
  std::string line;
  check_read(rec::read_record(INPUT_DATA_FILE, line), what);
}

int checked_count(std::string_view what, int& count, int limit) {
  // The clamp is written back through the reference, so the caller's stored count is 0 rather than
  // negative.
  if (count < 0) count = 0;
  if (count > limit) {
    end_with(STATUS_INPUT_ABOVE_LIMIT, at_record() + std::string(what) + " " +
                                           std::to_string(count) + " IS ABOVE THE LIMIT OF " +
                                           std::to_string(limit));
  }
  return count;
}

void check_range(std::string_view what, int value, int low, int high) {
  if (value < low || value > high) {
    end_with(STATUS_INPUT_BAD_VALUE, at_record() + std::string(what) + " " +
                                         std::to_string(value) + " IS OUTSIDE ITS RANGE " +
                                         std::to_string(low) + " TO " + std::to_string(high));
  }
}

void check_minimum(std::string_view what, int value, int low) {
  if (value < low) {
    end_with(STATUS_INPUT_BAD_VALUE, at_record() + std::string(what) + " " +
                                         std::to_string(value) + " IS BELOW ITS MINIMUM OF " +
                                         std::to_string(low));
  }
}

void check_reference(std::string_view what, int value, int high, std::string_view named) {
  if (value < 1 || value > high) {
    // A limit below 1 means the table is empty, so no number can be valid.
    std::string range = high < 1 ? std::string("NONE IS DEFINED")
                                 : "1 TO " + std::to_string(high);
    end_with(STATUS_INPUT_BAD_REFERENCE, at_record() + std::string(what) + " " +
                                             std::to_string(value) + " NAMES NO " +
                                             std::string(named) + " (" + range + ")");
  }
}

void fault(int code, std::string_view text) { end_with(code, at_record() + std::string(text)); }

void fault_at_record(int record, int code, std::string_view text) {
  end_with(code, at_record(record) + std::string(text));
}

int record_number() { return rec::records_read(INPUT_DATA_FILE); }

std::string numbered(std::string_view noun, int n, std::string_view rest) {
  std::string s = std::string(noun) + " " + std::to_string(n);
  if (!rest.empty()) {
    s += ' ';
    s += rest;
  }
  return s;
}

void check_real_item(std::string_view what, int item, double value) {
  // Only a magnitude strictly above the bound is refused; a value equal to the bound passes.
  if (!(std::fabs(value) > REAL_ITEM_BOUND)) return;
  end_with(STATUS_INPUT_BAD_VALUE, at_record() + std::string(what) + " ITEM " +
                                       std::to_string(item) + " " + real_text(value) +
                                       " IS ABOVE THE BOUND OF " +
                                       std::string(REAL_ITEM_BOUND_TEXT) + " IN MAGNITUDE");
}

std::string real_text(double v) {
  const std::string s = rec::format("(1P,E12.4)", v);
  // Drops the leading blanks of the right-justified E12.4 field, so the number sits flush in the
  // sentence.
  return s.substr(s.find_first_not_of(' '));
}

std::string divisor_text(double divisor) {
  // Callers pass only divisors that failed finite_reciprocal, so a nonzero one must be too small
  // in magnitude.
  if (divisor == 0.0) return "0";
  return "BELOW 5.6E-309 IN MAGNITUDE (ITS RECIPROCAL OVERFLOWS)";
}

}  // namespace orven::input
