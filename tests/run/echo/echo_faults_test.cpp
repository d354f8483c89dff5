// Input that the run cannot use, found by the echo: the references it uses
// as indices and the stiffness-estimation rows the run reads. A fault ends
// the echo with its status and a warning naming the item and the limit,
// nothing printed of the bad item or after it, and no analysis. Values that
// the switches leave unused, and the defined meanings of ranges and of set
// numbers of 0 or less, are accepted.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/status_codes.h"
#include "core/tables/tables.h"
#include "tests/run/echo/echo_test_support.h"

namespace orven {
namespace {

using namespace testing_echo;

// Three planar groups of property 1 by default, the Gth with 1.0 * G as its fourth argument (group
// 3's geometry row shows 3.00000 there). The sets text holds the single distributed-load set that
// the SET_Y and SET_Z rows report as "(1 TO 1)". There is one default load case.
Deck planar_deck(int groups = 3) {
  Deck d;
  for (int g = 1; g <= groups; ++g) d.groups.push_back(planar_group(2, 1, 0.0, 1.0 * g, 0.0));
  d.sets = "1\n2\n0.0 1.0\n10.0 1.0\n";
  d.cases = {CaseSetup{}};
  return d;
}

// Starts from planar_deck(0), so it keeps the set text and the one default case but has no planar
// groups. control_items(3) then makes the run spatial, and the loop adds spatial groups of
// property 1.
Deck spatial_deck(int groups = 3) {
  Deck d = planar_deck(0);
  d.items = control_items(3);
  for (int g = 1; g <= groups; ++g)
    d.groups.push_back(spatial_group(2, 2, 1, 0.0, 1.0 * g, 0.0, 0.0, 90.0));
  return d;
}

// A spatial deck whose cap is a plate (cap model 1 or 2), with the cases given.
Deck flexible_deck(int cap_model, std::vector<CaseSetup> cases) {
  Deck d = spatial_deck();
  // The whole control-item line is replaced, and its fourth value is the cap model. The planar row
  // near the end uses the same line with a 2 in place of the 3 and cap model 1, and it is
  // accepted.
  d.items = "1 3 0 " + std::to_string(cap_model) + " 0 0 0 0 0 0 0 0 0 0 0 0\n";
  // Cap records for the plate model: the plan and thickness row, then a second row.
  d.cap = "3.0 3.0 0.4\n0.0 0.0 2 2 2.5E7 0.2\n";
  d.cases = std::move(cases);
  return d;
}

// A case with a target search: one level row and the twelve parameters.
CaseSetup search_case(double basis, double dof, double iterations, int option = 12) {
  CaseSetup c;
  c.stiff_option = option;
  // The levels vector holds 13 rows: row 1 is the level, row 2 the basis, row 3 the degree of
  // freedom and row 11 the iteration limit. These are the row numbers the warnings quote. Thirteen
  // rows is also the least a stiffness option above 10 accepts.
  c.levels = {1.0, basis, dof, 0.1, 0.1, 0.1, 0.01, 0.01, 0.01, 5.0, iterations, 0.0, 0.0};
  return c;
}

// With rows = 3 the levels are 0.1, 0.2 and 0.3. Any row count can be built, which is what the
// faults on row counts 0, 5, 11 and 12 need.
CaseSetup levels_case(int option, int rows, int not_analysed = 0) {
  CaseSetup c;
  c.stiff_option = option;
  c.not_analysed = not_analysed;
  for (int r = 1; r <= rows; ++r) c.levels.push_back(0.1 * r);
  return c;
}

// Each entry is one distributed-load row. Going by the warnings, its third to fifth fields are
// INI_PILE, END_PILE and INC_PILE, the sixth is SET_Y and the eighth is SET_Z.
CaseSetup dist_case(const std::string& entry, int not_analysed = 0) {
  CaseSetup c;
  c.name = "DISTRIBUTED";
  c.dist = {entry};
  c.not_analysed = not_analysed;
  return c;
}

// Control items 5 to 16 with the user p-y switch (item 5), nonlinear
// rigidity (item 9) and reduction factors along depth (item 13).
std::string switches(int user_py, int nonlinear_ei, int depth_rf) {
  // Twelve values in all: user_py is the first (item 5), nonlinear_ei the fifth (item 9) and
  // depth_rf the ninth (item 13). The rest are 0.
  return std::to_string(user_py) + " 0 0 0 " + std::to_string(nonlinear_ei) + " 0 0 0 " +
         std::to_string(depth_rf) + " 0 0 0";
}

// A group of property 1 with the given P-Y CURVE and R-F-L SET.
std::string planar_group_refs(int py_curve, int rfl_set) {
  // The fourth value of the first row is the P-Y CURVE and the sixth the R-F-L SET. The head
  // geometry is fixed.
  return "2 1 1 " + std::to_string(py_curve) + " 0 " + std::to_string(rfl_set) +
         "\n0.0 36.0 0.8 0.9 1.0\n0.0 1.0 0.0 0.0\n";
}

// The spatial row has one more field, so the R-F-L SET comes seventh.
std::string spatial_group_refs(int py_curve, int rfl_set) {
  return "2 2 1 " + std::to_string(py_curve) + " 0 0 " + std::to_string(rfl_set) +
         " 0\n0.0 0.0 0.7 0.8 0.6 0.5 1.0\n0.0 1.0 0.0 0.0 90.0 0.0\n";
}

// A property of one section whose moment-curvature sets are set_y, set_z.
std::string property_mc(int set_y, int set_z) {
  // The "1" after "0" in the first line is the section count; compare the "0 0" property that has
  // no sections. The last two fields of the section row are SET NLEIy and SET NLEIz.
  return "0 1\n10 10.0 1\n0.0 10.0 1 2.0E8 " + std::to_string(set_y) + " " +
         std::to_string(set_z) + "\n";
}

// Sections 11, 14 and 15 with `sets` sets each (one curve or point apiece).
std::string user_py_sets(int sets) {
  // The header line and the set count are written even for sets = 0. That gives the "NONE IS
  // DEFINED" case: the section is read but holds nothing.
  std::string s = "S11\n" + std::to_string(sets) + "\n";
  for (int k = 1; k <= sets; ++k) s += "0 2\n0.0\n2\n0.0 0.0\n10.0 0.1\n30.0\n2\n0.0 0.0\n10.0 0.1\n";
  return s;
}

std::string mc_sets(int sets) {
  std::string s = "S14\n" + std::to_string(sets) + "\n";
  for (int k = 1; k <= sets; ++k) s += "0 1\n0.0\n2 2\n0.0 0.0\n100.0 0.01\n";
  return s;
}

std::string depth_rf_sets(int sets) {
  std::string s = "S15\n" + std::to_string(sets) + "\n";
  for (int k = 1; k <= sets; ++k) s += "0 2\n0.0 0.5 1.0\n10.0 1.0 1.0\n";
  return s;
}

// Three groups, the second with P-Y CURVE py and R-F-L SET rfl, with the
// given switches and optional sections.
Deck refs_deck(bool planar, int py, int rfl, const std::string& on, const std::string& optional) {
  // Only group 2 carries the references under test. Groups 1 and 3 name 0 for both, which means
  // none.
  Deck d = planar ? planar_deck(0) : spatial_deck(0);
  for (int g = 1; g <= 3; ++g) {
    const int p = g == 2 ? py : 0, r = g == 2 ? rfl : 0;
    d.groups.push_back(planar ? planar_group_refs(p, r) : spatial_group_refs(p, r));
  }
  // The `on` string supplies items 5 to 16, so the switch under test decides whether the reference
  // is used at all.
  d.items = control_items(planar ? 2 : 3, 1, 0, on);
  d.optional = optional;
  return d;
}

// Three groups of property 1 over the given properties, with nonlinear
// rigidity on (and `sets` moment-curvature sets) or off.
Deck mc_deck(bool planar, std::vector<std::string> properties, bool on, int sets) {
  // Uses the default three groups of property 1, so a property beyond the first is one no group
  // uses.
  Deck d = planar ? planar_deck() : spatial_deck();
  d.items = control_items(planar ? 2 : 3, 1, 0, switches(0, on ? 1 : 0, 0));
  d.properties = std::move(properties);
  // With the switch off, section 14 is not written at all, so any set number on the sections goes
  // unused.
  if (on) d.optional = mc_sets(sets);
  return d;
}

// Groups naming their load-settlement (and, spatial, torque-rotation)
// curves, head at X = vert.
std::string planar_group_curve(int prop, double vert, int ls) {
  // The fifth value of the group row is the L-S CURVE. A negative value names the generated curve
  // of that property, and 0 asks for the property's own generated curve. `vert` sets the head
  // position that the placement checks compare.
  return "2 1 " + std::to_string(prop) + " 0 " + std::to_string(ls) + " 0\n0.0 36.0 0.8 0.9 1.0\n" +
         std::to_string(vert) + " 1.0 0.0 0.0\n";
}

std::string spatial_group_curves(int prop, double vert, int ls, int tr) {
  return "2 2 " + std::to_string(prop) + " 0 " + std::to_string(ls) + " " + std::to_string(tr) +
         " 0 0\n0.0 0.0 0.7 0.8 0.6 0.5 1.0\n" + std::to_string(vert) + " 1.0 0.0 0.0 90.0 0.0\n";
}

// Groups over two properties with their heads where given; `user` reads one
// user load-settlement and one torque-rotation curve (sections 12, 13).
Deck heads_deck(bool planar, std::vector<std::string> groups, bool user = false,
                int axial_variation = 0) {
  // Both properties are identical. Only the groups' properties, heads and curve numbers differ
  // between rows.
  Deck d = planar ? planar_deck(0) : spatial_deck(0);
  d.groups = std::move(groups);
  d.properties = {property(10, 10.0), property(10, 10.0)};
  // A nonzero axial_variation makes the axial force vary along the piles of the first load case.
  // That brings the load-transfer curves into the head-level check.
  d.cases[0].axial_variation = axial_variation;
  if (user) {
    // Items 6 and 7 are set to 1: user load-settlement and user torque-rotation curves on.
    d.items = control_items(planar ? 2 : 3, 1, 0, "0 1 1 0 0 0 0 0 0 0 0 0");
    // Each section holds one curve of two points, symmetric about the origin.
    d.optional = "S12\n1\n0 2\n-100.0 -0.1\n100.0 0.1\nS13\n1\n0 2\n-100.0 -0.1\n100.0 0.1\n";
  }
  return d;
}

// These headings and the two table headings below serve as not_shown lines. A fault must stop the
// echo before the line is written.
const char* const GENERATED_LS = "     AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY ";
const char* const GENERATED_TR = "     TORQUE-ROTATION CURVES GENERATED INTERNALLY ";

const char* const TABLE_D = "     * TABLE D *   ARRANGEMENT OF PILE GROUPS";
const char* const TABLE_E = "     * TABLE E *   PILE GEOMETRY AND PROPERTIES ";

// One case of the table test. The deck is built inside the loop, so each row gets a fresh Deck.
struct FaultRow {
  const char* what;
  std::function<Deck()> deck;
  int status;             // 0: accepted
  // Matched as a substring of the warning, so a row may give only the tail of the full text.
  const char* message;    // the warning's text (faults)
  // Checked as a whole line followed by a newline. Rows that are accepted leave it empty and it is
  // not checked.
  const char* not_shown;  // a line of the bad item, or of what follows it
};

// Accepted rows sit beside the faults so that each limit is pinned from both sides.
const FaultRow ROWS[] = {
    // A group's pile property.
    {"group property above the properties",
     [] {
       Deck d = planar_deck();
       // Group 2 names property 2 while only one property is defined.
       d.groups[1] = planar_group(2, 2, 0.0, 0.0, 0.0);
       return d;
     },
     STATUS_INPUT_BAD_REFERENCE,
     "SECTION 6 (PILE GROUPS), GROUP 2: PILE PROP 2 NAMES NO PILE PROPERTY (1 TO 1)",
     "     * TABLE D *   ARRANGEMENT OF PILE GROUPS"},
    {"group property 0",
     [] {
       Deck d = spatial_deck();
       // Property 0 is refused like any other number outside 1 to the property count.
       d.groups[2] = spatial_group(2, 2, 0, 0, 0, 0, 0, 90);
       return d;
     },
     STATUS_INPUT_BAD_REFERENCE,
     "SECTION 6 (PILE GROUPS), GROUP 3: PILE PROP 0 NAMES NO PILE PROPERTY (1 TO 1)",
     "     * TABLE D *   ARRANGEMENT OF PILE GROUPS"},
    {"groups without properties",
     [] {
       Deck d = planar_deck(1);
       // With no properties the warning gives "NONE IS DEFINED" in place of a range.
       d.properties = {};
       return d;
     },
     STATUS_INPUT_BAD_REFERENCE,
     "SECTION 6 (PILE GROUPS), GROUP 1: PILE PROP 1 NAMES NO PILE PROPERTY (NONE IS DEFINED)",
     "     * TABLE D *   ARRANGEMENT OF PILE GROUPS"},
    // Every lookup along a pile needs one of its property's sections.
    {"group property without sections",
     [] {
       Deck d = spatial_deck(1);
       // The first line "0 0" gives the property no sections. That is refused as a bad value, not
       // a bad reference.
       d.properties = {"0 0\n10 10.0 1\n"};
       return d;
     },
     STATUS_INPUT_BAD_VALUE,
     "SECTION 6 (PILE GROUPS), GROUP 1: PILE PROP 1 HAS NO SECTIONS ALONG THE PILE (NSECT 0)",
     "     * TABLE D *   ARRANGEMENT OF PILE GROUPS"},
    // A group's set of user p-y curves, used for the whole pile when the
    // sets are read; 0 or less means none (code-5 layers are checked where
    // they use it).
    {"P-Y CURVE above the sets read",
     [] { return refs_deck(true, 2, 0, switches(1, 0, 0), user_py_sets(1)); },
     STATUS_INPUT_BAD_REFERENCE,
     "SECTION 6 (PILE GROUPS), GROUP 2: P-Y CURVE 2 NAMES NO SET OF USER P-Y CURVES (1 TO 1)",
     TABLE_D},
    {"P-Y CURVE with section 11 holding no sets, spatial",
     [] { return refs_deck(false, 1, 0, switches(1, 0, 0), user_py_sets(0)); },
     STATUS_INPUT_BAD_REFERENCE,
     "SECTION 6 (PILE GROUPS), GROUP 2: P-Y CURVE 1 NAMES NO SET OF USER P-Y CURVES (NONE IS "
     "DEFINED)",
     TABLE_D},
    {"P-Y CURVE above the sets, user p-y off",
     [] { return refs_deck(true, 2, 0, switches(0, 0, 0), ""); }, 0, "", ""},
    {"P-Y CURVE negative with one set: the generators serve the pile",
     [] { return refs_deck(false, -7, 0, switches(1, 0, 0), user_py_sets(1)); }, 0, "", ""},
    {"P-Y CURVE 2 of two sets",
     [] { return refs_deck(true, 2, 0, switches(1, 0, 0), user_py_sets(2)); }, 0, "", ""},
    // A group's set of reduction factors along depth.
    {"R-F-L SET above the sets read",
     [] { return refs_deck(true, 0, 3, switches(0, 0, 1), depth_rf_sets(2)); },
     STATUS_INPUT_BAD_REFERENCE,
     "SECTION 6 (PILE GROUPS), GROUP 2: R-F-L SET 3 NAMES NO SET OF REDUCTION FACTORS ALONG "
     "DEPTH (1 TO 2)",
     TABLE_D},
    {"R-F-L SET with section 15 holding no sets, spatial",
     [] { return refs_deck(false, 0, 1, switches(0, 0, 1), depth_rf_sets(0)); },
     STATUS_INPUT_BAD_REFERENCE,
     "SECTION 6 (PILE GROUPS), GROUP 2: R-F-L SET 1 NAMES NO SET OF REDUCTION FACTORS ALONG "
     "DEPTH (NONE IS DEFINED)",
     TABLE_D},
    {"R-F-L SET above the sets, depth factors off",
     [] { return refs_deck(true, 0, 3, switches(0, 0, 0), ""); }, 0, "", ""},
    {"R-F-L SET -1 and 2 of two sets", [] {
       // Group 2 names set -1 (none), and group 3 is replaced below to name set 2. Both lie within
       // the two sets read.
       Deck d = refs_deck(false, 0, -1, switches(0, 0, 1), depth_rf_sets(2));
       d.groups[2] = spatial_group_refs(0, 2);
       return d;
     },
     0, "", ""},
    // Generated head curves are placed by the head of their property's
    // first group: the groups that use them must have their heads there.
    {"generated load-settlement curve of a property with heads at two levels",
     [] { return heads_deck(true, {planar_group_curve(1, 0.0, 0), planar_group_curve(1, 0.5, 0)}); },
     STATUS_INPUT_BAD_VALUE,
     "SECTION 6 (PILE GROUPS), GROUP 2: ITS HEAD AT X = 5.0000E-01 IS NOT AT X = 0.0000E+00, THE "
     "HEAD OF GROUP 1, WHICH PLACES THE GENERATED LOAD-SETTLEMENT CURVE OF PILE PROPERTY 1: EACH "
     "HEAD LEVEL NEEDS ITS OWN PILE PROPERTY",
     GENERATED_LS},
    {"generated torque-rotation curve at two levels, user load-settlement curves",
     [] {
       // Groups 1 and 3 use property 2 with heads at -1.0 and 1.0, and group 2 uses property 1
       // alone. Every group names user load-settlement curve 1, so only the generated
       // torque-rotation curve of property 2 is placed. Group 1 places it, and group 3 fails.
       return heads_deck(false, {spatial_group_curves(2, -1.0, 1, 0), spatial_group_curves(1, 0.0, 1, 0),
                                 spatial_group_curves(2, 1.0, 1, 0)},
                         true);
     },
     STATUS_INPUT_BAD_VALUE,
     "SECTION 6 (PILE GROUPS), GROUP 3: ITS HEAD AT X = 1.0000E+00 IS NOT AT X = -1.0000E+00, THE "
     "HEAD OF GROUP 1, WHICH PLACES THE GENERATED TORQUE-ROTATION CURVE OF PILE PROPERTY 2",
     GENERATED_TR},
    {"the generated curve of another property, named by -1, at another level",
     [] { return heads_deck(false, {spatial_group_curves(1, 0.0, 0, 0), spatial_group_curves(2, 0.5, -1, 0)}); },
     STATUS_INPUT_BAD_VALUE,
     "GROUP 2: ITS HEAD AT X = 5.0000E-01 IS NOT AT X = 0.0000E+00, THE HEAD OF GROUP 1, WHICH "
     "PLACES THE GENERATED LOAD-SETTLEMENT CURVE OF PILE PROPERTY 1",
     GENERATED_LS},
    {"axial force varying along piles of one property at two levels",
     [] {
       // Group 3 names -2, property 2's curve, which group 2 places at 0.5, so its load-settlement
       // curve matches. Its own property 1 is placed at 0.0 by group 1, and the varying axial
       // force makes that placement matter.
       return heads_deck(true, {planar_group_curve(1, 0.0, 0), planar_group_curve(2, 0.5, 0),
                                planar_group_curve(1, 0.5, -2)},
                         false, 1);
     },
     STATUS_INPUT_BAD_VALUE,
     "SECTION 6 (PILE GROUPS), GROUP 3: ITS HEAD AT X = 5.0000E-01 IS NOT AT X = 0.0000E+00, THE "
     "HEAD OF GROUP 1, WHICH PLACES THE LOAD-TRANSFER CURVES ALONG THE PILES OF PILE PROPERTY 1 "
     "(THE AXIAL FORCE VARIES ALONG THE PILES): EACH HEAD LEVEL NEEDS ITS OWN PILE PROPERTY",
     GENERATED_LS},
    {"the same with the axial force constant along the piles", [] {
       // The same groups pass once the axial force is constant, because only the load-transfer
       // placement differed.
       return heads_deck(true, {planar_group_curve(1, 0.0, 0), planar_group_curve(2, 0.5, 0),
                                planar_group_curve(1, 0.5, -2)});
     },
     0, "", ""},
    {"a property for each head level", [] {
       // Group 3 shares property 1's head level 0.0 with group 1, so the -1 references agree even
       // with the force varying.
       return heads_deck(false, {spatial_group_curves(1, 0.0, 0, 0), spatial_group_curves(2, 0.5, 0, 0),
                                 spatial_group_curves(1, 0.0, -1, -1)},
                         false, 1);
     },
     0, "", ""},
    {"user curves at two head levels, the axial force varying", [] {
       // Both groups use user curves 1 and 1 at heads 0.0 and 0.5 with the force varying, and the
       // row is accepted.
       return heads_deck(false, {spatial_group_curves(1, 0.0, 1, 1), spatial_group_curves(1, 0.5, 1, 1)},
                         true, 1);
     },
     0, "", ""},
    // A section's moment-curvature sets, used with nonlinear rigidity on.
    {"SET NLEIy above the sets read", [] { return mc_deck(true, {property_mc(2, 0)}, true, 1); },
     STATUS_INPUT_BAD_REFERENCE,
     "SECTION 7 (PILE PROPERTIES), PILE PROPERTY 1 SECTION 1: SET NLEIY 2 NAMES NO "
     "MOMENT-CURVATURE SET (1 TO 1)",
     TABLE_E},
    {"SET NLEIz above the sets read, spatial",
     [] { return mc_deck(false, {property_mc(1, 3)}, true, 2); }, STATUS_INPUT_BAD_REFERENCE,
     "SECTION 7 (PILE PROPERTIES), PILE PROPERTY 1 SECTION 1: SET NLEIZ 3 NAMES NO "
     "MOMENT-CURVATURE SET (1 TO 2)",
     TABLE_E},
    {"SET NLEIy with section 14 holding no sets",
     [] { return mc_deck(false, {property_mc(1, 0)}, true, 0); }, STATUS_INPUT_BAD_REFERENCE,
     "SET NLEIY 1 NAMES NO MOMENT-CURVATURE SET (NONE IS DEFINED)", TABLE_E},
    {"SET NLEIy above the sets, nonlinear rigidity off",
     [] { return mc_deck(true, {property_mc(2, 0)}, false, 0); }, 0, "", ""},
    {"SET NLEIz above the sets, planar: not used",
     [] { return mc_deck(true, {property_mc(1, 3)}, true, 1); }, 0, "", ""},
    {"sets 0 and -2 keep the elastic rigidity; a property no group uses",
     [] { return mc_deck(false, {property_mc(0, -2), property_mc(5, 5)}, true, 1); }, 0, "", ""},
    // A section's cross section.
    {"cross section above the cross sections",
     [] {
       Deck d = planar_deck();
       // Property 2's section names cross section 3, and only one cross section is defined.
       d.properties = {property(10, 10.0, 1), property(20, 10.0, 3)};
       return d;
     },
     STATUS_INPUT_BAD_REFERENCE,
     "SECTION 7 (PILE PROPERTIES), PILE PROPERTY 2 SECTION 1: CROSS SECT 3 NAMES NO CROSS "
     "SECTION (1 TO 1)",
     "     * TABLE E *   PILE GEOMETRY AND PROPERTIES "},
    // Distributed-load sets.
    {"SET_Y above the sets",
     [] {
       Deck d = planar_deck();
       // The appended second case names SET_Y 2 against the single set. The fault therefore
       // reports load case 2, and case 1 is echoed before it.
       d.cases.push_back(dist_case("0 0 1 0 0 2 1.0 0 0.0"));
       return d;
     },
     STATUS_INPUT_BAD_REFERENCE,
     "SECTION 3 (LOAD CASES), LOAD CASE 2: DISTRIBUTED LOAD 1: SET_Y 2 NAMES NO "
     "DISTRIBUTED-LOAD SET (1 TO 1)",
     "     LOAD CASE    :     2"},
    {"SET_Z above the sets, spatial",
     [] {
       Deck d = spatial_deck();
       // SET_Z is the eighth field; here it is 3.
       d.cases = {dist_case("0 1 1 3 1 1 1.0 3 1.0")};
       return d;
     },
     STATUS_INPUT_BAD_REFERENCE,
     "SECTION 3 (LOAD CASES), LOAD CASE 1: DISTRIBUTED LOAD 1: SET_Z 3 NAMES NO "
     "DISTRIBUTED-LOAD SET (1 TO 1)",
     "     LOAD CASE    :     1"},
    {"SET_Z above the sets, planar: not used", [] {
       Deck d = planar_deck();
       // SET_Z 5 would be out of range, but a planar run does not use it.
       d.cases = {dist_case("0 1 1 3 1 1 1.0 5 1.0")};
       return d;
     },
     0, "", ""},
    {"set numbers 0 and below: no load", [] {
       Deck d = spatial_deck();
       // SET_Y 0 and SET_Z -4: set numbers of 0 or less mean no load.
       d.cases = {dist_case("0 1 1 3 1 0 1.0 -4 1.0")};
       return d;
     },
     0, "", ""},
    {"bad set of a case not analysed", [] {
       Deck d = planar_deck();
       // Case 1 is not analysed and names set 9. The only combination that names it is not
       // analysed either, and the default second combination keeps the deck valid.
       d.cases = {dist_case("0 0 1 0 0 9 1.0 0 0.0", 1), CaseSetup{}};
       CombSetup k;  // names case 1, but is not analysed either
       k.members = {{1, 1.0}};
       k.not_analysed = 1;
       d.combs = {k, CombSetup{}};
       return d;
     },
     0, "", ""},
    {"bad set of a case not analysed but used by a combination",
     [] {
       Deck d = planar_deck();
       // Case 2 is not analysed, but combination 1 is analysed and takes it with factor 0.5. Its
       // sets are therefore checked.
       d.cases = {CaseSetup{}, dist_case("0 0 1 0 0 9 1.0 0 0.0", 1)};
       CombSetup k;
       k.members = {{1, 1.0}, {2, 0.5}};
       d.combs = {k};
       return d;
     },
     STATUS_INPUT_BAD_REFERENCE,
     "SECTION 3 (LOAD CASES), LOAD CASE 2: DISTRIBUTED LOAD 1: SET_Y 9 NAMES NO "
     "DISTRIBUTED-LOAD SET (1 TO 1)",
     "     LOAD CASE    :     2"},
    // Group ranges.
    {"END_PILE past the groups",
     [] {
       Deck d = planar_deck();
       // Fields 3 to 5 give the range 1 to 4 with step 1, which reaches group 4 of three.
       d.cases = {dist_case("0 0 1 4 1 1 1.0 0 0.0")};
       return d;
     },
     STATUS_INPUT_BAD_REFERENCE,
     "SECTION 3 (LOAD CASES), LOAD CASE 1: DISTRIBUTED LOAD 1: INI_PILE 1, END_PILE 4, "
     "INC_PILE 1 LOAD PILE GROUP 4, WHICH IS NOT DEFINED (1 TO 3)",
     "     LOAD CASE    :     1"},
    {"reversed range with step 0 reaching past the groups",
     [] {
       Deck d = planar_deck(5);
       // The range starts at 6 over five groups and is reported by its first group past the end,
       // 6.
       d.cases = {dist_case("0 0 6 2 0 1 1.0 0 0.0")};
       return d;
     },
     STATUS_INPUT_BAD_REFERENCE, "LOAD PILE GROUP 6, WHICH IS NOT DEFINED (1 TO 5)",
     "     LOAD CASE    :     1"},
    {"stepped range reaching past the groups",
     [] {
       Deck d = planar_deck(5);
       // Step 3 from 1 loads groups 1, 4 and 7, and group 7 is the one past five.
       d.cases = {dist_case("0 0 1 7 3 1 1.0 0 0.0")};
       return d;
     },
     STATUS_INPUT_BAD_REFERENCE, "LOAD PILE GROUP 7, WHICH IS NOT DEFINED (1 TO 5)",
     "     LOAD CASE    :     1"},
    {"stepped range whose END_PILE lies past the groups but loads 1 and 4 only", [] {
       Deck d = planar_deck(5);
       // Step 3 from 1 loads groups 1 and 4; the next, 7, is already past END_PILE 6. The range
       // ending past the groups is therefore accepted.
       d.cases = {dist_case("0 0 1 6 3 1 1.0 0 0.0")};
       return d;
     },
     0, "", ""},
    {"range starting below group 1 loads nothing", [] {
       Deck d = planar_deck(2);
       // INI_PILE -1 with END_PILE 9 over two groups is accepted: the row says a range starting
       // below group 1 loads nothing.
       d.cases = {dist_case("0 0 -1 9 1 1 1.0 0 0.0")};
       return d;
     },
     0, "", ""},
    {"group past the groups without any groups",
     [] {
       Deck d = planar_deck(0);
       // Group 1 is named while the deck has no groups at all.
       d.cases = {dist_case("0 0 1 0 0 1 1.0 0 0.0")};
       return d;
     },
     STATUS_INPUT_BAD_REFERENCE, "LOAD PILE GROUP 1, WHICH IS NOT DEFINED (NONE IS DEFINED)",
     "     LOAD CASE    :     1"},
    // Stiffness-estimation rows.
    {"option above 10 with 5 rows",
     [] {
       Deck d = planar_deck();
       // Option 11 needs 13 rows (one level and 12 search parameters), and only 5 are given.
       d.cases = {levels_case(11, 5)};
       return d;
     },
     STATUS_INPUT_BAD_VALUE,
     "SECTION 3 (LOAD CASES), LOAD CASE 1: THE NUMBER OF STIFFNESS ROWS 5 IS BELOW 13, THE "
     "LEAST FOR STIFFNESS OPTION 11 (ONE LEVEL AND 12 SEARCH PARAMETERS)",
     "     LOAD CASE    :     1"},
    {"option above 10 with 12 rows",
     [] {
       Deck d = spatial_deck();
       d.cases = {levels_case(14, 12)};
       return d;
     },
     STATUS_INPUT_BAD_VALUE, "THE NUMBER OF STIFFNESS ROWS 12 IS BELOW 13",
     "     LOAD CASE    :     1"},
    {"option above 10 with no rows",
     [] {
       Deck d = spatial_deck();
       d.cases = {levels_case(12, 0)};
       return d;
     },
     STATUS_INPUT_BAD_VALUE, "THE NUMBER OF STIFFNESS ROWS 0 IS BELOW 13",
     "     LOAD CASE    :     1"},
    {"option above 10 with 5 rows, not analysed", [] {
       Deck d = planar_deck();
       // The same shortfall in a case not analysed is accepted.
       d.cases = {levels_case(12, 5, 1)};
       return d;
     },
     0, "", ""},
    {"11 rows with a flexibility option",
     [] {
       Deck d = planar_deck();
       // Case 2 has option 3 with 11 rows. The count 11 alone is refused, and the message gives 0
       // to 10, or 12 and above.
       d.cases = {CaseSetup{}, levels_case(3, 11)};
       return d;
     },
     STATUS_INPUT_BAD_VALUE,
     "SECTION 3 (LOAD CASES), LOAD CASE 2: THE NUMBER OF STIFFNESS ROWS 11 IS NOT ALLOWED WITH "
     "STIFFNESS OPTION 3 (0 TO 10, OR 12 AND ABOVE)",
     "     LOAD CASE    :     2"},
    {"11 rows with a search option, not analysed", [] {
       Deck d = planar_deck();
       // Unlike the short search rows, the 11-row count is refused even in a case not analysed.
       d.cases = {levels_case(12, 11, 1)};
       return d;
     },
     STATUS_INPUT_BAD_VALUE, "THE NUMBER OF STIFFNESS ROWS 11 IS NOT ALLOWED",
     "     LOAD CASE    :     1"},
    {"12 rows with a flexibility option", [] {
       Deck d = planar_deck();
       // Twelve rows with option 3 fall in the allowed "12 and above".
       d.cases = {levels_case(3, 12)};
       return d;
     },
     0, "", ""},
    {"11 rows without a stiffness option", [] {
       Deck d = planar_deck();
       // Option 0 uses no rows, so 11 passes.
       d.cases = {levels_case(0, 11)};
       return d;
     },
     0, "", ""},
    // A flexible cap gives no cap displacement at the origin to estimate
    // the stiffness from: refused for every case the run analyses.
    {"flexibility estimation on a plate cap",
     [] { return flexible_deck(1, {levels_case(3, 3)}); }, STATUS_INPUT_BAD_VALUE,
     "SECTION 3 (LOAD CASES), LOAD CASE 1: STIFFNESS OPTION 3 CANNOT BE USED WITH A FLEXIBLE CAP "
     "(CAP MODEL 1): THE STIFFNESS ESTIMATION NEEDS A RIGID CAP (CAP MODEL 0)",
     "     LOAD CASE    :     1"},
    {"target search on the plate-model files of the second case",
     [] { return flexible_deck(2, {CaseSetup{}, search_case(1.0, 2.0, 5.0)}); },
     STATUS_INPUT_BAD_VALUE,
     "SECTION 3 (LOAD CASES), LOAD CASE 2: STIFFNESS OPTION 12 CANNOT BE USED WITH A FLEXIBLE CAP "
     "(CAP MODEL 2)",
     "     LOAD CASE    :     2"},
    {"stiffness option on a plate cap, case not analysed", [] {
       // The plate cap is refused only for analysed cases; here case 2 is not analysed.
       return flexible_deck(1, {CaseSetup{}, levels_case(3, 3, 1)});
     },
     0, "", ""},
    {"stiffness option of a planar run with cap model 1 (a rigid cap)", [] {
       Deck d = planar_deck();
       // A planar run with cap model 1 is accepted, because the row calls that a rigid cap.
       d.items = "1 2 0 1 0 0 0 0 0 0 0 0 0 0 0 0\n";
       d.cap = "3.0 3.0 0.4\n0.0 0.0 2 2 2.5E7 0.2\n";
       d.cases = {levels_case(3, 3)};
       return d;
     },
     0, "", ""},
    {"degree of freedom 0",
     [] {
       Deck d = spatial_deck();
       // The basis of 0.0 is irrelevant here, because the degree of freedom is checked alone.
       d.cases = {search_case(0.0, 0.0, 5.0)};
       return d;
     },
     STATUS_INPUT_BAD_VALUE,
     "SECTION 3 (LOAD CASES), LOAD CASE 1: STIFFNESS ROW 3 (DEGREE OF FREEDOM OF THE TARGET "
     "SEARCH) 0 IS NOT 1 TO 6",
     "     LOAD CASE    :     1"},
    {"degree of freedom -1.5 truncates to -1",
     [] {
       Deck d = spatial_deck();
       // The degree of freedom is truncated before the check, so -1.5 is reported as -1.
       d.cases = {search_case(1.0, -1.5, 5.0)};
       return d;
     },
     STATUS_INPUT_BAD_VALUE, "(DEGREE OF FREEDOM OF THE TARGET SEARCH) -1 IS NOT 1 TO 6",
     "     LOAD CASE    :     1"},
    {"degree of freedom 7",
     [] {
       Deck d = spatial_deck();
       d.cases = {search_case(1.0, 7.0, 5.0)};
       return d;
     },
     STATUS_INPUT_BAD_VALUE, "(DEGREE OF FREEDOM OF THE TARGET SEARCH) 7 IS NOT 1 TO 6",
     "     LOAD CASE    :     1"},
    {"planar degree of freedom 4",
     [] {
       Deck d = planar_deck();
       // A planar run allows only degrees of freedom 1, 2, 3 and 6.
       d.cases = {search_case(1.0, 4.0, 5.0)};
       return d;
     },
     STATUS_INPUT_BAD_VALUE,
     "(DEGREE OF FREEDOM OF THE TARGET SEARCH) 4 IS NOT 1, 2, 3 OR 6", "     LOAD CASE    :     1"},
    {"planar degree of freedom 6", [] {
       Deck d = planar_deck();
       d.cases = {search_case(1.0, 6.0, 5.0)};
       return d;
     },
     0, "", ""},
    {"iteration limit 20 with a target-deflection basis",
     [] {
       Deck d = spatial_deck();
       // Basis 1 searches for a target, so the iteration limit of 19 applies and 20 is refused.
       d.cases = {search_case(1.0, 2.0, 20.0)};
       return d;
     },
     STATUS_INPUT_BAD_VALUE,
     "SECTION 3 (LOAD CASES), LOAD CASE 1: STIFFNESS ROW 11 (ITERATION LIMIT OF THE TARGET "
     "SEARCH) 20 IS ABOVE THE LIMIT OF 19",
     "     LOAD CASE    :     1"},
    {"iteration limit 20 with basis 2: any basis but 0 searches for the target",
     [] {
       Deck d = spatial_deck();
       d.cases = {search_case(2.0, 2.0, 20.0)};
       return d;
     },
     STATUS_INPUT_BAD_VALUE,
     "SECTION 3 (LOAD CASES), LOAD CASE 1: STIFFNESS ROW 11 (ITERATION LIMIT OF THE TARGET "
     "SEARCH) 20 IS ABOVE THE LIMIT OF 19",
     "     LOAD CASE    :     1"},
    {"iteration limit 25 with basis -1.5 (truncated to -1)",
     [] {
       Deck d = planar_deck();
       // Basis -1.5 truncates to -1, which is nonzero, so the limit still applies to 25.
       d.cases = {search_case(-1.5, 1.0, 25.0)};
       return d;
     },
     STATUS_INPUT_BAD_VALUE, "(ITERATION LIMIT OF THE TARGET SEARCH) 25 IS ABOVE THE LIMIT OF 19",
     "     LOAD CASE    :     1"},
    {"iteration limit 80 with basis 0.5, which truncates to the total-load basis", [] {
       Deck d = spatial_deck();
       // Basis 0.5 truncates to 0, the total-load basis, and the limit is not applied, so 80 is
       // accepted.
       d.cases = {search_case(0.5, 2.0, 80.0)};
       return d;
     },
     0, "", ""},
    {"iteration limit 19, and 50 with the total-load basis", [] {
       Deck d = spatial_deck();
       // Degree of freedom 4.9 truncates to 4, which is valid in a spatial run. Limit 19 sits
       // exactly at the bound, and a total-load basis takes 50.
       d.cases = {search_case(1.0, 4.9, 19.0), search_case(0.0, 2.0, 50.0)};
       return d;
     },
     0, "", ""},
};

TEST(EchoFaults, TableOfBadAndAcceptedInput) {
  for (const FaultRow& row : ROWS) {
    SCOPED_TRACE(row.what);
    EchoHarness h;
    // Every row must pass the reader, so each fault shown comes from the echo, not from reading.
    ASSERT_EQ(h.read(row.deck().text()), STATUS_OK) << h.run_log();
    // echo_all runs the whole echo and, when it finds no fault, hands off to the driver once.
    // driver_call records those calls.
    const int status = h.echo_all();
    const std::string report = h.report();
    EXPECT_EQ(status, row.status);
    if (row.status == 0) {
      // Accepted input reaches the analysis exactly once and writes no warning.
      EXPECT_EQ(driver_call.calls, 1);
      EXPECT_EQ(report.find("WARNING"), std::string::npos);
      continue;
    }
    // A fault stops before the driver is called.
    EXPECT_EQ(driver_call.calls, 0);
    // The report ends with the warning block; nothing of the bad item
    // stands before it, nothing after it.
    const std::string block = "\n     **** WARNING ****\n     ";
    // rfind takes the last warning block, which must also be the end of the report.
    const std::size_t at = report.rfind(block);
    ASSERT_NE(at, std::string::npos) << report;
    const std::string message = report.substr(at + block.size());
    EXPECT_NE(message.find(row.message), std::string::npos) << message;
    // The message must hold exactly one newline, at its very end, so nothing follows the warning
    // line.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "more after the warning: " << message;
    // The trailing newline makes this look for the heading as a whole line, not as text inside the
    // warning.
    EXPECT_EQ(report.find(std::string(row.not_shown) + "\n"), std::string::npos);
    // The same message also goes to the run log.
    EXPECT_NE(h.run_log().find(row.message), std::string::npos);
  }
}

TEST(EchoFaults, PhasesBeforeTheFaultAreWhole) {
  // A fault in TABLE E leaves TABLES B to D complete and the working group
  // tables built.
  Deck d = planar_deck();
  // The single property names cross section 2 of one, so the fault comes in TABLE E, after TABLE D
  // is printed.
  d.properties = {property(10, 10.0, 2)};
  EchoHarness h;
  ASSERT_EQ(h.read(d.text()), STATUS_OK);
  EXPECT_EQ(h.echo_all(), STATUS_INPUT_BAD_REFERENCE);
  const auto lines = lines_of(h.report());
  ASSERT_GE(lines.size(), 5u);
  // Fourth line from the end: group 3's geometry row, its 3.00000 being 1.0 * 3 from planar_deck.
  // It is followed by a blank line, the warning heading and the message, so nothing of TABLE E
  // appears.
  EXPECT_EQ(lines[lines.size() - 4],
            "         3              0.00000      3.00000      0.00000      0.00000      0.00000 ");
  EXPECT_EQ(lines[lines.size() - 3], "");
  // The three groups' working rows were built before the fault.
  EXPECT_EQ(npiles, 3);
}

TEST(EchoFaults, CombinationMemberIsCheckedByTheReader) {
  // The echo prints a member's case name: the reader has already refused a
  // member that names no load case.
  Deck d = planar_deck();
  CombSetup k;
  // Member 1 names case 2, and the deck has one case.
  k.members = {{2, 1.0}};
  d.combs = {k};
  EchoHarness h;
  // The reader returns the fault itself, so the echo never runs.
  EXPECT_EQ(h.read(d.text()), STATUS_INPUT_BAD_REFERENCE);
  h.report();  // closes the run log
  EXPECT_NE(h.run_log().find("LOAD NUMBER OF COMBINATION 1 MEMBER 1 2 NAMES NO LOAD CASE (1 TO 1)"),
            std::string::npos)
      << h.run_log();
}

}  // namespace
}  // namespace orven
