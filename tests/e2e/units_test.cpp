// The same physical problem in English units (in, lbs) and in SI units
// (m, kN), the SI input converted from the English one: the mixed group of
// pile_group_test.cpp (fixed, pinned, spring and battered heads, loads off
// the origin) and the planar row of planar_test.cpp. Every number of the
// compact results, turned back into English units, must be the same: the
// cap load and displacement, the pile-top displacements and reactions and
// every along-pile column.
//
// Tolerance: 1E-6 of each quantity's largest magnitude. The compact file
// prints nine significant digits, and the two runs iterate to the same
// equilibrium (the central-difference step of the SI tangent, 2.54E-9 m, is
// the English 1.0E-7 in), so they differ by rounding only; a units label or
// factor wrong anywhere would be off by far more.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

constexpr double L = M_PER_IN, F = KN_PER_LB;
constexpr double TOL = 1.0e-6;

Model english(bool planar) {
  if (planar) return planar_row();
  Model m = four_pile_group(true);
  m.cases = {four_pile_load("units")};
  return m;
}

// SI value back to English, by the kind of quantity: spatial forces and
// moments, displacements and rotations by three; planar two and one.
int forces(bool planar) { return planar ? 2 : 3; }

// The along-pile columns by what they hold (1..25).
double column_factor(int c) {
  switch (c) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: return L;
    case 9: case 10: case 11: return F * L;
    case 12: case 13: case 14: case 18: return F;
    case 15: case 16: case 17: case 22: case 23: return F / L;
    case 19: return F / (L * L);
    case 20: case 21: return F * L * L;
    default: return 1.0;  // the demand/capacity ratios
  }
}

void expect_same(const std::vector<double>& si, const std::vector<double>& en, const std::function<double(int)>& factor,
                 const std::string& what) {
  ASSERT_EQ(si.size(), en.size()) << what;
  // Scales by kind: largest magnitude among the values of the same factor.
  for (std::size_t i = 0; i < en.size(); ++i) {
    double scale = 0.0;
    for (std::size_t j = 0; j < en.size(); ++j)
      if (factor(static_cast<int>(j)) == factor(static_cast<int>(i))) scale = std::fmax(scale, std::fabs(en[j]));
    EXPECT_NEAR(si[i] / factor(static_cast<int>(i)), en[i], TOL * scale) << what << " [" << i + 1 << "]";
  }
}

class E2eUnits : public ::testing::TestWithParam<bool> {};

TEST_P(E2eUnits, EnglishAndSiRunsGiveTheSameAnswer) {
  const bool planar = GetParam();
  const std::string tag = planar ? "units-2d-" : "units-";
  const RunResult en = run_model(english(planar), tag + "english");
  const RunResult si = run_model(to_si(english(planar)), tag + "si");
  ASSERT_EQ(en.status, 0) << en.run_log;
  ASSERT_EQ(si.status, 0) << si.run_log;
  ASSERT_EQ(en.solutions.size(), 1u);
  ASSERT_EQ(si.solutions.size(), 1u);
  // The SI report speaks of metres and kilonewtons, the English one of
  // inches and pounds.
  EXPECT_NE(si.report.find("VERT. LOAD,  KN"), std::string::npos);
  EXPECT_NE(en.report.find("VERT. LOAD, LBS"), std::string::npos);
  EXPECT_NE(si.report.find(planar ? "  VERTICAL, M" : "  VERTICAL , M"), std::string::npos);
  EXPECT_NE(en.report.find(planar ? "  VERTICAL,IN" : "  VERTICAL ,IN"), std::string::npos);
  const int n = forces(planar);
  const auto load_factor = [n](int c) { return c < n ? F : F * L; };
  const auto disp_factor = [n](int c) { return c < n ? L : 1.0; };
  const Solution &a = en.solutions[0], &b = si.solutions[0];
  expect_same(b.load, a.load, load_factor, "cap load");
  expect_same(b.disp, a.disp, disp_factor, "cap displacement");
  const std::size_t groups = english(planar).piles.size();
  ASSERT_EQ(a.piles.size(), groups);
  ASSERT_EQ(b.piles.size(), groups);
  // Pile tops: the displacements, the reactions and the stress.
  const int ndof = planar ? 3 : 6;
  const auto top = [&](int c) {
    if (c < ndof) return disp_factor(c);
    if (c < 2 * ndof) return load_factor(c - ndof);
    return F / (L * L);
  };
  for (std::size_t g = 0; g < groups; ++g) {
    SCOPED_TRACE("pile " + std::to_string(g + 1));
    const PileResult &pe = a.piles[g], &ps = b.piles[g];
    ASSERT_EQ(pe.global.size(), static_cast<std::size_t>(2 * ndof + 1));
    expect_same(ps.global, pe.global, top, "global pile top");
    expect_same(ps.local, pe.local, top, "local pile top");
    ASSERT_EQ(ps.flags, pe.flags);
    ASSERT_EQ(ps.rows.size(), pe.rows.size());
    // Column by column, over the whole pile.
    for (int c = 0; c <= 25; ++c) {
      if (c > 0 && pe.flags[c - 1] <= 0) continue;
      double scale = 0.0;
      for (std::size_t j = 0; j < pe.rows.size(); ++j)
        scale = std::fmax(scale, std::fabs(c == 0 ? pe.rows[j][0] : pe.at(j, c)));
      const double f = c == 0 ? L : column_factor(c);
      for (std::size_t j = 0; j < pe.rows.size(); ++j) {
        const double vs = c == 0 ? ps.rows[j][0] : ps.at(j, c);
        const double ve = c == 0 ? pe.rows[j][0] : pe.at(j, c);
        EXPECT_NEAR(vs / f, ve, TOL * scale) << "column " << c << ", node " << j + 1;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, E2eUnits, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Planar" : "Spatial"; });

}  // namespace
}  // namespace orven::e2e
