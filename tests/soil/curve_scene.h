#pragma once
// A scene for the printed curves and the curve export, laid out directly in
// the working tables (as the input echo would leave them), on the soil
// fixture's report, plot and run-log files plus the curve data file.
//
//   soil (English units):
//     layer 1: X 0 .. 30, soft clay (code 1): c 10, gamma 0.06, e50 0.02,
//              input side friction 2.0, tip resistance 50.0
//     layer 2: X 30 .. 60, stiff clay without free water (code 3): c 20,
//              gamma 0.06, e50 0.01, side friction 4.0, tip resistance 80.0
//   property 1: length 20, driven, one section: DIAM 1.0, AREA 0.785
//   property 2: length 40, driven, one section: DIAM 2.0, AREA 3.14
//   group 1: property 1, head X 0 (CorY 1, CorZ 2), GROUND 0, ALPHA 0, BETA 90 deg
//   group 2: property 2, head X 2 (CorY 5, CorZ -3), GROUND 6, ALPHA 0.3, BETA 1.2 rad
//   group 3: property 1, head X 0, GROUND 19 (only the tip reaches the soil)
//   export: NSTA 4, first list 0, 0.05, 0.1, 0.5, 1.0 (switch 1)

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/labels.h"
#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "soil/py_clay.h"
#include "soil/py_liquefied_sand.h"
#include "soil/py_silt.h"
#include "soil/py_weak_rock.h"
#include "tests/soil/soil_fixture.h"

namespace orven::curvetest {

struct LayerSetup {
  double top, bottom;
  int code;
  double c, gamma, e50, side, tip, k, phi_rad;
};

class CurveScene : public soiltest::SoilScene {
 protected:
  void SetUp() override {
    SoilScene::SetUp();
    set_report_units(1);
    reset_py_clay_state();
    reset_py_liquefied_sand_state();
    reset_py_weak_rock_state();
    reset_py_silt_state();
    analysis_type = 3;
    units_code = 1;
    kpyop = 1;
    kflag = 0;
    curve_group = 0;
    user_py_flag = 0;
    user_py_set_count = 0;
    depth_rf_switch = 0;
    soil_move_count = 0;
    cap_passive_option = 0;
    cap_thickness = 3.0;
    cap_width = 10.0;
    run_options_state.static_switch = 1;
    run_options_state.cycles = 1.0;
    shared_consts.pi = 2.0 * std::asin(1.0);
    shared_consts.small_deflection = 1.0E-14;
    shared_consts.small_depth_tol = 1.0E-6;
    shared_consts.coincident_depth_tol = 1.0E-5;
    py_request_count = 0;

    soil({{0.0, 30.0, 1, 10.0, 0.06, 0.02, 2.0, 50.0, 100.0, 0.0},
          {30.0, 60.0, 3, 20.0, 0.06, 0.01, 4.0, 80.0, 500.0, 0.0}});
    property(1, 20.0, 1.0, 0.785);
    property(2, 40.0, 2.0, 3.14);
    npiles = 0;
    group(1, 1, 0.0, 1.0, 2.0, 0.0, 0.0, std::asin(1.0));
    group(2, 2, 2.0, 5.0, -3.0, 6.0, 0.3, 1.2);
    group(3, 1, 0.0, 0.0, 0.0, 19.0, 0.0, std::asin(1.0));

    curve_export_switch = 1;
    unformatted_export_switch = 0;
    tz_export_points = 19;
    nsta = 4;
    export_list1_switch = 1;
    export_y_count = 5;
    const double ys[5] = {0.0, 0.05, 0.1, 0.5, 1.0};
    for (int i = 1; i <= 5; ++i) export_y_values(i) = ys[i - 1];
  }

  // The words that would make later runs in this process print or export.
  void TearDown() override {
    curve_export_switch = 0;
    kpyop = 0;
    py_request_count = 0;
    curve_mode = 0;
    curve_store_mode = 0;
    SoilScene::TearDown();
  }

