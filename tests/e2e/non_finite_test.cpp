// Numbers that are not numbers never reach an output file. An input value
// from which no finite result can come is refused at its record (status 66,
// the record and the item named); a value that turns a solution's numbers
// non-finite ends that solution through its own failure path (the
// non-convergence warning and its outcome line), and nothing non-finite is
// printed. Each case is an input of the tree (an example, or a seed of the
// campaign in bench/nonfinite) with one value changed; every file
// of every run is searched for an infinity or a NaN.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/status_codes.h"
#include "tests/e2e/e2e_model.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

namespace fs = std::filesystem;
using e2e::count_of;

struct Edit {
  std::string mark, by;  // the one occurrence of mark in the input becomes by
};

struct NonFinite {
  const char* name;
  const char* example;
  std::vector<Edit> edits;
  int status;
  std::string message;                // in the run log (a refusal, or a warning of the run)
  std::vector<std::string> outcomes;  // status-file lines, each at least once
  std::string report = {};            // a text the report must hold
};

// Where a NaN or an infinity is written as a number in text: a word of its
// own (after a blank, a separator or the start, with its sign), not part of
// a name. npos when there is none.
std::size_t non_finite_at(const std::string& text) {
  const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  for (const char* word : {"NaN", "nan", "Infinity", "infinity", "Inf", "inf"}) {
    const std::string w = word;
    for (auto at = text.find(w); at != std::string::npos; at = text.find(w, at + 1)) {
      std::size_t start = at;
      if (start > 0 && (text[start - 1] == '-' || text[start - 1] == '+')) --start;
      const bool before = start == 0 || std::isspace(static_cast<unsigned char>(text[start - 1])) ||
                          std::string_view(",=(*").find(text[start - 1]) != std::string_view::npos;
      const bool after = at + w.size() == text.size() || !alnum(text[at + w.size()]);
      if (before && after) return start;
    }
  }
  return std::string::npos;
}

