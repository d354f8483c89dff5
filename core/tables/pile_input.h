#pragma once
// Input tables of the pile groups (section 6), the pile properties with
// their sections along the pile (section 7) and the cross sections
// (section 8). The input echo copies them into the working tables.

#include "core/tables/index.h"
#include "core/tables/input_control.h"
#include "core/tables/sizes.h"

namespace orven {

constexpr int MAX_INPUT_GROUPS = 2000;
constexpr int MAX_INPUT_PROPERTIES = 50;
constexpr int MAX_CROSS_SECTIONS = 100;
// MAX_PROPERTY_SECTIONS (sections along one pile property) and
// MAX_INCREMENTS (increments of a pile or of the cap element): sizes.h.

// GROUP_INPUT_2D, one row per planar pile group.
struct GroupInput2D {
  int connect;     // 1 PIN, 2 FIX, 3 RES (rotational spring)
  int no_of_pile;  // identical piles in the group
  int pile_prop;
  int py_curve;    // set of user p-y curves (section 11)
  int ls_curve;    // user load-settlement curve (section 12); 0 generated
  int rfl_set;     // set of reduction factors along depth (section 15)
  double spring;   // rotational head spring (RES)
  double spacing;  // pile spacing, for the spacing reduction factors
  double p_factor;
  double y_factor;
  double fact_axial_load;
  double vert;     // head coordinates
  double hor;
  double slope;    // batter angle, degrees
  double ground;   // vertical distance from the head down to the ground surface
};

// GROUP_INPUT_3D, one row per spatial pile (each spatial group is one pile).
struct GroupInput3D {
  int connecty;    // head connection about the two bending directions
  int connectz;
  int pile_prop;
  int py_curve;
  int ls_curve;
  int tr_curve;    // user torque-rotation curve (section 13); 0 generated
  int rfl_set;
  int unused;
  double sp_y;     // rotational head springs
  double sp_z;
  double p_factor_y;
  double y_factor_y;
  double p_factor_z;
  double y_factor_z;
  double fact_ax_ld;
  double cor_x;    // head coordinates, X vertical
  double cor_y;
  double cor_z;
  double alpha;    // orientation angles, degrees
  double beta;
  double ground;
};

inline int group_count_2d;
inline Arr1<GroupInput2D, MAX_INPUT_GROUPS> group_input_2d;
inline int group_count_3d;
inline Arr1<GroupInput3D, MAX_INPUT_GROUPS> group_input_3d;

// The pile groups of the input, in the table that the analysis type of
// section 1 fills (2 planar, any other value spatial), and the pile property
// that group g names.
inline int input_group_count() { return analysis_type == 2 ? group_count_2d : group_count_3d; }
inline int input_group_property(int g) {
  return analysis_type == 2 ? group_input_2d(g).pile_prop : group_input_3d(g).pile_prop;
}

// True when a pile group of the input names pile property t.
inline bool property_used_by_a_group(int t) {
  const int groups = input_group_count();
  for (int g = 1; g <= groups; ++g)
    if (input_group_property(g) == t) return true;
  return false;
}

// PROPERTY_INPUT, one row per pile property.
struct PropertyInput {
  int unused;
  int nsect;         // sections along the pile, 1 to 20 in use
  int inc;           // increments of the pile, 1 to 100
  double length;
  int pile_type;     // 1 driven pile, 2 drilled shaft
  double zero_real;  // set to 0.0 by the reader
};

// One section s of a pile property: its extent along the pile, its cross
// section (section 8), modulus and moment-curvature sets (section 14).
struct PropertySection {
  double from;
  double to;
  int cross_sect;
  double e;
  int set_nlei_y;
  int set_nlei_z;
};

inline int property_count;
inline Arr1<PropertyInput, MAX_INPUT_PROPERTIES> property_input;
inline Arr2<PropertySection, MAX_PROPERTY_SECTIONS, MAX_INPUT_PROPERTIES> property_sections;  // (s, t)

// SECTION_INPUT, one row per cross section: 18 values at the top, then the
// same 18 at the bottom (value k + XS_BOTTOM).
constexpr int XS_DIAM = 1;  // EQUIVALENT DIAMETER, or EXTERNAL DIAMETER of a circular pipe
constexpr int XS_INTERNAL_DIAM = 2;
constexpr int XS_EXTERNAL_WIDTH = 3;
constexpr int XS_EXTERNAL_DEPTH = 4;
constexpr int XS_INTERNAL_WIDTH = 5;
constexpr int XS_INTERNAL_DEPTH = 6;
constexpr int XS_FLANGE_THICKNESS = 7;
constexpr int XS_WEB_THICKNESS = 8;
constexpr int XS_SHEAR_MODULUS = 9;
constexpr int XS_AREA = 10;
constexpr int XS_IZ = 11;  // I in a planar analysis
constexpr int XS_IY = 12;
constexpr int XS_GJ = 14;
constexpr int XS_MN = 15;
constexpr int XS_VN = 16;
constexpr int XS_LAST_BOTTOM = 18;  // no input at the top (0.0); last bottom value of a tapered section
constexpr int XS_BOTTOM = 18;       // offset of the bottom values
constexpr int XS_VALUE_COUNT = 36;

struct CrossSectionInput {
  Text<80> name;
  int shape_type;   // 0 GENERAL, 1 CIRCULAR PIPE, 2 RECTANGULAR PIPE, 3 I, 4 H SECTION
  int taper;        // 1 or more: bottom values read
  int unused_word;  // the second of the first two integers of the record
  Arr1<double, XS_VALUE_COUNT> values;
};

inline int cross_section_count;
inline Arr1<CrossSectionInput, MAX_CROSS_SECTIONS> section_input;

}  // namespace orven
