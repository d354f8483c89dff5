// The echo phases on small input files: what each table prints in its
// edge cases and what it leaves in the working tables.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/numbers.h"
#include "core/status_codes.h"
#include "core/tables/tables.h"
#include "tests/run/echo/echo_test_support.h"

namespace orven {
namespace {

using namespace testing_echo;

bool has_line(const std::string& report, const std::string& line) {
  for (const auto& l : lines_of(report))
    if (l == line) return true;
  return false;
}

bool contains(const std::string& report, const std::string& text) {
  return report.find(text) != std::string::npos;
}

// Reads the deck and runs phases 1 to 5; returns the report.
std::string echo_of(const Deck& deck, int expected_status = STATUS_OK) {
  EchoHarness h;
  EXPECT_EQ(h.read(deck.text()), STATUS_OK) << h.run_log();
  EXPECT_EQ(h.echo_phases_1_to_5(), expected_status);
  return h.report();
}

// ---------------------------------------------------------------------------
// TABLE B and the cap width.

TEST(EchoHeading, UnitsSystemWord) {
  // 1 and 2 name their systems; 3 is the generic one, and so is any other
  // code (the unit texts are the generic ones too).
  for (auto [units, word] : {std::pair{1, "ENGL"}, std::pair{2, "METR"}, std::pair{3, "OPEN"},
                             std::pair{0, "OPEN"}, std::pair{7, "OPEN"}}) {
    Deck d;
    d.items = control_items(2, units);
    EXPECT_TRUE(has_line(echo_of(d), std::string("     UNITS SYSTEM  = ") + word)) << units;
  }
}

TEST(EchoTableB, WrittenByOptionOrDimensions) {
  struct Row {
    int type, option;
    const char* cap;
    bool table, not_considered, embedded;
    double width_after;
  } rows[] = {
      {2, 0, "0.0 0.0 0.0\n", false, false, false, 0.0},
      {2, 0, "0.0 1.0 0.0\n", true, true, false, 1.0},
      {2, 3, "4.0 3.0 1.0\n0 0 10 0.0 0.0 0.0\n", true, false, true, 3.0},
      {3, 3, "4.0 3.0 1.0\n0 0 10 0.0 0.0 0.0\n", true, false, true, 5.0},  // the diagonal
      {3, 0, "0.0 0.0 0.0\n", false, false, false, 0.0},
  };
  for (const Row& r : rows) {
    Deck d;
    d.items = control_items(r.type, 1, r.option);
    d.cap = r.cap;
    // A spatial cap's passive resistance by the equivalent lateral load
    // needs a pile group, whose level it takes.
    if (r.type == 3 && r.option > 0) d.groups = {spatial_group(2, 2, 1, 0.0, 0.0, 0.0, 0.0, 90.0)};
    const std::string report = echo_of(d);
    SCOPED_TRACE(std::string(r.cap) + " option " + std::to_string(r.option));
    EXPECT_EQ(contains(report, "* TABLE B *"), r.table);
    EXPECT_EQ(contains(report, "* PILE CAP DIMENSIONS ARE NOT CONSIDERED"), r.not_considered);
    EXPECT_EQ(contains(report, "* PILE CAP IS EMBEDDED AND PASSIVE EARTH"), r.embedded);
    // Option 3 has no lateral-model and soil-model lines.
    EXPECT_FALSE(contains(report, "- USING EQUIVALENT"));
    EXPECT_FALSE(contains(report, "- USE "));
    EXPECT_EQ(cap_width, r.width_after);
    if (r.option == 3) {
      EXPECT_TRUE(has_line(report, "     WIDTH, ZZ    ( IN ) =    3.000       "));
    }
  }
}

TEST(EchoTableB, LateralSpringsAndFhdParameters) {
  Deck d;
  d.items = control_items(2, 2, 2);
  d.cap = "4.0 3.0 1.0\n1 2 12 150.0 30.0 0.05\n";
  const auto lines = lines_of(echo_of(d));
  int i = 0;
  while (i < static_cast<int>(lines.size()) && lines[i] != "     - USING EQUIVALENT LATERAL SPRINGS") ++i;
  ASSERT_LT(i + 6, static_cast<int>(lines.size()));
  EXPECT_EQ(lines[i + 1], "       INCREMENTS =    12");
  EXPECT_EQ(lines[i + 2], "     - USE FHD MODEL, PARAMETERS:      ");
  EXPECT_EQ(lines[i + 3], "       K50    ( KN/ M/ M) =    150.0       ");
  EXPECT_EQ(lines[i + 4], "       F ULT  ( KN/ M)    =    30.00       ");
  // G12.4 writes a value below 0.1 in the exponent form, under 1P.
  EXPECT_EQ(lines[i + 5], "       Y MAX  ( M)        =   5.0000E-02");
}

// ---------------------------------------------------------------------------
// TABLE C.

TEST(EchoTableC, DefaultStiffnessLevels) {
  Deck d;
  CaseSetup c;
  c.stiff_option = 1;
  d.cases = {c};
  const auto lines = lines_of(echo_of(d));
  int i = 0;
  while (lines[i] != "       NL       LOAD LEVEL") ++i;
  EXPECT_EQ(lines[i + 1], "        1          0.10000 ");
  EXPECT_EQ(lines[i + 2], "        2          0.30103 ");
  EXPECT_EQ(lines[i + 9], "        9          0.95424 ");
  EXPECT_EQ(lines[i + 10], "       10          1.00000 ");
  EXPECT_EQ(lines[i + 11], "");
  EXPECT_EQ(load_case_table(CASE_NLEV, 1), 10);
  EXPECT_EQ(stiff_state.nl, 10);
  EXPECT_EQ(stiff_levels(1, 1), 0.10000000149011612);
  EXPECT_EQ(stiff_levels(10, 1), 1.0);
  EXPECT_EQ(stiff_levels(4, 1), std::log10(4.0));

  // Without a stiffness option nothing is printed and the rows stay as read.
  c.stiff_option = 0;
  c.levels = {0.5, 1.0, 2.0};
  d.cases = {c};
  const std::string report = echo_of(d);
  EXPECT_FALSE(contains(report, "FOUNDATION STIFFNESS"));
  EXPECT_EQ(load_case_table(CASE_NLEV, 1), 3);
}

TEST(EchoTableC, TargetSearchParameters) {
  // NL = 13: one level row, then the twelve parameters.
  auto rows = [](double basis, double dof) {
    return std::vector<double>{0.8, basis, dof, 0.01, 0.02, 0.03, 0.004, 0.005, 0.006,
                               5.0,  3.0,   1.0, 0.0};
  };
  Deck d;
  CaseSetup c;
  c.stiff_option = 12;
  c.levels = rows(0.0, 2.0);
  d.cases = {c};
  auto lines = lines_of(echo_of(d));
  int i = 0;
  while (lines[i] != "     * DATA FOR FOUNDATION STIFFNESS *") ++i;
  EXPECT_EQ(lines[i + 2], "     - CONSIDER AXIAL LOADS IN PILES");
  EXPECT_EQ(lines[i + 4], "     - BASED ON TOTAL APPLIED LOAD  ");
  EXPECT_EQ(lines[i + 6], "     * FOUNDATION STIFFNESS LOAD LEVELS *");
  EXPECT_EQ(lines[i + 8], "       NL       LOAD LEVEL");
  EXPECT_EQ(lines[i + 9], "        1          0.80000 ");
  EXPECT_EQ(lines[i + 10], "");

  // Target deflection along degree of freedom 2: L(5) with its unit, the
  // tolerance L(10) and the iterations L(11).
  c.levels = rows(2.0, 2.7);
  c.levels[10] = 9.0;  // L(11)
  c.levels[11] = 0.0;  // L(12): no axial line
  d.cases = {c};
  lines = lines_of(echo_of(d));
  i = 0;
  while (lines[i] != "     * DATA FOR FOUNDATION STIFFNESS *") ++i;
  EXPECT_EQ(lines[i + 2], "     - BASED ON TARGET DEFLECTION   ");
  EXPECT_EQ(lines[i + 3], "");
  // PUT_REAL gives a value between 0.01 and 0.1 two more decimals.
  EXPECT_EQ(lines[i + 4], "       DISPLACEMENT Y =     0.0200000 IN ");
  EXPECT_EQ(lines[i + 5], "       TOLERANCE (%)  =       5.0000 ");
  EXPECT_EQ(lines[i + 6], "       ITERATIONS     =     9 ");
  EXPECT_EQ(lines[i + 8], "     * FOUNDATION STIFFNESS DISPLACEMENT LEVELS *");
  EXPECT_EQ(lines[i + 10], "       NL       DISP. LEVEL");
  EXPECT_EQ(lines[i + 11], "        1          0.80000 ");

  // A planar rotation target (code 3) takes L(m+8) and has no unit.
  c.levels = rows(2.0, 3.0);
  d.cases = {c};
  EXPECT_TRUE(has_line(echo_of(d), "       ROTATION Z     =   6.00000E-03 "));
  // Spatial code 3 is the Z displacement L(m+5).
  d.items = control_items(3);
  d.properties = {property(10, 10.0)};
  EXPECT_TRUE(has_line(echo_of(d), "       DISPLACEMENT Z =     0.0300000 IN "));
}

// The layout follows the stiffness option, as the run does: options 1 to 10
// push each degree of freedom at every one of the NL levels, whatever NL
// is; above 10 a target search reads its twelve parameters after the m =
// NL - 12 level rows. Every accepted pair of option and NL.
TEST(EchoTableC, StiffnessLayoutFollowsTheOption) {
  struct Row {
    int type, option, nl, not_analysed;
    bool search;  // the target-search layout
    int rows;     // level rows shown
  } rows[] = {
      {2, 3, 14, 0, false, 14},  // with NL >= 11 this once echoed a target search
      {2, 1, 12, 0, false, 12},
      {3, 10, 30, 0, false, 30},
      {3, 6, 13, 0, false, 13},
      {2, 5, 5, 0, false, 5},
      {2, 2, 10, 0, false, 10},
      {2, 12, 13, 0, true, 1},
      {3, 15, 16, 0, true, 4},
      {2, 11, 40, 0, true, 28},
      // A case not analysed may hold too few rows for a search, which no
      // one reads: they are shown as levels; 12 rows hold the parameters
      // alone.
      {2, 12, 10, 1, false, 10},
      {3, 20, 3, 1, false, 3},
      {2, 12, 12, 1, true, 0},
  };
  const std::string data = "     * DATA FOR FOUNDATION STIFFNESS *";
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.type) + "D, option " + std::to_string(r.option) + ", NL " +
                 std::to_string(r.nl));
    Deck d;
    d.items = control_items(r.type);
    if (r.type == 3) d.properties = {property(10, 10.0)};
    CaseSetup c;
    c.stiff_option = r.option;
    c.not_analysed = r.not_analysed;
    // Levels 1.2, 1.4, ...; a search list ends with its parameters:
    // basis 0 (total load), degree of freedom 1, targets, tolerance,
    // iterations, axial, target only.
    const int m = r.search ? r.nl - 12 : r.nl;
    for (int k = 1; k <= m; ++k) c.levels.push_back(1.0 + 0.2 * k);
    if (r.search)
      for (double v : {0.0, 1.0, 0.5, 0.5, 0.5, 0.1, 0.1, 0.1, 5.0, 3.0, 0.0, 0.0}) c.levels.push_back(v);
    d.cases = {c};
    const auto lines = lines_of(echo_of(d));
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != data) ++i;
    ASSERT_LT(i + 1, lines.size());
    std::size_t first_row;
    if (r.search) {
      EXPECT_EQ(lines[i + 2], "     - BASED ON TOTAL APPLIED LOAD  ");
      EXPECT_EQ(lines[i + 4], "     * FOUNDATION STIFFNESS LOAD LEVELS *");
      EXPECT_EQ(lines[i + 6], "       NL       LOAD LEVEL");
      first_row = i + 7;
    } else {
      EXPECT_EQ(lines[i + 1], "     COMPUTED FOR EQUIVALENT CONC. LOAD AT ORIGIN");
      EXPECT_EQ(lines[i + 4], "     * FOUNDATION STIFFNESS LOAD LEVELS *");
      EXPECT_EQ(lines[i + 6], "       NL       LOAD LEVEL");
      first_row = i + 7;
    }
    ASSERT_LE(first_row + r.rows, lines.size());
    for (int k = 1; k <= r.rows; ++k) {
      char row[64];
      std::snprintf(row, sizeof row, "     %4d    %13.5f ", k, 1.0 + 0.2 * k);
      EXPECT_EQ(lines[first_row + k - 1], row) << k;
    }
    EXPECT_EQ(lines[first_row + r.rows], "");  // no more rows
    for (const auto& l : lines) EXPECT_EQ(l.find("- BASED ON TARGET DEFLECTION"), std::string::npos) << l;
    EXPECT_EQ(load_case_table(CASE_NLEV, 1), r.nl);
  }
}

