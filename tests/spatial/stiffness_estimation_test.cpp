// Cap stiffness estimation: pushed-DOF headings and skips, the per-level
// stiffness matrices from the point-results file, the search banner.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/run_state.h"
#include "spatial/stiffness_estimation.h"
#include "tests/spatial/stiffness_test_support.h"
#include "tests/support/gfortran_oracle.h"

namespace orven {
namespace {

using test::lines_of;
using test::read_file;

// Fixed-column expected lines are built from runs of n spaces, so the counts in the assertions
// match the layouts column for column.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// One record as the writer program emits it: the level number first, then its values in field
// order. Failed levels carry a negative level, as in the -6 records below.
struct Record {
  int level;
  std::vector<double> values;
};

// A Fortran program that writes the records to standard output with the
// layout of the point-results file.
std::string fortran_writer(const std::vector<Record>& recs) {
  // Each record becomes one write statement in the point-results layout: 5 blanks, the level in
  // I5, 2 blanks, then up to seven 1P G18.8 fields, each followed by 3 blanks.
  std::string src = "program w\n  implicit none\n";
  for (const Record& r : recs) {
    src += "  write(*,'(5X,I5,2X,1P,7(G18.8,3X))') " + std::to_string(r.level);
    for (double v : r.values) {
      char buf[64];
      // With %.17e every double prints with enough digits to read back to the same value. Swapping
      // the exponent letter to d then makes a double-precision Fortran literal, so gfortran does
      // not round it to single precision. For example, 0.1 becomes 1.00000000000000006d-01.
      std::snprintf(buf, sizeof buf, ", %.17e", v);
      std::string s = buf;
      s.replace(s.find('e'), 1, "d");
      src += s;
    }
    src += "\n";
  }
  return src + "end program w\n";
}

std::string gfortran_records(const std::vector<Record>& recs) {
  // The reference text is whatever gfortran's own formatted write produces for these records. A
  // failed compile or run marks the test failed, and the captured output is still returned so the
  // comparison that follows shows the difference.
  auto run = test::run_fortran(fortran_writer(recs));
  EXPECT_TRUE(run.compiled) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  return run.out;
}

// The value fields (18 wide after 12 leading columns, 4 separating blanks)
// of a short-results stiffness row.
std::vector<double> short_row_values(const std::string& line, int n) {
  std::vector<double> v;
  // Field i starts at column 14 + 22 i and is 18 wide; for i = 2 it is columns 58 to 75. strtod
  // reads a field that is all blanks as 0.
  for (int i = 0; i < n; ++i) v.push_back(std::strtod(line.substr(14 + 22 * i, 18).c_str(), nullptr));
  return v;
}

class StiffnessEstimation : public test::RunFilesFixture {
 protected:
  void SetUp() override {
    RunFilesFixture::SetUp();
    // The level factors start at zero in every test, so each test sees only the factors it sets
    // itself.
    levels_ = {};
  }
  // Writes the point-results file as gfortran writes the layout and leaves
  // it open for writing on its unit, as the driver does.
  void write_points(const std::vector<Record>& recs) {
    test::write_file(scratch(SLOT_POINT_RESULTS_SCRATCH), gfortran_records(recs));
  }
  // Level factors indexed 1..MAX_STIFF_LEVELS and handed to cap_stiff_matrix. Level n's factor is
  // what appears in its "N: n FACTOR :" line.
  Arr1<double, MAX_STIFF_LEVELS> levels_;
};

TEST_F(StiffnessEstimation, DofHeadingLinesForEveryDof) {
  // type 3 is the spatial cap with six DOFs; type 2 is the planar cap with three, where DOF 3 is
  // the moment about Z.
  struct Case { int type, k; const char* dof; const char* flex; };
  const Case cases[] = {
      {3, 1, "     DOF   : 1 (FORCE X)", "     CAP FLEX., 1, FORCE X"},
      {3, 2, "     DOF   : 2 (FORCE Y)", "     CAP FLEX., 2, FORCE Y"},
      {3, 3, "     DOF   : 3 (FORCE Z)", "     CAP FLEX., 3, FORCE Z"},
      {3, 4, "     DOF   : 4 (MOMENT X)", "     CAP FLEX., 4, MOMENT X"},
      {3, 5, "     DOF   : 5 (MOMENT Y)", "     CAP FLEX., 5, MOMENT Y"},
      {3, 6, "     DOF   : 6 (MOMENT Z)", "     CAP FLEX., 6, MOMENT Z"},
      {2, 1, "     DOF   : 1 (FORCE X)", "     CAP FLEX., 1, FORCE X"},
      {2, 3, "     DOF   : 3 (MOMENT Z)", "     CAP FLEX., 3, MOMENT Z"},
  };
  const double load[6] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  std::vector<std::string> report, summary, flex;
  for (const Case& c : cases) {
    // skip starts at a nonzero value, so the check below shows that the header clears it whenever
    // the pushed load is nonzero. Every load here is nonzero.
    int skip = 7;
    cap_dof_header(2, c.k, c.type, 10, c.type == 2 ? 3 : 6, load, skip);
    EXPECT_EQ(skip, 0);
    // Each header writes a blank line and the DOF line to both the report and the summary. The
    // short results get only the CAP FLEX. line.
    report.insert(report.end(), {"", c.dof});
    flex.push_back(c.flex);
  }
  EXPECT_EQ(lines(REPORT_FILE), report);
  EXPECT_EQ(lines(SUMMARY_FILE), report);
  EXPECT_EQ(lines(SHORT_RESULTS_FILE), flex);
  // Nothing reaches the status file while no DOF is skipped.
  EXPECT_TRUE(lines(STATUS_FILE).empty());
}

TEST_F(StiffnessEstimation, ZeroForceSkipsTheDofWithUnitColumns) {
  ORVEN_REQUIRE_GFORTRAN();
  // A skipped DOF still writes one record per level to the point results, so that file must be
  // open for writing.
  ASSERT_TRUE(rec::open(POINT_RESULTS_SCRATCH, scratch(SLOT_POINT_RESULTS_SCRATCH).string(), rec::Access::write));
  // 1.0E-12 itself is not below the single-precision guard; 1.0E-13 is.
  const double load[6] = {100.0, 1.0E-13, 1.0E-12, -0.0, 0.0, 0.0};
  int skip = 0;
  // DOF 2 with 3 levels: its load 1.0E-13 is below the guard, so the DOF is skipped and skip
  // becomes 1. DOF 3 then resets skip to 0.
  cap_dof_header(2, 2, 3, 3, 6, load, skip);
  EXPECT_EQ(skip, 1);
  cap_dof_header(2, 3, 3, 3, 6, load, skip);
  EXPECT_EQ(skip, 0);
  rec::close(POINT_RESULTS_SCRATCH);

  const std::vector<std::string> report = {"", "     DOF   : 2 (FORCE Y)", "",
                                           "             DOF NOT CONSIDERED SINCE APPLIED FORCE AT CAP IS ZERO",
                                           "", "     DOF   : 3 (FORCE Z)"};
  EXPECT_EQ(lines(REPORT_FILE), report);
  EXPECT_EQ(lines(SUMMARY_FILE), report);
  std::vector<std::string> status;
  // A skipped DOF writes two status lines for each of its levels, j = 1..3. The text is compared
  // exactly as the engine writes it.
  for (int j = 1; j <= 3; ++j) {
    status.push_back("      DOF :     2 POINT :     " + std::to_string(j));
    status.push_back("    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO");
  }
  EXPECT_EQ(lines(STATUS_FILE), status);
  std::vector<std::string> flex = {"     CAP FLEX., 2, FORCE Y"};
  // A skipped level appears in the short results with its level number negated (-1, -2, -3) and a
  // single zero value.
  for (int j = 1; j <= 3; ++j)
    flex.push_back(blanks(8) + "-" + std::to_string(j) + blanks(4) + blanks(8) + "0.00000000 ");
  flex.push_back("     CAP FLEX., 3, FORCE Z");
  EXPECT_EQ(lines(SHORT_RESULTS_FILE), flex);
  // Each level of the skipped DOF 2 stores a unit column, 1 in slot 2 and 0 elsewhere. This gives
  // the skipped DOF an identity column in the flexibility matrix that is read later.
  EXPECT_EQ(read_file(scratch(SLOT_POINT_RESULTS_SCRATCH)),
            gfortran_records({{1, {0, 1, 0, 0, 0, 0}}, {2, {0, 1, 0, 0, 0, 0}}, {3, {0, 1, 0, 0, 0, 0}}}));
}

// The level records the cap solvers write come out as gfortran writes the
// same layout, exponents above 99 included.
TEST_F(StiffnessEstimation, SolverRecordsFollowTheLayout) {
  ORVEN_REQUIRE_GFORTRAN();
  ASSERT_TRUE(rec::open(POINT_RESULTS_SCRATCH, scratch(SLOT_POINT_RESULTS_SCRATCH).string(), rec::Access::write));
  ASSERT_TRUE(rec::open(CURVE_RESULTS_SCRATCH, scratch(SLOT_CURVE_RESULTS_SCRATCH).string(), rec::Access::write));
  // The values include 1.0e120 and a zero, so both the three-digit exponent form and a zero field
  // are compared against gfortran.
  const double disp[6] = {-2.5e-3, 1.0e120, 0.0, 123456789.0, 0.1, -7.0};
  write_dof_level_records(4, 2, 6, -8.0, disp, 3.0);
  write_dof_level_records(5, 2, 3, 2.0, disp, 1.0e-15);  // tiny load: the raw displacements
  write_dof_failed_records(6, 3, 6);
  rec::close(POINT_RESULTS_SCRATCH);
  rec::close(CURVE_RESULTS_SCRATCH);
  // Flexibility is displacement divided by the force carried (-8). Computing it the same way here
  // gives bit-identical doubles for the reference records.
  const std::vector<double> flex = {-2.5e-3 / -8.0, 1.0e120 / -8.0, 0.0 / -8.0, 123456789.0 / -8.0, 0.1 / -8.0,
                                    -7.0 / -8.0};
  // In the curve results each level writes a force-and-displacements record and then a flexibility
  // record. Level 5's load is below the guard, so its second record repeats the raw displacements,
  // and with ndof 3 only three values are kept. Failed level 6 writes -6 with seven zeros, then
  // with six.
  EXPECT_EQ(read_file(scratch(SLOT_CURVE_RESULTS_SCRATCH)),
            gfortran_records({{4, {-8.0, -2.5e-3, 1.0e120, 0.0, 123456789.0, 0.1, -7.0}},
                              {4, flex},
                              {5, {2.0, -2.5e-3, 1.0e120, 0.0}},
                              {5, {-2.5e-3, 1.0e120, 0.0}},
                              {-6, {0, 0, 0, 0, 0, 0, 0}},
                              {-6, {0, 0, 0, 0, 0, 0}}}));
  // The point results keep only the flexibility column per level. The failed level keeps its
  // positive number and a unit entry in slot 3, the pushed DOF.
  EXPECT_EQ(read_file(scratch(SLOT_POINT_RESULTS_SCRATCH)),
            gfortran_records({{4, flex}, {5, {-2.5e-3, 1.0e120, 0.0}}, {6, {0, 0, 1, 0, 0, 0}}}));
}

// A system whose flexibility at level j is c_j F, with F the hand inverse of
// K = I + J (2 on the diagonal, 1 elsewhere): F = I - J / (n + 1). Each
// level's stiffness is K / c_j; the reader has to pick record j of every
// block.
void expect_hand_stiffness(StiffnessEstimation& t, int ndof, const std::vector<std::string>& shortl, int nlev,
                           const double* c) {
  // Per level: the N line, the diagonal line, ndof rows.
  ASSERT_EQ(shortl.size(), static_cast<std::size_t>(1 + nlev * (2 + ndof)));
  // The banner is shortl[0], and each level block is 2 + ndof lines. Level n's diagonal line is at
  // base + 1 and row i at base + 1 + i.
  for (int n = 1; n <= nlev; ++n) {
    const int base = 1 + (n - 1) * (2 + ndof);
    auto diag = short_row_values(shortl[base + 1], ndof);
    // Why the hand inverse holds: J squared is n J, so (I + J)(I - J/(n+1)) = I. For level 3 with
    // c = 4, the diagonal is 2/4 = 0.5 and the rest 0.25. The 2e-7 tolerance absorbs the rounding
    // of the printed fields.
    for (int i = 0; i < ndof; ++i) EXPECT_NEAR(diag[i], 2.0 / c[n - 1], 2e-7) << "level " << n;
    for (int i = 1; i <= ndof; ++i) {
      auto row = short_row_values(shortl[base + 1 + i], ndof);
      for (int j = 1; j <= ndof; ++j)
        EXPECT_NEAR(row[j - 1], (i == j ? 2.0 : 1.0) / c[n - 1], 2e-7) << "level " << n << " K" << i << j;
    }
  }
  (void)t;
}

// Records are DOF-major: for each pushed DOF k, one record per level j, holding column k of c_j F.
// For ndof 3 and c = 1, DOF 1's column is {0.75, -0.25, -0.25}.
std::vector<Record> hand_flexibility_records(int ndof, int nlev, const double* c) {
  std::vector<Record> recs;
  for (int k = 1; k <= ndof; ++k)
    for (int j = 1; j <= nlev; ++j) {
      Record r{j, {}};
      for (int i = 1; i <= ndof; ++i) r.values.push_back(c[j - 1] * ((i == k ? 1.0 : 0.0) - 1.0 / (ndof + 1)));
      recs.push_back(r);
    }
  return recs;
}

TEST_F(StiffnessEstimation, SpatialFlexibilityInvertsToTheHandStiffness) {
  ORVEN_REQUIRE_GFORTRAN();
  const double c[3] = {1.0, 2.0, 4.0};
  write_points(hand_flexibility_records(6, 3, c));
  ASSERT_TRUE(rec::open(POINT_RESULTS_SCRATCH, scratch(SLOT_POINT_RESULTS_SCRATCH).string(), rec::Access::read));
  levels_(1) = 0.1;
  levels_(2) = 0.5;
  levels_(3) = 1.0;
  // Print flag 1, full-matrix option 0, 3 levels, 6 DOFs.
  cap_stiff_matrix(1, 0, 3, 6, 6, levels_);
  // The reader closes the point-results file once every level has been read.
  EXPECT_FALSE(rec::is_open(POINT_RESULTS_SCRATCH));

  auto shortl = lines(SHORT_RESULTS_FILE);
  ASSERT_FALSE(shortl.empty());
  EXPECT_EQ(shortl[0], "     * PILE CAP STIFFNESS ESTIMATION *");
  EXPECT_EQ(shortl[1], "       N:    1  FACTOR :    0.1000");
  expect_hand_stiffness(*this, 6, shortl, 3, c);

  auto report = lines(REPORT_FILE);
  // Three leading lines, then per level: a blank, the N line, the column heading and six rows,
  // which makes 9.
  ASSERT_EQ(report.size(), 3u + 3u * 9u);
  EXPECT_EQ(report[0], "");
  EXPECT_EQ(report[1], "");
  EXPECT_EQ(report[2], "     * PILE CAP STIFFNESS ESTIMATION *");
  EXPECT_EQ(report[3], "");
  EXPECT_EQ(report[4], "       N:    1  FACTOR :    0.1000");
  std::string heading = "    DOF";
  for (int j = 1; j <= 6; ++j) heading += blanks(10) + std::to_string(j) + (j < 6 ? blanks(4) : "");
  EXPECT_EQ(report[5], heading);
  // Row 1 of level 3: K / 4 = 0.5 on the diagonal, 0.25 elsewhere.
  EXPECT_EQ(report[3 + 2 * 9 + 3], "      1" + blanks(8) + "0.50000" + blanks(8) + "0.25000" + blanks(8) +
                                        "0.25000" + blanks(8) + "0.25000" + blanks(8) + "0.25000" + blanks(8) +
                                        "0.25000 ");
  EXPECT_EQ(lines(SUMMARY_FILE), report);
  auto log = lines(RUN_LOG);
  // The run log gets only the banner when no level is singular.
  EXPECT_EQ(log, std::vector<std::string>{"     * PILE CAP STIFFNESS ESTIMATION *"});
}

TEST_F(StiffnessEstimation, PlanarFlexibilityInvertsToTheHandStiffness) {
  ORVEN_REQUIRE_GFORTRAN();
  const double c[2] = {1.0, 0.5};
  write_points(hand_flexibility_records(3, 2, c));
  levels_(1) = 0.25;
  levels_(2) = 1.0;
  cap_stiff_matrix(1, 0, 2, 3, 6, levels_);
  auto shortl = lines(SHORT_RESULTS_FILE);
  expect_hand_stiffness(*this, 3, shortl, 2, c);
  auto report = lines(REPORT_FILE);
  ASSERT_EQ(report.size(), 3u + 2u * 6u);
  // The planar matrix uses its own column widths, unlike the spatial heading above.
  EXPECT_EQ(report[5], "      DOF " + blanks(4) + blanks(8) + "1" + blanks(9) + blanks(8) + "2" + blanks(9) +
                           blanks(8) + "3");
  // Level 2: K / 0.5 = 4 on the diagonal, 2 elsewhere.
  EXPECT_EQ(report[3 + 6 + 3], blanks(9) + "1" + blanks(4) + blanks(7) + "4.00000" + blanks(4) + blanks(7) +
                                   "2.00000" + blanks(4) + blanks(7) + "2.00000" + blanks(4) + " ");
}

TEST_F(StiffnessEstimation, DiagonalOptionWithSkippedDofs) {
  // A purely vertical load: DOFs 2 to 6 are skipped with unit columns, DOF 1
  // is solved; the diagonal estimate is the reciprocal flexibility.
  ASSERT_TRUE(rec::open(POINT_RESULTS_SCRATCH, scratch(SLOT_POINT_RESULTS_SCRATCH).string(), rec::Access::write));
  // The solvers' records go to both scratch files, so both are opened for writing.
  ASSERT_TRUE(rec::open(CURVE_RESULTS_SCRATCH, scratch(SLOT_CURVE_RESULTS_SCRATCH).string(), rec::Access::write));
  const double base[6] = {-500.0, 0, 0, 0, 0, 0};
  const int nlev = 2;
  levels_(1) = 0.5;
  levels_(2) = 1.0;
  for (int k = 1; k <= 6; ++k) {
    int skip = 0;
    cap_dof_header(2, k, 3, nlev, 6, base, skip);
    // Only DOF 1 carries load, so DOFs 2 to 6 are skipped and write unit columns.
    EXPECT_EQ(skip, k == 1 ? 0 : 1);
    if (k == 1)
      for (int j = 1; j <= nlev; ++j) {
        // Level loads are -250 and -500. The displacements -1 and -4 give flexibilities of 1/250
        // and 1/125, so the diagonal stiffnesses are 250 and then 125.
        const double load = base[0] * levels_(j);
        const double disp[6] = {load / 250.0 * j, 0.0, 0.0, 0.0, 0.0, 0.0};  // 250 then 125 per unit
        write_dof_level_records(j, 1, 6, load, disp, load);
      }
  }
  // Reopening the report, summary and short results empties them of the DOF headers written above.
  // The checks below then see only cap_stiff_matrix's output.
  rec::close(CURVE_RESULTS_SCRATCH);
  rec::close(REPORT_FILE);
  rec::close(SUMMARY_FILE);
  rec::close(SHORT_RESULTS_FILE);
  ASSERT_TRUE(rec::open(REPORT_FILE, path(REPORT_FILE).string(), rec::Access::write));
  ASSERT_TRUE(rec::open(SUMMARY_FILE, path(SUMMARY_FILE).string(), rec::Access::write));
  ASSERT_TRUE(rec::open(SHORT_RESULTS_FILE, path(SHORT_RESULTS_FILE).string(), rec::Access::write));

  // Option 1 prints only the diagonal, labelled K11..K66.
  cap_stiff_matrix(1, 1, nlev, 6, 6, levels_);
  auto report = lines(REPORT_FILE);
  // Per level: a blank, the N line, the labels and one value line.
  ASSERT_EQ(report.size(), 3u + 2u * 4u);
  std::string labels = blanks(7);
  for (int i = 1; i <= 6; ++i) labels += blanks(9) + "K" + std::to_string(i) + std::to_string(i) + (i < 6 ? blanks(3) : "");
  EXPECT_EQ(report[5], labels);
  std::string ones;
  // The skipped DOFs' unit columns give stiffness 1.00000.
  for (int i = 2; i <= 6; ++i) ones += blanks(8) + "1.00000";
  EXPECT_EQ(report[6], blanks(7) + blanks(8) + "250.000" + ones + " ");
  EXPECT_EQ(report[10], blanks(7) + blanks(8) + "125.000" + ones + " ");
  // The short results still get the full rows of the diagonal inverse.
  auto shortl = lines(SHORT_RESULTS_FILE);
  // Each level still writes a banner-free block of 8 lines: the N line, the diagonal line and six
  // full rows. Row 1's off-diagonal terms are exact zeros.
  ASSERT_EQ(shortl.size(), 1u + 2u * 8u);
  auto row1 = short_row_values(shortl[3], 6);
  EXPECT_NEAR(row1[0], 250.0, 1e-6);
  for (int j = 1; j < 6; ++j) EXPECT_EQ(row1[j], 0.0);
}

TEST_F(StiffnessEstimation, NothingWithoutThePrintFlag) {
  ASSERT_TRUE(rec::open(POINT_RESULTS_SCRATCH, scratch(SLOT_POINT_RESULTS_SCRATCH).string(), rec::Access::write));
  // Print flags 0 and 2 both write nothing, and the point-results file is neither read nor closed.
  cap_stiff_matrix(0, 0, 3, 6, 6, levels_);
  cap_stiff_matrix(2, 1, 3, 3, 6, levels_);
  EXPECT_TRUE(rec::is_open(POINT_RESULTS_SCRATCH));
  for (int u : {REPORT_FILE, SUMMARY_FILE, SHORT_RESULTS_FILE, RUN_LOG}) EXPECT_TRUE(lines(u).empty());
}

TEST_F(StiffnessEstimation, SingularFlexibilityPrintsAWarningInsteadOfAMatrix) {
  ORVEN_REQUIRE_GFORTRAN();
  // Level 1 at factor 0.0: the pushed DOF's raw displacements are zero.
  std::vector<Record> recs;
  // Level 1 is all zeros for every DOF, so its flexibility matrix is singular. Level 2 has 0.5 on
  // the diagonal, so its stiffness is 2.
  for (int k = 1; k <= 3; ++k) {
    recs.push_back({1, {0.0, 0.0, 0.0}});
    Record r{2, {0.0, 0.0, 0.0}};
    r.values[k - 1] = 0.5;
    recs.push_back(r);
  }
  write_points(recs);
  levels_(1) = 0.0;
  levels_(2) = 1.0;
  cap_stiff_matrix(1, 1, 2, 3, 6, levels_);
  auto report = lines(REPORT_FILE);
  // Level 1 gets a blank, the N line and the warning; level 2 gets a blank, the N line, the labels
  // and the values.
  ASSERT_EQ(report.size(), 3u + 3u + 4u);
  EXPECT_EQ(report[5], "     ** WARNING **  FLEXIBILITY MATRIX IS SINGULAR, NO STIFFNESS MATRIX AT THIS LEVEL");
  EXPECT_EQ(report[9], blanks(12) + blanks(12) + blanks(7) + "2.00000" + blanks(4) + blanks(7) + "2.00000" +
                           blanks(4) + blanks(7) + "2.00000" + blanks(4) + " ");
  auto shortl = lines(SHORT_RESULTS_FILE);
  ASSERT_EQ(shortl.size(), 1u + 2u * 5u);
  // The singular level's diagonal line in the short results holds zeros.
  for (double v : short_row_values(shortl[2], 3)) EXPECT_EQ(v, 0.0);
  auto log = lines(RUN_LOG);
  ASSERT_EQ(log.size(), 2u);
  // The run log adds a warning naming the level after the banner.
  EXPECT_EQ(log[1], "     ** WARNING **  FLEXIBILITY MATRIX IS SINGULAR, NO STIFFNESS MATRIX AT LEVEL    1");
}

// The records of a level whose force carried is zero (0.0 where the
// flexibility has no value) leave that level without a stiffness matrix:
// its flexibility matrix has a zero column. With the diagonal alone the
// degree of freedom without value takes the unit column of one without
// load (K11 = 1.0), and the others keep their reciprocal flexibilities.
TEST_F(StiffnessEstimation, ALevelAtZeroForceHasNoStiffnessMatrix) {
  levels_(1) = 0.5;
  levels_(2) = 1.0;
  // Both options run on the same units, and the files are reopened each pass so the second pass
  // starts from empty files.
  for (int option : {0, 1}) {
    SCOPED_TRACE("matrix option " + std::to_string(option));
    for (int u : {REPORT_FILE, SUMMARY_FILE, SHORT_RESULTS_FILE, RUN_LOG})
      ASSERT_TRUE(rec::open(u, path(u).string(), rec::Access::write));
    ASSERT_TRUE(rec::open(POINT_RESULTS_SCRATCH, scratch(SLOT_POINT_RESULTS_SCRATCH).string(), rec::Access::write));
    ASSERT_TRUE(rec::open(CURVE_RESULTS_SCRATCH, scratch(SLOT_CURVE_RESULTS_SCRATCH).string(), rec::Access::write));
    for (int k = 1; k <= 3; ++k) {
      for (int n = 1; n <= 2; ++n) {
        double d[3] = {0.0, 0.0, 0.0};
        d[k - 1] = 0.01 * n;
        // DOF 1 at level 2 carries zero force, while its load 20 stays above the guard. Its column
        // therefore stores 0.0 instead of raw displacements. Every other level gives 0.01n / 10n =
        // 0.001, which is stiffness 1000.
        const double f = k == 1 && n == 2 ? 0.0 : 10.0 * n;
        write_dof_level_records(n, k, 3, f, d, 10.0 * n);
      }
    }
    rec::close(CURVE_RESULTS_SCRATCH);
    cap_stiff_matrix(1, option, 2, 3, 6, levels_);
    const std::vector<std::string> report = lines(REPORT_FILE);
    const std::string k1000 = "       1000.00" + blanks(4);
    if (option == 0) {
      // With option 0, level 1 prints its full matrix and level 2 only the warning.
      ASSERT_EQ(report.size(), 2u + 3u + 5u + 2u);
      EXPECT_EQ(report[6], blanks(9) + "1" + blanks(4) + "       1000.00" + blanks(4) + "       0.00000" +
                               blanks(4) + "       0.00000" + blanks(4) + " ");
      EXPECT_EQ(report[11], "     ** WARNING **  FLEXIBILITY MATRIX IS SINGULAR, NO STIFFNESS MATRIX AT THIS LEVEL");
    } else {
      ASSERT_EQ(report.size(), 3u + 2u * 4u);
      // With option 1, level 1 is 1000 throughout. At level 2, DOF 1 takes 1.0, the unit value of
      // a DOF without load, and the others keep 1000.
      EXPECT_EQ(report[6], blanks(12) + blanks(12) + k1000 + k1000 + k1000 + " ");
      EXPECT_EQ(report[10], blanks(12) + blanks(12) + "       1.00000" + blanks(4) + k1000 + k1000 + " ");
      EXPECT_EQ(lines(RUN_LOG).size(), 1u);  // the banner: no warning
    }
    for (const std::string& l : report)
      for (const char* bad : {"Inf", "NaN"}) EXPECT_EQ(l.find(bad), std::string::npos) << l;
  }
}

TEST_F(StiffnessEstimation, ABlockShortOfALevelIsAnEngineFault) {
  ORVEN_REQUIRE_GFORTRAN();
  const double c[2] = {1.0, 1.0};
  auto recs = hand_flexibility_records(3, 2, c);
  recs.erase(recs.begin() + 3);  // level 2 of DOF 2 missing: DOF 3 level 1 would be read in its place
  write_points(recs);
  // Reading one record short of the expected count raises IndexFault instead of shifting the
  // remaining records into the wrong levels.
  EXPECT_THROW(cap_stiff_matrix(1, 0, 2, 3, 6, levels_), IndexFault);
  recs.pop_back();
  // Only one level per DOF is written while two are requested.
  write_points(hand_flexibility_records(3, 1, c));  // one level only where two are expected
  EXPECT_THROW(cap_stiff_matrix(1, 0, 2, 3, 6, levels_), IndexFault);
}

TEST_F(StiffnessEstimation, SearchBanner) {
  // Option 0 prints the total-applied-load basis and option 1 the target-deflection basis.
  print_stiff_estimate(0);
  print_stiff_estimate(1);
  const std::vector<std::string> report = {"", "", "     * PILE CAP STIFFNESS ESTIMATION *",
                                           "     - BASED ON TOTAL APPLIED LOAD  ",
                                           "", "", "     * PILE CAP STIFFNESS ESTIMATION *",
                                           "     - BASED ON TARGET DEFLECTION   "};
  EXPECT_EQ(lines(REPORT_FILE), report);
  EXPECT_EQ(lines(SUMMARY_FILE), report);
  EXPECT_EQ(lines(SHORT_RESULTS_FILE), (std::vector<std::string>{"     * PILE CAP STIFFNESS ESTIMATION *",
                                                                  "     * PILE CAP STIFFNESS ESTIMATION *"}));
  // The run log gets a blank line and the banner per call; the basis line goes only to the report
  // and the summary.
  EXPECT_EQ(lines(RUN_LOG), (std::vector<std::string>{"", "     * PILE CAP STIFFNESS ESTIMATION *", "",
                                                       "     * PILE CAP STIFFNESS ESTIMATION *"}));
}

}  // namespace
}  // namespace orven
