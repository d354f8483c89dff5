#pragma once
// The record layer: every file the engine reads or writes goes through it.
//
// It follows the unit-number file model of the engine: a table of unit
// numbers (2 to 31, and 0 for standard error), each open on one file, with
// formatted records driven by layouts such as "(5X,'NL ',I5,2X,1P,E12.4)",
// free-format (list-directed) records, fixed-field reads and unformatted
// records framed as gfortran frames them (a 4-byte length before and after
// each record). Records end in LF; a CR before the LF of a record read is
// dropped. Bytes pass through unchanged (no locale, no code conversion).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/tables/index.h"

// Every open of the engine's own code is checked: an open whose failure
// went unnoticed would lose what the run writes to that file. (The tests'
// fixtures open their files freely; only the engine's sources are built
// with ORVEN_ENGINE_SOURCES.)
#ifdef ORVEN_ENGINE_SOURCES
#define ORVEN_CHECKED_OPEN [[nodiscard]]
#else
#define ORVEN_CHECKED_OPEN
#endif

namespace orven::rec {

constexpr int STDERR_UNIT = 0;
constexpr int MAX_UNIT = 31;

// read and write as open() says; replace: written from its start only, for
// a small file that a front end watches (the progress file); append:
// written after what the file holds, for a log that gathers what several
// passes of one run write (the plate log).
enum class Access { read, write, replace, append };
enum class Form { formatted, unformatted };

// Open-or-create. An open for writing truncates the file (nothing of an
// earlier run survives); an open for reading never truncates, starts at the
// first record, and creates a missing file empty (it then reads as end of
// file) without ever emptying a file that another process creates at the
// same moment. An open for reading takes a regular file only: the kind is
// tested on the opened file without waiting, so a pipe (whose open and
// reads wait for a writer), a device or a folder is refused at once.
// An open to replace does not truncate: what is written is kept in memory
// and replaces the file's content when the unit is closed, in one write
// from the start of the file: over the old content where the new is as
// long or longer (no truncation), into the emptied file where it is
// shorter (a device or a pipe takes it as it comes). The file afterwards
// holds what was written since the open, and nothing else. A write that
// fails (the close returns false) leaves the part of the new content that
// went through and nothing of the old after it (the old tail is cut off as
// far as the file can still be truncated then); where the new content is as
// long or longer and none of it went through, the old content stays whole.
// (Such a unit is neither read, rewound nor backspaced; a flush leaves its
// content for the close.)
// An open to append creates a missing file and never truncates; every
// record written goes after the file's last one.
// Opening a unit that is already open closes it first. The name is used
// without its trailing blanks. Returns false when the file cannot be
// opened; the unit is then not open.
ORVEN_CHECKED_OPEN bool open(int unit, std::string_view name, Access access, Form form = Form::formatted);

// Closes the unit (ends a record left open first). Closing a unit that is
// not open does nothing and returns true. Returns false when any write or
// flush on the unit failed since it was opened.
bool close(int unit);
// Closes every open unit; returns false when any of them had a failed write.
bool close_all();

// A unit on which a write, a flush or the close failed, with the name it
// was open on. The layer keeps every such unit (once per unit and name, in
// the order of the failures) until clear_write_faults(), so that a file
// closed long before the end of a run still reports its lost writes.
struct WriteFault {
  int unit;
  std::string name;
};
const std::vector<WriteFault>& write_faults();
void clear_write_faults();

bool is_open(int unit);
// The name the unit was opened on ("" when not open).
std::string unit_name(int unit);
// True when a write on this unit has failed since it was opened.
bool write_failed(int unit);

// Rewind and backspace follow the sequential file model: a write after
// either leaves the record it writes the last of the file (what followed is
// cut off), and after a read has met the end of the file the first
// backspace steps back over that end only (the next read meets it again).
void rewind(int unit);
// Moves back to the start of the record before the current position
// (formatted or unformatted).
void backspace(int unit);
void flush(int unit);          // the C library's buffers
void flush_to_disk(int unit);  // and the operating system's (fsync)

// Writes made on the unit (each piece of a record, each record end, each
// unformatted write) and on all units, since the library was loaded; never
// reset. Writes to a unit that is not open make nothing and count nothing.
// A routine that wants to know whether a step of its own wrote anything
// compares the counts before and after.
long long writes_made(int unit);
long long writes_made_total();

// Number of records read so far on the unit since it was opened or
// rewound; after a failed read, the number of the record that failed.
long records_read(int unit);

// Rejects reals that read as infinity or NaN (and reals too large for a
// 64-bit real) in the free-format reads of this unit: such an item is a
// read error. For the input data file and the plate data file.
void set_finite_reals_only(int unit, bool on);

// ---------------------------------------------------------------------------
// Values handed to a write, and references handed to a read.

struct Item {
  enum class Kind : std::uint8_t { integer, real, text };
  Kind kind;
  std::int64_t i = 0;
  double r = 0.0;
  std::string_view s;
};

struct Ref {
  enum class Kind : std::uint8_t { integer, real, text, string };
  Kind kind;
  void* p;
  int len = 0;  // text: its fixed length
};

namespace detail {

class ItemList;
class RefList;

template <class T> struct is_text : std::false_type {};
template <int N> struct is_text<Text<N>> : std::true_type {};

void add(ItemList& l, std::int64_t v);
void add(ItemList& l, double v);
void add(ItemList& l, std::string_view v);

template <class T>
void push(ItemList& l, const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    static_assert(!std::is_same_v<T, bool>, "no logical items");
  } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, char>) {
    add(l, static_cast<std::int64_t>(v));
  } else if constexpr (std::is_floating_point_v<T>) {
    add(l, static_cast<double>(v));
  } else if constexpr (std::is_same_v<T, char>) {
    add(l, std::string_view(&v, 1));
  } else if constexpr (is_text<T>::value) {
    add(l, v.view());
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    add(l, std::string_view(v));
  } else {
    // A span or array of values: each element is one item.
    for (const auto& e : v) push(l, e);
  }
}

