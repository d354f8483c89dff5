// A plate strip clamped at one end against beam theory: a tip load in each
// direction (bending with transverse shear, axial, in-plane bending), the
// root reactions in equilibrium with the load, the bending moment and the
// shear force along the strip, and a prescribed tip deflection reached in
// two load steps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "plate/run.h"
#include "plate_fixture.h"

namespace orven {
namespace {

using test::GridMesh;
using test::PlateData;
using test::PlateDir;

constexpr double L = 10.0, B = 1.0, T = 0.5, E = 1.0e7, P = 1.0;

// Bending stiffness per unit width and shear rigidity per unit width of
// the element (G t / 1.2 with the single-precision 2.4; nu = 0).
const double EI = E * B * T * T * T / 12.0;
const double SHEAR = E * T / 2.4000000953674316 * B;

struct Strip {
  GridMesh mesh{8, 8, 1, L, B};
  std::vector<int> root, tip;  // nodes at x = 0 and x = L, in y order
  Strip() {
    for (int n = 1; n <= mesh.npoin(); ++n) {
      if (mesh.x[n - 1] == 0.0) root.push_back(n);
      if (mesh.x[n - 1] == L) tip.push_back(n);
    }
  }
  // The 8-node side's consistent share of an end load: 1/6, 2/3, 1/6.
  static double share(int k) { return k == 1 ? 2.0 / 3.0 : 1.0 / 6.0; }
  int node_at(double x, double y) const {
    for (int n = 1; n <= mesh.npoin(); ++n)
      if (std::fabs(mesh.x[n - 1] - x) < 1e-12 && std::fabs(mesh.y[n - 1] - y) < 1e-12) return n;
    return 0;
  }
};

std::string values6(int dof, double v) {
  std::string s;
  for (int d = 1; d <= 6; ++d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, " %.17g", d == dof ? v : 0.0);
    s += buf;
  }
  return s;
}

PlateData clamped(const Strip& s) {
  PlateData data(s.mesh);
  data.e = E;
  data.nu = 0.0;
  data.t = T;
  data.dtmin = 0.01;
  for (int n : s.root) data.restraints.push_back(std::to_string(n) + " 1 1 1 1 1 1 0 0 0 0 0 0");
  return data;
}

int run_plate() {
  int status = 0;
  plate_run(status);
  return status;
}

// Gauss-point rows of element e in the last stress table of the listing:
// x, y and the eight resultants of each point.
std::vector<std::vector<double>> gauss_rows(const std::string& listing, int e) {
  char head[40];
  std::snprintf(head, sizeof head, "ELEMENT NO.=%5d", e);
  std::vector<std::vector<double>> rows;
  auto at = listing.rfind(head);
  if (at == std::string::npos) return rows;
  auto lines = test::lines_of(listing.substr(at));
  for (size_t i = 1; i < lines.size() && lines[i].size() >= 25 + 8 * 13; ++i) {
    std::vector<double> r;
    r.push_back(std::stod(lines[i].substr(5, 10)));
    r.push_back(std::stod(lines[i].substr(15, 10)));
    for (int c = 0; c < 8; ++c) r.push_back(std::stod(lines[i].substr(25 + 13 * c, 13)));
    rows.push_back(r);
  }
  return rows;
}

TEST(PlateBeamStrip, TipLoadsAgainstBeamTheory) {
  const Strip s;
  struct Case {
    const char* what;
    int dof;            // loaded degree of freedom
    double tip_disp;    // beam theory
    double tolerance;   // relative
  };
  const double in_plane_i = T * B * B * B / 12.0;
  const Case cases[] = {
      {"normal", 3, P * L * L * L / (3.0 * EI) + P * L / SHEAR, 2e-3},
      {"axial", 1, P * L / (E * B * T), 1e-9},
      // A deep-beam check of the membrane: one element across the depth.
      {"in-plane", 2, P * L * L * L / (3.0 * E * in_plane_i), 2e-2},
  };
  for (const Case& c : cases) {
    PlateDir dir(std::string("strip_") + c.what);
    PlateData data = clamped(s);
    for (size_t k = 0; k < s.tip.size(); ++k)
      data.nodal_loads.push_back(std::to_string(s.tip[k]) + values6(c.dof, P * Strip::share(k)));
    dir.write_data(data.text());
    ASSERT_EQ(run_plate(), 0) << dir.listing();
    const std::string listing = dir.listing();

    for (int n : s.tip) {
      auto d = test::listed_node(listing, "DISPLACEMENTS", n);
      ASSERT_EQ(d.size(), 6u);
      EXPECT_NEAR(d[c.dof - 1], c.tip_disp, c.tolerance * c.tip_disp) << c.what << " node " << n;
    }
    // Root reactions: the force balances the load; for the normal load the
    // moment conjugate to the slope dw/dx balances P L.
    double force = 0.0, moment = 0.0;
    for (int n : s.root) {
      auto r = test::listed_node(listing, "REACTIONS", n);
      ASSERT_EQ(r.size(), 6u);
      force += r[c.dof - 1];
      moment += r[3];
    }
    EXPECT_NEAR(force, -P, 1e-5 * P) << c.what;
    if (c.dof == 3) {
      EXPECT_NEAR(moment, -P * L, 1e-5 * P * L);
      // Tip slope dw/dx of the beam.
      auto d = test::listed_node(listing, "DISPLACEMENTS", s.tip[1]);
      const double slope = P * L * L / (2.0 * EI);
      EXPECT_NEAR(d[3], slope, 2e-3 * slope);
      // Moment per unit width Mx = -P (L - x) / B at every Gauss point, and
      // the shear force Qxz = P / B.
      for (int e : {1, 4, 8}) {
        auto rows = gauss_rows(listing, e);
        ASSERT_EQ(rows.size(), 4u) << "element " << e;
        for (const auto& r : rows) {
          EXPECT_NEAR(r[5], -P * (L - r[0]) / B, 1e-2 * P * L / B) << "element " << e;
          EXPECT_NEAR(r[8], P / B, 1e-2 * P / B) << "element " << e;
        }
      }
    }
  }
}

// The tip edge is held at a prescribed deflection: two load steps reach
// half and then all of it, the reactions at the tip are the load that
// bends a cantilever so far, and the strip between follows the beam's
// deflection line.
TEST(PlateBeamStrip, PrescribedTipDeflectionInTwoSteps) {
  const Strip s;
  PlateDir dir("strip_prescribed");
  PlateData data = clamped(s);
  const double delta = 0.004;
  for (int n : s.tip)
    data.restraints.push_back(std::to_string(n) + " 0 0 1 0 0 0 0 0 " + std::to_string(delta) +
                              " 0 0 0");
  data.dt = 0.5;
  dir.write_data(data.text());
  ASSERT_EQ(run_plate(), 0) << dir.listing();
  const std::string listing = dir.listing();

  // The first step's table comes first in the listing.
  const auto first = listing.find("   STEP =    1");
  const auto second = listing.find("   STEP =    2");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  for (int n : s.tip) {
    auto d1 = test::listed_node(listing.substr(0, second), "DISPLACEMENTS", n);
    auto d2 = test::listed_node(listing, "DISPLACEMENTS", n);
    ASSERT_EQ(d1.size(), 6u);
    ASSERT_EQ(d2.size(), 6u);
    EXPECT_NEAR(d1[2], 0.5 * delta, 1e-12);
    EXPECT_NEAR(d2[2], delta, 1e-12);
  }
  const double compliance = L * L * L / (3.0 * EI) + L / SHEAR;
  const double load = delta / compliance;
  double tip_force = 0.0;
  for (int n : s.tip) {
    auto r = test::listed_node(listing, "REACTIONS", n);
    ASSERT_EQ(r.size(), 6u);
    tip_force += r[2];
  }
  EXPECT_NEAR(tip_force, load, 3e-3 * load);
  const int mid = s.node_at(L / 2.0, 0.0);
  ASSERT_NE(mid, 0);
  const double x = L / 2.0;
  const double w_mid = load * x * x * (3.0 * L - x) / (6.0 * EI) + load * x / SHEAR;
  auto d = test::listed_node(listing, "DISPLACEMENTS", mid);
  ASSERT_EQ(d.size(), 6u);
  EXPECT_NEAR(d[2], w_mid, 3e-3 * w_mid);
}

}  // namespace
}  // namespace orven
