// Whole runs of a flexible cap through RARAZU on ordinary caps: every load
// step converges in a few iterations at every mesh, the answers change
// less at each halving of the mesh, a very stiff plate gives the rigid cap's pile-head
// forces (the rigid-cap solution of the same group is the oracle), a thin
// plate on four symmetric piles shares a central load equally, and the
// pile-head forces balance the load at every converged step.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cap_run_input.h"
#include "core/tables/tables.h"
#include "plate/plate_model.h"
#include "spatial/coupling.h"
#include "tests/support/results_parsers.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

using test::CapLoad;
using test::CapPile;
using test::CapRunInput;
using test::results::lines_of;
using test::results::numbers_in;
using test::results::Solution;

bool has(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

// One attempt of a plate load step, from the plate log.
struct StepAttempt {
  double tcur = 0.0;
  int iterations = 0;
};

// A pile-head displacement block of the plate trace (pile order), with
// the load level it belongs to.
struct HeadState {
  double tcur = 0.0;
  std::vector<std::array<double, 6>> heads;
};

struct CapRun {
  int status = -1;
  std::vector<Solution> solutions;  // from the compact results
  std::string report, log, plate_log, listing, trace;
};

CapRun run_cap(const CapRunInput& in) {
  test::RunFixture run("platecap");
  run.write_input(in.text());
  run.write_names();
  CapRun r;
  r.status = run.run();
  r.solutions = test::results::compact_solutions(run.read_line_file(test::LINE_SHORT_RESULTS));
  r.report = run.read_line_file(test::LINE_REPORT);
  r.log = run.read_line_file(test::LINE_RUN_LOG);
  r.plate_log = run.read_file("run.plt" + std::string(PLATE_LOG_ENDING));
  r.listing = run.read_file("run.out" + std::string(PLATE_LISTING_ENDING));
  r.trace = run.read_file(std::string(PLATE_TRACE_FILE_NAME));
  return r;
}

double tcur_of(const std::string& step_line) {
  return std::stod(step_line.substr(step_line.find("TCUR   =") + 8, 10));
}

std::vector<StepAttempt> step_attempts(const std::string& plate_log) {
  std::vector<StepAttempt> out;
  for (const std::string& l : lines_of(plate_log)) {
    if (l.rfind("STEP ", 0) == 0) {
      out.push_back({tcur_of(l), 0});
    } else if (l.rfind("ITER =", 0) == 0 && !out.empty()) {
      out.back().iterations = std::max(out.back().iterations, std::stoi(l.substr(6, 5)));
    }
  }
  return out;
}

// The element of the cap's plate mesh that holds a pile head inside it:
// elements run along the cap's Y (from -length/2) and then across its Z
// (from +width/2 down).
int element_of(const CapRunInput& in, const CapPile& p) {
  const int i = static_cast<int>(std::floor((p.y + in.length / 2.0) / (in.length / in.nx))) + 1;
  const int j = static_cast<int>(std::floor((in.width / 2.0 - p.z) / (in.width / in.ny))) + 1;
  return (j - 1) * in.nx + i;
}

// The converged head displacements of every step of a plate run whose
// steps all converged, in pile order: a step's first iteration
// interpolates the heads at the displacement the step before converged to,
// and the final pass (after the last iteration record) those of the last
// step. The iterations visit the heads element by element, the final pass
// pile by pile.
std::vector<HeadState> converged_heads(const std::string& trace, const CapRunInput& in) {
  std::vector<std::size_t> visit(in.piles.size());
  for (std::size_t k = 0; k < visit.size(); ++k) visit[k] = k;
  std::stable_sort(visit.begin(), visit.end(), [&](std::size_t a, std::size_t b) {
    return element_of(in, in.piles[a]) < element_of(in, in.piles[b]);
  });
  struct Block {
    double tcur;
    bool first;  // the first iteration of its step
    std::vector<std::array<double, 6>> heads;
  };
  std::vector<Block> blocks;
  double tcur = 0.0;
  bool new_step = false;
  std::vector<std::array<double, 6>> pending;
  for (const std::string& l : lines_of(trace)) {
    if (l.rfind("STEP ", 0) == 0) {
      tcur = tcur_of(l);
      new_step = true;
    } else if (l.rfind("DD2  ", 0) == 0) {
      std::array<double, 6> d{};
      for (int i = 0; i < 6; ++i) d[i] = std::stod(l.substr(5 + 13 * i, 13));
      pending.push_back(d);
    } else if (l.rfind(" ITER = ", 0) == 0) {
      blocks.push_back({tcur, new_step, pending});
      pending.clear();
      new_step = false;
    }
  }
  std::vector<HeadState> out;
  for (const Block& b : blocks) {
    if (!b.first) continue;
    if (!out.empty() && b.heads.size() == visit.size()) {
      out.back().heads.resize(visit.size());
      for (std::size_t m = 0; m < visit.size(); ++m) out.back().heads[visit[m]] = b.heads[m];
    }
    out.push_back({b.tcur, {}});
  }
  // The final pass: the displacement blocks written after the last record.
  if (!out.empty()) out.back().heads = pending;
  return out;
}

// The cap load at the origin of one concentrated load (input order).
std::array<double, 6> load_at_origin(const CapLoad& c) {
  const double p = c[0], hy = c[1], mz = c[2], hz = c[3], my = c[4], mx = c[5];
  const double x = c[6], y = c[7], z = c[8];
  return {p, hy, hz, mx + hz * y - hy * z, my + p * z - hz * x, mz + hy * x - p * y};
}

// The pile-head reactions of the run's groups at the head displacements,
// from the pile-head routines, which keep the run's tables after RARAZU.
std::vector<std::array<double, 6>> head_reactions(const HeadState& s) {
  kflag = 0;
  run_flags_state.write_warnings = 0;
  std::vector<std::array<double, 6>> out;
  for (std::size_t p = 0; p < s.heads.size(); ++p) {
    double f[6];
    double d[6];
    for (int i = 0; i < 6; ++i) d[i] = s.heads[p][i];
    int status = 0;
    pile_head_response(static_cast<int>(p) + 1, f, d, status);
    EXPECT_EQ(status, 0);
    out.push_back({f[0], f[1], f[2], f[3], f[4], f[5]});
  }
  return out;
}

// The resultant at the origin of head forces in pile order, the heads in
// the plate's plane (lever arms from the plan positions).
std::array<double, 6> resultant(const std::vector<CapPile>& piles,
                                const std::vector<std::array<double, 6>>& forces) {
  std::array<double, 6> sum{};
  for (std::size_t p = 0; p < piles.size(); ++p) {
    const double y = piles[p].y, z = piles[p].z;
    const auto& f = forces.at(p);
    for (int i = 0; i < 6; ++i) sum[i] += f[i];
    sum[3] += y * f[2] - z * f[1];
    sum[4] += z * f[0];
    sum[5] -= y * f[0];
  }
  return sum;
}

// The reactions of the piles on the cap balance the load of the step: the
// forces, and the moments about the origin with the heads in the plate's
// plane (lever arms from the plan positions). The head displacements of the
// trace carry five digits, so the balance holds to a few parts in 1E5 of
// the head forces.
void expect_balance(const std::vector<CapPile>& piles, const HeadState& s,
                    const std::array<double, 6>& full_load) {
  ASSERT_EQ(s.heads.size(), piles.size()) << "level " << s.tcur;
  const auto r = head_reactions(s);
  const std::array<double, 6> sum = resultant(piles, r);
  double force = 0.0, moment = 0.0, lever = 1.0;
  for (std::size_t p = 0; p < piles.size(); ++p) {
    for (int i = 0; i < 3; ++i) force = std::max(force, std::fabs(r[p][i]));
    for (int i = 3; i < 6; ++i) moment = std::max(moment, std::fabs(r[p][i]));
    lever = std::max({lever, std::fabs(piles[p].y), std::fabs(piles[p].z)});
  }
  const double n = static_cast<double>(piles.size());
  for (int i = 0; i < 6; ++i) {
    const double tol = 1e-4 * n * (i < 3 ? force : force * lever + moment);
    EXPECT_NEAR(sum[i], -s.tcur * full_load[i], tol) << "component " << i + 1 << " at level " << s.tcur;
  }
}

// A plate run of one load case whose every step converged within the
// iteration limit, up to the whole load, without a zero pivot.
void expect_complete(const CapRun& r, int max_iterations) {
  ASSERT_EQ(r.status, 0) << r.log;
  EXPECT_FALSE(has(r.plate_log, "REQUIRED INCREMENT LESS THAN MINIMUM")) << r.plate_log;
  EXPECT_FALSE(has(r.listing, "PIVOT"));
  EXPECT_FALSE(has(r.report, "WARNING"));
  const auto attempts = step_attempts(r.plate_log);
  ASSERT_FALSE(attempts.empty());
  for (const StepAttempt& a : attempts)
    EXPECT_LE(a.iterations, max_iterations) << "step at level " << a.tcur << "\n" << r.plate_log;
  EXPECT_EQ(attempts.back().tcur, 1.0);
}

const std::vector<CapPile> SQUARE = test::square_piles(1.2);

struct NamedLoad {
  const char* name;
  CapLoad load;
};

const NamedLoad ORDINARY_LOADS[] = {
    {"vertical", test::vertical_load(1000.0)},
    {"eccentric vertical", test::vertical_load(1000.0, 0.6, -0.3)},
    {"lateral Y", test::lateral_y(100.0)},
    {"lateral Z", test::lateral_z(100.0)},
    {"torque", test::torque_x(100.0)},
};

// A 3 x 3 m cap 0.3 m thick on four fixed-head piles on straight curves:
// on every mesh each load step converges in at most three iterations (one
// more than the two a linear problem needs: the axial force changes the
// piles' bending), and the head forces balance the load at every step.
class OrdinaryCapMesh : public testing::TestWithParam<int> {};

TEST_P(OrdinaryCapMesh, EveryStepConvergesInAtMostThreeIterationsInBalance) {
  for (const NamedLoad& l : ORDINARY_LOADS) {
    SCOPED_TRACE(l.name);
    CapRunInput in;
    in.nx = in.ny = GetParam();
    in.piles = SQUARE;
    in.cases = {l.load};
    const CapRun r = run_cap(in);
    expect_complete(r, 3);
    const auto states = converged_heads(r.trace, in);
    ASSERT_EQ(states.size(), 2u);  // load steps 0.5 and 1.0
    for (const HeadState& s : states) expect_balance(SQUARE, s, load_at_origin(l.load));
  }
}

// The flexible cap reads lines 1 to 9 of Names.dat again for its name file:
// as at the start of the run, a line of any length is read for its field
// (before, one longer than 1 MiB ended the run there with 60). Here the
// version label, an unused line and the plot file's name followed by 2 MiB
// of blanks.
TEST(FlexibleCapNames, ControlLinesOfAnyLengthAreReadAgain) {
  CapRunInput in;
  in.nx = in.ny = 2;
  in.piles = SQUARE;
  in.cases = {test::vertical_load(1000.0)};
  test::RunFixture run("platecap-long-lines");
  const std::string mib2(std::size_t{2} << 20, 'r');
  run.version = "2.5.1-beta  " + mib2;
  run.unused_lines[1] = mib2;
  run.name(test::LINE_PLOT) += std::string(std::size_t{2} << 20, ' ');
  run.write_input(in.text());
  run.write_names();
  ASSERT_EQ(run.run(), 0) << run.read_line_file(test::LINE_RUN_LOG).substr(0, 3000);
  const std::string plate_log = run.read_file("run.plt" + std::string(PLATE_LOG_ENDING));
  EXPECT_EQ(step_attempts(plate_log).back().tcur, 1.0) << plate_log;
}

INSTANTIATE_TEST_SUITE_P(Meshes, OrdinaryCapMesh, testing::Values(1, 2, 4, 8, 12, 16),
                         [](const testing::TestParamInfo<int>& i) {
                           return "NX" + std::to_string(i.param);
                         });

// The head forces and moments of every pile (global axes, as the compact
// results give them) of the one solution of a run.
std::vector<double> head_forces(const CapRun& r) {
  std::vector<double> v;
  EXPECT_EQ(r.solutions.size(), 1u);
  if (r.solutions.empty()) return v;
  for (const auto& p : r.solutions[0].piles)
    for (int i = 6; i < 12; ++i) v.push_back(p.global.at(i));
  return v;
}

double distance(const std::vector<double>& a, const std::vector<double>& b) {
  double s = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(s);
}

// The piles of the five-pile group below, head pinned, on straight curves.
const std::vector<CapPile> FIVE_PINNED = {
    {-1.2, -1.2, 1}, {1.2, -1.2, 1}, {-1.2, 1.2, 1}, {1.2, 1.2, 1}, {0.45, -0.3, 1}};

// Refining the mesh of the 0.3 m cap from 4 x 4 to 8 x 8 to 16 x 16
// changes the head forces less at each halving. The group is five pinned
// piles, one off both symmetry lines, so that the axial forces depend on
// the plate's bending. With point supports the plate has no mesh limit (a
// shear-deformable plate deflects as ln(1/h) under a point force): the
// change per halving falls towards a constant drift, a fraction of a
// percent for these pinned heads (the most loaded pile: 516.9, 511.6,
// 509.2, 507.5 kN at 4, 8, 16, 32). The head moments of fixed heads fall
// by a steady 8 % or more per halving below 0.75 m elements, as the
// plate's rotation under a point moment grows without bound.
TEST(OrdinaryCap, HeadForcesChangeLessAtEachHalvingOfTheMesh) {
  for (const CapLoad& load : {CapLoad{1000.0, 80.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.6, -0.3},
                              CapLoad{0.0, 0.0, 0.0, 60.0, 0.0, 100.0, 0.0, 0.0, 0.0}}) {
    std::vector<double> f[3];
    const int meshes[3] = {4, 8, 16};
    for (int k = 0; k < 3; ++k) {
      CapRunInput in;
      in.nx = in.ny = meshes[k];
      in.piles = FIVE_PINNED;
      in.cases = {load};
      const CapRun r = run_cap(in);
      expect_complete(r, 3);
      f[k] = head_forces(r);
      ASSERT_EQ(f[k].size(), 30u);
    }
    const double d48 = distance(f[0], f[1]), d816 = distance(f[1], f[2]);
    EXPECT_LT(d816, d48) << "4 to 8: " << d48 << ", 8 to 16: " << d816;
    EXPECT_GT(d48, 0.0);
  }
}

// A thin plate (0.15 m) on four symmetric piles under a central load, in
// four load steps: every pile takes a quarter at every mesh, and the head
// forces balance the load at every converged step.
TEST(ThinCap, FourSymmetricPilesShareACentralLoadEquallyAtEveryMesh) {
  const double p = 2000.0;
  for (int nx : {1, 2, 4, 8}) {
    SCOPED_TRACE("NX = " + std::to_string(nx));
    CapRunInput in;
    in.thickness = 0.15;
    in.dt = 0.25;
    in.nx = in.ny = nx;
    in.piles = SQUARE;
    in.cases = {test::vertical_load(p)};
    const CapRun r = run_cap(in);
    expect_complete(r, 3);
    const auto states = converged_heads(r.trace, in);
    ASSERT_EQ(states.size(), 4u);
    for (const HeadState& s : states) {
      expect_balance(SQUARE, s, load_at_origin(in.cases[0]));
      const auto f = head_reactions(s);
      for (std::size_t k = 0; k < f.size(); ++k)
        EXPECT_NEAR(f[k][0], -s.tcur * p / 4.0, 1e-5 * p) << "pile " << k + 1 << " level " << s.tcur;
    }
    // The final pass prints the same shares.
    const auto forces = head_forces(r);
    ASSERT_EQ(forces.size(), 24u);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(forces[6 * k], p / 4.0, 1e-5 * p) << "pile " << k + 1;
  }
}

// Nonlinear piles under an ordinary 0.3 m cap: generated p-y,
// load-settlement and torque-rotation curves in sand and in soft clay. The
// load steps converge up to the whole load, and the printed head forces
// balance it.
TEST(OrdinaryCap, NonlinearPilesInSandAndSoftClayReachTheWholeLoad) {
  const CapLoad load = {1600.0, 120.0, 0.0, -60.0, 0.0, 80.0, 0.0, 0.3, 0.2};
  for (test::CapSoil soil : {test::CapSoil::sand, test::CapSoil::soft_clay}) {
    SCOPED_TRACE(soil == test::CapSoil::sand ? "sand" : "soft clay");
    CapRunInput in;
    in.soil = soil;
    in.dt = 0.25;
    in.piles = SQUARE;
    in.cases = {load};
    const CapRun r = run_cap(in);
    expect_complete(r, 100);
    const auto states = converged_heads(r.trace, in);
    ASSERT_EQ(states.size(), 4u);
    for (const HeadState& s : states) expect_balance(SQUARE, s, load_at_origin(load));
    // The printed results: the forces of the caps on the piles sum to the
    // load (the heads lie in the plate's plane).
    ASSERT_EQ(r.solutions.size(), 1u);
    const auto want = load_at_origin(load);
    std::vector<std::array<double, 6>> printed;
    for (const auto& p : r.solutions[0].piles) {
      std::array<double, 6> f{};
      for (int i = 0; i < 6; ++i) f[i] = p.global.at(6 + i);
      printed.push_back(f);
    }
    ASSERT_EQ(printed.size(), SQUARE.size());
    const std::array<double, 6> got = resultant(SQUARE, printed);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 2e-4 * load[0]) << "component " << i + 1;
  }
}

