// The optional-section switches and the record rules of the reader: what a
// switched-off section leaves, the words set in every run, records read
// into one word, tapered cross sections, layer rows, negative counts.

#include <gtest/gtest.h>

#include "core/status_codes.h"
#include "core/tables/input_control.h"
#include "core/tables/load_cases.h"
#include "core/tables/pile_input.h"
#include "core/tables/soil_input.h"
#include "core/tables/user_curves_input.h"
#include "tests/run/input/input_test_support.h"

namespace orven {
namespace {

using namespace testing_input;

// Sections switched off keep what an earlier run left; the soil-movement
// count alone is cleared in every run.
TEST(InputSwitches, SwitchedOffSectionsKeepEarlierContent) {
  InputHarness h;
  ASSERT_EQ(h.read(example("planar-row.dat")), STATUS_OK) << h.run_log();
  ASSERT_EQ(soil_move_count, 3);
  ASSERT_EQ(user_ls_curve_count, 1);

  ASSERT_EQ(h.read(deck()), STATUS_OK) << h.run_log();
  EXPECT_EQ(soil_move_count, 0);
  EXPECT_EQ(soil_move_input_y(2), 0.25);
  EXPECT_EQ(user_ls_curve_count, 1);
  EXPECT_EQ(user_ls_load(1, 1), -300000.0);
  EXPECT_EQ(user_py_set_count, 1);
  EXPECT_EQ(depth_rf_set_count, 1);
  EXPECT_EQ(dist_set_count, 0);  // section 5 is always read
  EXPECT_EQ(user_py_flag, 0);
}

// Every optional section is read only when its switch is exactly 1; with
// any other value the next record is the next section's header.
TEST(InputSwitches, OnlyTheValueOneIncludesASection) {
  struct Switch {
    int item;
    std::string records;
    int* count;
    int expected;
  };
  std::vector<Switch> switches = {
      {11, "S10\n1\n2 3.5\n0\n", &py_request_count, 1},
      {5, "S11\n1\n0 0\n", &user_py_set_count, 1},
      {6, "S12\n2\n0 0\n0 0\n", &user_ls_curve_count, 2},
      {7, "S13\n1\n0 1\n5.0 0.1\n", &user_tr_curve_count, 1},
      {9, "S14\n1\n0 0\n", &mc_set_count, 1},
      {13, "S15\n1\n0 0\n", &depth_rf_set_count, 1},
      {14, "S16\n1\n3.0 0.1 0.2\n", &soil_move_count, 1},
      {15, "S17\n4 0 0\n", &nsta, 4},
  };
  InputHarness h;
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.item);
    for (int value : {0, -1, 2}) {
      *s.count = -5;
      // The section's records after the file's end are never read.
      ASSERT_EQ(h.read(deck(items_with({{s.item, value}}), {}, s.records)), STATUS_OK)
          << h.run_log();
      EXPECT_EQ(*s.count, s.item == 14 ? 0 : -5);
      EXPECT_EQ(h.run_log().find("     READING " + s.records.substr(0, 3)), std::string::npos);
    }
    ASSERT_EQ(h.read(deck(items_with({{s.item, 1}}), {}, s.records)), STATUS_OK) << h.run_log();
    EXPECT_EQ(*s.count, s.expected);
    EXPECT_NE(h.run_log().find("     READING " + s.records.substr(0, 3)), std::string::npos);
  }
  // All switched on at once, in file order.
  std::string all;
  std::map<int, int> on;
  for (const Switch& s : switches) {
    all += s.records;
    on[s.item] = 1;
  }
  ASSERT_EQ(h.read(deck(items_with(on), {}, all)), STATUS_OK) << h.run_log();
  EXPECT_EQ(py_requests(1).pile_group, 2);
  EXPECT_EQ(py_requests(1).depth, 3.5);
  EXPECT_EQ(user_tr_torque(1, 1), 5.0);
  EXPECT_EQ(soil_move_input_z(1), 0.2);
  EXPECT_EQ(nsta, 4);
}

