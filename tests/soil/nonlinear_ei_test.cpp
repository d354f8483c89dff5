#include "soil/nonlinear_ei.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "core/numbers.h"
#include "soil/lookups.h"
#include "tests/soil/soil_fixture.h"

namespace orven {
namespace {

class NonlinearEi : public soiltest::SoilScene {
 protected:
  void SetUp() override {
    SoilScene::SetUp();
    reset_nonlinear_ei_state();
    for (int s = 1; s <= MAX_NODE_SLOTS; ++s) llp_state.ei_y(s) = llp_state.ei_z(s) = -1.0;
  }
  // Deflections u(slot) = a (slot - 4)^2 h^2 of the fictitious and real slots.
  void parabola(Arr1<double, MAX_NODE_SLOTS>& u, double a) {
    const double h = llp_geometry.h;
    for (int s = 3; s <= llp_geometry.n + 5; ++s) u(s) = a * ((s - 4) * h) * ((s - 4) * h);
  }
  // Secant M / phi on the fixture's curve q at curvature phi (0 < phi <= 0.001).
  static double secant(int q, double phi) {
    const double m2 = q == 1 ? 1000.0 : 2000.0;
    return (0.0 + (m2 - 0.0) * (phi - 0.0) / (0.001 - 0.0)) / phi;
  }
};

TEST_F(NonlinearEi, CurvatureOfAParabolaIsExact) {
  // u = a x^2 has curvature 2a at every node; h = 2 and a = 2^-12 keep the
  // second differences exact in binary.
  const double a = 1.0 / 4096.0;
  parabola(llp_state.y, a);
  parabola(llp_state.z, -a);
  nonlinear_ei_y(1, 0.0);
  for (int s = 4; s <= 14; ++s) EXPECT_EQ(node_springs.curvature(s), 2.0 * a) << s;
  for (int s = 4; s <= 14; ++s) EXPECT_DOUBLE_EQ(llp_state.ei_y(s), secant(1, 2.0 * a)) << s;
  nonlinear_ei_z(1, 100.0);
  for (int s = 4; s <= 14; ++s) EXPECT_EQ(node_springs.curvature(s), 2.0 * a) << s;  // |.|
  for (int s = 4; s <= 14; ++s) EXPECT_DOUBLE_EQ(llp_state.ei_z(s), secant(2, 2.0 * a)) << s;
  EXPECT_DOUBLE_EQ(llp_state.ei_y(4), 1.0E6);  // the y rigidities stay
}

TEST_F(NonlinearEi, StraightPileUsesTheSecantToTheSecondPoint) {
  for (int s = 3; s <= 15; ++s) llp_state.y(s) = 0.01 * s - 0.02;
  nonlinear_ei_y(1, 0.0);
  for (int s = 4; s <= 14; ++s) {
    EXPECT_EQ(node_springs.curvature(s), 0.0) << s;  // rounding below 1.0E-15 counts as 0
    EXPECT_DOUBLE_EQ(llp_state.ei_y(s), 1000.0 / 0.001) << s;
  }
}

TEST_F(NonlinearEi, InterpolationInAxialLoadAndBeyondTheCurves) {
  const double a = 1.0 / 4096.0, phi = 2.0 * a;
  parabola(llp_state.y, a);
  struct Case { double p, ei; };
  const Case cases[] = {
      {50.0, secant(2, phi) - (100.0 - 50.0) * (secant(2, phi) - secant(1, phi)) / (100.0 - 0.0)},
      {-10.0, secant(1, phi)},
      {0.0, secant(1, phi)},
      {100.0, secant(2, phi)},
      {500.0, secant(2, phi)},
  };
  for (const Case& c : cases) {
    nonlinear_ei_y(1, c.p);
    EXPECT_DOUBLE_EQ(llp_state.ei_y(7), c.ei) << c.p;
  }
  EXPECT_DOUBLE_EQ(cases[0].ei, 1.5E6);  // the mean of the two curves' secants
}

TEST_F(NonlinearEi, CurvatureBeyondTheLastPointHoldsTheLastMoment) {
  // phi = 0.02 beyond 0.01: M(np) / phi; between points 2 and 3 the line.
  parabola(llp_state.y, 0.01);
  nonlinear_ei_y(1, 0.0);
  EXPECT_DOUBLE_EQ(llp_state.ei_y(8), 5000.0 / 0.02);
  parabola(llp_state.y, 0.0025);
  nonlinear_ei_y(1, 0.0);
  EXPECT_DOUBLE_EQ(llp_state.ei_y(8), (1000.0 + (5000.0 - 1000.0) * (0.005 - 0.001) / (0.01 - 0.001)) / 0.005);
}

TEST_F(NonlinearEi, EachSectionUsesItsOwnSet) {
  // Set 2 is set 1 with doubled moments; section 2 (below 8) uses it.
  auto& m = moment_curvature;
  m.nc(2) = 2;
  for (int q = 1; q <= 2; ++q) {
    m.axial_load(q, 2) = m.axial_load(q, 1);
    m.np(q, 2) = 3;
    for (int k = 1; k <= 3; ++k) {
      m.curvature(k, q, 2) = m.curvature(k, q, 1);
      m.moment(k, q, 2) = 2.0 * m.moment(k, q, 1);
    }
  }
  section_eiset(1, 2).set_nlei_y = 2;
  const double a = 1.0 / 4096.0;
  parabola(llp_state.y, a);
  nonlinear_ei_y(1, 0.0);
  for (int s = 4; s <= 14; ++s) {
    const double x = (s - 4) * 2.0;
    EXPECT_DOUBLE_EQ(llp_state.ei_y(s), (x < 8.0 ? 1.0 : 2.0) * secant(1, 2.0 * a)) << s;
  }
}

TEST_F(NonlinearEi, SectionsWithoutAUsableSetKeepTheirRigidity) {
  const double a = 1.0 / 4096.0;
  parabola(llp_state.y, a);
  section_eiset(1, 2).set_nlei_y = 0;   // no moment-curvature set below 8
  moment_curvature.np(2, 1) = 1;        // and a curve of one point at P = 100
  nonlinear_ei_y(1, 50.0);
  for (int s = 4; s <= 14; ++s) EXPECT_DOUBLE_EQ(llp_state.ei_y(s), -1.0) << s;
  nonlinear_ei_y(1, 0.0);
  EXPECT_DOUBLE_EQ(llp_state.ei_y(4), 1.0E6);
  EXPECT_DOUBLE_EQ(llp_state.ei_y(9), -1.0);
}

TEST_F(NonlinearEi, ClearsTheErrorWordAndTheHingeFlag) {
  run_flags_state.ei_error = 5;
  llp_geometry.hinge = 1;
  nonlinear_ei_y(1, 0.0);
  EXPECT_EQ(run_flags_state.ei_error, 0);
  EXPECT_EQ(llp_geometry.hinge, 0);
  run_flags_state.ei_error = 5;
  llp_geometry.hinge = 1;
  nonlinear_ei_z(1, 0.0);
  EXPECT_EQ(run_flags_state.ei_error, 0);
  EXPECT_EQ(llp_geometry.hinge, 0);
}

TEST_F(NonlinearEi, ASetWithoutCurvesKeepsTheCurveChosenLast) {
  // Set 3 has no curves: its nodes use the index kept from the last call,
  // which names a curve of set 3 that holds nothing: the rigidity stays.
  moment_curvature.nc(3) = 0;
  const double a = 1.0 / 4096.0;
  parabola(llp_state.y, a);
  nonlinear_ei_y(1, 500.0);  // keeps curve 2
  for (int sec = 1; sec <= 2; ++sec) section_eiset(1, sec).set_nlei_y = section_eiset(1, sec).set_nlei_z = 3;
  for (int s = 1; s <= MAX_NODE_SLOTS; ++s) llp_state.ei_y(s) = -1.0;
  nonlinear_ei_y(1, 0.0);
  EXPECT_DOUBLE_EQ(llp_state.ei_y(4), -1.0);
  // Give set 3 the curves of set 1 but no count: the kept curve 2 serves.
  auto& m = moment_curvature;
  for (int q = 1; q <= 2; ++q) {
    m.axial_load(q, 3) = m.axial_load(q, 1);
    m.np(q, 3) = 3;
    for (int k = 1; k <= 3; ++k) {
      m.curvature(k, q, 3) = m.curvature(k, q, 1);
      m.moment(k, q, 3) = m.moment(k, q, 1);
    }
  }
  nonlinear_ei_y(1, 0.0);
  EXPECT_DOUBLE_EQ(llp_state.ei_y(4), secant(2, 2.0 * a));
  nonlinear_ei_z(1, 0.0);  // the second direction keeps its own index (0: nothing)
  EXPECT_DOUBLE_EQ(llp_state.ei_z(4), -1.0);
}

// ---- Against the algorithm as stated, with every kept value in play --------
//
// The routines keep the set numbers of the nodes from call to call and form
// the axial-load choice of a set once per call. The oracle below is the
// algorithm read literally: every node looks up its set and walks the
// curves afresh, on its own kept index. Both run the same sequences of calls
// over random tables (curves whose points or loads do not ascend, points and
// loads that are not numbers, empty and oversized sets, infinite secants)
// while the things the kept set numbers depend on change between calls, and
// must leave the same bits: rigidities, curvatures, and the kept index,
// which a probe call with a set that has curves but no count reads.

using Slots = Arr1<double, MAX_NODE_SLOTS>;

// Secant on curve q of set s, as the algorithm states it.
bool oracle_secant(int s, int q, double phi, double& ei) {
  const auto& mc = moment_curvature;
  if (q < 1 || q > MAX_MC_CURVES) return false;
  const int np = mc.np(q, s);
  if (np < 2 || np > MAX_MC_POINTS) return false;
  if (phi <= mc.curvature(1, q, s)) {
    ei = mc.moment(2, q, s) / mc.curvature(2, q, s);
  } else {
    int k = 2;
    while (k <= np && phi > mc.curvature(k, q, s)) ++k;
    if (k > np) {
      ei = mc.moment(np, q, s) / phi;
    } else {
      const double m0 = mc.moment(k - 1, q, s), m1 = mc.moment(k, q, s);
      const double c0 = mc.curvature(k - 1, q, s), c1 = mc.curvature(k, q, s);
      ei = (m0 + (m1 - m0) * (phi - c0) / (c1 - c0)) / phi;
    }
  }
  return std::isfinite(ei);
}

struct Oracle {
  int kept[2] = {0, 0};
  Slots ei[2];
  Slots curvature;

