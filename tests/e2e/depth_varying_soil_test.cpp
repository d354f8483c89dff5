// A whole spatial run on user p-y curves whose modulus grows with depth,
// k(x) = 300 + 3 x (lb/in^2, x in inches below the head), under a pile of two
// sections, the lower one tapered, against a finite-difference beam on
// Winkler springs written here from the solver's difference equations and
// the node rule: real node j lies (j - 1) h below the head, node slot
// m = j + 3.
//
// On input p-y curves the springs are taken by node slot, at the depth
// (m - 4) h, never from the node coordinates; the coordinates reach the
// section and rigidity lookups. So the moduli pin the slots' depths, and the
// rigidity, which changes at every node of the tapered section, pins every
// node's coordinate: a node laid out at another depth changes its rigidity
// and the answer, which a pile of one uniform section never shows.
//
// The run: one fixed-head pile at the origin, 1000 in in 100 increments
// (h = 10), EI 3.0E10 down to 95 in (between the nodes at 90 and 100, so
// each node's section is plain), then tapered from 1.5E10 at 95 in to
// 0.75E10 at the tip, a lateral force of 5000 lb at the origin. The cap
// turns freely, so the head carries the force without a moment: the oracle
// superposes the two head solutions (unit displacement, unit rotation) to a
// head shear of 5000 and a head moment of 0, with the solver's head shear
// (the soil reactions summed with half weights at the ends) and head moment
// (-EI times the curvature).
//
// The oracle solves the same difference equations by elimination, so the
// two agree to rounding: the deflections within 1E-6 of the head's, the soil
// reaction over the deflection (the modulus) and the rigidity of every node
// within 1E-7. A node one increment off moves its rigidity by about 0.3 %.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "tests/e2e/closed_forms.h"
#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

constexpr int N = 100;
constexpr double LENGTH = 1000.0, H = LENGTH / N, SPLIT = 95.0, FORCE = 5000.0;
constexpr double K0 = 300.0, K1 = 3.0;
constexpr double EI_UPPER = 3.0e7 * 1000.0, EI_LOWER = 3.0e7 * 500.0;

double modulus_at(double x) { return K0 + K1 * x; }
constexpr double EI_TIP = 3.0e7 * 250.0;
// The tapered section's rigidity goes linearly from its top to its bottom.
double rigidity_at(double x) {
  return x <= SPLIT ? EI_UPPER : EI_LOWER + (EI_TIP - EI_LOWER) * (x - SPLIT) / (LENGTH - SPLIT);
}

Model depth_varying() {
  Model m;
  m.increments = N;
  m.length = LENGTH;
  m.split = SPLIT;
  m.lower_inertia = 500.0;  // inertia 1000 above
  m.lower_inertia_tip = 250.0;
  m.py_curves = {{0.0, modulus_at(0.0)}, {2.0 * LENGTH, modulus_at(2.0 * LENGTH)}};
  m.tol_cap = 1.0e-10;
  m.tol_pile = 1.0e-10;
  m.piles = {Pile{}};
  Load lateral;
  lateral.hy = FORCE;
  m.cases = {{"lateral force", {lateral}}};
  return m;
}

// The beam of the node rule: slots 1 .. N + 7, head slot 4, tip slot T =
// N + 4; real node j = slot - 3 at depth (j - 1) h, fictitious slots with
// the rigidity of the nearest real node.
struct Beam {
  static constexpr int T = N + 4;
  static double depth(int slot) { return (slot - 4) * H; }
  static double rigidity(int slot) { return rigidity_at(depth(std::min(std::max(slot, 4), T))); }