TEST(EchoTableC, TargetLineOfEveryDegreeOfFreedom) {
  // Targets X, Y, Z 1.5, 2.5, 3.5 and rotations 0.25, 0.35, 0.45 after one
  // level row and the basis and code rows. A code the table does not name
  // (a case not analysed, so the input check leaves it) writes no target
  // text: END_LINE alone gives a line of one blank.
  struct Row {
    int type, dof, not_analysed;
    const char* line;
  } rows[] = {
      {3, 1, 0, "       DISPLACEMENT X =       1.50000 IN "},
      {3, 2, 0, "       DISPLACEMENT Y =       2.50000 IN "},
      {3, 3, 0, "       DISPLACEMENT Z =       3.50000 IN "},
      {3, 4, 0, "       ROTATION X     =       0.25000 "},
      {3, 5, 0, "       ROTATION Y     =       0.35000 "},
      {3, 6, 0, "       ROTATION Z     =       0.45000 "},
      {2, 1, 0, "       DISPLACEMENT X =       1.50000 IN "},
      {2, 2, 0, "       DISPLACEMENT Y =       2.50000 IN "},
      {2, 3, 0, "       ROTATION Z     =       0.45000 "},
      {2, 6, 0, "       ROTATION Z     =       0.45000 "},
      {3, 9, 1, nullptr},
      {2, 0, 1, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.type) + "D, code " + std::to_string(r.dof));
    Deck d;
    d.items = control_items(r.type);
    CaseSetup c;
    c.stiff_option = 12;
    c.not_analysed = r.not_analysed;
    c.levels = {0.8, 1.0, double(r.dof), 1.5, 2.5, 3.5, 0.25, 0.35, 0.45, 5.0, 3.0, 0.0, 0.0};
    d.cases = {c};
    const auto lines = lines_of(echo_of(d));
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "     - BASED ON TARGET DEFLECTION   ") ++i;
    ASSERT_LT(i + 3, lines.size());
    if (r.line) {
      EXPECT_EQ(lines[i + 1], "");
      EXPECT_EQ(lines[i + 2], r.line);
      EXPECT_EQ(lines[i + 3], "       TOLERANCE (%)  =       5.0000 ");
    } else {
      EXPECT_EQ(lines[i + 1], " ");
      EXPECT_EQ(lines[i + 2], "       TOLERANCE (%)  =       5.0000 ");
    }
  }
}

