// Groups of four elastic piles under a rigid cap, run whole through RARAZU
// and compared with the hand statics of the rigid cap: every pile's head
// stiffness from the closed form of the beam on elastic foundation (with
// its axial compression, which softens it), turned into global axes, moved
// to the origin and summed; then the cap displacement for the load at the
// origin. The same pile and soil as single_pile_test.cpp (lambda h = 0.1 at
// N = 100), so the same tolerances hold: 1 % at N = 100, 5E-4 for the
// Richardson extrapolation of the N = 50 and N = 100 runs.
//
// The two groups of four_pile_group (e2e_model.h), symmetric and mixed,
// with the same load.
// Checked: the equivalent load at the origin, the cap displacements, the
// axial forces, the head displacements in pile axes (the transforms), the
// balance of the pile-head reactions with the load, and the report's and
// summary's tables carrying the compact file's numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "tests/e2e/closed_forms.h"
#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

constexpr double TOL_N100 = 0.01;
constexpr double TOL_EXTRAP = 5.0e-4;

Case group_load() { return four_pile_load("four piles"); }

Model group_model(bool mixed, int increments) {
  Model m = four_pile_group(mixed);
  m.increments = increments;
  return m;
}

const RunResult& group_run(bool mixed, int increments) {
  return run_once(std::string(mixed ? "mixed" : "group") + std::to_string(increments),
                  [=] { return group_model(mixed, increments); });
}

// Component scales: the largest translation, the largest rotation.
std::pair<double, double> scales(const Vec6& u) {
  double t = 0, r = 0;
  for (int i = 0; i < 3; ++i) {
    t = std::fmax(t, std::fabs(u[i]));
    r = std::fmax(r, std::fabs(u[i + 3]));
  }
  return {t, r};
}

class E2ePileGroup : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    const RunResult& r = group_run(GetParam(), 100);
    ASSERT_EQ(r.status, 0) << r.run_log;
    ASSERT_EQ(r.solutions.size(), 1u) << r.status_file;
    ASSERT_NE(r.status_file.find("    1 ANALYSIS COMPLETED"), std::string::npos) << r.status_file;
  }
  const Solution& solution(int increments = 100) const { return group_run(GetParam(), increments).solutions.at(0); }
  Model model() const { return group_model(GetParam(), 100); }
};

TEST_P(E2ePileGroup, EquivalentLoadAtTheOriginIsTheSumOfForcesAndMoments) {
  const Vec6 want = load_at_origin(group_load());
  // (4E5, 3E4, -2E4, 1.5E5, -2.22E6, -4.08E6): the hand sum r x F.
  const Vec6 hand = {4.0e5, 3.0e4, -2.0e4, 1.5e5, -2.22e6, -4.08e6};
  const Solution& s = solution();
  ASSERT_EQ(s.load.size(), 6u);
  for (int c = 0; c < 6; ++c) {
    EXPECT_NEAR(want[c], hand[c], 1.0e-6 * std::fabs(hand[c]));
    EXPECT_NEAR(s.load[c], want[c], 1.0e-8 * std::fabs(want[c])) << "component " << c + 1;
  }
}

TEST_P(E2ePileGroup, CapDisplacementsAgainstTheHandStatics) {
  const Model m = model();
  const Statics want = rigid_cap_statics(m, load_at_origin(group_load()));
  const auto [tscale, rscale] = scales(want.cap);
  const auto& u100 = solution(100).disp;
  const RunResult& r50 = group_run(GetParam(), 50);
  ASSERT_EQ(r50.status, 0) << r50.run_log;
  const auto& u50 = r50.solutions.at(0).disp;
  ASSERT_EQ(u100.size(), 6u);
  ASSERT_EQ(u50.size(), 6u);
  for (int c = 0; c < 6; ++c) {
    const double scale = std::fmax(std::fabs(want.cap[c]), 0.01 * (c < 3 ? tscale : rscale));
    EXPECT_NEAR(u100[c], want.cap[c], TOL_N100 * scale) << "component " << c + 1 << ", N = 100";
    EXPECT_NEAR((4.0 * u100[c] - u50[c]) / 3.0, want.cap[c], TOL_EXTRAP * scale)
        << "component " << c + 1 << ", extrapolated";
  }
}

