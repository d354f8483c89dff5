#pragma once
// Section properties along the pile and soil properties along depth.
//
// The section lookups take a pile property and a node coordinate x, measure
// the depth from the head of the current pile and return the value of the
// section there, linear from its top to its bottom value for the tapered
// quantities. They change nothing but the sentinel section.

namespace orven {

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
// Nominal moment capacity.
double section_mn_at(int prop, double x);
// Nominal shear capacity.
double section_vn_at(int prop, double x);

// Soil properties along depth, x a coordinate on the vertical axis of the
// node coordinates. A lookup that finds x beyond the last point writes its
// warning, stores its code in status (22 unit weight, 23 strength, 24
// friction angle) and returns 0.0; it never clears a code.
double soil_e50_at(double x);                     // E50 (krm for rock), point lookup
double soil_phi_at(double x, int& status);        // friction angle, radians, point lookup
double soil_strength_at(double x, int& status);   // strength, point lookup (lower layer at an interface)
double avg_unit_weight(double x, int& status);    // average effective unit weight from the top of layer 1 to x

// Subgrade modulus k of the soil table at coordinate x for the pile solvers'
// initial spring estimate: 0.0 above the first depth; 13575.0 in SI units,
// else 50.0, when |k| <= 1.0E-4.
double soil_k_default_at(double x);

}  // namespace orven
