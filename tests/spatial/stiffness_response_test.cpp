// Load-deflection and flexibility tables of a pushed DOF, from the records
// the cap solvers write, checked line by line by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "spatial/cap_response.h"
#include "spatial/stiffness_estimation.h"
#include "tests/spatial/stiffness_test_support.h"

namespace orven {
namespace {

// Fixed-column expected lines are built from runs of n spaces.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// s right-justified in a field of w columns.
std::string rj(int w, const std::string& s) { return blanks(w - static_cast<int>(s.size())) + s; }

class CapResponse : public test::RunFilesFixture {
 protected:
  void SetUp() override {
    RunFilesFixture::SetUp();
    // The level records go to both scratch files, so each test starts with both open for writing.
    ASSERT_TRUE(rec::open(CURVE_RESULTS_SCRATCH, scratch(SLOT_CURVE_RESULTS_SCRATCH).string(), rec::Access::write));
    // The point-results records are written beside them, as the solvers do.
    ASSERT_TRUE(rec::open(POINT_RESULTS_SCRATCH, scratch(SLOT_POINT_RESULTS_SCRATCH).string(), rec::Access::write));
  }
};

TEST_F(CapResponse, PlanarTablesWithAFailedLevel) {
  // DOF 1 pushed, English units, three levels of which the second failed.
  const double d1[3] = {0.5, 0.25, -0.125}, d3[3] = {1.0, 0.5, -0.25};
  // Level 1 has force 100, level 2 failed, and level 3 has force 200.
  write_dof_level_records(1, 1, 3, 100.0, d1, 100.0);
  write_dof_failed_records(2, 1, 3);
  write_dof_level_records(3, 1, 3, 200.0, d3, 200.0);
  int open_flag = 1;
  // Kind 2, pushed DOF 1, 3 levels, planar type 2 with 3 DOFs. After the tables are printed, the
  // call closes the curve results and clears open_flag.
  print_cap_response(2, 1, 3, 2, 3, open_flag);
  EXPECT_EQ(open_flag, 0);
  EXPECT_FALSE(rec::is_open(CURVE_RESULTS_SCRATCH));

  // A failed level prints its number and this message in both tables.
  const std::string no_conv = blanks(9) + "2" + blanks(5) + "NO CONVERGENCE ON PILE CAP";
  auto row = [](int j, double f, const std::vector<std::string>& d) {
    std::string s = rj(10, std::to_string(j)) + blanks(2) + blanks(2) + rj(14, f == 100.0 ? "100.000" : "200.000") +
                    blanks(4);
    for (const auto& x : d) s += rj(14, x) + blanks(4);
    return s + " ";
  };
  // Level 1 flexibilities are 0.5/100, 0.25/100 and -0.125/100. Level 3 divides displacements
  // twice as large by 200, so both rows hold the same values and differ only in the level digit at
  // column 9.
  const std::string flex_row = blanks(9) + "X" + blanks(4) + rj(14, "5.00000E-03") + blanks(4) +
                               rj(14, "2.50000E-03") + blanks(4) + rj(14, "-1.25000E-03") + blanks(4) + " ";
  std::string flex1 = flex_row, flex3 = flex_row;
  flex1[9] = '1';
  flex3[9] = '3';
  const std::string labels = blanks(5) + "    N" + blanks(3) + blanks(7) + "S11" + blanks(8) + blanks(7) + "S21" +
                             blanks(8) + blanks(7) + "S31";
  const std::string units = blanks(18) + "IN/LBS" + blanks(12) + "IN/LBS" + blanks(11) + "RAD/LBS";
  const std::vector<std::string> report = {
      "",
      blanks(5) + "    N" + blanks(7) + "FORCE,LBS" + blanks(5) + "VERT. DISP,IN" + blanks(4) + "HOR. DISP Y,IN" +
          blanks(4) + "ROTATION Z,RAD",
      row(1, 100.0, {"0.50000", "0.25000", "-0.12500"}),
      no_conv,
      row(3, 200.0, {"1.00000", "0.50000", "-0.25000"}),
      "",
      labels,
      units,
      flex1,
      no_conv,
      flex3};
  EXPECT_EQ(lines(REPORT_FILE), report);
  // The summary receives only the flexibility table, from the blank line on.
  EXPECT_EQ(lines(SUMMARY_FILE), std::vector<std::string>(report.begin() + 5, report.end()));

  auto shortl = lines(SHORT_RESULTS_FILE);
  ASSERT_EQ(shortl.size(), 3u);
  // A short-results line holds the level, the force, the pushed DOF's displacement and then all
  // three displacements, so 0.5 appears twice.
  EXPECT_EQ(shortl[0], rj(10, "1") + blanks(4) + rj(18, "100.000000") + blanks(4) + rj(18, "0.50000000") + blanks(4) +
                           rj(18, "0.50000000") + blanks(4) + rj(18, "0.25000000") + blanks(4) +
                           rj(18, "-0.12500000") + blanks(4) + " ");
  // The failed level: its number negative, zeros throughout.
  std::string zeros_line = rj(10, "-2") + blanks(4);
  for (int i = 0; i < 5; ++i) zeros_line += rj(18, "0.00000000") + blanks(4);
  EXPECT_EQ(shortl[1], zeros_line + " ");
}

// A level whose force carried is zero has no flexibility: its columns say so
// in words, the scratch files hold 0.0 where the quotient has no value (a
// zero column, which leaves that level without a stiffness matrix), and no
// file holds an infinity or NaN. A force of zero under a load below 1.0E-14
// keeps the raw displacements, as every such level does.
TEST_F(CapResponse, AFlexibilityAtZeroForceSaysSoInItsColumns) {
  const double d1[3] = {0.5, 0.25, -0.125}, d2[3] = {0.3, 0.0, 0.0}, d3[3] = {0.0, 0.0, 0.0};
  write_dof_level_records(1, 1, 3, 100.0, d1, 100.0);
  // Zero force under load 150 turns every quotient into ZERO FORCE. Level 3's zero load is below
  // the guard, so its raw zero displacements are printed instead.
  write_dof_level_records(2, 1, 3, 0.0, d2, 150.0);  // 0.3 / 0 and 0 / 0
  write_dof_level_records(3, 1, 3, 0.0, d3, 0.0);    // nothing divides
  // The point results are closed so they can be read back before the response tables are printed.
  rec::close(POINT_RESULTS_SCRATCH);
  const std::string points = test::read_file(scratch(SLOT_POINT_RESULTS_SCRATCH));
  int open_flag = 1;
  print_cap_response(2, 1, 3, 2, 3, open_flag);

  const std::string zero_force = rj(14, "ZERO FORCE") + blanks(4);
  const std::vector<std::string> report = lines(REPORT_FILE);
  ASSERT_EQ(report.size(), 11u);
  EXPECT_EQ(report[4], blanks(9) + "3" + blanks(4) + rj(14, "0.00000") + blanks(4) + rj(14, "0.00000") +
                           blanks(4) + rj(14, "0.00000") + blanks(4) + rj(14, "0.00000") + blanks(4) + " ");
  EXPECT_EQ(report[9], blanks(9) + "2" + blanks(4) + zero_force + zero_force + zero_force + " ");
  EXPECT_EQ(report[10], blanks(9) + "3" + blanks(4) + rj(14, "0.00000") + blanks(4) + rj(14, "0.00000") +
                            blanks(4) + rj(14, "0.00000") + blanks(4) + " ");
  const std::vector<std::string> summary = lines(SUMMARY_FILE);
  ASSERT_EQ(summary.size(), 6u);
  // The summary carries the same level-2 row as the report.
  EXPECT_EQ(summary[4], report[9]);

  // Every output the call touches is gathered, so a single search can check that none holds an
  // infinity or NaN.
  std::string files = points + test::read_file(scratch(SLOT_CURVE_RESULTS_SCRATCH));
  for (const std::string& l : report) files += l + "\n";
  for (const std::string& l : lines(SHORT_RESULTS_FILE)) files += l + "\n";
  for (const char* bad : {"Inf", "NaN", "nan", "inf"}) EXPECT_EQ(files.find(bad), std::string::npos) << files;
  // Level 2 of the point results: the level and a zero column.
  const std::vector<std::string> point_lines = test::lines_of(points);
  ASSERT_EQ(point_lines.size(), 3u);
  // Level 2's point record is its level followed by three 0.0 values.
  EXPECT_EQ(point_lines[1], rec::format("(5X,I5,2X,1P,7(G18.8,3X))", 2, 0.0, 0.0, 0.0));
}

TEST_F(CapResponse, SpatialZeroForceLevelInEachColumn) {
  const double d[6] = {0.0, 0.02, 0.0, 0.001, 0.0, 0.0};
  // Pushed DOF 2 with zero force and load 40: all six flexibility columns read ZERO FORCE, even
  // where the displacement is zero.
  write_dof_level_records(1, 2, 6, 0.0, d, 40.0);
  int open_flag = 1;
  print_cap_response(2, 2, 1, 3, 6, open_flag);
  const std::vector<std::string> report = lines(REPORT_FILE);
  ASSERT_EQ(report.size(), 9u);
  std::string row = "      1";
  for (int i = 0; i < 6; ++i) row += rj(15, "ZERO FORCE");
  EXPECT_EQ(report[8], row + " ");
  // The load-deflection rows keep their numbers: the force carried was 0.
  EXPECT_EQ(report[3], "      1" + rj(15, "0.00000") + " ");
}

TEST_F(CapResponse, SpatialMomentHeadingsInSiUnits) {
  test::set_si_units();
  const double d[6] = {0.0, 0.0, 0.0, 0.0, 0.5, 0.0};
  // DOF 5 is a moment; its flexibility is 0.5/50 = 1.00000E-02 in column S55.
  write_dof_level_records(1, 5, 6, 50.0, d, 50.0);
  int open_flag = 1;
  print_cap_response(2, 5, 1, 3, 6, open_flag);
  EXPECT_EQ(open_flag, 0);

  auto report = lines(REPORT_FILE);
  ASSERT_EQ(report.size(), 3u + 2u + 3u + 1u);
  EXPECT_EQ(report[0], "");
  EXPECT_EQ(report[1], "      N  MOMENT, M- KN");
  EXPECT_EQ(report[2], blanks(12) + "DISP X, M" + blanks(6) + "DISP Y, M" + blanks(6) + "DISP Z, M" + blanks(6) +
                           "ROT X,RAD" + blanks(6) + "ROT Y,RAD" + blanks(6) + "ROT Z,RAD");
  EXPECT_EQ(report[3], "      1" + rj(15, "50.0000") + " ");
  EXPECT_EQ(report[4], blanks(7) + rj(15, "0.00000") + rj(15, "0.00000") + rj(15, "0.00000") + rj(15, "0.00000") +
                           rj(15, "0.50000") + rj(15, "0.00000") + " ");
  std::string labels = "      N";
  // Labels run S15..S65: the row DOF i first, then the pushed DOF 5.
  for (int i = 1; i <= 6; ++i) labels += blanks(9) + "S" + std::to_string(i) + "5" + (i < 6 ? blanks(3) : "");
  EXPECT_EQ(report[5], "");
  EXPECT_EQ(report[6], labels);
  EXPECT_EQ(report[7], blanks(7) + blanks(5) + " M/ M- KN" + blanks(6) + " M/ M- KN" + blanks(6) + " M/ M- KN" +
                           blanks(6) + "RAD/ M- KN" + blanks(5) + "RAD/ M- KN" + blanks(5) + "RAD/ M- KN");
  EXPECT_EQ(report[8], "      1" + rj(15, "0.00000") + rj(15, "0.00000") + rj(15, "0.00000") + rj(15, "0.00000") +
                           rj(15, "1.00000E-02") + rj(15, "0.00000") + " ");

  auto shortl = lines(SHORT_RESULTS_FILE);
  ASSERT_EQ(shortl.size(), 1u);
  // Level, force, the pushed DOF's displacement, then all six.
  EXPECT_EQ(shortl[0].substr(0, 14 + 22 * 2), rj(10, "1") + blanks(4) + rj(18, "50.0000000") + blanks(4) +
                                                  rj(18, "0.50000000") + blanks(4));
}

TEST_F(CapResponse, SpatialForceHeadingsInEnglishUnits) {
  const double d[6] = {0.25, 0, 0, 0, 0, 0};
  write_dof_level_records(1, 1, 6, 10.0, d, 10.0);
  int open_flag = 1;
  print_cap_response(2, 1, 1, 3, 6, open_flag);
  auto report = lines(REPORT_FILE);
  ASSERT_EQ(report.size(), 9u);
  EXPECT_EQ(report[1], "      N     FORCE,LBS");
  EXPECT_EQ(report[2], blanks(12) + "DISP X,IN" + blanks(6) + "DISP Y,IN" + blanks(6) + "DISP Z,IN" + blanks(6) +
                           "ROT X,RAD" + blanks(6) + "ROT Y,RAD" + blanks(6) + "ROT Z,RAD");
  EXPECT_EQ(report[7], blanks(14) + "IN/LBS" + blanks(9) + "IN/LBS" + blanks(9) + "IN/LBS" + blanks(8) +
                           "RAD/LBS" + blanks(8) + "RAD/LBS" + blanks(8) + "RAD/LBS");
}

TEST_F(CapResponse, PlanarMomentHeadings) {
  const double d[3] = {0, 0, 0.5};
  write_dof_level_records(1, 3, 3, 10.0, d, 10.0);
  int open_flag = 1;
  print_cap_response(2, 3, 1, 2, 3, open_flag);
  auto report = lines(REPORT_FILE);
  ASSERT_EQ(report.size(), 7u);
  EXPECT_EQ(report[1], blanks(5) + "    N" + blanks(5) + "MOMENT,IN-LBS" + blanks(3) + "VERT. DISP,IN" + blanks(4) +
                           "HOR. DISP Y,IN" + blanks(4) + "ROTATION Z,RAD");
  EXPECT_EQ(report[5], blanks(5) + "       " + blanks(5) + "IN/IN-LBS" + blanks(9) + "IN/IN-LBS" + blanks(9) +
                           "RAD/IN-LBS");
}

TEST_F(CapResponse, ExponentsAboveNinetyNineReadBack) {
  // G18.8 writes 1.0E120 without its exponent letter; the reader takes it back.
  const double d[3] = {1.0e120, -2.0e-101, 0.5};
  write_dof_level_records(1, 1, 3, 4.0, d, 4.0);
  int open_flag = 1;
  print_cap_response(2, 1, 1, 2, 3, open_flag);
  auto shortl = lines(SHORT_RESULTS_FILE);
  ASSERT_EQ(shortl.size(), 1u);
  // The second field, the pushed DOF's 1.0e120, survives the round trip through the scratch file.
  EXPECT_EQ(shortl[0].substr(14 + 22, 18), rec::format("(1P,E18.8)", 1.0e120));
  // (Read back as well; below 1.0E-50 the field writer prints a zero.)
  EXPECT_EQ(shortl[0].substr(14 + 22 * 3, 18), "        0.00000000");
  auto report = lines(REPORT_FILE);
  ASSERT_EQ(report.size(), 7u);
  // The flexibility row holds 1.0e120/4 in its first field at column 14.
  EXPECT_EQ(report[6].substr(14, 14), rec::format("(1P,E14.5)", 1.0e120 / 4.0));
}

TEST_F(CapResponse, KindZeroDoesNothingAndAShortFileIsAFault) {
  int open_flag = 1;
  // Kind 0 returns at once: open_flag and the curve-results file are left as they were.
  print_cap_response(0, 1, 3, 2, 3, open_flag);
  EXPECT_EQ(open_flag, 1);
  EXPECT_TRUE(rec::is_open(CURVE_RESULTS_SCRATCH));

  const double d[3] = {1, 2, 3};
  write_dof_level_records(1, 1, 3, 1.0, d, 1.0);
  // Two levels are requested but only one was written, so reading the missing level raises
  // IndexFault.
  EXPECT_THROW(print_cap_response(2, 1, 2, 2, 3, open_flag), IndexFault);
}

}  // namespace
}  // namespace orven