TEST_P(E2ePileGroup, HeadDisplacementsAxialForcesAndTheirBalanceWithTheLoad) {
  const Model m = model();
  const Solution& s = solution();
  const Statics want = rigid_cap_statics(m, load_at_origin(group_load()));
  ASSERT_EQ(s.piles.size(), m.piles.size());
  Vec6 cap{};
  for (int c = 0; c < 6; ++c) cap[c] = s.disp.at(c);
  Vec6 sum{};
  double fscale = 0;
  for (int c = 0; c < 3; ++c) fscale = std::fmax(fscale, std::fabs(s.load[c]));
  for (std::size_t i = 0; i < m.piles.size(); ++i) {
    SCOPED_TRACE("pile " + std::to_string(i + 1));
    const PileResult& p = s.piles[i];
    ASSERT_EQ(p.global.size(), 13u);
    ASSERT_EQ(p.local.size(), 13u);
    const Mat6 a = rigid_link(m.piles[i]);
    const Mat6 r = local_rotation(m.piles[i]);
    // The head displacements are the cap's carried to the head and turned
    // into the pile's axes.
    const Vec6 ug = multiply(a, cap);
    const Vec6 ul = multiply(r, ug);
    const auto [ts, rs] = scales(ul);
    for (int c = 0; c < 6; ++c) {
      const double tol = 2.0e-8 * (c < 3 ? ts : rs);
      EXPECT_NEAR(p.global[c], ug[c], tol) << "global head displacement " << c + 1;
      EXPECT_NEAR(p.local[c], ul[c], tol) << "local head displacement " << c + 1;
    }
    // Axial force: the straight curve at the head's axial movement times the
    // pile's factor, and the hand statics' force.
    EXPECT_NEAR(p.local[6], m.piles[i].axial_factor * m.ka * p.local[0], 1.0e-7 * std::fabs(p.local[6]));
    EXPECT_NEAR(p.local[6], want.compression[i], TOL_N100 * fscale / 4.0);
    // Torsion: the straight curve, or none on a pinned head.
    const bool pinned = m.piles[i].connect_y == 1 || m.piles[i].connect_z == 1;
    EXPECT_NEAR(p.local[9], pinned ? 0.0 : m.kt * p.local[3], 1.0e-7 * m.kt * std::fabs(p.local[3]) + 1.0e-9);
    // Pinned about local z: no head moment M1.
    if (m.piles[i].connect_y == 1) {
      EXPECT_NEAR(p.local[11], 0.0, 1.0e-6 * std::fabs(p.local[10]));
    }
    // Global reactions are the local ones turned back.
    Vec6 pl{}, pg{};
    for (int c = 0; c < 6; ++c) {
      pl[c] = p.local[6 + c];
      pg[c] = p.global[6 + c];
    }
    const Vec6 turned = multiply(transpose(r), pl);
    for (int c = 0; c < 6; ++c) EXPECT_NEAR(pg[c], turned[c], 2.0e-8 * (std::fabs(pl[0]) + std::fabs(pl[4]) + std::fabs(pl[5])));
    // Moved to the origin: F and M + r x F.
    const Vec6 at_origin = multiply(transpose(a), pg);
    for (int c = 0; c < 6; ++c) sum[c] += at_origin[c];
  }
  for (int c = 0; c < 6; ++c)
    EXPECT_NEAR(sum[c], s.load[c], 1.0e-6 * (c < 3 ? fscale : 60.0 * fscale)) << "balance of component " << c + 1;
}

// The numbers of the line after the first line from `from` on that holds
// `heading`; `from` moves past it.
std::vector<double> numbers_after(const std::vector<std::string>& lines, std::size_t& from,
                                  const std::string& heading) {
  for (; from + 1 < lines.size(); ++from)
    if (lines[from].find(heading) != std::string::npos) {
      from += 2;
      return numbers_of(lines[from - 1]);
    }
  ADD_FAILURE() << "no \"" << heading << "\" line";
  return {};
}

void expect_printed(const std::vector<double>& printed, const std::vector<double>& values,
                    const std::string& what) {
  ASSERT_EQ(printed.size(), values.size()) << what;
  // Five significant digits (four decimals between 0.1 and 1).
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_NEAR(printed[i], values[i], 5.1e-4 * std::fabs(values[i]) + 1.0e-30) << what << " [" << i << "]";
}

TEST_P(E2ePileGroup, ReportAndSummaryTablesCarryTheComputedNumbers) {
  const RunResult& r = group_run(GetParam(), 100);
  const Solution& s = solution();
  const std::vector<double> load1(s.load.begin(), s.load.begin() + 3), load2(s.load.begin() + 3, s.load.end());
  const std::vector<double> disp1(s.disp.begin(), s.disp.begin() + 3), disp2(s.disp.begin() + 3, s.disp.end());
  for (const std::string* text : {&r.report, &r.summary}) {
    SCOPED_TRACE(text == &r.report ? "report" : "summary");
    const auto lines = lines_of(*text);
    std::size_t at = 0;
    numbers_after(lines, at, "* TABLE L *   COMPUTATION ON PILE CAP");
    expect_printed(numbers_after(lines, at, "VERT. LOAD,"), load1, "TABLE L forces");
    expect_printed(numbers_after(lines, at, "MOMENT X ,"), load2, "TABLE L moments");
    expect_printed(numbers_after(lines, at, "  VERTICAL ,"), disp1, "TABLE L translations");
    expect_printed(numbers_after(lines, at, "ANGLE ROT. X,"), disp2, "TABLE L rotations");
  }
  // The pile-top tables of the report, group by group.
  const auto lines = lines_of(r.report);
  std::size_t at = 0;
  for (std::size_t g = 0; g < s.piles.size(); ++g) {
    SCOPED_TRACE("pile " + std::to_string(g + 1));
    const PileResult& p = s.piles[g];
    numbers_after(lines, at, "* PILE TOP DISPLACEMENTS AND REACTIONS *");
    const auto part = [](const std::vector<double>& v, int from, int n) {
      return std::vector<double>(v.begin() + from, v.begin() + from + n);
    };
    expect_printed(numbers_after(lines, at, " DISP. X,"), part(p.global, 0, 6), "global displacements");
    expect_printed(numbers_after(lines, at, " FOR. X,"), part(p.global, 6, 6), "global reactions");
    expect_printed(numbers_after(lines, at, "STR,"), part(p.global, 12, 1), "stress");
    expect_printed(numbers_after(lines, at, " DISP. x,"), part(p.local, 0, 6), "local displacements");
    expect_printed(numbers_after(lines, at, "  AXIAL,"), part(p.local, 6, 6), "local reactions");
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, E2ePileGroup, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Mixed" : "Symmetric"; });

}  // namespace
}  // namespace orven::e2e