  void call(bool y_plane, int group, double p) {
    const auto& mc = moment_curvature;
    int& kp = kept[y_plane ? 0 : 1];
    Slots& rigidity = ei[y_plane ? 0 : 1];
    const Slots& u = y_plane ? llp_state.y : llp_state.z;
    const int prop = llp_geometry.prop;
    for (int slot = 4; slot <= llp_geometry.n + 4; ++slot) {
      double phi = std::fabs((u(slot + 1) - 2.0 * u(slot) + u(slot - 1)) / llp_geometry.h2);
      if (phi < sp(1.0E-15f)) phi = 0.0;
      curvature(slot) = phi;
      const double x = node_coords(group, slot - 3);
      const int s = y_plane ? section_eiset_y_at(prop, x) : section_eiset_z_at(prop, x);
      if (s < 1 || s > MAX_MC_SETS) continue;
      const int nc = mc.nc(s);
      if (nc > MAX_MC_CURVES) continue;
      int sel = kp;
      if (nc >= 1) {
        if (p <= mc.axial_load(1, s)) {
          sel = 1;
        } else if (p >= mc.axial_load(nc, s)) {
          sel = nc;
        } else {
          for (int q = 1; q < nc; ++q)
            if (mc.axial_load(q, s) <= p && p < mc.axial_load(q + 1, s)) {
              sel = q;
              break;
            }
        }
        kp = sel;
      }
      double e = 0.0;
      if (!oracle_secant(s, sel, phi, e)) continue;
      if (sel < nc && p > mc.axial_load(1, s)) {
        kp = sel + 1;
        double e1 = 0.0;
        if (!oracle_secant(s, sel + 1, phi, e1)) continue;
        const double p0 = mc.axial_load(sel, s), p1 = mc.axial_load(sel + 1, s);
        e = e1 - (p1 - p) * (e1 - e) / (p1 - p0);
        if (!std::isfinite(e)) continue;
      }
      rigidity(slot) = e;
    }
  }
};

bool same_bits(const Slots& a, const Slots& b) { return std::memcmp(a.a, b.a, sizeof a.a) == 0; }

class NonlinearEiAgainstOracle : public soiltest::SoilScene {
 protected:
  static constexpr int PROBE_SET = 20;
  static constexpr int GROUPS = 2;
  static constexpr int PROPS = 2;

