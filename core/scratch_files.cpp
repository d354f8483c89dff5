/*
 * Opens the run's scratch files by slot and reports files that cannot be opened. A failed open
 * either becomes a warning on the report file and run log plus a status code, or a thrown
 * RunFileFault that ends the run. A blank name from a positive line of Names.dat gets its own
 * wording. A file opened for reading is first checked against the recorded write faults, so output
 * whose writes failed is not read back.
 */
#include "core/scratch_files.h"

#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/run_files.h"

namespace orven {

namespace {

// Any code other than the open fault gets the write-failure wording.
std::string fault_text(int code, const std::string& file, int line) {
  if (code != STATUS_RUN_FILE_OPEN_FAULT) return "A WRITE TO THIS FILE FAILED: " + file;
  if (file.empty() && line > 0) return names_dat_line(line) + " IS BLANK: IT NAMES NO FILE";
  return "THIS FILE CANNOT BE OPENED: " + file;
}

void write_unopenable(std::initializer_list<int> units, std::string_view name, int line,
                      bool reading) {
  const bool blank = name.empty() && line > 0;
  // The regular-file hint applies only to a named line being opened for reading.
  const bool not_regular = !blank && reading && line > 0 && exists_not_regular(name);
  for (int unit : units) {
    if (blank)
      rec::out(unit, "(/,5X,'**** WARNING ****',/,5X,A)", fault_text(STATUS_RUN_FILE_OPEN_FAULT, "", line));
    else
      rec::out(unit, "(/,5X,'**** WARNING ****',/,5X,A,A)", "THIS FILE CANNOT BE OPENED: ", name);
    if (not_regular) rec::out(unit, "(5X,A)", must_be_regular_text(line));
  }
  // RUN_LOG is flushed even when only REPORT_FILE is among the units; flush does nothing if
  // RUN_LOG is not open.
  rec::flush(RUN_LOG);
}

}  // namespace

RunFileFault::RunFileFault(int code, const std::string& file, int file_line, bool for_reading)
    : std::runtime_error(fault_text(code, file, file_line)),
      status(code),
      name(file),
      line(file_line),
      reading(for_reading) {}

bool exists_not_regular(std::string_view name) {
  std::error_code ec;
  const auto type = std::filesystem::status(std::string(name), ec).type();
  // A failed status query and a missing file both give false, so only an existing directory, pipe
  // or device counts.
  return !ec && type != std::filesystem::file_type::regular &&
         type != std::filesystem::file_type::not_found;
}

std::string names_dat_line(int line) { return "LINE " + std::to_string(line) + " OF Names.dat"; }

std::string must_be_regular_text(int line) {
  return names_dat_line(line) + " NAMES A FILE THAT THE RUN READS: IT MUST BE A REGULAR FILE";
}

void warn_unopenable(std::string_view name, int line, bool reading) {
  write_unopenable({REPORT_FILE, RUN_LOG}, name, line, reading);
}

void warn_unopenable_in_run_log(std::string_view name, int line, bool reading) {
  if (rec::is_open(RUN_LOG)) write_unopenable({RUN_LOG}, name, line, reading);
}

bool open_run_scratch(int unit, int slot, rec::Access access, int& status) {
  const Text<FILE_NAME_LENGTH>& name = run_file_names(slot);
  // On failure the caller receives the status instead of an exception.
  if (rec::open(unit, name.view(), access)) return true;
  warn_unopenable(name.trimmed(), slot_line(slot), access == rec::Access::read);
  status = STATUS_RUN_FILE_OPEN_FAULT;
  return false;
}

void open_run_scratch_or_end_run(int unit, int slot, rec::Access access) {
  const std::string name(run_file_names(slot).trimmed());
  if (access == rec::Access::read) {
    // The writer's unit may still be open: its last writes fail at the close.
    rec::close(unit);
    // Faults are matched by name because they outlive the unit's close.
    for (const rec::WriteFault& f : rec::write_faults())
      if (f.name == name) throw RunFileFault(STATUS_OUTPUT_WRITE_FAULT, name);
  }
  if (!rec::open(unit, name, access))
    throw RunFileFault(STATUS_RUN_FILE_OPEN_FAULT, name, slot_line(slot), access == rec::Access::read);
}

}  // namespace orven
