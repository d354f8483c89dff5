// The curve phases that end a run: TABLE N with the requested p-y curves,
// then the curve data file.

#include "run/driver.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "soil/curve_export.h"
#include "soil/printed_curves.h"

namespace orven {

void curve_phases(int saved_kpyop, int& status) {
  // The solvers leave their own value in kpyop; the curves use the run's.
  kpyop = saved_kpyop;

  if (kpyop != 0) {
    curve_store_mode = 0;  // an export of an earlier run left it at 1
    rec::out(REPORT_FILE, "(/,/,/,/,/,5X,'* TABLE N *   PRINTED P-Y CURVES')");
    print_requested_py_curves(status);
  }

  if (curve_export_switch == 1) {
    write_curve_file_header();
    kpyop = 1;
    curve_store_mode = 1;
    // The embedded cap (group npiles + 1) is not exported.
    for (int g = 1; g <= npiles; ++g) {
      int group = g;
      export_pile_profile(group, status);
      export_py_curves(group, status);
      export_tz_curves(group, status);
      // Torsional springs belong to a spatial analysis only.
      if (analysis_type == 3) export_tq_curves(group, status);
    }
  }

  if (kpyop == 1) kpyop = 0;
  kflag = 0;
}

}  // namespace orven
