#pragma once
// Working pile-group, pile-property and section tables, built by the input
// echo from the input tables and read by the soil curves and the solvers.
// Row NPILES + 1 of the per-group tables is the embedded cap.

#include "core/tables/index.h"
#include "core/tables/sizes.h"

namespace orven {

// One row of pile_table. Angles are radians after the echo, except ALPHA of
// a planar group, which keeps the batter angle in degrees as read.
struct PileGroup {
  double vert;             // head coordinate X used by the solutions and lookups
  double hor;              // head coordinate Y of a planar group
  double slope;            // batter angle of a planar group, radians
  double no_of_pile;       // number of identical piles in the group (1.0 spatial)
  double cor_x;            // head coordinate X as read
  double cor_y;            // head coordinate Y as read
  double cor_z;            // head coordinate Z (spatial)
  double gamma;            // third orientation angle (0.0)
  double beta;             // inclination of the pile axis above the horizontal
  double alpha;            // batter direction in the horizontal plane (planar: SLOPE in degrees)
  double spring;           // rotational head spring, first bending direction (SPy in a spatial run)
  double sp_z;             // rotational head spring, second bending direction
  double fact_axial_load;  // factor on the axial head force
  double ground;           // vertical distance from the head down to the ground surface
  int pile_prop;           // pile property, index of pile_types and section_table
  int ls_curve;            // load-settlement curve: > 0 user curve, <= 0 generated curve of -value
  int py_curve;            // set of user p-y curves (> 0 uses them)
  int tr_curve;            // torque-rotation curve: > 0 user curve, <= 0 generated curve of -value
  int rfl_set;             // set of reduction factors along depth
};

inline Arr1<PileGroup, MAX_WORK_GROUPS> pile_table;

// Number of pile groups of the run (the embedded cap is row npiles + 1).
inline int npiles;

// Head connection per group g and bending direction d (1 local y, 2 local z):
// 1 pinned, 2 fixed, 3 rotational spring.
inline Arr2<int, MAX_WORK_GROUPS, 2> head_fixity;

// Planar groups: centre distance between neighbouring piles of the group's row.
inline Arr1<double, MAX_WORK_GROUPS> group_spacing;

// The embedded cap treated as a short pile.
struct CapPileGeometry {
  double head_x;      // head coordinate X of the cap element (the cap node layout stores it again)
  double thickness;   // cap thickness over which the cap element is divided
};
inline CapPileGeometry cap_pile_geometry;

// p- and y-multipliers for closely spaced piles, per group; 1.0 unless
// computed or given (the entry routine sets them to 1.0 at every start).
struct GroupRf {
  Arr1<double, MAX_WORK_GROUPS> pm;    // p-multiplier applied by the p-y generators
  Arr1<double, MAX_WORK_GROUPS> ym;    // y-multiplier applied by the p-y generators
  Arr1<double, MAX_WORK_GROUPS> pmz;   // p-multiplier for movement along Z
  Arr1<double, MAX_WORK_GROUPS> ymz;   // y-multiplier for movement along Z
  Arr1<double, MAX_WORK_GROUPS> pmy;   // p-multiplier for movement along Y, kept apart for the combination
  Arr1<double, MAX_WORK_GROUPS> ymy;   // y-multiplier for movement along Y, kept apart for the combination
};
inline GroupRf group_rf;

// One row of pile_types.
struct PileType {
  double length;            // pile length
  double increment_length;  // length / increments, set by the node layouts
  double reserved;          // reserved real, 0.0
  int increments;           // number of increments N (at most 100)
  int nsect;                // number of sections along the pile (at most 20)
  int pile_type;            // 1 driven pile, 2 drilled shaft
};

inline Arr1<PileType, MAX_WORK_PROPERTIES> pile_types;

// Number of pile properties of the run.
inline int nprop;

// Smallest number of increments over the pile properties.
inline int type1_increments;

// One section of a pile property. Depths along the pile from its head; the
// "top" values hold at FROM, the "bottom" values at TO.
struct Section {
  double from;          // top of the section
  double to;            // bottom of the section
  double ei_z_top;      // E x Iz at the top: bending in the local x-y plane (about z)
  double ei_y_top;      // E x Iy at the top: bending in the local x-z plane (about y)
  double diam_top;      // diameter at the top
  double area_top;      // area at the top
  double iz_top;        // Iz at the top (the moment of inertia of a planar run)
  double iy_top;        // Iy at the top
  double gj_top;        // torsional rigidity GJ at the top
  double mn_top;        // nominal moment capacity at the top
  double vn_top;        // nominal shear capacity at the top
  double ei_z_bot;      // E x Iz at the bottom
  double ei_y_bot;      // E x Iy at the bottom
  double diam_bot;      // diameter at the bottom
  double area_bot;      // area at the bottom
  double iz_bot;        // Iz at the bottom
  double iy_bot;        // Iy at the bottom
  double gj_bot;        // GJ at the bottom
  double stress_depth;  // stress depth of a non-circular section (not filled by the input stage)
  double stress_width;  // stress width of a non-circular section (not filled by the input stage)
  int section_type;     // cross-section type code (not filled by the input stage)
  double mn_bot;        // nominal moment capacity at the bottom
  double vn_bot;        // nominal shear capacity at the bottom
};

// Per property t and section s. Section NSECT + 1 is a sentinel that the
// lookups write (FROM := 1.2 x pile length, top rigidity := that of NSECT).
inline Arr2<Section, MAX_WORK_PROPERTIES, SECTION_ROWS_WITH_SENTINEL> section_table;

// Companion of section_table, per property t and section s, as read.
struct SectionEiSet {
  int set_nlei_y;   // moment-curvature set for the first bending direction
  int set_nlei_z;   // moment-curvature set for the second bending direction
  int cross_sect;   // cross section of the section
  double e;         // modulus of elasticity
};
inline Arr2<SectionEiSet, MAX_WORK_PROPERTIES, MAX_PROPERTY_SECTIONS> section_eiset;

}  // namespace orven
