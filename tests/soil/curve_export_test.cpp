// The curve data file: its block structure and record counts in both forms
// (gfortran reads the unformatted file back and writes it in the formatted
// layouts, which must give the formatted file byte for byte), the symmetry
// of every spring, interior stations as the sum of their two half-curves
// (the soft-clay and t-z formulas worked by hand), the q-w curve only on the
// push side of the tip station, and the faults the export mends.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/tables/tables.h"
#include "soil/curve_export.h"
#include "tests/soil/curve_file_reader.h"
#include "tests/soil/curve_scene.h"
#include "tests/support/gfortran_oracle.h"

namespace orven::curvetest {
namespace {

class CurveExport : public CurveScene {
 protected:
  // Writes the whole file as the curve phase does and returns its content.
  std::string export_all(int status_on_entry = 0) {
    open_curve_file(unformatted_export_switch == 0 ? "curves.dat" : "curves.bin");
    status_ = status_on_entry;
    kpyop = 1;
    curve_store_mode = 1;
    write_curve_file_header();
    for (int g = 1; g <= npiles; ++g) {
      int group = g;
      export_pile_profile(group, status_);
      export_py_curves(group, status_);
      export_tz_curves(group, status_);
      if (analysis_type != 2) export_tq_curves(group, status_);
    }
    return curve_file();
  }

  CurveFile export_unformatted(int status_on_entry = 0) {
    unformatted_export_switch = 1;
    const CurveFile f = read_unformatted(export_all(status_on_entry));
    EXPECT_TRUE(f.complete);
    return f;
  }

  int status_ = 0;
};

// gfortran reads the unformatted file with plain sequential READs and
// writes the formatted layouts: the same bytes as the formatted file.
TEST_F(CurveExport, BothFormsCarryTheSameRecords) {
  ORVEN_REQUIRE_GFORTRAN();
  unformatted_export_switch = 0;
  const std::string text = export_all();
  // A second export of the same scene starts from the same shared words.
  SetUp();
  unformatted_export_switch = 1;
  const std::string bytes = export_all();
  const test::FortranRun run =
      test::run_fortran(fortran_unformatted_to_formatted(), {{"curves.bin", bytes}});
  ASSERT_TRUE(run.compiled) << run.log;
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.out, text);