// Record 1b only with reduction-factor mode 3; otherwise the movements are
// 1.0 and the next record is the header of section 2.
TEST(InputSwitches, DefinedSoilMovementsOnlyInMode3) {
  InputHarness h;
  ASSERT_EQ(h.read(deck(items_with({{8, 3}}), {{1, items_with({{8, 3}}) + "\n-0.5 2.0\n"}})),
            STATUS_OK)
      << h.run_log();
  EXPECT_EQ(defined_soil_move_y, -0.5);
  EXPECT_EQ(defined_soil_move_z, 2.0);
  ASSERT_EQ(h.read(deck(items_with({{8, 1}}))), STATUS_OK) << h.run_log();
  EXPECT_EQ(defined_soil_move_y, 1.0);
  EXPECT_EQ(defined_soil_move_z, 1.0);
}

// Records 2b and 2c by the cap options; the lateral model is 0 without 2b.
TEST(InputSwitches, PileCapRecords) {
  InputHarness h;
  ASSERT_EQ(h.read(deck(items_with({{3, 2}, {4, 1}}),
                        {{2, "4.0 3.0 1.5\n1 2 12 100.0 200.0 0.05\n0.5 0.25 8 6 3.0E7 0.2\n"}})),
            STATUS_OK)
      << h.run_log();
  EXPECT_EQ(cap_width, 3.0);
  EXPECT_EQ(cap_side_model, 1);
  EXPECT_EQ(cap_soil_model, 2);
  EXPECT_EQ(cap_increments, 12);
  EXPECT_EQ(cap_y_max, 0.05);
  EXPECT_EQ(plate_y0, 0.25);
  EXPECT_EQ(plate_ny, 6);
  EXPECT_EQ(plate_nu, 0.2);
  // Option 1 has no record 2b: the lateral model goes back to 0. (Its
  // passive resistance needs a pile group.)
  ASSERT_EQ(h.read(deck(items_with({{3, 1}}), {{2, "4.0 3.0 1.5\n"},
                                             {6, "1\n2 1 1 0 0 0\n0.0 36.0 0.8 1.0 1.0\n0.0 0.0 0.0 0.0\n"}})),
            STATUS_OK)
      << h.run_log();
  EXPECT_EQ(cap_side_model, 0);
  EXPECT_EQ(cap_increments, 12);
  // The increments are not used by the equivalent lateral load model.
  ASSERT_EQ(h.read(deck(items_with({{3, 2}}), {{2, "4.0 3.0 1.5\n0 0 0 0.0 0.0 0.0\n"}})),
            STATUS_OK)
      << h.run_log();
  EXPECT_EQ(cap_increments, 0);
}

// Cross sections: the first two integers go into one word; an untapered
// section copies its top values; a tapered one reads 8 and 10 bottom values.
TEST(InputSwitches, CrossSectionRecords) {
  InputHarness h;
  const std::string sections =
      "2\n"
      "7 9 3\n'H 14 X 89'\n1 2 3 4 5 6 7 8\n9 10 11 12 13 14 15 16 17 0\n"
      "0 4 1\nTAPERED\n1 2 3 4 5 6 7 8\n9 10 11 12 13 14 15 16 17 1\n"
      "21 22 23 24 25 26 27 28\n29 30 31 32 33 34 35 36 37 38\n";
  ASSERT_EQ(h.read(deck(items_with({}), {{8, sections}})), STATUS_OK) << h.run_log();
  const CrossSectionInput& a = section_input(1);
  EXPECT_EQ(a.unused_word, 9);
  EXPECT_EQ(a.shape_type, 3);
  EXPECT_EQ(a.name.trimmed(), "H 14 X 89");
  EXPECT_EQ(a.taper, 0);
  EXPECT_EQ(a.values(XS_LAST_BOTTOM), 0.0);
  EXPECT_EQ(a.values(17), 17.0);
  for (int v = 1; v <= 18; ++v) EXPECT_EQ(a.values(18 + v), a.values(v));
  const CrossSectionInput& b = section_input(2);
  EXPECT_EQ(b.name.trimmed(), "TAPERED");
  EXPECT_EQ(b.taper, 1);
  EXPECT_EQ(b.values(18), 0.0);
  EXPECT_EQ(b.values(19), 21.0);
  EXPECT_EQ(b.values(26), 28.0);
  EXPECT_EQ(b.values(27), 29.0);
  EXPECT_EQ(b.values(36), 38.0);  // ten reals for bottom values 9 to 18
}