  std::mt19937 rng;
  Oracle oracle;

  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
  int pick(int a, int b) { return std::uniform_int_distribution<int>(a, std::max(a, b))(rng); }
  bool chance(double p) { return uniform(0.0, 1.0) < p; }
  static double nan() { return std::numeric_limits<double>::quiet_NaN(); }

  void SetUp() override {
    SoilScene::SetUp();
    reset_nonlinear_ei_state();
  }

  // Property prop: 1 to 4 sections over 0 .. 20, their FROM mostly rising,
  // set numbers mostly 1 .. 3.
  void random_sections(int prop) {
    pile_types(prop).length = 20.0;
    pile_types(prop).increments = llp_geometry.n;
    const int ns = pick(1, 4);
    pile_types(prop).nsect = ns;
    for (int s = 1; s <= ns; ++s) {
      Section& c = section_table(prop, s);
      c.from = s == 1 ? 0.0 : chance(0.8) ? section_table(prop, s - 1).from + uniform(0.0, 8.0) : uniform(-2.0, 20.0);
      c.to = c.from + uniform(0.0, 8.0);
      random_set_numbers(prop, s);
    }
  }
  void random_set_numbers(int prop, int s) {
    const auto one = [&] { return chance(0.85) ? pick(1, 3) : chance(0.5) ? pick(-1, 0) : 21; };
    section_eiset(prop, s).set_nlei_y = one();
    section_eiset(prop, s).set_nlei_z = one();
  }