std::vector<NonFinite> cases() {
  const std::string completed = "    1 ANALYSIS COMPLETED";
  const std::string no_cap = "    3 NO CONVERGENCE ON PILE CAP";
  const std::string divides_modulus = "DIVIDES THE SOIL MODULUS";
  const std::string too_small = "BELOW 5.6E-309 IN MAGNITUDE (ITS RECIPROCAL OVERFLOWS)";
  const std::string bound = " IS ABOVE THE BOUND OF 1.0E+30 IN MAGNITUDE";
  const std::string below_rf = " (BELOW 1.0E-30 IN MAGNITUDE)";
  const std::string length = "SECTION 7 (PILE PROPERTIES), RECORD 58: PILE PROPERTY 1 LENGTH ";
  const std::string increments =
      "/ INC 60 (THE INCREMENT LENGTH) LIES OUTSIDE ABOUT 7.5E-155 TO 1.1E+77: THE PILE EQUATIONS "
      "DIVIDE BY ITS SQUARE AND MULTIPLY BY ITS FOURTH POWER";
  const std::string comb_d = "SECTION 4 (LOAD COMBINATIONS), RECORD 39: COMBINATION 1 RECORD D ";
  const std::string where_mn = "(Mn OF CROSS SECTION 1, PILE PROPERTY 1 SECTION 1)";
  const std::string where_vn = "(Vn OF CROSS SECTION 1, PILE PROPERTY 1 SECTION 1)";
  // The planar example with user reduction factors, which put its
  // y-multipliers in force (it estimates them from a soil movement).
  const std::vector<Edit> user_factors = {
      {"1 2 0 0 1 1 0 3 0 1", "1 2 0 0 1 1 0 2 0 1"},
      {"1.0 0.0                            defined soil movements in Y and Z (mode 3)\n", ""}};
  // Record 3 (or 5) of the example's pipe section.
  const std::string pipe_914 = "0.914 0.876 0.0 0.0 0.0 0.0 0.0 0.0\n";
  auto with = [](std::vector<Edit> a, const Edit& e) {
    a.push_back(e);
    return a;
  };
  return {
      // Refused at the record.
      {"pile LENGTH 0", "planar-row.dat", {{"60 600.0 1 ", "60 0.0 1 "}}, STATUS_INPUT_BAD_VALUE,
       length + "IS NOT ABOVE 0", {}},
      {"pile LENGTH 4.9E-324", "planar-row.dat", {{"60 600.0 1 ", "60 4.9E-324 1 "}},
       STATUS_INPUT_BAD_VALUE, length + increments, {}},
      {"pile LENGTH 1E-300", "planar-row.dat", {{"60 600.0 1 ", "60 1.0E-300 1 "}},
       STATUS_INPUT_BAD_VALUE, length + increments, {}},
      {"Y-FACTOR 4.9E-324 in force", "planar-row.dat",
       with(user_factors, {"0.0 72.0 1.0 1.0 1.0               SPRING",
                           "0.0 72.0 1.0 4.9E-324 1.0          SPRING"}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 6 (PILE GROUPS), RECORD 46: GROUP 1 Y-FACTOR " + too_small + " " + divides_modulus +
           " (REDUCTION-FACTOR MODE 2 USES THE INPUT FACTORS)",
       {}},
      {"BENDING RF 4.9E-324", "spatial-group.dat", {{"1.0 1.0 0    ", "4.9E-324 1.0 0    "}},
       STATUS_INPUT_BAD_VALUE,
       comb_d + "BENDING RF 4.9407-324" + below_rf + ": IT DIVIDES THE MOMENT DEMAND/CAPACITY RATIO " +
           where_mn,
       {}},
      {"SHEAR RF 1E-310", "spatial-group.dat", {{"1.0 1.0 0    ", "1.0 1.0E-310 0    "}},
       STATUS_INPUT_BAD_VALUE,
       comb_d + "SHEAR RF 1.0000-310" + below_rf + ": IT DIVIDES THE SHEAR DEMAND/CAPACITY RATIO " +
           where_vn,
       {}},
      // A factor whose reciprocal is finite, but which gave infinite ratios.
      {"BENDING RF 6E-309", "spatial-group.dat", {{"1.0 1.0 0    ", "6.0E-309 1.0 0    "}},
       STATUS_INPUT_BAD_VALUE,
       comb_d + "BENDING RF 6.0000-309" + below_rf + ": IT DIVIDES THE MOMENT DEMAND/CAPACITY RATIO " +
           where_mn,
       {}},
      // The smallest factors that divide: ratios up to 1E+30 times the
      // quotient, all finite.
      {"BENDING RF and SHEAR RF 1E-30", "spatial-group.dat",
       {{"1.0 1.0 0    ", "1.0E-30 -1.0E-30 0    "}}, STATUS_OK, "", {completed}},
      // Any real item beyond the bound, at its record.
      {"flexible cap WIDTH 1.7E308", "plate-cap.dat", {{"\n3.0 3.0 1.0 ", "\n3.0 1.7E308 1.0 "}},
       STATUS_INPUT_BAD_VALUE,
       "SECTION 2 (PILE CAP), RECORD 6: RECORD 2A (CAP LENGTH, WIDTH, THICKNESS) ITEM 2 1.7000+308" +
           bound,
       {}},
      {"plate X0 1E39, cap model 1", "plate-cap.dat", {{"\n0.0 0.0 4 4 ", "\n1.0E39 0.0 4 4 "}},
       STATUS_INPUT_BAD_VALUE,
       "SECTION 2 (PILE CAP), RECORD 7: RECORD 2C (PLATE X0, Y0, NX, NY, E, NU) ITEM 1 1.0000E+39" +
           bound,
       {}},
      {"plate Y0 -1E39, cap model 2", "plate-cap.dat",
       {{"2 3 0 1 0", "2 3 0 2 0"}, {"\n0.0 0.0 4 4 ", "\n0.0 -1.0E39 4 4 "}},
       STATUS_INPUT_BAD_VALUE,
       "SECTION 2 (PILE CAP), RECORD 7: RECORD 2C (PLATE X0, Y0, NX, NY, E, NU) ITEM 2 -1.0000E+39" +
           bound,
       {}},
      // Within the bound, a plate plan beyond the fields in which the plate
      // files print it (star fields at status 0 with cap model 2).
      {"plate X0 1E7, cap model 2", "plate-cap.dat",
       {{"2 3 0 1 0", "2 3 0 2 0"}, {"\n0.0 0.0 4 4 ", "\n1.0E7 0.0 4 4 "}},
       STATUS_INPUT_BAD_VALUE,
       "SECTION 2 (PILE CAP), RECORD 7: RECORD 2C PLATE X0 1.0000E+07 AND Y0 0.0000E+00 WITH THE CAP "
       "LENGTH AND WIDTH OF RECORD 2A PUT A PLATE NODE AT 1.0000E+07, BEYOND THE F10.4 FIELDS OF THE "
       "PLATE FILES OF THE FLEXIBLE CAP (CAP MODEL 2: -9999.9999 TO 99999.9999)",
       {}},
      {"concentrated load 1E300", "planar-row.dat", {{"600000.0 60000.0 0.0", "1.0E300 60000.0 0.0"}},
       STATUS_INPUT_BAD_VALUE, "LOAD CASE 1 CONCENTRATED LOAD 1 ITEM 1 1.0000+300" + bound, {}},
      {"cross-section Iz 1E300", "planar-row.dat",
       {{"1.12E7 36.91 2549.3 2549.3", "1.12E7 36.91 1.0E300 2549.3"}}, STATUS_INPUT_BAD_VALUE,
       "CROSS SECTION 1 RECORD 4 (TOP VALUES 9 TO 17, TAPER) ITEM 3 1.0000+300" + bound, {}},
      {"BENDING RF 0 with an Mn", "spatial-group.dat", {{"1.0 1.0 0    ", "0.0 1.0 0    "}},
       STATUS_INPUT_BAD_VALUE,
       comb_d + "BENDING RF 0: IT DIVIDES THE MOMENT DEMAND/CAPACITY RATIO " + where_mn, {}},
      // A zero factor where no section has a capacity divides nothing: the
      // ratios are 0 and the run goes on.
      {"BENDING RF and SHEAR RF 0 without Mn and Vn", "spatial-group.dat",
       {{"1.0 1.0 0    ", "0.0 0.0 0    "}, {" 245500.0 2356.0 3800.0 ", " 245500.0 0.0 0.0 "}},
       STATUS_OK, "", {completed}},
      // The plate of a flexible cap divides by the cap's dimensions (its
      // torsion loads by the smallest); a rigid cap does not.
      {"flexible cap THICKNESS 0", "plate-cap-ordinary.dat", {{"\n3.0 3.0 0.4 ", "\n3.0 3.0 0.0 "}},
       STATUS_INPUT_BAD_VALUE,
       "SECTION 2 (PILE CAP), RECORD 6: RECORD 2A CAP THICKNESS (XX) 0.0000E+00 IS NOT ABOVE 0: THE "
       "PLATE OF THE FLEXIBLE CAP (CAP MODEL 1) CANNOT USE IT",
       {}},
      {"flexible cap WIDTH 4.9E-324", "plate-cap-ordinary.dat",
       {{"\n3.0 3.0 0.4 ", "\n3.0 4.9E-324 0.4 "}}, STATUS_INPUT_BAD_VALUE,
       "SECTION 2 (PILE CAP), RECORD 6: RECORD 2A CAP WIDTH (ZZ) " + too_small +
           ": THE PLATE OF THE FLEXIBLE CAP (CAP MODEL 1) DIVIDES BY IT",
       {}},
      {"rigid cap of no size", "spatial-group.dat", {{"\n3.0 3.0 1.0 ", "\n0.0 0.0 0.0 "}},
       STATUS_OK, "", {completed}},
      // A section whose diameter leaves the generated load-settlement curve
      // without finite numbers: refused before any row of its march.
      {"diameter 4.9E-324", "planar-row.dat", {{"\n24.0 23.0 0.0", "\n4.9E-324 23.0 0.0"}},
       STATUS_INPUT_BAD_VALUE,
       "PILE PROPERTY 1: THE LOAD-SETTLEMENT CURVE IS NOT FINITE; CHECK ITS SECTION AND SOIL DATA",
       {}},
      // The same before the q-w and T-q tables of a property are written.
      {"diameter 4.9E-324 of a second property", "../tests/e2e/sequence/cycles_no_water.dat",
       {{"\n0.5 0.46 0.0", "\n4.9E-324 0.46 0.0"}}, STATUS_INPUT_BAD_VALUE,
       "PILE PROPERTY 2: THE LOAD-SETTLEMENT CURVE IS NOT FINITE; CHECK ITS SECTION AND SOIL DATA",
       {}},
      // A layer of subnormal thickness: its values are interpolated by the
      // fraction of the way, and the run is solved.
      {"soil layer 4.9E-324 thick", "../tests/e2e/sequence/cycles_no_water.dat",
       {{"\n0.0 12.0\n", "\n0.0 4.9E-324\n"}}, STATUS_OK, "", {completed}},
      // Beyond the bound at its record; at the bound the liquefied sand
      // below refuses the overburden it gives.
      {"soil layer whose top is -1E300",
       "../tests/spatial/fixtures/tangent_clay_above_ground.dat", {{"\n12.0 15.0\n", "\n-1.0E300 15.0\n"}},
       STATUS_INPUT_BAD_VALUE, "LAYER 5 RECORD 2 (TOP, BOTTOM) ITEM 1 -1.0000+300" + bound, {}},
      {"liquefied sand under a layer whose top is -1E30",
       "../tests/spatial/fixtures/tangent_clay_above_ground.dat", {{"\n12.0 15.0\n", "\n-1.0E30 15.0\n"}},
       STATUS_INPUT_BAD_VALUE,
       "UNIT WEIGHT = -4.167E+28 GIVES AN OVERBURDEN TERM S = -4.167E+57; THE P-Y CURVE NEEDS S ABOVE 0",
       {}},
      {"export deflection -1E300", "spatial-group.dat",
       {{"5\n0.001\n0.005", "5\n-1.0E300\n0.005"}}, STATUS_INPUT_BAD_VALUE,
       "SECTION 17 (CURVE DATA FILE OPTIONS), RECORD 120: EXPORT Y VALUE 1 ITEM 1 -1.0000+300" + bound,
       {}},
      // At the bound the exported p-y curves and the printed sand curves
      // whose layer reaches up to -1E30 are finite.
      {"export deflection -1E30", "spatial-group.dat",
       {{"5\n0.001\n0.005", "5\n-1.0E30\n0.005"}}, STATUS_OK, "", {completed}},
      // The soil reaction is split along the movement's direction: squares of
      // a subnormal movement underflowed to a resultant of 0 and printed
      // -Infinity and NaN.
      {"soil movement in Y 5E-324 at the first point",
       "../tests/e2e/sequence/embedded_cap_soil_movement.dat",
       {{"\n0.0 0.2 0.1 ", "\n0.0 5.0E-324 0.1 "}}, STATUS_OK, "", {completed}},
      {"soil movement in Y 1E-300 at the first point",
       "../tests/e2e/sequence/embedded_cap_soil_movement.dat",
       {{"\n0.0 0.2 0.1 ", "\n0.0 1.0E-300 0.1 "}}, STATUS_OK, "", {completed}},
      // A flexibility level whose reciprocal overflows: its matrix has no
      // finite inverse (Infinity and NaN were printed at status 0).
      {"flexibility level 5E-324", "../bench/nonfinite/planar-flexibility.dat",
       {{"\n0.5\n0.75\n", "\n5.0E-324\n0.75\n"}}, STATUS_OK,
       "FLEXIBILITY MATRIX IS SINGULAR, NO STIFFNESS MATRIX AT LEVEL    1", {}},
      {"printed sand curves under a layer top of -1E30",
       "../tests/e2e/sequence/embedded_cap_layers.dat", {{"\n4.0 9.0\n", "\n-1.0E30 9.0\n"}},
       STATUS_OK, "", {completed}},
      // The total stress divides by the area: a negative subnormal one
      // printed -Infinity at status 0.
      {"AREA -5E-324", "../tests/e2e/sequence/every_soil_model.dat",
       {{"\n1.12E7 36.91 2549.3", "\n1.12E7 -5.0E-324 2549.3"}}, STATUS_INPUT_BAD_VALUE,
       "CROSS SECTION 1 RECORD 4 AREA -4.9407-324 (BELOW 1.0E-30 IN MAGNITUDE): THE TOTAL STRESS "
       "ALONG PILE PROPERTY 1 SECTION 1 DIVIDES BY IT",
       {}},
      // An area of 0 at one end of a tapered section, which the axial march
      // does not meet (it reads the area between the nodes): the stress at
      // that end printed NaN at status 0, at the pile head and below it.
      {"tapered AREA 0 at the head, no axial load", "py-curves.dat",
       {{"\n1500.0 400.0 ", "\n0.0 400.0 "},
        {"8.0E7 0.05342 0.005351 0.005351 0.0 856160.0 5253.0 5530.0 0.0 0 ",
         "8.0E7 0.0 0.005351 0.005351 0.0 856160.0 5253.0 5530.0 0.0 1\n" + pipe_914 +
             "8.0E7 0.05342 0.005351 0.005351 0.0 856160.0 5253.0 5530.0 0.0 0.0 "}},
       STATUS_INPUT_BAD_VALUE,
       "CROSS SECTION 1 RECORD 4 AREA IS ZERO AT THE TOP OF A TAPERED SECTION: THE TOTAL STRESS "
       "ALONG PILE PROPERTY 1 SECTION 1 DIVIDES BY IT",
       {}},
      {"tapered AREA 0 at the bottom of the upper section, no axial load", "py-curves.dat",
       {{"\n1500.0 400.0 ", "\n0.0 400.0 "},
        {"\n0 1                                -, sections", "\n0 2"},
        {"\n0.0 30.0 1 2.0E8 0 0 ", "\n0.0 15.0 2 2.0E8 0 0\n15.0 30.0 1 2.0E8 0 0 "},
        {"* SECTION 8 * CROSS SECTIONS\n1\n", "* SECTION 8 * CROSS SECTIONS\n2\n"},
        {"* SECTION 9 *",
         "0 0 1\n'TAPERED'\n" + pipe_914 +
             "8.0E7 0.05342 0.005351 0.005351 0.0 856160.0 5253.0 5530.0 0.0 1\n" + pipe_914 +
             "8.0E7 0.0 0.005351 0.005351 0.0 856160.0 5253.0 5530.0 0.0 0.0\n* SECTION 9 *"}},
       STATUS_INPUT_BAD_VALUE,
       "CROSS SECTION 2 RECORD 6 AREA IS ZERO AT THE BOTTOM OF A TAPERED SECTION: THE TOTAL STRESS "
       "ALONG PILE PROPERTY 1 SECTION 1 DIVIDES BY IT",
       {}},
      // An area of 0 all along a section is met by the axial march.
      {"AREA 0 of a section that is not tapered", "py-curves.dat",
       {{"8.0E7 0.05342 ", "8.0E7 0.0 "}}, STATUS_ZERO_AXIAL_RIGIDITY,
       "PILE PROPERTY 1: THE AXIAL RIGIDITY E x AREA IS ZERO AT", {}},
      // ... but not under a user load-settlement curve, where 0/0 printed
      // NaN in the total stress at status 0.
      {"AREA 0 under a user load-settlement curve", "../bench/nonfinite/planar-flexibility.dat",
       {{"\n1.12E7 36.91 ", "\n1.12E7 0.0 "}}, STATUS_INPUT_BAD_VALUE,
       "CROSS SECTION 1 RECORD 4 AREA IS ZERO: THE TOTAL STRESS ALONG PILE PROPERTY 1 SECTION 1 "
       "DIVIDES BY IT (PILE GROUP 1 TAKES NO GENERATED LOAD-SETTLEMENT CURVE OF ITS PROPERTY, NO "
       "AXIAL MARCH MEETS IT)",
       {}},
      // A group that takes the generated curve of another property (L-S
      // CURVE -1) leaves its own property unmarched: its area of 0 printed
      // capped or NaN stresses at status 0.
      {"AREA 0 of a property whose generated curve no group asks for", "planar-row.dat",
       {{"\n2 2 1.0 0 0.0 0.0 1 0 ", "\n2 2 1.0 0 0.0 0.0 0 0 "},
        {"\n2 1 1 0 0 0\n0.0 72.0 1.0 1.0 1.0\n0.0 72.0 10.0",
         "\n2 1 2 0 -1 0\n0.0 72.0 1.0 1.0 1.0\n0.0 72.0 10.0"},
        {"* SECTION 7 * PILE PROPERTIES\n1\n", "* SECTION 7 * PILE PROPERTIES\n2\n"},
        {"moment-curvature sets\n", "moment-curvature sets\n0 1\n60 600.0 1\n0.0 600.0 2 2.9E7 0 0\n"},
        {"* SECTION 8 * CROSS SECTIONS\n1\n", "* SECTION 8 * CROSS SECTIONS\n2\n"},
        {"1.381E7 553650.0 0.0 0\n",
         "1.381E7 553650.0 0.0 0\n0 0 1\n'PIPE'\n24.0 23.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
         "1.12E7 0.0 2549.3 2549.3 0.0 5.71E10 1.381E7 553650.0 0.0 0\n"}},
       STATUS_INPUT_BAD_VALUE,
       "CROSS SECTION 2 RECORD 4 AREA IS ZERO: THE TOTAL STRESS ALONG PILE PROPERTY 2 SECTION 1 "
       "DIVIDES BY IT (PILE GROUP 3 TAKES NO GENERATED LOAD-SETTLEMENT CURVE OF ITS PROPERTY, NO "
       "AXIAL MARCH MEETS IT)",
       {}},
      // The top of a lower tapered section that begins where the one above
      // ends is never read (the node on the joint takes the section above):
      // an area of 0 there runs as before.
      {"AREA 0 at the top of a lower tapered section", "planar-row.dat",
       {{"\n0.0 600.0 1 2.9E7 0 0              from, to, cross section, E, moment-curvature sets\n",
         "\n0.0 300.0 1 2.9E7 0 0\n300.0 600.0 2 2.9E7 0 0\n"},
        {"\n0 1                                -, sections", "\n0 2"},
        {"* SECTION 8 * CROSS SECTIONS\n1\n", "* SECTION 8 * CROSS SECTIONS\n2\n"},
        {"1.381E7 553650.0 0.0 0\n",
         "1.381E7 553650.0 0.0 0\n0 0 1\n'TAPER'\n24.0 23.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
         "1.12E7 0.0 2549.3 2549.3 0.0 5.71E10 1.381E7 553650.0 0.0 1\n"
         "24.0 23.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
         "1.12E7 36.91 2549.3 2549.3 0.0 5.71E10 1.381E7 553650.0 0.0 0.0\n"}},
       STATUS_OK, "", {completed}},
      // The estimated reduction factors measure the spacings in diameters:
      // a subnormal diameter printed NaN factors in TABLE K.
      {"diameter 5E-324 of the estimated reduction factors", "drilled-shafts-rock.dat",
       {{"\n1.2 0.0 0.0 0.0", "\n5.0E-324 0.0 0.0 0.0"}}, STATUS_INPUT_BAD_VALUE,
       "SECTION 8 (CROSS SECTIONS), CROSS SECTION 1: THE DIAMETER AT THE TOP OF SECTION 1 OF PILE "
       "PROPERTY 1 (GROUP 1) MUST BE AT LEAST 1.0E-30 FOR THE REDUCTION FACTORS OF CLOSELY-SPACED "
       "PILES (MODE 1)",
       {}},
      // The torque-rotation curve's rotations divide by the radius, which a
      // subnormal diameter rounds to 0: refused before its T-q tables
      // (they held NaN rotations).
      {"diameter 5E-324 of a torque-rotation curve", "drilled-shafts-limestone.dat",
       {{"\n48.0 0.0 0.0", "\n5.0E-324 0.0 0.0"}}, STATUS_INPUT_BAD_VALUE,
       "PILE PROPERTY 1: THE TORQUE-ROTATION CURVE IS NOT FINITE; CHECK ITS SECTION AND SOIL DATA",
       {}},
      // A target deflection whose reciprocal overflows: the relative error
      // of the search divides by it, so its points are not searched (the
      // error was printed as Infinity) and the total load still runs.
      {"target deflection 5E-324", "stiffness-target.dat",
       {{"\n0.0025                             target", "\n5.0E-324 target"}}, STATUS_OK,
       "THE TARGET DEFLECTION IS BELOW 1.0E-30 IN MAGNITUDE: NO SEARCH FOR THIS POINT",
       {completed}},
      // A pushed degree of freedom whose piles all fail in pull-out carries
      // no force at levels 1 and 3: those flexibilities have no value.
      {"flexibility at zero force", "../bench/nonfinite/planar-flexibility.dat",
       {{"4.0E7 0.0 0.0 0.0", "-1.0E7 0.0 0.0 0.0"}}, STATUS_OK, "SOME PILES, MAY FAIL IN PULL OUT!",
       {completed},
       "\n         1        ZERO FORCE        ZERO FORCE        ZERO FORCE     \n"},
      // Input at the bound whose solutions do not carry their load: the
      // outcome of a solution that does not (case 1 here; case 2 of the
      // planar example carries the other load).
      {"concentrated load 1E30, planar", "planar-row.dat",
       {{"600000.0 60000.0 0.0", "1.0E30 60000.0 0.0"}}, STATUS_OK,
       "DETERMINANT OF STIFFNESS MATRIX IS ZERO", {no_cap, completed}},
      {"case scale 1E30, planar", "planar-row.dat", {{"\n2 2 1.0 0 ", "\n2 2 1.0E30 0 "}},
       STATUS_OK, "DETERMINANT OF STIFFNESS MATRIX IS ZERO", {no_cap, completed}},
      {"concentrated load 1E30, spatial", "spatial-group.dat",
       {{"2400.0 200.0 0.0", "1.0E30 200.0 0.0"}}, STATUS_OK,
       "PILE CAP DISPL DOES NOT CONVERGE AFTER,", {no_cap}},
      {"cross-section Iz 1E30, planar", "planar-row.dat",
       {{"1.12E7 36.91 2549.3 2549.3", "1.12E7 36.91 1.0E30 2549.3"}}, STATUS_OK, "",
       {"    2 SOLUTION AT    39.06 % OF THE TOTAL LOAD", completed}},
      // The plate of a flexible cap halves its steps the same way, and ends
      // below its minimum increment (an area at the smallest magnitude that
      // the total stress may divide by).
      {"cross-section area 1E-30 under a flexible cap", "plate-cap-ordinary.dat",
       {{"8.0E7 0.03644 0.0015344", "8.0E7 1.0E-30 0.0015344"}}, STATUS_OK,
       "THE PLATE ANALYSIS OF THE FLEXIBLE CAP DOES NOT REACH THE FULL LOAD:", {}},
      // Values at the bound whose solutions carry their load.
      {"section E 1E30 with nonlinear rigidity", "spatial-group.dat",
       {{"0.0 22.0 1 2.0E8 1 1", "0.0 22.0 1 1.0E30 1 1"}}, STATUS_OK, "", {completed}},
      {"unit weight -1E30 at the embedded cap", "../tests/e2e/sequence/embedded_cap_pile.dat",
       {{"\n9.0 10.0 25.0 20000.0", "\n-1.0E30 10.0 25.0 20000.0"}}, STATUS_OK, "", {completed}},
      {"cross-section Iz 1E30, spatial", "spatial-group.dat",
       {{"8.0E7 0.03644 0.0015344 0.0015344", "8.0E7 0.03644 1.0E30 0.0015344"}}, STATUS_OK, "",
       {completed}},
      {"concentrated load 1E30 on a flexible cap", "plate-cap-ordinary.dat",
       {{"\n1200.0 0.0 0.0 60.0", "\n1.0E30 0.0 0.0 60.0"}}, STATUS_OK,
       "THE PLATE ANALYSIS OF THE FLEXIBLE CAP DOES NOT REACH THE FULL LOAD:", {}},
  };
}

TEST(NonFinite, RefusedAtTheRecordOrEndedThroughTheFailurePath) {
  for (const NonFinite& c : cases()) {
    SCOPED_TRACE(c.name);
    std::string input =
        test::read_file(fs::path(ORVEN_SOURCE_DIR) / "examples" / c.example);
    for (const Edit& e : c.edits) {
      ASSERT_EQ(count_of(input, e.mark), 1) << e.mark;
      input.replace(input.find(e.mark), e.mark.size(), e.by);
    }
    test::RunFixture f("nonfinite");
    f.write_names();
    f.write_input(input);
    EXPECT_EQ(f.run(), c.status);
    const std::string log = f.read_line_file(test::LINE_RUN_LOG);
    if (!c.message.empty()) {
      EXPECT_NE(log.find(c.message), std::string::npos) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    }
    if (!c.report.empty()) {
      const std::string report = f.read_line_file(test::LINE_REPORT);
      EXPECT_NE(report.find(c.report), std::string::npos) << report.substr(report.size() > 6000 ? report.size() - 6000 : 0);
    }
    const std::string sta = f.read_line_file(test::LINE_STATUS);
    for (const std::string& line : c.outcomes)
      EXPECT_NE(sta.find(line + "\n"), std::string::npos) << line << "\n" << sta;
    for (const auto& entry : fs::directory_iterator(f.dir())) {
      if (!entry.is_regular_file() || entry.path().filename() == "Names.dat") continue;
      const std::string text = test::read_file(entry.path());
      const std::size_t at = non_finite_at(text);
      EXPECT_EQ(at, std::string::npos)
          << entry.path().filename() << ": ..." << text.substr(at > 200 ? at - 200 : 0, 300);
    }
  }
}

}  // namespace
}  // namespace orven