TEST(EchoTableC, ConcentratedLoadsResultantOnlyWithLoads) {
  Deck d;
  CaseSetup with, without;
  with.conc = {"10.0 0.0 0.0 0.0 0.0 0.0 0.0 2.0 0.0"};
  with.scale = 2.0;
  d.cases = {with, without};
  cap_load.fill(-7.0);
  const std::string report = echo_of(d);
  // One resultant, that of case 1: 2 x (10 down at Y = 2), planar X, Y, MZ.
  EXPECT_EQ(report.find("EQUIVALENT CONC. LOAD AT ORIGIN"),
            report.rfind("EQUIVALENT CONC. LOAD AT ORIGIN"));
  EXPECT_TRUE(has_line(report, "                   20.0000           0.00000          -40.0000 "));
  EXPECT_EQ(cap_load(6), -40.0);
  EXPECT_TRUE(has_line(report, "     SCALE FACTOR :       2.0000 "));
}

TEST(EchoTableC, DistributedLoadsAxisWordsAndTheAxialNote) {
  const std::string note =
      "     NOTE: FOR GLOBAL LOADING, AXIAL COMPONENT IS CONSIDERED AS CONCENTRATED LOAD AT PILE "
      "HEAD";
  struct Row {
    int axis, global_axial;
    const char* word;
    bool note;
  } rows[] = {{1, 1, "GLOBAL", true}, {1, 0, "GLOBAL", false}, {2, 1, "LOCAL ", false},
              {0, 1, "LOCAL ", false}};
  for (const Row& r : rows) {
    Deck d;
    d.items = control_items(3);
    d.sets = "1\n2\n0.0 1.0\n10.0 1.0\n";
    d.groups = {spatial_group(2, 2, 1, 0, 0, 0, 0, 90)};
    CaseSetup c;
    c.global_axial = r.global_axial;
    c.dist = {"0 " + std::to_string(r.axis) + " 1 0 0 1 1.5 -1 2.25"};
    d.cases = {c};
    const std::string report = echo_of(d);
    SCOPED_TRACE(r.axis);
    EXPECT_TRUE(has_line(report, std::string("        1   ") + r.word +
                                     "       1         0         0               1        "
                                     "1.5000      -1        2.2500 "));
    EXPECT_EQ(has_line(report, note), r.note);
  }
}

