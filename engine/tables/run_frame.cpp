/*
 * Defines the run words and shared tables at zero, and set_run_constants stores the values each
 * run starts from, overwriting whatever an earlier run left.
 */
#include "engine/tables/run_frame.h"

#include "engine/numbers.h"

namespace orven {

int disp_at_heads = 0;
int method = 0;
SharedConsts shared_consts{};
GroupRf group_rf{};

void set_run_constants() {
  shared_consts.pi = sp(3.14159f);
  shared_consts.small_deflection = 1.0E-14;
  shared_consts.small_depth_tolerance = 1.0E-6;
  shared_consts.coincident_depth_tolerance = 1.0E-5;
  group_rf.pm.fill(1.0);
  group_rf.ym.fill(1.0);
  group_rf.pmz.fill(1.0);
  group_rf.ymz.fill(1.0);
  group_rf.pmy.fill(1.0);
  group_rf.ymy.fill(1.0);
}

}  // namespace orven
