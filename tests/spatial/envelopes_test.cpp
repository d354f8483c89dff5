// Result envelopes: the first-solution protocol of the updates, the reset of
// the groups of the run, the running extremes, and the envelope report of
// seeded stores under the three print options.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/labels.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "results_support.h"
#include "spatial/envelopes.h"

namespace orven {
namespace {

using test::line_starting;
using test::numbers_of;
namespace fs = std::filesystem;

// The first call of a loop (env_first_flag 1) sets both extremes and the later calls only widen
// them; the displacements take the rows in reverse order, so both stores end with the same
// extremes as the loads, e.g. component 2 sees -1, -4, -2 and keeps -4 and -1.
TEST(EnvelopeUpdates, FirstSolutionSetsLaterOnesWiden) {
  npiles = 2;
  test::clear_envelopes();
  const double loads[3][6] = {{1, -1, 5, 0, 2, 2}, {3, -4, 5, -1, 2, 1}, {2, -2, 6, 1, -3, 1}};
  for (int s = 0; s < 3; ++s) {
    env_first_flag = s + 1;
    envelope_cap(loads[s], loads[2 - s]);
  }
  // Column-wise extremes of the three rows: component 5 sees 2, 2, -3, so its minimum is -3 and
  // its maximum 2.
  const double lo[6] = {1, -4, 5, -1, -3, 1}, hi[6] = {3, -1, 6, 1, 2, 2};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(envelope_min.cap_load(i), lo[i - 1]) << i;
    EXPECT_EQ(envelope_max.cap_load(i), hi[i - 1]) << i;
    EXPECT_EQ(envelope_min.cap_disp(i), lo[i - 1]) << i;
    EXPECT_EQ(envelope_max.cap_disp(i), hi[i - 1]) << i;
  }
  // A new loop: the first solution sets every entry again, even above the
  // old extremes.
  env_first_flag = 1;
  const double v[6] = {10, 10, 10, 10, 10, 10};
  // Every store is overwritten by 10, so the old minimum of component 2 (-4) gives way to a value
  // above the old maximum (-1).
  envelope_cap(v, v);
  EXPECT_EQ(envelope_min.cap_load(2), 10.0);

  // Pile tops: displacements 1-6, reactions 7-12, the stress in 13 of both.
  const double ug[6] = {1, 2, 3, 4, 5, 6}, ul[6] = {-1, -2, -3, -4, -5, -6};
  const double pg[6] = {7, 8, 9, 10, 11, 12}, pl[6] = {-7, -8, -9, -10, -11, -12};
  env_first_flag = 1;
  // Group 2, first solution, stress 50; the second call widens with twice, which is above ug in
  // every slot but not above pg (7 ≥ 2, ..., 12 ≥ 12), so the maximum reactions stay pg and the
  // minimum reactions become twice.
  envelope_pile_top_3d(2, 50.0, ug, ul, pg, pl);
  env_first_flag = 2;
  const double twice[6] = {2, 4, 6, 8, 10, 12};
  envelope_pile_top_3d(2, 20.0, twice, twice, twice, twice);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(envelope_min.top_global(i, 2), ug[i - 1]);
    EXPECT_EQ(envelope_max.top_global(i, 2), twice[i - 1]);
    EXPECT_EQ(envelope_max.top_global(i + 6, 2), pg[i - 1]);
    EXPECT_EQ(envelope_min.top_global(i + 6, 2), twice[i - 1]);
    EXPECT_EQ(envelope_min.top_local(i, 2), ul[i - 1]);
    EXPECT_EQ(envelope_min.top_local(i + 6, 2), pl[i - 1]);
  }
  for (const Envelope* e : {&envelope_min, &envelope_max}) {
    // Slot 13 carries the stress: the two calls gave 50 then 20, so the minimum is 20 and the
    // maximum 50, the same in the global and local records.
    EXPECT_EQ(e->top_global(13, 2), e == &envelope_min ? 20.0 : 50.0);
    EXPECT_EQ(e->top_local(13, 2), e->top_global(13, 2));
  }
  // Group 1 keeps the zero that clear_envelopes left in it.
  EXPECT_EQ(envelope_max.top_global(1, 1), 0.0);  // another group is not touched

  // Profiles: node slots 4 .. tip only.
  ProfileTable t;
  t.fill(5.0);
  env_first_flag = 1;
  // With these arguments only node slots 4 through 7 are written; slot 3 and slot 8 must stay at
  // zero, as the checks below show.
  envelope_pile_profile(1, 7, 3, 1.0, t);
  t.fill(-5.0);
  env_first_flag = 2;
  envelope_pile_profile(1, 7, 3, 1.0, t);
  EXPECT_EQ(envelope_min.profile(4, 1, 1), -5.0);
  EXPECT_EQ(envelope_max.profile(7, 25, 1), 5.0);
  EXPECT_EQ(envelope_max.profile(3, 1, 1), 0.0);
  EXPECT_EQ(envelope_max.profile(8, 1, 1), 0.0);
}