  const CurveFile f = read_formatted(text);
  const CurveFile u = read_unformatted(bytes);
  EXPECT_TRUE(f.complete);
  EXPECT_TRUE(u.complete);
  ASSERT_EQ(f.groups.size(), u.groups.size());
  for (size_t g = 0; g < f.groups.size(); ++g)
    for (size_t b = 0; b < 3; ++b)
      for (size_t i = 0; i < 5; ++i) {
        const Station& a = f.groups[g].blocks[b].stations[i];
        const Station& c = u.groups[g].blocks[b].stations[i];
        EXPECT_EQ(a.header, c.header);
        ASSERT_EQ(a.points.size(), c.points.size());
        for (size_t k = 0; k < a.points.size(); ++k)
          EXPECT_TRUE(near_rel(a.points[k].p, c.points[k].p, 1e-7));
      }
}

TEST_F(CurveExport, BlockKindsAndRecordCounts) {
  const CurveFile f = export_unformatted();
  EXPECT_EQ(f.npiles, 3);
  EXPECT_EQ(f.analysis_type, 3);
  EXPECT_EQ(f.units, 1);
  ASSERT_EQ(f.groups.size(), 3u);
  const double heads[3] = {0.0, 2.0, 0.0}, lengths[3] = {20.0, 40.0, 20.0};
  for (int g = 1; g <= 3; ++g) {
    SCOPED_TRACE("group " + std::to_string(g));
    const Group& gr = f.groups[g - 1];
    EXPECT_EQ(gr.profile.g, g);
    EXPECT_EQ(gr.profile.nsta, 4);
    EXPECT_EQ(gr.profile.kind, 0);
    EXPECT_EQ(gr.profile.length, lengths[g - 1]);
    const double dz = lengths[g - 1] / 4;
    for (int i = 1; i <= 4; ++i) {
      const Interval& it = gr.profile.intervals[i - 1];
      EXPECT_EQ(it.i, i);
      EXPECT_DOUBLE_EQ(it.xm, heads[g - 1] + (i - 0.5) * dz);
      EXPECT_DOUBLE_EQ(it.section[0], g == 2 ? 2.0 : 1.0);    // DIAM
      EXPECT_DOUBLE_EQ(it.section[1], g == 2 ? 3.14 : 0.785); // AREA
      EXPECT_DOUBLE_EQ(it.section[4], 3.0E7);                 // E
    }
    ASSERT_EQ(gr.blocks.size(), 3u);
    for (int b = 0; b < 3; ++b) {
      const Block& bl = gr.blocks[b];
      EXPECT_EQ(bl.g, g);
      EXPECT_EQ(bl.kind, b + 1);
      EXPECT_EQ(bl.count, 5);
      double x = heads[g - 1];
      for (int i = 1; i <= 5; ++i, x += dz) {
        const Station& s = bl.stations[i - 1];
        EXPECT_EQ(s.i, i);
        EXPECT_EQ(s.x, x);
        if (s.header[0] == 1) {
          EXPECT_EQ(static_cast<int>(s.points.size()), b == 0 ? 9 : 19);
        } else {
          EXPECT_TRUE(s.points.empty());
        }
        if (!s.points.empty()) expect_symmetric(s, b == 1 && i == 5,
                           "block " + std::to_string(b + 1) + " station " + std::to_string(i));
      }
    }
  }
  // ALPHA 0, BETA 90 degrees: the axes of the pile are the global axes.
  const auto& rows = f.groups[0].profile.rows;
  const double unit[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(rows[r][c], unit[r][c], 1e-15);
  EXPECT_EQ(f.groups[1].profile.head, (std::vector<double>{2.0, 5.0, -3.0}));

  // Curve headers: (flag, records, soil code). Group 2's first midpoint (7)
  // lies above its ground (8); its last one (37) in the stiff clay below 30.
  const auto header = [&](int g, int b, int i) { return f.groups[g - 1].blocks[b].stations[i - 1].header; };
  EXPECT_EQ(header(2, 0, 1), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(header(2, 0, 2), (std::vector<int>{1, 9, 1}));
  EXPECT_EQ(header(2, 0, 4), (std::vector<int>{1, 9, 3}));
  EXPECT_EQ(header(2, 0, 5), (std::vector<int>{1, 9, 3}));
  EXPECT_EQ(header(2, 1, 1), (std::vector<int>{0, 0}));
  EXPECT_EQ(header(2, 1, 2), (std::vector<int>{1, 19}));
  EXPECT_EQ(header(2, 2, 1), (std::vector<int>{0, 0}));
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(header(3, 0, i)[0], 0);
    EXPECT_EQ(header(3, 1, i), (std::vector<int>{0, 0}));
  }
  EXPECT_EQ(status_, 0);
}

// p-y springs of group 1 (all in the soft clay, D = 1, dz = 5): station 1
// is the lower half of interval 1, station i the sum of the halves of
// intervals i - 1 and i, the tip station the half of interval 4; each half
// is the soft-clay p at the interval's midpoint times dz / 2.
TEST_F(CurveExport, PyStationsAreTheSumsOfTheirHalves) {
  const CurveFile f = export_unformatted();
  const Block& py = f.groups[0].blocks[0];
  const double ys[5] = {0.0, 0.05, 0.1, 0.5, 1.0};
  const auto half = [&](int interval, double y) {
    const double xm = (interval - 0.5) * 5.0;
    return soft_clay_p(xm, 1.0, y) * 5.0 * 0.5;
  };
  for (int i = 1; i <= 5; ++i) {
    const auto push = push_side(py.stations[i - 1]);
    ASSERT_EQ(push.size(), 5u);
    for (int j = 0; j < 5; ++j) {
      const double y = ys[j];
      double expected = 0.0;
      if (i >= 2) expected += half(i - 1, y);
      if (i <= 4) expected += half(i, y);
      EXPECT_EQ(push[j].y, y);
      EXPECT_TRUE(near_rel(push[j].p, expected, 1e-6)) << "station " << i << " y " << y;
    }
  }
  // Group 2's fourth station joins a soft-clay half (midpoint 27) and a
  // stiff-clay half (37) on one grid of five points.
  const Station& s = f.groups[1].blocks[0].stations[3];
  EXPECT_EQ(push_side(s).size(), 5u);
  // Group 3 stands in the air down to 1 above its tip: no spring above the
  // tip, and the tip station carries the zero half of the last interval.
  for (const Point& pt : f.groups[2].blocks[0].stations[4].points) EXPECT_EQ(pt.p, 0.0);
}

// t-z springs of group 1: input side friction 2.0 with the driven clay
// shape, each half t x 0.5 x (D x 3.1415927 x dz); the tip station adds
// the tip's q-w curve (cohesive tip: a parabola through w50 = 2 D e50 = 0.04
// reaching QMAX = 50 x 0.785 at 4 w50 = 0.16) on its push side only.
TEST_F(CurveExport, TzStationsAndTheTipOnThePushSide) {
  const CurveFile f = export_unformatted();
  const Block& tz = f.groups[0].blocks[1];
  const float z_in[10] = {0.0f, 0.01f, 0.02f, 0.04f, 0.06f, 0.08f, 0.12f, 0.16f, 0.5f, 10.0f};
  const float ratio[10] = {0.0f, 0.18f, 0.38f, 0.79f, 0.97f, 1.0f, 0.97f, 0.93f, 0.93f, 0.93f};
  const double scale = 1.0 * sp(3.1415927f) * 5.0;
  const double qmax = 50.0 * 0.785;
  const double K = 0.5 * qmax / std::sqrt(0.04);
  // The parabola's points w = 0.02 k, k = 0 .. 8, linear between them.
  const auto qtip = [&](double z) {
    if (z >= 0.16) return qmax;
    const int k = static_cast<int>(z / 0.02);
    const double w0 = 0.02 * k, w1 = 0.02 * (k + 1);
    const double q0 = K * std::sqrt(w0), q1 = K * std::sqrt(w1);
    return q0 + (z - w0) * (q1 - q0) / (w1 - w0);
  };
  for (int i = 1; i <= 5; ++i) {
    const Station& s = tz.stations[i - 1];
    ASSERT_EQ(s.header, (std::vector<int>{1, 19}));
    const auto push = push_side(s);
    const int halves = (i == 1 || i == 5) ? 1 : 2;
    for (int j = 0; j < 10; ++j) {
      const double side = halves * sp(ratio[j]) * 2.0 * 0.5 * scale;
      EXPECT_TRUE(near_rel(push[j].y, sp(z_in[j]), 1e-15));
      const double expected = i == 5 ? side + qtip(sp(z_in[j])) : side;
      EXPECT_TRUE(near_rel(push[j].p, expected, 1e-6)) << "station " << i << " point " << j + 1;
      // The pull side mirrors the side resistance alone.
      EXPECT_TRUE(near_rel(s.points[9 - j].p, -side, 1e-12)) << "station " << i;
    }
  }
  EXPECT_TRUE(near_rel(push_side(tz.stations[4])[9].p - push_side(tz.stations[4])[0].p,
                       sp(0.93f) * 2.0 * 0.5 * scale + qmax, 1e-9));

  // The torsional block: twist z / (D / 2), torque t x 0.5 x scale x D / 2.
  const Block& tq = f.groups[0].blocks[2];
  for (int i = 1; i <= 5; ++i) {
    const auto push = push_side(tq.stations[i - 1]);
    const int halves = (i == 1 || i == 5) ? 1 : 2;
    for (int j = 0; j < 10; ++j) {
      EXPECT_TRUE(near_rel(push[j].y, sp(z_in[j]) / 0.5, 1e-15));
      EXPECT_TRUE(near_rel(push[j].p, halves * sp(ratio[j]) * 2.0 * 0.5 * scale * 0.5, 1e-9));
    }
  }
  // The stored pi of the t-z records stays for what follows.
  EXPECT_EQ(shared_consts.pi, sp(3.1415927f));
}

// Group 3's midpoints all lie above its ground, only the point half an
// interval below the tip is in the soil: the tip station writes group 3's
// own tip curve (QMAX 50 x 0.785, not group 2's 80 x 3.14), on its own
// movements, with no pull resistance.
TEST_F(CurveExport, TipCurveOfTheStationThatWritesIt) {
  const CurveFile f = export_unformatted();
  const Station& tip = f.groups[2].blocks[1].stations[4];
  ASSERT_EQ(tip.header, (std::vector<int>{1, 19}));
  const auto push = push_side(tip);
  EXPECT_TRUE(near_rel(push[9].p, 50.0 * 0.785, 1e-12));
  EXPECT_TRUE(near_rel(push[8].y, 4.0 * 0.04, 1e-9));  // 4 w50 with D_tip 1.0
  for (int j = 0; j < 9; ++j) EXPECT_EQ(tip.points[j].p, 0.0);
  EXPECT_GT(push[1].p, 0.0);
  // Group 2's tip (in the stiff clay): its own QMAX on top of its last half.
  const Station& tip2 = f.groups[1].blocks[1].stations[4];
  const auto push2 = push_side(tip2);
  EXPECT_TRUE(near_rel(push2[9].p - (-tip2.points[0].p), 80.0 * 3.14, 1e-9));
}

// A pile whose head stands above the coordinate origin (head X -30, ground
// 5 below it, tip at X -10): the tip station carries the lower half of the
// last interval (midpoint 12.5 below the ground) like any pile, although
// its coordinate is negative.
TEST_F(CurveExport, TipStationOfAPileAboveTheOrigin) {
  soil({{-40.0, 30.0, 1, 10.0, 0.06, 0.02, 2.0, 50.0, 100.0, 0.0}});
  npiles = 0;
  group(1, 1, -30.0, 0.0, 0.0, 5.0, 0.0, std::asin(1.0));
  const CurveFile f = export_unformatted();
  const Block& py = f.groups[0].blocks[0];
  EXPECT_EQ(py.stations[0].header, (std::vector<int>{0, 0, 1}));
  const Station& tip = py.stations[4];
  EXPECT_EQ(tip.x, -10.0);
  ASSERT_EQ(tip.header, (std::vector<int>{1, 9, 1}));
  const double ys[5] = {0.0, 0.05, 0.1, 0.5, 1.0};
  const auto push = push_side(tip);
  for (int j = 0; j < 5; ++j)
    EXPECT_TRUE(near_rel(push[j].p, soft_clay_p(12.5, 1.0, ys[j]) * 2.5, 1e-6)) << j;
}

// Two half-curves on different grids (the default points of the soft clay
// at midpoint 12 and of the stiff clay at midpoint 32 of group 2, NSTA 2):
// the interior station takes the grid of the half that ends at the smaller
// y and adds the other half interpolated on its segments. Station 1 is the
// upper half alone and the tip station the lower one.
TEST_F(CurveExport, InteriorStationOnTheGridOfTheShorterHalf) {
  nsta = 2;
  export_list1_switch = 0;
  const CurveFile f = export_unformatted();
  const auto& st = f.groups[1].blocks[0].stations;
  const auto upper = push_side(st[0]), lower = push_side(st[2]), both = push_side(st[1]);
  ASSERT_EQ(upper.size(), 17u);
  ASSERT_EQ(lower.size(), 17u);
  ASSERT_NE(upper.back().y, lower.back().y);
  const bool upper_grid = lower.back().y > upper.back().y;
  const auto& grid = upper_grid ? upper : lower;
  const auto& other = upper_grid ? lower : upper;
  const auto at = [&](double y) {
    size_t m = other.size() - 1;
    for (size_t k = 1; k < other.size(); ++k)
      if (other[k].y >= y) {
        m = k;
        break;
      }
    const Point& a = other[m - 1];
    const Point& b = other[m];
    return a.p + (y - a.y) * (b.p - a.p) / (b.y - a.y);
  };
  for (size_t j = 0; j < 17; ++j) {
    EXPECT_EQ(both[j].y, grid[j].y) << j;
    EXPECT_TRUE(near_rel(both[j].p, grid[j].p + at(grid[j].y), 1e-12)) << j;
  }
}

// The export list is used only when it was read in this run (switch 1);
// a switch of 2 reads no values, and the curves take the 17 default points.
TEST_F(CurveExport, StaleExportValuesAreNotUsed) {
  export_list1_switch = 2;
  const CurveFile f = export_unformatted();
  for (const Group& g : f.groups)
    for (const Station& s : g.blocks[0].stations)
      if (s.header[0] == 1) {
        EXPECT_EQ(s.header[1], 33);
      }
  // One deflection: curves of one point, merged as constants.
  SetUp();
  export_y_count = 1;
  export_y_values(1) = 0.1;
  const CurveFile one = export_unformatted();
  const Station& s2 = one.groups[0].blocks[0].stations[1];
  ASSERT_EQ(s2.points.size(), 1u);
  EXPECT_TRUE(near_rel(s2.points[0].p,
                       (soft_clay_p(2.5, 1.0, 0.1) + soft_clay_p(7.5, 1.0, 0.1)) * 2.5, 1e-6));
}

// A lookup beyond the soil (the side friction at midpoint 37 when the soil
// ends at 35) ends the t-z block of group 2 from that station on, and the
// code in the word ends every later block at its first station in the
// soil; every block still holds what its headers announce.
TEST_F(CurveExport, FaultEndsBlocksReadably) {
  soil({{0.0, 30.0, 1, 10.0, 0.06, 0.02, 2.0, 50.0, 100.0, 0.0},
        {30.0, 35.0, 3, 20.0, 0.06, 0.01, 4.0, 80.0, 500.0, 0.0}});
  const CurveFile f = export_unformatted();
  EXPECT_EQ(status_, 25);
  const Block& tz2 = f.groups[1].blocks[1];
  EXPECT_EQ(tz2.stations[2].header, (std::vector<int>{1, 19}));
  EXPECT_EQ(tz2.stations[3].header, (std::vector<int>{0, 0}));
  EXPECT_EQ(tz2.stations[4].header, (std::vector<int>{0, 0}));
  for (const Station& s : f.groups[1].blocks[2].stations) EXPECT_EQ(s.header, (std::vector<int>{0, 0}));
  for (const Station& s : f.groups[2].blocks[1].stations) EXPECT_EQ(s.header, (std::vector<int>{0, 0}));

  // A code already in the word: no t-z or torsion station has a curve.
  SetUp();
  const CurveFile g = export_unformatted(23);
  EXPECT_EQ(status_, 23);
  for (const Group& gr : g.groups)
    for (int b = 1; b <= 2; ++b)
      for (const Station& s : gr.blocks[b].stations) EXPECT_EQ(s.header[0], 0);
}

// A driven pile whose clay tip has no E50: the tip curve stores 32 with its
// warning on the report and the run log; the side springs above the tip are
// all written, the tip station gets (0, 0), and the code then ends the
// torsional block at its first station.
TEST_F(CurveExport, TipCurveFaultEndsTheTipStation) {
  soil({{0.0, 19.0, 1, 10.0, 0.06, 0.02, 2.0, 50.0, 100.0, 0.0},
        {19.0, 60.0, 1, 10.0, 0.06, 0.0, 2.0, 50.0, 100.0, 0.0}});
  npiles = 0;
  group(1, 1, 0.0, 0.0, 0.0, 0.0, 0.0, std::asin(1.0));
  const CurveFile f = export_unformatted();
  EXPECT_EQ(status_, 32);
  const std::string warning = "THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE";
  EXPECT_NE(report().find(warning), std::string::npos);
  EXPECT_NE(run_log().find(warning), std::string::npos);
  const auto& tz = f.groups[0].blocks[1].stations;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tz[i].header, (std::vector<int>{1, 19})) << i;
    EXPECT_GT(push_side(tz[i]).back().p, 0.0) << i;
  }
  EXPECT_EQ(tz[4].header, (std::vector<int>{0, 0}));
  for (const Station& st : f.groups[0].blocks[2].stations) EXPECT_EQ(st.header, (std::vector<int>{0, 0}));
}

