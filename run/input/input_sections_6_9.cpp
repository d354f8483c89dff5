// Input data file: sections 6 to 9 (pile groups, pile properties, cross
// sections, soil layers).

#include <cmath>
#include <span>
#include <string>

#include "run/input/input_records.h"
#include "run/input/input_sections.h"
#include "core/numbers.h"
#include "core/status_codes.h"
#include "core/tables/input_control.h"
#include "core/tables/pile_input.h"
#include "core/tables/soil_input.h"

namespace orven::input {
namespace {

std::span<double> reals(double& first, int n) { return std::span<double>(&first, n); }

// The soil modulus is divided by a group's y-multiplier wherever the input
// value is in force: every reduction-factor mode but the estimates of modes
// 1 and 3 (which replace it by 1.0); along Z only where the spatial cap
// solver combines the two directions (modes 2 and above but 3). A negative
// multiplier keeps its formula; 0, and a magnitude whose reciprocal
// overflows, leave no finite modulus.
void check_y_factor(int g, const char* name, double y_factor, bool in_force) {
  if (finite_reciprocal(y_factor) || !in_force) return;
  fault(STATUS_INPUT_BAD_VALUE,
        numbered("GROUP", g, name) + " " + divisor_text(y_factor) +
            " DIVIDES THE SOIL MODULUS (REDUCTION-FACTOR MODE " + std::to_string(rf_mode) +
            " USES THE INPUT FACTORS)");
}

bool input_factors_in_force() { return rf_mode != 1 && rf_mode != 3; }

// A head connection is pinned (1), fixed (2) or a rotational spring (3):
// the pile solutions, the equivalent stiffness and TABLE D know no other.
void check_connection(int g, const char* name, int code) {
  check_range(numbered("GROUP", g, std::string("RECORD 1 ") + name), code, 1, 3);
}

// A pile's length must be above 0, and its increment length h = LENGTH / INC
// must keep the pile equations finite: they divide by h squared and multiply
// by h to the fourth power. Only the piles of a property that a pile group
// (read before the properties) uses are solved.
void check_pile_length(int t, double length, int inc) {
  if (!property_used_by_a_group(t)) return;
  const std::string what = numbered("PILE PROPERTY", t, "LENGTH");
  if (!(length > 0.0)) fault(STATUS_INPUT_BAD_VALUE, what + " IS NOT ABOVE 0");
  const double h = length / inc;
  const double h2 = h * h;
  if (!finite_reciprocal(h2) || !std::isfinite(h2 * h2)) {
    fault(STATUS_INPUT_BAD_VALUE,
          what + " / INC " + std::to_string(inc) +
              " (THE INCREMENT LENGTH) LIES OUTSIDE ABOUT 7.5E-155 TO 1.1E+77: THE PILE "
              "EQUATIONS DIVIDE BY ITS SQUARE AND MULTIPLY BY ITS FOURTH POWER");
  }
}

void read_pile_groups() {
  begin_section(6, "PILE GROUPS");
  read_header();
  // The analysis type, checked in section 1, decides the records per group.
  int n = analysis_type == 2 ? group_count_2d : group_count_3d;
  read_items("THE NUMBER OF PILE GROUPS", n);
  checked_count("NUMBER OF PILE GROUPS", n, MAX_INPUT_GROUPS);
  // The passive resistance of the cap's sides by the equivalent lateral load
  // (lateral model 0; planar, cap option 1) takes the cap's level from the
  // last pile group: without one there is no cap to resist.
  const bool side_load = analysis_type == 2 ? cap_passive_option == 1
                                            : cap_passive_option > 0 && cap_side_model == 0;
  if (n == 0 && side_load)
    fault(STATUS_INPUT_BAD_VALUE,
          "NO PILE GROUP, WHILE CAP OPTION " + std::to_string(cap_passive_option) +
              " (SECTION 1, ITEM 3) ASKS FOR THE PASSIVE RESISTANCE OF AN EMBEDDED CAP, "
              "WHOSE LEVEL IS THAT OF THE LAST PILE GROUP");
  if (analysis_type == 2) {
    group_count_2d = n;
    for (int g = 1; g <= n; ++g) {
      GroupInput2D& p = group_input_2d(g);
      read_items(numbered("GROUP", g, "RECORD 1 (6 INTEGERS)"), p.connect, p.no_of_pile,
                 p.pile_prop, p.py_curve, p.ls_curve, p.rfl_set);
      check_connection(g, "CONNECT", p.connect);
      read_items(numbered("GROUP", g, "RECORD 2 (SPRING, SPACING, FACTORS)"), p.spring,
                 p.spacing, p.p_factor, p.y_factor, p.fact_axial_load);
      check_y_factor(g, "Y-FACTOR", p.y_factor, input_factors_in_force());
      read_items(numbered("GROUP", g, "RECORD 3 (VERT, HOR, SLOPE, GROUND)"), p.vert, p.hor,
                 p.slope, p.ground);
    }
  } else {
    group_count_3d = n;
    for (int g = 1; g <= n; ++g) {
      GroupInput3D& p = group_input_3d(g);
      read_items(numbered("GROUP", g, "RECORD 1 (8 INTEGERS)"), p.connecty, p.connectz,
                 p.pile_prop, p.py_curve, p.ls_curve, p.tr_curve, p.rfl_set, p.unused);
      check_connection(g, "CONNECTY", p.connecty);
      check_connection(g, "CONNECTZ", p.connectz);
      read_items(numbered("GROUP", g, "RECORD 2 (SPRINGS, FACTORS)"), p.sp_y, p.sp_z,
                 p.p_factor_y, p.y_factor_y, p.p_factor_z, p.y_factor_z, p.fact_ax_ld);
      check_y_factor(g, "Y-FACTOR ALONG Y", p.y_factor_y, input_factors_in_force());
      check_y_factor(g, "Y-FACTOR ALONG Z", p.y_factor_z, rf_mode > 0 && input_factors_in_force());
      read_items(numbered("GROUP", g, "RECORD 3 (CORX, CORY, CORZ, ALPHA, BETA, GROUND)"),
                 p.cor_x, p.cor_y, p.cor_z, p.alpha, p.beta, p.ground);
    }
  }
}

void read_pile_properties() {
  begin_section(7, "PILE PROPERTIES");
  read_header();
  int n = property_count;
  read_items("THE NUMBER OF PILE PROPERTIES", n);
  checked_count("NUMBER OF PILE PROPERTIES", n, MAX_INPUT_PROPERTIES);
  property_count = n;
  for (int t = 1; t <= n; ++t) {
    PropertyInput& p = property_input(t);
    int unused = p.unused, nsect = p.nsect;
    read_items(numbered("PILE PROPERTY", t, "RECORD 1 (NUMBER OF SECTIONS)"), unused, nsect);
    checked_count(numbered("NUMBER OF SECTIONS OF PILE PROPERTY", t), nsect,
                  MAX_PROPERTY_SECTIONS);
    p.unused = unused;
    p.nsect = nsect;

    int inc = p.inc, pile_type = p.pile_type;
    double length = p.length;
    read_items(numbered("PILE PROPERTY", t, "RECORD 2 (INC, LENGTH, PILE TYPE)"), inc, length,
               pile_type);
    check_range(numbered("INCREMENTS OF PILE PROPERTY", t), inc, 1, MAX_INCREMENTS);
    check_pile_length(t, length, inc);
    p.inc = inc;
    p.length = length;
    p.pile_type = pile_type;
    p.zero_real = 0.0;

    for (int s = 1; s <= nsect; ++s) {
      PropertySection& x = property_sections(s, t);
      read_items(numbered("PILE PROPERTY", t, "SECTION " + std::to_string(s)), x.from, x.to,
                 x.cross_sect, x.e, x.set_nlei_y, x.set_nlei_z);
    }
  }
}

// The total stress along a pile divides by the area of each cross section
// a pile group uses, at the top and the bottom of the section (groups and
// properties are read before the cross sections). Such an area must be at
// least SMALLEST_RATIO_DIVISOR in magnitude (a subnormal area printed an
// infinite stress) or 0 all along the section, which the axial march meets
// where it divides by it: the march reads the area between the nodes, so
// at one end of a tapered section a 0 reaches only the stress, as NaN. The
// moments of inertia need no bound: one below 1.0E-10 is replaced by a
// solid circle's before any stress is formed. tapered_end names the end of
// a tapered section ("TOP", "BOTTOM"), or is null.
void check_stress_divisors(int c, int first, std::string_view record, const char* tapered_end) {
  const bool planar = analysis_type == 2;
  const double value = section_input(c).values(first + XS_AREA);
  // An area of 0 all along a section reaches the stress without a march
  // where the group's pile takes a user load-settlement curve (0/0 printed
  // NaN): refused there, and left to the march (68) elsewhere.
  const bool zero_along = value == 0.0 && !tapered_end;
  std::string what;
  if (value == 0.0 && tapered_end)
    what = std::string("AREA IS ZERO AT THE ") + tapered_end + " OF A TAPERED SECTION";
  else if (zero_along)
    what = "AREA IS ZERO";
  else if (value == 0.0 || std::fabs(value) >= SMALLEST_RATIO_DIVISOR)
    return;
  else
    what = "AREA " + real_text(value) + " (BELOW 1.0E-30 IN MAGNITUDE)";
  const int groups = planar ? group_count_2d : group_count_3d;
  const auto prop_of = [&](int g) { return planar ? group_input_2d(g).pile_prop : group_input_3d(g).pile_prop; };
  const auto ls_of = [&](int g) { return planar ? group_input_2d(g).ls_curve : group_input_3d(g).ls_curve; };
  // The march of property t's generated load-settlement curve, which a
  // group asks for by its own property (0) or by number (-t), meets the 0.
  const auto marched = [&](int t) {
    for (int g = 1; g <= groups; ++g)
      if ((ls_of(g) == 0 && prop_of(g) == t) || ls_of(g) == -t) return true;
    return false;
  };
  for (int g = 1; g <= groups; ++g) {
    const int t = prop_of(g);
    if (t < 1 || t > property_count) continue;
    if (zero_along && marched(t)) continue;
    for (int sec = 1; sec <= property_input(t).nsect; ++sec) {
      if (property_sections(sec, t).cross_sect != c) continue;
      // A node on the joint of two sections takes the section above, so
      // the top of a lower section that begins where the one above ends
      // is never read.
      if (first == 0 && tapered_end && sec > 1 &&
          property_sections(sec, t).from == property_sections(sec - 1, t).to)
        continue;
      fault(STATUS_INPUT_BAD_VALUE,
            numbered("CROSS SECTION", c, record) + " " + what + ": THE TOTAL STRESS ALONG " +
                numbered("PILE PROPERTY", t, "SECTION ") + std::to_string(sec) + " DIVIDES BY IT" +
                (zero_along ? " (PILE GROUP " + std::to_string(g) +
                                  " TAKES NO GENERATED LOAD-SETTLEMENT CURVE OF ITS PROPERTY, NO "
                                  "AXIAL MARCH MEETS IT)"
                            : std::string()));
    }
  }
}

void read_cross_sections() {
  begin_section(8, "CROSS SECTIONS");
  read_header();
  int n = cross_section_count;
  read_items("THE NUMBER OF CROSS SECTIONS", n);
  checked_count("NUMBER OF CROSS SECTIONS", n, MAX_CROSS_SECTIONS);
  cross_section_count = n;
  for (int c = 1; c <= n; ++c) {
    CrossSectionInput& x = section_input(c);
    auto rec_of = [c](std::string_view r) { return numbered("CROSS SECTION", c, r); };
    // The first two integers go into one word, so only the second remains.
    read_items(rec_of("RECORD 1 (3 INTEGERS)"), x.unused_word, x.unused_word, x.shape_type);
    read_items(rec_of("RECORD 2 (SECTION NAME)"), x.name);
    read_items(rec_of("RECORD 3 (TOP VALUES 1 TO 8)"), reals(x.values(1), 8));
    read_items(rec_of("RECORD 4 (TOP VALUES 9 TO 17, TAPER)"), reals(x.values(9), 9), x.taper);
    check_stress_divisors(c, 0, "RECORD 4", x.taper >= 1 ? "TOP" : nullptr);
    x.values(XS_LAST_BOTTOM) = 0.0;
    if (x.taper >= 1) {
      read_items(rec_of("RECORD 5 (BOTTOM VALUES 1 TO 8)"), reals(x.values(XS_BOTTOM + 1), 8));
      read_items(rec_of("RECORD 6 (BOTTOM VALUES 9 TO 18)"), reals(x.values(XS_BOTTOM + 9), 10));
      check_stress_divisors(c, XS_BOTTOM, "RECORD 6", "BOTTOM");
    } else {
      for (int v = 1; v <= XS_BOTTOM; ++v) x.values(XS_BOTTOM + v) = x.values(v);
    }
  }
}

void read_soil_layers() {
  begin_section(9, "SOIL LAYERS");
  read_header();
  int n = soil_layer_count;
  read_items("THE NUMBER OF SOIL LAYERS", n);
  checked_count("NUMBER OF SOIL LAYERS", n, MAX_INPUT_LAYERS);
  soil_layer_count = n;
  for (int l = 1; l <= n; ++l) {
    SoilLayerInput& x = soil_layer_input(l);
    auto rec_of = [l](std::string_view r) { return numbered("LAYER", l, r); };
    read_items(rec_of("RECORD 1 (SOIL MODEL)"), x.unused, x.soil_code);
    read_items(rec_of("RECORD 2 (TOP, BOTTOM)"), x.top, x.bottom);
    int rows = x.nrows, values = x.nvalues;
    read_items(rec_of("RECORD 3 (ROWS, VALUES PER ROW)"), rows, values);
    checked_count(numbered("NUMBER OF ROWS OF LAYER", l), rows, MAX_LAYER_ROWS);
    checked_count(numbered("NUMBER OF VALUES PER ROW OF LAYER", l), values, MAX_LAYER_VALUES);
    x.nrows = rows;
    x.nvalues = values;
    for (int r = 1; r <= rows; ++r) {
      std::string what = rec_of("ROW " + std::to_string(r));
      if (values > 0)
        read_items(what, reals(x.values(1, r), values));
      else
        skip_record(what);  // the row's record is read and left empty
    }
  }
}

}  // namespace

void read_sections_6_to_9() {
  read_pile_groups();
  read_pile_properties();
  read_cross_sections();
  check_reduction_factors();
  read_soil_layers();
}

}  // namespace orven::input
