// Equivalent springs: the pile-group blocks of the equivalent-stiffness
// file, read back into nodal springs with trapezoidal weights.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/input_control.h"
#include "core/tables/pile_state.h"
#include "core/tables/piles.h"
#include "core/tables/run_state.h"
#include "spatial/equivalent_springs.h"
#include "tests/spatial/stiffness_test_support.h"

namespace orven {
namespace {

// Returns a string of n spaces; the tests pad fixed-column records with it.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// Right-justifies s in a field of width w, so rj(6, "1") is five spaces and then "1", the layout
// of the group number on a block's first line.
std::string rj(int w, const std::string& s) { return blanks(w - static_cast<int>(s.size())) + s; }

// Fixture with two pile groups. Group 1 is on property 1 with 4 increments, so it has 5 nodes;
// group 2 is on property 2 with 1 increment, so it has 2 nodes. The node counts of the blocks in
// the file must match these.
class EqvSpringsFile : public test::RunFilesFixture {
 protected:
  void SetUp() override {
    RunFilesFixture::SetUp();
    // The spring table and the pile tables are global state shared by every test, so each one is
    // reset before the layout is set.
    eqv_springs = EqvSprings{};
    pile_table = {};
    pile_types = {};
    // Analysis type 3 gives three top values per block and two moduli per node. PlanarBlocks
    // switches to type 2, which gives two top values and one modulus.
    analysis_type = 3;
    npiles = 2;
    pile_table(1).pile_prop = 1;
    pile_table(2).pile_prop = 2;
    pile_types(1).increments = 4;
    pile_types(2).increments = 1;
  }
  // The file behind the equivalent-stiffness slot in the fixture's scratch directory.
  test::fs::path eqv() const { return scratch(SLOT_EQV_STIFFNESS_FILE); }
  // The head of the file as the run driver and the cap solver write it.
  static std::string head(int ndof) {
    // The case line and the title, then ndof matrix rows: six for the spatial case, three for the
    // planar one. The reader must pass over these rows before the first block.
    std::string s = "LOAD CASE :     3\n     * EQV. STIFFNESS MATRIX AT ORIGIN *\n";
    for (int i = 0; i < ndof; ++i) s += blanks(5) + rj(19, "1.00000E+06") + rj(19, "-2.50000E+04") + " \n";
    return s;
  }
  static std::string block(int g, const std::vector<std::string>& top, const std::string& h,
                           const std::vector<std::vector<std::string>>& nodes) {
    // Group line with the number in 6 columns, then the top values in 17 columns each. After the
    // heading comes the spacing h in 16 columns after 6 blanks, then one line per node: its
    // coordinate in 16 columns and its moduli in 17.
    std::string s = "* PILE GROUP *" + rj(6, std::to_string(g)) + "\n       * PILE TOP EQUIVALENT STIFFNESSES\n";
    for (const auto& t : top) s += rj(17, t);
    s += " \n       * EQUIVALENT STIFFNESSES ALONG PILE\n" + blanks(6) + rj(16, h) + " \n";
    for (const auto& n : nodes) {
      s += blanks(6) + rj(16, n[0]);
      for (std::size_t i = 1; i < n.size(); ++i) s += rj(17, n[i]);
      s += " \n";
    }
    return s;
  }
};

// The spring is the spacing times the larger modulus of the node, halved at the two end nodes. For
// group 1 that is 0.5 * 5 * 100 = 250 at nodes 1 and 5 and 5 * 100 = 500 between. Node 3 takes 100
// over 20, and node 5 takes 100 over 1.0E-03.
TEST_F(EqvSpringsFile, SpatialBlocksGiveTrapezoidalNodalSprings) {
  // Group 1: N = 4, h = 5, modulus 100 at every node (the larger of the two
  // directions); group 2: N = 1, one node softer along y than along z.
  std::string text = head(6);
  // Top values in order: axial force, axial stiffness, torsional stiffness, as the checks below
  // read them back.
  text += block(1, {"-1234.56789", "25000.0000", "3.50000000E+08"}, "5.00000000",
                {{"0.00000000", "100.000000", "0.00000000"},
                 {"5.00000000", "100.000000", "80.0000000"},
                 {"10.0000000", "20.0000000", "100.000000"},
                 {"15.0000000", "100.000000", "100.000000"},
                 {"20.0000000", "100.000000", "1.00000000E-03"}});
  // h fills its field: the reader takes the whole 22 columns of the line.
  text += block(2, {"500.000000", "1.00000000+100", "0.00000000"}, "0.12345679",
                {{"0.00000000", "80.0000000", "120.000000"}, {"0.25000000", "4.00000000E+03", "-7.00000000E+03"}});
  test::write_file(eqv(), text);
  // The reader takes the file already open and closes it itself, which is checked below.
  ASSERT_TRUE(rec::open(EQV_STIFFNESS_FILE, eqv().string(), rec::Access::read));  // the driver opened it

  // A return of 0 means every group's block was found and read.
  EXPECT_EQ(read_eqv_springs(), 0);
  EXPECT_FALSE(rec::is_open(EQV_STIFFNESS_FILE));
  const double expect1[5] = {250, 500, 500, 500, 250};
  for (int n = 1; n <= 5; ++n) EXPECT_DOUBLE_EQ(eqv_springs.node_spring(n, 1), expect1[n - 1]) << n;
  EXPECT_DOUBLE_EQ(eqv_springs.top_axial_force(1), -1234.56789);
  EXPECT_DOUBLE_EQ(eqv_springs.top_axial_stiff(1), 25000.0);
  EXPECT_DOUBLE_EQ(eqv_springs.top_torsion_stiff(1), 3.5e8);
  EXPECT_DOUBLE_EQ(eqv_springs.node_spring(1, 2), 0.5 * 0.12345679 * 120.0);
  EXPECT_DOUBLE_EQ(eqv_springs.node_spring(2, 2), 0.5 * 0.12345679 * 4000.0);
  EXPECT_DOUBLE_EQ(eqv_springs.top_axial_stiff(2), 1.0e100);
  // Group 1 has only 5 nodes, so slot 6 keeps the zero left by SetUp.
  EXPECT_EQ(eqv_springs.node_spring(6, 1), 0.0);  // beyond the tip: untouched

  // get_pile_springs copies group 1's springs into node_springs.es unchanged. A successful read
  // writes nothing to the report.
  get_pile_springs(1);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(node_springs.es(n), eqv_springs.node_spring(n, 1));
  EXPECT_TRUE(lines(REPORT_FILE).empty());
}

// One pile in the plane: two top values and a single modulus per node. Expected springs: 0.5*5*100
// = 250, then 5*200 = 1000, 1500 and 2000, and 0.5*5*0 = 0 at the tip.
TEST_F(EqvSpringsFile, PlanarBlocks) {
  analysis_type = 2;
  npiles = 1;
  std::string text = head(3);
  text += block(1, {"-80.0000000", "0.00000000"}, "5.00000000",
                {{"0.00000000", "100.000000"}, {"5.00000000", "200.000000"}, {"10.0000000", "300.000000"},
                 {"15.0000000", "400.000000"}, {"20.0000000", "0.00000000"}});
  test::write_file(eqv(), text);
  EXPECT_EQ(read_eqv_springs(), 0);
  const double expect[5] = {250, 1000, 1500, 2000, 0};
  for (int n = 1; n <= 5; ++n) EXPECT_DOUBLE_EQ(eqv_springs.node_spring(n, 1), expect[n - 1]) << n;
  EXPECT_DOUBLE_EQ(eqv_springs.top_axial_force(1), -80.0);
  EXPECT_EQ(eqv_springs.top_axial_stiff(1), 0.0);
}

TEST_F(EqvSpringsFile, WrittenBlocksReadBack) {
  // The pile solvers' block writers, read back by the reader; the lines are
  // checked by hand.
  ASSERT_TRUE(rec::open(EQV_STIFFNESS_FILE, eqv().string(), rec::Access::write));
  // Eight head lines: the case line, the title and six placeholder rows that the reader passes
  // over.
  rec::out(EQV_STIFFNESS_FILE, "('LOAD CASE : ',I5)", 1);
  rec::out(EQV_STIFFNESS_FILE, "(5X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");
  for (int i = 0; i < 6; ++i) rec::out(EQV_STIFFNESS_FILE, "(A)", "row");
  // The slots hold 100 * y over y, a modulus of 100 along y, and 80 along z, except slot 5.
  Arr1<double, MAX_NODE_SLOTS> py, y, pz, z;
  for (int k = 4; k <= 8; ++k) {
    y(k) = 0.01 * k;
    py(k) = 100.0 * y(k);
    // A z of 1.0e-15 falls under the displacement guard, so slot 5's z modulus is written as 0
    // (text[14]). The read-back then still takes 100, the larger value.
    z(k) = k == 5 ? 1.0e-15 : -0.02;  // no deflection along z at slot 5
    pz(k) = 80.0 * z(k);
  }
  // Group 1 takes slots 4 .. 8, so five node lines. Its block has 5 heading lines plus 5 node
  // lines, 10 lines in all.
  write_eqv_springs_3d(1, 1500.0, 2.0e5, 7.5e6, 5.0, 8, py, y, pz, z);
  Arr1<double, MAX_NODE_SLOTS> p1, y1, pz1, z1;
  y1(4) = y1(5) = 0.0;
  // Group 2 takes slots 4 .. 5 with zero deflections, so both of its moduli are 0. Its block is 7
  // lines.
  write_eqv_springs_3d(2, 0.0, 0.0, 0.0, 0.5, 5, p1, y1, pz1, z1);
  rec::close(EQV_STIFFNESS_FILE);

  auto text = test::lines_of(test::read_file(eqv()));
  // 8 head lines, 10 for group 1 and 7 for group 2.
  ASSERT_EQ(text.size(), 8u + 10u + 7u);
  EXPECT_EQ(text[8], "* PILE GROUP *     1");
  EXPECT_EQ(text[9], "       * PILE TOP EQUIVALENT STIFFNESSES");
  EXPECT_EQ(text[10], rj(17, "1500.00000") + rj(17, "200000.000") + rj(17, "7500000.00") + " ");
  EXPECT_EQ(text[11], "       * EQUIVALENT STIFFNESSES ALONG PILE");
  EXPECT_EQ(text[12], blanks(6) + rj(16, "5.00000000") + " ");
  EXPECT_EQ(text[13], blanks(6) + rj(16, "0.00000000") + rj(17, "100.000000") + rj(17, "80.0000000") + " ");
  EXPECT_EQ(text[14], blanks(6) + rj(16, "5.00000000") + rj(17, "100.000000") + rj(17, "0.00000000") + " ");

  // The written file reads back to the same trapezoidal springs as the hand-made one in the first
  // test: 250, 500, 500, 500, 250.
  EXPECT_EQ(read_eqv_springs(), 0);
  const double expect[5] = {250, 500, 500, 500, 250};
  for (int n = 1; n <= 5; ++n) EXPECT_NEAR(eqv_springs.node_spring(n, 1), expect[n - 1], 1e-9) << n;
  EXPECT_EQ(eqv_springs.top_torsion_stiff(1), 7.5e6);
  EXPECT_EQ(eqv_springs.node_spring(1, 2), 0.0);
}

// The 2D writer divides force by displacement only when the displacement is above the guard;
// otherwise it writes 0.
TEST_F(EqvSpringsFile, PlanarWriterGuardsTheSecants) {
  analysis_type = 2;
  ASSERT_TRUE(rec::open(EQV_STIFFNESS_FILE, eqv().string(), rec::Access::write));
  Arr1<double, MAX_NODE_SLOTS> p, y;
  y(4) = 0.5;
  p(4) = 25.0;
  // Equal to the guard in magnitude, and still no secant, so the guard also holds at equality.
  y(5) = -EQV_SMALL_DISP;  // at the guard (the single-precision 1.0E-14): no secant
  p(5) = 3.0;
  // An axial deflection of 9.0e-15 is under the guard, so the top stiffness is written as 0
  // (text[2]).
  write_eqv_springs_2d(3, -80.0, 9.0e-15, 2.0, 5, p, y);
  // Secant -80 / -0.004 = 20000, the second top value on group 4's line (text[9]). Group 4 has one
  // slot, so its block is 6 lines.
  write_eqv_springs_2d(4, -80.0, -0.004, 2.0, 4, p, y);
  rec::close(EQV_STIFFNESS_FILE);
  auto text = test::lines_of(test::read_file(eqv()));
  ASSERT_EQ(text.size(), 7u + 6u);
  EXPECT_EQ(text[0], "* PILE GROUP *     3");
  EXPECT_EQ(text[2], rj(17, "-80.0000000") + rj(17, "0.00000000") + " ");
  // Slot 4: 25 / 0.5 = 50.
  EXPECT_EQ(text[5], blanks(6) + rj(16, "0.00000000") + rj(17, "50.0000000") + " ");
  EXPECT_EQ(text[6], blanks(6) + rj(16, "2.00000000") + rj(17, "0.00000000") + " ");
  EXPECT_EQ(text[9], rj(17, "-80.0000000") + rj(17, "20000.0000") + " ");
}

TEST_F(EqvSpringsFile, AFileWithoutTheBlocksIsReported) {
  // The solution took the total-load path: only the case line is there.
  test::write_file(eqv(), "LOAD CASE :     3\n");
  // A failed read must leave the existing values as they are.
  eqv_springs.top_axial_force(1) = 42.0;
  // A return of 1 means a block is missing. The same three-line warning, with a leading blank
  // line, goes to both the report and the run log.
  EXPECT_EQ(read_eqv_springs(), 1);
  EXPECT_EQ(eqv_springs.top_axial_force(1), 42.0);
  EXPECT_FALSE(rec::is_open(EQV_STIFFNESS_FILE));
  const std::vector<std::string> warning = {
      "", "     ** WARNING **  EQUIVALENT STIFFNESSES OF THE PILES NOT FOUND,",
      "                    NO EQUIVALENT STIFFNESS MATRIX AT ORIGIN FOR THIS POINT"};
  EXPECT_EQ(lines(REPORT_FILE), warning);
  EXPECT_EQ(lines(RUN_LOG), warning);

  // Group 2's block missing, a node record missing, or a block of another
  // group where group 1 belongs: the same.
  const std::vector<std::vector<std::string>> nodes5(5, {"0.0", "1.0", "1.0"});
  const std::vector<std::vector<std::string>> nodes2(2, {"0.0", "1.0", "1.0"});
  // Three bad files: group 2's block absent, group 2 with one node where it needs two, and group
  // 2's block placed first.
  for (const std::string& t :
       {head(6) + block(1, {"1", "1", "1"}, "1.0", nodes5),
        head(6) + block(1, {"1", "1", "1"}, "1.0", nodes5) + block(2, {"1", "1", "1"}, "1.0", {{"0", "1", "1"}}),
        head(6) + block(2, {"1", "1", "1"}, "1.0", nodes5) + block(1, {"1", "1", "1"}, "1.0", nodes2)}) {
    test::write_file(eqv(), t);
    EXPECT_EQ(read_eqv_springs(), 1);
  }
  // The same values are accepted once each group has its own node count and the groups come in
  // order 1, 2.
  test::write_file(eqv(), head(6) + block(1, {"1", "1", "1"}, "1.0", nodes5) + block(2, {"1", "1", "1"}, "1.0", nodes2));
  EXPECT_EQ(read_eqv_springs(), 0);
}

}  // namespace
}  // namespace orven