  // Sets 1 .. 3: curve counts mostly 1 .. 4 (sometimes 0, -1 or 21), loads
  // mostly ascending, curvature points mostly ascending from 0.
  void random_curves() {
    auto& m = moment_curvature;
    for (int s = 1; s <= 3; ++s) {
      m.nc(s) = chance(0.85) ? pick(1, 4) : chance(0.6) ? pick(-1, 0) : 21;
      double load = uniform(-50.0, 50.0);
      for (int q = 1; q <= MAX_MC_CURVES; ++q) {
        load += chance(0.9) ? uniform(1.0, 100.0) : uniform(-100.0, 0.0);
        m.axial_load(q, s) = chance(0.02) ? nan() : load;
        m.np(q, s) = chance(0.9) ? pick(2, 8) : chance(0.7) ? pick(0, 1) : MAX_MC_POINTS + 1;
        double c = chance(0.85) ? 0.0 : uniform(0.0, 0.002);
        double mo = 0.0;
        for (int k = 1; k <= 8; ++k) {
          if (k > 1) c += chance(0.85) ? uniform(0.0005, 0.005) : uniform(-0.004, 0.001);
          mo += uniform(-100.0, 1500.0);
          m.curvature(k, q, s) = chance(0.01) ? nan() : c;
          m.moment(k, q, s) = mo;
        }
        if (chance(0.03)) m.curvature(2, q, s) = 0.0;  // an infinite or undefined first secant
      }
      // Curves that share their points, as curves of one section often do.
      if (chance(0.5))
        for (int q = 2; q <= MAX_MC_CURVES; ++q) {
          if (chance(0.9)) m.np(q, s) = m.np(1, s);
          for (int k = 1; k <= 8; ++k) m.curvature(k, q, s) = m.curvature(k, 1, s);
        }
    }
  }

  // The probe set: 20 curves of two points, curve q with moment 1000 q at
  // curvature 1, and no curve count; a node on it shows the kept index.
  void probe_curves() {
    auto& m = moment_curvature;
    m.nc(PROBE_SET) = 0;
    for (int q = 1; q <= MAX_MC_CURVES; ++q) {
      m.np(q, PROBE_SET) = 2;
      m.curvature(1, q, PROBE_SET) = 0.0;
      m.curvature(2, q, PROBE_SET) = 1.0;
      m.moment(1, q, PROBE_SET) = 0.0;
      m.moment(2, q, PROBE_SET) = 1000.0 * q;
    }
  }

