// One long vertical elastic pile under a rigid cap, run whole through
// RARAZU and compared with the beam on elastic foundation (Hetenyi).
//
// The pile (EI = 3.0E10 lb-in2, 1000 in long) stands on straight-line user
// p-y curves p = k y with k = 1200 lb/in2, so lambda = (k / 4EI)^(1/4) =
// 0.01 /in and lambda L = 10: the tip is far enough for the semi-infinite
// solution (its effect is of order exp(-10) = 5E-5). The head is fixed to
// the cap; one pile cannot hold the cap's rotation, so a head force alone
// gives the free-head answer, and the head force with the cap moment
// H / (2 lambda) (H / (2a) under an axial compression) gives the fixed-head
// one with no cap rotation. A torque twists the head by T / kt, the slope
// of the straight torque-rotation curve.
//
// Tolerances. The solver's finite differences have an error c (lambda h)^2:
// with N = 100 increments lambda h = 0.1, and c is 0.25 for the free-head
// deflection and up to 0.5 for the moments and under the axial load (the
// error falls by four when h halves). Every comparison with the closed form
// at N = 100 is therefore held to 1 %. A second run with N = 50 removes
// that term by Richardson extrapolation, (4 u100 - u50) / 3, which must
// then agree with the closed form to 5E-4 (what remains is of order
// (lambda h)^4 and the finite length): a bias that does not vanish with h (a
// wrong sign, factor, unit or table) cannot pass both.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "tests/e2e/closed_forms.h"
#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

constexpr double H = 1.0e4;          // head force, lbs
constexpr double P_AXIAL = 3.0e6;    // a quarter of 2 sqrt(k EI), the buckling load
constexpr double TOL_N100 = 0.01;    // c (lambda h)^2 with c <= 0.5, times two
constexpr double TOL_EXTRAP = 5.0e-4;

const Beam BEAM{3.0e10, 1200.0};

double a_of(double compression) {
  const double l = BEAM.lambda();
  return std::sqrt(l * l - compression / (4.0 * BEAM.ei));
}

// The head response of one lateral direction to the head force and the
// moment conjugate to the slope, from the closed-form head stiffness.
std::pair<double, double> head_response(double compression, double force, double moment) {
  const HeadPair k = fixed_head_pair(BEAM, compression);
  const double det = k.yy * k.ss - k.ys * k.ys;
  return {(k.ss * force - k.ys * moment) / det, (k.yy * moment - k.ys * force) / det};
}

struct SingleCase {
  const char* name;
  double p, hy, hz, mz, my, mx = 0.0;
};

// Loads at the origin, where the pile head is.
const double L = 0.01;  // lambda
const SingleCase CASES[] = {
    {"free head along Y", 0.0, H, 0.0, 0.0, 0.0},
    {"fixed head along Y", 0.0, H, 0.0, H / (2.0 * L), 0.0},
    {"free head along Z", 0.0, 0.0, H, 0.0, 0.0},
    {"fixed head along Z", 0.0, 0.0, -H, 0.0, H / (2.0 * L)},
    {"free head along Y under compression", P_AXIAL, H, 0.0, 0.0, 0.0},
    {"fixed head along Y under compression", P_AXIAL, H, 0.0, H / (2.0 * a_of(P_AXIAL)), 0.0},
    {"torque about X", 0.0, 0.0, 0.0, 0.0, 0.0, 2.0e6},
};
constexpr int NCASES = sizeof CASES / sizeof CASES[0];

Model single_pile(int increments) {
  Model m;
  m.increments = increments;
  m.piles = {Pile{}};
  for (const SingleCase& c : CASES) {
    Load l;
    l.p = c.p;
    l.hy = c.hy;
    l.hz = c.hz;
    l.mz = c.mz;
    l.my = c.my;
    l.mx = c.mx;
    m.cases.push_back({c.name, {l}});
  }
  return m;
}

// One run per discretisation, made by the first test that needs it.
const RunResult& single_run(int increments) {
  return run_once("single" + std::to_string(increments), [=] { return single_pile(increments); });
}

// Case i of CASES.
const Solution& case_of(const RunResult& r, int i) { return r.load_case(i + 1); }

// Closed-form cap displacement of case i: (vertical, y, z, rot x, rot y, rot z).
Vec6 closed_form(int i, const Model& m) {
  const SingleCase& c = CASES[i];
  Vec6 u{};
  u[0] = c.p / m.ka;
  u[3] = c.mx / m.kt;  // the straight torque-rotation curve
  const auto [y0, sy] = head_response(c.p, c.hy, c.mz);
  u[1] = y0;
  u[5] = sy;  // the rotation about Z is the slope dy/dx
  // Along Z the moment about Y does work on minus the slope dz/dx.
  const auto [z0, sz] = head_response(c.p, c.hz, -c.my);
  u[2] = z0;
  u[4] = -sz;
  return u;
}