// A drilled shaft whose lower half stands in a layer of user p-y curves at a
// friction angle of exactly 1 degree, where no t-z shape applies: those
// intervals add no side resistance, so the station below the last shaped
// interval carries that interval's half alone, the next one nothing, and
// the tip station the tip's own q-w curve (push side only).
TEST_F(CurveExport, IntervalsWithoutAShapeAddNothing) {
  const double one_degree = sp(3.1416f) / 180.0;
  ASSERT_EQ(one_degree * 180.0 / sp(3.1416f), 1.0);
  soil({{0.0, 10.0, 1, 10.0, 0.06, 0.02, 2.0, 50.0, 100.0, 0.0},
        {10.0, 30.0, 5, 10.0, 0.06, 0.02, 2.0, 50.0, 100.0, one_degree}});
  property(1, 20.0, 1.0, 0.785, 2);
  npiles = 0;
  group(1, 1, 0.0, 0.0, 0.0, 0.0, 0.0, std::asin(1.0));
  // One user set over the whole layer (its curves are not exported).
  user_py_flag = 1;
  user_py_set_count = 1;
  pile_table(1).py_curve = -1;
  input_py_curves.nc(1) = 2;
  for (int c = 1; c <= 2; ++c) {
    input_py_curves.d(1, c) = c == 1 ? 0.0 : 40.0;
    input_py_curves.n(1, c) = 2;
    input_py_curves.y(1, c, 1) = input_py_curves.p(1, c, 1) = 0.0;
    input_py_curves.y(1, c, 2) = 1.0;
    input_py_curves.p(1, c, 2) = 10.0;
  }
  const CurveFile f = export_unformatted();
  for (int b = 1; b <= 2; ++b) {
    SCOPED_TRACE(b == 1 ? "t-z" : "torsion");
    const auto& st = f.groups[0].blocks[b].stations;
    for (const Station& s : st) ASSERT_EQ(s.header, (std::vector<int>{1, 19}));
    // Midpoints 2.5 and 7.5 in the clay: two equal halves H.
    const auto h = push_side(st[0]);
    EXPECT_GT(h[9].p, 0.0);
    for (int j = 0; j < 10; ++j) {
      EXPECT_TRUE(near_rel(push_side(st[1])[j].p, 2.0 * h[j].p, 1e-12)) << j;
      EXPECT_EQ(push_side(st[2])[j].y, h[j].y) << j;
      EXPECT_TRUE(near_rel(push_side(st[2])[j].p, h[j].p, 1e-12)) << j;
      EXPECT_EQ(push_side(st[3])[j].p, 0.0) << j;
    }
    for (int j = 0; j < 9; ++j) EXPECT_EQ(st[4].points[j].p, 0.0) << j;
  }
  // The tip station of the t-z block: the q-w curve on its own movements.
  const auto tip = push_side(f.groups[0].blocks[1].stations[4]);
  for (int j = 1; j < 10; ++j) EXPECT_GE(tip[j].y, tip[j - 1].y) << j;
  EXPECT_GT(tip[9].p, 0.0);
  EXPECT_EQ(status_, 0);
}

