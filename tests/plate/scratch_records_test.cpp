// The unformatted scratch records of the plate, read by a gfortran program
// with sequential framing: the element records of unit 3 (stress matrices
// of nine Gauss points and their coordinates, 13752 bytes each) and the
// equation records of unit 2 (the extracted equation of FRONT_LIMIT reals,
// its right-hand side, the pivot slot and the global number).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "plate/data_reader.h"
#include "plate/element.h"
#include "plate/frontal.h"
#include "plate/plate_model.h"
#include "plate/shape.h"
#include "plate_fixture.h"
#include "tests/support/gfortran_oracle.h"

namespace orven {
namespace {

using test::GridMesh;
using test::PlateDir;

std::vector<double> doubles_of(const std::string& bytes) {
  std::vector<double> v(bytes.size() / sizeof(double));
  std::memcpy(v.data(), bytes.data(), v.size() * sizeof(double));
  return v;
}

// Two 8-node elements with three Gauss points per direction (all nine
// blocks of a record in use). gfortran reads every record with the
// declared shapes, reports the record lengths it finds and copies the
// values it read to a stream file, which must hold exactly what the element
// routines had in their work state for the last element.
TEST(PlateScratchRecords, ElementRecordsReadByGfortran) {
  ORVEN_REQUIRE_GFORTRAN();
  PlateDir dir("scratch_elements");
  GridMesh g(8, 2, 1, 4.0, 1.5);
  PlateModel m;
  test::build_model(m, g, 3, 2.0e6, 0.2, 0.3);
  rec::open(PLATE_ELEMENT_SCRATCH, "fort3", rec::Access::write, rec::Form::unformatted);
  int status = 0;
  plate_stiffness(m, status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(rec::close(PLATE_ELEMENT_SCRATCH));

  const std::string program = R"(
program p
  implicit none
  double precision :: b(5,27,9), s(3,18,9), c(2,9)
  integer(4) :: head, tail, e
  integer(8) :: pos, fsize
  open(3, file='fort3', form='unformatted', access='sequential', status='old')
  open(10, file='values.bin', form='unformatted', access='stream', status='replace')
  do e = 1, 2
    read(3) b, s, c
    write(10) b, s, c
  end do
  close(3)
  close(10)
  open(4, file='fort3', form='unformatted', access='stream', status='old')
  inquire(unit=4, size=fsize)
  pos = 1
  do e = 1, 2
    read(4, pos=pos) head
    read(4, pos=pos + 4 + head) tail
    write(*, '(3I8)') e, head, tail
    pos = pos + 8 + head
  end do
  write(*, '(I8)') fsize
  close(4)
end program p
)";
  auto run = test::run_fortran_in(dir.dir(), program,
                                  {{"fort3", dir.read("fort3")}});
  ASSERT_TRUE(run.compiled) << run.log;
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.out,
            "       1   13752   13752\n"
            "       2   13752   13752\n"
            "   27520\n");

