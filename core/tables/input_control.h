#pragma once
// Control words of the input data file: the title, the control items of
// section 1, the pile cap of section 2, the envelope options of sections 3
// and 4 and the curve data file options of section 17.
//
// Each word is its own variable: the groups that hold them (RUN_FLAGS,
// INPUT_CONTROL, CAP_DATA, ...) also hold working words that the input
// reader does not fill, and those live beside the working tables.

#include <array>

#include "core/tables/index.h"

namespace orven {

// Title 1 of the input data file, as 20 words of 4 characters (the record is
// read and written with 20A4).
inline std::array<Text<4>, 20> run_title;

// ---- Section 1, control items ----------------------------------------------

// UNITS_AND_NPILES: 1 English units, 2 SI units, any other value generic.
inline int units_code;
// ANALYSIS_TYPE: 2 planar, 3 spatial.
inline int analysis_type;

// RUN_FLAGS: 1 = groups with a positive P-Y CURVE number use the user p-y
// curves of section 11 (item 5).
inline int user_py_flag;
// RUN_FLAGS: 1 = user torque-rotation curves, section 13 present (item 7).
inline int user_tr_switch;

// INPUT_CONTROL.
inline int nonlinear_ei_switch;  // item 9, moment-curvature data (section 14)
inline int axial_factor_switch;  // item 10, not 0: TABLE D shows FACT. AXIAL LOAD
inline int rf_mode;              // item 8, group reduction-factor mode
inline int user_ls_switch;       // item 6, user load-settlement curves (section 12)
// The defined soil movements that give the direction of the reduction-factor
// estimate in mode 3 (record 1b); 1.0 each when the record is absent. Named
// apart from SOIL_MOVE_Y and SOIL_MOVE_Z, the soil-movement points of a pile.
inline double defined_soil_move_y;
inline double defined_soil_move_z;

// RUN_OPTIONS: 1 generate p-y curves (section 10 present), 0 no, -1 p-y
// curves only.
inline int kpyop;

// DEPTH_RF_TABLE switch (item 13, section 15) and NODE_SOIL_STATE switch
// (item 14, section 16).
inline int depth_rf_switch;
inline int soil_move_switch;

// CAP_AND_CURVE_OPTIONS.
inline int curve_export_switch;        // item 15: 1 = section 17 and the curve data file
inline int unformatted_export_switch;  // item 16: 0 formatted, other unformatted
inline int tz_export_points;           // 19, set after section 1

// ---- Section 2, pile cap ---------------------------------------------------

// CAP_DATA.
inline int cap_passive_option;  // <1 dimensions not considered, 1 embedded, >=2 also record 2b
inline int cap_model;           // 0 rigid, 1 flexible plate solved, 2 plate-model files only
inline double cap_length;       // LENGTH (YY)
inline double cap_width;        // WIDTH (ZZ); the echo replaces it by the plan diagonal (spatial)
inline double cap_plan_width;   // WIDTH as read, kept for the plate model's mesh
inline double cap_thickness;    // THICKNESS (XX)
inline double plate_x0;         // record 2c: plate reference coordinates
inline double plate_y0;
inline int plate_nx;            // plate mesh counts
inline int plate_ny;
inline double plate_e;          // plate modulus and Poisson's ratio
inline double plate_nu;

// CAP_AND_CURVE_OPTIONS, record 2b. cap_side_model (the cap lateral model:
// 0 equivalent lateral load, other equivalent lateral springs) is 0 in every
// run without the record.
inline int cap_side_model;
inline int cap_soil_model;  // 0 from the soil data, 1 FHD from the soil data, other FHD with K50, F ULT, Y MAX
inline int cap_increments;  // INCREMENTS of the cap element, 1 to 100
inline double cap_k50;
inline double cap_f_ult;
inline double cap_y_max;

// ---- Sections 3 and 4, envelope options ------------------------------------

// ENVELOPE_OPTIONS (the first word, ENV_FIRST_FLAG, belongs to the run driver).
inline int case_env_switch;
inline int case_env_print_option;
inline int case_env_print_step;
inline int comb_env_switch;
inline int comb_env_print_option;
inline int comb_env_print_step;

// ENVELOPE_COLUMNS(column, list): the 25 along-pile column switches of the
// case envelopes (list ENV_CASE_LIST) and of the combination envelopes
// (ENV_COMB_LIST).
constexpr int ENVELOPE_COLUMN_COUNT = 25;
constexpr int ENV_CASE_LIST = 1;
constexpr int ENV_COMB_LIST = 2;
inline Arr2<int, ENVELOPE_COLUMN_COUNT, 2> envelope_columns;

// ---- Section 17, curve data file options -----------------------------------

// CAP_AND_CURVE_OPTIONS: NSTA (intervals per pile in the export, 1 to
// MAX_EXPORT_INTERVALS), the two list switches and counts. The values of the
// first list are EXPORT_Y_VALUES (user_curves_input.h).
inline int nsta;
// Largest NSTA: the export writes every station of every group, and a finer
// cut than a thousandth of the pile length is lost in the F10.4 station
// coordinates anyway.
constexpr int MAX_EXPORT_INTERVALS = 1000;
inline int export_list1_switch;
inline int export_y_count;
inline int export_list2_switch;
inline int export_list2_count;

}  // namespace orven
