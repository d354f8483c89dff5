// Along-pile result columns, their headings and rows, the spatial column
// transforms, and the pile blocks of the profile scratch file.

#include "spatial/profile.h"

#include <cmath>
#include <span>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/tables.h"

namespace orven {

namespace {

// The flags[25] parameters and the 25-entry tables of store_profile_3d assume this count is 25.
constexpr int COLUMNS = PROFILE_COLUMN_COUNT;

// Columns without meaning in a planar analysis, and the columns that carry
// the axial profile (the axial movement and what contains it, the axial force).
constexpr int PLANAR_LESS[] = {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23};
constexpr int AXIAL_PROFILE_COLUMNS[] = {1, 5, 6, 7, 8, 18};

// Runs after the flags are chosen, so no output option can turn these columns back on. With
// comb_number 0, columns 24 and 25 are cleared; store_profile_3d fills those two columns from dm
// and dv.
void clear_unavailable(int flags[COLUMNS], int axial_flag, int axial_option, int analysis_type,
                       int comb_number) {
  if (analysis_type == 2)
    for (int c : PLANAR_LESS) flags[c - 1] = 0;
  // axial_flag receives the group's load-settlement curve number from the callers. This matches
  // the results pass, which sets qa to the head force and qm to zero in the same cases.
  if (axial_flag > 0 || axial_option == 0)
    for (int c : AXIAL_PROFILE_COLUMNS) flags[c - 1] = 0;
  if (comb_number == 0) flags[23] = flags[24] = 0;
}

// Flags of the compact results file, set afresh on every call.
int plot_flags[COLUMNS];

}  // namespace

// With selector 0, each flag comes from the current load combination's output columns, or from the
// current load case's when no combination is active. Any other selector takes them from the
// envelope list. A flag above zero shows the column.
void profile_columns(int selector, int axial_flag, int axial_option, int analysis_type, int flags[25]) {
  const int comb = profile_output.current_comb;
  for (int c = 1; c <= COLUMNS; ++c) flags[c - 1] = 0;
  for (int c = 1; c <= COLUMNS; ++c) {
    if (selector == 0)
      flags[c - 1] = comb != 0 ? load_comb_table(COMB_OUTPUT_COLUMNS + c - 1, current_case)
                               : load_case_table(CASE_OUTPUT_COLUMNS + c - 1, current_case);
    else
      flags[c - 1] = envelope_columns(c, comb != 0 ? ENV_COMB_LIST : ENV_CASE_LIST);
  }
  clear_unavailable(flags, axial_flag, axial_option, analysis_type, comb);
}

void profile_headings(int /*analysis_type*/, int selector, const int flags[25]) {
  const ColumnHeadings& h = column_headings;
  const int u = selector == 0 ? REPORT_FILE : SUMMARY_FILE;
  end_line(u);
  for (int line = 1; line <= 3; ++line) {
    if (selector == 0) {
      put_blanks(u, 2);
      put_text10(u, (line == 1 ? h.depth_head1 : line == 2 ? h.depth_head2 : h.depth_head3).view());
    } else {
      put_blanks(u, 3);
      put_text6(u, (line == 1 ? h.pile_head1 : h.pile_head2).view());
    }
    for (int c = 1; c <= COLUMNS; ++c) {
      if (flags[c - 1] <= 0) continue;
      const auto& heads = line == 1 ? h.head_line1 : line == 2 ? h.head_line2 : h.head_line3;
      put_text10(u, heads(c).view());
    }
    end_line(u);
  }
  if (selector == 0) {
    put_blanks(u, 2);
    put_text10(u, "**********");
  } else {
    put_blanks(u, 3);
    put_text6(u, "******");
  }
  for (int c = 1; c <= COLUMNS; ++c)
    if (flags[c - 1] > 0) put_text10(u, "**********");
  end_line(u);
}

void profile_rows(const int flags[25], int tip, int print_step, int /*analysis_type*/, double h,
                  const ProfileTable& table) {
  // The step is capped at tip - 4, so a pile of few nodes still prints its tip. With tip 24 and
  // print_step 5, rows come from nodes 4, 9, 14, 19 and 24. A step of zero or less prints node 4
  // alone, because next never passes it again.
  int k = print_step;
  if (k > tip - 4) k = tip - 4;
  int next = 4;
  for (int j = 4; j <= tip; ++j) {
    if (j != next) continue;
    next = next + k;
    put_blanks(REPORT_FILE, 1);
    // Node slot 4 is the head, so its depth is 0.
    put_real(REPORT_FILE, 12, 4, (j - 4) * h);
    for (int c = 1; c <= COLUMNS; ++c)
      if (flags[c - 1] > 0) put_real(REPORT_FILE, 12, 4, table(j, c));
    end_line(REPORT_FILE);
  }
}

// Unlike profile_rows, this writes every node with no print step. The flag record goes first, so a
// reader knows which columns each row holds.
void profile_plot_rows(int tip, int axial_flag, int axial_option, int comb_number, int analysis_type,
                       double h, const ProfileTable& table) {
  for (int& f : plot_flags) f = 1;
  clear_unavailable(plot_flags, axial_flag, axial_option, analysis_type, comb_number);
  rec::out(SHORT_RESULTS_FILE, "(I10,30I5)", COLUMNS, plot_flags);
  for (int j = 4; j <= tip; ++j) {
    put_blanks(SHORT_RESULTS_FILE, 6);
    put_real(SHORT_RESULTS_FILE, 16, 8, (j - 4) * h);
    for (int c = 1; c <= COLUMNS; ++c)
      if (plot_flags[c - 1] == 1) put_real(SHORT_RESULTS_FILE, 16, 8, table(j, c));
    end_line(SHORT_RESULTS_FILE);
  }
}

// Here a is the axial component, and y and z are the lateral ones. With alpha = beta = 0 the
// result is gx = -y, gy = a and gz = z.
void local_to_global(int pile, double a, double y, double z, double& gx, double& gy, double& gz) {
  const PileGroup& g = pile_table(pile);
  const double sa = std::sin(g.alpha), ca = std::cos(g.alpha);
  const double sb = std::sin(g.beta), cb = std::cos(g.beta);
  gx = a * sb - y * cb;
  gy = ca * (a * cb + y * sb) - z * sa;
  gz = sa * (a * cb + y * sb) + z * ca;
}

double resultant2(double a, double b) {
  // Components this small are zero: their squares would underflow.
  const double tiny = sp(1.0E-24f);
  // Exact zeros skip the test. With a = 1e-30 and b = 3, only b reaches resultant_of.
  if (std::fabs(a) > 0.0 && std::fabs(a) < tiny) a = 0.0;
  if (std::fabs(b) > 0.0 && std::fabs(b) < tiny) b = 0.0;
  return resultant_of(a, b);
}

void store_profile_3d(ProfileTable& table, const ProfileArray& y, const ProfileArray& z,
                      const ProfileArray& m1, const ProfileArray& m2, const ProfileArray& vy,
                      const ProfileArray& vz, const ProfileArray& py, const ProfileArray& pz,
                      const ProfileArray& stress, const ProfileArray& ei_y, const ProfileArray& ei_z,
                      const ProfileArray& r, const ProfileArray& mr, const ProfileArray& pr,
                      const ProfileArray& vr, const ProfileArray& dm, const ProfileArray& dv,
                      const ProfileArray& qm, const ProfileArray& qa, const ProfileArray& xg,
                      const ProfileArray& yg, const ProfileArray& zg, const ProfileArray& yzg,
                      const ProfileArray& wy, const ProfileArray& wz) {
  // in_order[i] goes to column column_of[i]: y to column 2, qm to column 1, dm to 24 and dv to 25.
  // Every slot up to MAX_NODE_SLOTS is copied, including those above node 4.
  const ProfileArray* in_order[COLUMNS] = {&y,  &z,  &m1, &m2, &vy, &vz, &py, &pz, &stress,
                                           &ei_y, &ei_z, &r, &mr, &pr, &vr, &dm, &dv, &qm,
                                           &qa, &xg, &yg, &zg, &yzg, &wy, &wz};
  constexpr int column_of[COLUMNS] = {2, 3, 9, 10, 12, 13, 15, 16, 19, 20, 21, 4, 11,
                                      17, 14, 24, 25, 1, 18, 5, 6, 7, 8, 22, 23};
  for (int i = 0; i < COLUMNS; ++i)
    for (int m = 1; m <= MAX_NODE_SLOTS; ++m) table(m, column_of[i]) = (*in_order[i])(m);
}

namespace {

// The depth label of records 6 and 8: x( and the length label and ).
void write_extreme_records(int pile, const double* lo, const double* lo_depth, const double* hi,
                           const double* hi_depth) {
  const Text<2>& len = report_units.unit_len2;
  // Records come in pairs, a value row followed by its depth row, with the minima first. A
  // negative pile number marks a group without results.
  rec::out(PROFILE_SCRATCH, "(1X,I8,2X,25(2X,E12.5))", pile, std::span(lo, COLUMNS));
  rec::out(PROFILE_SCRATCH, "(1X,4X,'x(',A2,')',1X,25(3X,F11.4))", len, std::span(lo_depth, COLUMNS));
  rec::out(PROFILE_SCRATCH, "(1X,I8,2X,25(2X,E12.5))", pile, std::span(hi, COLUMNS));
  rec::out(PROFILE_SCRATCH, "(1X,4X,'x(',A2,')',1X,25(3X,F11.4))", len, std::span(hi_depth, COLUMNS));
}

}  // namespace

void write_profile_table(int pile, int tip, int /*analysis_type*/, double h, const ProfileTable& table) {
  // Node 4 seeds every extreme at depth 0, and each later node adds h to the depth. If a column
  // holds 3, -1, -1 at nodes 4, 5 and 6, the minimum is -1 at depth h and the maximum is 3 at
  // depth 0.
  double lo[COLUMNS] = {}, hi[COLUMNS] = {}, lo_depth[COLUMNS] = {}, hi_depth[COLUMNS] = {};
  double counter = 0.0;
  for (int m = 4; m <= tip; ++m) {
    const double d = counter * h;
    counter = counter + 1.0;
    for (int c = 1; c <= COLUMNS; ++c) {
      const double v = table(m, c);
      if (m == 4) {
        lo[c - 1] = hi[c - 1] = v;
        lo_depth[c - 1] = hi_depth[c - 1] = 0.0;
      }
      // Strict: of equal values the shallowest node keeps the extreme.
      if (lo[c - 1] > v) {
        lo[c - 1] = v;
        lo_depth[c - 1] = d;
      }
      if (hi[c - 1] < v) {
        hi[c - 1] = v;
        hi_depth[c - 1] = d;
      }
    }
  }
  write_extreme_records(pile, lo, lo_depth, hi, hi_depth);
}

void write_pile_top_block_3d(int pile, const double ug[6], const double pg[6], const double ul[6],
                             const double pl[6], double stress) {
  // The order is global displacements, global reactions with stress, local displacements, then
  // local reactions with stress. The same head stress goes on both reaction records.
  constexpr const char* displacements = "(5X,I6,6X,1P,6(G12.5,2X))";
  constexpr const char* reactions = "(5X,I6,6X,1P,3(G12.5,2X),3(G12.5,2X),G12.5)";
  rec::out(PROFILE_SCRATCH, displacements, pile, std::span(ug, 6));
  rec::out(PROFILE_SCRATCH, reactions, pile, std::span(pg, 6), stress);
  rec::out(PROFILE_SCRATCH, displacements, pile, std::span(ul, 6));
  rec::out(PROFILE_SCRATCH, reactions, pile, std::span(pl, 6), stress);
}

void write_pile_top_block_2d(int pile, const double ug[3], const double pg[3], double g_stress,
                             const double ul[3], const double pl[3], double l_stress) {
  // The planar block takes a separate stress for the global and the local reactions.
  constexpr const char* displacements = "(5X,I6,6X,1P,3(G12.5,2X))";
  constexpr const char* reactions = "(5X,I6,6X,1P,3(G12.5,2X),G12.5)";
  rec::out(PROFILE_SCRATCH, displacements, pile, std::span(ug, 3));
  rec::out(PROFILE_SCRATCH, reactions, pile, std::span(pg, 3), g_stress);
  rec::out(PROFILE_SCRATCH, displacements, pile, std::span(ul, 3));
  rec::out(PROFILE_SCRATCH, reactions, pile, std::span(pl, 3), l_stress);
}

// ---------------------------------------------------------------------------
// One block per pile group.

namespace {

// This state links profile_block_for, end_profile_blocks and write_failed_block across one pass
// over the groups.
int last_block = 0;     // group of the last block written in the run of blocks in hand
int failed_in_run = 0;  // blocks of that run written for groups without results
// A value of 3 gives failed blocks the planar layout; any other value gives them the spatial one.
int block_top_values = 6;  // head displacements of the blocks of that run

void restart_blocks() {
  last_block = 0;
  failed_in_run = 0;
}

// The zero block keeps the scratch file with one block per group. The negated group number lets a
// reader tell it apart from a real result.
void write_failed_block(int pile) {
  ++failed_in_run;
  const double zeros[COLUMNS] = {};
  if (block_top_values == 3)
    write_pile_top_block_2d(-pile, zeros, zeros, 0.0, zeros, zeros, 0.0);
  else
    write_pile_top_block_3d(-pile, zeros, zeros, zeros, zeros, 0.0);
  write_extreme_records(-pile, zeros, zeros, zeros, zeros);
  write_no_results_warning(pile);
}

}  // namespace

// Sends the same warning to the report, the summary file and the run log.
void write_no_results_warning(int pile) {
  constexpr const char* layout =
      "(/,5X,'** WARNING **  ','NO RESULTS FOR PILE GROUP',I5,' AT THE FINAL CAP DISPLACEMENT')";
  rec::out(REPORT_FILE, layout, pile);
  rec::out(SUMMARY_FILE, layout, pile);
  rec::out(RUN_LOG, layout, pile);
}

// Call this before a pass so that the count of failed blocks starts from zero.
void begin_profile_blocks(int top_values) {
  restart_blocks();
  block_top_values = top_values;
}

void profile_block_for(int pile, int top_values) {
  // A pile at or before the last one starts a new run of blocks (a writer
  // that did not announce its pass).
  if (pile <= last_block) restart_blocks();
  block_top_values = top_values;
  // If last_block is 2 and pile is 5, failed blocks are written for groups 3 and 4, and last_block
  // becomes 5.
  for (int g = last_block + 1; g < pile; ++g) write_failed_block(g);
  last_block = pile;
}

// If last_block is 5 and npiles_run is 7, groups 6 and 7 get failed blocks. The return value
// counts every failed block of the run, including gaps filled earlier by profile_block_for, and
// the state is then reset.
int end_profile_blocks(int npiles_run) {
  for (int g = last_block + 1; g <= npiles_run; ++g) write_failed_block(g);
  const int missing = failed_in_run;
  restart_blocks();
  return missing;
}

}  // namespace orven