// A drilled shaft in sand without input side friction: the estimate
// beta x gamma x x measures its depth in feet from coordinate 0, not from
// the head. At the midpoint 1200 (zf = 100) beta = 1.5 - 0.135 x 10 = 0.15,
// raised to 0.25, so the station's spring is that of an input friction of
// 0.25 x 0.06 x 1200 = 18 (measured from the head at 600, beta would be
// 0.545).
TEST_F(CurveExport, DrilledSandEstimateFromCoordinateZero) {
  const auto station_of = [&](double side) {
    SetUp();
    soil({{0.0, 3000.0, 4, 0.0, 0.06, 0.0, side, 50.0, 100.0, 0.5236}});
    property(1, 1200.0, 1.0, 0.785, 2);
    npiles = 0;
    group(1, 1, 600.0, 0.0, 0.0, 0.0, 0.0, std::asin(1.0));
    nsta = 1;
    const CurveFile f = export_unformatted();
    EXPECT_EQ(status_, 0);
    return f.groups[0].blocks[1].stations[0];
  };
  const Station estimated = station_of(0.0);
  const Station given = station_of(0.25 * 0.06 * 1200.0);
  ASSERT_EQ(estimated.points.size(), 19u);
  ASSERT_EQ(given.points.size(), 19u);
  EXPECT_GT(given.points[18].p, 0.0);
  for (int k = 0; k < 19; ++k) {
    EXPECT_EQ(estimated.points[k].y, given.points[k].y) << k;
    EXPECT_TRUE(near_rel(estimated.points[k].p, given.points[k].p, 1e-12)) << k;
  }
}

