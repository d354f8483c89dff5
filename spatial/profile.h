#pragma once
// Along-pile result columns: the column choice, headings and rows of the
// printed tables, the rows of the compact results file, the two small
// transforms of the spatial columns, the table of one pile and its summary
// blocks in the profile scratch file. The planar solver and the envelope
// reports use the same routines.
//
// Column flags are 25 integers, flag c at [c - 1]; a table shows column c
// when its flag is above 0. Column numbers and meanings: 1 axial movement,
// 2-4 local deflections y, z and their resultant, 5-8 global displacements
// X, Y, Z and the horizontal resultant, 9-11 moments, 12-14 shears, 15-17
// soil reactions, 18 axial force, 19 total stress, 20-21 flexural
// rigidities, 22-23 distributed loads, 24-25 demand/capacity ratios.

#include "core/tables/index.h"
#include "core/tables/sizes.h"

namespace orven {

using ProfileTable = Arr2<double, MAX_NODE_SLOTS, PROFILE_COLUMN_COUNT>;
using ProfileArray = Arr1<double, MAX_NODE_SLOTS>;

// Column flags from the column list of the solution (selector 0) or of the
// envelopes (other values), with the columns that a planar run, the axial
// options (axial_flag > 0 or axial_option 0) or a load case (no
// demand/capacity columns) lack switched off.
void profile_columns(int selector, int axial_flag, int axial_option, int analysis_type, int flags[25]);

// Headings of the flagged columns: selector 0 to REPORT_FILE with the
// report's depth labels, 1 to SUMMARY_FILE with the summary's pile labels.
void profile_headings(int analysis_type, int selector, const int flags[25]);

// Rows of the report table at the head and every print_step-th node after
// it (print_step clamped to N = tip - 4).
void profile_rows(const int flags[25], int tip, int print_step, int analysis_type, double h,
                  const ProfileTable& table);

// The flag record and every row of the compact results file, with every
// column that has a meaning for the pile, whatever the column lists say.
void profile_plot_rows(int tip, int axial_flag, int axial_option, int comb_number, int analysis_type,
                       double h, const ProfileTable& table);

// A displacement (a along the pile axis, y and z along its lateral axes) of
// pile group pile in the global axes.
void local_to_global(int pile, double a, double y, double z, double& gx, double& gy, double& gz);

// sqrt(a^2 + b^2), components below 1.0E-24 in magnitude taken as zero.
double resultant2(double a, double b);

// The spatial pile's node arrays into their columns (all 107 slots), in
// this argument order of columns: 2, 3, 9, 10, 12, 13, 15, 16, 19, 20, 21,
// 4, 11, 17, 14, 24, 25, 1, 18, 5, 6, 7, 8, 22, 23.
void store_profile_3d(ProfileTable& table, const ProfileArray& y, const ProfileArray& z,
                      const ProfileArray& m1, const ProfileArray& m2, const ProfileArray& vy,
                      const ProfileArray& vz, const ProfileArray& py, const ProfileArray& pz,
                      const ProfileArray& stress, const ProfileArray& ei_y, const ProfileArray& ei_z,
                      const ProfileArray& r, const ProfileArray& mr, const ProfileArray& pr,
                      const ProfileArray& vr, const ProfileArray& dm, const ProfileArray& dv,
                      const ProfileArray& qm, const ProfileArray& qa, const ProfileArray& xg,
                      const ProfileArray& yg, const ProfileArray& zg, const ProfileArray& yzg,
                      const ProfileArray& wy, const ProfileArray& wz);

// Records 5 to 8 of a pile block of PROFILE_SCRATCH (open): the smallest and
// the largest value of every column over slots 4 .. tip and their depths.
void write_profile_table(int pile, int tip, int analysis_type, double h, const ProfileTable& table);

// Records 1 to 4 of a spatial pile block: global head displacements and
// reactions with the head stress, then the same in the pile's local axes.
void write_pile_top_block_3d(int pile, const double ug[6], const double pg[6], const double ul[6],
                             const double pl[6], double stress);

// Records 1 to 4 of a planar pile block: the three global head
// displacements (X, Y, rotation), the three global reactions (force X,
// force Y, moment) with the head stress, then the same in the pile's axes
// (the stresses of the two systems are those of the envelope records).
void write_pile_top_block_2d(int pile, const double ug[3], const double pg[3], double g_stress,
                             const double ul[3], const double pl[3], double l_stress);

// ---------------------------------------------------------------------------
// One block per pile group, always. The extremes readers read the blocks by
// position, so a pile whose solution fails in a final pass (no closure at
// the final displacement, a fault of the soil routines) still gets its
// block: eight records that carry the group number negated and zeros, which
// the readers leave out of their rows and extremes.
//
// A writer of a run of solver blocks calls begin_profile_blocks before its
// pass over the piles and end_profile_blocks after it; the pile passes call
// profile_block_for before writing the block of their pile, which fills the
// blocks of the groups skipped since the last one. end_profile_blocks fills
// the blocks of the groups after the last one written up to npiles and
// returns how many groups of the run got no results; it writes the warning
// of each such group to the report, the summary and the run log.
// top_values is the number of head displacements of the blocks of the run
// (6 spatial, 3 planar): the blocks of groups without results have the
// layouts of the run's own blocks.
void begin_profile_blocks(int top_values = 6);
void profile_block_for(int pile, int top_values = 6);
int end_profile_blocks(int npiles);

// Warning of a pile group without results in a final pass.
void write_no_results_warning(int pile);

}  // namespace orven
