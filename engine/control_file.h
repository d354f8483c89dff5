#pragma once
// The control file "Names.dat" and the files that the entry routine opens by
// the names it gives.

#include <span>
#include <string_view>

#include "engine/records/records.h"
#include "engine/tables/index.h"
#include "engine/tables/run_files.h"

namespace orven {

// Opened by this relative name, in the working directory of the caller.
constexpr std::string_view CONTROL_FILE_NAME = "Names.dat";
constexpr int FIRST_NAME_LINE = 5;
constexpr int LAST_NAME_LINE = 25;

// The file names of control-file lines 5 to 25, as read (blank-padded).
// The routines that open their own units use run_file_names instead.
extern ArrRange<Text<FILE_NAME_LENGTH>, FIRST_NAME_LINE, LAST_NAME_LINE> control_file_lines;

// Reads "Names.dat" on CONTROL_FILE: the version label of line 1, lines 2
// to 4 passed over, the names of lines 5 to 25 into control_file_lines and
// into their slots of run_file_names; closes it. Returns false when the file
// is missing (it is not created) or ends or fails before line 25.
bool read_control_file();

// A file of the run opened by the entry routine: its unit, the control-file
// line that names it and whether the run reads or writes it.
struct RunFile {
  int unit;
  int line;
  rec::Access access;
};

// Opened before the first progress message, in this order.
extern const RunFile START_FILES[8];
// Opened after the first progress message, in this order.
extern const RunFile TRACE_FILES[4];

// Opens the unit on the name of its control-file line. False when the file
// cannot be opened (the unit is then not open), when the input data file is
// a device, a folder or a socket, or when the summary scratch is a pipe.
bool open_run_file(const RunFile& f);

// What a name stands for, for the files the engine reads: a regular file or
// none (an open for reading creates it empty), a pipe (its open waits for a
// writer) or anything else (a device such as /dev/zero, one record that
// never ends; a folder; a socket). Trailing blanks are not part of the name.
enum class FileKind { regular_or_missing, pipe, other };
FileKind file_kind(std::string_view name);

}  // namespace orven
