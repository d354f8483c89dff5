// The echo of the bundled examples (the heading and TABLES B to E): key
// lines checked by hand against the layouts and the files, the working
// tables they leave, and the whole echo against a golden file that was read
// against the layouts before it was committed.
//
// ORVEN_UPDATE_GOLDEN=1 (exactly 1, and never under CI: tests/support/
// golden.h) rewrites the golden files after a reviewed change of the echo.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/numbers.h"
#include "core/status_codes.h"
#include "core/tables/tables.h"
#include "tests/run/echo/echo_test_support.h"
#include "tests/support/golden.h"

namespace orven {
namespace {

using namespace testing_echo;

const fs::path GOLDEN_DIR = fs::path(ORVEN_SOURCE_DIR) / "tests" / "run" / "echo" / "golden";

void compare_with_golden(const std::string& report, const char* name) {
  test::expect_golden(report, GOLDEN_DIR / name);
}

// The index of the first line equal to text, or -1.
int find_line(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[i] == text) return i;
  return -1;
}

TEST(EchoExamples, PlanarRow) {
  EchoHarness h;
  ASSERT_EQ(h.read(example("planar-row.dat")), STATUS_OK) << h.run_log();
  ASSERT_EQ(h.echo_phases_1_to_5(), STATUS_OK);
  const std::string report = h.report();
  const auto lines = lines_of(report);

  // Heading: the title at column 6, padded to 80 by 20A4.
  EXPECT_NE(find_line(lines, "                *****     INPUT INFORMATION     *****"), -1);
  EXPECT_NE(find_line(lines, "     Row of three pipe piles under a rigid cap, English units (in, "
                             "lbs)              "),
            -1);
  EXPECT_NE(find_line(lines, "     ANALYSIS TYPE = 2D ANALYSIS"), -1);
  EXPECT_NE(find_line(lines, "     UNITS SYSTEM  = ENGL"), -1);

  // TABLE B: G12.4 writes 216.0 as 4 significant digits in 8 columns and
  // four blanks, then the layout's three blanks.
  int b = find_line(lines, "     * TABLE B *  PILE CAP OPTIONS");
  ASSERT_NE(b, -1);
  EXPECT_EQ(lines[b + 2], "     LENGTH,YY    ( IN ) =    216.0       ");
  EXPECT_EQ(lines[b + 3], "     WIDTH, ZZ    ( IN ) =    72.00       ");
  EXPECT_EQ(lines[b + 4], "     THICKNESS,XX ( IN ) =    36.00    ");
  EXPECT_EQ(lines[b + 6], "     * PILE CAP DIMENSIONS ARE NOT CONSIDERED");

  // TABLE C: the concentrated load of case 2 in 13-column fields after
  // 5 + 4 + 1 columns, its resultant, the local distributed load and the
  // three load levels.
  int c2 = find_line(lines, "     LOAD CASE    :     2");
  ASSERT_NE(c2, -1);
  EXPECT_EQ(lines[c2 + 2], "     LOAD TYPE    : Soils, Hsl                      ");
  int conc = find_line(lines, "     * CONCENTRATED LOADS *", c2);
  EXPECT_EQ(lines[conc + 4],
            "        1   4.00000E+05      40000.0  1.20000E+06      0.00000      0.00000 ");
  int eq = find_line(lines, "     * EQUIVALENT CONC. LOAD AT ORIGIN *", c2);
  EXPECT_EQ(lines[eq + 2], "              VER.LOAD X,LBS    HOR.LOAD Y,LBS    MOMENT,LBS-IN");
  EXPECT_EQ(lines[eq + 3], "               4.00000E+05           40000.0       1.20000E+06 ");
  int dist = find_line(lines, "     * DISTRIBUTED LOADS *", c2);
  EXPECT_EQ(lines[dist + 3],
            "        1   LOCAL        1         3         1               1        1.0000 ");
  int lev = find_line(lines, "       NL       LOAD LEVEL", c2);
  EXPECT_EQ(lines[lev + 1], "        1          0.50000 ");
  EXPECT_EQ(lines[lev + 3], "        3          1.00000 ");
  EXPECT_NE(find_line(lines, "     NO. OF CYCLES =       50.", c2), -1);

  // TABLE D: the third group's row with the axial-factor column, and its
  // geometry with SLOPE printed as tan(10 degrees).
  int d = find_line(lines, "     * TABLE D *   ARRANGEMENT OF PILE GROUPS");
  ASSERT_NE(d, -1);
  EXPECT_EQ(lines[d + 5],
            "         3       FIX         1            1           0            0            0   "
            "       1.0000");
  EXPECT_EQ(lines[d + 7 + 3],
            "         3              0.00000      72.0000      0.17633      0.00000      0.00000 ");
  // Columns: 5 blanks and I5 put the group number in column 10; 8 blanks
  // and a 13-column field end VERT in column 31.
  EXPECT_EQ(lines[d + 7 + 3].substr(9, 1), "3");
  EXPECT_EQ(lines[d + 7 + 3].substr(24, 7), "0.00000");

  // TABLE E: property, section and the cross-section rows.
  int e = find_line(lines, "     * TABLE E *   PILE GEOMETRY AND PROPERTIES ");
  ASSERT_NE(e, -1);
  EXPECT_EQ(lines[e + 5], "         1      1      60          1             600.00 ");
  EXPECT_NE(find_line(lines, "      EXTERNAL DIAMETER   :       24.0000 IN", e), -1);
  EXPECT_EQ(lines.back(),
            "         1             24.0000       36.9100       2549.30   1.38100E+07   5.53650E+05 ");

  // The golden file: the lines asserted above (the heading, TABLE B, the
  // concentrated load of case 2 with its resultant, its distributed load and
  // levels, a row of TABLE D with its geometry, TABLE E) were read by hand
  // against the layouts and the input; the rest of the echo stands as a
  // snapshot.
  compare_with_golden(report, "planar-row.echo");

  // The working tables: the batter in radians in SLOPE and in degrees in
  // ALPHA, the cap as row 4 below the lowest head by the cap thickness.
  const double pi = 2.0 * std::asin(1.0);
  EXPECT_EQ(npiles, 3);
  EXPECT_EQ(shared_consts.pi, pi);
  EXPECT_EQ(pile_table(3).slope, 10.0 * pi / 180.0);
  EXPECT_EQ(pile_table(3).alpha, 10.0);
  EXPECT_EQ(pile_table(3).hor, 72.0);
  EXPECT_EQ(group_spacing(3), 72.0);
  EXPECT_EQ(cap_pile_geometry.head_x, -36.0);
  EXPECT_EQ(pile_table(4).vert, -36.0);
  EXPECT_EQ(pile_table(4).ground, 0.0 + 36.0);  // top of layer 1 minus H
  EXPECT_EQ(cap_width, 72.0);                    // a planar cap keeps its width
  EXPECT_EQ(section_table(1, 1).ei_z_top, 2.9E7 * 2549.3);
}

TEST(EchoExamples, SpatialGroup) {
  EchoHarness h;
  ASSERT_EQ(h.read(example("spatial-group.dat")), STATUS_OK) << h.run_log();
  ASSERT_EQ(h.echo_phases_1_to_5(), STATUS_OK);
  const std::string report = h.report();
  const auto lines = lines_of(report);

  EXPECT_NE(find_line(lines, "     UNITS SYSTEM  = METR"), -1);
  int b = find_line(lines, "     * TABLE B *  PILE CAP OPTIONS");
  ASSERT_NE(b, -1);
  EXPECT_EQ(lines[b + 3], "     WIDTH, ZZ    (  M ) =    3.000       ");  // the input width
  EXPECT_EQ(lines[b + 6], "     * PILE CAP IS EMBEDDED AND PASSIVE EARTH");
  // Cap option 1: no record 2b, so no lines of the cap's lateral model.
  EXPECT_EQ(find_line(lines, "     - USING EQUIVALENT LATERAL LOAD"), -1);

  // Case 2: HOR Z 150 at COORD X -2 gives MOMENT Y 300.
  int c2 = find_line(lines, "     LOAD CASE    :     2");
  int conc = find_line(lines, "     * CONCENTRATED LOADS *", c2);
  EXPECT_EQ(lines[conc + 5],
            "     2       0.00      0.00  1.50E+02      0.00      0.00      0.00 -2.00E+00      "
            "0.00      0.00 ");
  int eq = find_line(lines, "     * EQUIVALENT CONC. LOAD AT ORIGIN *", c2);
  EXPECT_EQ(lines[eq + 3], "                   1200.00           0.00000           150.000 ");
  EXPECT_EQ(lines[eq + 6], "                   0.00000           300.000           0.00000 ");
  int alt = find_line(lines, "         ALTER. TOLERANCE CONVERGENCE PILE CAP DEFLECTION     =  "
                             "1.00000E-05  M",
                      c2);
  EXPECT_NE(alt, -1);

  // The combination: member names cut to 26 characters, and its step line
  // without the blank before NODE(S).
  int k = find_line(lines, "     LOAD COMB. :     1");
  ASSERT_NE(k, -1);
  EXPECT_EQ(lines[k + 6], "        1         1          Dead and live load, static          1.20000 ");
  EXPECT_NE(find_line(lines, "         PRINT RESULTS EVERY     1NODE(S)", k), -1);

  // TABLE D: the spatial row and the geometry in degrees.
  int d = find_line(lines, "     * TABLE D *   ARRANGEMENT OF PILE GROUPS");
  ASSERT_NE(d, -1);
  EXPECT_EQ(lines[d + 2],
            "     GROUP  CONNECTY   CONNECTZ   PILE PROP  P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L "
            "SET ");
  EXPECT_EQ(lines[d + 3],
            "       1       FIX        FIX         1          0          0          1          0");
  EXPECT_EQ(lines[d + 9],
            "       1   1.000E+00 -9.000E-01 -9.000E-01      180.0      80.00 -5.000E-01      "
            "0.000      0.000 ");

  int e = find_line(lines, "     * PILE CROSS SECTIONS *");
  EXPECT_NE(find_line(lines, "      SHEAR MODULUS       :   8.00000E+07  KN/ M**2", e), -1);
  EXPECT_EQ(lines.back(),
            "      1           0.6000  3.6440E-02  1.5344E-03  1.5344E-03   2.4550E+05      2356.0 "
            "     3800.0 ");

  // The golden file: the lines asserted above (the units, TABLE B, the
  // loads of case 2 and their resultant, the alternate tolerance, the
  // combination, the heading and a row of TABLE D, TABLE E) were read by hand
  // against the layouts and the input; the rest of the echo stands as a
  // snapshot.
  compare_with_golden(report, "spatial-group.echo");

  // Angles in radians, the cap row 5 with its head at min CorX - thickness,
  // its GROUND from the top of the first layer, a vertical axis, and the
  // cap width the plan diagonal.
  const double pi = 2.0 * std::asin(1.0);
  EXPECT_EQ(npiles, 4);
  // Groups 1 and 2 are battered outward along Y, 3 and 4 vertical.
  const double beta[] = {80.0, 80.0, 90.0, 90.0}, alpha[] = {180.0, 0.0, 0.0, 0.0};
  for (int g = 1; g <= 4; ++g) {
    EXPECT_EQ(pile_table(g).beta, beta[g - 1] * pi / 180.0);
    EXPECT_EQ(pile_table(g).alpha, alpha[g - 1] * pi / 180.0);
    EXPECT_EQ(pile_table(g).gamma, 0.0);
    EXPECT_EQ(pile_table(g).vert, 1.0);
    EXPECT_EQ(pile_table(g).no_of_pile, 1.0);
  }
  EXPECT_EQ(head_fixity(2, 2), 2);
  EXPECT_EQ(pile_table(1).tr_curve, 1);
  EXPECT_EQ(cap_pile_geometry.head_x, 0.0);
  EXPECT_EQ(cap_pile_geometry.thickness, 1.0);
  EXPECT_EQ(pile_table(5).cor_x, 0.0);
  EXPECT_EQ(pile_table(5).ground, 0.5);
  EXPECT_EQ(pile_table(5).beta, pi * 90.0 / 180.0);
  EXPECT_EQ(cap_width, std::sqrt(18.0));
  EXPECT_EQ(nprop, 1);
  EXPECT_EQ(type1_increments, 88);
  EXPECT_EQ(section_table(1, 1).diam_top, 0.6);
  EXPECT_EQ(section_table(1, 1).ei_y_bot, 2.0E8 * 0.0015344);
  EXPECT_EQ(section_eiset(1, 1).set_nlei_z, 1);
}

TEST(EchoExamples, WholeEchoHandsOffWithKpyopCleared) {
  EchoHarness h;
  ASSERT_EQ(h.read(example("spatial-group.dat")), STATUS_OK) << h.run_log();
  ASSERT_EQ(kpyop, 1);
  curve_group = 7;
  kflag = 3;
  EXPECT_EQ(h.echo_all(), STATUS_OK);
  EXPECT_EQ(driver_call.calls, 1);
  EXPECT_EQ(driver_call.saved_kpyop, 1);
  EXPECT_EQ(driver_call.kpyop, 0);
  EXPECT_EQ(driver_call.kflag, 0);
  EXPECT_EQ(driver_call.py_group, 7);
  EXPECT_EQ(saved_kpyop(), 1);
  // The echo of this family comes first in the report, unchanged.
  const std::string report = h.report();
  const std::string golden = read_file(GOLDEN_DIR / "spatial-group.echo");
  EXPECT_EQ(report.substr(0, golden.size()), golden);
}

}  // namespace
}  // namespace orven
