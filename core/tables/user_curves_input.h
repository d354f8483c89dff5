#pragma once
// Input tables of the curves: the requests for printed p-y curves
// (section 10), the user p-y, load-settlement and torque-rotation curves
// (sections 11 to 13), the moment-curvature sets (section 14) and the
// deflections of the curve data file (section 17).

#include "core/tables/index.h"
#include "core/tables/sizes.h"

namespace orven {

constexpr int MAX_PY_REQUESTS = 50;
constexpr int MAX_REQUEST_DEFLECTIONS = 25;  // per request
constexpr int MAX_EXPORT_Y_VALUES = 25;
constexpr int MAX_EXPORT_LIST2_VALUES = 25;  // the second list, which nothing uses
// MAX_USER_PY_SETS, MAX_USER_PY_CURVES (per set), MAX_USER_PY_POINTS (per
// curve), MAX_MC_SETS, MAX_MC_CURVES (per set) and MAX_MC_POINTS (per curve)
// are those of the working tables (sizes.h).
constexpr int MAX_USER_LS_CURVES = 50;
constexpr int MAX_USER_LS_POINTS = 50;
constexpr int MAX_USER_TR_CURVES = 50;
constexpr int MAX_USER_TR_POINTS = 50;

// PRINT_CURVE_REQUESTS: per request the PILE GROUP, the DEPTH and the user
// deflections at which the curve is printed. The pile group is checked by
// the curve printer, which refuses a group it cannot serve.
struct PyRequest {
  int pile_group;
  double depth;
  int ndefl;
  Arr1<double, MAX_REQUEST_DEFLECTIONS> defl;
};
inline int py_request_count;
inline Arr1<PyRequest, MAX_PY_REQUESTS> py_requests;

// EXPORT_Y_VALUES (the first list of section 17; count export_y_count) and
// the second list (count export_list2_count).
inline Arr1<double, MAX_EXPORT_Y_VALUES> export_y_values;
inline Arr1<double, MAX_EXPORT_LIST2_VALUES> export_list2_values;

// USER_PY_INPUT: per set S its curve count; per curve c the DEPTH and the
// point count; per point k the pair P, Y: user_py_p(k, c, S).
inline int user_py_set_count;
inline Arr1<int, MAX_USER_PY_SETS> user_py_curve_count;
inline Arr2<double, MAX_USER_PY_CURVES, MAX_USER_PY_SETS> user_py_depth;
inline Arr2<int, MAX_USER_PY_CURVES, MAX_USER_PY_SETS> user_py_point_count;
inline Arr3<double, MAX_USER_PY_POINTS, MAX_USER_PY_CURVES, MAX_USER_PY_SETS> user_py_p;
inline Arr3<double, MAX_USER_PY_POINTS, MAX_USER_PY_CURVES, MAX_USER_PY_SETS> user_py_y;

// USER_LS_INPUT: per curve its point count; per point the AXIAL LOAD and
// the DISPLACEMENT (the file gives the load first): user_ls_load(k, c).
inline int user_ls_curve_count;
inline Arr1<int, MAX_USER_LS_CURVES> user_ls_point_count;
inline Arr2<double, MAX_USER_LS_POINTS, MAX_USER_LS_CURVES> user_ls_load;
inline Arr2<double, MAX_USER_LS_POINTS, MAX_USER_LS_CURVES> user_ls_disp;

// USER_TR_INPUT: per point the torsional moment and the ROT. ANGLE in
// radians (the file gives the moment first).
inline int user_tr_curve_count;
inline Arr1<int, MAX_USER_TR_CURVES> user_tr_point_count;
inline Arr2<double, MAX_USER_TR_POINTS, MAX_USER_TR_CURVES> user_tr_torque;
inline Arr2<double, MAX_USER_TR_POINTS, MAX_USER_TR_CURVES> user_tr_rotation;

// MC_INPUT: per set S its curve count; per curve c the AXIAL LOAD and the
// point count; per point k MOMENT and CURVATURE: mc_moment(k, c, S).
inline int mc_set_count;
inline Arr1<int, MAX_MC_SETS> mc_curve_count;
inline Arr2<double, MAX_MC_CURVES, MAX_MC_SETS> mc_axial_load;
inline Arr2<int, MAX_MC_CURVES, MAX_MC_SETS> mc_point_count;
inline Arr3<double, MAX_MC_POINTS, MAX_MC_CURVES, MAX_MC_SETS> mc_moment;
inline Arr3<double, MAX_MC_POINTS, MAX_MC_CURVES, MAX_MC_SETS> mc_curvature;

}  // namespace orven
