#pragma once
// Working curve tables: the head load-settlement and torque-rotation curves,
// the user p-y curves, the moment-curvature sets, the generated
// load-settlement table and the buffer of one stored p-y curve.

#include "core/tables/index.h"
#include "core/tables/sizes.h"

namespace orven {

// Head curves of one kind (load-settlement, or torque-rotation with rotation
// in place of movement and torque in place of load). A group's curve number
// c > 0 names user curve c; c <= 0 names the generated curve of property -c.
// Points ascend in movement and are numbered from 1.
struct HeadCurves {
  Arr2<double, MAX_HEAD_CURVE_POINTS, MAX_HEAD_CURVES> gen_movement;  // generated curves: movement (rotation) of point m of property p, (m, p)
  Arr2<double, MAX_HEAD_CURVE_POINTS, MAX_HEAD_CURVES> gen_load;      // generated curves: load (torque), (m, p)
  Arr1<int, MAX_HEAD_CURVES> gen_count;                               // point count of the generated curve of each property
  int gen_nprop;                                                      // number of properties of the generated set
  Arr2<double, MAX_HEAD_CURVE_POINTS, MAX_HEAD_CURVES> user_movement; // user curves: movement (rotation) of point m of curve c, (m, c)
  Arr2<double, MAX_HEAD_CURVE_POINTS, MAX_HEAD_CURVES> user_load;     // user curves: load (torque), (m, c)
  Arr1<int, MAX_HEAD_CURVES> user_count;                              // point count of each user curve
  Arr1<int, MAX_HEAD_CURVES> needed;                                  // 1 when some group asks for the property's generated curve
  int nuser;                                                          // number of user curves
};

inline HeadCurves axial_curves;
inline HeadCurves torsion_curves;

// Working user p-y curves, per set S, curve c of the set and point k.
// Curves of a set ascend in depth, points of a curve ascend in y.
struct InputPyCurves {
  Arr1<int, MAX_USER_PY_SETS> nc;                                             // curve count of each set
  Arr2<double, MAX_USER_PY_SETS, MAX_USER_PY_CURVES> d;                       // depth of curve c of set S on the axis of the node coordinates, (S, c)
  Arr2<int, MAX_USER_PY_SETS, MAX_USER_PY_CURVES> n;                          // point count of each curve, (S, c)
  Arr3<double, MAX_USER_PY_SETS, MAX_USER_PY_CURVES, MAX_USER_PY_POINTS> p;   // soil resistance of point k, (S, c, k)
  Arr3<double, MAX_USER_PY_SETS, MAX_USER_PY_CURVES, MAX_USER_PY_POINTS> y;   // deflection of point k, (S, c, k)
  // Copies of the curves as read, kept beside the working curves (no solution reads them today).
  Arr3<double, MAX_USER_PY_SETS, MAX_USER_PY_CURVES, MAX_USER_PY_POINTS> p_read;  // p of each point as read
  Arr1<int, MAX_USER_PY_SETS> nc_read;                                        // curve counts as read
  Arr2<int, MAX_USER_PY_SETS, MAX_USER_PY_CURVES> n_read;                     // point counts as read
};
inline InputPyCurves input_py_curves;

// Moment-curvature sets: per set s its curves q in ascending axial load, per
// curve its points k in ascending curvature.
struct MomentCurvature {
  Arr1<int, MAX_MC_SETS> nc;                                              // curve count of each set
  Arr2<double, MAX_MC_CURVES, MAX_MC_SETS> axial_load;                    // axial load of curve q of set s, (q, s)
  Arr2<int, MAX_MC_CURVES, MAX_MC_SETS> np;                               // point count of each curve, (q, s)
  Arr3<double, MAX_MC_POINTS, MAX_MC_CURVES, MAX_MC_SETS> moment;         // moment of point k, (k, q, s)
  Arr3<double, MAX_MC_POINTS, MAX_MC_CURVES, MAX_MC_SETS> curvature;      // curvature of point k, (k, q, s)
};
inline MomentCurvature moment_curvature;

// Generated load-settlement curve of each pile property, by point p and
// property t: points 1..9 the pull rows, 10 the origin, 11..19 the push rows.
struct LsTable {
  Arr2<double, MAX_LS_TABLE_POINTS, MAX_LS_TABLE_PROPERTIES> top_movement;  // head movement, (p, t)
  Arr2<double, MAX_LS_TABLE_POINTS, MAX_LS_TABLE_PROPERTIES> top_load;      // head load, (p, t)
  Arr2<double, MAX_LS_TABLE_POINTS, MAX_LS_TABLE_PROPERTIES> tip_movement;  // tip movement, (p, t)
  Arr2<double, MAX_LS_TABLE_POINTS, MAX_LS_TABLE_PROPERTIES> tip_load;      // tip load, (p, t)
};
inline LsTable ls_table;

// Number of points of every curve of ls_table (19).
inline int ls_table_count;

// Rows of the last load-settlement (or torque-rotation) march, in the order
// of the tip movements, always positive.
struct LsScratch {
  Arr1<double, MAX_LS_SCRATCH_ROWS> ls_top_load;       // head load (head torque) of row r
  Arr1<double, MAX_LS_SCRATCH_ROWS> ls_top_movement;   // head movement (head rotation) of row r
  int ls_count;                                        // number of rows (9)
};
inline LsScratch ls_scratch;

// The one working set of t-z curves, rebuilt by every axial or torsional
// curve build (the set of one pile property replaces that of the previous
// one). Curve c: soil-model code, depth (on the soil axis while the curves
// are formed, below the pile head once a march places them), ultimate unit
// side friction, friction angle in degrees, and its points (i, c): unit side
// resistance t and movement z, point 1 at (0, 0).
struct TzCurveSet {
  int ncurves;                                           // 3 x NLAYERS + 2 axial, 3 x NLAYERS torsional
  Arr1<int, MAX_TZ_CURVES> tz_code;                      // soil-model code of the curve's layer
  Arr1<double, MAX_TZ_CURVES> tz_depth;                  // depth of the curve
  Arr1<double, MAX_TZ_CURVES> tmax;                      // ultimate unit side friction (a stress)
  Arr1<double, MAX_TZ_CURVES> tz_phi;                    // friction angle, degrees
  Arr1<int, MAX_TZ_CURVES> curve_no;                     // the curve's own number c
  Arr1<int, MAX_TZ_CURVES> npoints;                      // point count (10)
  Arr2<double, MAX_TZ_POINTS, MAX_TZ_CURVES> tz_t;       // unit side resistance of point i, (i, c)
  Arr2<double, MAX_TZ_POINTS, MAX_TZ_CURVES> tz_z;       // movement of point i, (i, c)
};
inline TzCurveSet tz_curve_set;

// The tip curve of the pile property built last: tip load q against tip
// movement w, point 1 at (0, 0), and its ultimate tip load.
struct QwCurve {
  Arr1<double, MAX_TZ_POINTS> qw_q;   // tip load (a force)
  Arr1<double, MAX_TZ_POINTS> qw_w;   // tip movement
  int count;                          // point count (10)
  double qmax;                        // ultimate tip load
};
inline QwCurve qw_curve;

// Diameters and tip area of the pile property built last. Every build sets
// d_shaft at its start.
struct AxialShaft {
  double d_shaft;   // top diameter of section 1: the t-z shapes, the side transfer, three tip shapes
  double d_tip;     // diameter used by the driven clay tip curve
  double a_tip;     // tip area of the tip curve (1.0E-4 for a pull curve)
};
inline AxialShaft axial_shaft;

// Unit labels of the printed curve tables: a length, a length, a force and
// a stress ("IN.", "IN.", "LBS", "PSI" English, " M.", " M.", "KN.", "KPA"
// otherwise).
inline Arr1<Text<3>, 4> curve_unit_labels;

// Axial (E x AREA) or torsional (GJ) rigidity along the pile property built
// last: two points per section, at its top and at its bottom, coordinates
// measured from the pile head.
struct RigidityTable {
  int npoints;                                    // 2 x NSECT
  Arr1<double, MAX_RIGIDITY_POINTS> coord;        // distance below the head
  Arr1<double, MAX_RIGIDITY_POINTS> rigidity;     // E x AREA, or GJ
};
inline RigidityTable ae_table;

// Points of the p-y curve a generator stored for the export, point i in element i.
struct PyCurveBuffer {
  Arr1<double, MAX_PY_CURVE_POINTS> y;   // deflection y x YM
  Arr1<double, MAX_PY_CURVE_POINTS> p;   // resistance p x PM
};
inline PyCurveBuffer py_curve_buffer;

}  // namespace orven
