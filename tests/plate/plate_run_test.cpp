// The plate run end to end on its own data files: closed forms of a plate
// on springs, the load steps and their halving, the step-result file, and
// every plate file closed and every array freed on every way out.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "plate/run.h"
#include "plate/shape.h"
#include "plate_fixture.h"

namespace orven {
namespace {

using test::GridMesh;
using test::PlateData;
using test::PlateDir;

int run_plate() {
  int status = 0;
  plate_run(status);
  return status;
}

void expect_plate_units_closed() {
  for (int unit = 2; unit <= 9; ++unit) EXPECT_FALSE(rec::is_open(unit)) << "unit " << unit;
}

// A plate on uniform springs (k per unit area in every degree of freedom)
// under a uniform normal load q: the rigid translation w = q A / (k A)
// balances it exactly, whatever the element type.
TEST(PlateRun, PlateOnUniformSpringsTranslatesRigidly) {
  for (int nnode : {4, 8, 9}) {
    PlateDir dir("springs" + std::to_string(nnode));
    GridMesh mesh(nnode, 3, 2, 12.0, 8.0);
    PlateData data(mesh);
    const double k = 250.0, q = 7.5;
    for (int e = 1; e <= mesh.nelem(); ++e) {
      data.dist_springs.push_back(std::to_string(e) + " 250.0 250.0 250.0 250.0 250.0 250.0");
      data.dist_loads.push_back(std::to_string(e) + " 0.0 0.0 7.5 0.0 0.0 0.0");
    }
    dir.write_data(data.text());
    ASSERT_EQ(run_plate(), 0) << dir.listing();
    expect_plate_units_closed();
    const std::string listing = dir.listing();
    for (int n = 1; n <= mesh.npoin(); ++n) {
      auto v = test::listed_node(listing, "DISPLACEMENTS", n);
      ASSERT_EQ(v.size(), 6u) << nnode << " node " << n;
      EXPECT_NEAR(v[2], q / k, 1e-6 * q / k) << nnode << " node " << n;
      for (int d : {0, 1, 3, 4, 5}) EXPECT_NEAR(v[d], 0.0, 1e-9) << nnode << " node " << n;
    }
    EXPECT_NE(dir.steps().find("END_STEP_DATA"), std::string::npos);
  }
}

// A stiff plate held in w by edge springs along its whole boundary (k per
// unit length) and one concentrated spring K off its centre, in its plane
// by distributed springs only, under a uniform load q: it moves as a rigid
// plane, w = w0 + bx (x - xm) + by (y - ym). The springs act on the nodes
// as the element lumps them onto its diagonal: an edge spring gives each
// node of a side k times the integral of its side function (1/2, 1/2 of
// the side's length with 4 nodes; 1/6, 1/6, 2/3 with 8), the concentrated
// spring gives each node of its element K N_I at the point. The three
// values then balance the load's force and its moments about the centre.
// The edge springs are integrated along sides of both directions (an
// oblong plate); the slopes are the rotations dw/dx and dw/dy of the nodes.
TEST(PlateRun, EdgeAndConcentratedSpringsCarryARigidPlate) {
  const double lx = 6.0, ly = 4.0, k = 30.0, kc = 500.0, q = 2.0, xc = 2.2, yc = 1.3;
  const double xm = lx / 2.0, ym = ly / 2.0;
  // Elements 1, 2 along y = 0 (side 1), 2, 4 along x = lx (side 2), 3, 4
  // along y = ly (side 3), 1, 3 along x = 0 (side 4).
  const std::pair<int, int> sides[8] = {{1, 1}, {2, 1}, {2, 2}, {4, 2},
                                        {3, 3}, {4, 3}, {1, 4}, {3, 4}};
  for (int nnode : {4, 8}) {
    PlateDir dir("edge_springs" + std::to_string(nnode));
    GridMesh mesh(nnode, 2, 2, lx, ly);
    PlateData data(mesh);
    data.e = 1.0e10;
    data.t = 1.0;
    for (int e = 1; e <= mesh.nelem(); ++e) {
      data.dist_springs.push_back(std::to_string(e) + " 100.0 100.0 0.0 0.0 0.0 100.0");
      data.dist_loads.push_back(std::to_string(e) + " 0.0 0.0 2.0 0.0 0.0 0.0");
    }
    for (auto [e, side] : sides)
      data.edge_springs.push_back(std::to_string(e) + " " + std::to_string(side) +
                                  " 3 30.0 30.0 30.0");
    data.conc_springs.push_back("2.2 1.3 0.0 0.0 500.0 0.0 0.0 0.0");
    dir.write_data(data.text());
    ASSERT_EQ(run_plate(), 0) << dir.listing();
    const std::string listing = dir.listing();
    ASSERT_EQ(listing.find("error, REQUIRED INCREMENT"), std::string::npos);
    ASSERT_NE(listing.find("   STEP =    1   TIME =    1.0000"), std::string::npos);

    // The nodal springs in w.
    std::vector<double> spring(mesh.npoin() + 1, 0.0);
    for (auto [e, side] : sides) {
      const auto& nodes = mesh.elems[e - 1];
      const int a = nodes[side - 1], b = nodes[side % 4];
      const double len = std::hypot(mesh.x[b - 1] - mesh.x[a - 1], mesh.y[b - 1] - mesh.y[a - 1]);
      if (nnode == 4) {
        spring[a] += k * len / 2.0;
        spring[b] += k * len / 2.0;
      } else {
        spring[a] += k * len / 6.0;
        spring[b] += k * len / 6.0;
        spring[nodes[side + 3]] += k * len * 2.0 / 3.0;
      }
    }
    // The point lies in element 1 (x 0..3, y 0..2).
    shape_quad((xc - 1.5) / 1.5, (yc - 1.0) / 1.0, nnode);
    for (int i = 1; i <= nnode; ++i)
      spring[mesh.elems[0][i - 1]] += kc * plate_shape_work.shape_values(i);

    double a[3][3] = {}, f[3] = {q * lx * ly, 0.0, 0.0};
    for (int n = 1; n <= mesh.npoin(); ++n) {
      const double r[3] = {1.0, mesh.x[n - 1] - xm, mesh.y[n - 1] - ym};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a[i][j] += spring[n] * r[i] * r[j];
    }
    auto det3 = [](const double m[3][3]) {
      return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
             m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
             m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    double sol[3];
    for (int c = 0; c < 3; ++c) {
      double m[3][3];
      for (int r = 0; r < 3; ++r)
        for (int cc = 0; cc < 3; ++cc) m[r][cc] = cc == c ? f[r] : a[r][cc];
      sol[c] = det3(m) / det3(a);
    }
    const double scale = std::fabs(sol[0]);
    for (int n = 1; n <= mesh.npoin(); ++n) {
      auto v = test::listed_node(listing, "DISPLACEMENTS", n);
      ASSERT_EQ(v.size(), 6u) << nnode << " node " << n;
      const double w = sol[0] + sol[1] * (mesh.x[n - 1] - xm) + sol[2] * (mesh.y[n - 1] - ym);
      EXPECT_NEAR(v[2], w, 1e-4 * scale) << nnode << " node " << n;
      EXPECT_NEAR(v[3], sol[1], 1e-3 * std::fabs(sol[1])) << nnode << " node " << n;
      EXPECT_NEAR(v[4], sol[2], 1e-3 * std::fabs(sol[2])) << nnode << " node " << n;
      EXPECT_NEAR(v[0], 0.0, 1e-9) << nnode << " node " << n;
      EXPECT_NEAR(v[1], 0.0, 1e-9) << nnode << " node " << n;
    }
  }
}

// Reactions of a single element with every node restrained at 0 are minus
// its load vector: the lumped loads by hand.
TEST(PlateRun, LoadsOfARestrainedElementComeBackAsReactions) {
  struct Case {
    int nnode;
    std::string load;  // which load
    std::vector<double> reaction_w;  // per node, in node order
  };
  const double a = 2.0, b = 3.0, q = 4.0, p = 5.0, force = 6.0;
  const double area = a * b;
  const std::vector<Case> cases = {
      // A uniform distributed load: corners -A/12, mid-sides A/3 (8 nodes);
      // A/4 at each node (4 nodes).
      {8, "dist", {q * area / 12, q * area / 12, q * area / 12, q * area / 12, -q * area / 3,
                   -q * area / 3, -q * area / 3, -q * area / 3}},
      {4, "dist", {-q * area / 4, -q * area / 4, -q * area / 4, -q * area / 4}},
      // A uniform edge load on side 1 (length a): 1/6, 1/6, 2/3 of p a.
      {8, "edge", {-p * a / 6, -p * a / 6, 0, 0, -2 * p * a / 3, 0, 0, 0}},
      {4, "edge", {-p * a / 2, -p * a / 2, 0, 0}},
      // A point load at the middle of side 3 of the 8-node element.
      {8, "point", {0, 0, 0, 0, 0, 0, -force, 0}},
  };
  for (const Case& c : cases) {
    PlateDir dir("reactions");
    GridMesh mesh(c.nnode, 1, 1, a, b);
    PlateData data(mesh);
    for (int n = 1; n <= mesh.npoin(); ++n)
      data.restraints.push_back(std::to_string(n) + " 1 1 1 1 1 1 0 0 0 0 0 0");
    if (c.load == "dist") data.dist_loads.push_back("1 0 0 4.0 0 0 0");
    if (c.load == "edge") data.edge_loads.push_back("1 1 3 5.0 5.0 5.0");
    if (c.load == "point") data.conc_loads.push_back("1.0 3.0 0 0 6.0 0 0 0");
    dir.write_data(data.text());
    ASSERT_EQ(run_plate(), 0) << dir.listing();
    const std::string listing = dir.listing();
    for (int pos = 1; pos <= c.nnode; ++pos) {
      const int n = mesh.elems[0][pos - 1];
      auto r = test::listed_node(listing, "REACTIONS", n);
      ASSERT_EQ(r.size(), 6u);
      EXPECT_NEAR(r[2], c.reaction_w[pos - 1], 2e-6 * (q * area)) << c.load << " " << c.nnode << " node " << n;
      auto d = test::listed_node(listing, "DISPLACEMENTS", n);
      for (double v : d) EXPECT_EQ(v, 0.0);
    }
  }
}

// A concentrated load at a node that four elements share enters the loads
// once; a nodal spring on a node of several elements acts once, and two
// springs on one node both act.
TEST(PlateRun, SharedNodeLoadAndNodalSpringsActOnce) {
  for (int copies : {1, 2}) {
    PlateDir dir("shared" + std::to_string(copies));
    GridMesh mesh(4, 2, 2, 2.0, 2.0);
    PlateData data(mesh);
    data.e = 1.0e12;
    data.t = 1.0;
    const double k = 1000.0, force = 90.0;
    for (int c = 0; c < copies; ++c)
      for (int n = 1; n <= mesh.npoin(); ++n)
        data.nodal_springs.push_back(std::to_string(n) + " 1000 1000 1000 1000 1000 1000");
    data.conc_loads.push_back("1.0 1.0 0 0 90.0 0 0 0");
    dir.write_data(data.text());
    ASSERT_EQ(run_plate(), 0) << dir.listing();
    const std::string listing = dir.listing();
    const double want = force / (copies * mesh.npoin() * k);
    for (int n = 1; n <= mesh.npoin(); ++n) {
      auto v = test::listed_node(listing, "DISPLACEMENTS", n);
      ASSERT_EQ(v.size(), 6u);
      EXPECT_NEAR(v[2], want, 1e-5 * want) << copies << " node " << n;
    }
  }
}

TEST(PlateRun, LoadLevelsStepByTheIncrementAndEndAtTend) {
  PlateDir dir("levels");
  GridMesh mesh(4, 1, 1, 1.0, 1.0);
  PlateData data(mesh);
  data.dt = 0.3;
  for (const char* s : {"1 100 100 100 100 100 100"}) data.dist_springs.push_back(s);
  data.dist_loads.push_back("1 0 0 1.0 0 0 0");
  dir.write_data(data.text());
  ASSERT_EQ(run_plate(), 0);
  const std::string log = dir.log();
  for (const char* line : {"\nSTEP     1   TCUR   =    0.3000  DT =     0.3000\n",
                           "\nSTEP     2   TCUR   =    0.6000  DT =     0.3000\n",
                           "\nSTEP     3   TCUR   =    0.9000  DT =     0.3000\n",
                           "\nSTEP     4   TCUR   =    1.0000  DT =     0.3000\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
  EXPECT_EQ(log.find("STEP     5"), std::string::npos);
  // Each step converges in its second iteration and is printed once.
  EXPECT_EQ(test::occurrences(log, "ITER =    2 ERR1 ="), 4);
  EXPECT_EQ(test::occurrences(log, "ITER =    3"), 0);
  const std::string listing = dir.listing();
  EXPECT_EQ(test::occurrences(listing, "   STEP =    4   TIME =    1.0000\n"), 1);
  auto v = test::listed_node(listing, "DISPLACEMENTS", 1);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_NEAR(v[2], 1.0 / 100.0, 1e-8);

  // The step-result file: its opening records once, a block per step, its
  // closing line.
  auto lines = test::lines_of(dir.steps());
  ASSERT_EQ(lines.size(), 3u + 4u * (1u + 4u) + 1u);
  EXPECT_EQ(lines[0], "STEP_DATA");
  EXPECT_EQ(lines[1], "14");
  EXPECT_EQ(lines[2], "UX UY UZ ROTX ROTY ROTZ SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ");
  EXPECT_EQ(lines[3], "STEP       1");
  EXPECT_EQ(lines[8], "STEP       2");
  EXPECT_EQ(lines[18], "STEP       4");
  EXPECT_EQ(lines.back(), "END_STEP_DATA");
  // A node record: its label and fourteen values in one line.
  EXPECT_EQ(lines[19].size(), 5u + 14u * 12u);
  EXPECT_EQ(lines[19].substr(0, 5), "    1");
  EXPECT_NEAR(std::stod(lines[19].substr(5 + 2 * 12, 12)), 0.01, 1e-6);
}

TEST(PlateRun, NoStepWhenTheFirstLevelPassesTendOrTheIncrementIsZero) {
  for (const char* what : {"past", "zero"}) {
    PlateDir dir(std::string("nostep_") + what);
    GridMesh mesh(4, 1, 1, 1.0, 1.0);
    PlateData data(mesh);
    if (std::string(what) == "past") {
      data.tini = 0.5;
      data.dt = 0.6;
    } else {
      data.dt = 0.0;
      data.dtmin = 0.0;
    }
    data.dist_springs.push_back("1 100 100 100 100 100 100");
    dir.write_data(data.text());
    ASSERT_EQ(run_plate(), 0) << what;
    expect_plate_units_closed();
    EXPECT_EQ(dir.steps(), "END_STEP_DATA\n") << what;
    EXPECT_EQ(dir.listing().find("DISPLACEMENTS"), std::string::npos) << what;
    const bool zero = std::string(what) == "zero";
    EXPECT_EQ(dir.log().find("error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED") !=
                  std::string::npos,
              zero)
        << what;
  }
}

// Every way out of the run closes every plate file: a missing name file, a
// short data file, a failed check, a zero area, a zero pivot, the end.
TEST(PlateRun, EveryExitClosesThePlateFiles) {
  struct Exit {
    const char* name;
    int status;
  };
  for (Exit x : {Exit{"no name file", STATUS_PLATE_FILE_FAULT},
                 Exit{"empty data file", STATUS_PLATE_DATA_UNREADABLE},
                 Exit{"failed check", STATUS_PLATE_DATA_CHECK},
                 Exit{"clockwise element", STATUS_PLATE_ZERO_AREA},
                 Exit{"zero pivot", STATUS_PLATE_ZERO_PIVOT}, Exit{"normal end", 0}}) {
    PlateDir dir("exits");
    const std::string name = x.name;
    GridMesh mesh(4, 2, 1, 2.0, 1.0);
    PlateData data(mesh);
    data.dist_springs.push_back("1 100 100 100 100 100 100");
    data.dist_springs.push_back("2 100 100 100 100 100 100");
    if (name == "failed check") data.ngaus = 5;
    if (name == "zero pivot") {
      // One Gauss point and no drilling spring: no drilling stiffness.
      data.ngaus = 1;
      data.dist_springs = {"1 100 100 100 100 100 0", "2 100 100 100 100 100 0"};
    }
    std::string text = data.text();
    if (name == "clockwise element") {
      // Element 2 numbered clockwise: 2 5 6 3.
      const std::string e2 = "2 2 1 2 3 6 5";
      text.replace(text.find(e2), e2.size(), "2 2 1 2 5 6 3");
    }
    if (name == "empty data file") text.clear();
    dir.write_data(text);
    if (name == "no name file") std::filesystem::remove(dir.dir() / "oslab.dat");
    EXPECT_EQ(run_plate(), x.status) << name;
    expect_plate_units_closed();
    if (name == "clockwise element") {
      EXPECT_NE(dir.listing().find(" PROGRAM HALTED IN SUBROUTINE JACOB2\n            ZERO OR "
                                   "NEGATIVE AREA\n           ELEMENT NUMBER     2\n"),
                std::string::npos);
    }
    if (name == "zero pivot") {
      EXPECT_NE(dir.listing().find("NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.    6 OF"),
                std::string::npos);
    }
  }
}

}  // namespace
}  // namespace orven
