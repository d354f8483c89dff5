#include "run_end.h"

#include <cstdlib>

#include "core/status_codes.h"
#include "files.h"

namespace orven::runner {

namespace {

// A record that is only a warning block's heading: the word between rows
// of '*' or '-' ("**** WARNING ****", "--------------------WARNING---...").
bool warning_heading(const std::string& record) {
  const std::size_t a = record.find_first_not_of("*- "), b = record.find_last_not_of("*- ");
  if (a == std::string::npos || a == 0 || b + 1 == record.size()) return false;
  const std::string word = record.substr(a, b - a + 1);
  return word == "WARNING" || word == "FATAL ERROR";
}

std::string joined(const std::vector<std::string>& records) {
  std::string out;
  for (const std::string& r : records) {
    const std::string t = trim(r);
    if (t.empty()) continue;
    out += (out.empty() ? "" : " ") + t;
  }
  return out;
}

std::string counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

RunLogEnd run_log_end(const std::string& log_text) {
  RunLogEnd end;
  const std::vector<std::string> lines = split_lines(log_text);
  for (const std::string& l : lines) {
    const std::string t = trim(l);
    for (const char* kind : {"CASE ", "COMB. "}) {
      const std::string head = std::string("ANALYSIS FOR LOAD ") + kind;
      if (t.rfind(head, 0) == 0 && t.size() > head.size() && t.find("FINISHED") != std::string::npos)
        end.last_finished = kind + std::to_string(std::atoi(t.c_str() + head.size()));
    }
  }
  std::size_t start = lines.size();
  while (start > 0 && !trim(lines[start - 1]).empty()) --start;
  if (start == 0) return end;  // no blank record: no status text
  for (std::size_t i = start; i < lines.size(); ++i) end.status_text.push_back(trim_right(lines[i]));
  // The block before it: the records between the blank record before that
  // and the status text's own blank record.
  const std::size_t blank = start - 1;
  std::size_t first = blank;
  while (first > 0 && !trim(lines[first - 1]).empty()) --first;
  if (first < blank && warning_heading(trim(lines[first])))
    for (std::size_t i = first + 1; i < blank; ++i) end.warning.push_back(trim(lines[i]));
  return end;
}

std::string fault_message(int status, const RunLogEnd& end) {
  if (status == STATUS_OK || status == STATUS_STOPPED_BY_USER) return {};
  return joined(end.warning);
}

Outcomes count_outcomes(const std::string& status_file_text) {
  Outcomes o;
  const std::vector<std::string> lines = split_lines(status_file_text);
  // The file opens with "COMPUTATION RESULTS" and the title, which may
  // begin with anything.
  std::size_t i = !lines.empty() && trim(lines[0]) == "COMPUTATION RESULTS" ? 2 : 0;
  for (; i < lines.size(); ++i) {
    const std::string t = trim(lines[i]);
    if (t.empty()) continue;
    if (t == "ANALYSIS DUE TO TOTAL LOAD" || t.rfind("DOF :", 0) == 0 ||
        t.rfind("STIFFNESS ESTIMATION, ITER :", 0) == 0) {
      // The solution before it has ended.
      if (o.last_heading_open) ++o.ended_without_outcome;
      o.last_heading_open = true;
      continue;
    }
    // Any record after a heading is written once its solution has ended:
    // its outcome, or what a flexible cap writes next.
    const bool after_heading = o.last_heading_open;
    o.last_heading_open = false;
    for (const char* kind : {"CASE ", "COMB. "}) {
      const std::string head = std::string("LOAD ") + kind + ":";
      if (t.rfind(head, 0) == 0) o.last_section = kind + std::to_string(std::atoi(t.c_str() + head.size()));
    }
    std::size_t digits = 0;
    while (digits < t.size() && t[digits] >= '0' && t[digits] <= '9') ++digits;
    bool outcome = false;
    if (digits > 0 && digits < t.size() && t[digits] == ' ') {
      const int code = std::atoi(t.substr(0, digits).c_str());
      const std::string text = trim(t.substr(digits));
      const auto begins = [&](const char* s) { return text.rfind(s, 0) == 0; };
      outcome = true;
      if ((code == 1 || code == 10) && begins("ANALYSIS COMPLETED"))
        ++o.converged;  // "1 CALCULATED AND PRINTED" is an envelope, not a solution
      else if ((code == 2 && begins("SOLUTION AT")) || (code == 3 && begins("NO CONVERGENCE ON PILE CAP")) ||
               (code == 6 && begins("NO CONVERGENCE ON PILES")) ||
               (code == 7 && begins("SINGULAR STIFFNESS MATRIX")))
        ++o.not_converged;
      else if (code == 5 && begins("ANALYSIS SKIPP"))
        ++o.skipped_points;
      else if (code == 9 && begins("ANALYSIS NOT PERFORMED"))
        ++o.not_analysed;
      else
        outcome = false;
    }
    if (after_heading && !outcome) ++o.ended_without_outcome;
  }
  return o;
}

std::string progress_note(const std::string& progress_text) {
  // Only a progress file that stood in for the run log ends in a status
  // text; any other holds the run's last progress message, which tells
  // nothing of what ended it.
  const RunLogEnd end = run_log_end(progress_text);
  if (end.status_text.empty()) return {};
  return joined(end.warning);
}

std::string run_summary(int status, const RunLogEnd& end, bool log_written, const std::string& folder,
                        const std::optional<Outcomes>& outcomes) {
  const std::string code = " (status " + std::to_string(status) + ")";
  std::string line;
  if (log_written && !end.status_text.empty()) {
    line = joined(end.status_text) + code;
  } else if (const StatusText* t = find_status_text(status)) {
    line = joined(std::vector<std::string>(t->lines, t->lines + t->count)) + code +
           "; the run log holds no status text";
  } else {
    line = "the run log holds no status text" + code;
  }
  if (!log_written) return line;
  line += "; results in " + folder;
  if (!outcomes) return line;
  const Outcomes& o = *outcomes;
  line += "; ";
  // A solution cut short by a fault or a stop has no outcome line and
  // counts for nothing: the last one without an outcome ended only when
  // the run completed, or when the run log tells that its load case or
  // combination finished (a stop heard right after it).
  const bool last_ended =
      o.last_heading_open && (status == STATUS_OK || (!o.last_section.empty() && o.last_section == end.last_finished));
  if (o.converged + o.not_converged > 0) {
    line += counted(o.converged, "solution", "solutions") + " converged, " + std::to_string(o.not_converged) +
            " did not";
  } else if (const int ran = o.ended_without_outcome + (last_ended ? 1 : 0); ran == 0) {
    line += "no solution ran";
  } else {
    line += counted(ran, "solution", "solutions") + " ran, with no outcome in the status file";
    if (status == 0) line += " (a flexible cap writes none)";
  }
  if (const int not_run = o.skipped_points + o.not_analysed; not_run > 0)
    line += ", " + std::to_string(not_run) + " not run";
  return line;
}

}  // namespace orven::runner