// The stores are filled with 1 for three groups while npiles is 2, so the reset must clear groups
// 1 and 2 and leave group 3 alone.
TEST(EnvelopeUpdates, ResetClearsTheGroupsOfTheRun) {
  npiles = 2;
  for (Envelope* e : {&envelope_min, &envelope_max}) {
    e->cap_load.fill(1.0);
    e->cap_disp.fill(1.0);
    for (int g = 1; g <= 3; ++g)
      for (int i = 1; i <= 13; ++i) e->top_global(i, g) = e->top_local(i, g) = 1.0;
    // Both corners of the profile index range, slot 107 column 25 and slot 1 column 1, so a reset
    // that clears only part of the range shows up here.
    for (int g = 1; g <= 3; ++g) e->profile(107, 25, g) = e->profile(1, 1, g) = 1.0;
  }
  envelope_reset_3d();
  for (const Envelope* e : {&envelope_min, &envelope_max}) {
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(e->cap_load(i) + e->cap_disp(i), 0.0);
    for (int g = 1; g <= 2; ++g) {
      for (int i = 1; i <= 13; ++i) EXPECT_EQ(e->top_global(i, g) + e->top_local(i, g), 0.0);
      EXPECT_EQ(e->profile(107, 25, g) + e->profile(1, 1, g), 0.0);
    }
    EXPECT_EQ(e->top_global(13, 3), 1.0);  // the embedded cap's row is not a group of the run
    EXPECT_EQ(e->profile(107, 25, 3), 1.0);
  }
}

// The step index of an extreme changes only when a later value is strictly beyond it: column 1
// sees 2, 1, 2, so its maximum keeps step 1 and its minimum is step 2; column 3 sees 0, 3, -1,
// giving steps 3 and 2.
TEST(EnvelopeUpdates, RunningExtremesKeepTheEarlierStep) {
  const double steps[3][3] = {{2.0, 1.0, 0.0}, {1.0, 1.0, 3.0}, {2.0, 0.5, -1.0}};
  double mn[3], mx[3];
  int imin[3], imax[3];
  for (int s = 1; s <= 3; ++s) minmax_track(s, 3, imin, imax, steps[s - 1], mn, mx);
  EXPECT_EQ(std::vector<double>(mn, mn + 3), std::vector<double>({1.0, 0.5, -1.0}));
  EXPECT_EQ(std::vector<double>(mx, mx + 3), std::vector<double>({2.0, 1.0, 3.0}));
  EXPECT_EQ(std::vector<int>(imin, imin + 3), std::vector<int>({2, 3, 3}));
  EXPECT_EQ(std::vector<int>(imax, imax + 3), std::vector<int>({1, 1, 2}));  // 2.0 at steps 1 and 3

  double a = 1.0;
  // keep_min and keep_max replace the held value only when the new one is strictly beyond it; an
  // equal value leaves it as it is.
  keep_min(a, 0.5);
  EXPECT_EQ(a, 0.5);
  keep_min(a, 0.7);
  EXPECT_EQ(a, 0.5);
  keep_max(a, 0.7);
  EXPECT_EQ(a, 0.7);
  keep_max(a, 0.7);
  EXPECT_EQ(a, 0.7);
  // "Unless a >= b": a value that compares with nothing is replaced.
  double n = std::numeric_limits<double>::quiet_NaN();
  keep_max(n, 3.0);
  EXPECT_EQ(n, 3.0);
}

