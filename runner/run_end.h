#pragma once
// What the runner says when a run has ended: the fault's message from the
// run log, the status text, the folder of the results and the outcomes of
// the status file.

#include <optional>
#include <string>
#include <vector>

namespace orven::runner {

// The end of a run log.
struct RunLogEnd {
  // The status text: the records after the log's last blank record
  // (trailing blanks dropped); empty when the log has none.
  std::vector<std::string> status_text;
  // When the records right before the status text are a warning block (a
  // "**** WARNING ****" or "**** FATAL ERROR ****" record, then its
  // message), the message's records, trimmed; the fault that ended the run
  // writes its block there.
  std::vector<std::string> warning;
  // The load case or combination of the log's last "ANALYSIS FOR LOAD CASE
  // i/n FINISHED" (or LOAD COMB.) record, as "CASE i" or "COMB. i"; "" for
  // none.
  std::string last_finished;
};
RunLogEnd run_log_end(const std::string& log_text);

// What a fault that ended the run names (the section, the record, the
// item): the message of the warning block before the status text, on one
// line; "" after a run that completed or was stopped, or without a block.
std::string fault_message(int status, const RunLogEnd& end);

// The outcome lines of a status file: one per rigid-cap solution that ran
// to its end (a flexible-cap solution writes none).
struct Outcomes {
  int converged = 0;      // 1 and 10 ANALYSIS COMPLETED
  int not_converged = 0;  // 2 partial load, 3 cap, 6 piles, 7 singular matrix
  // Not run: 5 skipped stiffness points, each after a heading of its own
  // (its DOF line), and 9 cases and combinations not analysed, which have
  // none.
  int skipped_points = 0;
  int not_analysed = 0;
  // The headings of the solutions that the run driver started (a total
  // load, a stiffness point's level, a target-search iteration), written
  // for a flexible cap too, without an outcome line after them: those
  // whose solution ended (a later record follows), and whether the last
  // record of the file is such a heading, whose solution may have been cut
  // short by the end of the run, with its load case or combination
  // ("CASE i", "COMB. i").
  int ended_without_outcome = 0;
  bool last_heading_open = false;
  std::string last_section;
};
Outcomes count_outcomes(const std::string& status_file_text);

// What the progress file tells, on one line, for a run whose run log holds
// no status text: when it took the run log's message (a run refused before
// its run log is open writes its warning block and status text there), the
// message of that block; "" otherwise (the file holds a progress message,
// or nothing).
std::string progress_note(const std::string& progress_text);

// The runner's last line, without its "orven: " and LF. log_written: the
// run wrote its run log (else nothing it holds is this run's); outcomes:
// none when the run did not write its status file. Without a status text
// in the run log, the line gives the text of the status's code from the
// table of codes, and says that the run log holds none.
std::string run_summary(int status, const RunLogEnd& end, bool log_written, const std::string& folder,
                        const std::optional<Outcomes>& outcomes);

}  // namespace orven::runner