TEST(EchoTableC, DistributedLoadSetWithoutPoints) {
  // A set of no points prints its number only, without the column heads.
  Deck d;
  d.sets = "2\n0\n2\n0.0 1.0\n10.0 2.5\n";
  const auto lines = lines_of(echo_of(d));
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "     DIST. LOAD SET :     1") ++i;
  ASSERT_LT(i + 6, lines.size());
  EXPECT_EQ(lines[i + 1], "");
  EXPECT_EQ(lines[i + 2], "     DIST. LOAD SET :     2");
  EXPECT_EQ(lines[i + 3], "       NL           DEPTH         LOAD ");
  EXPECT_EQ(lines[i + 4], "                    (IN)          (LBS)");
  EXPECT_EQ(lines[i + 5], "        1          0.0000        1.0000 ");
  EXPECT_EQ(lines[i + 6], "        2          10.000        2.5000 ");
}

TEST(EchoTableC, CombinationsAndControlWords) {
  Deck d;
  CaseSetup a, b, c;
  a.static_switch = 2;  // neither static nor cyclic
  b.static_switch = 0;
  b.cycles = 20;
  c.name = "A VERY LONG NAME OF THE THIRD LOAD CASE, CUT TO TWENTY-SIX";
  c.not_analysed = 1;
  d.cases = {a, b, c};
  CombSetup k;
  k.members = {{3, 1.25}, {1, -0.5}};
  k.not_analysed = 1;
  d.combs = {k};
  const std::string report = echo_of(d);
  const auto lines = lines_of(report);
  int c1 = 0;
  while (lines[c1] != "     LOAD CASE    :     1") ++c1;
  int c2 = c1;
  while (lines[c2] != "     LOAD CASE    :     2") ++c2;
  for (int i = c1; i < c2; ++i) {
    EXPECT_NE(lines[i], "     * THE LOADING IS STATIC *");
    EXPECT_NE(lines[i], "     * THE LOADING IS CYCLIC *");
  }
  EXPECT_TRUE(has_line(report, "     NO. OF CYCLES =       20."));
  EXPECT_TRUE(has_line(report, "     NOTE: LOAD CASE WILL NOT BE ANALYZED"));
  EXPECT_TRUE(has_line(report, "     NOTE: LOAD COMB. WILL NOT BE ANALYZED"));
  EXPECT_TRUE(has_line(report, "     BENDING RF :  0.90000    "));
  EXPECT_TRUE(has_line(report, "        1         3          A VERY LONG NAME OF THE TH          1.25000 "));
  EXPECT_TRUE(has_line(report, "        2         1          A CASE                             -0.50000 "));
  // The shared control words hold the last block printed, the combination's.
  EXPECT_EQ(run_options_state.static_switch, 1);
  EXPECT_EQ(control_params.print_option, 0);
  EXPECT_EQ(control_params.max_iter, 100);
}