// A very stiff plate (E = 2.5E10, 1 m thick, 4 x 4 mesh) on five fixed-head
// piles, one of them off both symmetry lines, against the rigid-cap
// solution of the same group and loads: the pile-head forces and moments,
// torsion included, agree within 1 % of the largest value of each kind
// (axial force, lateral force, torsion, bending moment) in every case.
TEST(StiffCap, ReproducesTheRigidCapOnAnAsymmetricGroup) {
  const std::vector<CapPile> group = {
      {-1.2, -1.2}, {1.2, -1.2}, {-1.2, 1.2}, {1.2, 1.2}, {0.45, -0.3}};
  const NamedLoad loads[] = {
      {"vertical", test::vertical_load(1500.0)},
      {"eccentric vertical", test::vertical_load(1500.0, 0.6, -0.3)},
      {"lateral Y", test::lateral_y(100.0)},
      {"lateral Z", test::lateral_z(100.0)},
      {"moment about Y", test::moment_y(200.0)},
      {"moment about Z", test::moment_z(200.0)},
      {"torque about X", test::torque_x(100.0)},
  };
  CapRunInput in;
  in.thickness = 1.0;
  in.e = 2.5e10;
  in.piles = group;
  for (const NamedLoad& l : loads) in.cases.push_back(l.load);
  const CapRun plate = run_cap(in);
  ASSERT_EQ(plate.status, 0) << plate.log;
  EXPECT_FALSE(has(plate.report, "WARNING"));
  in.cap_model = 0;
  const CapRun rigid = run_cap(in);
  ASSERT_EQ(rigid.status, 0) << rigid.log;
  ASSERT_EQ(plate.solutions.size(), std::size(loads));
  ASSERT_EQ(rigid.solutions.size(), std::size(loads));

  // Kinds by component of a head force vector (X, Y, Z, about X, Y, Z).
  const int kind_of[6] = {0, 1, 1, 2, 3, 3};
  for (std::size_t c = 0; c < std::size(loads); ++c) {
    SCOPED_TRACE(loads[c].name);
    const auto& want = rigid.solutions[c].piles;
    const auto& got = plate.solutions[c].piles;
    ASSERT_EQ(want.size(), group.size());
    ASSERT_EQ(got.size(), group.size());
    // A kind that the load hardly calls on (the lateral forces under a
    // vertical load, a few parts in 1E6 of it) is held to 1E-5 of the
    // largest value of any kind instead.
    double largest[4] = {}, dominant = 0.0;
    for (const auto& p : want)
      for (int i = 0; i < 6; ++i)
        largest[kind_of[i]] = std::max(largest[kind_of[i]], std::fabs(p.global.at(6 + i)));
    for (double v : largest) dominant = std::max(dominant, v);
    for (std::size_t k = 0; k < group.size(); ++k)
      for (int i = 0; i < 6; ++i) {
        const double tol = 0.01 * std::max(largest[kind_of[i]], 1e-3 * dominant);
        const double diff = std::fabs(got[k].global.at(6 + i) - want[k].global.at(6 + i));
        EXPECT_LE(diff, tol) << "pile " << k + 1 << " component " << i + 1 << ": plate "
                             << got[k].global.at(6 + i) << ", rigid cap " << want[k].global.at(6 + i);
      }
    // Under the torque every pile twists and carries its share.
    if (c + 1 == std::size(loads)) {
      for (std::size_t k = 0; k < group.size(); ++k) EXPECT_GT(got[k].global.at(9), 1.0) << k + 1;
    }
  }
}

}  // namespace
}  // namespace orven