  void random_nodes(int g) {
    double x = uniform(-1.0, 1.0);
    for (int j = 1; j <= MAX_REAL_NODES; ++j, x += uniform(0.0, 0.5)) node_coords(g, j) = x;
  }

  void random_deflections() {
    const double a = uniform(-0.002, 0.002), b = uniform(-0.01, 0.01), scale = uniform(0.0, 0.05);
    for (int s = 1; s <= MAX_NODE_SLOTS; ++s) {
      const double x = s * llp_geometry.h;
      llp_state.y(s) = a * x * x + b * x + scale * uniform(-1.0, 1.0) * llp_geometry.h2;
      llp_state.z(s) = b * x * x - a * x + scale * uniform(-1.0, 1.0) * llp_geometry.h2;
    }
    if (chance(0.05)) llp_state.y(pick(3, llp_geometry.n + 5)) = nan();
    if (chance(0.1)) for (int s = 1; s <= MAX_NODE_SLOTS; ++s) llp_state.z(s) = 0.0;  // a straight pile
  }

  double random_force() {
    const int s = pick(1, 3), q = pick(1, 4);
    switch (pick(0, 4)) {
      case 0: return moment_curvature.axial_load(q, s);
      case 1: return moment_curvature.axial_load(q, s) + uniform(-10.0, 10.0);
      case 2: return uniform(-200.0, 600.0);
      case 3: return chance(0.5) ? -1.0E6 : 1.0E6;
      default: return chance(0.2) ? nan() : uniform(0.0, 300.0);
    }
  }

  void set_increments(int n) {
    llp_geometry.n = n;
    llp_geometry.tip = n + 4;
    llp_geometry.h = 20.0 / n;
    llp_geometry.h2 = llp_geometry.h * llp_geometry.h;
    for (int t = 1; t <= PROPS; ++t) pile_types(t).increments = n;
  }

  // One call of the engine's routine and of the oracle, then the same bits.
  void both(bool y_plane, int group, double p, const char* what) {
    if (y_plane)
      nonlinear_ei_y(group, p);
    else
      nonlinear_ei_z(group, p);
    oracle.call(y_plane, group, p);
    const Slots& engine = y_plane ? llp_state.ei_y : llp_state.ei_z;
    ASSERT_TRUE(same_bits(engine, oracle.ei[y_plane ? 0 : 1])) << what << (y_plane ? " y" : " z");
    ASSERT_TRUE(same_bits(node_springs.curvature, oracle.curvature)) << what << (y_plane ? " y" : " z");
  }

