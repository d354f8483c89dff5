#pragma once
// A small harness for the input reader tests: writes an input data file,
// opens the units the reader uses (as the entry routine does) and runs it.

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "run/input/input_reader.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/run_files.h"
#include "tests/support/temp_dir.h"

namespace orven::testing_input {

namespace fs = std::filesystem;

using test::read_file;

inline std::string example(const char* name) {
  return read_file(fs::path(ORVEN_SOURCE_DIR) / "examples" / name);
}

class InputHarness {
 public:
  ~InputHarness() { rec::reset_for_tests(); }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  // Runs the reader on the text; leaves CURVE_EXPORT_FILE open as the
  // reader left it. Returns the status.
  int read(const std::string& text) {
    test::write_file(path("input.dat"), text);
    rec::open(RUN_LOG, path("run.log"), rec::Access::write);
    rec::open(REPORT_FILE, path("report.txt"), rec::Access::write);
    run_file_names(SLOT_CURVE_EXPORT_FILE).set(path("curves.dat"));
    rec::open(INPUT_DATA_FILE, path("input.dat"), rec::Access::read);
    int status = -1;
    read_input_data(status);
    rec::close(INPUT_DATA_FILE);
    rec::close(RUN_LOG);
    rec::close(REPORT_FILE);
    return status;
  }
  std::string run_log() const { return read_file(path("run.log")); }
  std::string report() const { return read_file(path("report.txt")); }

 private:
  test::TempDir dir_{"input"};
};

// A small planar input data file with every count 0; body[k] replaces the
// records of section k after its header, optional follows section 9.
inline std::string deck(const std::string& items = "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                        std::map<int, std::string> body = {},
                        const std::string& optional = "") {
  std::map<int, std::string> records = {
      {1, items + "\n"},    {2, "0.0 0.0 0.0\n"}, {3, "0 0 0 0 0\n"}, {4, "0 0 0 0 0\n"},
      {5, "0\n"},           {6, "0\n"},           {7, "0\n"},         {8, "0\n"},
      {9, "0\n"}};
  for (auto& [k, v] : body) records[k] = v;
  std::string s = "TITLE ONE\nTITLE TWO\n";
  for (int k = 1; k <= 9; ++k) s += "S" + std::to_string(k) + "\n" + records[k];
  return s + optional;
}

// The 16 control items with item k (1-based) set to v, the others of the
// minimal planar deck.
inline std::string items_with(std::map<int, int> set) {
  int item[17] = {0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (auto [k, v] : set) item[k] = v;
  std::string s;
  for (int k = 1; k <= 16; ++k) s += (k > 1 ? " " : "") + std::to_string(item[k]);
  return s;
}

inline std::string ones25() {
  std::string s;
  for (int k = 0; k < 25; ++k) s += "1 ";
  return s + "\n";
}

// The records a to g of a load case (its counts follow in h, i and j).
inline std::string case_head(const std::string& name = "A CASE") {
  return "0 0 0 1 0 100 100\n1.0E-4 1.0E-5 0.25 0.01\n" + name +
         "\n1 0 0 0 0 0 0\n2 1 1.0 0 0.0 0.0 0 0\n0\n" + ones25();
}

inline std::string comb_head(const std::string& name = "A COMBINATION") {
  return "0 0 0 1 0 100 100\n1.0E-4 1.0E-5 0.25 0.01\n" + name +
         "\n1.0 1.0 0\n2 1 0 0.0 0.0 0 0\n0\n" + ones25();
}

}  // namespace orven::testing_input
