// The same model gives the same results wherever the origin of X lies.
//
// Each row is a whole input whose every X item (pile heads, soil layers,
// load points, user p-y curve and reduction-factor depths) is written
// relative to a chosen origin. The model is run as written and moved by
// +0.5, +4 and -2 along X; the cap's settlement and rotations and every
// pile head's displacements and forces must agree, to the print precision
// of the compact results (the tolerances of the cap and the piles are so
// tight that the converged runs agree far below it). The cap's lateral
// displacements at the origin are not compared: they change with the
// origin by the rotation times the move.
//
// The rows reach what measures a depth in the soil: the generated
// load-settlement and torque-rotation curves (side friction and tip
// resistance estimates of driven piles and drilled shafts, the
// load-transfer curves rebuilt along the pile when the axial force varies),
// the p-y curves of layers below a thin first layer (the lower-layer depth
// of the frame and of the sand, API sand, silt and liquefied sand
// criteria), and the user p-y curves with reduction factors along depth on
// piles whose heads stand above the ground surface.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

struct Layer {
  int code;
  double top, bottom;
  const char* row_top;  // the nine values at the top
  const char* row_bottom;
};

struct Head {
  double x, y, z;
  double angle;   // spatial BETA (ALPHA 30), planar SLOPE
  double ground;  // GROUND: from the head down to the ground surface
  int prop = 1;
};

struct Model {
  const char* name;
  bool planar;
  int units;          // 1 English (in, lbs), 2 SI (m, kN)
  int pile_type;      // 1 driven, 2 drilled shaft
  double length;      // of the piles, 40 increments
  const char* section;  // the two value records of the cross section
  double e;
  std::vector<Layer> layers;
  std::vector<Head> heads;
  // One load per case at (x, y, z): P, Hy, Hz, Mx, My, Mz.
  struct Load {
    double p, hy, hz, mx, my, mz, x, y, z;
    int axial_variation;
  };
  std::vector<Load> loads;
  bool user_curves = false;  // user p-y (whole pile), L-S and T-R curves, reduction factors
  // The pile tolerance (L): far below the print precision, but not so far
  // that the pile iteration no longer closes.
  double pile_tolerance = 1.0E-11;
};

std::string num(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.12g", v);
  return b;
}

