#include "core/scratch_files.h"

#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/run_files.h"

namespace orven {

RunFileFault::RunFileFault(int code, const std::string& file)
    : std::runtime_error((code == STATUS_RUN_FILE_OPEN_FAULT ? "THIS FILE CANNOT BE OPENED: "
                                                              : "A WRITE TO THIS FILE FAILED: ") +
                         file),
      status(code),
      name(file) {}

void warn_unopenable(std::string_view name) {
  for (int unit : {REPORT_FILE, RUN_LOG})
    rec::out(unit, "(/,5X,'**** WARNING ****',/,5X,A,A)", "THIS FILE CANNOT BE OPENED: ", name);
  rec::flush(RUN_LOG);
}

bool open_run_scratch(int unit, int slot, rec::Access access, int& status) {
  const Text<FILE_NAME_LENGTH>& name = run_file_names(slot);
  if (rec::open(unit, name.view(), access)) return true;
  warn_unopenable(name.trimmed());
  status = STATUS_RUN_FILE_OPEN_FAULT;
  return false;
}

void open_run_scratch_or_end_run(int unit, int slot, rec::Access access) {
  const std::string name(run_file_names(slot).trimmed());
  if (access == rec::Access::read) {
    // The writer's unit may still be open: its last writes fail at the close.
    rec::close(unit);
    for (const rec::WriteFault& f : rec::write_faults())
      if (f.name == name) throw RunFileFault(STATUS_OUTPUT_WRITE_FAULT, name);
  }
  if (!rec::open(unit, name, access)) throw RunFileFault(STATUS_RUN_FILE_OPEN_FAULT, name);
}

}  // namespace orven
