#pragma once
// Input tables of the soil: the soil layers (section 9), the reduction
// factors along depth (section 15) and the soil movements (section 16).

#include "core/tables/index.h"

namespace orven {

constexpr int MAX_INPUT_LAYERS = 20;
constexpr int MAX_LAYER_ROWS = 2;     // row 1 at the top, row 2 at the bottom of the layer
constexpr int MAX_LAYER_VALUES = 10;  // values per row
constexpr int MAX_DEPTH_RF_SETS = 100;
constexpr int MAX_DEPTH_RF_POINTS = 50;
constexpr int MAX_SOIL_MOVE_POINTS = 20;

// Values of a layer row, in input order (a 10th value is stored, not used).
constexpr int SOIL_UNIT_WEIGHT = 1;      // EFFECTIVE UNIT WEIGHT
constexpr int SOIL_STRENGTH = 2;         // UNDRAINED COHESION, C; for rock UNIAXIAL COMPRESSIVE STRENGTH
constexpr int SOIL_PHI = 3;              // FRICTION ANGLE, degrees
constexpr int SOIL_K = 4;                // P-Y SUBGRADE MODULUS
constexpr int SOIL_ER = 5;               // YOUNG MODULUS,ER
constexpr int SOIL_E50 = 6;              // STRAIN AT 50% STRESS; for rock KRM
constexpr int SOIL_RQD = 7;              // RQD (%)
constexpr int SOIL_SIDE_FRICTION = 8;    // ULTIMATE UNIT SIDE FRICTION
constexpr int SOIL_TIP_RESISTANCE = 9;   // ULTIMATE UNIT TIP RESISTANCE

// SOIL_LAYER_INPUT, one row per layer. A row not given keeps what it held.
struct SoilLayerInput {
  int unused;
  int soil_code;  // 1 to 11
  double top;
  double bottom;
  int nrows;
  int nvalues;
  Arr2<double, MAX_LAYER_VALUES, MAX_LAYER_ROWS> values;  // (value, row)
};

inline int soil_layer_count;
inline Arr1<SoilLayerInput, MAX_INPUT_LAYERS> soil_layer_input;

// DEPTH_RF_TABLE: per set its point count and per point DEPTH, P-FACTOR,
// Y-FACTOR (point, set). The switch is depth_rf_switch (input_control.h).
inline int depth_rf_set_count;
inline Arr1<int, MAX_DEPTH_RF_SETS> depth_rf_point_count;
inline Arr2<double, MAX_DEPTH_RF_POINTS, MAX_DEPTH_RF_SETS> depth_rf_depth;
inline Arr2<double, MAX_DEPTH_RF_POINTS, MAX_DEPTH_RF_SETS> depth_rf_p_factor;
inline Arr2<double, MAX_DEPTH_RF_POINTS, MAX_DEPTH_RF_SETS> depth_rf_y_factor;

// NODE_SOIL_STATE soil-movement points (section 16). SOIL_MOVE_COUNT, which
// the pile solvers know as SOIL_MOVE_POINTS (one count, one variable), is 0
// in every run without the section. The reader fills both copies;
// SOIL_MOVE_PILE_AXES rewrites soil_move_depth, soil_move_y and soil_move_z
// for the pile being solved, starting each time from the copy as read
// (soil_move_input_*).
inline int soil_move_count;
inline Arr1<double, MAX_SOIL_MOVE_POINTS> soil_move_depth;
inline Arr1<double, MAX_SOIL_MOVE_POINTS> soil_move_y;
inline Arr1<double, MAX_SOIL_MOVE_POINTS> soil_move_z;
inline Arr1<double, MAX_SOIL_MOVE_POINTS> soil_move_input_depth;  // DEPTH, a global X coordinate
inline Arr1<double, MAX_SOIL_MOVE_POINTS> soil_move_input_y;      // MOVE Y-DIR
inline Arr1<double, MAX_SOIL_MOVE_POINTS> soil_move_input_z;      // MOVE Z-DIR

}  // namespace orven