  const std::vector<double> v = doubles_of(dir.read("values.bin"));
  ASSERT_EQ(v.size(), 2u * (5 * 27 * 9 + 3 * 18 * 9 + 2 * 9));
  // The second record is the work state of element 2.
  const double* last = v.data() + (5 * 27 * 9 + 3 * 18 * 9 + 2 * 9);
  const auto& w = plate_element_work;
  const auto& s = plate_shape_work;
  int i = 0;
  for (int k = 1; k <= 9; ++k)
    for (int c = 1; c <= 27; ++c)
      for (int q = 1; q <= 5; ++q, ++i) ASSERT_EQ(last[i], w.bending_blocks(q, c, k)) << i;
  for (int k = 1; k <= 9; ++k)
    for (int c = 1; c <= 18; ++c)
      for (int q = 1; q <= 3; ++q, ++i) ASSERT_EQ(last[i], w.membrane_blocks(q, c, k)) << i;
  for (int k = 1; k <= 9; ++k)
    for (int a = 1; a <= 2; ++a, ++i) ASSERT_EQ(last[i], s.gauss_point_coords(a, k)) << i;
  // Gauss point 2 of element 2 lies at (xi, eta) = (-0.7746, 0): its x is
  // 2 + 1 - 0.7746 and its y 0.75 on this straight-sided mesh.
  const double* coords = last + 5 * 27 * 9 + 3 * 18 * 9;
  EXPECT_NEAR(coords[2], 3.0 - 0.774596669, 1e-7);
  EXPECT_NEAR(coords[3], 0.75, 1e-12);
}

// A mesh of two 4-node elements (six nodes) solved with random symmetric
// positive definite element matrices: every variable is eliminated once, in
// the order of the last appearances of the nodes, and gfortran reads the
// equation records (8 x 60 + 16 bytes each) with the pivot slot and the
// global number in their places.
TEST(PlateScratchRecords, EquationRecordsReadByGfortran) {
  ORVEN_REQUIRE_GFORTRAN();
  PlateDir dir("scratch_equations");
  GridMesh g(4, 2, 1, 2.0, 1.0);
  PlateModel m;
  test::build_model(m, g, 2);
  for (int e = 1; e <= m.c.nelem; ++e)
    for (int i = 1; i <= m.c.nevab; ++i) {
      m.element_loads(i, e) = 0.01 * i + e;
      for (int j = 1; j <= m.c.nevab; ++j)
        m.element_matrices(i, j, e) = i == j ? 10.0 + i : 0.1 / (i + j);
    }
  rec::open(PLATE_ELEMENT_SCRATCH, "fort3", rec::Access::write, rec::Form::unformatted);
  rec::open(PLATE_SPARE_SCRATCH, "fort4", rec::Access::write, rec::Form::unformatted);
  rec::open(PLATE_EQUATION_SCRATCH, "fort2", rec::Access::write, rec::Form::unformatted);
  rec::open(PLATE_LISTING_FILE, "list", rec::Access::write);
  int status = 0;
  PlateVec2<double> prescribed;
  front_solve(m, prescribed, status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(rec::close(PLATE_EQUATION_SCRATCH));

  const std::string program = R"(
program p
  implicit none
  double precision :: eq(60), rhs
  integer(4) :: slot, g, n, ios, head
  open(2, file='fort2', form='unformatted', access='sequential', status='old')
  n = 0
  do
    read(2, iostat=ios) eq, rhs, slot, g
    if (ios /= 0) exit
    n = n + 1
    write(*, '(2I4)') slot, g
  end do
  close(2)
  open(4, file='fort2', form='unformatted', access='stream', status='old')
  read(4) head
  write(*, '(2I6)') n, head
end program p
)";
  auto run = test::run_fortran_in(dir.dir(), program, {{"fort2", dir.read("fort2")}});
  ASSERT_TRUE(run.compiled) << run.log;
  ASSERT_EQ(run.status, 0) << run.log;
  // Nodes 1, 2, 3 along y = 0 and 4, 5, 6 along y = 1; element 1 holds
  // 1, 2, 5, 4 and element 2 holds 2, 3, 6, 5. Element 1 eliminates nodes 1
  // and 4, element 2 nodes 2, 3, 6 and 5, in their node positions.
  std::ostringstream want;
  std::vector<int> order;
  for (int node : {1, 4, 2, 3, 6, 5})
    for (int d = 1; d <= 6; ++d) order.push_back(6 * (node - 1) + d);
  auto lines = test::lines_of(run.out);
  ASSERT_EQ(lines.size(), 37u) << run.out;
  for (int r = 0; r < 36; ++r) {
    int slot = 0, gnum = 0;
    std::istringstream(lines[r]) >> slot >> gnum;
    EXPECT_EQ(gnum, order[r]) << "record " << r + 1;
    EXPECT_GE(slot, 1);
    EXPECT_LE(slot, 60);
  }
  EXPECT_EQ(lines[36], "    36   496");
}

}  // namespace
}  // namespace orven