void add_ref(RefList& l, int& v);
void add_ref(RefList& l, double& v);
void add_ref(RefList& l, std::string& v);
void add_ref(RefList& l, char* text, int len);

template <class T>
void push_ref(RefList& l, T& v) {
  if constexpr (std::is_same_v<T, int> || std::is_same_v<T, double> ||
                std::is_same_v<T, std::string>) {
    add_ref(l, v);
  } else if constexpr (is_text<T>::value) {
    add_ref(l, v.c, T::size);
  } else {
    for (auto& e : v) push_ref(l, e);  // spans and arrays of references
  }
}

ItemList& items();  // the one reused list of values (the engine is single-threaded)
RefList& refs();
void clear(ItemList& l);
void clear(RefList& l);

void write_formatted(int unit, std::string_view layout, const ItemList& l);
std::string format_string(std::string_view layout, const ItemList& l);
void write_list(int unit, const ItemList& l);
void write_unformatted(int unit, const ItemList& l);

}  // namespace detail

// Status of a read.
enum class ReadStatus { ok, end, error };

// ---------------------------------------------------------------------------
// Formatted output, driven by a layout written exactly as in the record
// tables: out(REPORT_FILE, "(5X,'NL ',I5,2X,1P,E12.4)", nl, x).
// Values: integers, reals, texts (std::string, std::string_view, char*,
// char, Text<N>), and spans or arrays of these (one item per element).
template <class... A>
void out(int unit, std::string_view layout, const A&... values) {
  auto& l = detail::items();
  detail::clear(l);
  (detail::push(l, values), ...);
  detail::write_formatted(unit, layout, l);
}

// One field of a layout that is known only at run time, written without the
// layout's text (no text to build, none to look up): each writes exactly
// what the layout in its comment writes and leaves the record open.
void write_fixed(int unit, int w, int d, double x);       // (Fw.d,$)
void write_exponent(int unit, int w, int d, double x);    // (1P,Ew.d,$), w >= 1
void write_integer(int unit, int w, std::int64_t v);      // (Iw,$)
// The text as a layout's literal text: ('text',$), or with end_record
// ('text'), which ends the record after it.
void write_text(int unit, std::string_view text, bool end_record = false);

// The same layout written to a string (an internal file): records are
// separated by '\n'; a record left open by $ ends the string without '\n'.
template <class... A>
std::string format(std::string_view layout, const A&... values) {
  auto& l = detail::items();
  detail::clear(l);
  (detail::push(l, values), ...);
  return detail::format_string(layout, l);
}

// Free-format (list-directed) output: one record with a leading blank,
// gfortran's widths; adjacent text items are separated by one blank.
template <class... A>
void out_list(int unit, const A&... values) {
  auto& l = detail::items();
  detail::clear(l);
  (detail::push(l, values), ...);
  detail::write_list(unit, l);
}

// One unformatted record: integers as 32-bit, reals as 64-bit, raw.
template <class... A>
void out_unformatted(int unit, const A&... values) {
  auto& l = detail::items();
  detail::clear(l);
  (detail::push(l, values), ...);
  detail::write_unformatted(unit, l);
}

// ---------------------------------------------------------------------------
// Input.

namespace detail {
ReadStatus read_formatted(int unit, std::string_view layout, const RefList& l);
ReadStatus read_list(int unit, const RefList& l);
ReadStatus read_unformatted(int unit, const RefList& l);
}  // namespace detail