// A midpoint exactly at a layer bottom (group 1's second midpoint, 7.5)
// belongs to the layer below, a sand: the p-y header names the sand's code
// and the t-z station below it takes the grid of the sand's half-curve
// (last movement 2.5), which ends before the clay's (10.0).
TEST_F(CurveExport, MidpointAtALayerBottomTakesTheLayerBelow) {
  soil({{0.0, 7.5, 1, 10.0, 0.06, 0.02, 2.0, 50.0, 100.0, 0.0},
        {7.5, 60.0, 4, 0.0, 0.06, 0.0, 4.0, 80.0, 100.0, 0.6}});
  npiles = 0;
  group(1, 1, 0.0, 0.0, 0.0, 0.0, 0.0, std::asin(1.0));
  const CurveFile f = export_unformatted();
  EXPECT_EQ(status_, 0);
  const auto& py = f.groups[0].blocks[0].stations;
  EXPECT_EQ(py[0].header, (std::vector<int>{1, 9, 1}));
  EXPECT_EQ(py[1].header, (std::vector<int>{1, 9, 4}));
  const auto& tz = f.groups[0].blocks[1].stations;
  EXPECT_EQ(push_side(tz[0]).back().y, 10.0);
  EXPECT_EQ(push_side(tz[1]).back().y, 2.5);
}

