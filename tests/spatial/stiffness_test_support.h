#pragma once
// A temporary directory with the run's output units open on files in it, for
// the stiffness-estimation and equivalent-stiffness tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/labels.h"
#include "core/tables/run_files.h"
#include "tests/support/temp_dir.h"

namespace orven::test {

namespace fs = std::filesystem;

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// English unit labels, as the label routine sets them for units code 1.
inline void set_english_units() {
  ReportUnits& u = report_units;
  u.unit_len3.set(" IN");
  u.unit_force4.set(" LBS");
  u.unit_len2.set("IN");
  u.unit_force3.set("LBS");
  u.unit_slash.set("/");
  u.unit_minus.set("-");
  u.unit_power.set("**");
  u.unit_exp2.set("2");
  u.unit_exp3.set("3  ");
  u.unit_exp4.set("4");
  u.unit_rad.set("RAD");
  u.unit_deg.set("DEG");
  u.unit_caret.set("^");
}

inline void set_si_units() {
  set_english_units();
  ReportUnits& u = report_units;
  u.unit_len3.set("  M");
  u.unit_force4.set("  KN");
  u.unit_len2.set(" M");
  u.unit_force3.set(" KN");
}

// Opens the output units of a run on files named after them in a fresh
// directory; the scratch files get their control-file names there.
class RunFilesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    rec::reset_for_tests();
    run_file_names(SLOT_POINT_RESULTS_SCRATCH).set((dir_ / "points.tmp").string());
    run_file_names(SLOT_CURVE_RESULTS_SCRATCH).set((dir_ / "curves.tmp").string());
    run_file_names(SLOT_EQV_STIFFNESS_FILE).set((dir_ / "eqv.tmp").string());
    for (int u : {REPORT_FILE, SUMMARY_FILE, SHORT_RESULTS_FILE, RUN_LOG, STATUS_FILE, STIFFNESS_TRACE,
                  STIFFNESS_MATRIX_FILE})
      ASSERT_TRUE(rec::open(u, path(u).string(), rec::Access::write));
    set_english_units();
  }
  void TearDown() override { rec::reset_for_tests(); }
  fs::path path(int unit) const { return dir_ / ("unit" + std::to_string(unit) + ".txt"); }
  fs::path scratch(int slot) const { return fs::path(std::string(run_file_names(slot).trimmed())); }
  // Closes the unit and returns its records.
  std::vector<std::string> lines(int unit) {
    rec::close(unit);
    return lines_of(read_file(path(unit)));
  }
  TempDir dir_{"stiff"};
};

}  // namespace orven::test