// Fixed-field formatted read, Fortran rules: a short record is padded with
// blanks, blanks in a numeric field are ignored, a blank field reads 0.
// References: int&, double&, std::string& (an A field of width w gives w
// characters; a bare A gives the whole record remainder), Text<N>&, and
// spans or arrays of these.
template <class... A>
ReadStatus in(int unit, std::string_view layout, A&... refs) {
  auto& l = detail::refs();
  detail::clear(l);
  (detail::push_ref(l, refs), ...);
  return detail::read_formatted(unit, layout, l);
}

// Free-format (list-directed) read, gfortran's rules: blanks or commas
// separate items, items may continue over lines and the rest of the last
// line is skipped, '/' ends the read leaving the remaining items unchanged,
// null items leave their item unchanged, r*c repeats, D exponents, quoted
// texts. A non-integer item read into an integer is a read error.
template <class... A>
ReadStatus in_list(int unit, A&... refs) {
  auto& l = detail::refs();
  detail::clear(l);
  (detail::push_ref(l, refs), ...);
  return detail::read_list(unit, l);
}

// One unformatted record read into the references, in order.
template <class... A>
ReadStatus in_unformatted(int unit, A&... refs) {
  auto& l = detail::refs();
  detail::clear(l);
  (detail::push_ref(l, refs), ...);
  return detail::read_unformatted(unit, l);
}

// Reads one whole record as it stands (without its LF, CR dropped).
ReadStatus read_record(int unit, std::string& line);

// Reads one record of any length (read_record refuses one longer than
// 1 MiB as a read error): its first `keep` bytes into head, and the rest
// passed over up to its LF, as long as it is; beyond tells whether the
// rest held anything but blanks. A CR before the LF is dropped first.
ReadStatus read_record_head(int unit, std::string& head, std::size_t keep, bool& beyond);

// Reads the unformatted records before a unit's position backwards, the last
// first, as backspace, read, backspace would for each of them, but taking the
// file in blocks of block_bytes (one seek and one read per block, however
// many records it holds; a record longer than a block is read whole). While
// a reader is live nothing else may use its unit. Its end leaves the unit
// at the start of the last record it returned, as the backspaces would
// (the next write cuts off what follows); after a read that met the end of
// the file, the reader starts at the last record.
class BackwardRecords {
 public:
  static constexpr std::size_t DEFAULT_BLOCK_BYTES = std::size_t{8} << 20;
  explicit BackwardRecords(int unit, std::size_t block_bytes = DEFAULT_BLOCK_BYTES);
  ~BackwardRecords();
  BackwardRecords(const BackwardRecords&) = delete;
  BackwardRecords& operator=(const BackwardRecords&) = delete;

  // The record before the position, and the position moves to its start:
  // end at the start of the file, error on a unit that is not open for
  // unformatted records or on a damaged record (the position stays). The
  // bytes stay valid until the next call or the reader's end.
  ReadStatus previous(std::string_view& record);

 private:
  // Makes the block hold the file's bytes from..to.
  bool cover(long from, long to);
  int unit_;
  bool usable_ = false;
  std::size_t block_bytes_;
  long pos_ = 0;              // the reader's position in the file
  long first_ = 0, last_ = 0;  // the file's bytes the block holds
  std::string block_;
  long taken_ = 0;            // records returned
};

// An exclusive advisory lock (flock) on a file or a folder, held apart from
// the units, so that two processes of the engine do not work on one set of
// files at once. It is opened for reading, without creating or changing
// anything, and the lock is asked without waiting: busy when another open
// of it holds the lock (another process, or another open in this one);
// not_taken when it cannot be opened, is not of the kind asked, or its file
// system keeps no such locks (nothing to guard against then). The lock goes
// with the descriptor: a process that ends, however, leaves nothing behind.
enum class LockResult { locked, busy, not_taken };
// A regular file (the control file), or the folder itself: a lock on a
// folder makes no file in it.
enum class LockOn { regular_file, folder };
class HeldLock {
 public:
  HeldLock() = default;
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  ~HeldLock() { release(); }
  // Trailing blanks of the name are dropped; a lock held before is
  // released first.
  LockResult take(std::string_view name, LockOn on = LockOn::regular_file);
  // Releases the lock (nothing when none is held).
  void release();

 private:
  int fd_ = -1;
};
// The engine's lock of a run, on its control file, from lock_file to
// unlock_file. One lock at a time: a second lock_file first releases the
// first.
LockResult lock_file(std::string_view name);
void unlock_file();

// Test-only: closes every unit and forgets all unit state and write faults.
void reset_for_tests();

}  // namespace orven::rec
