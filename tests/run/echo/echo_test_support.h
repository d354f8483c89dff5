#pragma once
// A harness for the input echo tests: reads an input data file into the
// input tables (as the entry routine does), runs echo phases or the whole
// echo with a stand-in run driver, and gives the report back.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run/echo/echo_phases.h"
#include "run/input/input_reader.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/run_files.h"
#include "core/tables/run_state.h"
#include "core/tables/input_control.h"
#include "tests/support/temp_dir.h"

namespace orven::testing_echo {

namespace fs = std::filesystem;

using test::read_file;

inline std::string example(const char* name) {
  return read_file(fs::path(ORVEN_SOURCE_DIR) / "examples" / name);
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// What the stand-in driver saw when the hand-off called it.
struct DriverCall {
  int calls = 0;
  int saved_kpyop = -99;
  int kpyop = -99;
  int kflag = -99;
  int py_group = -99;
};
inline DriverCall driver_call;

inline void stand_in_driver(int saved, int&) {
  ++driver_call.calls;
  driver_call.saved_kpyop = saved;
  driver_call.kpyop = kpyop;
  driver_call.kflag = kflag;
  driver_call.py_group = input_control_state.py_group;
}

class EchoHarness {
 public:
  EchoHarness() {
    driver_call = DriverCall{};
    set_run_analysis_for_tests(stand_in_driver);
  }
  ~EchoHarness() {
    set_run_analysis_for_tests(nullptr);
    rec::reset_for_tests();
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  // Reads the input data file text; REPORT_FILE and RUN_LOG stay open for
  // the echo. Returns the reader's status.
  int read(const std::string& text) {
    test::write_file(path("input.dat"), text);
    rec::open(RUN_LOG, path("run.log"), rec::Access::write);
    rec::open(REPORT_FILE, path("report.txt"), rec::Access::write);
    run_file_names(SLOT_CURVE_EXPORT_FILE).set(path("curves.dat"));
    rec::open(INPUT_DATA_FILE, path("input.dat"), rec::Access::read);
    int status = -1;
    read_input_data(status);
    rec::close(INPUT_DATA_FILE);
    // The report holds the echo only.
    rec::open(REPORT_FILE, path("report.txt"), rec::Access::write);
    return status;
  }

  // Phases 1 to 5, the echo of this family; returns the status.
  int echo_phases_1_to_5() {
    int status = 0;
    echo_heading();
    echo_table_b();
    echo_table_c(status);
    if (status == 0) echo_table_d(status);
    if (status == 0) echo_table_e(status);
    return status;
  }

  // The whole echo with the stand-in driver.
  int echo_all() {
    int status = 0;
    echo_input(status);
    return status;
  }

  // Closes the report and the run log and returns the report.
  std::string report() {
    rec::close(REPORT_FILE);
    rec::close(RUN_LOG);
    return read_file(path("report.txt"));
  }
  std::string run_log() const { return read_file(path("run.log")); }

 private:
  test::TempDir dir_{"echo"};
};

}  // namespace orven::testing_echo

namespace orven::testing_echo {

// Builders of small input data files. Each returns the records of one item.

// The 16 control items: units, type, cap option, cap model, then items 5 to
// 16 as given.
inline std::string control_items(int type, int units = 1, int cap_option = 0,
                                 const std::string& rest = "0 0 0 0 0 0 0 0 0 0 0 0") {
  return std::to_string(units) + " " + std::to_string(type) + " " + std::to_string(cap_option) +
         " 0 " + rest + "\n";
}

struct CaseSetup {
  std::string name = "A CASE";
  int static_switch = 1;
  int cycles = 0;
  int load_type = 1;
  int stiff_option = 0;
  int global_axial = 0;
  int print_option = 0;
  int print_step = 1;
  double scale = 1.0;
  int alt_tol = 0;
  int axial_variation = 0;  // 1: the axial force varies along the piles
  int not_analysed = 0;
  std::vector<std::string> conc;   // 9 reals each
  std::vector<std::string> dist;   // 6 integers, FACTOR_Y, SET_Z, FACTOR_Z
  std::vector<double> levels;      // stiffness rows
};

inline std::string ones25() {
  std::string s;
  for (int k = 0; k < 25; ++k) s += "1 ";
  return s + "\n";
}

inline std::string load_case(const CaseSetup& c) {
  auto num = [](double v) {
    std::ostringstream o;
    o.precision(17);
    o << v;
    return o.str();
  };
  std::string s = "0 0 0 " + std::to_string(c.static_switch) + " " + std::to_string(c.cycles) +
                  " 100 100\n1.0E-4 1.0E-5 0.25 0.01\n" + c.name + "\n" +
                  std::to_string(c.load_type) + " " + std::to_string(c.stiff_option) +
                  " 0 0 0 0 " + std::to_string(c.global_axial) + "\n" +
                  std::to_string(c.print_option) + " " + std::to_string(c.print_step) + " " +
                  num(c.scale) + " " + std::to_string(c.alt_tol) + " 1.0E-3 1.0E-4 " +
                  std::to_string(c.axial_variation) + " " + std::to_string(c.not_analysed) + "\n0\n" + ones25();
  s += std::to_string(c.conc.size()) + "\n";
  for (const auto& l : c.conc) s += l + "\n";
  s += std::to_string(c.dist.size()) + "\n";
  for (const auto& l : c.dist) s += l + "\n";
  s += std::to_string(c.levels.size()) + "\n";
  for (double v : c.levels) s += num(v) + "\n";
  return s;
}

struct CombSetup {
  std::string name = "A COMBINATION";
  int static_switch = 1;
  int not_analysed = 0;
  std::vector<std::pair<int, double>> members;
};

inline std::string load_comb(const CombSetup& k) {
  std::string s = "0 0 0 " + std::to_string(k.static_switch) +
                  " 0 100 100\n1.0E-4 1.0E-5 0.25 0.01\n" + k.name + "\n0.9 0.8 0\n0 1 0 0.0 0.0 0 " +
                  std::to_string(k.not_analysed) + "\n0\n" + ones25();
  s += std::to_string(k.members.size()) + "\n";
  for (auto [c, f] : k.members) s += std::to_string(c) + " " + std::to_string(f) + "\n";
  return s;
}

// A planar group: CONNECT, PILE PROP, VERT, HOR, SLOPE, GROUND.
inline std::string planar_group(int connect, int prop, double vert, double hor, double slope,
                                double ground = 0.0, int no_of_pile = 1) {
  std::ostringstream o;
  o << connect << " " << no_of_pile << " " << prop << " 0 0 0\n0.0 36.0 0.8 0.9 1.0\n"
    << vert << " " << hor << " " << slope << " " << ground << "\n";
  return o.str();
}

// A spatial group: CONNECTY, CONNECTZ, PILE PROP, CorX, CorY, CorZ, ALPHA, BETA.
inline std::string spatial_group(int cy, int cz, int prop, double x, double y, double z,
                                 double alpha, double beta) {
  std::ostringstream o;
  o << cy << " " << cz << " " << prop << " 0 0 0 0 0\n0.0 0.0 0.7 0.8 0.6 0.5 1.0\n"
    << x << " " << y << " " << z << " " << alpha << " " << beta << " 0.0\n";
  return o.str();
}

// A pile property of one section over its length, with cross section cs.
inline std::string property(int inc, double length, int cs = 1, double e = 2.0E8) {
  std::ostringstream o;
  o << "0 1\n" << inc << " " << length << " 1\n0.0 " << length << " " << cs << " " << e
    << " 0 0\n";
  return o.str();
}

// A cross section: shape, diameter, Iz, Iy, TAPER; a tapered one repeats
// its values at the bottom with the diameter doubled.
inline std::string cross_section(int shape, double diam, double iz, double iy, int taper = 0,
                                 const std::string& name = "'SECTION A'") {
  std::ostringstream o;
  o << "0 0 " << shape << "\n" << name << "\n"
    << diam << " 0.5 0.3 0.4 0.0 0.0 0.02 0.01\n"
    << "8.0E7 0.1 " << iz << " " << iy << " 0.0 2.0E5 1.0E3 2.0E3 0.0 " << taper << "\n";
  if (taper >= 1)
    o << 2 * diam << " 0.5 0.3 0.4 0.0 0.0 0.02 0.01\n"
      << "8.0E7 0.2 " << iz << " " << iy << " 0.0 3.0E5 1.5E3 2.5E3 0.0 0.0\n";
  return o.str();
}

inline std::string soil_layer(int code, double top, double bottom) {
  std::ostringstream o;
  o << "0 " << code << "\n" << top << " " << bottom << "\n2 9\n"
    << "10.0 20.0 30.0 100.0 0.0 0.01 0.0 0.0 0.0\n"
    << "10.0 20.0 30.0 100.0 0.0 0.01 0.0 0.0 0.0\n";
  return o.str();
}

// The whole file: sections 1 to 9 from their records (the counts included).
struct Deck {
  std::string items = control_items(2);
  std::string cap = "0.0 0.0 0.0\n";
  std::vector<CaseSetup> cases;
  std::vector<CombSetup> combs;
  std::string sets = "0\n";
  std::vector<std::string> groups;
  std::vector<std::string> properties = {property(10, 10.0)};
  std::vector<std::string> sections = {cross_section(1, 0.6, 0.0015, 0.0015)};
  std::vector<std::string> layers = {soil_layer(1, 0.0, 30.0)};
  std::string optional;

  std::string text() const {
    std::string s = "TITLE OF THE TEST\nSECOND TITLE\n";
    s += "S1\n" + items + "S2\n" + cap;
    s += "S3\n" + std::to_string(cases.size()) + " 0 0 0 0\n";
    for (const auto& c : cases) s += load_case(c);
    s += "S4\n" + std::to_string(combs.size()) + " 0 0 0 0\n";
    for (const auto& k : combs) s += load_comb(k);
    s += "S5\n" + sets;
    s += "S6\n" + std::to_string(groups.size()) + "\n";
    for (const auto& g : groups) s += g;
    s += "S7\n" + std::to_string(properties.size()) + "\n";
    for (const auto& p : properties) s += p;
    s += "S8\n" + std::to_string(sections.size()) + "\n";
    for (const auto& x : sections) s += x;
    s += "S9\n" + std::to_string(layers.size()) + "\n";
    for (const auto& l : layers) s += l;
    return s + optional;
  }
};

}  // namespace orven::testing_echo
