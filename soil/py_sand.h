#pragma once
// The sand-type p-y criteria: sand (soil code 4) and sand using API criteria
// (soil code 8), with the pieces that silt (code 7) and the equivalent depth
// of layered profiles share with them. The generators themselves are
// declared in soil/py_dispatch.h.

#include <span>

namespace orven {

// Coefficients A and B of the sand curve over the ten depth ratios of
// sand_xb_table (0.0, 0.5 .. 3.0, 4.0, 5.0, 6.0), single-precision values
// widened to 64 bits.
extern const double SAND_A_STATIC[10];
extern const double SAND_B_STATIC[10];
extern const double SAND_A_CYCLIC[10];
extern const double SAND_B_CYCLIC[10];

// Stores the depth ratios of the coefficient tables in sand_xb_table.
void fill_sand_xb_table();

// Angles at friction angle phi (radians) into py_work: phi, alpha = phi/2,
// beta = pi/4 + phi/2 (with the shared PI) and K0.
void set_sand_angles(double phi, double k0);
// Earth-pressure coefficients into py_work from its angles:
// Ka = tan^2(pi/4 - phi/2), Kp = tan^2(beta).
void set_sand_pressure_coefficients();
// The same for a node of the p-y frame: formed from the angles and kept in
// ka and kp on a new node; on a node whose values are kept (n.hit), ka and
// kp put back into py_work instead.
struct PyNode;
void sand_pressure_coefficients(const PyNode& n, double& ka, double& kp);

// Wedge resistance PCT at depth z of the sand criterion, from the angles and
// coefficients in py_work.
double sand_wedge_resistance(double gamma, double z, double diameter);
// Flow-around resistance PCD at depth d of the sand criterion.
double sand_flow_resistance(double gamma, double d, double diameter);

// The parabola of a sand-type curve at criterion depth z, from the ultimate
// point (yu, pu), the point (ym, pm) and the initial line k z y: the slope m
// of the straight part between the two points, the exponent n and factor c
// of the parabola p = c y^(1/n) through (ym, pm), and the deflection yk where
// it meets the line; at z <= 0 no parabola (m = n = c = 0) and yk = 2 D.
struct SandParabola {
  double m, n, c, yk;
};
SandParabola sand_parabola(double z, double pu, double pm, double yu, double ym, double kz, double diameter);

// Whether soil layer L ends more than 1.0E-8 above the ground surface (the
// top of layer 1): silt and API sand then take a lower layer's depth from
// the ground surface, not from the equivalent depth. Measured from the
// ground surface, not from X = 0, so that the rule moves with the soil.
bool layer_bottom_above_ground(int layer);

// The 17 default deflections of a sand-type curve: 0 to ym in 12 equal
// steps (each the previous plus ym / 12), then yu, yu + D, yu + 2 D, yu + 3 D.
void sand_default_points(double ym, double yu, double diameter, double (&y)[17]);

// The sand and API sand generators as a fresh load of the library holds them.
void reset_py_sand_state();

}  // namespace orven
