// TABLE N: every classification of a printed p-y curve request, with its
// report message and its plot-file record, the cap-level curves of an
// embedded cap, and a generator fault that leaves the later requests going.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/tables/tables.h"
#include "soil/printed_curves.h"
#include "tests/soil/curve_scene.h"
#include "tests/support/gfortran_oracle.h"

namespace orven::curvetest {
namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return out;
}

// True when the lines hold `block` as consecutive lines.
bool holds(const std::vector<std::string>& all, const std::vector<std::string>& block) {
  for (size_t i = 0; i + block.size() <= all.size(); ++i) {
    bool same = true;
    for (size_t j = 0; j < block.size() && same; ++j) same = all[i + j] == block[j];
    if (same) return true;
  }
  return false;
}

std::string i5(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%5d", v);
  return b;
}

std::string f102(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%10.2f", v);
  return b;
}

// The lines of a message that starts with the curve and group numbers.
std::vector<std::string> numbered(int k, int g, const std::vector<std::string>& rest) {
  std::vector<std::string> out = {"", "", "         CURVE NUMBER              =" + i5(k), "",
                                  "         PILE GROUP NUMBER         =" + i5(g), ""};
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

std::string depth_line(double x, int blanks = 2) {
  return "         CURVE NOT GENERATED SINCE REQUIRED DEPTH," + std::string(blanks, ' ') + f102(x) +
         " IN,";
}

struct Request {
  int g;
  double x;
  std::vector<double> defl;
};

class CurvePrint : public CurveScene {
 protected:
  void SetUp() override {
    CurveScene::SetUp();
    // Layer 2 holds user p-y curves; the soil starts at 1 and ends at 18.
    soil({{1.0, 8.0, 1, 10.0, 0.06, 0.02, 0, 0, 100.0, 0.0},
          {8.0, 14.0, 5, 10.0, 0.06, 0.02, 0, 0, 100.0, 0.0},
          {14.0, 18.0, 1, 10.0, 0.06, 0.02, 0, 0, 100.0, 0.0}});
    property(2, 10.0, 1.0, 0.785);
    npiles = 0;
    group(1, 1, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    group(2, 2, 2.0, 0.0, 0.0, 1.0, 0.0, 0.0);
  }

  void requests(const std::vector<Request>& rs) {
    py_request_count = static_cast<int>(rs.size());
    for (int k = 1; k <= py_request_count; ++k) {
      const Request& r = rs[k - 1];
      PyRequest& q = py_requests(k);
      q.pile_group = r.g;
      q.depth = r.x;
      q.ndefl = static_cast<int>(r.defl.size());
      for (int i = 1; i <= q.ndefl; ++i) q.defl(i) = r.defl[i - 1];
    }
  }

  bool any_of_report(const std::string& part) { return report().find(part) != std::string::npos; }

  int print() {
    int status = 0;
    kpyop = 1;
    curve_store_mode = 0;
    print_requested_py_curves(status);
    return status;
  }

  // The plot file after its two headings, walked by its own counts:
  // (k, g, points) per request, skipping a made curve's depth record and points.
  std::vector<std::vector<int>> plot_requests() {
    const auto all = lines(plot());
    std::vector<std::vector<int>> out;
    EXPECT_GE(all.size(), 2u);
    if (all.size() < 2) return out;
    EXPECT_EQ(all[0], "     * GENERATED P-Y CURVES *");
    const int count = std::stoi(all[1]);
    size_t at = 2;
    for (int k = 1; k <= count; ++k) {
      if (at >= all.size() || all[at].size() != 15) {
        ADD_FAILURE() << "plot record of request " << k;
        return out;
      }
      const std::string& r = all[at];
      out.push_back({std::stoi(r.substr(0, 5)), std::stoi(r.substr(5, 5)), std::stoi(r.substr(10, 5))});
      at += 1;
      if (out.back()[2] > 0) at += 1 + static_cast<size_t>(out.back()[2]);
    }
    EXPECT_EQ(at, all.size());
    return out;
  }
};

TEST_F(CurvePrint, EveryRefusalAndTheCurvesMade) {
  requests({
      {1, 4.0, {}},                                   // 1 made, 17 default points
      {2, 2.5, {}},                                   // 2 at or above the ground (3.0)
      {1, 25.0, {}},                                  // 3 below the tip (20.0)
      {2, 1.0, {}},                                   // 4 above the head, also above the ground
      {1, 0.5, {}},                                   // 5 above the soil top (1.0)
      {1, 18.0, {}},                                  // 6 at the soil bottom
      {1, 19.0, {}},                                  // 7 below the soil bottom
      {1, 10.0, {}},                                  // 8 in the user-curve layer 2
      {1, 14.0, {}},                                  // 9 at the bottom of layer 2
      {3, 4.0, {}},                                   // 10 no group 3
      {0, 4.0, {}},                                   // 11 no group 0
      {2, 6.0, {0.0, 0.01, 0.05, 0.1, 0.5}},          // 12 made, 5 points
      {1, 0.0, {}},                                   // 13 at the head and the ground
      {1, 1.0E-6, {}},                                // 14 no more than 1.0E-6 below the ground
      {1, 8.0, {}},                                   // 15 at the top of the user-curve layer 2
  });
  EXPECT_EQ(print(), 0);

  const std::vector<std::vector<int>> expected_plot = {
      {1, 1, 17}, {2, 2, 0},  {3, 1, 0},  {4, 2, 0},  {5, 1, 0},  {6, 1, 0}, {7, 1, 0},
      {8, 1, 0},  {9, 1, 0}, {10, 3, 0}, {11, 0, 0}, {12, 2, 5}, {13, 1, 0}, {14, 1, 0},
      {15, 1, 0}};
  EXPECT_EQ(plot_requests(), expected_plot);

  const auto rep = lines(report());
  EXPECT_TRUE(holds(rep, {"", "", "     * GENERATED P-Y CURVES *", "",
                          "     NUMBER OF CURVES  :   15"}));
  EXPECT_TRUE(holds(rep, numbered(1, 1, {"         DEPTH                     =      4.00 IN", "",
                                         "         NUMBER OF POINTS ON CURVE =   17"})));
  EXPECT_TRUE(holds(rep, numbered(2, 2, {depth_line(2.5),
                                         "         IS ABOVE OR EQUAL TO THE SOIL GROUND FOR "
                                         "REQUIRED PILE,       3.00 IN"})));
  EXPECT_TRUE(holds(rep, numbered(3, 1, {depth_line(25.0),
                                         "         IS BELOW TIP OF REQUIRED PILE,      20.00 IN"})));
  EXPECT_TRUE(holds(rep, numbered(4, 2, {depth_line(1.0),
                                         "         IS ABOVE TOP OF REQUIRED PILE,       2.00 IN"})));
  EXPECT_TRUE(holds(rep, numbered(5, 1, {depth_line(0.5),
                                         "         IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP,       "
                                         "1.00 IN"})));
  EXPECT_TRUE(holds(rep, numbered(6, 1, {depth_line(18.0, 5),
                                         "         IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM,      "
                                         "18.00 IN"})));
  EXPECT_TRUE(holds(rep, numbered(7, 1, {depth_line(19.0, 5),
                                         "         IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM,      "
                                         "18.00 IN"})));
  // At the top of the user-curve layer the node belongs to that layer,
  // whose curves cannot be printed, although the layer above holds the
  // depth as well.
  for (int k : {8, 9, 15}) {
    const double x = k == 8 ? 10.0 : (k == 9 ? 14.0 : 8.0);
    EXPECT_TRUE(holds(rep, numbered(k, 1, {depth_line(x, 5),
                                           "         IS WITHIN LAYER   2, WHICH IS SET AS USER "
                                           "DEFINED P-Y CURVES"})))
        << k;
  }
  EXPECT_TRUE(holds(rep, numbered(10, 3, {"         CURVE NOT GENERATED SINCE THE PILE GROUP IS NOT "
                                          "DEFINED,",
                                          "         THE PILE GROUPS ARE NUMBERED 1 TO     2"})));
  EXPECT_TRUE(holds(rep, numbered(11, 0, {"         CURVE NOT GENERATED SINCE THE PILE GROUP IS NOT "
                                          "DEFINED,",
                                          "         THE PILE GROUPS ARE NUMBERED 1 TO     2"})));
  EXPECT_TRUE(holds(rep, numbered(12, 2, {"         DEPTH                     =      6.00 IN", "",
                                          "         NUMBER OF POINTS ON CURVE =    5"})));
  EXPECT_TRUE(holds(rep, numbered(13, 1, {depth_line(0.0),
                                          "         IS ABOVE TOP OF REQUIRED PILE,       0.00 IN"})));
  EXPECT_TRUE(holds(rep, numbered(14, 1, {depth_line(1.0E-6),
                                          "         IS ABOVE OR EQUAL TO THE SOIL GROUND FOR "
                                          "REQUIRED PILE,       0.00 IN"})));
  // The words the curves leave: the last request's group, one node.
  EXPECT_EQ(curve_group, 1);
  EXPECT_EQ(nnodes, 1);
  EXPECT_EQ(curve_mode, 1);
  EXPECT_EQ(node_coords(1, 1), 8.0);
}

// The refusal messages of the pile and soil checks and of the embedded
// cap's top, against gfortran writing the same layouts with the same items
// (the report holds nothing else when no curve is made).
TEST_F(CurvePrint, RefusalsAsGfortranWritesThem) {
  ORVEN_REQUIRE_GFORTRAN();
  const auto report_of = [&](int cap, const std::vector<Request>& rs) {
    SetUp();
    cap_passive_option = cap;
    requests(rs);
    EXPECT_EQ(print(), 0);
    return report();
  };
  const std::string text =
      report_of(0, {{2, 2.5, {}}, {1, 25.0, {}}, {2, 1.0, {}}, {1, 0.5, {}}, {1, 18.0, {}}, {1, 10.0, {}}}) +
      report_of(1, {{2, -1.5, {}}, {1, 30.0, {}}});
  const test::FortranRun run = test::run_fortran(R"F(program refusals
  character(len=*), parameter :: head = "(/,/,5X,'* GENERATED P-Y CURVES *',/,/,5X,'NUMBER OF CURVES  :',I5)"
  character(len=*), parameter :: lead = "(/,/,9X,'CURVE NUMBER              =',I5,/,/,9X,'PILE GROUP NUMBER         =',I5,/,/,"
  character(len=*), parameter :: d2 = "9X,'CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ',F10.2,1X,A2,',',/,9X,"
  character(len=*), parameter :: d5 = "9X,'CURVE NOT GENERATED SINCE REQUIRED DEPTH,     ',F10.2,1X,A2,',',/,9X,"
  write(*, head) 6
  write(*, lead // d2 // "'IS ABOVE OR EQUAL TO THE SOIL GROUND ','FOR REQUIRED PILE, ',F10.2,1X,A2)") &
    1, 2, 2.5d0, 'IN', 3.0d0, 'IN'
  write(*, lead // d2 // "'IS BELOW TIP OF REQUIRED PILE, ',F10.2,1X,A2)") 2, 1, 25.0d0, 'IN', 20.0d0, 'IN'
  write(*, lead // d2 // "'IS ABOVE TOP OF REQUIRED PILE, ',F10.2,1X,A2)") 3, 2, 1.0d0, 'IN', 2.0d0, 'IN'
  write(*, lead // d2 // "'IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP, ',F10.2,1X,A2)") &
    4, 1, 0.5d0, 'IN', 1.0d0, 'IN'
  write(*, lead // d5 // "'IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM, ',F10.2,1X,A2)") &
    5, 1, 18.0d0, 'IN', 18.0d0, 'IN'
  write(*, lead // d5 // "'IS WITHIN LAYER ',I3,', WHICH IS SET AS USER DEFINED P-Y CURVES')") &
    6, 1, 10.0d0, 'IN', 2
  write(*, head) 2
  write(*, lead // d2 // "'IS ABOVE TOP OF PILE CAP, ',F10.2,1X,A2)") 1, 2, -1.5d0, 'IN', -1.0d0, 'IN'
  write(*, lead // d2 // "'IS BELOW TIP OF REQUIRED PILE, ',F10.2,1X,A2)") 2, 1, 30.0d0, 'IN', 20.0d0, 'IN'
end program refusals
)F");
  ASSERT_TRUE(run.compiled) << run.log;
  EXPECT_EQ(text, run.out);
}

// The curve of request 12 (group 2, X 6: 3 below its ground) has the
// soft-clay p at its five deflections, as the plot file shows them.
TEST_F(CurvePrint, MadeCurveShowsTheCriterion) {
  requests({{2, 6.0, {0.0, 0.01, 0.05, 0.1, 0.5}}});
  EXPECT_EQ(print(), 0);
  const auto all = lines(plot());
  ASSERT_EQ(all.size(), 2u + 1u + 1u + 5u);
  EXPECT_EQ(all[2], "    1    2    5");
  EXPECT_EQ(std::stod(all[3]), 3.0);  // the depth below the ground
  const double ys[5] = {0.0, 0.01, 0.05, 0.1, 0.5};
  for (int i = 0; i < 5; ++i) {
    const double y = std::stod(all[4 + i].substr(0, 16));
    const double p = std::stod(all[4 + i].substr(16));
    EXPECT_EQ(y, ys[i]);
    EXPECT_TRUE(near_rel(p, soft_clay_p(3.0, 1.0, ys[i]), 1e-7)) << i;
  }
}

// An embedded cap: one curve at the cap's level (with the cap width), a
// second one refused, and depths at or above the cap top refused; without
// the cap the same depth is above the pile head.
TEST_F(CurvePrint, CapLevelCurves) {
  soil({{-4.0, 30.0, 1, 10.0, 0.06, 0.02, 0, 0, 100.0, 0.0}});
  npiles = 0;
  group(1, 1, 0.0, 0.0, 0.0, -4.0, 0.0, 0.0);
  group(2, 1, 0.0, 0.0, 0.0, -4.0, 0.0, 0.0);
  cap_passive_option = 1;
  requests({{1, -1.0, {}}, {2, -2.0, {}}, {1, -3.0, {}}, {1, -3.5, {}}, {1, 5.0, {0.1}}});
  EXPECT_EQ(print(), 0);
  const std::vector<std::vector<int>> expected_plot = {
      {1, 1, 17}, {2, 2, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 1}};
  EXPECT_EQ(plot_requests(), expected_plot);
  const auto rep = lines(report());
  EXPECT_TRUE(holds(rep, {"", "", "         CURVE NUMBER              =    1", "",
                          "         AT PILE CAP LEVEL, DEPTH  =     -1.00 IN", "",
                          "         NUMBER OF POINTS ON CURVE =   17"}));
  // The cap curve is the cap's: the cap width as its diameter.
  bool cap_width_row = false;
  for (const std::string& l : rep) cap_width_row = cap_width_row || l.rfind("              3.00          10.000", 0) == 0;
  EXPECT_TRUE(cap_width_row) << report();
  EXPECT_TRUE(holds(rep, {"", "", "         CURVE NUMBER              =    2", "",
                          "         AT PILE CAP LEVEL, DEPTH  =     -2.00 IN", "",
                          "         CURVE NOT GENERATED SINCE ONLY ONE CURVE ",
                          "         AT PILE CAP LEVEL CAN BE PRINTED "}));
  for (double x : {-3.0, -3.5}) {
    EXPECT_TRUE(holds(rep, {depth_line(x), "         IS ABOVE TOP OF PILE CAP,      -3.00 IN"})) << x;
  }

  SetUp();
  soil({{-4.0, 30.0, 1, 10.0, 0.06, 0.02, 0, 0, 100.0, 0.0}});
  npiles = 0;
  group(1, 1, 0.0, 0.0, 0.0, -4.0, 0.0, 0.0);
  cap_passive_option = 0;
  requests({{1, -1.0, {}}, {1, 0.0, {}}});
  EXPECT_EQ(print(), 0);
  EXPECT_EQ(plot_requests(), (std::vector<std::vector<int>>{{1, 1, 0}, {2, 1, 0}}));
  EXPECT_TRUE(holds(lines(report()),
                    {depth_line(0.0), "         IS ABOVE TOP OF REQUIRED PILE,       0.00 IN"}));
}

// A generator that stores a status code (a soft clay without E50) leaves
// the code in the word; the later requests still get their headings and
// plot records, and their generators stop at their first lookup.
TEST_F(CurvePrint, GeneratorFaultLeavesLaterRequestsGoing) {
  soil({{1.0, 8.0, 1, 10.0, 0.06, 0.0, 0, 0, 100.0, 0.0},
        {8.0, 18.0, 1, 10.0, 0.06, 0.02, 0, 0, 100.0, 0.0}});
  requests({{1, 4.0, {0.1}}, {1, 12.0, {0.1}}, {1, 30.0, {}}});
  const int status = print();
  EXPECT_NE(status, 0);
  const auto all = lines(plot());
  EXPECT_TRUE(holds(all, {"    1    1    1", "    2    1    1"}));
  EXPECT_EQ(all.back(), "    3    1    0");
  EXPECT_EQ(all.size(), 5u);
  EXPECT_TRUE(any_of_report("SOFT CLAY"));
}

// A run without soil layers (one with no load cases reaches the curves):
// a request that passes the pile checks is refused, since there is no soil
// to name; one above the head keeps its own message.
TEST_F(CurvePrint, NoSoilLayers) {
  soil_layer_count = 0;
  requests({{1, 4.0, {}}, {1, -1.0, {}}});
  EXPECT_EQ(print(), 0);
  EXPECT_EQ(plot_requests(), (std::vector<std::vector<int>>{{1, 1, 0}, {2, 1, 0}}));
  const auto rep = lines(report());
  EXPECT_TRUE(holds(rep, numbered(1, 1, {"         CURVE NOT GENERATED SINCE NO SOIL LAYER IS DEFINED"})));
  EXPECT_TRUE(holds(rep, numbered(2, 1, {depth_line(-1.0),
                                         "         IS ABOVE TOP OF REQUIRED PILE,       0.00 IN"})));
}

// No requests of this run: only the two headings with a count of 0; a count
// below 0 read in this run is shown as read.
TEST_F(CurvePrint, NoRequests) {
  requests({{1, 4.0, {}}});
  kpyop = -1;
  int status = 0;
  curve_store_mode = 0;
  print_requested_py_curves(status);
  EXPECT_EQ(plot(), "     * GENERATED P-Y CURVES *\n         0\n");
  EXPECT_EQ(report(), "\n\n     * GENERATED P-Y CURVES *\n\n     NUMBER OF CURVES  :    0\n");

  // A count below 0 read in this run: none follows, the headings show it.
  SetUp();
  requests({{1, 4.0, {}}});
  py_request_count = -2;
  EXPECT_EQ(print(), 0);
  EXPECT_EQ(plot(), "     * GENERATED P-Y CURVES *\n        -2\n");
  EXPECT_EQ(report(), "\n\n     * GENERATED P-Y CURVES *\n\n     NUMBER OF CURVES  :   -2\n");
}

}  // namespace
}  // namespace orven::curvetest
