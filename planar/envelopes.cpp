// Planar envelopes: the reset of the planar parts of the stores, the
// pile-top update and the planar envelope report, on the stores, updates and
// report pieces of the spatial envelopes.

#include "planar/envelopes.h"

#include "core/scratch_files.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "planar/extremes_2d.h"
#include "planar/outcome_2d.h"
#include "planar/pile_results_2d.h"
#include "spatial/envelopes.h"
#include "spatial/outcome_3d.h"
#include "spatial/profile.h"

namespace orven {

namespace {

// Seven entries per planar pile-top record; the global and local arrays below both use this count,
// and entries beyond it are neither cleared nor updated here.
constexpr int PLANAR_TOP_ENTRIES = 7;

}  // namespace

void envelope_reset_2d() {
  // Both stores are cleared alike, so neither keeps values from before this loop; the first
  // solution then replaces the zeros through env_first_flag.
  for (Envelope* e : {&envelope_min, &envelope_max}) {
    for (int i = 1; i <= 3; ++i) {
      e->cap_load(i) = 0.0;
      e->cap_disp(i) = 0.0;
    }
    for (int g = 1; g <= npiles; ++g) {
      for (int i = 1; i <= PLANAR_TOP_ENTRIES; ++i) {
        e->top_global(i, g) = 0.0;
        e->top_local(i, g) = 0.0;
      }
      // Every column, not only the first eight: a loop in which no solution
      // reaches its tables must not print the other loop's values.
      for (int c = 1; c <= PROFILE_COLUMN_COUNT; ++c)
        for (int m = 1; m <= MAX_NODE_SLOTS; ++m) e->profile(m, c, g) = 0.0;
    }
  }
}

void envelope_pile_top_2d(int pile, double gx, double gy, double grot, double la, double ly,
                          double lrot, double fx, double fy, double gm, double fa, double flat,
                          double lm, double stress) {
  // The stress is entry 7 of both records, so it is widened twice per pile, once in each record.
  const double global[PLANAR_TOP_ENTRIES] = {gx, gy, grot, fx, fy, gm, stress};
  const double local[PLANAR_TOP_ENTRIES] = {la, ly, lrot, fa, flat, lm, stress};
  Envelope& lo = envelope_min;
  Envelope& hi = envelope_max;
  // On the first solution both stores take the values outright, so the zeros of envelope_reset_2d
  // do not act as a bound: a first gx of 0.3 would otherwise leave the minimum at 0.0.
  if (env_first_flag == 1)
    for (int i = 1; i <= PLANAR_TOP_ENTRIES; ++i) {
      lo.top_global(i, pile) = hi.top_global(i, pile) = global[i - 1];
      lo.top_local(i, pile) = hi.top_local(i, pile) = local[i - 1];
    }
  for (int i = 1; i <= PLANAR_TOP_ENTRIES; ++i) {
    keep_max(hi.top_global(i, pile), global[i - 1]);
    keep_min(lo.top_global(i, pile), global[i - 1]);
    keep_max(hi.top_local(i, pile), local[i - 1]);
    keep_min(lo.top_local(i, pile), local[i - 1]);
  }
}

void print_envelopes_2d(int kind, int which) {
  const int axial_flag = axial_columns_flag_of_groups();
  const Envelope& e = envelope_store(which);
  // Load cases and combinations keep separate print settings; any kind other than 1 takes the
  // combination ones.
  const int print_option = kind == 1 ? case_env_print_option : comb_env_print_option;
  const int print_step = kind == 1 ? case_env_print_step : comb_env_print_step;

  write_envelope_heading(kind, which);
  // The report and the summary get the same TABLE L.
  for (int unit : {REPORT_FILE, SUMMARY_FILE})
    write_cap_table_2d(unit, 8, ENVELOPE_DISP_HEADING_2D, e.cap_load.data(), e.cap_disp.data());
  write_table_m_heading();
  write_short_cap_table(3, e.cap_load.data(), e.cap_disp.data());
  write_short_table_m_heading();

  // The profile scratch file stays open for writing across the whole group loop and is closed only
  // after the last group.
  open_run_scratch_or_end_run(PROFILE_SCRATCH, SLOT_PROFILE_SCRATCH, rec::Access::write);
  for (int i = 1; i <= npiles; ++i) {
    double g[PLANAR_TOP_ENTRIES], l[PLANAR_TOP_ENTRIES];
    for (int k = 1; k <= PLANAR_TOP_ENTRIES; ++k) {
      g[k - 1] = e.top_global(k, i);
      l[k - 1] = e.top_local(k, i);
    }
    // Each record is passed split into entries 1 .. 3 (displacements), 4 .. 6 (forces) and entry 7
    // (stress), with the same layout for global and local.
    write_envelope_short_top(i, 3, g, g + 3, g[6], l, l + 3, l[6]);
    write_pile_top_block_2d(i, g, g + 3, g[6], l, l + 3, l[6]);
    // The detailed pile-top tables go to the report only when the print option is positive; the
    // short top and the block lines are written for every group.
    if (print_option > 0) {
      rec::out(REPORT_FILE, "(/,/,7X,'* PILE GROUP *',I6)", i);
      rec::out(REPORT_FILE, "(/,/,8X,'* PILE TOP DISPLACEMENTS AND REACTIONS *',/)");
      write_pile_top_tables_2d(g, l);
    }
    envelope_profile_part(i, e, print_option, print_step);
  }
  rec::close(PROFILE_SCRATCH);

  // Holds the column indices that profile_columns fills, one for each of the 25 profile columns.
  int columns[25];
  profile_columns(1, axial_flag, control_params.axial_variation, analysis_type, columns);
  print_group_extremes_2d(1, npiles, profile_output.current_comb, axial_flag, columns);
}

}  // namespace orven