// A run without soil layers (one with no load cases reaches the export):
// no p-y curve is made, the first t-z lookup finds no soil and ends the
// axial blocks, and the file still holds what its headers announce.
TEST_F(CurveExport, NoSoilLayers) {
  soil_layer_count = 0;
  soil_curve_table.soil_curve_count = soil_curve_table.unit_weight_count = 0;
  const CurveFile f = export_unformatted();
  EXPECT_NE(status_, 0);
  ASSERT_EQ(f.groups.size(), 3u);
  for (const Group& g : f.groups) {
    for (const Station& s : g.blocks[0].stations)
      for (const Point& pt : s.points) EXPECT_EQ(pt.p, 0.0);
    for (int b = 1; b <= 2; ++b)
      for (const Station& s : g.blocks[b].stations) EXPECT_EQ(s.header, (std::vector<int>{0, 0}));
  }
}

// A curve header and the symmetric records of a curve, formatted, against
// gfortran writing the same items in the same layouts.
TEST_F(CurveExport, CurveHeaderAndRecords) {
  ORVEN_REQUIRE_GFORTRAN();
  unformatted_export_switch = 0;
  open_curve_file();
  int flag = -1;
  write_curve_header(0.5, flag, 4, 5, 0);
  EXPECT_EQ(flag, 1);
  write_curve_header(1.0E-6, flag, 8, 5, 0);
  EXPECT_EQ(flag, 1);
  write_curve_header(0.9999E-6, flag, 7, 5, 0);
  EXPECT_EQ(flag, 0);
  const double y[3] = {0.0, 0.5, 2.0}, p[3] = {0.0, 10.0, 12.5};
  write_curve_records(y, p, 3, 0);
  const std::string text = curve_file();
  const test::FortranRun run = test::run_fortran(R"(program w
  write(*, '(3I10)') 1, 5, 4
  write(*, '(3I10)') 1, 5, 8
  write(*, '(3I10)') 0, 0, 7
  write(*, '(1P,I10,2(1X,G15.8))') 1, -2.0d0, -12.5d0
  write(*, '(1P,I10,2(1X,G15.8))') 2, -0.5d0, -10.0d0
  write(*, '(1P,I10,2(1X,G15.8))') 3, 0.0d0, 0.0d0
  write(*, '(1P,I10,2(1X,G15.8))') 4, 0.5d0, 10.0d0
  write(*, '(1P,I10,2(1X,G15.8))') 5, 2.0d0, 12.5d0
end program w
)");
  ASSERT_TRUE(run.compiled) << run.log;
  EXPECT_EQ(text, run.out);
}

}  // namespace
}  // namespace orven::curvetest