TEST(EchoTableC, EnvelopeAndPrintOptionLines) {
  Deck d;
  CaseSetup c;
  c.print_option = 3;  // along piles, but no step line (only option 2 has one)
  c.print_step = 4;
  d.cases = {c};
  d.combs = {CombSetup{}};
  std::string text = d.text();
  // Case envelopes with option 2 and step 3; combination envelopes option 1.
  text.replace(text.find("S3\n1 0 0 0 0\n"), 12, "S3\n1 1 2 3 0\n" + ones25());
  text.replace(text.find("S4\n1 0 0 0 0\n"), 12, "S4\n1 1 1 0 0\n" + ones25());
  EchoHarness h;
  ASSERT_EQ(h.read(text), STATUS_OK) << h.run_log();
  ASSERT_EQ(h.echo_phases_1_to_5(), STATUS_OK);
  const auto lines = lines_of(h.report());
  int i = 0;
  while (lines[i] != "     ** LOAD CASES ENVELOPES **") ++i;
  EXPECT_EQ(lines[i - 3], "         PRINT RESULTS AT PILE CAP, PILE HEADS AND ALONG PILES");
  EXPECT_EQ(lines[i + 2], "         PRINT RESULTS AT PILE CAP, PILE HEADS AND ALONG PILES");
  EXPECT_EQ(lines[i + 3], "         PRINT RESULTS EVERY     3 NODE(S)");
  while (lines[i] != "     ** LOAD COMBINATION ENVELOPES **") ++i;
  EXPECT_EQ(lines[i + 2], "         PRINT RESULTS AT PILE CAP AND PILE HEADS");
}

// ---------------------------------------------------------------------------
// TABLE D.

TEST(EchoTableD, PlanarCapElementAndConnectionTexts) {
  Deck d;
  d.cap = "0.0 0.0 1.5\n";
  d.layers = {soil_layer(1, 0.25, 30.0)};
  d.groups = {planar_group(2, 1, 2.0, -1.0, 45.0, 0.25, 3), planar_group(3, 1, 0.5, 0.0, 0.0),
              planar_group(1, 1, 0.75, 1.0, -10.0)};
  const std::string report = echo_of(d);
  const double pi = 2.0 * std::asin(1.0);
  EXPECT_EQ(npiles, 3);
  // Cap: H = smallest head (0.5) - thickness (1.5), GROUND from layer 1's top.
  EXPECT_EQ(cap_pile_geometry.head_x, -1.0);
  EXPECT_EQ(pile_table(4).vert, -1.0);
  EXPECT_EQ(pile_table(4).cor_x, -1.0);
  EXPECT_EQ(pile_table(4).no_of_pile, 1.0);
  EXPECT_EQ(pile_table(4).ground, 0.25 + 1.0);
  // SLOPE 45 prints as its tangent, 1.00000, and is kept in radians; ALPHA
  // keeps the degrees.
  EXPECT_EQ(pile_table(1).slope, 45.0 * pi / 180.0);
  EXPECT_EQ(pile_table(1).alpha, 45.0);
  EXPECT_EQ(pile_table(1).no_of_pile, 3.0);
  EXPECT_EQ(pile_table(3).slope, -10.0 * pi / 180.0);
  EXPECT_TRUE(has_line(report, "         1              2.00000     -1.00000      1.00000      "
                               "0.25000      0.00000 "));
  // Codes 2, 3, 1: FIX, RES, PIN (the reader refuses any other code).
  EXPECT_TRUE(has_line(report, "         1       FIX         3            1           0            "
                               "0            0"));
  EXPECT_TRUE(has_line(report, "         2       RES         1            1           0            "
                               "0            0"));
  EXPECT_TRUE(has_line(report, "         3       PIN         1            1           0            "
                               "0            0"));
  EXPECT_EQ(head_fixity(2, 1), 3);
  EXPECT_EQ(group_rf.pm(2), 0.8);
  EXPECT_EQ(group_rf.ym(2), 0.9);
  EXPECT_EQ(group_spacing(1), 36.0);
  EXPECT_EQ(pile_table(1).vert, 2.0);
  EXPECT_EQ(pile_table(1).hor, -1.0);
}