// The input of the model with every X item moved by dx.
std::string input(const Model& s, double dx) {
  const auto X = [dx](double x) { return num(x + dx); };
  std::ostringstream o;
  o << s.name << "\nmoved by " << num(dx) << "\n* SECTION 1 *\n"
    << s.units << (s.planar ? " 2" : " 3") << " 0 0 " << (s.user_curves ? "1 1 1" : "0 0 0")
    << " 0 0 0 0 0 " << (s.user_curves ? 1 : 0) << " 0 0 0\n";
  o << "* SECTION 2 *\n" << (s.units == 2 ? "3.0 3.0 1.0" : "120.0 120.0 36.0") << '\n';
  o << "* SECTION 3 *\n" << s.loads.size() << " 0 0 0 0\n";
  int c = 0;
  for (const Model::Load& l : s.loads) {
    o << "0 0 0 1 0 100 200\n1.0E-10 " << num(s.pile_tolerance) << " 0.5 0.01\ncase " << ++c << "\n1 0 0 0 0 0 0\n"
      << "2 40 1.0 0 0.0 0.0 " << l.axial_variation << " 0\n0\n25*1\n1\n"
      << num(l.p) << ' ' << num(l.hy) << ' ' << num(l.mz) << ' ' << num(l.hz) << ' ' << num(l.my)
      << ' ' << num(l.mx) << ' ' << X(l.x) << ' ' << num(l.y) << ' ' << num(l.z) << "\n0\n0\n";
  }
  o << "* SECTION 4 *\n0 0 0 0 0\n* SECTION 5 *\n0\n* SECTION 6 *\n" << s.heads.size() << '\n';
  const int curve = s.user_curves ? 1 : 0;
  for (const Head& h : s.heads) {
    if (s.planar)
      o << "2 1 " << h.prop << ' ' << curve << ' ' << curve << ' ' << curve << "\n0.0 1.8 1.0 1.0 1.0\n"
        << X(h.x) << ' ' << num(h.y) << ' ' << num(h.angle) << ' ' << num(h.ground) << '\n';
    else
      o << "2 2 " << h.prop << ' ' << curve << ' ' << curve << ' ' << curve << ' ' << curve
        << " 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
        << X(h.x) << ' ' << num(h.y) << ' ' << num(h.z) << " 30.0 " << num(h.angle) << ' '
        << num(h.ground) << '\n';
  }
  int props = 0;
  for (const Head& h : s.heads) props = std::max(props, h.prop);
  o << "* SECTION 7 *\n" << props << '\n';
  for (int t = 1; t <= props; ++t)
    o << "0 1\n40 " << num(s.length) << ' ' << s.pile_type << "\n0.0 " << num(s.length) << " 1 "
      << num(s.e) << " 0 0\n";
  o << "* SECTION 8 *\n1\n0 0 1\nPIPE\n" << s.section << '\n';
  o << "* SECTION 9 *\n" << s.layers.size() << '\n';
  for (const Layer& l : s.layers)
    o << "0 " << l.code << '\n' << X(l.top) << ' ' << X(l.bottom) << "\n2 9\n" << l.row_top << '\n'
      << l.row_bottom << '\n';
  if (s.user_curves) {
    // Section 11: one set, curves at the ground surface, 10 and 30 m;
    // sections 12 and 13: straight head curves; section 15: one set.
    o << "* SECTION 11 *\n1\n0 3\n"
      << X(0.5) << "\n4\n0 0\n20 0.005\n60 0.05\n80 0.5\n"
      << X(10.0) << "\n4\n0 0\n200 0.005\n500 0.05\n600 0.5\n"
      << X(30.0) << "\n4\n0 0\n400 0.005\n1000 0.05\n1200 0.5\n";
    o << "* SECTION 12 *\n1\n0 2\n-20000.0 -0.2\n40000.0 0.2\n";
    o << "* SECTION 13 *\n1\n0 2\n-5000.0 -1.0\n5000.0 1.0\n";
    o << "* SECTION 15 *\n1\n0 3\n" << X(0.5) << " 0.6 1.0\n" << X(5.0) << " 0.8 1.2\n"
      << X(20.0) << " 1.0 1.0\n";
  }
  return o.str();
}

const char* const PIPE_SI =
    "0.6 0.56 0.0 0.0 0.0 0.0 0.0 0.0\n"
    "8.0E7 0.03644 0.0015344 0.0015344 0.0 245500.0 2356.0 3800.0 0.0 0";
// Tapered from 0.9 m at the head to 0.5 m at the tip: the coefficients of
// the sand and stiff clay criteria take the diameter at their depth.
const char* const TAPERED_SI =
    "0.9 0.86 0.0 0.0 0.0 0.0 0.0 0.0\n"
    "8.0E7 0.0550 0.0068 0.0068 0.0 1.09E6 5000.0 6000.0 0.0 1\n"
    "0.5 0.46 0.0 0.0 0.0 0.0 0.0 0.0\n"
    "8.0E7 0.0302 0.0011 0.0011 0.0 1.76E5 1500.0 2500.0 0.0 0";
const char* const PIPE_IN =
    "24.0 23.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
    "1.12E7 36.91 2549.3 2549.3 0.0 5.71E10 1.381E7 553650.0 0.0 0";

