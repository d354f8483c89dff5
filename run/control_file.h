#pragma once
// The control file "Names.dat" and the files that the entry routine opens by
// the names it gives.

#include <span>
#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/tables/index.h"
#include "core/tables/run_files.h"

namespace orven {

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

// A name that the run refuses before it opens anything for writing: the
// line (and the line it clashes with, 0 for none) and the message records.
// Refused are a name longer than its 256-character field, a name with a
// control character, two lines that name one file (or a file that a
// flexible cap writes, or the control file), and a file that the run reads
// (the input data file, the scratch files read back) that is a pipe, a
// folder or a socket, or a device where every run reads it (lines 5, 16
// and 25; elsewhere a device is refused where a run reopens it to read).
// Blank lines name nothing and are not compared.
struct NameRefusal {
  int line;
  int other_line;
  std::vector<std::string> text;
};
std::vector<NameRefusal> refused_run_file_names();

// The lines whose files may receive the refusal message, in this order
// (the run log, then the progress file): the first that no refusal
// involves. A refused name that, cut as an open would cut it, names the
// file of one of them is refused with that line too, so that the message
// never goes to that file.
constexpr int REFUSAL_MESSAGE_LINES[2] = {9, 12};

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

// Empties every file that the run opens only after the files of the
// start (the trace files after the first progress message) or where a
// routine first uses it (the progress file, the scratch and stiffness
// files, the curve data file), and the files of a flexible cap named after
// lines 6 to 9 (of both cap models), when it exists as a regular file;
// called once the names are checked. A run that ends before it reaches one
// then leaves nothing of an earlier run there, which a reader would take
// for this run's output. A missing file holds nothing of an earlier run,
// and a device, a pipe or a folder is left alone (nothing there can be
// taken for a result); the stop request (line 17) is not among them, since
// the engine never writes it, nor the flexible cap's files of fixed names
// (its name file, scratch files and trace). Returns the files that could
// not be emptied (the progress file aside, whose failures never count),
// with the line they are named by or after, in line order.
struct NotEmptied {
  int line;
  std::string name;
};
std::vector<NotEmptied> empty_files_opened_later();

// Opens the unit on the name of its control-file line. False when the file
// cannot be opened (the unit is then not open; an open for reading takes a
// regular file only).
bool open_run_file(const RunFile& f);

}  // namespace orven
