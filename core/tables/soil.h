#pragma once
// Working soil tables: the layers with their soil-model codes, the soil data
// as curves against depth, and the shared scratch of the p-y generators.
// Depths are coordinates X on the vertical axis of the node coordinates,
// growing downward.

#include "core/tables/index.h"
#include "core/tables/sizes.h"

namespace orven {

struct SoilLayers {
  int nlayers;                                          // number of soil layers
  Arr1<double, MAX_WORK_LAYERS + 1> layer_top;          // top of each layer, with room for a sentinel top(NL + 1)
  Arr1<double, MAX_WORK_LAYERS> layer_bottom;           // bottom of each layer
  Arr1<int, MAX_WORK_LAYERS + 1> layer_first_node;      // first node of the pile laid out last in each layer (NL + 1 entries)
  Arr1<int, MAX_WORK_LAYERS> layer_last_node;           // last node of the pile laid out last in each layer
  double ground_level;                                  // GROUND entry of the pile group evaluated last
};
inline SoilLayers soil_layers;

// Soil-model code per layer: 1 soft clay, 2 stiff clay with free water,
// 3 stiff clay without free water, 4 sand, 5 user p-y curves, 6 vuggy
// limestone, 7 silt, 8 API sand, 9 weak rock, 10 stiff clay without free
// water with initial k, 11 liquefied sand; any other value is soft clay.
inline Arr1<int, MAX_WORK_LAYERS> layer_soil_code;

// Columns of soil_curve_table (point 2L - 1 is the top of layer L, point 2L
// its bottom).
constexpr int SOIL_CURVE_K = 1;               // k, p-y subgrade modulus
constexpr int SOIL_CURVE_ER = 2;              // Er, Young modulus of rock
constexpr int SOIL_CURVE_UNIT_WEIGHT = 3;     // effective unit weight
constexpr int SOIL_CURVE_DEPTH = 4;           // depth of the points of columns 1, 2, 5, 6, 7, 9, 10, 11
constexpr int SOIL_CURVE_STRENGTH = 5;        // undrained cohesion, or uniaxial compressive strength of rock
constexpr int SOIL_CURVE_PHI = 6;             // friction angle, radians
constexpr int SOIL_CURVE_E50 = 7;             // strain at 50 % stress, or krm of rock
constexpr int SOIL_CURVE_WEIGHT_DEPTH = 8;    // depth of the points of column 3
constexpr int SOIL_CURVE_TIP_RESISTANCE = 9;  // ultimate unit tip resistance
constexpr int SOIL_CURVE_RQD = 10;            // RQD (%)
constexpr int SOIL_CURVE_SIDE_FRICTION = 11;  // ultimate unit side friction

struct SoilCurveTable {
  Arr2<double, MAX_SOIL_CURVE_POINTS, SOIL_CURVE_COLUMNS> points;  // value of point i in column c: points(i, c)
  int soil_curve_count;     // number of points on depth column 4 (2 x NLAYERS)
  int unit_weight_count;    // number of points on depth column 8 (2 x NLAYERS)
};
inline SoilCurveTable soil_curve_table;

// Equivalent depth xe of layer L for pile group g, eq_depth_table(g, L);
// an entry below 1.0E-6 counts as not yet computed. Cleared at the start of
// every run.
inline Arr2<double, MAX_WORK_GROUPS, MAX_WORK_LAYERS> eq_depth_table;

// First and last node of the layer being evaluated, set by the p-y dispatch
// and read by every generator.
struct LayerNodeRange {
  int first;   // first node of the layer
  int last;    // last node of the layer
};
inline LayerNodeRange layer_node_range;

// Scratch of the p-y generators, values of the node being evaluated; the
// equivalent-depth routine of layered profiles reads them for the first node
// of the layer. Values a criterion keeps for itself stay with its generator.
struct PyWork {
  double diameter;        // diameter D used by the criterion
  double strength;        // strength c
  double avg_strength;    // average strength ca (stiff clays)
  double unit_weight;     // average effective unit weight gamma
  double phi;             // friction angle, radians (sand-type codes)
  double alpha;           // phi / 2
  double beta;            // pi / 4 + phi / 2
  double k0;              // earth-pressure coefficient at rest
  double ka;              // active earth-pressure coefficient
  double kp;              // passive earth-pressure coefficient
  double py_node_depth;   // true depth of the node below the ground surface
  int soil_code;          // soil-model code of the layer being evaluated
  Arr1<double, MAX_WORK_LAYERS> layer_eq_depth;   // equivalent depth of each layer for the pile in hand
  Arr1<double, MAX_WORK_LAYERS> layer_pu_sum;     // resistance sum of each layer at its last evaluation
};
inline PyWork py_work;

// Pile property whose diameter the depth-ratio coefficient lookups use, set
// by the generators that use those coefficients.
inline int py_property;

// x/b abscissas of the sand coefficient tables, stored by the sand-type
// generators on entry.
inline Arr1<double, 10> sand_xb_table;

}  // namespace orven
