#pragma once
// The scratch files that routines of the run open themselves, and the fault
// of a run file that cannot be opened or whose writes failed.

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/records/records.h"

namespace orven {

// The scratch files that routines of the run open themselves, by their slot
// of run_file_names. A file that cannot be opened ends the run with status
// 61 and the file named in the report and the run log:
// - open_run_scratch, for a routine with a status word: writes the warning,
//   sets the status and returns false;
// - open_run_scratch_or_end_run, for a routine without one: throws
//   RunFileFault, which the entry routine turns into the same end. Opened
//   for reading, a file whose writes failed earlier in the run ends it too
//   (status 67), rather than be read back short.
bool open_run_scratch(int unit, int slot, rec::Access access, int& status);
void open_run_scratch_or_end_run(int unit, int slot, rec::Access access);

struct RunFileFault : std::runtime_error {
  RunFileFault(int status, const std::string& name, int line = 0, bool reading = false);
  int status;        // 61 (cannot be opened) or 67 (its writes failed)
  std::string name;  // the file
  int line;          // its control-file line (0: not known)
  bool reading;      // it was opened for reading
};

// True when the file exists as something other than a regular file (a
// folder, a pipe, a socket, a device); false when it is a regular file,
// does not exist, or cannot be looked at.
bool exists_not_regular(std::string_view name);

// "LINE n OF Names.dat", for the messages about the run's files.
std::string names_dat_line(int line);
// The record that says why a file that the run reads is refused when it is
// not a regular file.
std::string must_be_regular_text(int line);

// The warning block that names a file of the run that cannot be opened, in
// the report and the run log (where they are open), the run log flushed.
// With its control-file line (0: not known): a blank name says which line
// of Names.dat is blank; a file opened for reading that exists but is not
// a regular file (a device) is said to be one that must be.
void warn_unopenable(std::string_view name, int line = 0, bool reading = false);
// The same block to the run log alone.
void warn_unopenable_in_run_log(std::string_view name, int line, bool reading);

}  // namespace orven