// A layer row count of 1 leaves row 2 as it was; a value count of 0 or less
// still reads (and skips) one record per row.
TEST(InputSwitches, SoilLayerRows) {
  soil_layer_input(1).values(1, 2) = 123.0;
  InputHarness h;
  const std::string layers =
      "2\n0 4\n0.0 5.0\n1 3\n0.5 0.0 30.0\n"
      "0 1\n5.0 9.0\n2 -1\nthis line is skipped\nand this one\n";
  ASSERT_EQ(h.read(deck(items_with({}), {{9, layers}})), STATUS_OK) << h.run_log();
  EXPECT_EQ(soil_layer_input(1).values(SOIL_PHI, 1), 30.0);
  EXPECT_EQ(soil_layer_input(1).values(1, 2), 123.0);
  EXPECT_EQ(soil_layer_input(2).nvalues, 0);
  EXPECT_EQ(soil_layer_input(2).bottom, 9.0);
}

// Negative counts mean none and are kept as 0; a count record of 0 reads
// nothing more.
TEST(InputSwitches, NegativeCountsMeanNone) {
  InputHarness h;
  const std::string cases = "1 0 0 0 0\n" + case_head() + "-3\n-1\n0\n";
  ASSERT_EQ(h.read(deck(items_with({}), {{3, cases}, {4, "-2 0 0 0 0\n"}, {5, "-1\n"},
                                          {6, "-4\n"}, {7, "-1\n"}, {8, "-1\n"}, {9, "-1\n"}})),
            STATUS_OK)
      << h.run_log();
  EXPECT_EQ(load_case_table(CASE_NCONC, 1), 0);
  EXPECT_EQ(load_case_table(CASE_NDIST, 1), 0);
  EXPECT_EQ(ncomb, 0);
  EXPECT_EQ(group_count_2d, 0);
  EXPECT_EQ(soil_layer_count, 0);
}

// Section 14: the point-count record holds two integers read into one word;
// section 17: each list has its own switch and count, and a count record of
// a list that is switched off is not read.
TEST(InputSwitches, MomentCurvatureAndExportLists) {
  InputHarness h;
  const std::string mc = "S14\n1\n0 1\n150.0\n7 3\n0 0\n10 0.001\n20 0.003\n";
  ASSERT_EQ(h.read(deck(items_with({{9, 1}}), {}, mc)), STATUS_OK) << h.run_log();
  EXPECT_EQ(mc_point_count(1, 1), 3);
  EXPECT_EQ(mc_axial_load(1, 1), 150.0);
  EXPECT_EQ(mc_curvature(3, 1, 1), 0.003);

  export_y_count = 9;
  const std::string lists = "S17\n6 0 1\n2\n5.0\n6.0\n";
  ASSERT_EQ(h.read(deck(items_with({{15, 1}}), {}, lists)), STATUS_OK) << h.run_log();
  EXPECT_EQ(export_y_count, 9);
  EXPECT_EQ(export_list2_count, 2);
  EXPECT_EQ(export_list2_values(2), 6.0);
  const std::string both = "S17\n6 1 1\n1\n0.5\n1\n7.0\n";
  ASSERT_EQ(h.read(deck(items_with({{15, 1}}), {}, both)), STATUS_OK) << h.run_log();
  EXPECT_EQ(export_y_count, 1);
  EXPECT_EQ(export_y_values(1), 0.5);
  EXPECT_EQ(export_list2_count, 1);
  EXPECT_EQ(export_list2_values(1), 7.0);
}

}  // namespace
}  // namespace orven