// Every interface lies between nodes (the pile's 40 increments of 0.5 m or
// 12 in from heads at whole or half metres, whole inches): a node on an
// interface takes its layer by the rounding of its X, which a move may
// change.
const Model MODELS[] = {
    {"spatial, driven piles, generated curves, sand over soft clay",
     false, 2, 1, 20.0, TAPERED_SI, 2.0E8,
     {{4, 0.0, 7.3, "9.0 0.0 32.0 16000.0 0.0 0.0 0.0 0.0 0.0", "9.5 0.0 34.0 16000.0 0.0 0.0 0.0 0.0 0.0"},
      {1, 7.3, 40.0, "8.0 30.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0", "8.0 60.0 0.0 0.0 0.0 0.005 0.0 0.0 0.0"}},
     {{0.0, -0.9, -0.9, 90.0, 0.0}, {0.0, 0.9, -0.9, 90.0, 0.0},
      {0.0, -0.9, 0.9, 80.0, 0.0}, {0.0, 0.9, 0.9, 90.0, 0.0}},
     {{2400.0, 150.0, 80.0, 60.0, 0.0, 0.0, -1.0, 0.3, -0.2, 1},
      {-900.0, 100.0, 0.0, 200.0, 0.0, 50.0, 0.0, 0.0, 0.0, 0}}},
    {"spatial, drilled shafts, generated curves, heads 0.8 m above the ground, clay over sand",
     false, 2, 2, 20.0, TAPERED_SI, 2.0E8,
     {{2, 0.8, 5.3, "9.0 40.0 0.0 50000.0 0.0 0.007 0.0 0.0 0.0", "9.0 60.0 0.0 80000.0 0.0 0.005 0.0 0.0 0.0"},
      {4, 5.3, 40.0, "10.0 0.0 33.0 16000.0 0.0 0.0 0.0 0.0 0.0", "10.0 0.0 36.0 20000.0 0.0 0.0 0.0 0.0 0.0"}},
     {{0.0, -1.0, 0.0, 90.0, 0.8}, {0.0, 1.0, 0.0, 85.0, 0.8}, {0.0, 0.0, 1.0, 90.0, 0.8}},
     {{3000.0, 200.0, -100.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1},
      {1500.0, 0.0, 100.0, 80.0, 0.0, 0.0, -2.0, 0.0, 0.0, 0}}},
    {"spatial, heads 0.5 m above a thin top layer over soft clay, API sand, silt, liquefied sand and stiff clay",
     false, 2, 1, 20.0, TAPERED_SI, 2.0E8,
     {{1, 0.0, 1.3, "8.0 20.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0", "8.0 25.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0"},
      {1, 1.3, 3.3, "8.5 30.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0", "8.5 40.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0"},
      {8, 3.3, 6.3, "9.5 0.0 33.0 16000.0 0.0 0.0 0.0 0.0 0.0", "9.5 0.0 35.0 16000.0 0.0 0.0 0.0 0.0 0.0"},
      {7, 6.3, 11.3, "9.0 20.0 30.0 20000.0 0.0 0.01 0.0 0.0 0.0", "9.0 30.0 30.0 20000.0 0.0 0.01 0.0 0.0 0.0"},
      {11, 11.3, 15.7, "9.5 0.0 30.0 0.0 0.0 0.0 0.0 30.0 400.0", "9.5 0.0 30.0 0.0 0.0 0.0 0.0 40.0 500.0"},
      {2, 15.7, 40.0, "9.0 60.0 0.0 80000.0 0.0 0.005 0.0 0.0 0.0", "9.0 90.0 0.0 100000.0 0.0 0.004 0.0 0.0 0.0"}},
     {{-0.5, -0.9, 0.0, 90.0, 0.5}, {-0.5, 0.9, 0.0, 90.0, 0.5}},
     {{1500.0, 300.0, 150.0, 0.0, 0.0, 100.0, -1.0, 0.0, 0.0, 0}}},
    {"spatial, user curves and reduction factors, heads 0.5 m above the ground",
     false, 2, 1, 20.0, PIPE_SI, 2.0E8,
     {{1, 0.5, 30.0, "8.0 20.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0", "8.0 60.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0"}},
     {{0.0, -0.9, -0.9, 90.0, 0.5}, {0.0, 0.9, 0.9, 80.0, 0.5}},
     {{2000.0, 200.0, 100.0, 30.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0}}, true},
    {"planar, driven piles, generated curves, soft clay over sand",
     true, 1, 1, 480.0, PIPE_IN, 2.9E7,
     {{1, 0.0, 151.0, "0.0361 3.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0", "0.0361 6.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0"},
      {4, 151.0, 1200.0, "0.0365 0.0 32.0 60.0 0.0 0.0 0.0 0.0 0.0", "0.0365 0.0 36.0 90.0 0.0 0.0 0.0 0.0 0.0"}},
     {{0.0, -36.0, 0.0, 0.0, 0.0}, {0.0, 36.0, 0.0, 8.0, 0.0}},
     {{300000.0, 30000.0, 0.0, 0.0, 0.0, 500000.0, -24.0, 6.0, 0.0, 1},
      {-60000.0, 20000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0}}, false, 1.0E-9},
    {"planar, drilled shafts, generated curves, heads 30 in above the ground, sand over clay",
     true, 1, 2, 480.0, PIPE_IN, 2.9E7,
     {{4, 30.0, 211.0, "0.0365 0.0 33.0 60.0 0.0 0.0 0.0 0.0 0.0", "0.0365 0.0 35.0 90.0 0.0 0.0 0.0 0.0 0.0"},
      {2, 211.0, 1200.0, "0.0361 8.0 0.0 500.0 0.0 0.007 0.0 0.0 0.0", "0.0361 14.0 0.0 1000.0 0.0 0.005 0.0 0.0 0.0"}},
     {{0.0, -36.0, 0.0, 0.0, 30.0}, {0.0, 36.0, 0.0, -6.0, 30.0}},
     {{400000.0, 25000.0, 0.0, 0.0, 0.0, 0.0, -12.0, 0.0, 0.0, 1}}, false, 1.0E-7},
    {"planar, heads 20 in above a thin top layer over soft clay, API sand, silt, liquefied sand and stiff clay",
     true, 1, 1, 480.0, PIPE_IN, 2.9E7,
     {{1, 0.0, 51.0, "0.0361 3.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0", "0.0361 4.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0"},
      {1, 51.0, 131.0, "0.0361 5.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0", "0.0361 6.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0"},
      {8, 131.0, 251.0, "0.0365 0.0 33.0 60.0 0.0 0.0 0.0 0.0 0.0", "0.0365 0.0 35.0 60.0 0.0 0.0 0.0 0.0 0.0"},
      {7, 251.0, 451.0, "0.0361 3.0 30.0 80.0 0.0 0.01 0.0 0.0 0.0", "0.0361 4.0 30.0 80.0 0.0 0.01 0.0 0.0 0.0"},
      {11, 451.0, 621.0, "0.0365 0.0 30.0 0.0 0.0 0.0 0.0 3.0 100.0", "0.0365 0.0 30.0 0.0 0.0 0.0 0.0 4.0 120.0"},
      {2, 621.0, 1200.0, "0.0361 10.0 0.0 500.0 0.0 0.005 0.0 0.0 0.0", "0.0361 14.0 0.0 1000.0 0.0 0.005 0.0 0.0 0.0"}},
     {{-20.0, -36.0, 0.0, 0.0, 20.0}, {-20.0, 36.0, 0.0, 5.0, 20.0}},
     {{200000.0, 30000.0, 0.0, 0.0, 0.0, 300000.0, -24.0, 0.0, 0.0, 0}}},
    {"planar, user curves and reduction factors, heads 0.5 m above the ground",
     true, 2, 1, 20.0, PIPE_SI, 2.0E8,
     {{1, 0.5, 30.0, "8.0 20.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0", "8.0 60.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0"}},
     {{0.0, -0.9, 0.0, 0.0, 0.5}, {0.0, 0.9, 0.0, 6.0, 0.5}},
     {{1500.0, 150.0, 0.0, 0.0, 0.0, 60.0, -1.0, 0.0, 0.0, 0}}, true},
};

