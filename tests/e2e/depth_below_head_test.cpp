// Distributed loads and soil movements at their depth below each pile's own
// head, end to end. A distributed-load set gives its depths as distances
// along the pile from its head; the soil movements are given at X
// coordinates, which the engine turns into distances below each pile's
// head. So the same model at any head level (every X item moved alike), and
// with its identical pile properties numbered in any order, must put the
// same loads and movements on the same nodes of every pile, in the spatial
// and the planar solution.
//
// Two fixed piles 600 in long, 120 in apart, elastic on the straight p-y
// curves of e2e_model.h (lambda = 0.01 /in). Under a uniform set of 50
// lbs/in from 0 to 600 in each carries 50 x 600 = 30,000 lbs, the
// trapezoidal sum of its DIST. LOAD column, at every head level, and bends
// as it does with its head at X = 0. In a soil movement given at X
// coordinates that move with the model, the piles bend as they do in the run
// at X = 0 whose property numbers equal the group numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

constexpr double LENGTH = 600.0;
constexpr double W = 50.0;  // lbs/in

// The two piles at head level X = 0, on pile properties 1 and 2 of three
// identical ones (the third is named by some rows).
Model two_piles(bool planar, int increments) {
  Model m;
  m.planar = planar;
  m.length = LENGTH;
  m.increments = increments;
  m.properties = 3;
  m.piles = {Pile{0.0, -60.0}, Pile{0.0, 60.0}};
  m.piles[1].prop = 2;
  return m;
}

// The model with every X item moved by dx: the heads, the soil layer, the
// p-y curves, the load points and the soil-movement points. The
// distributed-load set stays: its depths are measured from the heads.
Model moved(Model m, double dx) {
  for (Pile& p : m.piles) p.x += dx;
  if (m.layers.empty()) m.layers = {{1, 0.0, 2.0 * m.length}};
  for (Model::Layer& l : m.layers) {
    l.top += dx;
    l.bottom += dx;
  }
  m.py_curves = {{dx, m.k}, {dx + 2.0 * m.length, m.k}};
  for (Case& c : m.cases)
    for (Load& l : c.loads) l.x += dx;
  for (Model::SoilMove& v : m.soil_moves) v.x += dx;
  return m;
}

struct Placing {
  const char* name;
  double head_x;
  int prop_1, prop_2;  // the pile properties of groups 1 and 2
};

// Head levels below the origin, and property numbers that differ from the
// group numbers (property 3 lies in no group's own node column). With 70
// increments the heads at X = 500 put the tip, by the rounding of its
// coordinate, 2.3E-13 in beyond the pile's length below the head.
const Placing PLACINGS[] = {
    {"heads at X = 0", 0.0, 1, 2},
    {"heads 120 in lower", 120.0, 1, 2},
    {"heads 500 in lower", 500.0, 1, 2},
    {"heads at X = 10.3", 10.3, 1, 2},
    {"properties swapped", 0.0, 2, 1},
    {"group 1 on property 3", 0.0, 3, 1},
    {"heads 120 in lower, group 1 on property 3", 120.0, 3, 1},
};

Model placed(Model m, const Placing& at) {
  m.piles[0].prop = at.prop_1;
  m.piles[1].prop = at.prop_2;
  return moved(m, at.head_x);
}

std::string tag_of(const char* what, bool planar, int increments, const Placing& at) {
  return std::string(what) + (planar ? "-2d-" : "-3d-") + std::to_string(increments) + "-" +
         std::to_string(at.head_x) + "-" + std::to_string(at.prop_1) + std::to_string(at.prop_2);
}

// The deflections, moments and soil reactions along every pile of s (the
// spatial solution's in both lateral directions), against those of ref:
// each within rel of the largest magnitude of its column in ref's pile.
void expect_same_piles(const Solution& s, const Solution& ref, double rel) {
  ASSERT_EQ(s.piles.size(), ref.piles.size());
  const bool spatial = s.disp.size() == 6;
  for (std::size_t g = 0; g < s.piles.size(); ++g) {
    const PileResult &p = s.piles[g], &q = ref.piles[g];
    ASSERT_EQ(p.rows.size(), q.rows.size());
    for (int c : {2, 9, 15, 3, 10, 16}) {
      if (!spatial && c != 2 && c != 9 && c != 15) continue;
      double scale = 0.0;
      for (std::size_t j = 0; j < q.rows.size(); ++j) scale = std::fmax(scale, std::fabs(q.at(j, c)));
      for (std::size_t j = 0; j < p.rows.size(); ++j)
        EXPECT_NEAR(p.at(j, c), q.at(j, c), rel * scale)
            << "group " << g + 1 << ", column " << c << ", node " << j + 1;
    }
  }
}

Model loaded(bool planar, int increments) {
  Model m = two_piles(planar, increments);
  Case c{"50 lbs/in from the head to the tip", {}};
  c.uniform_y = W;
  m.cases = {c};
  return m;
}

