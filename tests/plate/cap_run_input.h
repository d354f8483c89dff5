#pragma once
// The input data file of a spatial run on a pile cap in SI units (m, kN):
// the cap (rigid, or a plate of NX x NY elements), one concentrated load per
// load case, vertical steel pipe piles 22 m long, and either straight user
// curves (p-y, load-settlement and torque-rotation: a linear problem) or
// generated curves on sand or soft clay.

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace orven::test {

struct CapPile {
  double y = 0.0, z = 0.0;
  int connect = 2;  // both directions: 1 pinned, 2 fixed
};

// The nine values of a concentrated load in input order: VERT. LOAD X,
// HOR. LOAD Y, MOMENT Z, HOR. LOAD Z, MOMENT Y, MOMENT X, COORD X, Y, Z.
using CapLoad = std::array<double, 9>;

inline CapLoad vertical_load(double p, double y = 0.0, double z = 0.0) {
  return {p, 0, 0, 0, 0, 0, 0, y, z};
}
inline CapLoad lateral_y(double h) { return {0, h, 0, 0, 0, 0, 0, 0, 0}; }
inline CapLoad lateral_z(double h) { return {0, 0, 0, h, 0, 0, 0, 0, 0}; }
inline CapLoad moment_y(double m) { return {0, 0, 0, 0, m, 0, 0, 0, 0}; }
inline CapLoad moment_z(double m) { return {0, 0, m, 0, 0, 0, 0, 0, 0}; }
inline CapLoad torque_x(double m) { return {0, 0, 0, 0, 0, m, 0, 0, 0}; }

enum class CapSoil { straight_curves, sand, soft_clay };

struct CapRunInput {
  int cap_model = 1;  // 0 rigid, 1 plate
  double length = 3.0, width = 3.0, thickness = 0.3;
  int nx = 4, ny = 4;
  double e = 2.5e7, nu = 0.2;
  double dt = 0.5, dtmin = 0.01;
  int cap_iterations = 100;
  CapSoil soil = CapSoil::straight_curves;
  std::vector<CapPile> piles;
  std::vector<CapLoad> cases;

  std::string text() const {
    const bool user = soil == CapSoil::straight_curves;
    std::string s;
    auto line = [&](const std::string& l) { s += l + "\n"; };
    auto num = [](double v) {
      char b[40];
      std::snprintf(b, sizeof b, "%.10E", v);
      return std::string(b);
    };
    line("PLATE CAP TEST");
    line("T2");
    line("SECTION 1 - CONTROL ITEMS");
    line(std::string(" 2 3 0 ") + std::to_string(cap_model) + (user ? " 1 1 1" : " 0 0 0") +
         " 0 0 0 0 0 0 0 0 0");
    line("SECTION 2 - PILE CAP");
    line(" " + num(length) + " " + num(width) + " " + num(thickness));
    if (cap_model > 0)
      line(" 0.0 0.0 " + std::to_string(nx) + " " + std::to_string(ny) + " " + num(e) + " " + num(nu));
    line("SECTION 3 - LOAD CASES");
    line(" " + std::to_string(cases.size()) + " 0 0 0 0");
    for (std::size_t c = 0; c < cases.size(); ++c) {
      line(" 0 0 0 1 1 " + std::to_string(cap_iterations) + " 100");
      line(" 1.0E-7 1.0E-9 " + num(dt) + " " + num(dtmin));
      line("CASE " + std::to_string(c + 1));
      line(" 0 0 0 0 0 0 0");
      line(" 1 10 1.0 0 0.0 0.0 0 0");
      line(" 0");
      line(" 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
      line(" 1");
      std::string l;
      for (double v : cases[c]) l += " " + num(v);
      line(l);
      line(" 0");
      line(" 0");
    }
    line("SECTION 4 - LOAD COMBINATIONS");
    line(" 0 0 0 0 0");
    line("SECTION 5 - DISTRIBUTED LOAD SETS");
    line(" 0");
    line("SECTION 6 - PILE GROUPS");
    line(" " + std::to_string(piles.size()));
    for (const CapPile& p : piles) {
      const std::string c = std::to_string(p.connect);
      line(" " + c + " " + c + (user ? " 1 1 1 1 0 0" : " 1 0 0 0 0 0"));
      line(" 0.0 0.0 1.0 1.0 1.0 1.0 1.0");
      line(" 0.0 " + num(p.y) + " " + num(p.z) + " 0.0 90.0 0.0");
    }
    line("SECTION 7 - PILE PROPERTIES");
    line(" 1");
    line(" 0 1");
    line(" 88 22.0 1");
    line(" 0.0 22.0 1 2.0E8 0 0");
    line("SECTION 8 - CROSS SECTIONS");
    line(" 1");
    line(" 0 0 1");
    line(" 'PIPE 600 x 20'");
    line(" 0.6 0.56 0.0 0.0 0.0 0.0 0.0 0.0");
    line(" 8.0E7 0.03644 0.0015344 0.0015344 0.0 245500.0 2356.0 3800.0 0.0 0");
    line("SECTION 9 - SOIL LAYERS");
    switch (soil) {
      case CapSoil::straight_curves:
        line(" 1");
        line(" 0 5");
        line(" 0.0 100.0");
        line(" 2 9");
        line(" 10.0 0.0 0.0 0.0 0.0 0.0 0.0 50.0 1000.0");
        line(" 10.0 0.0 0.0 0.0 0.0 0.0 0.0 50.0 1000.0");
        break;
      case CapSoil::sand:
        line(" 1");
        line(" 0 4");
        line(" 0.0 30.0");
        line(" 2 9");
        line(" 10.0 0.0 33.0 16000.0 0.0 0.0 0.0 0.0 0.0");
        line(" 10.0 0.0 35.0 16000.0 0.0 0.0 0.0 0.0 0.0");
        break;
      case CapSoil::soft_clay:
        line(" 1");
        line(" 0 1");
        line(" 0.0 30.0");
        line(" 2 9");
        line(" 8.0 20.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0");
        line(" 8.0 60.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0");
        break;
    }
    if (user) {
      // p = 5000 y along the whole pile, 2.0E5 kN per m of settlement, 1.0E5
      // kN m per radian of twist.
      line("SECTION 11 - USER P-Y CURVES");
      line(" 1");
      line(" 0 2");
      for (const char* depth : {" 0.0", " 100.0"}) {
        line(depth);
        line(" 3");
        line(" 0.0 0.0");
        line(" 5.000000E+01 0.01");
        line(" 5.000000E+03 1.0");
      }
      line("SECTION 12 - USER LOAD-SETTLEMENT CURVES");
      line(" 1");
      line(" 0 3");
      line(" -2.000000E+05 -1.0");
      line(" 0.0 0.0");
      line(" 2.000000E+05 1.0");
      line("SECTION 13 - USER TORQUE-ROTATION CURVES");
      line(" 1");
      line(" 0 3");
      line(" -1.000000E+05 -1.0");
      line(" 0.0 0.0");
      line(" 1.000000E+05 1.0");
    }
    return s;
  }
};

// The four piles of a square pattern at (+-a, +-a).
inline std::vector<CapPile> square_piles(double a, int connect = 2) {
  return {{-a, -a, connect}, {a, -a, connect}, {-a, a, connect}, {a, a, connect}};
}

}  // namespace orven::test
