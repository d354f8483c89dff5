// The records of a converged plate step as gfortran writes them: the
// displacement and reaction tables of the listing and the block of the
// step-result file (its opening records, the step line and one record of
// fourteen values per node), with values that need every part of the
// fields (signs, zeros, three-digit exponents).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "plate/element.h"
#include "plate/results.h"
#include "plate_fixture.h"
#include "tests/support/gfortran_oracle.h"

namespace orven {
namespace {

using test::GridMesh;
using test::PlateDir;

// A Fortran double literal that reads back as v.
std::string literal(double v) {
  // Formats v with 17 digits after the point, enough for the text to read back as the same double.
  // It then turns the exponent letter into 'd' so Fortran takes the constant as double precision,
  // not single. For the finite values used here the "%.17e" text holds exactly one 'e', so -2.5e-3
  // ends in "d-03" and 1.0e-120 in "d-120".
  char b[40];
  std::snprintf(b, sizeof b, "%.17e", v);
  std::string s(b);
  s[s.find('e')] = 'd';
  return s;
}

// Writes the displacement and reaction tables and the step block of one step, then has gfortran
// write the same records from the same doubles and compares the bytes.
TEST(PlateResultsFiles, StepTablesAndStepBlockAgreeWithGfortran) {
  ORVEN_REQUIRE_GFORTRAN();
  PlateDir dir("results_files");
  GridMesh g(4, 1, 1, 2.0, 1.0);
  PlateModel m;
  test::build_model(m, g, 2);
  // Labels differ from positions so a mix-up between them shows: the oracle writes positions 1 to
  // 4 in the listing tables and labels 101 to 104 in the step block.
  for (int n = 1; n <= 4; ++n) m.node_labels(n) = 100 + n;
  m.element_labels(1) = 7;
  // Rows mix signs, exact zeros and magnitudes such as 1.0e-120 and 7.5e-130, whose E fields need
  // a three-digit exponent.
  const double disp[4][6] = {{1.0e-120, -2.5e-3, 0.0, 3.0e-4, -1.25e-5, 7.5e-130},
                             {2.0e-3, 0.0, -4.0e-2, 0.0, 6.5e-4, -1.0e-6},
                             {-3.0e-3, 1.5e-3, -4.5e-2, -2.0e-4, 6.0e-4, 0.0},
                             {0.0, 1.0e-3, -3.5e-2, 1.0e-4, -5.0e-4, 2.0e-7}};
  // Node 3 reaches 1.0e100 and -1.0e-100, and 99999.5 needs all six mantissa digits of E14.6
  // (0.999995E+05); rows 2 and 4 are all zeros.
  const double react[4][6] = {{-1.5e4, 0.0, 2.25e5, 0.0, -3.0e-125, 0.0},
                              {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                              {1.0, -1.0, 1.0e100, -1.0e-100, 0.5, 99999.5},
                              {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}};
  // asdis and nodal_rhs are indexed (component, node), both from 1, and hold what print_disp_react
  // prints as displacements and reactions.
  for (int n = 1; n <= 4; ++n)
    for (int d = 1; d <= 6; ++d) {
      m.asdis(d, n) = disp[n - 1][d - 1];
      m.nodal_rhs(d, n) = react[n - 1][d - 1];
    }
  // Step 1 makes the step file start with its opening records (STEP_DATA, the count 14 and the
  // names line); tcur appears as TIME = 0.7500.
  m.s.step = 1;
  m.s.tcur = 0.75;

  // plate_stiffness writes one element record per element to this scratch unit, and plate_stresses
  // reads those records back.
  rec::open(PLATE_ELEMENT_SCRATCH, "fort3", rec::Access::write, rec::Form::unformatted);
  rec::open(PLATE_LISTING_FILE, "list", rec::Access::write);
  rec::open(PLATE_STEP_FILE, "steps", rec::Access::write);
  int status = 0;
  m.element_loads.fill(0.0);
  // Must run before plate_stresses, which needs the element records on the scratch unit.
  plate_stiffness(m, status);
  ASSERT_EQ(status, 0);
  // Writing left the unit at its end; without the rewind plate_stresses would read nothing.
  rec::rewind(PLATE_ELEMENT_SCRATCH);
  // The order matters for the listing: the displacement and reaction tables come first, then the
  // stress heading from plate_stresses.
  print_disp_react(m);
  plate_stresses(m);
  rec::close(PLATE_ELEMENT_SCRATCH);
  ASSERT_TRUE(rec::close(PLATE_LISTING_FILE));
  ASSERT_TRUE(rec::close(PLATE_STEP_FILE));

  // The oracle program declares arrays shaped like the model's (component, node) and assigns every
  // value as a literal, so gfortran formats the very doubles the C++ side wrote.
  std::string p = "double precision :: d(6,4), r(6,4), s(8,4)\ninteger :: n\n";
  for (int n = 1; n <= 4; ++n)
    for (int d = 1; d <= 6; ++d) {
      p += "d(" + std::to_string(d) + "," + std::to_string(n) + ") = " + literal(disp[n - 1][d - 1]) + "\n";
      p += "r(" + std::to_string(d) + "," + std::to_string(n) + ") = " + literal(react[n - 1][d - 1]) + "\n";
    }
  // The nodal averages that the step block holds, as the call left them.
  for (int n = 1; n <= 4; ++n)
    for (int c = 1; c <= 8; ++c)
      p += "s(" + std::to_string(c) + "," + std::to_string(n) + ") = " + literal(m.nodal_stresses(c, n)) + "\n";
  p += R"F(
open(6, file='fort.out')
write(6,"('   STEP =',I5,'   TIME =',F10.4)") 1, 0.75d0
write(6,"(/,' ',5X,'DISPLACEMENTS')")
write(6,"(/,' ',5X,'NODE',5X,'X-DISP',8X,'Y-DISP',7X,'Z-DISP',8X,'XZ-ROT.',7X,'YZ-ROT.',7X,'Z-ROT')")
do n = 1, 4
  write(6,"(I10,6E14.6)") n, d(:, n)
end do
write(6,"(/,' ',5X,'REACTIONS')")
write(6,"(/,' ',5X,'NODE',4X,'X-FORCE',7X,'Y-FORCE',7X,'Z-FORCE',6X,'XZ-MOMENT',6X,'YZ-MOMENT',5X,'Z-MOMENT')")
do n = 1, 4
  write(6,"(I10,6E14.6)") n, r(:, n)
end do
write(6,"(/,10X,'STRESSES',/)")
close(6)
open(7, file='fort.steps')
write(7,"('STEP_DATA',/,'14')")
write(7,"('UX UY UZ ROTX ROTY ROTZ ','SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ')")
write(7,"('STEP',I8)") 1
do n = 1, 4
  write(7,"(I5,15E12.4)") 100 + n, d(:, n), s(:, n)
end do
close(7)
)F";
  std::filesystem::create_directory(dir.dir() / "ref");
  // The oracle runs in its own ref directory so its fort.out and fort.steps do not mix with the
  // files under test.
  auto run = test::run_fortran_in(dir.dir() / "ref", "program oracle\n" + p + "end program oracle\n");
  ASSERT_TRUE(run.compiled) << run.log;
  ASSERT_EQ(run.status, 0) << run.log;
  const std::string tables = dir.read("ref/fort.out");
  const std::string listing = dir.read("list");
  ASSERT_FALSE(tables.empty());
  // Only a prefix of the listing is compared: the oracle stops after the STRESSES title, while the
  // listing goes on with the stress rows checked in the next test.
  EXPECT_EQ(listing.substr(0, tables.size()), tables);
  // The step file is compared whole: the opening records, the step line and one row per node of
  // label, six displacements and eight averaged stresses.
  EXPECT_EQ(dir.read("steps"), dir.read("ref/fort.steps"));
  // Every node got a positive weight in plate_stresses, so each average in s comes from at least
  // one contribution.
  for (int n = 1; n <= 4; ++n) EXPECT_GT(m.nodal_weights(n), 0.0) << n;
}

// The stress table of two elements: every Gauss point's row, and the
// maximum and minimum rows with their element labels and point numbers,
// from the resultants computed here by the rule (membrane stresses from u,
// v; moments and shear forces from w and the two rotations) out of the
// element records read back, written by gfortran.
TEST(PlateResultsFiles, StressTableAndExtremesAgreeWithGfortran) {
  ORVEN_REQUIRE_GFORTRAN();
  PlateDir dir("results_stresses");
  GridMesh g(8, 2, 1, 4.0, 1.5);
  PlateModel m;
  // Two Gauss points per direction give four points per element, which is why the loop below runs
  // k from 1 to 4.
  test::build_model(m, g, 2, 2.0e6, 0.25, 0.4);
  m.element_labels(1) = 31;
  m.element_labels(2) = 32;
  // Displacements vary with x and y, so every resultant differs between points and each extreme
  // falls at one particular element and point.
  for (int n = 1; n <= m.c.npoin; ++n) {
    const double x = g.x[n - 1], y = g.y[n - 1];
    m.asdis(1, n) = 1.0e-4 * x * y;
    m.asdis(2, n) = -2.0e-4 * x + 5.0e-5 * y * y;
    m.asdis(3, n) = -1.0e-3 * x * x + 2.0e-4 * x * y;
    m.asdis(4, n) = -2.0e-3 * x + 1.0e-4 * y;
    m.asdis(5, n) = 3.0e-4 * x - 1.0e-4 * y * y;
    m.asdis(6, n) = 1.0e-5 * n;
  }
  // A step other than 1 writes no opening records to the step file.
  m.s.step = 2;
  rec::open(PLATE_ELEMENT_SCRATCH, "fort3", rec::Access::write, rec::Form::unformatted);
  rec::open(PLATE_LISTING_FILE, "list", rec::Access::write);
  rec::open(PLATE_STEP_FILE, "steps", rec::Access::write);
  int status = 0;
  m.element_loads.fill(0.0);
  plate_stiffness(m, status);
  ASSERT_EQ(status, 0);
  rec::rewind(PLATE_ELEMENT_SCRATCH);
  plate_stresses(m);
  rec::close(PLATE_ELEMENT_SCRATCH);
  ASSERT_TRUE(rec::close(PLATE_LISTING_FILE));
  ASSERT_TRUE(rec::close(PLATE_STEP_FILE));

  // The records back, the resultants and the extremes.
  rec::open(PLATE_ELEMENT_SCRATCH, "fort3", rec::Access::read, rec::Form::unformatted);
  // The program is built as text as the records are read, so each element heading, row and extreme
  // comes out in the same order as in the listing.
  std::string p = "double precision :: v(8), hi(8), lo(8), x, y\ninteger :: ie(8), ip(8), je(8), jp(8)\n";
  p += "open(6, file='fort.out')\n";
  p += "write(6,\"(/,10X,'STRESSES',/)\")\n";
  p += "write(6,\"(/,' ','G,P.',2X,'X-COORD.',2X,'Y-COORD.',3X,'SIGMA_XX',4X,'SIGMA_YY',4X,'SIGMA_XY',3X,'X-MOMENT',4X,'Y-MOMENT',3X,'XY-MOMENT',2X,'XZ-S,FORCE',2X,'YZ-S,FORCE')\")\n";
  double hi[8], lo[8];
  int hi_e[8], lo_e[8], hi_p[8], lo_p[8];
  // Laid out in C as [9][27][5], bending[k][col][comp] is the same memory as Fortran
  // b(comp,col,k). A record holds 1215 + 486 + 18 doubles, which is 13752 bytes.
  static double bending[9][27][5], membrane[9][18][3], coords[9][2];
  for (int e = 1; e <= 2; ++e) {
    std::span<double> b(&bending[0][0][0], 5 * 27 * 9), mm(&membrane[0][0][0], 3 * 18 * 9),
        c(&coords[0][0], 18);
    // One read fills the three spans in record order: bending blocks, membrane blocks, then the
    // Gauss point coordinates.
    ASSERT_EQ(rec::in_unformatted(PLATE_ELEMENT_SCRATCH, b, mm, c), rec::ReadStatus::ok);
    p += "write(6,\"(/,5X,'ELEMENT NO.=',I5)\") " + std::to_string(m.element_labels(e)) + "\n";
    for (int k = 1; k <= 4; ++k) {
      double v[8] = {};
      // For node i, u and v hit membrane columns 2(i-1)+a, and w with the two rotations hit
      // bending columns 3(i-1)+a. Node i = 3, for example, uses membrane columns 4 to 5 and
      // bending columns 6 to 8, counted from 0.
      for (int i = 1; i <= 8; ++i) {
        const int n = g.elems[e - 1][i - 1];
        for (int comp = 0; comp < 3; ++comp)
          for (int a = 1; a <= 2; ++a)
            v[comp] += membrane[k - 1][2 * (i - 1) + a - 1][comp] * m.asdis(a, n);
        for (int comp = 0; comp < 5; ++comp)
          for (int a = 1; a <= 3; ++a)
            v[3 + comp] += bending[k - 1][3 * (i - 1) + a - 1][comp] * m.asdis(2 + a, n);
      }
      // The resultants go in as literals so gfortran's E13.5 formats the doubles computed here.
      for (int comp = 0; comp < 8; ++comp)
        p += "v(" + std::to_string(comp + 1) + ") = " + literal(v[comp]) + "\n";
      p += "x = " + literal(coords[k - 1][0]) + "\ny = " + literal(coords[k - 1][1]) + "\n";
      p += "write(6,\"(I5,2F10.4,8E13.5)\") " + std::to_string(k) + ", x, y, v\n";
      for (int comp = 0; comp < 8; ++comp) {
        // Element 1's first point (label 31, point 1) seeds every extreme.
        if (e == 1 && k == 1) {
          hi[comp] = lo[comp] = v[comp];
          hi_e[comp] = lo_e[comp] = 31;
          hi_p[comp] = lo_p[comp] = 1;
          continue;
        }
        // Comparisons are strict, so on a tie the earlier element and point stay in the extreme
        // rows.
        if (v[comp] > hi[comp]) hi[comp] = v[comp], hi_e[comp] = m.element_labels(e), hi_p[comp] = k;
        if (v[comp] < lo[comp]) lo[comp] = v[comp], lo_e[comp] = m.element_labels(e), lo_p[comp] = k;
      }
    }
  }
  rec::close(PLATE_ELEMENT_SCRATCH);
  for (int comp = 0; comp < 8; ++comp) {
    const std::string i = std::to_string(comp + 1);
    p += "hi(" + i + ") = " + literal(hi[comp]) + "\nlo(" + i + ") = " + literal(lo[comp]) + "\n";
    p += "ie(" + i + ") = " + std::to_string(hi_e[comp]) + "\nip(" + i + ") = " + std::to_string(hi_p[comp]) + "\n";
    p += "je(" + i + ") = " + std::to_string(lo_e[comp]) + "\njp(" + i + ") = " + std::to_string(lo_p[comp]) + "\n";
  }
  // The extreme rows reuse the table heading with the point and coordinate titles left blank.
  const std::string heading =
      "\"(' ','    ',2X,'        ',2X,'        ',3X,'SIGMA_XX',4X,'SIGMA_YY',4X,'SIGMA_XY',3X,'X-MOMENT',4X,'Y-MOMENT',3X,'XY-MOMENT',2X,'XZ-S,FORCE',2X,'YZ-S,FORCE')\"";
  p += "write(6,\"(/,10X,'MAXIMUM STRESSES',/)\")\nwrite(6," + heading + ")\n";
  p += "write(6,\"(10X,A6,9X,8E13.5)\") 'STRESS', hi\nwrite(6,\"(10X,A6,9X,I6,7I12)\") 'ELEM. ', ie\n";
  p += "write(6,\"(10X,A6,9X,I6,7I12)\") 'IP    ', ip\n";
  p += "write(6,\"(/,10X,'MINIMUM STRESSES',/)\")\nwrite(6," + heading + ")\n";
  p += "write(6,\"(10X,A6,9X,8E13.5)\") 'STRESS', lo\nwrite(6,\"(10X,A6,9X,I6,7I12)\") 'ELEM. ', je\n";
  p += "write(6,\"(10X,A6,9X,I6,7I12)\") 'IP    ', jp\nclose(6)\n";

  std::filesystem::create_directory(dir.dir() / "ref");
  auto run = test::run_fortran_in(dir.dir() / "ref", "program oracle\n" + p + "end program oracle\n");
  ASSERT_TRUE(run.compiled) << run.log;
  ASSERT_EQ(run.status, 0) << run.log;
  const std::string want = dir.read("ref/fort.out");
  ASSERT_FALSE(want.empty());
  // The whole listing is compared here: this run wrote only the stress section to it.
  EXPECT_EQ(dir.read("list"), want);
  // Step 2 writes no opening records.
  EXPECT_EQ(dir.read("steps").substr(0, 13), "STEP       2\n");
}

}  // namespace
}  // namespace orven
