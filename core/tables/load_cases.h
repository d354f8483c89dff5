#pragma once
// Input tables of the load cases (section 3), the load combinations
// (section 4) and the distributed-load sets (section 5).

#include "core/tables/index.h"
#include "core/tables/sizes.h"

namespace orven {

constexpr int MAX_LOAD_CASES = 100;
constexpr int MAX_CONC_LOADS = 100;    // per load case
constexpr int MAX_DIST_LOADS = 100;    // per load case
// MAX_STIFF_LEVELS (sizes.h): stiffness rows per load case.
constexpr int MAX_LOAD_COMBS = 100;
constexpr int MAX_COMB_MEMBERS = 100;  // per combination
constexpr int MAX_DIST_LOAD_SETS = 2000;
constexpr int MAX_DIST_SET_POINTS = 101;
constexpr int OUTPUT_COLUMN_COUNT = 25;

// CASE_COUNTERS: NLC, the number of load cases (the running case number
// belongs to the run driver).
inline int nlc;

// LOAD_CASE_TABLE(column, case). Columns 1 to 3, 12, 13 and 23 are read and
// not used; 24 and 25 are not read.
constexpr int LOAD_CASE_COLUMNS = 50;
constexpr int CASE_STATIC = 4;            // 1 static, 0 cyclic
constexpr int CASE_CYCLES = 5;
constexpr int CASE_MAXITER_CAP = 6;
constexpr int CASE_MAXITER_PILE = 7;
constexpr int CASE_LOAD_TYPE = 8;         // 0 to 11
constexpr int CASE_STIFF_OPTION = 9;
constexpr int CASE_STIFF_PRINT = 10;
constexpr int CASE_MATRIX_LAYOUT = 11;
constexpr int CASE_GLOBAL_AXIAL = 14;
constexpr int CASE_NCONC = 15;
constexpr int CASE_NDIST = 16;
constexpr int CASE_NLEV = 17;
constexpr int CASE_PRINT_OPTION = 18;
constexpr int CASE_PRINT_STEP = 19;
constexpr int CASE_ALT_TOL = 20;
constexpr int CASE_AXIAL_VARIATION = 21;
constexpr int CASE_NOT_ANALYSED = 22;
constexpr int CASE_OUTPUT_COLUMNS = 26;   // first of 25 switches, columns 26 to 50
inline Arr2<int, LOAD_CASE_COLUMNS, MAX_LOAD_CASES> load_case_table;

// CASE_REALS(column, case).
constexpr int CASE_TOL_CAP = 1;
constexpr int CASE_TOL_PILE = 2;
constexpr int CASE_DT = 3;
constexpr int CASE_DTMIN = 4;
constexpr int CASE_SCALE = 5;
constexpr int CASE_ALT_TOL_DEFL = 6;
constexpr int CASE_ALT_TOL_ROT = 7;
inline Arr2<double, 7, MAX_LOAD_CASES> case_reals;

inline Arr1<Text<80>, MAX_LOAD_CASES> case_names;

// CASE_CONC_LOADS(component, load, case).
constexpr int CONC_VERT_X = 1;
constexpr int CONC_HOR_Y = 2;
constexpr int CONC_MOMENT_Z = 3;
constexpr int CONC_HOR_Z = 4;
constexpr int CONC_MOMENT_Y = 5;
constexpr int CONC_MOMENT_X = 6;
constexpr int CONC_COORD_X = 7;
constexpr int CONC_COORD_Y = 8;
constexpr int CONC_COORD_Z = 9;
inline Arr3<double, 9, MAX_CONC_LOADS, MAX_LOAD_CASES> case_conc_loads;

// DIST_LOAD_DEFS(item, load, case); item 1 is read and not used.
constexpr int DIST_AXIS = 2;  // 1 global axes, other local
constexpr int DIST_INI_PILE = 3;
constexpr int DIST_END_PILE = 4;
constexpr int DIST_INC_PILE = 5;
constexpr int DIST_SET_Y = 6;
constexpr int DIST_SET_Z = 7;
inline Arr3<int, 7, MAX_DIST_LOADS, MAX_LOAD_CASES> dist_load_defs;

// DIST_LOAD_FACTORS(item, load, case).
constexpr int DIST_FACTOR_Y = 1;
constexpr int DIST_FACTOR_Z = 2;
inline Arr3<double, 2, MAX_DIST_LOADS, MAX_LOAD_CASES> dist_load_factors;

// STIFF_LEVELS(row, case): load levels, or the coded target-deflection rows.
inline Arr2<double, MAX_STIFF_LEVELS, MAX_LOAD_CASES> stiff_levels;

// LOAD_COMB_TABLE: NCOMB, the names and the integer columns (column,
// combination). Columns 1 to 3 and 14 are read and not used; 15 is not read.
inline int ncomb;
inline Arr1<Text<80>, MAX_LOAD_COMBS> comb_names;
constexpr int LOAD_COMB_COLUMNS = 40;
constexpr int COMB_STATIC = 4;
constexpr int COMB_CYCLES = 5;
constexpr int COMB_MAXITER_CAP = 6;
constexpr int COMB_MAXITER_PILE = 7;
constexpr int COMB_NMEMBERS = 8;
constexpr int COMB_PRINT_OPTION = 9;
constexpr int COMB_PRINT_STEP = 10;
constexpr int COMB_ALT_TOL = 11;
constexpr int COMB_AXIAL_VARIATION = 12;
constexpr int COMB_NOT_ANALYSED = 13;
constexpr int COMB_OUTPUT_COLUMNS = 16;  // first of 25 switches, columns 16 to 40
inline Arr2<int, LOAD_COMB_COLUMNS, MAX_LOAD_COMBS> load_comb_table;

// COMB_MEMBERS(member, combination): the LOAD NUMBER (load case) of each
// member, 1 to NLC; COMB_FACTORS: its LOAD FACTOR.
inline Arr2<int, MAX_COMB_MEMBERS, MAX_LOAD_COMBS> comb_members;
inline Arr2<double, MAX_COMB_MEMBERS, MAX_LOAD_COMBS> comb_factors;

// COMB_REALS(column, combination): 1 to 4 as CASE_REALS 1 to 4, then the
// reduction factors, then the alternate tolerances.
constexpr int COMB_TOL_CAP = 1;
constexpr int COMB_TOL_PILE = 2;
constexpr int COMB_DT = 3;
constexpr int COMB_DTMIN = 4;
constexpr int COMB_BENDING_RF = 5;
constexpr int COMB_SHEAR_RF = 6;
constexpr int COMB_ALT_TOL_DEFL = 7;
constexpr int COMB_ALT_TOL_ROT = 8;
inline Arr2<double, 8, MAX_LOAD_COMBS> comb_reals;

// DIST_LOAD_SETS: the number of sets, per set its number of points and per
// point (in increasing depth) DEPTH along the pile from its head and LOAD.
inline int dist_set_count;
inline Arr1<int, MAX_DIST_LOAD_SETS> dist_set_points;
inline Arr2<double, MAX_DIST_SET_POINTS, MAX_DIST_LOAD_SETS> dist_set_depth;  // (point, set)
inline Arr2<double, MAX_DIST_SET_POINTS, MAX_DIST_LOAD_SETS> dist_set_load;

}  // namespace orven
