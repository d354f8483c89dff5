#pragma once
// A small example for the soil echo and the generated-curve echo tests: a
// soft clay over a sand, one driven pile ending in the sand and one drilled
// shaft ending in the sand, in English units, set in the input tables and
// the working pile tables as the earlier phases of the echo leave them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/labels.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/curves.h"
#include "core/tables/input_control.h"
#include "core/tables/piles.h"
#include "core/tables/run_state.h"
#include "core/tables/soil.h"
#include "core/tables/soil_input.h"
#include "core/tables/user_curves_input.h"
#include "tests/support/temp_dir.h"

namespace orven::echo_test {

namespace fs = std::filesystem;

using test::read_file;

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// Index of the first line equal to `line` at or after `from`, or -1.
inline int find_line(const std::vector<std::string>& lines, const std::string& line,
                     int from = 0) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[i] == line) return i;
  return -1;
}

inline std::string golden_path(const char* name) {
  return (fs::path(ORVEN_SOURCE_DIR) / "tests" / "run" / "echo" / "fixtures" / name).string();
}

class EchoFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    rec::reset_for_tests();
    for (auto [unit, name] : files()) rec::open(unit, path(name), rec::Access::write);
    units_code = 1;
    analysis_type = 3;
    set_report_units(1);
    shared_consts.pi = 2.0 * std::asin(1.0);
    kpyop = 0;
    py_request_count = 0;
    user_ls_switch = 0;
    user_tr_switch = 0;
    soil_layer_count = 0;
    npiles = 0;
    nprop = 0;
  }
  void TearDown() override { rec::reset_for_tests(); }
  static std::vector<std::pair<int, const char*>> files() {
    return {{REPORT_FILE, "report.txt"},     {RUN_LOG, "run.log"},
            {AXIAL_CURVE_LOG, "curves.log"}, {AXIAL_MARCH_LOG, "march.log"},
            {PLOT_FILE, "plot.txt"}};
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  std::string text(const char* name) {
    rec::close_all();
    return read_file(path(name));
  }

  // Input layer l with its top (row 1) and bottom (row 2) values:
  // unit weight, strength, friction angle, k, Er, E50, RQD, side friction,
  // tip resistance.
  static void input_layer(int l, int code, double top, double bottom, std::vector<double> row1,
                          std::vector<double> row2) {
    if (l > soil_layer_count) soil_layer_count = l;
    SoilLayerInput& x = soil_layer_input(l);
    x.soil_code = code;
    x.top = top;
    x.bottom = bottom;
    x.nrows = 2;
    x.nvalues = 9;
    for (int v = 1; v <= 9; ++v) {
      x.values(v, 1) = row1[v - 1];
      x.values(v, 2) = row2[v - 1];
    }
  }

  static void property(int t, double length, int increments, int type, double diameter,
                       double area, double e, double gj) {
    if (t > nprop) nprop = t;
    PileType& p = pile_types(t);
    p.length = length;
    p.increments = increments;
    p.pile_type = type;
    p.nsect = 1;
    Section& s = section_table(t, 1);
    s = Section{};
    s.to = length;
    s.diam_top = s.diam_bot = diameter;
    s.area_top = s.area_bot = area;
    s.gj_top = s.gj_bot = gj;
    section_eiset(t, 1).e = e;
  }

  static void group(int g, int t, double head, int ls = 0, int tr = 0) {
    if (g > npiles) npiles = g;
    PileGroup& p = pile_table(g);
    p = PileGroup{};
    p.pile_prop = t;
    p.vert = head;
    p.cor_x = head;
    p.ls_curve = ls;
    p.tr_curve = tr;
    p.fact_axial_load = 1.0;
  }

  // The example: a soft clay from 0 to 240 in with zero side friction and
  // tip resistance entered, over a sand from 240 to 720 in with zero side
  // friction at its top and 1.5 psi at its bottom; a driven pipe pile of
  // 480 in (property 1) and a drilled shaft of 300 in (property 2), both
  // ending in the sand.
  static void example() {
    //                  g      c    phi   k     Er   E50    RQD  side  tip
    input_layer(1, 1, 0.0, 240.0, {0.036, 2.0, 0.0, 30.0, 0.0, 0.01, 0.0, 0.0, 0.0},
                {0.038, 3.0, 0.0, 30.0, 0.0, 0.01, 0.0, 0.0, 0.0});
    input_layer(2, 4, 240.0, 720.0, {0.04, 0.0, 30.0, 90.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                {0.04, 0.0, 34.0, 90.0, 0.0, 0.0, 0.0, 1.5, 0.0});
    property(1, 480.0, 24, 1, 24.0, 75.4, 29.0e6, 1.0e10);
    property(2, 300.0, 15, 2, 36.0, 1017.9, 3.6e6, 2.0e11);
    group(1, 1, 0.0);
    group(2, 2, 0.0);
  }

 private:
  test::TempDir dir_{"echo"};  // kept when ORVEN_KEEP_TEST_FILES is set
};

}  // namespace orven::echo_test
