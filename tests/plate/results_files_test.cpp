// The records of a converged plate step as gfortran writes them: the
// displacement and reaction tables of the listing and the block of the
// step-result file (its opening records, the step line and one record of
// fourteen values per node), with values that need every part of the
// fields (signs, zeros, three-digit exponents).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/records/records.h"
#include "engine/records/unit_numbers.h"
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
  char b[40];
  std::snprintf(b, sizeof b, "%.17e", v);
  std::string s(b);
  s[s.find('e')] = 'd';
  return s;
}

TEST(PlateResultsFiles, StepTablesAndStepBlockAgreeWithGfortran) {
  ORVEN_REQUIRE_GFORTRAN();
  PlateDir dir("results_files");
  GridMesh g(4, 1, 1, 2.0, 1.0);
  PlateModel m;
  test::build_model(m, g, 2);
  for (int n = 1; n <= 4; ++n) m.node_labels(n) = 100 + n;
  m.element_labels(1) = 7;
  const double disp[4][6] = {{1.0e-120, -2.5e-3, 0.0, 3.0e-4, -1.25e-5, 7.5e-130},
                             {2.0e-3, 0.0, -4.0e-2, 0.0, 6.5e-4, -1.0e-6},
                             {-3.0e-3, 1.5e-3, -4.5e-2, -2.0e-4, 6.0e-4, 0.0},
                             {0.0, 1.0e-3, -3.5e-2, 1.0e-4, -5.0e-4, 2.0e-7}};
  const double react[4][6] = {{-1.5e4, 0.0, 2.25e5, 0.0, -3.0e-125, 0.0},
                              {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                              {1.0, -1.0, 1.0e100, -1.0e-100, 0.5, 99999.5},
                              {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}};
  for (int n = 1; n <= 4; ++n)
    for (int d = 1; d <= 6; ++d) {
      m.asdis(d, n) = disp[n - 1][d - 1];
      m.nodal_rhs(d, n) = react[n - 1][d - 1];
    }
  m.s.step = 1;
  m.s.tcur = 0.75;

  rec::open(PLATE_ELEMENT_SCRATCH, "fort3", rec::Access::write, rec::Form::unformatted);
  rec::open(PLATE_LISTING_FILE, "list", rec::Access::write);
  rec::open(PLATE_STEP_FILE, "steps", rec::Access::write);
  int status = 0;
  m.element_loads.fill(0.0);
  plate_stiffness(m, status);
  ASSERT_EQ(status, 0);
  rec::rewind(PLATE_ELEMENT_SCRATCH);
  print_disp_react(m);
  plate_stresses(m);
  rec::close(PLATE_ELEMENT_SCRATCH);
  ASSERT_TRUE(rec::close(PLATE_LISTING_FILE));
  ASSERT_TRUE(rec::close(PLATE_STEP_FILE));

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
  auto run = test::run_fortran_in(dir.dir() / "ref", "program oracle\n" + p + "end program oracle\n");
  ASSERT_TRUE(run.compiled) << run.log;
  ASSERT_EQ(run.status, 0) << run.log;
  const std::string tables = dir.read("ref/fort.out");
  const std::string listing = dir.read("list");
  ASSERT_FALSE(tables.empty());
  EXPECT_EQ(listing.substr(0, tables.size()), tables);
  EXPECT_EQ(dir.read("steps"), dir.read("ref/fort.steps"));
  for (int n = 1; n <= 4; ++n) EXPECT_GT(m.nodal_weights(n), 0.0) << n;
}

}  // namespace
}  // namespace orven
