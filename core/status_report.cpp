// The status text of a run in its run log, and the warning block of a data
// fault (the texts are those of the table in status_codes.cpp).

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"

namespace orven {

void write_status_text(int status) {
  rec::out_list(RUN_LOG, "    ");
  if (const StatusText* t = find_status_text(status)) {
    for (int i = 0; i < t->count; ++i) rec::out_list(RUN_LOG, t->lines[i]);
  } else {
    rec::out_list(RUN_LOG, STATUS_ERROR_HEADING);
    rec::out_list(RUN_LOG, "    ", status, ", UNKNOWN CODE");
  }
  rec::flush_to_disk(RUN_LOG);
}

void report_data_fault(int& status, int code, std::string_view message) {
  for (int unit : {REPORT_FILE, RUN_LOG})
    rec::out(unit, "(/,5X,'**** WARNING ****',/,5X,A)", message);
  status = code;
}

}  // namespace orven