// The moves, in the unit of length of the model.
std::vector<double> moves(const Model& s) {
  const double unit = s.units == 1 ? 1.0 / 0.0254 : 1.0;
  return {0.5 * unit, 4.0 * unit, -2.0 * unit};
}

// a and b agree item by item, each to rel of its own magnitude, or of a
// thousandth of the largest magnitude among the items of its group (values
// of one kind, from groups[g] to groups[g + 1]) where that is larger: a
// value that is zero but for rounding compares with the scale of its
// neighbours. The first item that differs is reported.
void expect_same(const std::vector<double>& a, const std::vector<double>& b, double rel,
                 const std::vector<std::size_t>& groups, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (std::size_t g = 0; g + 1 < groups.size(); ++g) {
    const std::size_t from = groups[g], to = std::min(groups[g + 1], a.size());
    double scale = 0.0;
    for (std::size_t i = from; i < to; ++i) scale = std::max(scale, std::abs(a[i]));
    for (std::size_t i = from; i < to; ++i)
      if (!(std::abs(b[i] - a[i]) <= rel * std::max(std::abs(a[i]), 1e-3 * scale))) {
        ADD_FAILURE() << what << ", item " << i + 1 << ": " << a[i] << " and moved " << b[i];
        return;
      }
  }
}

// The cap's settlement and rotations at the origin.
std::vector<double> cap_movement(const Solution& s, bool planar) {
  if (planar) return {s.disp.at(0), s.disp.at(2)};
  return {s.disp.at(0), s.disp.at(3), s.disp.at(4), s.disp.at(5)};
}