// Scales of the comparisons: the deflection and rotation of a free head.
double deflection_scale(int i) { return 2.0 * H * L / BEAM.k * (CASES[i].p > 0 ? 2.0 : 1.0); }
double rotation_scale() { return 2.0 * H * L * L / BEAM.k; }

class E2eSinglePile : public ::testing::Test {
 protected:
  void SetUp() override {
    const RunResult& r = single_run(100);
    ASSERT_EQ(r.status, 0) << r.run_log;
    ASSERT_EQ(r.solutions.size(), static_cast<std::size_t>(NCASES)) << r.status_file;
  }
};

TEST_F(E2eSinglePile, HeadDeflectionAndRotationAgainstTheClosedForm) {
  const Model m = single_pile(100);
  const RunResult& r100 = single_run(100);
  const RunResult& r50 = single_run(50);
  ASSERT_EQ(r50.status, 0) << r50.run_log;
  for (int i = 0; i < NCASES; ++i) {
    SCOPED_TRACE(CASES[i].name);
    const Vec6 want = closed_form(i, m);
    const auto& u100 = case_of(r100, i).disp;
    const auto& u50 = case_of(r50, i).disp;
    ASSERT_EQ(u100.size(), 6u);
    ASSERT_EQ(u50.size(), 6u);
    // Vertical and twist: the straight load-settlement and torque-rotation
    // curves, no discretisation.
    EXPECT_NEAR(u100[0], want[0], 1.0e-9 * std::fabs(want[0]) + 1.0e-12);
    EXPECT_NEAR(u100[3], want[3], 1.0e-9 * std::fabs(want[3]) + 1.0e-15);
    for (int c = 1; c < 6; ++c) {
      if (c == 3) continue;
      const double scale = c < 3 ? std::fmax(std::fabs(want[c]), 1.0e-3 * deflection_scale(i))
                                 : std::fmax(std::fabs(want[c]), rotation_scale());
      // The lateral direction without load stays at zero.
      const bool loaded = (c == 1 || c == 5) ? (CASES[i].hy != 0.0 || CASES[i].mz != 0.0)
                                             : (CASES[i].hz != 0.0 || CASES[i].my != 0.0);
      if (!loaded) {
        EXPECT_NEAR(u100[c], 0.0, 1.0e-9 * scale) << "component " << c + 1;
        continue;
      }
      EXPECT_NEAR(u100[c], want[c], TOL_N100 * scale) << "component " << c + 1 << ", N = 100";
      const double extrapolated = (4.0 * u100[c] - u50[c]) / 3.0;
      EXPECT_NEAR(extrapolated, want[c], TOL_EXTRAP * scale) << "component " << c + 1 << ", extrapolated";
    }
  }
}

TEST_F(E2eSinglePile, AxialCompressionLowersTheLateralStiffnessAsTheClosedFormSays) {
  // Head stiffness H / y0 of the free and the fixed head, with and without
  // the axial compression (cases 1, 2, 5, 6): the closed forms are
  // k (lambda^2 - 2p) / (2 a lambda^2) and k a / lambda^2.
  const RunResult& r100 = single_run(100);
  const RunResult& r50 = single_run(50);
  ASSERT_EQ(r50.status, 0) << r50.run_log;
  const double l = BEAM.lambda();
  struct Stiff {
    int free_case, fixed_case;
    double p;
  } rows[] = {{0, 1, 0.0}, {4, 5, P_AXIAL}};
  for (const Stiff& s : rows) {
    const double p = s.p / (4.0 * BEAM.ei), a = a_of(s.p);
    const double want_free = BEAM.k * (l * l - 2.0 * p) / (2.0 * a * l * l);
    const double want_fixed = BEAM.k * a / (l * l);
    const double free100 = H / case_of(r100, s.free_case).disp[1];
    const double free50 = H / case_of(r50, s.free_case).disp[1];
    const double fixed100 = H / case_of(r100, s.fixed_case).disp[1];
    const double fixed50 = H / case_of(r50, s.fixed_case).disp[1];
    EXPECT_NEAR(free100 / want_free, 1.0, TOL_N100) << "P = " << s.p;
    EXPECT_NEAR(fixed100 / want_fixed, 1.0, TOL_N100) << "P = " << s.p;
    EXPECT_NEAR((4.0 * free100 - free50) / 3.0 / want_free, 1.0, TOL_EXTRAP) << "P = " << s.p;
    EXPECT_NEAR((4.0 * fixed100 - fixed50) / 3.0 / want_fixed, 1.0, TOL_EXTRAP) << "P = " << s.p;
  }
  // The compression of a quarter of the buckling load takes 42 % of the
  // free-head stiffness away: far beyond the discretisation error.
  EXPECT_LT(H / case_of(r100, 4).disp[1], 0.6 * H / case_of(r100, 0).disp[1]);
}