  // A call of each direction on a pile of its own (group PROBE_GROUP,
  // property PROBE_PROP, every section on the probe set) at a force that
  // selects nothing: the rigidities show the kept indices, and the kept
  // values of the piles under test are not touched.
  static constexpr int PROBE_GROUP = 3;
  static constexpr int PROBE_PROP = 3;
  void probe(const char* what) {
    const int prop = llp_geometry.prop, current = run_options_state.current_pile;
    pile_types(PROBE_PROP).nsect = 1;
    section_table(PROBE_PROP, 1).from = -100.0;
    section_eiset(PROBE_PROP, 1).set_nlei_y = section_eiset(PROBE_PROP, 1).set_nlei_z = PROBE_SET;
    pile_table(PROBE_GROUP).vert = 0.0;
    for (int j = 1; j <= MAX_REAL_NODES; ++j) node_coords(PROBE_GROUP, j) = j;
    llp_geometry.prop = PROBE_PROP;
    run_options_state.current_pile = PROBE_GROUP;
    both(true, PROBE_GROUP, 0.0, what);
    both(false, PROBE_GROUP, 0.0, what);
    llp_geometry.prop = prop;
    run_options_state.current_pile = current;
  }
};

TEST_F(NonlinearEiAgainstOracle, RandomSequencesLeaveTheSameBits) {
  const int counts[] = {1, 2, 10, 37, MAX_INCREMENTS};
  for (unsigned seed = 1; seed <= 400; ++seed) {
    rng.seed(seed);
    reset_nonlinear_ei_state();
    oracle = Oracle{};
    oracle.curvature = node_springs.curvature;
    set_increments(counts[pick(0, 4)]);
    for (int t = 1; t <= PROPS; ++t) random_sections(t);
    random_curves();
    probe_curves();
    for (int g = 1; g <= GROUPS; ++g) {
      pile_table(g).vert = uniform(-1.0, 1.0);
      pile_table(g).pile_prop = 1;
      random_nodes(g);
    }
    llp_geometry.prop = 1;
    run_options_state.current_pile = 1;
    for (int s = 1; s <= MAX_NODE_SLOTS; ++s) {
      llp_state.ei_y(s) = oracle.ei[0](s) = -1.0;
      llp_state.ei_z(s) = oracle.ei[1](s) = -2.0;
    }
    int group = 1;
    for (int step = 0; step < 10; ++step) {
      // One change between the calls of what the kept values depend on.
      const char* what = "no change";
      const int prop = llp_geometry.prop;
      switch (pick(0, 11)) {
        case 0: what = "set numbers"; random_set_numbers(prop, pick(1, pile_types(prop).nsect)); break;
        case 1: what = "FROM"; section_table(prop, pick(1, pile_types(prop).nsect)).from = uniform(-1.0, 20.0); break;
        case 2: {
          what = "section count";
          const int was = pile_types(prop).nsect;
          pile_types(prop).nsect = pick(1, 4);
          // Rows that come into use may hold nothing at all.
          if (chance(0.5))
            for (int s = was + 1; s <= pile_types(prop).nsect; ++s) {
              soiltest::clear(section_table(prop, s));
              soiltest::clear(section_eiset(prop, s));
            }
          break;
        }
        case 3: what = "head of the current pile"; pile_table(run_options_state.current_pile).vert = uniform(-3.0, 3.0); break;
        case 4: what = "current pile"; run_options_state.current_pile = pick(1, GROUPS); break;
        case 5: what = "node coordinate"; node_coords(group, pick(1, llp_geometry.n + 1)) += uniform(-2.0, 2.0); break;
        case 6: what = "group"; group = pick(1, GROUPS); break;
        case 7: what = "property"; llp_geometry.prop = pick(1, PROPS); break;
        case 8: what = "curves"; random_curves(); break;
        case 9: what = "node count"; set_increments(counts[pick(0, 4)]); break;
        case 10: what = "pile length"; pile_types(prop).length = uniform(1.0, 30.0); break;
        default: break;
      }
      random_deflections();
      const double p = random_force();
      const int calls = pick(1, 3);
      for (int c = 0; c < calls; ++c) {
        const double force = c == 0 ? p : random_force();
        if (chance(0.3)) {
          // The spatial solver's call of both directions.
          nonlinear_ei_y_then_z(group, force);
          oracle.call(true, group, force);
          oracle.call(false, group, force);
          ASSERT_TRUE(same_bits(llp_state.ei_y, oracle.ei[0]) && same_bits(llp_state.ei_z, oracle.ei[1]) &&
                      same_bits(node_springs.curvature, oracle.curvature))
              << what << " y then z";
        } else {
          both(chance(0.5), group, force, what);
        }
        if (HasFatalFailure()) return;
      }
      probe(what);
      if (HasFatalFailure()) {
        ADD_FAILURE() << "seed " << seed << " step " << step;
        return;
      }
    }
  }
}

TEST_F(NonlinearEi, CurvaturePointsOutOfOrderAreSearchedInTheirOrder) {
  // Points (0, 0) (0.004, 400) (0.002, 600) (0.006, 900): at phi = 0.003
  // the first point at or beyond phi is the second (0.004), though the third
  // lies closer below; at phi = 0.005 the fourth; at 0.008 none (the last
  // moment held). A NaN point stops the search there, as phi > NaN is false.
  auto& m = moment_curvature;
  m.nc(1) = 1;
  m.np(1, 1) = 4;
  const double c[5] = {0.0, 0.0, 0.004, 0.002, 0.006}, mo[5] = {0.0, 0.0, 400.0, 600.0, 900.0};
  for (int k = 1; k <= 4; ++k) {
    m.curvature(k, 1, 1) = c[k];
    m.moment(k, 1, 1) = mo[k];
  }
  const double h = llp_geometry.h;
  const auto bend = [&](double phi) {  // a parabola of curvature phi
    for (int s = 3; s <= llp_geometry.n + 5; ++s) llp_state.y(s) = phi / 2.0 * ((s - 4) * h) * ((s - 4) * h);
  };
  struct Case {
    double phi;
    int k;  // the point found, 0 for none
  };
  for (const Case t : {Case{0.003, 2}, Case{0.005, 4}, Case{0.008, 0}}) {
    bend(t.phi);
    nonlinear_ei_y(1, 0.0);
    const double phi = node_springs.curvature(8);
    EXPECT_NEAR(phi, t.phi, 1.0E-15);
    const int k = t.k;
    const double expected =
        k == 0 ? mo[4] / phi : (mo[k - 1] + (mo[k] - mo[k - 1]) * (phi - c[k - 1]) / (c[k] - c[k - 1])) / phi;
    EXPECT_EQ(llp_state.ei_y(8), expected) << t.phi;
  }
  m.curvature(2, 1, 1) = std::numeric_limits<double>::quiet_NaN();
  bend(0.005);
  llp_state.ei_y(8) = -1.0;
  nonlinear_ei_y(1, 0.0);
  EXPECT_EQ(llp_state.ei_y(8), -1.0);  // the line through a NaN point is not a number: kept
}

TEST_F(NonlinearEi, TheKeptCurveEndsEachCallWhereTheLastNodeLeftIt) {
  // Section 1 (nodes above 8) on set 1 at P = 50 between its curves; section
  // 2 on set 2, whose curve 2 cannot give a secant. The last node that
  // reaches the interpolation leaves sel + 1, one whose first curve fails
  // leaves sel; a later call on a set without curves (set 3, holding curves
  // that tell their number) reads the index.
  auto& m = moment_curvature;
  m.nc(2) = 2;
  for (int q = 1; q <= 2; ++q) m.axial_load(q, 2) = q == 1 ? 0.0 : 100.0;
  m.np(1, 2) = 2;
  m.np(2, 2) = 2;
  m.curvature(1, 1, 2) = 0.0;
  m.curvature(2, 1, 2) = 0.001;
  m.moment(2, 1, 2) = 1000.0;
  m.nc(3) = 0;
  for (int q = 1; q <= 2; ++q) {
    m.np(q, 3) = 2;
    m.curvature(1, q, 3) = 0.0;
    m.curvature(2, q, 3) = 1.0;
    m.moment(2, q, 3) = 1000.0 * q;
  }
  const double a = 1.0 / 4096.0;
  parabola(llp_state.y, a);
  struct Case {
    const char* what;
    double first_moment_of_set_2;  // M(2) of set 2's curve 1 (0/0 when 0 at curvature 0)
    int kept;
  };
  const Case cases[] = {
      {"second curve of set 2 fails after the first", 1000.0, 2},
      {"first curve of set 2 fails", std::numeric_limits<double>::infinity(), 1},
  };
  for (const Case& t : cases) {
    reset_nonlinear_ei_state();
    section_eiset(1, 1).set_nlei_y = 1;
    section_eiset(1, 2).set_nlei_y = 2;
    m.moment(2, 1, 2) = t.first_moment_of_set_2;
    m.moment(3, 1, 2) = t.first_moment_of_set_2;
    m.np(2, 2) = 1;  // curve 2 of set 2 has one point: no secant
    nonlinear_ei_y(1, 50.0);
    for (int sec = 1; sec <= 2; ++sec) section_eiset(1, sec).set_nlei_y = 3;
    for (int s = 1; s <= MAX_NODE_SLOTS; ++s) llp_state.ei_y(s) = -1.0;
    nonlinear_ei_y(1, 50.0);
    EXPECT_EQ(llp_state.ei_y(4), 1000.0 * t.kept) << t.what;
    EXPECT_EQ(llp_state.ei_y(14), 1000.0 * t.kept) << t.what;
  }
}

}  // namespace
}  // namespace orven
