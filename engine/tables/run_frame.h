#pragma once
// Words that the entry routine sets at the start of every run: the two run
// words, the constants that several subsystems read, and the p- and
// y-multipliers of closely spaced piles.

#include "engine/tables/index.h"

namespace orven {

// Set to 1 and 2 at every start; nothing changes them afterwards.
extern int disp_at_heads;
extern int method;

// Stored values, not compile-time constants: pi starts as the
// single-precision 3.14159 and the input echo replaces it by 2 asin(1);
// several routines store pi or the small-deflection threshold again before
// they use them, and every reader takes what was stored last.
struct SharedConsts {
  double pi;
  double small_deflection;            // small-deflection threshold of the p-y modulus
  double small_depth_tolerance;       // 1.0E-6
  double coincident_depth_tolerance;  // 1.0E-5
};
extern SharedConsts shared_consts;

// Rows of the per-group tables: 2000 pile groups and the embedded cap.
constexpr int GROUP_RF_ROWS = 2001;

// Per pile group: PM and YM (applied by the p-y generators) and the two
// directions of a spatial run before their combination.
struct GroupRf {
  Arr1<double, GROUP_RF_ROWS> pm;
  Arr1<double, GROUP_RF_ROWS> ym;
  Arr1<double, GROUP_RF_ROWS> pmz;
  Arr1<double, GROUP_RF_ROWS> ymz;
  Arr1<double, GROUP_RF_ROWS> pmy;
  Arr1<double, GROUP_RF_ROWS> ymy;
};
extern GroupRf group_rf;

// The start-of-run values above (the constants and every multiplier 1.0).
void set_run_constants();

}  // namespace orven