TEST(MovedOrigin, ModelsAndTheirMovedTwinsGiveTheSameResults) {
  constexpr double REL = 2e-7;  // the compact results print 9 digits
  int row = 0;
  for (const Model& s : MODELS) {
    ++row;
    SCOPED_TRACE(s.name);
    // The head lines: displacements, forces, then the axial stiffness.
    const std::vector<std::size_t> head_items =
        s.planar ? std::vector<std::size_t>{0, 3, 6, 7} : std::vector<std::size_t>{0, 6, 12, 13};
    const RunResult base = run_input(input(s, 0.0), "moved-" + std::to_string(row));
    ASSERT_EQ(base.status, 0) << base.run_log;
    ASSERT_EQ(count_of(base.report, "NO CLOSURE"), 0);
    ASSERT_EQ(base.solutions.size(), s.loads.size());
    for (double dx : moves(s)) {
      SCOPED_TRACE("moved by " + num(dx));
      const RunResult twin = run_input(input(s, dx), "moved-" + std::to_string(row) + "-twin");
      ASSERT_EQ(twin.status, 0) << twin.run_log;
      ASSERT_EQ(count_of(twin.report, "NO CLOSURE"), 0);
      ASSERT_EQ(twin.solutions.size(), base.solutions.size());
      for (std::size_t k = 0; k < base.solutions.size(); ++k) {
        const Solution &a = base.solutions[k], &b = twin.solutions[k];
        const std::string where = "case " + std::to_string(k + 1);
        expect_same(cap_movement(a, s.planar), cap_movement(b, s.planar), REL, {0, 1, 9},
                    where + ", cap settlement and rotations");
        ASSERT_EQ(a.piles.size(), s.heads.size()) << where;
        ASSERT_EQ(b.piles.size(), a.piles.size()) << where;
        for (std::size_t p = 0; p < a.piles.size(); ++p) {
          const std::string head = where + ", pile " + std::to_string(p + 1);
          expect_same(a.piles[p].global, b.piles[p].global, REL, head_items, head + ", head (global)");
          expect_same(a.piles[p].local, b.piles[p].local, REL, head_items, head + ", head (local)");
        }
      }
    }
  }
}

}  // namespace
}  // namespace orven::e2e
