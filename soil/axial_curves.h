#pragma once

#include <string>
#include <string_view>
// t-z and q-w load-transfer curves of a pile property, and the pieces that
// the load-settlement march, the axial load profile, the torque-rotation
// curves, the unit-resistance estimate and the curve export share.
//
// The curves live in the working tables of core/tables/curves.h
// (tz_curve_set, qw_curve, axial_shaft, ae_table, curve_unit_labels). A
// status argument is the caller's status word: a data fault stores its code
// there (never clears one), and a build stops at once when a lookup it
// calls has stored a code.

namespace orven {

// ---- Lookups of the input curves against depth ----------------------------
// Ultimate unit side friction, ultimate unit tip resistance and friction
// angle (radians) at coordinate x on the soil axis: linear on the soil
// points (a depth above the first point extrapolates the first segment),
// the mean of the two values at a layer interface, the last value at the
// last depth exactly; beyond it a warning, status 25, 26 or 27 and 0.0.
double side_friction_at(double x, int& status);
double tip_resistance_at(double x, int& status);
double bphi_at(double x, int& status);

// The unit labels of the printed curve tables for a units code.
void set_curve_units(int units);

// ---- t-z shapes -----------------------------------------------------------
// Each fills points 1 .. 10 of curve c from tmax(c), tz_phi(c) and d_shaft.
void tz_clay_driven(int c);
void tz_sand_driven(int c);
void tz_clay_drilled(int c);
void tz_sand_drilled(int c);
void tz_user_layer_driven(int c);

enum class TzShape { clay_driven, sand_driven, clay_drilled, sand_drilled, user_layer_driven, none };

// The shape of a curve by soil-model code, pile type (2 drilled shaft, any
// other value driven pile) and friction angle in degrees. A code-5 layer of
// a drilled shaft with a friction angle of exactly 1.0 degree matches no
// shape (none); codes the table does not name take the clay shapes.
TzShape tz_shape_of(int code, int pile_type, double phi_deg);

// Fills curve c with its shape; a curve that matches no shape takes the
// drilled clay shape, so that no curve keeps the points of an earlier build.
void fill_tz_shape(int c, int pile_type);

// ---- Estimate rules of the ultimate unit side friction ---------------------
// Both take x on the soil axis and measure the overburden depth from the
// ground surface (ground_surface()), so the estimates move with the soil.
// The estimate for a driven pile at x: may change x (a point less than
// 1.0E-10 below the ground surface is taken 1.0 below it), which the caller
// then uses for the rest of the curve. A code that no rule names keeps
// input_value.
double driven_side_estimate(int code, double& x, double input_value, int& status);
// The estimate for a drilled shaft at x (unchanged); the depth in feet of
// the sand rule is the depth below the ground surface too.
double drilled_side_estimate(int code, double x, double input_value, int& status);

// ---- Tip curve -------------------------------------------------------------
// Soil-model code at the tip coordinate x: the first layer with x above its
// bottom, the last layer when there is none.
int tip_layer_code(double x);

// Bearing factor Nq of the tip curve for a friction angle in radians.
double tip_bearing_factor(double phi);

struct TipCurveInput {
  int pile_type;              // 2 drilled shaft, any other value driven pile
  double x;                   // tip coordinate on the soil axis
  int code;                   // tip soil-model code (before the cohesive-tip rule)
  double sand_exponent_phi;   // friction angle (degrees) that sets the driven sand exponent
  double seventh_sand_ratio;  // seventh Q / QMAX ratio of the drilled sand-type table
};

// Forms qw_curve from d_shaft, d_tip and a_tip of axial_shaft: ultimate tip
// load from the input or the estimate rules, then the shape of the tip
// code and pile type. A driven clay-type tip with a zero E50 stores 32, with
// a zero ultimate tip load 33, each with its warning.
void form_tip_curve(const TipCurveInput& tip, int& status);

// ---- Pieces shared by the marches -------------------------------------------
// d_shaft := the top diameter of section 1 of prop. Every build calls it
// first, so that no build uses the diameter of the property built before.
void set_shaft_diameter(int prop);

// "PILE PROPERTY n", the start of the marches' fault messages.
std::string property_text(int prop);

// The start of the load-settlement and torque-rotation marches: the curve
// labels of units_code, then d_shaft of prop. A property without sections,
// or whose top diameter of section 1 is not above 0, stores the bad-value
// status with its message (curve_name says which curve is not built) and
// gives false.
bool start_shaft_march(int prop, int units_code, std::string_view curve_name, int& status);

// The refusal of a curve of prop (curve_name as start_shaft_march takes it)
// that leaves the range of the numbers: the bad-value status and its message.
void refuse_non_finite_curve(int prop, std::string_view curve_name, int& status);

// Tip movements of both marches, inches.
constexpr int MARCH_ROWS = 9;
constexpr float TIP_MOVEMENTS_IN[MARCH_ROWS] = {0.0001f, 0.001f, 0.005f, 0.01f, 0.05f,
                                                0.1f,    0.5f,   1.0f,   2.0f};

// True when the t-z curves of tz_curve_set, as a table prints them (the
// unit resistance times radius and the movement over it when radius > 0),
// are finite numbers; the same for the tip curve qw_curve. A curve that is
// not finite is refused before any of it is written.
bool tz_curves_finite(double radius);
bool tip_curve_finite();

// Steps of the axial set of prop on the soil axis: curve depths and codes
// (two surface curves, both at the ground surface, the top of layer 1, and
// three per layer), then form_tz_curve_values with two surface curves.
void form_axial_tz_curves(int prop, int& status);

// For curves 1 .. ncurves whose depths and codes are set: the ultimate unit
// side friction from the input or the estimate rules of prop's pile type,
// 1.0E-6 for the first surface_curves curves, the friction angle and the
// shape.
void form_tz_curve_values(int prop, int surface_curves, int& status);

// Moves every curve depth from the soil axis to a distance below a head at
// coordinate head_x.
void place_below_head(double head_x);

// The tip curve of an axial build of prop at tip coordinate tip_x: the tip
// layer's code, the friction angle of the last t-z curve for the driven sand
// exponent, and the given seventh drilled sand ratio.
TipCurveInput axial_tip_input(int prop, double tip_x, double seventh_sand_ratio);

// Head coordinate that places the curves of a pile property: the VERT of
// the first pile group that uses it (0.0 when none does).
double head_coordinate(int prop);

// Builds ae_table for property prop: E x AREA of every section (torsional
// false) or its GJ (torsional true), top and bottom.
void form_rigidity_table(int prop, bool torsional);

// ae_table at a distance x below the head: linear between the points that
// bracket x, the last value beyond the last point.
double rigidity_at(double x);

// Unit side resistance at a distance x below the head and a movement w from
// the curves of tz_curve_set (linear between curves by depth, each curve
// linear in movement and holding its last value beyond its last point).
double side_resistance_at(double x, double w);

// Tip load of qw_curve at a tip movement w (the last segment extended).
double tip_load_at(double w);

// ---- The builds of the pile solutions ---------------------------------------
// Rebuilds the t-z curves of pile property prop without printing; value is
// not read. Lookup faults store their codes (22 to 27).
void build_tz_curves(int prop, double value, int& status);

// Rebuilds the q-w tip curve of pile property prop without printing (a pull
// curve, with a tip area of 1.0E-4, when head_movement < 0), places the t-z
// curves below the pile head and builds the axial rigidity table. A zero
// E50 or cohesion of a driven clay tip stores 32 or 33 in status.
void build_qw_curve(int prop, double head_movement, int& status);

}  // namespace orven