TEST(EchoTableD, NoGroupsPutsTheCapAtRowOne) {
  for (int type : {2, 3}) {
    Deck d;
    d.items = control_items(type);
    d.cap = "2.0 2.0 1.25\n";
    shared_consts.pi = sp(3.14159f);
    echo_of(d);
    EXPECT_EQ(npiles, 0);
    EXPECT_EQ(cap_pile_geometry.head_x, -1.25);
    EXPECT_EQ(pile_table(1).vert, -1.25);
    // A planar run without groups keeps the single-precision pi.
    EXPECT_EQ(shared_consts.pi, type == 2 ? sp(3.14159f) : 2.0 * std::asin(1.0));
  }
}

TEST(EchoTableD, SpatialAnglesInRadiansAndMultipliers) {
  Deck d;
  d.items = control_items(3, 2, 0, "0 0 0 0 0 1 0 0 0 0 0 0");  // axial-factor column
  d.cap = "0.0 0.0 0.5\n";
  d.groups = {spatial_group(1, 3, 1, 0.75, 1.0, -2.0, 30.0, 80.0),
              spatial_group(1, 2, 1, 0.25, 0.0, 0.0, 0.0, 90.0)};
  const std::string report = echo_of(d);
  const double pi = 2.0 * std::asin(1.0);
  // PUT_REAL(10, 3) writes 1.0 and 0.75 in the exponent form: the fixed
  // form needs 1 < |x| < 1000.
  EXPECT_TRUE(has_line(report, "       1   7.500E-01  1.000E+00     -2.000      30.00      80.00   "
                               "   0.000      0.000      0.000 "));
  EXPECT_TRUE(has_line(report, "       1       PIN        RES         1          0          0      "
                               "    0          0          1.0000"));
  EXPECT_TRUE(has_line(report, "       2       PIN        FIX         1          0          0      "
                               "    0          0          1.0000"));
  EXPECT_EQ(pile_table(1).alpha, 30.0 * pi / 180.0);
  EXPECT_EQ(pile_table(1).beta, 80.0 * pi / 180.0);
  EXPECT_EQ(pile_table(1).gamma, 0.0);
  EXPECT_EQ(pile_table(1).vert, 0.75);
  EXPECT_EQ(group_rf.pm(1), 0.7);
  EXPECT_EQ(group_rf.pmy(1), 0.7);
  EXPECT_EQ(group_rf.ym(1), 0.8);
  EXPECT_EQ(group_rf.ymy(1), 0.8);
  EXPECT_EQ(group_rf.pmz(1), 0.6);
  EXPECT_EQ(group_rf.ymz(1), 0.5);
  // The cap: head 0.25 - 0.5, a vertical short pile.
  EXPECT_EQ(pile_table(3).cor_x, -0.25);
  EXPECT_EQ(pile_table(3).beta, pi * 90.0 / 180.0);
  EXPECT_EQ(pile_table(3).alpha, 0.0);
  EXPECT_EQ(pile_table(3).cor_z, 0.0);
}

// ---------------------------------------------------------------------------
// TABLE E.