TEST(E2eDepthBelowHead, AUniformLoadCoversTheWholePileAtAnyHeadLevel) {
  for (bool planar : {false, true}) {
    for (int n : {60, 70}) {
      const Placing base = PLACINGS[0];
      const RunResult& ref = run_once(tag_of("load", planar, n, base), [=] { return loaded(planar, n); });
      ASSERT_EQ(ref.status, 0) << ref.run_log;
      for (const Placing& at : PLACINGS) {
        SCOPED_TRACE(std::string(planar ? "planar, " : "spatial, ") + at.name + ", N = " + std::to_string(n));
        const RunResult& r =
            run_once(tag_of("load", planar, n, at), [=] { return placed(loaded(planar, n), at); });
        ASSERT_EQ(r.status, 0) << r.run_log;
        ASSERT_EQ(r.solutions.size(), 1u);
        const Solution& s = r.solutions[0];
        ASSERT_EQ(s.piles.size(), 2u);
        const double h = LENGTH / n;
        for (const PileResult& p : s.piles) {
          ASSERT_EQ(p.rows.size(), static_cast<std::size_t>(n + 1));
          double carried = 0.0;
          for (std::size_t j = 0; j < p.rows.size(); ++j) {
            EXPECT_EQ(p.at(j, 22), W) << "node " << j + 1;
            if (j > 0) carried += 0.5 * (p.at(j - 1, 22) + p.at(j, 22)) * h;
          }
          EXPECT_NEAR(carried, W * LENGTH, 1.0e-9 * W * LENGTH);
        }
        expect_same_piles(s, ref.solutions.at(0), 1.0e-6);
      }
    }
  }
}

// The soil acts on the pile with its movement only through the springs of
// the soil layers' models (not those of a group's own user p-y curves), so
// the piles in moving soil take the same straight curves through a layer of
// soil model 5.
Model in_moving_soil(bool planar, int increments) {
  Model m = two_piles(planar, increments);
  m.group_py_curve = -1;
  m.layers = {{5, 0.0, 2.0 * m.length}};
  return m;
}

// A soil movement along Y (spatial: and half as much along Z), given at X
// coordinates of the model with its heads at X = 0, on piles of so many
// increments.
struct Movement {
  const char* name;
  int increments;
  std::vector<Model::SoilMove> points;  // along Y; Z takes half
};

// Falling linearly from 1 in at the heads to 0 at 400 in below them and
// beyond; and falling from 1 in at the heads to 0.5 in at the tips, its last
// point at the tips' X: with 9 increments the heads at X = 10.3 put the tip,
// by the rounding of its coordinate, 1.1E-13 in beyond that point.
const Movement MOVEMENTS[] = {
    {"falling to 0 at 400 in", 60, {{0.0, 1.0, 0.0}, {400.0, 0.0, 0.0}, {LENGTH + 100.0, 0.0, 0.0}}},
    {"down to the tips", 9, {{0.0, 1.0, 0.0}, {LENGTH, 0.5, 0.0}}},
};

Model in_movement(bool planar, const Movement& mv) {
  Model m = in_moving_soil(planar, mv.increments);
  for (Model::SoilMove v : mv.points) {
    v.z = planar ? 0.0 : 0.5 * v.y;
    m.soil_moves.push_back(v);
  }
  Load push;
  push.hy = 2.0e4;
  m.cases = {Case{"a head force in moving soil", {push}}};
  return m;
}

TEST(E2eDepthBelowHead, ASoilMovementActsAtTheSameDepthsForAnyHeadLevelAndPropertyNumbers) {
  for (bool planar : {false, true}) {
    for (const Movement& mv : MOVEMENTS) {
      SCOPED_TRACE(std::string(planar ? "planar, " : "spatial, ") + mv.name);
      const std::string what = std::string("move-") + std::to_string(&mv - MOVEMENTS);
      const RunResult& ref =
          run_once(tag_of(what.c_str(), planar, mv.increments, PLACINGS[0]), [=, &mv] { return in_movement(planar, mv); });
      ASSERT_EQ(ref.status, 0) << ref.run_log;
      // The movement counts: without it the heads move less than half as far.
      const RunResult& still = run_once(what + (planar ? "-still-2d" : "-still-3d"), [=, &mv] {
        Model m = in_movement(planar, mv);
        m.soil_moves.clear();
        return m;
      });
      ASSERT_EQ(still.status, 0) << still.run_log;
      ASSERT_LT(2.0 * std::fabs(still.solutions.at(0).piles.at(0).at(0, 2)),
                std::fabs(ref.solutions.at(0).piles.at(0).at(0, 2)));
      for (const Placing& at : PLACINGS) {
        SCOPED_TRACE(at.name);
        const RunResult& r = run_once(tag_of(what.c_str(), planar, mv.increments, at),
                                      [=, &mv] { return placed(in_movement(planar, mv), at); });
        ASSERT_EQ(r.status, 0) << r.run_log;
        expect_same_piles(r.solutions.at(0), ref.solutions.at(0), 1.0e-6);
      }
    }
  }
}

}  // namespace
}  // namespace orven::e2e
