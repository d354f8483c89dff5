#include "engine/control_file.h"

#include <filesystem>
#include <system_error>

#include "engine/records/unit_numbers.h"

namespace orven {

ArrRange<Text<FILE_NAME_LENGTH>, FIRST_NAME_LINE, LAST_NAME_LINE> control_file_lines;

namespace {

// Control-file line of each slot of run_file_names.
constexpr int SLOT_LINES[11] = {0,  20, 23, 14, 15, 16, 12, 17, 18, 19, 5};

}  // namespace

const RunFile START_FILES[8] = {
    {INPUT_DATA_FILE, 5, rec::Access::read},   {REPORT_FILE, 6, rec::Access::write},
    {SUMMARY_FILE, 7, rec::Access::write},     {PLOT_FILE, 8, rec::Access::write},
    {RUN_LOG, 9, rec::Access::write},          {STATUS_FILE, 10, rec::Access::write},
    {SHORT_RESULTS_FILE, 11, rec::Access::write}, {AXIAL_CURVE_LOG, 13, rec::Access::write},
};

const RunFile TRACE_FILES[4] = {
    {ITERATION_TRACE, 21, rec::Access::write},
    {AXIAL_MARCH_LOG, 22, rec::Access::write},
    {STIFFNESS_TRACE, 24, rec::Access::write},
    {CAP_SUMMARY_SCRATCH, 25, rec::Access::write},
};

bool read_control_file() {
  // The record layer would create a missing file empty; a missing control
  // file is the caller's fault and must not leave an empty one behind.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::string(CONTROL_FILE_NAME), ec)) return false;
  if (!rec::open(CONTROL_FILE, CONTROL_FILE_NAME, rec::Access::read)) return false;

  bool ok = rec::in(CONTROL_FILE, "(A12)", version_label) == rec::ReadStatus::ok;
  std::string unused;
  for (int line = 2; ok && line <= 4; ++line)
    ok = rec::read_record(CONTROL_FILE, unused) == rec::ReadStatus::ok;
  for (int line = FIRST_NAME_LINE; ok && line <= LAST_NAME_LINE; ++line)
    ok = rec::in(CONTROL_FILE, "(A256)", control_file_lines(line)) == rec::ReadStatus::ok;
  rec::close(CONTROL_FILE);
  if (!ok) return false;

  for (int slot = 1; slot <= 10; ++slot) run_file_names(slot) = control_file_lines(SLOT_LINES[slot]);
  return true;
}

FileKind file_kind(std::string_view name) {
  std::size_t n = name.size();
  while (n > 0 && name[n - 1] == ' ') --n;
  if (n == 0) return FileKind::regular_or_missing;  // the open itself refuses it
  std::error_code ec;
  switch (std::filesystem::status(std::string(name.substr(0, n)), ec).type()) {
    case std::filesystem::file_type::regular:
    case std::filesystem::file_type::not_found:
      return FileKind::regular_or_missing;
    case std::filesystem::file_type::fifo:
      return FileKind::pipe;
    default:
      return FileKind::other;
  }
}

bool open_run_file(const RunFile& f) {
  std::string_view name = control_file_lines(f.line).view();
  // The input may come through a pipe that the caller feeds, but a device
  // would give one record that never ends. The summary scratch is read
  // back at the end: a pipe would block the writes once full, lose the
  // rows and hold the reopen.
  if (f.access == rec::Access::read && file_kind(name) == FileKind::other) return false;
  if (f.unit == CAP_SUMMARY_SCRATCH && file_kind(name) == FileKind::pipe) return false;
  return rec::open(f.unit, name, f.access);
}

}  // namespace orven