TEST(EchoTableE, SmallestIncrementsAndDefaultInertia) {
  Deck d;
  d.properties = {property(40, 10.0, 1, 3.0), property(25, 12.0, 2, 5.0),
                  property(60, 14.0, 1, 7.0)};
  // Cross section 1: Iz 0 and Iy 2 with diameter 1; cross section 2: Iz read
  // as 1.0E-10, which lies below the single-precision threshold.
  d.sections = {cross_section(0, 1.0, 0.0, 2.0), cross_section(0, 2.0, 1.0E-10, 0.0)};
  echo_of(d);
  EXPECT_EQ(nprop, 3);
  EXPECT_EQ(type1_increments, 25);
  EXPECT_EQ(pile_types(2).increments, 25);
  EXPECT_EQ(pile_types(2).length, 12.0);
  const double iz_default = sp(0.0491f);
  EXPECT_EQ(section_table(1, 1).iz_top, iz_default);
  EXPECT_EQ(section_table(1, 1).iz_bot, iz_default);
  EXPECT_EQ(section_table(1, 1).iy_top, 2.0);
  EXPECT_EQ(section_table(1, 1).ei_z_top, 3.0 * iz_default);
  EXPECT_EQ(section_table(1, 1).ei_y_top, 3.0 * 2.0);
  EXPECT_EQ(section_table(3, 1).ei_z_top, 7.0 * iz_default);
  EXPECT_EQ(section_table(2, 1).iz_top, iz_default * 16.0);  // 0.0491 D^4 with D = 2
  EXPECT_EQ(section_table(2, 1).iy_top, iz_default * 16.0);
  EXPECT_EQ(section_table(2, 1).ei_z_bot, 5.0 * iz_default * 16.0);
  EXPECT_EQ(section_table(2, 1).area_top, 0.1);
  EXPECT_EQ(section_table(2, 1).gj_top, 2.0E5);
  EXPECT_EQ(section_table(2, 1).mn_bot, 1.0E3);
  EXPECT_EQ(section_table(2, 1).vn_top, 2.0E3);
  EXPECT_EQ(section_table(2, 1).to, 12.0);
  EXPECT_EQ(section_eiset(2, 1).cross_sect, 2);
  EXPECT_EQ(section_eiset(2, 1).e, 5.0);
}

TEST(EchoTableE, TaperedSectionsAndTheShearModulusLine) {
  Deck d;
  d.items = control_items(3, 2);
  d.sections = {cross_section(2, 1.0, 0.1, 0.1, -1), cross_section(3, 0.5, 0.1, 0.2, 1),
                cross_section(0, 0.8, 0.1, 0.1, 0)};
  const std::string report = echo_of(d);
  const auto lines = lines_of(report);
  int i = 0;
  while (lines[i] != "      CROSS SECTION       :     1") ++i;
  EXPECT_EQ(lines[i + 2], "      CROSS SECTION TYPE  : RECTANGULAR PIPE ");
  EXPECT_EQ(lines[i + 3], "      TAPERED SECTION                TOP                  BOTTOM");
  EXPECT_EQ(lines[i + 4], "      EQUIVALENT DIAMETER :       1.00000  M             1.00000  M");
  EXPECT_EQ(lines[i + 9], "      SHEAR MODULUS       :   8.00000E+07  KN/ M**2  8.00000E+07  KN/ M**2");
  // Cross section 2 is tapered with its own bottom values; 3 is a general
  // section: no shear modulus line.
  while (lines[i] != "      CROSS SECTION       :     2") ++i;
  EXPECT_EQ(lines[i + 2], "      CROSS SECTION TYPE  : I SECTION        ");
  EXPECT_EQ(lines[i + 4], "      EQUIVALENT DIAMETER :       0.50000  M             1.00000  M");
  EXPECT_EQ(lines[i + 7], "      FLANGE THICKNESS    :     0.0200000  M           0.0200000  M");
  while (lines[i] != "      CROSS SECTION       :     3") ++i;
  EXPECT_EQ(lines[i + 2], "      CROSS SECTION TYPE  : GENERAL SECTION  ");
  EXPECT_EQ(lines[i + 3], "      EQUIVALENT DIAMETER :       0.80000  M");
  EXPECT_EQ(lines[i + 4], "");
  // Properties: TAPER -1 shows TOP but no BOT row; TAPER 1 both.
  while (lines[i] != "     * PILE CROSS SECTIONS PROPERTIES *") ++i;
  EXPECT_EQ(lines[i + 3].substr(0, 24), "      1  TOP      1.0000");
  EXPECT_EQ(lines[i + 4].substr(0, 24), "      2  TOP      0.5000");
  EXPECT_EQ(lines[i + 5].substr(0, 24), "         BOT      1.0000");
  EXPECT_EQ(lines[i + 6].substr(0, 24), "      3           0.8000");
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(i + 7));
  // A planar run never prints the shear modulus.
  d.items = control_items(2, 2);
  EXPECT_FALSE(contains(echo_of(d), "SHEAR MODULUS"));
}

