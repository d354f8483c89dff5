// Result envelopes: reset and updates of the two stores, running extremes,
// and the spatial envelope report.

#include "spatial/envelopes.h"

#include <algorithm>
#include <span>

#include "core/scratch_files.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/tables.h"
#include "spatial/extremes.h"
#include "spatial/outcome_3d.h"
#include "spatial/pile_results.h"

namespace orven {

namespace {

// One entry: the first solution of the loop sets it, the others widen it.
void widen(double& mn, double& mx, double v) {
  // With env_first_flag 1 the entry takes v and both tests below are then false; otherwise the
  // strict tests widen only on a new extreme, e.g. mn 2, mx 5 and v 7 give mx 7, while v 5 changes
  // nothing.
  if (env_first_flag == 1) mn = mx = v;
  if (mx < v) mx = v;
  if (v < mn) mn = v;
}

// Group numbers outside 1 .. MAX_WORK_GROUPS fail the index check before any record is touched.
void check_group(int pile) { check_index(pile, 1, MAX_WORK_GROUPS); }

}  // namespace

void envelope_reset_3d() {
  const int groups = npiles;
  // npiles may be 0, in which case the fills below clear no group entries.
  check_index(groups, 0, MAX_WORK_GROUPS);
  // Both stores are zeroed alike; each zero lasts only until the next update with env_first_flag 1
  // overwrites the entry.
  for (Envelope* e : {&envelope_min, &envelope_max}) {
    e->cap_load.fill(0.0);
    e->cap_disp.fill(0.0);
    // Groups are the outermost index of the records and the profile, so
    // groups 1 .. npiles are the leading part of each.
    std::fill_n(&e->top_global.a[0][0], groups * PILE_TOP_ENTRIES, 0.0);
    std::fill_n(&e->top_local.a[0][0], groups * PILE_TOP_ENTRIES, 0.0);
    std::fill_n(&e->profile.a[0][0][0], groups * PROFILE_COLUMN_COUNT * MAX_NODE_SLOTS, 0.0);
  }
}

void envelope_cap(const double load[6], const double disp[6]) {
  for (int i = 1; i <= 6; ++i) {
    widen(envelope_min.cap_load(i), envelope_max.cap_load(i), load[i - 1]);
    widen(envelope_min.cap_disp(i), envelope_max.cap_disp(i), disp[i - 1]);
  }
}

void envelope_pile_top_3d(int pile, double stress, const double ug[6], const double ul[6],
                          const double pg[6], const double pl[6]) {
  check_group(pile);
  Envelope& lo = envelope_min;
  Envelope& hi = envelope_max;
  for (int i = 1; i <= 6; ++i) {
    widen(lo.top_global(i, pile), hi.top_global(i, pile), ug[i - 1]);
    widen(lo.top_global(i + 6, pile), hi.top_global(i + 6, pile), pg[i - 1]);
    widen(lo.top_local(i, pile), hi.top_local(i, pile), ul[i - 1]);
    widen(lo.top_local(i + 6, pile), hi.top_local(i + 6, pile), pl[i - 1]);
  }
  // The one head stress goes to entry 13 of both records, so the two systems keep the same stress
  // extremes.
  widen(lo.top_global(13, pile), hi.top_global(13, pile), stress);
  widen(lo.top_local(13, pile), hi.top_local(13, pile), stress);
}

void envelope_pile_profile(int pile, int tip, int /*analysis_type*/, double /*h*/,
                           const ProfileTable& table) {
  check_group(pile);
  // Only node slots 4 .. tip are enveloped; slots below 4 keep their reset values, and a tip below
  // 4 updates nothing. analysis_type and h are not used.
  for (int c = 1; c <= PROFILE_COLUMN_COUNT; ++c)
    for (int m = 4; m <= tip; ++m)
      widen(envelope_min.profile(m, c, pile), envelope_max.profile(m, c, pile), table(m, c));
}

void minmax_track(int step, int n, int imin[], int imax[], const double values[], double mn[],
                  double mx[]) {
  for (int k = 0; k < n; ++k) {
    // Step 1 sets every value and both indexes to 1, and the tests below then fail; later steps
    // use strict tests, so values 3, 5, 5 at steps 1, 2, 3 leave imax at 2.
    if (step == 1) {
      mn[k] = mx[k] = values[k];
      imin[k] = imax[k] = 1;
    }
    if (mn[k] > values[k]) {
      mn[k] = values[k];
      imin[k] = step;
    }
    if (mx[k] < values[k]) {
      mx[k] = values[k];
      imax[k] = step;
    }
  }
}

void keep_min(double& a, double b) {
  if (a > b) a = b;
}

void keep_max(double& a, double b) {
  // Written as !(a >= b) rather than a < b: the two differ only for NaN, where a NaN in a makes it
  // take b and a NaN in b is copied into a.
  if (!(a >= b)) a = b;
}

// ---------------------------------------------------------------------------
// The envelope report.

int axial_columns_flag_of_groups() {
  // The first group with a curve number below 1 decides -1; with npiles 0 the result is 1.
  for (int g = 1; g <= npiles; ++g)
    if (pile_table(g).ls_curve < 1) return -1;
  return 1;
}

const Envelope& envelope_store(int which) { return which == 1 ? envelope_min : envelope_max; }

void write_envelope_heading(int kind, int which) {
  const bool minimum = which == 1;
  std::string_view both, short_line, status;
  // kind 1 selects the load-case wording, any other value the combination wording; which 1 picks
  // the minimum texts.
  if (kind == 1) {
    both = minimum ? "(/,/,/,5X,'LOAD CASE ENV : ','1',/,5X,'CASE NAME     : ','MINIMUM ENVELOPE')"
                   : "(/,/,/,5X,'LOAD CASE ENV : ','2',/,5X,'CASE NAME     : ','MAXIMUM ENVELOPE')";
    short_line = minimum ? "('LOAD CASE ENV : ','1')" : "('LOAD CASE ENV : ','2')";
    status = minimum ? "('LOAD CASE ENV : ','1',/,6X,'MINIMUM ENVELOPE')"
                     : "('LOAD CASE ENV : ','2',/,6X,'MAXIMUM ENVELOPE')";
  } else {
    both = minimum ? "(/,/,/,5X,'LOAD COMB. ENV : ','1',/,5X,'COMB. NAME     : ','MINIMUM ENVELOPE')"
                   : "(/,/,/,5X,'LOAD COMB. ENV : ','2',/,5X,'COMB. NAME     : ','MAXIMUM ENVELOPE')";
    short_line = minimum ? "('LOAD COMB. ENV : ','1')" : "('LOAD COMB. ENV : ','2')";
    status = minimum ? "('LOAD COMB. ENV : ','1',/,6X,'MINIMUM ENVELOPE')"
                     : "('LOAD COMB. ENV : ','2',/,6X,'MAXIMUM ENVELOPE')";
  }
  rec::out(REPORT_FILE, both);
  rec::out(SUMMARY_FILE, both);
  rec::out(SHORT_RESULTS_FILE, short_line);
  rec::out(STATUS_FILE, status);
  rec::out(STATUS_FILE, "('    1 CALCULATED AND PRINTED')");
}

void envelope_profile_part(int pile, const Envelope& store, int print_option, int print_step) {
  // Static storage reused by every call; it is zeroed and refilled from the store below, so no
  // values carry over between groups.
  static ProfileTable table;  // the envelope's own table, one group at a time
  const PileGroup& g = pile_table(pile);
  const PileType& t = pile_types(g.pile_prop);
  // Slots 4 .. tip hold the increments + 1 nodes of the group's pile type, the same slots
  // envelope_pile_profile widens.
  const int tip = t.increments + 4;
  const double h = t.increment_length;
  table.fill(0.0);
  for (int c = 1; c <= PROFILE_COLUMN_COUNT; ++c)
    for (int m = 4; m <= tip; ++m) table(m, c) = store.profile(m, c, pile);
  rec::out(SHORT_RESULTS_FILE, "(8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')");
  // The compact rows and the scratch-file records are written for every group; the report table
  // only when print_option exceeds 1.
  profile_plot_rows(tip, g.ls_curve, control_params.axial_variation, profile_output.current_comb,
                    analysis_type, h, table);
  if (print_option > 1) {
    rec::out(REPORT_FILE, "(/,/,8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ',/)");
    int columns[25];
    profile_columns(1, g.ls_curve, control_params.axial_variation, analysis_type, columns);
    profile_headings(analysis_type, 0, columns);
    profile_rows(columns, tip, print_step, analysis_type, h, table);
  }
  write_profile_table(pile, tip, analysis_type, h, table);
}

namespace {

void short_top_row(int n, const double* d, const double* r, double stress) {
  const int u = SHORT_RESULTS_FILE;
  put_blanks(u, 5);
  for (int i = 0; i < n; ++i) {
    put_real(u, 15, 8, d[i]);
    put_blanks(u, 2);
  }
  put_blanks(u, 5);
  for (int i = 0; i < n; ++i) {
    put_real(u, 15, 8, r[i]);
    put_blanks(u, 2);
  }
  put_real(u, 15, 8, stress);
  end_line(u);
}

}  // namespace

void write_envelope_short_top(int pile, int n, const double gd[], const double gr[],
                              double g_stress, const double ld[], const double lr[],
                              double l_stress) {
  rec::out(SHORT_RESULTS_FILE, "('* PILE GROUP *',I6)", pile);
  rec::out(SHORT_RESULTS_FILE, "(7X,'* PILE TOP DISP. AND REACT. GLOBAL')");
  short_top_row(n, gd, gr, g_stress);
  rec::out(SHORT_RESULTS_FILE, "(7X,'* PILE TOP DISP. AND REACT. LOCAL')");
  short_top_row(n, ld, lr, l_stress);
}

void print_envelopes_3d(int kind, int which) {
  // Decided over all groups for the extremes tables after the loop; each group's own profile part
  // uses that group's ls_curve instead.
  const int axial_flag = axial_columns_flag_of_groups();
  const Envelope& e = envelope_store(which);
  const int print_option = kind == 1 ? case_env_print_option : comb_env_print_option;
  const int print_step = kind == 1 ? case_env_print_step : comb_env_print_step;

  write_envelope_heading(kind, which);
  write_cap_table_3d(REPORT_FILE, 8, 18, 5, e.cap_load.data(), e.cap_disp.data());
  write_cap_table_3d(SUMMARY_FILE, 5, 19, 4, e.cap_load.data(), e.cap_disp.data());
  write_table_m_heading();
  write_short_cap_table(6, e.cap_load.data(), e.cap_disp.data());
  write_short_table_m_heading();

  // PROFILE_SCRATCH must be open for writing while envelope_profile_part runs for each group; it
  // is closed once after the last.
  open_run_scratch_or_end_run(PROFILE_SCRATCH, SLOT_PROFILE_SCRATCH, rec::Access::write);
  for (int i = 1; i <= npiles; ++i) {
    double gd[6], gr[6], ld[6], lr[6];
    for (int k = 0; k < 6; ++k) {
      gd[k] = e.top_global(k + 1, i);
      gr[k] = e.top_global(k + 7, i);
      ld[k] = e.top_local(k + 1, i);
      lr[k] = e.top_local(k + 7, i);
    }
    // Only the global record's entry 13 is read; envelope_pile_top_3d stores the same stress in
    // both records, so it serves for both systems.
    const double stress = e.top_global(13, i);
    write_envelope_short_top(i, 6, gd, gr, stress, ld, lr, stress);
    write_pile_top_block_3d(i, gd, gr, ld, lr, stress);
    // print_option 0 gives no pile-top report, 1 adds it, and above 1 the profile table is added
    // inside envelope_profile_part.
    if (print_option > 0) write_pile_top_report_3d(i, gd, gr, ld, lr, stress);
    envelope_profile_part(i, e, print_option, print_step);
  }
  rec::close(PROFILE_SCRATCH);

  // Same column selection as each group's profile, but with the flag taken over all groups.
  int columns[25];
  profile_columns(1, axial_flag, control_params.axial_variation, analysis_type, columns);
  print_group_extremes_3d(1, npiles, profile_output.current_comb, axial_flag, columns);
}

}  // namespace orven
