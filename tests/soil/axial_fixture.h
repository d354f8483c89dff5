#pragma once
// Fixture of the axial and torsional curve tests: a temporary directory with
// the files the curve routines write, and helpers that lay out a soil
// profile, pile properties and pile groups directly in the working tables.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/curves.h"
#include "core/tables/input_control.h"
#include "core/tables/piles.h"
#include "core/tables/run_state.h"
#include "core/tables/soil.h"
#include "tests/support/temp_dir.h"

namespace orven::axial_test {

namespace fs = std::filesystem;

using test::read_file;

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// One soil layer's values at its top and bottom, as the working soil curve
// table holds them (friction angle in degrees here, stored in radians).
struct LayerValues {
  double unit_weight = 0.0;
  double strength = 0.0;
  double phi_deg = 0.0;
  double k = 0.0;
  double er = 0.0;
  double e50 = 0.0;
  double rqd = 0.0;
  double side_friction = 0.0;
  double tip_resistance = 0.0;
};

class AxialFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    rec::reset_for_tests();
    for (auto [unit, name] : files()) rec::open(unit, path(name), rec::Access::write);
    units_code = 1;
    analysis_type = 3;
    shared_consts.pi = 2.0 * std::asin(1.0);
    soil_layers.nlayers = 0;
    npiles = 0;
    nprop = 0;
  }
  void TearDown() override { rec::reset_for_tests(); }

  static std::vector<std::pair<int, const char*>> files() {
    return {{REPORT_FILE, "report.txt"},       {RUN_LOG, "run.log"},
            {AXIAL_CURVE_LOG, "curves.log"},   {AXIAL_MARCH_LOG, "march.log"},
            {PLOT_FILE, "plot.txt"}};
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  // Closes every unit and returns the file's text.
  std::string text(const char* name) {
    rec::close_all();
    return read_file(path(name));
  }

  // Appends layer nlayers + 1 from top to bottom with the same values at
  // both ends unless bottom values are given.
  void add_layer(int code, double top, double bottom, const LayerValues& t,
                 const LayerValues* b = nullptr) {
    const int l = ++soil_layers.nlayers;
    layer_soil_code(l) = code;
    soil_layers.layer_top(l) = top;
    soil_layers.layer_bottom(l) = bottom;
    auto& p = soil_curve_table.points;
    for (int row = 1; row <= 2; ++row) {
      const LayerValues& v = row == 1 || b == nullptr ? t : *b;
      const int i = 2 * l - 2 + row;
      p(i, SOIL_CURVE_DEPTH) = row == 1 ? top : bottom;
      p(i, SOIL_CURVE_WEIGHT_DEPTH) = row == 1 ? top : bottom;
      p(i, SOIL_CURVE_UNIT_WEIGHT) = v.unit_weight;
      p(i, SOIL_CURVE_STRENGTH) = v.strength;
      p(i, SOIL_CURVE_PHI) = v.phi_deg * shared_consts.pi / 180.0;
      p(i, SOIL_CURVE_K) = v.k;
      p(i, SOIL_CURVE_ER) = v.er;
      p(i, SOIL_CURVE_E50) = v.e50;
      p(i, SOIL_CURVE_RQD) = v.rqd;
      p(i, SOIL_CURVE_SIDE_FRICTION) = v.side_friction;
      p(i, SOIL_CURVE_TIP_RESISTANCE) = v.tip_resistance;
    }
    soil_curve_table.soil_curve_count = 2 * l;
    soil_curve_table.unit_weight_count = 2 * l;
  }

  // Pile property t of one uniform section.
  void set_property(int t, double length, int increments, int pile_type, double diameter,
                    double area, double e, double gj = 1.0E12) {
    if (t > nprop) nprop = t;
    PileType& p = pile_types(t);
    p.length = length;
    p.increments = increments;
    p.pile_type = pile_type;
    p.nsect = 1;
    Section& s = section_table(t, 1);
    s = Section{};
    s.from = 0.0;
    s.to = length;
    s.diam_top = s.diam_bot = diameter;
    s.area_top = s.area_bot = area;
    s.gj_top = s.gj_bot = gj;
    section_eiset(t, 1).e = e;
  }

  // Pile group g with its head at X = head using property t.
  void set_group(int g, int t, double head, int ls_curve = 0, int tr_curve = 0) {
    if (g > npiles) npiles = g;
    PileGroup& p = pile_table(g);
    p = PileGroup{};
    p.pile_prop = t;
    p.vert = head;
    p.cor_x = head;
    p.ls_curve = ls_curve;
    p.tr_curve = tr_curve;
    p.fact_axial_load = 1.0;
  }

 private:
  test::TempDir dir_{"axial"};  // kept when ORVEN_KEEP_TEST_FILES is set
};

// The ratio t / TMAX of the driven clay t-z shape at a movement in inches,
// read from the shape's table by hand (linear between points, the last
// ratio beyond the last point).
inline double clay_driven_ratio(double z) {
  const double zs[10] = {0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 10.0};
  const double rs[10] = {0, 0.18, 0.38, 0.79, 0.97, 1.0, 0.97, 0.93, 0.93, 0.93};
  for (int i = 1; i < 10; ++i)
    if (z <= zs[i]) return rs[i - 1] + (z - zs[i - 1]) * (rs[i] - rs[i - 1]) / (zs[i] - zs[i - 1]);
  return rs[9];
}

// The nine tip movements of the march in inches.
inline constexpr double TIP_MOVES_IN[9] = {0.0001, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0, 2.0};

}  // namespace orven::axial_test