  template <size_t N>
  void soil(const LayerSetup (&layers)[N]) {
    soiltest::clear(soil_curve_table);
    auto& t = soil_curve_table.points;
    int L = 0;
    for (const LayerSetup& s : layers) {
      ++L;
      soil_layers.layer_top(L) = s.top;
      soil_layers.layer_bottom(L) = s.bottom;
      layer_soil_code(L) = s.code;
      for (int r = 0; r < 2; ++r) {
        const int i = 2 * L - 1 + r;
        t(i, SOIL_CURVE_DEPTH) = t(i, SOIL_CURVE_WEIGHT_DEPTH) = r == 0 ? s.top : s.bottom;
        t(i, SOIL_CURVE_STRENGTH) = s.c;
        t(i, SOIL_CURVE_UNIT_WEIGHT) = s.gamma;
        t(i, SOIL_CURVE_E50) = s.e50;
        t(i, SOIL_CURVE_SIDE_FRICTION) = s.side;
        t(i, SOIL_CURVE_TIP_RESISTANCE) = s.tip;
        t(i, SOIL_CURVE_K) = s.k;
        t(i, SOIL_CURVE_PHI) = s.phi_rad;
      }
    }
    soil_layers.nlayers = L;
    soil_layer_count = L;
    soil_curve_table.soil_curve_count = soil_curve_table.unit_weight_count = 2 * L;
    soiltest::clear(eq_depth_table);
  }

  // Property t of one uniform section, driven unless pile_type says 2.
  void property(int t, double length, double d, double area, int pile_type = 1) {
    if (t > nprop) nprop = t;
    PileType& p = pile_types(t);
    soiltest::clear(p);
    p.length = length;
    p.increments = 10;
    p.nsect = 1;
    p.pile_type = pile_type;
    for (int s = 1; s <= 2; ++s) soiltest::clear(section_table(t, s));
    Section& s = section_table(t, 1);
    s.from = 0.0;
    s.to = length;
    s.diam_top = s.diam_bot = d;
    s.area_top = s.area_bot = area;
    s.iz_top = s.iz_bot = 0.05 * d;
    s.iy_top = s.iy_bot = 0.04 * d;
    s.gj_top = s.gj_bot = 500.0 * d;
    section_eiset(t, 1) = {0, 0, 1, 3.0E7};
  }

  // Group g on property t with its head at X = head (CorY, CorZ), its
  // ground `ground` below the head and its angles in radians; nodes laid
  // out as the node layout would.
  void group(int g, int t, double head, double cor_y, double cor_z, double ground, double alpha,
             double beta) {
    if (g > npiles) npiles = g;
    PileGroup& p = pile_table(g);
    soiltest::clear(p);
    p.pile_prop = t;
    p.vert = p.cor_x = head;
    p.hor = p.cor_y = cor_y;
    p.cor_z = cor_z;
    p.ground = ground;
    p.alpha = alpha;
    p.beta = beta;
    p.slope = alpha;
    p.no_of_pile = 1.0;
    group_rf.pm(g) = group_rf.ym(g) = 1.0;
    const PileType& pt = pile_types(t);
    const double h = pt.length / pt.increments;
    node_coords(g, 1) = head;
    for (int j = 2; j <= pt.increments + 1; ++j) node_coords(g, j) = node_coords(g, j - 1) + h;
  }

  // Opens the curve data file in the form of unformatted_export_switch.
  void open_curve_file(const char* name = "curves.dat") {
    curve_path_ = (dir_ / name).string();
    ASSERT_TRUE(rec::open(CURVE_EXPORT_FILE, curve_path_, rec::Access::write,
                          unformatted_export_switch == 0 ? rec::Form::formatted
                                                         : rec::Form::unformatted));
  }
  std::string curve_file() {
    rec::close(CURVE_EXPORT_FILE);
    return test::read_file(curve_path_);
  }

  std::string curve_path_;
};

// The static soft-clay resistance of the scene's layer 1 at depth x below
// the ground, diameter D and deflection y, from the criterion's formulas:
// pu = min(3 + gamma x / c + 0.5 x / D, 9) c D, y50 = 2.5 e50 D,
// p = 0.5 pu (y / y50)^(1/3) up to 8 y50, pu beyond.
inline double soft_clay_p(double x, double D, double y, double c = 10.0, double gamma = 0.06,
                          double e50 = 0.02) {
  const double np = std::min(3.0 + gamma * x / c + 0.5 * x / D, 9.0);
  const double pu = np * c * D;
  const double y50 = 2.5 * e50 * D;
  if (y <= 0.0) return 0.0;
  if (y > 8.0 * y50) return pu;
  return 0.5 * pu * std::cbrt(y / y50);
}

inline ::testing::AssertionResult near_rel(double actual, double expected, double rel) {
  const double tol = rel * std::max(std::fabs(expected), 1e-12);
  if (std::fabs(actual - expected) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "actual " << actual << " expected " << expected;
}

}  // namespace orven::curvetest