TEST_F(E2eSinglePile, ProfilesAlongThePileFollowTheClosedForm) {
  // Deflection, moment (EI y'', the sign of the along-pile columns), shear
  // and soil reaction of the pile under the free and the fixed head,
  // compared node by node with the closed form, to 1 % of each profile's
  // largest value. The shear at the head node is left out: it is a forward
  // difference of the moments, the shear half an increment down.
  const RunResult& r = single_run(100);
  const Model m = single_pile(100);
  const double h = m.length / m.increments;
  struct Columns {
    int c, y, moment, shear, reaction;
    bool fixed;
    double force;
  } checks[] = {{0, 2, 9, 12, 15, false, H}, {1, 2, 9, 12, 15, true, H}, {2, 3, 10, 13, 16, false, H},
                {3, 3, 10, 13, 16, true, -H}};
  for (const Columns& k : checks) {
    SCOPED_TRACE(CASES[k.c].name);
    const Solution& s = case_of(r, k.c);
    ASSERT_EQ(s.piles.size(), 1u);
    const PileResult& p = s.piles[0];
    ASSERT_EQ(p.rows.size(), static_cast<std::size_t>(m.increments + 1));
    const double ymax = k.fixed ? H * L / BEAM.k : 2.0 * H * L / BEAM.k;
    const double mmax = k.fixed ? H / (2.0 * L) : 0.3224 * H / L;
    for (std::size_t j = 0; j < p.rows.size(); ++j) {
      const double x = p.rows[j][0];
      ASSERT_NEAR(x, h * j, 1.0e-9 * m.length);
      const Profile w = k.fixed ? fixed_head_profile(BEAM, k.force, x) : free_head_profile(BEAM, k.force, x);
      EXPECT_NEAR(p.at(j, k.y), w.y, TOL_N100 * ymax) << "deflection at " << x;
      EXPECT_NEAR(p.at(j, k.moment), w.eiy2, TOL_N100 * mmax) << "moment at " << x;
      EXPECT_NEAR(p.at(j, k.reaction), BEAM.k * p.at(j, k.y), 1.0e-7 * BEAM.k * ymax) << "reaction at " << x;
      if (j > 0) {
        EXPECT_NEAR(p.at(j, k.shear), w.shear, TOL_N100 * H) << "shear at " << x;
      }
    }
  }
  // The free head's largest moment, 0.3224 H / lambda at pi / (4 lambda).
  const PileResult& p = case_of(r, 0).piles[0];
  std::size_t jmax = 0;
  for (std::size_t j = 0; j < p.rows.size(); ++j)
    if (p.at(j, 9) > p.at(jmax, 9)) jmax = j;
  EXPECT_NEAR(p.at(jmax, 9), 0.3224 * H / L, TOL_N100 * 0.3224 * H / L);
  EXPECT_NEAR(p.rows[jmax][0], std::numbers::pi / (4.0 * L), h);
}

TEST_F(E2eSinglePile, HeadReactionsBalanceTheLoad) {
  // One pile at the origin carries the whole cap load: its head reactions,
  // in global and in local axes (vertical pile: the same), equal the load,
  // the moments with the signs of the cap vector (about local y the head
  // table holds -M2, about local z M1).
  const RunResult& r = single_run(100);
  for (int i = 0; i < NCASES; ++i) {
    SCOPED_TRACE(CASES[i].name);
    const Solution& s = case_of(r, i);
    ASSERT_EQ(s.piles.size(), 1u);
    const Vec6 want = {CASES[i].p, CASES[i].hy, CASES[i].hz, CASES[i].mx, CASES[i].my, CASES[i].mz};
    for (int c = 0; c < 6; ++c) {
      EXPECT_NEAR(s.load[c], want[c], 1.0e-9 * std::fabs(want[c]));
      const double tol = 1.0e-6 * (c < 3 ? H : H / L) + 1.0e-6 * std::fabs(want[c]);
      EXPECT_NEAR(s.piles[0].global[6 + c], want[c], tol) << "global reaction " << c + 1;
      EXPECT_NEAR(s.piles[0].local[6 + c], want[c], tol) << "local reaction " << c + 1;
      // The head displacements are the cap's (the pile is at the origin).
      EXPECT_DOUBLE_EQ(s.piles[0].global[c], s.disp[c]);
    }
  }
}

}  // namespace
}  // namespace orven::e2e
