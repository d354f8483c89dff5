#pragma once
// Section properties along the pile and soil properties along depth.
//
// The section lookups take a pile property and a node coordinate x, measure
// the depth from the head of the current pile (x - VERT of current_pile) and
// return the value of the section there, linear from its top to its bottom
// value for the tapered quantities. They change nothing but the sentinel
// section: FROM(prop, NSECT + 1) := 1.2 x pile length at every call.
//
// The soil lookups take a coordinate x on the vertical axis of the node
// coordinates and read soil_curve_table (two points per layer, its top and
// its bottom). Three of them store a status code when x lies below the last
// point of their curve and write a warning to the report and the run log;
// they never clear a code already in the word.

#include <span>

namespace orven {

// ---- Sections, searched by TO with the ends held ---------------------------

// Cross-section type code: below 2 the stresses use the diameter.
int section_kind_at(int prop, double x);
// Diameter (a result below 1.0E-5 becomes the top diameter of the last section).
double section_diameter_at(int prop, double x);
// Stress depth of the section.
double section_height_at(int prop, double x);
// Stress width of the section.
double section_width_at(int prop, double x);
// Moment of inertia Iz (the moment of inertia of a planar run).
double section_iz_at(int prop, double x);
// Moment of inertia Iy.
double section_iy_at(int prop, double x);
// Area.
double section_area_at(int prop, double x);
// Torsional rigidity GJ.
double section_gj_at(int prop, double x);
// Nominal moment capacity.
double section_mn_at(int prop, double x);
// Nominal shear capacity.
double section_vn_at(int prop, double x);

// ---- Sections, searched by the next section's FROM (no interpolation) ------

// Modulus of elasticity E of the section.
double section_e_at(int prop, double x);
// Moment-curvature set of the section for the first bending direction.
int section_eiset_y_at(int prop, double x);
// Moment-curvature set of the section for the second bending direction.
int section_eiset_z_at(int prop, double x);

// ---- Soil, point values ----------------------------------------------------

// Subgrade modulus k (linear between points; the mean at an interface).
double soil_k_at(double x);
// Rock mass modulus Er.
double soil_er_at(double x);
// Strain E50, or krm of rock.
double soil_e50_at(double x);
// RQD (%).
double soil_rqd_at(double x);
// Friction angle (radians); below the last point: warning, status 24, 0.0.
double soil_phi_at(double x, int& status);
// Strength (the lower layer's value at an interface); below the last point:
// warning, status 23, 0.0.
double soil_strength_at(double x, int& status);

// Subgrade modulus k of the soil table at coordinate x for the pile solvers'
// initial spring estimate: 0.0 above the first depth; 13575.0 in SI units,
// else 50.0, when |k| <= 1.0E-4.
double soil_k_default_at(double x);

// ---- Soil, averages from the top of the first layer -------------------------

// The ground surface of the soil profile: the top of the first layer, as the
// soil echo prints it. Overburden depths are measured from it, so that a
// model gives the same results wherever the origin of X lies.
double ground_surface();

// Average effective unit weight from LAYER_TOP(1) to x; below the last point
// of the unit-weight curve: warning, status 22, 0.0.
double avg_unit_weight(double x, int& status);
// Average strength from LAYER_TOP(1) to x; below the last point: warning
// (report only, no status), 0.0.
double avg_strength(double x);

// The number of warnings the soil lookups have written (a count that only
// grows): a caller can tell whether a lookup it made wrote one.
long soil_lookup_warnings();

// ---- Coefficients against depth over diameter -------------------------------
// x is GROUND_LEVEL plus a depth below the ground. The diameter is that of
// py_property at x below the ground surface (at coordinate x when the
// ground surface lies at X = 0); the depth ratio is (x - GROUND_LEVEL) /
// diameter.

// Coefficient As of stiff clay with free water.
double clay_as_at(double x);
// Coefficient Ac of stiff clay with free water.
double clay_ac_at(double x);
// One of the sand coefficient tables (ten values over the abscissas of
// sand_xb_table) at the depth ratio of x, linear, the end segments extended.
double sand_coeff_at(double x, std::span<const double, 10> table);

}  // namespace orven
