#pragma once
// The exported entry routine and the pieces of the run frame that tests
// reach on their own.

#include <string>
#include <string_view>

#include "core/tables/index.h"

// One complete analysis: reads "Names.dat" in the working directory, runs
// the analysis it names and returns the status (0 completed, 4 stopped by
// the user, another code for the fault that ended the run). Every file the
// run opened is closed on return. Also exported as _RARAZU.
extern "C" __attribute__((visibility("default"))) int RARAZU(int argument);

namespace orven {

// Position (1..120) of the last non-blank character; 1 for a blank line.
int trim_len120(const Text<120>& line);

// A file name split as the file-name block shows it: drive (always empty on
// POSIX), directory with its trailing '/', name, and extension from the last
// '.' of the name, cut to 5 characters. Each piece without trailing blanks.
struct PathParts {
  std::string drive, directory, name, extension;
};
PathParts split_path(std::string_view path);

// Writes the file-name block of control-file lines 5 to 9 to REPORT_FILE.
void write_file_name_block();

// The summary copy: closes CAP_SUMMARY_SCRATCH, writes the summary heading
// to SUMMARY_FILE, reopens the scratch file by its name for reading and
// copies every record (its first 120 characters up to the last non-blank,
// plus one blank) into SUMMARY_FILE. Copies nothing when the scratch file,
// closed here, reported a failed write (the record layer keeps the fault
// for the end of the run). Returns 0, or 61 when the reopen fails (the
// report and the run log then name the file).
int copy_summary_scratch(std::string_view scratch_name);

// Test-only: a routine that the frame calls right after the input echo (in
// place of the analysis still to come), with the status word; nullptr for
// none. Lets a test set a status, write scratch rows or throw.
using AnalysisHook = void (*)(int& status);
void set_analysis_hook_for_tests(AnalysisHook hook);

}  // namespace orven
