// RARAZU and the run frame: control file, start-of-run files, the first
// progress message and stop check, banner, file-name block and date stamp,
// the input, then the status text, the summary copy and the closing of every
// file.

#include "run/entry.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "run/control_file.h"
#include "core/scratch_files.h"
#include "core/date_stamp.h"
#include "run/echo/echo_phases.h"
#include "run/input/input_reader.h"
#include "core/numbers.h"
#include "core/progress_stop.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "run/state_reset.h"
#include "core/status_codes.h"
#include "core/tables/piles.h"
#include "core/tables/run_files.h"
#include "core/tables/run_state.h"
#include "core/tables/input_control.h"
#include "plate/flexible_cap.h"

namespace orven {

namespace {

// How far the run has got: decides what its end may still write.
enum class Stage {
  starting,  // control file and the start-of-run files
  running,   // past the first stop check: the ordinary end applies
};
Stage g_stage = Stage::starting;

AnalysisHook g_analysis_hook = nullptr;  // tests only

constexpr int CLOSE_AT_FIRST_STOP[] = {INPUT_DATA_FILE, REPORT_FILE,         SUMMARY_FILE,
                                       PLOT_FILE,       RUN_LOG,             STATUS_FILE,
                                       SHORT_RESULTS_FILE, POINT_RESULTS_SCRATCH, AXIAL_CURVE_LOG,
                                       ITERATION_TRACE, AXIAL_MARCH_LOG,     STIFFNESS_TRACE,
                                       CAP_SUMMARY_SCRATCH};

constexpr int CLOSE_AT_END[] = {INPUT_DATA_FILE,    REPORT_FILE,           SUMMARY_FILE,
                                PLOT_FILE,          RUN_LOG,               STATUS_FILE,
                                SHORT_RESULTS_FILE, POINT_RESULTS_SCRATCH, AXIAL_CURVE_LOG,
                                ITERATION_TRACE,    AXIAL_MARCH_LOG,       CURVE_EXPORT_FILE,
                                STIFFNESS_TRACE,    CAP_SUMMARY_SCRATCH};

// Units that are never written (their close cannot report a lost write) or
// whose failures never change the status.
bool write_fault_ignored(int unit) {
  return unit == PROGRESS_FILE || unit == STOP_REQUEST_FILE || unit == CONTROL_FILE ||
         unit == INPUT_DATA_FILE;
}

constexpr std::string_view BANNER =
    "(5X,73('='),/,/,20X,'  ORVEN for Windows, Version ',A12,/,/,20X,'   Analysis of A Group "
    "of Piles ',/,20X,'Subjected to Axial and Lateral Loading ',/,/,5X,73('='),/,/)";

void write_banner() {
  rec::out(REPORT_FILE, BANNER, version_label);
  rec::out(SUMMARY_FILE, BANNER, version_label);
  rec::out(RUN_LOG, "(/,10X,'  ORVEN for Windows, Version ',A12,/)", version_label);
  rec::flush(RUN_LOG);
}

void warn_run_log(std::string_view what, std::string_view name) {
  if (rec::is_open(RUN_LOG))
    rec::out(RUN_LOG, "(/,5X,'**** WARNING ****',/,5X,A,A)", what, name);
}

// Closes the units in the given order, then whatever else is still open, so
// that nothing stays open between calls. False when a written unit reports
// a lost write.
template <std::size_t N>
bool close_units(const int (&order)[N]) {
  bool ok = true;
  for (int unit : order) {
    bool unit_ok = rec::close(unit);
    if (!unit_ok && !write_fault_ignored(unit)) ok = false;
  }
  for (int unit = 1; unit <= rec::MAX_UNIT; ++unit) {
    bool unit_ok = rec::close(unit);
    if (!unit_ok && !write_fault_ignored(unit)) ok = false;
  }
  return ok;
}

// Pushes every written unit's buffers to its file and names, in the run
// log, each file on which a write, a flush or a close has failed during the
// run, open now or closed long ago (a scratch file). True when none has.
bool check_output_writes() {
  for (int unit = 1; unit <= rec::MAX_UNIT; ++unit)
    if (!write_fault_ignored(unit)) rec::flush(unit);
  bool ok = true;
  std::vector<std::string> named;
  for (const rec::WriteFault& f : rec::write_faults()) {
    if (write_fault_ignored(f.unit)) continue;
    ok = false;
    if (std::find(named.begin(), named.end(), f.name) != named.end()) continue;
    named.push_back(f.name);
    warn_run_log("A WRITE TO THIS FILE FAILED: ", f.name);
  }
  return ok;
}

// Set at every start before the input is read: the constants that several
// subsystems read, and every p- and y-multiplier 1.0 unless the input or the
// spacing factors give another.
void set_run_constants() {
  shared_consts.pi = sp(3.14159f);
  shared_consts.small_deflection = 1.0E-14;
  shared_consts.small_depth_tol = 1.0E-6;
  shared_consts.coincident_depth_tol = 1.0E-5;
  group_rf.pm.fill(1.0);
  group_rf.ym.fill(1.0);
  group_rf.pmz.fill(1.0);
  group_rf.ymz.fill(1.0);
  group_rf.pmy.fill(1.0);
  group_rf.ymy.fill(1.0);
}

// The ordinary end of a run (every end past the first stop check).
int finish_run(int status) {
  if (status == STATUS_STOPPED_BY_USER) {
    for (int unit : {REPORT_FILE, SUMMARY_FILE}) {
      rec::out_list(unit, "     ");
      rec::out_list(unit, "     *** ANALYSIS STOPPED BY USER ***");
    }
  }
  const int copy_status = copy_summary_scratch(control_file_lines(LAST_NAME_LINE).view());
  if (status == STATUS_OK) status = copy_status;

  // The status text comes after the summary copy, so that it can tell of a
  // write that failed anywhere in the run, the copy included; the run log
  // is the only file that receives it.
  if (!check_output_writes() && status == STATUS_OK) status = STATUS_OUTPUT_WRITE_FAULT;
  write_status_text(status);
  if (rec::write_failed(RUN_LOG) && status == STATUS_OK) status = STATUS_OUTPUT_WRITE_FAULT;

  if (!close_units(CLOSE_AT_END) && status == STATUS_OK) status = STATUS_OUTPUT_WRITE_FAULT;
  return status;
}

// The end of a run that could not open its files: the names in the run log
// (when it is open), its status text, every file closed.
int end_before_run(int status) {
  if (rec::is_open(RUN_LOG)) write_status_text(status);
  close_units(CLOSE_AT_END);
  return status;
}

// The file that takes the messages of the start: the run log, or, when it
// cannot be opened (its line blank, its folder missing), the progress file
// on the run log's unit, as for a refusal, so that the front end shows
// them. False when neither can be opened: the status alone tells.
bool run_log_or_progress_file_open() {
  return rec::is_open(RUN_LOG) ||
         rec::open(RUN_LOG, run_file_names(SLOT_PROGRESS_FILE).view(), rec::Access::write);
}

template <std::size_t N>
bool open_run_files(const RunFile (&files)[N]) {
  bool ok = true;
  const RunFile* failed[N];
  int nfailed = 0;
  // Every file of the list is tried, so that the run log (among them) can
  // name each one that failed.
  for (const RunFile& f : files) {
    if (!open_run_file(f)) {
      ok = false;
      failed[nfailed++] = &f;
    }
  }
  if (!ok && !run_log_or_progress_file_open()) return false;
  for (int i = 0; i < nfailed; ++i) {
    const RunFile& f = *failed[i];
    warn_unopenable_in_run_log(control_file_lines(f.line).trimmed(), f.line,
                               f.access == rec::Access::read);
  }
  return ok;
}

bool involved(const std::vector<NameRefusal>& refused, int line) {
  for (const NameRefusal& r : refused)
    if (r.line == line || r.other_line == line) return true;
  return false;
}

// Names refused before anything is opened for writing: nothing is written
// to any file the refusal concerns. The message goes to the run log when
// its own name is not refused, else to the progress file on the same terms
// (the front end shows it), else nowhere: the status alone tells.
int refuse_names(const std::vector<NameRefusal>& refused) {
  for (int line : REFUSAL_MESSAGE_LINES) {
    if (involved(refused, line)) continue;
    // On the run log's unit, whichever file receives the message.
    if (!rec::open(RUN_LOG, control_file_lines(line).view(), rec::Access::write)) continue;
    for (const NameRefusal& r : refused) {
      rec::out(RUN_LOG, "(/,5X,'**** WARNING ****')");
      for (const std::string& t : r.text) rec::out(RUN_LOG, "(5X,A)", t);
    }
    write_status_text(STATUS_RUN_FILE_OPEN_FAULT);
    rec::close(RUN_LOG);
    break;
  }
  return STATUS_RUN_FILE_OPEN_FAULT;
}

int run_frame() {
  // One call is one complete run: nothing of an earlier call may show in it.
  reset_run_state();
  restart_stop_polls();
  g_stage = Stage::starting;
  disp_at_heads = 1;
  method = 2;

  // Two runs of one folder at once would write into each other's files:
  // the control file of the folder is locked before anything is read or
  // written, and a second run is refused at once, leaving every file as
  // the first run has it (its status text goes nowhere). The lock is
  // released once every file of the run is closed (RARAZU).
  if (rec::lock_file(CONTROL_FILE_NAME) == rec::LockResult::busy) return STATUS_RUN_IN_PROGRESS;

  if (!read_control_file()) {
    close_units(CLOSE_AT_END);
    return STATUS_CONTROL_FILE_FAULT;
  }
  rec::clear_write_faults();
  const std::vector<NameRefusal> refused = refused_run_file_names();
  if (!refused.empty()) return refuse_names(refused);
  // Every file of the run holds this run's output or nothing, also where
  // the run ends before it opens the file.
  const std::vector<NotEmptied> not_emptied = empty_files_opened_later();
  const bool started = open_run_files(START_FILES);
  for (const NotEmptied& n : not_emptied) warn_unopenable_in_run_log(n.name, n.line, false);
  if (!started || !not_emptied.empty()) return end_before_run(STATUS_RUN_FILE_OPEN_FAULT);

  progress_message({"- ANALYSIS STARTED", ""});

  if (!open_run_files(TRACE_FILES)) return end_before_run(STATUS_RUN_FILE_OPEN_FAULT);

  if (stop_check()) {
    // Nothing has been written to any file but the progress file.
    close_units(CLOSE_AT_FIRST_STOP);
    return STATUS_STOPPED_BY_USER;
  }
  g_stage = Stage::running;

  write_banner();
  write_file_name_block();
  date_time_stamp();
  set_run_constants();

  int status = STATUS_OK;
  read_input_data(status);
  // A flexible cap's files that cannot be used end the run before its
  // analysis (the cap model is known from the input only).
  if (status == STATUS_OK && analysis_type != 2)
    plate_files_usable(control_file_lines(6).view(), control_file_lines(7).view(),
                       control_file_lines(8).view(), control_file_lines(9).view(), status);
  if (status == STATUS_OK) echo_input(status);
  if (g_analysis_hook && status == STATUS_OK) g_analysis_hook(status);

  return finish_run(status);
}

// An exception from anywhere below the frame (a table index out of range,
// memory exhausted): the run ends in order with its own status.
int end_after_fault(const char* what) {
  try {
    for (int unit : {REPORT_FILE, RUN_LOG}) {
      if (rec::is_open(unit))
        rec::out(unit, "(/,5X,'**** WARNING ****',/,5X,'INTERNAL FAULT OF THE ENGINE: ',A)", what);
    }
    if (g_stage == Stage::running) return finish_run(STATUS_ENGINE_FAULT);
    return end_before_run(STATUS_ENGINE_FAULT);
  } catch (...) {
    try {
      rec::close_all();
    } catch (...) {
    }
    return STATUS_ENGINE_FAULT;
  }
}

// A scratch file that a routine without a status word cannot open, or must
// not read back after its writes failed: the run ends in order with its
// code, the file named (a write fault by the end of the run itself).
int end_after_file_fault(const RunFileFault& e) {
  try {
    if (e.status == STATUS_RUN_FILE_OPEN_FAULT) warn_unopenable(e.name, e.line, e.reading);
    if (g_stage == Stage::running) return finish_run(e.status);
    return end_before_run(e.status);
  } catch (...) {
    return end_after_fault("UNKNOWN EXCEPTION");
  }
}

// A stop request heard inside a long loop (see StopRequested): the end of a
// stop that a cap solver finds, status 4.
int end_after_stop() {
  try {
    if (g_stage == Stage::running) return finish_run(STATUS_STOPPED_BY_USER);
    close_units(CLOSE_AT_FIRST_STOP);
    return STATUS_STOPPED_BY_USER;
  } catch (...) {
    return end_after_fault("UNKNOWN EXCEPTION");
  }
}

}  // namespace

void set_analysis_hook_for_tests(AnalysisHook hook) { g_analysis_hook = hook; }

int trim_len120(const Text<120>& line) {
  for (int i = 120; i >= 1; --i)
    if (line.c[i - 1] != ' ') return i;
  return 1;
}

namespace {

std::string_view trim_right(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

}  // namespace

PathParts split_path(std::string_view path) {
  path = trim_right(path);
  PathParts p;
  std::size_t slash = path.rfind('/');
  std::string_view dir = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
  std::string_view rest = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::size_t dot = rest.rfind('.');
  std::string_view name = dot == std::string_view::npos ? rest : rest.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : rest.substr(dot, 5);
  p.directory = std::string(trim_right(dir.substr(0, 256)));
  p.name = std::string(trim_right(name.substr(0, 256)));
  p.extension = std::string(trim_right(ext));
  return p;
}

void write_file_name_block() {
  PathParts p = split_path(control_file_lines(5).view());
  rec::out(REPORT_FILE,
           "(5X,'Path to file locations      : ',A,A,/,5X,'Name of input data file     : ',A,A)",
           p.drive, p.directory, p.name, p.extension);
  p = split_path(control_file_lines(6).view());
  rec::out(REPORT_FILE, "(5X,'Name of output file         : ',A,A)", p.name, p.extension);
  p = split_path(control_file_lines(7).view());
  rec::out(REPORT_FILE, "(5X,'Name of output summary file : ',A,A)", p.name, p.extension);
  p = split_path(control_file_lines(8).view());
  rec::out(REPORT_FILE, "(5X,'Name of plot output file    : ',A,A)", p.name, p.extension);
  p = split_path(control_file_lines(9).view());
  rec::out(REPORT_FILE, "(5X,'Name of runtime file        : ',A,A,/,/)", p.name, p.extension);
}

int copy_summary_scratch(std::string_view scratch_name) {
  const bool written = rec::close(CAP_SUMMARY_SCRATCH);
  rec::out(SUMMARY_FILE,
           "(/,/,/,/,17X,'*****',5X,'SUMMARY FOR LOAD CASES AND COMBINATIONS ',5X,'*****')");
  // Rows that could not all be written are not copied: the run ends with a
  // write fault (the record layer keeps it), and a file that refused writes
  // need not read back as records at all.
  if (!written) return STATUS_OK;
  // Opened for reading: what the run wrote, from its first record (a
  // regular file only; the start of the run has refused any other).
  if (!rec::open(CAP_SUMMARY_SCRATCH, scratch_name, rec::Access::read)) {
    warn_unopenable(trim_right(scratch_name), LAST_NAME_LINE, true);
    return STATUS_RUN_FILE_OPEN_FAULT;
  }
  Text<120> summary_line;
  // The end of the file and a read error alike end the copy.
  while (rec::in(CAP_SUMMARY_SCRATCH, "(A120)", summary_line) == rec::ReadStatus::ok) {
    int n = trim_len120(summary_line);
    for (int i = 0; i < n; ++i) rec::out(SUMMARY_FILE, "(A1,$)", summary_line.c[i]);
    end_line(SUMMARY_FILE);
  }
  return STATUS_OK;
}

}  // namespace orven

extern "C" int RARAZU(int /*argument: not used*/) {
  int status;
  // No exception may cross into the caller.
  try {
    status = orven::run_frame();
  } catch (const orven::StopRequested&) {
    status = orven::end_after_stop();
  } catch (const orven::RunFileFault& e) {
    status = orven::end_after_file_fault(e);
  } catch (const std::exception& e) {
    status = orven::end_after_fault(e.what());
  } catch (...) {
    status = orven::end_after_fault("UNKNOWN EXCEPTION");
  }
  // Every file of the run is closed by now.
  orven::rec::unlock_file();
  return status;
}

extern "C" __attribute__((visibility("default"), alias("RARAZU"))) int _RARAZU(int argument);
