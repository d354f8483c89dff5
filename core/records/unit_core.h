#pragma once
// The unit table behind the record layer: which file each unit number is
// open on, the output record left open by a non-advancing write, and the
// byte-level reads and writes that the formatted, free-format and
// unformatted record routines build on. Only the record layer includes this.

#include <cstdio>
#include <string>
#include <string_view>

#include "core/records/records.h"

namespace orven::rec::core {

struct Unit {
  std::FILE* f = nullptr;
  std::string name;
  Access access = Access::read;
  Form form = Form::formatted;
  bool is_stderr = false;
  // Output record under construction: text written by a write that did not
  // end its record ($, or the field writers), waiting for the rest.
  bool record_open = false;
  std::string pending;
  // Writes and reads share one C stream; switching direction needs a seek.
  bool last_was_write = false;
  bool failed = false;       // a write or flush failed since the open
  long records = 0;          // records read since the open or rewind
  // A read met the end of the file: the unit sits after its last record, as
  // after a Fortran endfile record (a backspace then only steps back over
  // that end).
  bool at_end = false;
  bool overlong = false;     // the last record read ran past MAX_RECORD_BYTES
  // Rewound or backspaced since the last write: records may follow the
  // position, and the next write cuts them off (a sequential write leaves the
  // record it writes the last of the file).
  bool may_have_tail = false;
  bool finite_only = false;  // free-format reads reject Inf and NaN
  // Opened to replace: the content written, for the close.
  std::string content;
};

// The unit, or nullptr when the number is outside 0..MAX_UNIT or the unit is
// not open. Unit 0 (standard error) is always open for writing.
Unit* find(int unit);

// The table entry of unit 1..MAX_UNIT, open or not (for opening).
Unit& raw_slot(int unit);

// Marks the unit failed (a write, flush or close lost data) and, the first
// time since its open, adds it to the write faults of the run.
void note_failure(Unit& u);

// Appends text to the output record under construction (starts one when
// none is open).
void put(Unit& u, std::string_view text);
// The output record under construction, for a writer to append to in place
// (starts one when none is open, as put does).
std::string& record_text(Unit& u);
// Ends the output record under construction: writes it and an LF. With no
// record open, writes an empty record.
void end_record(Unit& u);
// Ends the record under construction only if one is open.
void end_open_record(Unit& u);

// The longest record a read takes. A longer one (a file without line ends,
// a device that never ends a record) is a read error, so a read can never
// exhaust memory.
constexpr std::size_t MAX_RECORD_BYTES = std::size_t{1} << 20;

// Reads the next record without its LF (a CR before the LF is dropped).
// Returns false at the end of the file (a last record without LF is still a
// record). Counts the record. A record longer than MAX_RECORD_BYTES sets
// u.overlong and returns false; the caller reports a read error.
bool next_record(Unit& u, std::string& line);
// The same for a record of any length: its first keep bytes into head, the
// rest passed over; beyond: the rest held a byte other than a blank (the
// CR before the LF, dropped, aside).
bool next_record_head(Unit& u, std::string& head, std::size_t keep, bool& beyond);
// The status of a read that met the end of its input: an error when the end
// came from an over-long record.
inline ReadStatus end_or_error(const Unit& u) {
  return u.overlong ? ReadStatus::error : ReadStatus::end;
}

// Raw bytes, for unformatted records.
void write_bytes(Unit& u, const void* data, std::size_t n);
bool read_bytes(Unit& u, void* data, std::size_t n);

// Current position and seeking (unformatted backspace).
long tell(Unit& u);
void seek(Unit& u, long pos);

}  // namespace orven::rec::core