// Two groups seeded so that each stored value encodes where it came from, which lets the printed
// numbers be traced back to their slot.
class EnvelopeReport : public test::ResultsWorld {
 protected:
  void SetUp() override {
    build(2);
    rec::open(PROFILE_SCRATCH, (dir / "unused").string(), rec::Access::write);
    rec::close(PROFILE_SCRATCH);
    PileType& t = pile_types(1);
    t.increments = 4;
    t.increment_length = 2.5;
    // Group 1 on a user curve drops its axial columns in the compact results; group 2 on a
    // generated curve keeps them.
    pile_table(1).ls_curve = 1;  // user curve
    pile_table(2).ls_curve = 0;  // generated curve
    control_params.axial_variation = 1;
    analysis_type = 3;
    // Every one of the 25 columns is switched on in both the case list and the combination list.
    for (int c = 1; c <= 25; ++c) {
      envelope_columns(c, ENV_CASE_LIST) = 1;
      envelope_columns(c, ENV_COMB_LIST) = 1;
    }
    // Case envelopes print the full tables every 2nd node; combination envelopes start at option
    // 0, and the second combination test raises it to 1.
    case_env_print_option = 2;
    case_env_print_step = 2;
    comb_env_print_option = 0;
    comb_env_print_step = 1;
    for (int s = 0; s < 2; ++s) {
      Envelope& e = s == 0 ? envelope_min : envelope_max;
      const double sign = s == 0 ? -1.0 : 1.0;
      for (int i = 1; i <= 6; ++i) {
        // The minimum store is the negative of the maximum store, e.g. cap load i is -1000 i in
        // the minimum and +1000 i in the maximum.
        e.cap_load(i) = sign * 1000.0 * i;
        e.cap_disp(i) = sign * 0.001 * i;
      }
      for (int g = 1; g <= 2; ++g) {
        for (int i = 1; i <= 13; ++i) {
          // The pile-top value is 10 g + i globally and 100 g + i locally, so the stress slot 13
          // is 23 for group 1 and 33 for group 2.
          e.top_global(i, g) = sign * (10.0 * g + i);
          e.top_local(i, g) = sign * (100.0 * g + i);
        }
        // The local stress is set equal to the global one, which is why the local record prints
        // -23 rather than -113.
        e.top_local(13, g) = e.top_global(13, g);
        for (int c = 1; c <= 25; ++c)
          for (int m = 4; m <= 8; ++m) e.profile(m, c, g) = sign * (1000.0 * g + 10.0 * c + m);
      }
    }
  }
};