  // Deflections of slots 3 .. T + 2 for a head displacement ut and a head
  // rotation theta (u3 - u5 = 2 h theta), no axial force, no load.
  static constexpr std::size_t UNKNOWNS = T;  // u3 .. u(T+2)
  static std::vector<double> head_solution(double ut, double theta) {
    auto at = [](int slot) { return static_cast<std::size_t>(slot - 3); };
    std::array<std::array<double, UNKNOWNS>, UNKNOWNS> a{};
    std::array<double, UNKNOWNS> b{};
    a[0][at(4)] = 1.0;
    b[0] = ut;
    a[1][at(3)] = 1.0;
    a[1][at(5)] = -1.0;
    b[1] = 2.0 * H * theta;
    const double h4 = H * H * H * H;
    for (int m = 5; m <= T; ++m) {
      std::array<double, UNKNOWNS>& row = a[static_cast<std::size_t>(m - 3)];
      const double rl = rigidity(m - 1), r = rigidity(m), ru = rigidity(m + 1);
      row[at(m - 2)] = rl;
      row[at(m - 1)] = -2.0 * rl - 2.0 * r;
      row[at(m)] = rl + 4.0 * r + ru + modulus_at(depth(m)) * h4;
      row[at(m + 1)] = -2.0 * r - 2.0 * ru;
      row[at(m + 2)] = ru;
    }
    // Zero moment and zero shear at the tip.
    std::array<double, UNKNOWNS>& moment = a[UNKNOWNS - 2];
    moment[at(T - 1)] = 1.0;
    moment[at(T)] = -2.0;
    moment[at(T + 1)] = 1.0;
    std::array<double, UNKNOWNS>& shear = a[UNKNOWNS - 1];
    shear[at(T + 2)] = 1.0;
    shear[at(T + 1)] = -2.0;
    shear[at(T - 1)] = 2.0;
    shear[at(T - 2)] = -1.0;
    const std::array<double, UNKNOWNS> u = solve(a, b);
    return std::vector<double>(u.begin(), u.end());
  }
  // Head shear (the soil reactions, half weights at the ends) and head
  // moment of the deflections u of slots 3 .. T + 2.
  static double shear(const std::vector<double>& u) {
    double v = 0.0;
    for (int k = 4; k <= T; ++k) v += (k == 4 || k == T ? 0.5 : 1.0) * H * modulus_at(depth(k)) * u[k - 3];
    return v;
  }
  static double moment(const std::vector<double>& u) {
    return -rigidity(4) * (u[0] - 2.0 * u[1] + u[2]) / (H * H);
  }
};

TEST(E2eDepthVaryingSoil, NodeDepthsCarryTheirOwnSpringsAndSections) {
  const RunResult r = run_model(depth_varying(), "depth-varying");
  ASSERT_EQ(r.status, 0) << r.run_log;
  ASSERT_EQ(r.solutions.size(), 1u) << r.status_file;
  const Solution& s = r.load_case(1);
  ASSERT_EQ(s.piles.size(), 1u);
  const PileResult& p = s.piles[0];
  ASSERT_EQ(p.rows.size(), static_cast<std::size_t>(N + 1));

  // The free head under the force: a y + b theta with zero head moment.
  const std::vector<double> ua = Beam::head_solution(1.0, 0.0), ub = Beam::head_solution(0.0, 1.0);
  const double va = Beam::shear(ua), vb = Beam::shear(ub), ma = Beam::moment(ua), mb = Beam::moment(ub);
  const double det = va * mb - vb * ma;
  const double y = FORCE * mb / det, theta = -FORCE * ma / det;
  std::vector<double> u(ua.size());
  for (std::size_t i = 0; i < u.size(); ++i) u[i] = y * ua[i] + theta * ub[i];
  EXPECT_NEAR(Beam::shear(u), FORCE, 1e-9 * FORCE);

  EXPECT_NEAR(s.disp.at(1), y, 1e-6 * y) << "the cap's Y displacement is the head's";
  for (int j = 1; j <= N + 1; ++j) {
    const int r0 = j - 1;
    const double x = (j - 1) * H, yj = u[static_cast<std::size_t>(j)];  // slot j + 3
    EXPECT_NEAR(p.rows[r0][0], x, 1e-9) << "depth of node " << j;
    EXPECT_NEAR(p.at(r0, 2), yj, 1e-6 * y) << "deflection of node " << j;
    EXPECT_NEAR(p.at(r0, 15) / p.at(r0, 2), modulus_at(x), 1e-7 * modulus_at(x)) << "modulus of node " << j;
    EXPECT_NEAR(p.at(r0, 20), rigidity_at(x), 1e-7 * rigidity_at(x)) << "rigidity of node " << j;
    EXPECT_NEAR(p.at(r0, 21), rigidity_at(x), 1e-7 * rigidity_at(x)) << "rigidity of node " << j;
  }
}

}  // namespace
}  // namespace orven
