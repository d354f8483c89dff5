#pragma once
// The elastic pile world of spatial_fixture.h with every output unit of a
// run open on files in a temporary folder, the run's file names set and the
// labels of the units system filled, for the tests of what a solution
// writes after its iteration.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/labels.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "spatial/cap_solver_3d.h"
#include "spatial_fixture.h"

namespace orven::test {

namespace fs = std::filesystem;

inline std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Index of the first line from `from` on that starts with `prefix`, or -1.
inline int line_starting(const std::vector<std::string>& lines, const std::string& prefix,
                         int from = 0) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[i].rfind(prefix, 0) == 0) return i;
  return -1;
}

// The numbers of a line, blank-separated.
inline std::vector<double> numbers_of(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  std::string item;
  while (in >> item) v.push_back(std::strtod(item.c_str(), nullptr));
  return v;
}

struct UnitFile {
  int unit;
  const char* name;
};

inline constexpr UnitFile OUTPUT_UNITS[] = {
    {REPORT_FILE, "report"},       {SUMMARY_FILE, "summary"},     {RUN_LOG, "log"},
    {STATUS_FILE, "status"},       {SHORT_RESULTS_FILE, "short"}, {ITERATION_TRACE, "trace"},
    {CAP_SUMMARY_SCRATCH, "capsum"}, {EQV_STIFFNESS_FILE, "eqv"},
    {POINT_RESULTS_SCRATCH, "points"}, {CURVE_RESULTS_SCRATCH, "curves"}};

// Both envelope stores to zero, in place (a store is too large for a
// temporary).
inline void clear_envelopes() {
  for (Envelope* e : {&envelope_min, &envelope_max}) {
    e->cap_load.fill(0.0);
    e->cap_disp.fill(0.0);
    e->top_global.fill(0.0);
    e->top_local.fill(0.0);
    e->profile.fill(0.0);
  }
}

class ResultsWorld : public ::testing::Test {
 protected:
  void SetUp() override { build(3); }
  void TearDown() override {
    rec::reset_for_tests();
    user_springs_seam = nullptr;  // later runs use the engine's own curves
  }

  // The world of `groups` fixed-head vertical piles in a row along Y, every
  // output unit open, English labels.
  void build(int groups) {
    test::set_up_world(pile, groups);
    for (int g = 1; g <= groups; ++g) test::place_head(g, 0.0, 48.0 * (g - 2), 0.0);
    dir.clear();
    for (const UnitFile& f : OUTPUT_UNITS)
      rec::open(f.unit, (dir / f.name).string(), rec::Access::write);
    run_file_names(SLOT_WARNINGS_SCRATCH).set((dir / "warnings").string());
    run_file_names(SLOT_PROFILE_SCRATCH).set((dir / "profile").string());
    run_file_names(SLOT_PROGRESS_FILE).set((dir / "progress").string());
    run_file_names(SLOT_STOP_REQUEST_FILE).set((dir / "stop").string());
    run_file_names(SLOT_POINT_RESULTS_SCRATCH).set((dir / "points").string());
    run_file_names(SLOT_CURVE_RESULTS_SCRATCH).set((dir / "curves").string());
    set_report_units(1);
    set_column_headings(3);
    env_first_flag = 1;
    clear_envelopes();
    case_columns_all(1);
  }

  // Every along-pile column of load case 1 switched on (1) or off (0).
  void case_columns_all(int on) {
    for (int c = 1; c <= 25; ++c) load_case_table(CASE_OUTPUT_COLUMNS + c - 1, 1) = on;
  }

  int solve() {
    int comb = 0, flag = 0, status = 0;
    solve_cap_3d(comb, flag, status, load_out, disp_out);
    return status;
  }

  // Content of an output file so far (its unit flushed).
  std::string file(const char* name) {
    for (const UnitFile& f : OUTPUT_UNITS)
      if (std::string(f.name) == name) rec::flush(f.unit);
    return test::read_file(dir / name);
  }
  std::vector<std::string> lines(const char* name) { return text_lines(file(name)); }

  ElasticPile pile;
  test::TempDir dir{"results"};
  double load_out[6] = {}, disp_out[6] = {};
};

}  // namespace orven::test