TEST_F(EnvelopeReport, MinimumOfTheLoadCasesWithAlongPileTables) {
  profile_output.current_comb = 0;
  // The first argument selects the load cases (2 is used for combinations below) and the second
  // the minimum (1) or the maximum (2) envelope.
  print_envelopes_3d(1, 1);
  const auto report = lines("report");
  const int h = line_starting(report, "     LOAD CASE ENV : 1");
  ASSERT_EQ(h, 3);
  EXPECT_EQ(report[h + 1], "     CASE NAME     : MINIMUM ENVELOPE");
  const auto summary = lines("summary");
  EXPECT_EQ(summary[3], "     LOAD CASE ENV : 1");
  EXPECT_EQ(summary[4], "     CASE NAME     : MINIMUM ENVELOPE");
  EXPECT_EQ(lines("status"), std::vector<std::string>({"LOAD CASE ENV : 1", "      MINIMUM ENVELOPE",
                                                       "    1 CALCULATED AND PRINTED"}));

  // TABLE L: the report with six digits in 18 after 8 blanks, the summary
  // with five in 19 after 5.
  const int l = line_starting(report, "     * TABLE L *");
  ASSERT_GT(l, h);
  EXPECT_EQ(report[l + 7], "                  -1000.00          -2000.00          -3000.00 ");
  EXPECT_EQ(report[l + 17], "              -1.00000E-03      -2.00000E-03      -3.00000E-03 ");
  const int s = line_starting(summary, "     * TABLE L *");
  ASSERT_GT(s, 0);
  EXPECT_EQ(summary[s + 7], "                 -1000.0            -2000.0            -3000.0 ");
  for (int i : {0, 3, 6, 9, 13, 16, 19}) EXPECT_EQ(summary[s + i], report[l + i]) << i;
  EXPECT_EQ(report[l + 24], "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  EXPECT_EQ(summary[s + 24], "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE");

  // The compact results: the heading, TABLE L, TABLE M and both groups.
  const auto short_lines = lines("short");
  EXPECT_EQ(short_lines[0], "LOAD CASE ENV : 1");
  EXPECT_EQ(short_lines[1], "     * TABLE L *   COMPUTATION ON PILE CAP");
  EXPECT_EQ(numbers_of(short_lines[3]), std::vector<double>({-1000, -2000, -3000, -4000, -5000, -6000}));
  EXPECT_EQ(short_lines[6], "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  EXPECT_EQ(short_lines[7], "* PILE GROUP *     1");
  EXPECT_EQ(short_lines[8], "       * PILE TOP DISP. AND REACT. GLOBAL");
  // Width of a global record: 5 + 102 + 5 + 102 + 15 + 1 = 230 characters, six displacements and
  // six reactions in 17 columns each, then the stress.
  EXPECT_EQ(short_lines[9].size(), 5u + 6u * 17u + 5u + 6u * 17u + 15u + 1u);
  std::vector<double> global;
  for (int i = 1; i <= 13; ++i) global.push_back(-(10.0 + i));
  // Group 1 in the minimum store: -(10 + i), from -11 to -23.
  EXPECT_EQ(numbers_of(short_lines[9]), global);
  EXPECT_EQ(short_lines[10], "       * PILE TOP DISP. AND REACT. LOCAL");
  EXPECT_EQ(numbers_of(short_lines[11])[0], -101.0);
  EXPECT_EQ(numbers_of(short_lines[11])[12], -23.0);  // the stress of the global record
  EXPECT_EQ(short_lines[12], "        * EFFECTS FOR LATERALLY LOADED PILE *   ");
  // Group 1 is on a user curve: no axial columns; a load case: no ratios.
  EXPECT_EQ(short_lines[13], "        25    0    1    1    1    0    0    0    0    1    1    1    1"
                             "    1    1    1    1    1    0    1    1    1    1    1    0    0");
  // Column 2 at slot 4 of group 1: -(1000 + 20 + 4) = -1024.
  EXPECT_EQ(numbers_of(short_lines[14])[1], -(1000.0 + 20.0 + 4));
  EXPECT_EQ(short_lines[19], "* PILE GROUP *     2");

  // Print option 2: the pile-top tables and the along-pile rows every 2nd node.
  EXPECT_EQ(test::count_of(file("report"), "       * PILE GROUP *"), 2);
  const int e = line_starting(report, "        * EFFECTS FOR LATERALLY LOADED PILE *");
  ASSERT_GT(e, 0);
  // With increments of 2.5 and a print step of 2, the along-pile rows fall at depths 0, 5 and 10.
  EXPECT_EQ(numbers_of(report[e + 7])[0], 0.0);
  EXPECT_EQ(numbers_of(report[e + 8])[0], 5.0);
  EXPECT_EQ(numbers_of(report[e + 9])[0], 10.0);

  // The blocks of the profile scratch file, and the extremes read from them.
  const auto blocks = test::text_lines(test::read_file(dir / "profile"));
  ASSERT_EQ(blocks.size(), 16u);
  EXPECT_EQ(std::stoi(blocks[8].substr(5, 6)), 2);
  const auto b5 = numbers_of(blocks[12]);
  EXPECT_EQ(b5[0], 2.0);
  // The most negative value of column 1 comes from group 2 at slot 8, -(2000 + 10 + 8).
  EXPECT_EQ(b5[1], -(2000.0 + 10.0 + 8));  // the smallest of the store's column 1
  const int st = line_starting(summary, "      PILE GROUP   STRESS");
  ASSERT_GT(st, 0);
  // The stress table lists group 1 at -23, while the overall minimum, -33, is group 2's.
  EXPECT_EQ(numbers_of(summary[st + 2]), std::vector<double>({1, -23}));
  EXPECT_EQ(summary[st + 5], "       MINIMUM        -33.000 ");
  // The along-pile extremes of the envelope show every column of the list
  // (one group on a generated curve, axial variation on).
  const int mn = line_starting(summary, "       * MINIMUM VALUES AND LOCATIONS *");
  ASSERT_GT(mn, 0);
  // One depth followed by 23 values: every column of the list remains, because axial variation is
  // on and group 2 is on a generated curve.
  EXPECT_EQ(numbers_of(summary[mn + 6]).size(), 1u + 23u);
}

// Print option 0 leaves the pile-group tables out of the report but not out of the compact
// results; option 1 prints the pile-top tables without the along-pile tables.
TEST_F(EnvelopeReport, CombinationEnvelopesUnderPrintOptionsZeroAndOne) {
  profile_output.current_comb = 1;
  print_envelopes_3d(2, 2);
  {
    const std::string report = file("report");
    // The heading begins right after the three characters that open the report.
    EXPECT_EQ(report.find("     LOAD COMB. ENV : 2\n     COMB. NAME     : MAXIMUM ENVELOPE\n"), 3u);
    EXPECT_EQ(test::count_of(report, "* PILE GROUP *"), 0);
    EXPECT_EQ(test::count_of(report, "* TABLE M *"), 1);
    const auto short_lines = lines("short");
    EXPECT_EQ(short_lines[0], "LOAD COMB. ENV : 2");
    EXPECT_EQ(test::count_of(file("short"), "* PILE GROUP *"), 2);
    // A combination has the demand/capacity columns.
    EXPECT_EQ(short_lines[13].substr(short_lines[13].size() - 10), "    1    1");
    EXPECT_EQ(test::text_lines(test::read_file(dir / "profile")).size(), 16u);
    EXPECT_EQ(lines("status"), std::vector<std::string>({"LOAD COMB. ENV : 2", "      MAXIMUM ENVELOPE",
                                                         "    1 CALCULATED AND PRINTED"}));
  }
  comb_env_print_option = 1;
  print_envelopes_3d(2, 1);
  const std::string report = file("report");
  EXPECT_NE(report.find("     LOAD COMB. ENV : 1\n     COMB. NAME     : MINIMUM ENVELOPE\n"),
            std::string::npos);
  EXPECT_EQ(test::count_of(report, "       * PILE GROUP *"), 2);
  EXPECT_EQ(test::count_of(report, "* EFFECTS FOR LATERALLY LOADED PILE *"), 0);
}

}  // namespace
}  // namespace orven
