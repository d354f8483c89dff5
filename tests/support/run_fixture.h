#pragma once
// A run of the engine in a temporary folder, for end-to-end tests: the
// folder, its "Names.dat", the input data file, a call of RARAZU with the
// working directory set to the folder, and the output files read back.

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace orven::test {

namespace fs = std::filesystem;

// Control-file lines of the run files, by role.
enum RunLine : int {
  LINE_INPUT = 5, LINE_REPORT = 6, LINE_SUMMARY = 7, LINE_PLOT = 8, LINE_RUN_LOG = 9,
  LINE_STATUS = 10, LINE_SHORT_RESULTS = 11, LINE_PROGRESS = 12, LINE_AXIAL_CURVES = 13,
  LINE_POINT_SCRATCH = 14, LINE_CURVE_SCRATCH = 15, LINE_PROFILE_SCRATCH = 16,
  LINE_STOP_REQUEST = 17, LINE_EQV_STIFFNESS = 18, LINE_STIFFNESS_MATRIX = 19,
  LINE_WARNINGS_SCRATCH = 20, LINE_ITERATION_TRACE = 21, LINE_AXIAL_MARCH = 22,
  LINE_CURVE_EXPORT = 23, LINE_STIFFNESS_TRACE = 24, LINE_SUMMARY_SCRATCH = 25,
};

class RunFixture {
 public:
  // Makes a fresh temporary folder; the default names are "run.dat" (input),
  // "run.out", "run.sum", ... (see run_fixture.cpp), relative to the folder.
  explicit RunFixture(std::string_view tag = "run", TempDir::Where where = TempDir::Where::temporary);

  const fs::path& dir() const { return dir_.path(); }

  // The name written on a control-file line (5..25); change before
  // write_names().
  std::string& name(int line) { return names_.at(line - 5); }

  std::string version = "1.0.0       ";
  std::array<std::string, 3> unused_lines = {"", "", ""};  // lines 2 to 4

  // Writes "Names.dat" from version, unused_lines and the names.
  void write_names() const;
  // Writes a file in the folder (a relative name) or at an absolute path.
  void write_file(std::string_view file, std::string_view content) const;
  void write_input(std::string_view content) const { write_file(names_[0], content); }
  // Content of a file ("" when missing); relative names in the folder.
  std::string read_file(std::string_view file) const;
  std::string read_line_file(int line) const { return read_file(name(line)); }
  std::string name(int line) const { return names_.at(line - 5); }
  bool exists(std::string_view file) const;

  // Calls RARAZU(0) with the folder as the working directory (restored
  // afterwards) and returns its status.
  int run() const;

 private:
  fs::path resolve(std::string_view file) const;
  TempDir dir_;  // removed with the fixture
  std::array<std::string, 21> names_;
};

// The smallest input data file that reads to its end: spatial, English
// units, no load cases, combinations, groups, properties, sections or
// layers, every optional section off.
std::string minimal_input();

// The records of a text, without their LFs.
std::vector<std::string> records(const std::string& text);

// Runs body in a child process that an alarm ends after `seconds` (a run
// that would wait for ever): the child's exit status (body's result), or
// -1 when a signal ended it.
int exit_status_in_child(const std::function<int()>& body, unsigned seconds);

}  // namespace orven::test

namespace orven::test {

// A test suite sharing one run of an input data file: the run is made once
// (start, from the suite's SetUpTestSuite) and its status and main files are
// kept for every test. Tag is the suite's own class, so each suite has its
// own run.
template <class Tag>
class SuiteRun : public ::testing::Test {
 protected:
  static void start(std::string_view tag, const std::string& input) {
    run = new RunFixture(tag);
    run->write_input(input);
    run->write_names();
    status = run->run();
    report = run->read_line_file(LINE_REPORT);
    summary = run->read_line_file(LINE_SUMMARY);
    compact = run->read_line_file(LINE_SHORT_RESULTS);
    status_file = run->read_line_file(LINE_STATUS);
  }
  static void TearDownTestSuite() {
    delete run;
    run = nullptr;
  }
  static inline RunFixture* run = nullptr;
  static inline int status = -1;
  static inline std::string report, summary, compact, status_file;
};

}  // namespace orven::test