TEST(EchoTableE, PlanarPropertiesRowsOfTaperedSections) {
  // The planar rows: 5 + 5 + 1 columns, then five blanks or " TOP ", and
  // 14-column values; the BOT row of TAPER 1 starts with 11 + 1 blanks.
  Deck d;
  d.sections = {cross_section(2, 1.0, 0.1, 0.1, -1), cross_section(3, 0.5, 0.1, 0.2, 1),
                cross_section(0, 0.8, 0.1, 0.1, 0)};
  const auto lines = lines_of(echo_of(d));
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "     * PILE CROSS SECTIONS PROPERTIES *") ++i;
  ASSERT_EQ(lines.size(), i + 7);
  EXPECT_EQ(lines[i + 2],
            "       SECT           DIAM,IN     AREA,IN**2      I,IN**4     Mn,LBS-IN      Vn,LBS");
  EXPECT_EQ(lines[i + 3].substr(0, 30), "         1  TOP        1.00000");
  EXPECT_EQ(lines[i + 4].substr(0, 30), "         2  TOP        0.50000");
  EXPECT_EQ(lines[i + 5].substr(0, 30), "            BOT        1.00000");
  EXPECT_EQ(lines[i + 6].substr(0, 30), "         3             0.80000");
  for (int k = 3; k <= 6; ++k) EXPECT_EQ(lines[i + k].size(), 16u + 5 * 14 + 1) << k;
}

TEST(EchoTableE, HSectionForShapeFourAndAnyOther) {
  // Shapes other than 0 to 3 are H sections with the value lines of an I
  // section: diameter, external width and depth, flange and web.
  for (int shape : {4, -1}) {
    Deck d;
    d.sections = {cross_section(shape, 0.6, 0.0015, 0.0015)};
    const auto lines = lines_of(echo_of(d));
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "      CROSS SECTION       :     1") ++i;
    ASSERT_LT(i + 7, lines.size()) << shape;
    EXPECT_EQ(lines[i + 2], "      CROSS SECTION TYPE  : H SECTION        ");
    EXPECT_EQ(lines[i + 3], "      EQUIVALENT DIAMETER :       0.60000 IN");
    EXPECT_EQ(lines[i + 4], "      EXTERNAL WIDTH      :       0.30000 IN");
    EXPECT_EQ(lines[i + 5], "      EXTERNAL DEPTH      :       0.40000 IN");
    EXPECT_EQ(lines[i + 6], "      FLANGE THICKNESS    :     0.0200000 IN");
    // 0.01 counts one decade lower: more than nd + 2 decimals, exponent form.
    EXPECT_EQ(lines[i + 7], "      WEB THICKNESS       :   1.00000E-02 IN");
  }
}

TEST(EchoTableE, DefaultInertiaTakesTheFourthPowerAsTwoSquares) {
  // 0.0491 D**4 as gfortran evaluates it, (D*D)*(D*D): for these diameters
  // D*D*D*D differs in the last digit.
  struct Row {
    double diam, inertia;
  } rows[] = {{0.55, 4.49295691263396427E-03}, {1.3, 1.40234511174634119E-01}};
  for (const Row& r : rows) {
    Deck d;
    d.sections = {cross_section(0, r.diam, 0.0, 0.0)};
    echo_of(d);
    EXPECT_EQ(section_table(1, 1).iz_top, r.inertia) << r.diam;
    EXPECT_EQ(section_table(1, 1).iy_bot, r.inertia) << r.diam;
  }
}

// Every moment of inertia below the threshold, negative and subnormal ones
// included, is the solid circle's of its end's diameter (1 at the top, 2
// at the bottom of this tapered section): no stress divides by the value
// read, which the input therefore does not bound from below.
TEST(EchoTableE, EveryInertiaBelowTheThresholdIsTheSolidCircles) {
  for (double inertia : {-2549.3, -4.9E-324, 4.9E-324, 1.0E-31, 9.0E-11}) {
    SCOPED_TRACE(inertia);
    Deck d;
    d.sections = {cross_section(0, 1.0, inertia, inertia, 1)};
    echo_of(d);
    const double circle = sp(0.0491f);
    EXPECT_EQ(section_table(1, 1).iz_top, circle);
    EXPECT_EQ(section_table(1, 1).iy_top, circle);
    EXPECT_EQ(section_table(1, 1).iz_bot, circle * 16.0);
    EXPECT_EQ(section_table(1, 1).iy_bot, circle * 16.0);
  }
}

TEST(EchoTableE, SectionsTableWithMomentCurvatureSets) {
  Deck d;
  d.items = control_items(2, 1, 0, "0 0 0 0 1 0 0 0 0 0 0 0");
  d.optional = "S14\n0\n";
  const std::string report = echo_of(d);
  EXPECT_TRUE(has_line(report, "       PROP    SECT      FROM,IN         TO,IN    CROSS SECT      "
                               "E,LBS/IN**2    SET_NLEI"));
  EXPECT_TRUE(has_line(report, "         1       1        0.00000        10.0000       1          "
                               "2.00000E+08           0 "));
}

}  // namespace
}  // namespace orven
