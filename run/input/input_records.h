#pragma once
// Record rules shared by the readers of the input data file sections: the
// section header with its echo, checked free-format and name reads, and the
// limit, range and reference checks. A fault writes its warning block,
// stores its code and ends the reading by throwing ReadingEnded, which
// read_input_data catches; the messages name the section, the record, the
// item and the limit.

#include <string>
#include <string_view>
#include <type_traits>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/index.h"

namespace orven::input {

// Thrown after a data fault has been reported.
struct ReadingEnded {};

// Starts a reading: the status word that a fault sets; end_reading forgets it.
void begin_reading(int& status);
void end_reading();

// Names the section that the following records belong to (0: the titles).
void begin_section(int number, std::string_view title);

// Reads the section's header record (A80) and echoes it to RUN_LOG.
void read_header();

// Turns the outcome of a read into a fault (end of file or unreadable item);
// what names the record, e.g. "LOAD CASE 2 RECORD B".
void check_read(rec::ReadStatus status, std::string_view what);

// The bound of every real item (REAL_ITEM_BOUND, core/numbers.h) is far
// above any physical value in either system of units, and low enough that
// the products and powers the analysis forms of such values stay finite.
constexpr std::string_view REAL_ITEM_BOUND_TEXT = "1.0E+30";

// A real item above the bound in magnitude is refused: what names the
// record, item its place in it (every item counted, from 1).
void check_real_item(std::string_view what, int item, double value);

namespace detail {
template <class T>
void check_real_items(std::string_view what, int& item, T& ref) {
  if constexpr (std::is_same_v<T, double>) {
    check_real_item(what, ++item, ref);
  } else if constexpr (std::is_arithmetic_v<T> || requires { ref.view(); }) {
    ++item;  // an integer or a text
  } else {
    for (auto& e : ref) check_real_items(what, item, e);  // spans and arrays
  }
}
}  // namespace detail

// One free-format record into the references (spans of table runs too);
// every real read is checked against REAL_ITEM_BOUND.
template <class... A>
void read_items(std::string_view what, A&&... refs) {
  check_read(rec::in_list(INPUT_DATA_FILE, refs...), what);
  int item = 0;
  (detail::check_real_items(what, item, refs), ...);
}

// A name record (A80).
void read_name(std::string_view what, Text<80>& name);

// Reads one record and ignores it (a row with no values to read).
void skip_record(std::string_view what);

// A count of records or items that follow: 0 or less means none, and a
// negative count is kept as 0, so that every later use sees none; above
// limit is a fault. Returns the count.
int checked_count(std::string_view what, int& count, int limit);

// A value that must lie in low..high.
void check_range(std::string_view what, int value, int low, int high);

// A value that must be at least low.
void check_minimum(std::string_view what, int value, int low);

// A number that must name one of 1..high (what it names: e.g. "LOAD CASE").
void check_reference(std::string_view what, int value, int high, std::string_view named);

// Ends the reading with a fault of the given code; the text follows the
// section and record prefix.
[[noreturn]] void fault(int code, std::string_view text);

// The number of the last record read, and a fault found in a record read
// earlier, named by that number.
int record_number();
[[noreturn]] void fault_at_record(int record, int code, std::string_view text);

// "LOAD CASE 2 RECORD B" and the like.
std::string numbered(std::string_view noun, int n, std::string_view rest = {});

// The words for a divisor that fails finite_reciprocal (core/numbers.h):
// "0", or that its magnitude is too small for its reciprocal.
std::string divisor_text(double divisor);

// A real of a message, as the report's E fields write it.
std::string real_text(double v);

}  // namespace orven::input
