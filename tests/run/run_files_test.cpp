// Every file a run uses reaches the status when it cannot be opened or
// written, scratch files included, with the file named; and a run refuses,
// before it opens anything for writing, names that would make one file
// stand for two lines (the input among them), names that its fields cut or
// a control character bends, and files it must read back that are not
// regular files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/scratch_files.h"
#include "run/control_file.h"
#include "run/entry.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/run_files.h"
#include "plate/plate_model.h"
#include "tests/e2e/e2e_model.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

namespace fs = std::filesystem;
using test::RunFixture;

constexpr const char* OPEN_FAULT_TEXT = "    A FILE OF THE RUN CANNOT BE OPENED";
constexpr const char* WRITE_FAULT_TEXT = "    AN OUTPUT FILE COULD NOT BE WRITTEN";

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// The end of a run log: the status text of a fault, free-format records
// (a leading blank each) after a record of four blanks.
bool ends_with_status(const std::string& log, const char* text) {
  std::vector<std::string> r = test::records(log);
  return r.size() >= 3 && r[r.size() - 3] == "     " && r[r.size() - 2] == "     * ERROR IN ANALYSIS *" &&
         r.back() == std::string(" ") + text;
}

// A small run that uses every scratch file: four piles of ten increments,
// one load case whose stiffness estimation pushes every cap degree of
// freedom alone at one level (the point-results, curve-results,
// equivalent-stiffness and stiffness-matrix files), then the total load
// (the profile scratch of its final pass, the warnings scratch of every
// iteration, the summary scratch).
std::string small_input(bool planar) {
  e2e::Model m = planar ? e2e::planar_row(10) : e2e::four_pile_group(false);
  m.increments = 10;
  for (e2e::Case& c : m.cases) {
    c.stiffness_option = 1;
    c.levels = {1.0};
  }
  return e2e::input_text(m);
}

// One point of a target search on a hundredth of the total load (basis 0,
// degree of freedom 2, the six targets, tolerance 1 %, one iteration, no
// axial forces in the beams, all components scaled), which ends in the
// equivalent stiffness at the origin: the equivalent-stiffness file written
// and read back, and the final pass of the point (its profile scratch).
std::string search_input(bool planar) {
  e2e::Model m = planar ? e2e::planar_row(10) : e2e::four_pile_group(true);
  m.increments = 10;
  for (e2e::Case& c : m.cases) {
    for (e2e::Load& l : c.loads)
      for (double* v : {&l.p, &l.hy, &l.hz, &l.mx, &l.my, &l.mz}) *v *= 0.01;
    c.stiffness_option = 11;
    c.levels = {1.0, 0.0, 2.0, 0.0, 0.1, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0};
  }
  return e2e::input_text(m);
}

// Every regular file of a folder (not its sub-folders) with its content,
// and every other entry by its name.
std::map<std::string, std::string> folder(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir))
    files[e.path().filename().string()] = e.is_regular_file() ? test::read_file(e.path()) : "";
  return files;
}

class RunFiles : public ::testing::Test {
 protected:
  void TearDown() override {
    set_analysis_hook_for_tests(nullptr);
    rec::reset_for_tests();
  }
  void expect_no_unit_open() {
    for (int unit = 1; unit <= rec::MAX_UNIT; ++unit)
      EXPECT_FALSE(rec::is_open(unit)) << "unit " << unit << " left open";
  }
};

// A scratch file that a routine of the run opens itself, in a folder that
// does not exist: the run ends at that open with 61, the report and the run
// log naming the file. (Before, the profile and warnings scratch files were
// opened without a look at the result: status 0, "1 ANALYSIS COMPLETED",
// and the summary's pile-head tables without a row.) The profile scratch
// is opened by the final pass of a solution, before its outcome line: the
// status file ends with the solution's heading and no outcome (a later
// reader would end the run too, but after a "1 ANALYSIS COMPLETED" for a
// solution without its tables). A file that the run does not use (the
// point results of a run without a stiffness estimation) is never opened
// and cannot end it.
TEST_F(RunFiles, ScratchFileThatCannotBeOpenedEndsTheRunNamingIt) {
  struct Case {
    bool planar;
    int line;
    bool search = false;  // a target search (else the degrees of freedom pushed)
  };
  const Case cases[] = {{false, test::LINE_POINT_SCRATCH},   {false, test::LINE_CURVE_SCRATCH},
                        {false, test::LINE_PROFILE_SCRATCH}, {false, test::LINE_EQV_STIFFNESS},
                        {false, test::LINE_STIFFNESS_MATRIX}, {false, test::LINE_WARNINGS_SCRATCH},
                        {true, test::LINE_PROFILE_SCRATCH},  {true, test::LINE_WARNINGS_SCRATCH},
                        {false, test::LINE_PROFILE_SCRATCH, true}, {true, test::LINE_PROFILE_SCRATCH, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.planar ? "planar" : "spatial") + ", line " + std::to_string(c.line) +
                 (c.search ? ", target search" : ""));
    RunFixture f("scratch-open");
    f.name(c.line) = "no-such-folder/scratch";
    f.write_names();
    f.write_input(c.search ? search_input(c.planar) : small_input(c.planar));
    EXPECT_EQ(f.run(), STATUS_RUN_FILE_OPEN_FAULT);
    const std::string log = f.read_line_file(test::LINE_RUN_LOG);
    EXPECT_TRUE(contains(log, "THIS FILE CANNOT BE OPENED: no-such-folder/scratch")) << log;
    EXPECT_TRUE(contains(f.read_line_file(test::LINE_REPORT),
                         "THIS FILE CANNOT BE OPENED: no-such-folder/scratch"));
    EXPECT_TRUE(ends_with_status(log, OPEN_FAULT_TEXT)) << log;
    if (c.line == test::LINE_PROFILE_SCRATCH) {
      const std::string status_file = f.read_line_file(test::LINE_STATUS);
      const std::vector<std::string> r = test::records(status_file);
      ASSERT_FALSE(r.empty());
      // The heading of the solution (of the total load, or of the search
      // point's iteration) last: no outcome line after it.
      const std::string heading = c.search ? "      STIFFNESS ESTIMATION, ITER :" : "      ANALYSIS DUE TO TOTAL LOAD";
      EXPECT_EQ(r.back().rfind(heading, 0), 0u) << status_file;
    }
    expect_no_unit_open();
  }

  RunFixture unused("scratch-unused");
  unused.name(test::LINE_POINT_SCRATCH) = "no-such-folder/scratch";
  unused.write_names();
  unused.write_input(e2e::input_text(e2e::four_pile_group(false)));
  EXPECT_EQ(unused.run(), STATUS_OK);
}

// A routine without a status word that cannot open its scratch file (the
// readers of the profile, warnings, point-results, curve-results and
// equivalent-stiffness files) ends the run the same way, in order: the
// file named, the summary copy, the status text, every file closed.
TEST_F(RunFiles, ReaderThatCannotOpenItsScratchFileEndsTheRunInOrder) {
  set_analysis_hook_for_tests([](int&) {
    run_file_names(SLOT_PROFILE_SCRATCH).set("no-such-folder/profile");
    open_run_scratch_or_end_run(PROFILE_SCRATCH, SLOT_PROFILE_SCRATCH, rec::Access::read);
  });
  RunFixture f("scratch-reader");
  f.write_names();
  f.write_input(test::minimal_input());
  EXPECT_EQ(f.run(), STATUS_RUN_FILE_OPEN_FAULT);
  const std::string log = f.read_line_file(test::LINE_RUN_LOG);
  EXPECT_TRUE(contains(log, "THIS FILE CANNOT BE OPENED: no-such-folder/profile")) << log;
  EXPECT_TRUE(contains(f.read_line_file(test::LINE_REPORT), "THIS FILE CANNOT BE OPENED: no-such-folder/profile"));
  EXPECT_TRUE(contains(f.read_line_file(test::LINE_SUMMARY), "SUMMARY FOR LOAD CASES AND COMBINATIONS"));
  EXPECT_TRUE(ends_with_status(log, OPEN_FAULT_TEXT)) << log;
  expect_no_unit_open();
}

// Writes that fail on a file closed long before the end of the run (a
// scratch file on a full device): the failure is kept until the end, which
// names the file and ends with 67. The profile scratch and the
// equivalent-stiffness file are opened, written and closed here as their
// writers do; before, their close said nothing and the run ended with 0.
// A reader that would read such a file back ends the run at once, with the
// same code (rather than read it short: the stiffness readers took a short
// file for an engine fault, 70).
TEST_F(RunFiles, FailedWriteOnAFileClosedDuringTheRunReachesTheStatus) {
  if (!fs::exists("/dev/full")) GTEST_SKIP();
  struct Case {
    int unit, slot;
    bool read_back;
  };
  for (const Case c : {Case{PROFILE_SCRATCH, SLOT_PROFILE_SCRATCH, false},
                       Case{EQV_STIFFNESS_FILE, SLOT_EQV_STIFFNESS_FILE, false},
                       Case{PROFILE_SCRATCH, SLOT_PROFILE_SCRATCH, true},
                       Case{POINT_RESULTS_SCRATCH, SLOT_POINT_RESULTS_SCRATCH, true}}) {
    SCOPED_TRACE(std::to_string(c.unit) + (c.read_back ? ", read back" : ""));
    static Case g_case;
    g_case = c;
    set_analysis_hook_for_tests([](int& status) {
      run_file_names(g_case.slot).set("/dev/full");
      ASSERT_TRUE(open_run_scratch(g_case.unit, g_case.slot, rec::Access::write, status));
      for (int i = 0; i < 200; ++i) rec::out(g_case.unit, "(5X,'A ROW OF THE SCRATCH FILE',I5)", i);
      rec::close(g_case.unit);
      if (g_case.read_back) open_run_scratch_or_end_run(g_case.unit, g_case.slot, rec::Access::read);
      rec::out(REPORT_FILE, "(5X,'LATER OUTPUT')");
    });
    RunFixture f("scratch-full");
    f.write_names();
    f.write_input(test::minimal_input());
    EXPECT_EQ(f.run(), STATUS_OUTPUT_WRITE_FAULT);
    const std::string log = f.read_line_file(test::LINE_RUN_LOG);
    EXPECT_TRUE(contains(log, "A WRITE TO THIS FILE FAILED: /dev/full")) << log;
    EXPECT_TRUE(ends_with_status(log, WRITE_FAULT_TEXT)) << log;
    EXPECT_EQ(contains(f.read_line_file(test::LINE_REPORT), "LATER OUTPUT"), !c.read_back);
    expect_no_unit_open();
  }
}

// A file that the run reads (the input) or writes and reads back (the
// scratch files of lines 14, 15, 16, 18, 20 and 25) must be a regular file:
// a pipe holds the run, a folder cannot be written, and a device reads
// back nothing (/dev/null, /dev/full: a full device for the profile scratch
// ended with 0 and empty pile-head tables) or a record that never ends
// (/dev/zero). Refused before anything is written, the run log naming the
// line: a pipe or a folder on every such line, a device on the lines that
// every run reads (the input, the profile and summary scratch files); each
// run in a child that an alarm would end. (A device on the other lines is
// refused where a run reads it back: see the test below.)
TEST_F(RunFiles, ScratchFileThatIsNotARegularFileIsRefusedBeforeTheRun) {
  for (int line : {test::LINE_INPUT, test::LINE_POINT_SCRATCH, test::LINE_CURVE_SCRATCH,
                   test::LINE_PROFILE_SCRATCH, test::LINE_EQV_STIFFNESS,
                   test::LINE_WARNINGS_SCRATCH, test::LINE_SUMMARY_SCRATCH}) {
    const bool read_by_every_run =
        line == test::LINE_INPUT || line == test::LINE_PROFILE_SCRATCH || line == test::LINE_SUMMARY_SCRATCH;
    for (std::string name : {"/dev/null", "/dev/full", "fifo", "folder"}) {
      SCOPED_TRACE("line " + std::to_string(line) + " " + name);
      RunFixture f("scratch-kind");
      if (name == "fifo") {
        name = (f.dir() / "scratch.fifo").string();
        ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
      } else if (name == "folder") {
        name = (f.dir() / "scratch.d").string();
        fs::create_directory(name);
      } else if (!fs::exists(name) || !read_by_every_run) {
        continue;
      }
      f.name(line) = name;
      f.write_names();
      if (line != test::LINE_INPUT) f.write_input(small_input(false));
      const auto before = folder(f.dir());
      EXPECT_EQ(test::exit_status_in_child([&] { return f.run(); }, 20), STATUS_RUN_FILE_OPEN_FAULT);
      auto after = folder(f.dir());
      const std::string log = after[f.name(test::LINE_RUN_LOG)];
      EXPECT_TRUE(contains(log, "THIS FILE CANNOT BE OPENED: " + name)) << log;
      EXPECT_TRUE(contains(log, "LINE " + std::to_string(line) +
                                    " OF Names.dat NAMES A FILE THAT THE RUN READS: IT MUST BE A "
                                    "REGULAR FILE"))
          << log;
      EXPECT_TRUE(ends_with_status(log, OPEN_FAULT_TEXT)) << log;
      after.erase(f.name(test::LINE_RUN_LOG));
      EXPECT_EQ(after, before);  // nothing else written
    }
  }
}

// A device on a line that only some runs read back (the point-results and
// curve-results scratch files of a stiffness estimation, the
// equivalent-stiffness file of a target search, the warnings scratch of a
// solution with failure warnings) may stand for a file that a run never
// reads: /dev/null there runs as before, with 0. A run that reads it back
// ends where it reopens it, with 61 and the file named in the report and
// the run log (/dev/null: nothing to read back), or with 67 when its writes
// failed (/dev/full), rather than read it short.
TEST_F(RunFiles, DeviceOnALineReadBackBySomeRunsEndsTheRunWhereItIsRead) {
  // Axial head curves that end far below the heads' settlement: every pile
  // may fail in bearing, and the solution copies its warnings.
  e2e::Model bearing = e2e::four_pile_group(false);
  bearing.increments = 10;
  bearing.axial_reach = 1.0e-4;
  struct Case {
    int line;
    std::string reading_input;
  };
  const Case cases[] = {{test::LINE_POINT_SCRATCH, small_input(false)},
                        {test::LINE_CURVE_SCRATCH, small_input(false)},
                        {test::LINE_EQV_STIFFNESS, search_input(false)},
                        {test::LINE_WARNINGS_SCRATCH, e2e::input_text(bearing)}};
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line));
    {
      RunFixture f("device-unread");
      f.name(c.line) = "/dev/null";
      f.write_names();
      f.write_input(e2e::input_text(e2e::four_pile_group(false)));
      EXPECT_EQ(f.run(), STATUS_OK) << f.read_line_file(test::LINE_RUN_LOG);
    }
    for (const char* device : {"/dev/null", "/dev/full"}) {
      SCOPED_TRACE(device);
      if (!fs::exists(device)) continue;
      const bool full = std::string(device) == "/dev/full";
      RunFixture f("device-read");
      f.name(c.line) = device;
      f.write_names();
      f.write_input(c.reading_input);
      EXPECT_EQ(f.run(), full ? STATUS_OUTPUT_WRITE_FAULT : STATUS_RUN_FILE_OPEN_FAULT);
      const std::string log = f.read_line_file(test::LINE_RUN_LOG);
      const std::string named = (full ? "A WRITE TO THIS FILE FAILED: " : "THIS FILE CANNOT BE OPENED: ") +
                                std::string(device);
      EXPECT_TRUE(contains(log, named)) << log;
      if (!full) {
        EXPECT_TRUE(contains(f.read_line_file(test::LINE_REPORT), named));
        // Not "cannot be opened" alone: the reason (before, the name alone).
        const std::string why = named + "\n     " + must_be_regular_text(c.line) + "\n";
        EXPECT_TRUE(contains(log, why)) << log;
        EXPECT_TRUE(contains(f.read_line_file(test::LINE_REPORT), why));
        EXPECT_EQ(must_be_regular_text(c.line),
                  "LINE " + std::to_string(c.line) +
                      " OF Names.dat NAMES A FILE THAT THE RUN READS: IT MUST BE A REGULAR FILE");
      }
      EXPECT_TRUE(ends_with_status(log, full ? WRITE_FAULT_TEXT : OPEN_FAULT_TEXT)) << log;
      expect_no_unit_open();
    }
  }
}

// A file of the run that cannot be opened, where the run opens it: the
// message names it, or, for a blank line of Names.dat (which names no
// file), says which line is blank (before: "THIS FILE CANNOT BE OPENED: "
// and no name). The report (line 6) fails among the files of the start,
// the equivalent-stiffness file (18) at the first load case, the warnings
// scratch (20) at the first cap iteration; the report and the run log say
// so where they are open. A blank line 9 leaves the start without its run
// log: the message goes to the progress file, which the front end shows
// (before: no message in any file). A folder on a line that the run only
// writes (the summary, line 7) cannot be opened either, and the message
// does not call it a file that the run reads.
TEST_F(RunFiles, AFileThatCannotBeOpenedIsNamedWhereItIsOpened) {
  struct Case {
    int line;
    bool folder;    // a folder in its place, else the line blank
    bool at_start;  // among the files of the start (the run log alone tells)
  };
  const Case cases[] = {{test::LINE_REPORT, false, true},
                        {test::LINE_EQV_STIFFNESS, false, false},
                        {test::LINE_WARNINGS_SCRATCH, false, false},
                        {test::LINE_RUN_LOG, false, true},
                        {test::LINE_SUMMARY, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + (c.folder ? ", a folder" : ", blank"));
    RunFixture f("unopenable");
    std::string named = "LINE " + std::to_string(c.line) + " OF Names.dat IS BLANK: IT NAMES NO FILE";
    f.name(c.line) = "";
    if (c.folder) {
      const fs::path folder = f.dir() / "summary.d";
      fs::create_directory(folder);
      f.name(c.line) = folder.string();
      named = "THIS FILE CANNOT BE OPENED: " + folder.string();
    }
    f.write_names();
    f.write_input(e2e::input_text(e2e::four_pile_group(false)));
    EXPECT_EQ(f.run(), STATUS_RUN_FILE_OPEN_FAULT);
    const std::string message = "\n     **** WARNING ****\n     " + named + "\n";
    const int message_line = c.line == test::LINE_RUN_LOG ? test::LINE_PROGRESS : test::LINE_RUN_LOG;
    const std::string log = f.read_line_file(message_line);
    EXPECT_TRUE(contains(log, message)) << log;
    EXPECT_FALSE(contains(log, "CANNOT BE OPENED: \n")) << log;
    EXPECT_FALSE(contains(log, "THE RUN READS")) << log;
    EXPECT_TRUE(ends_with_status(log, OPEN_FAULT_TEXT)) << log;
    if (!c.at_start) {
      EXPECT_TRUE(contains(f.read_line_file(test::LINE_REPORT), message));
    }
    expect_no_unit_open();
  }
}

// A rerun in the folder of an earlier run that ends early leaves nothing of
// the earlier run: every file of lines 6 to 25 but the stop request, and
// every file of a flexible cap named after lines 6 to 9, holds what the
// same rerun writes in a fresh folder, or nothing. The earlier run is a
// target search (its stiffness matrices, equivalent stiffnesses, profile
// scratch and traces all written) or a flexible cap of cap model 1 (its
// plate data, listing, step results and log); the files that neither
// writes (the point-results and curve-results scratch files, the
// plate-model files of cap model 2) are put in place as an earlier run of
// another input would leave them. The reruns end while their input is
// read (record 6 unreadable: 63), at the first stop check (a stop request
// standing: 4), and among the files of the start (the plot file in a
// folder that does not exist: 61). Before, the stiffness matrices (.stm),
// the profile scratch and the equivalent stiffnesses kept the earlier
// run's contents after the first, the trace files too after the last, and
// every plate file after each.
TEST_F(RunFiles, AFailedRerunLeavesNothingOfTheRunBefore) {
  // The example with its record 6 (the cap's dimensions) unreadable.
  const auto unreadable = [](const std::string& input, const std::string& record6, const std::string& bad) {
    std::vector<std::string> r = test::records(input);
    EXPECT_GT(r.size(), 6u);
    EXPECT_EQ(r.at(5).rfind(record6, 0), 0u) << r.at(5);
    r.at(5) = bad;
    std::string text;
    for (const std::string& l : r) text += l + "\n";
    return text;
  };
  const std::string target = test::read_file(fs::path(ORVEN_SOURCE_DIR) / "examples/stiffness-target.dat");
  const std::string plate = test::read_file(fs::path(ORVEN_SOURCE_DIR) / "examples/plate-cap.dat");
  RunFixture earlier_target("rerun-earlier"), earlier_plate("rerun-earlier-plate");
  // The files named after lines 6 to 9 with their plate endings.
  const std::pair<int, std::string_view> plate_files[] = {
      {test::LINE_REPORT, PLATE_DATA_ENDING},   {test::LINE_REPORT, PLATE_LISTING_ENDING},
      {test::LINE_REPORT, PLATE_MODEL_ENDING},  {test::LINE_SUMMARY, PLATE_STEP_ENDING},
      {test::LINE_PLOT, PLATE_LOG_ENDING},      {test::LINE_RUN_LOG, PLATE_KEYWORD_ENDING},
  };
  const auto plate_name = [](const RunFixture& f, int line, std::string_view ending) {
    return f.name(line) + std::string(ending);
  };

  struct Case {
    const char* what;
    const RunFixture* earlier;
    std::string input;
    bool stop_request;
    std::string plot;  // line 8 ("": as the earlier run)
    int status;
  };
  const Case cases[] = {
      {"record 6 unreadable", &earlier_target, unreadable(target, "3.6 2.25 0.9 ", "3.6 2.25 X.9"), false, "",
       STATUS_INPUT_UNREADABLE},
      {"a stop request standing", &earlier_target, target, true, "", STATUS_STOPPED_BY_USER},
      {"a plot file that cannot be opened", &earlier_target, target, false, "no-such-folder/run.plt",
       STATUS_RUN_FILE_OPEN_FAULT},
      {"a flexible cap, then record 6 unreadable", &earlier_plate, unreadable(plate, "3.0 3.0 1.0 ", "3.0 3.0 X.0"),
       false, "", STATUS_INPUT_UNREADABLE},
  };
  // A file of a line without its date and time line.
  const auto unstamped = [](const RunFixture& f, const std::string& file) {
    std::string text;
    for (const std::string& l : test::records(f.read_file(file)))
      if (!test::is_date_stamp_line(l)) text += l + "\n";
    return text;
  };
  earlier_target.write_names();
  earlier_target.write_input(target);
  ASSERT_EQ(earlier_target.run(), STATUS_OK);
  for (int line : {test::LINE_STIFFNESS_MATRIX, test::LINE_EQV_STIFFNESS, test::LINE_PROFILE_SCRATCH,
                   test::LINE_ITERATION_TRACE})
    ASSERT_NE(earlier_target.read_line_file(line), "") << line;
  earlier_plate.write_names();
  earlier_plate.write_input(plate);
  ASSERT_EQ(earlier_plate.run(), STATUS_OK);
  for (std::size_t k : {0u, 1u, 3u, 4u})
    ASSERT_NE(earlier_plate.read_file(plate_name(earlier_plate, plate_files[k].first, plate_files[k].second)), "")
        << plate_files[k].second;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunFixture again("rerun");
    fs::copy(c.earlier->dir(), again.dir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (int line : {test::LINE_POINT_SCRATCH, test::LINE_CURVE_SCRATCH})
      if (again.read_line_file(line).empty()) again.write_file(again.name(line), "AN EARLIER RUN'S RECORDS\n");
    for (const auto& [line, ending] : plate_files)
      if (again.read_file(plate_name(again, line, ending)).empty())
        again.write_file(plate_name(again, line, ending), "AN EARLIER RUN'S PLATE RECORDS\n");
    RunFixture fresh("rerun-fresh");
    for (RunFixture* f : {&again, &fresh}) {
      if (!c.plot.empty()) f->name(test::LINE_PLOT) = c.plot;
      f->write_names();
      f->write_input(c.input);
      if (c.stop_request) f->write_file(f->name(test::LINE_STOP_REQUEST), "1\n");
      EXPECT_EQ(f->run(), c.status);
    }
    std::vector<std::string> files;
    for (int line = test::LINE_REPORT; line <= test::LINE_SUMMARY_SCRATCH; ++line)
      if (line != test::LINE_STOP_REQUEST) files.push_back(again.name(line));
    for (const auto& [line, ending] : plate_files) files.push_back(plate_name(again, line, ending));
    for (const std::string& file : files) {
      const std::string rerun = unstamped(again, file), alone = unstamped(fresh, file);
      EXPECT_TRUE(rerun == alone) << file << ": " << rerun.size() << " bytes, alone " << alone.size() << ":\n"
                                  << rerun.substr(0, 300);
    }
    expect_no_unit_open();
  }
}

// An earlier run's file that the run would only empty, and cannot (made
// read-only; for root, which may write it anyway, immutable where the file
// system allows it): the run ends at its start with 61, the run log naming
// the file, rather than leave what a reader would take for this run's
// stiffness matrices. The report is opened and left empty.
TEST_F(RunFiles, AnEarlierFileThatCannotBeEmptiedEndsTheRunAtItsStart) {
  RunFixture f("not-emptied");
  f.write_names();
  f.write_input(test::minimal_input());
  const fs::path stale = f.dir() / f.name(test::LINE_STIFFNESS_MATRIX);
  f.write_file(f.name(test::LINE_STIFFNESS_MATRIX), "AN EARLIER RUN'S MATRICES\n");
  // Sets or clears the immutable flag: false where it cannot be.
  const auto immutable = [&](bool on) {
    const int fd = ::open(stale.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
  };
  fs::permissions(stale, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto writable = [&] {
    const int fd = ::open(stale.c_str(), O_WRONLY);  // no truncation
    if (fd >= 0) ::close(fd);
    return fd >= 0;
  };
  const bool flagged = writable() && immutable(true);
  if (writable()) {
    if (flagged) immutable(false);
    GTEST_SKIP() << "no file here that this user cannot write";
  }
  const int status = f.run();
  if (flagged) immutable(false);
  EXPECT_EQ(status, STATUS_RUN_FILE_OPEN_FAULT);
  const std::string log = f.read_line_file(test::LINE_RUN_LOG);
  EXPECT_TRUE(contains(log, "\n     **** WARNING ****\n     THIS FILE CANNOT BE OPENED: " +
                                f.name(test::LINE_STIFFNESS_MATRIX) + "\n"))
      << log;
  EXPECT_TRUE(ends_with_status(log, OPEN_FAULT_TEXT)) << log;
  EXPECT_EQ(f.read_line_file(test::LINE_REPORT), "");
  expect_no_unit_open();
}

// A line of Names.dat is read whatever its length: a name line longer than
// 1 MiB is refused as one just past its 256 characters is (before: 60 and
// no message); blanks after the name, however many, are no part of it; the
// unused lines 2 to 4 and the version label of line 1 may be as long as
// they like (the banner shows the label's 12 characters).
TEST_F(RunFiles, ControlLinesOfAnyLength) {
  const std::string mib(std::size_t{1} << 20, 'r');
  const std::string longer = "LINE 6 OF Names.dat HOLDS A NAME LONGER THAN 256 CHARACTERS";
  struct Case {
    const char* what;
    int line;  // 1 to 4: the version label and the unused lines; 6: the report
    std::string text;
    int status;
  };
  const Case cases[] = {
      {"a name of 257 characters", 6, std::string(257, 'r'), STATUS_RUN_FILE_OPEN_FAULT},
      {"a name of 1 MiB", 6, mib, STATUS_RUN_FILE_OPEN_FAULT},
      {"a name of 2 MiB and 10 characters", 6, mib + mib + "0123456789", STATUS_RUN_FILE_OPEN_FAULT},
      {"a name and 2 MiB of blanks", 6, "run.out" + std::string(std::size_t{2} << 20, ' '), STATUS_OK},
      {"a name, 1 MiB of blanks and a CR", 6, "run.out" + std::string(std::size_t{1} << 20, ' ') + "\r",
       STATUS_OK},
      {"a version label of 2 MiB", 1, "2.5.1-beta  " + mib + mib, STATUS_OK},
      {"an unused line of 2 MiB", 3, mib + mib, STATUS_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunFixture f("long-lines");
    if (c.line == 1) f.version = c.text;
    if (c.line >= 2 && c.line <= 4) f.unused_lines[c.line - 2] = c.text;
    if (c.line >= 5) f.name(c.line) = c.text;
    f.write_names();
    f.write_input(test::minimal_input());
    EXPECT_EQ(f.run(), c.status);
    const std::string log = f.read_line_file(test::LINE_RUN_LOG);
    if (c.status == STATUS_RUN_FILE_OPEN_FAULT) {
      EXPECT_TRUE(contains(log, "\n     " + longer + "\n")) << log.substr(0, 2000);
      EXPECT_TRUE(ends_with_status(log, OPEN_FAULT_TEXT));
    } else {
      EXPECT_TRUE(contains(log, "ANALYSIS COMPLETED")) << log.substr(0, 2000);
      EXPECT_TRUE(contains(f.read_file("run.out"), "INPUT INFORMATION"));
    }
    if (c.line == 1) {
      EXPECT_TRUE(contains(log, "  ORVEN for Windows, Version 2.5.1-beta  \n")) << log;
    }
    expect_no_unit_open();
  }
}

// Names that clash, that a field cuts or that a control character bends:
// refused with 61 before anything is opened for writing. The message names
// both lines; it goes to the run log, or to the progress file when the run
// log's own line is refused, or nowhere when both are; every other file of
// the folder (the input first) is left as it was. Before: the input named
// again as the curve data file was emptied (status 0), as the report or the
// progress file overwritten (62); a report named as the summary lost the
// summary (status 0); names that differ past character 256, or past a NUL,
// became one file.
TEST_F(RunFiles, NamesThatClashAreRefusedBeforeAnythingIsWritten) {
  const std::string long_a = std::string(250, 'n') + ".outAB";  // 256 characters
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> names;  // line, name ("@" + name: absolute)
    std::string message;
    int message_line;  // the file that gets the message: 9, 12 or 0 (none)
  };
  const std::string nul("run.sta\0.x", 10);
  const std::string input_nul("run.dat\0.x", 10);
  const std::string long_b(254, 'r');  // "./" and these: 256 characters
  const std::string long_c = std::string(80, 'q') + ".plt";
  const Case cases[] = {
      {"input as curve file", {{23, "run.dat"}}, "LINES 5 AND 23 OF Names.dat NAME THE SAME FILE: run.dat", 9},
      {"input as report", {{6, "run.dat"}}, "LINES 5 AND 6 OF Names.dat NAME THE SAME FILE: run.dat", 9},
      {"input as progress", {{12, "run.dat"}}, "LINES 5 AND 12 OF Names.dat NAME THE SAME FILE: run.dat", 9},
      {"input as stop request", {{17, "run.dat"}}, "LINES 5 AND 17 OF Names.dat NAME THE SAME FILE: run.dat", 9},
      {"report as summary", {{7, "run.out"}}, "LINES 6 AND 7 OF Names.dat NAME THE SAME FILE: run.out", 9},
      {"another spelling", {{21, "./run.dat"}}, "LINES 5 AND 21 OF Names.dat NAME THE SAME FILE: run.dat AND ./run.dat", 9},
      {"through a folder and back", {{24, "sub/../run.dat"}}, "LINES 5 AND 24 OF Names.dat NAME THE SAME FILE: run.dat AND sub/../run.dat", 9},
      {"absolute", {{22, "@run.dat"}}, "LINES 5 AND 22 OF Names.dat NAME THE SAME FILE: run.dat AND /", 9},
      {"symbolic link", {{11, "link.dat"}}, "LINES 5 AND 11 OF Names.dat NAME THE SAME FILE: run.dat AND link.dat", 9},
      {"hard link", {{13, "hard.dat"}}, "LINES 5 AND 13 OF Names.dat NAME THE SAME FILE: run.dat AND hard.dat", 9},
      {"link to a file still to come", {{19, "dangling"}}, "LINES 19 AND 24 OF Names.dat NAME THE SAME FILE: dangling AND run.stt", 9},
      {"past character 256", {{6, long_a + "X"}, {7, long_a + "Y"}}, "LINE 6 OF Names.dat HOLDS A NAME LONGER THAN 256 CHARACTERS", 9},
      {"a NUL", {{10, nul}}, "LINE 10 OF Names.dat HOLDS A CONTROL CHARACTER IN ITS NAME", 9},
      {"a tab", {{11, "run\t.res"}}, "LINE 11 OF Names.dat HOLDS A CONTROL CHARACTER IN ITS NAME", 9},
      {"a plate listing", {{10, "run.out.plate-list"}}, "LINE 10 OF Names.dat NAMES THE PLATE LISTING NAMED AFTER LINE 6: run.out.plate-list", 9},
      // The plate files are named after the whole name, whatever its length.
      {"the plate log of a long name", {{8, "@" + long_c}, {11, "@" + long_c + ".plate-log"}}, "LINE 11 OF Names.dat NAMES THE PLATE LOG NAMED AFTER LINE 8: /", 9},
      {"a plate keyword file", {{25, "run.log.plate-keys"}}, "LINE 25 OF Names.dat NAMES THE PLATE-MODEL KEYWORD FILE NAMED AFTER LINE 9: run.log.plate-keys", 9},
      {"a plate trace", {{21, "fort9"}}, "LINE 21 OF Names.dat NAMES A FILE OF THE FLEXIBLE CAP: fort9", 9},
      {"the control file", {{6, "Names.dat"}}, "LINE 6 OF Names.dat NAMES THE CONTROL FILE: Names.dat", 9},
      {"run log as report", {{9, "run.out"}}, "LINES 6 AND 9 OF Names.dat NAME THE SAME FILE: run.out", 12},
      {"run log with a control character", {{9, "run\x1b.log"}}, "LINE 9 OF Names.dat HOLDS A CONTROL CHARACTER IN ITS NAME", 12},
      {"run log and progress file as the report", {{9, "run.out"}, {12, "run.out"}}, "", 0},
      // A refused name stands for the file that an open would take, cut at
      // its NUL or at 256 characters: the message does not go there.
      {"a NUL, the run log on the name before it", {{5, input_nul}, {9, "run.dat"}}, "LINES 5 AND 9 OF Names.dat NAME THE SAME FILE ONCE THE NAME OF LINE 5 IS CUT: run.dat", 12},
      {"past character 256, the run log on the name cut", {{6, "./" + long_b + "X"}, {9, long_b}}, "LINES 6 AND 9 OF Names.dat NAME THE SAME FILE ONCE THE NAME OF LINE 6 IS CUT: " + long_b, 12},
      {"a NUL, the progress file on the name before it, the run log refused", {{5, input_nul}, {9, "run\x1b.log"}, {12, "./run.dat"}}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunFixture f("clash");
    fs::create_directory(f.dir() / "sub");
    f.write_input(test::minimal_input());
    // Earlier outputs that the refused run must leave alone.
    f.write_file("run.out", "AN EARLIER REPORT\n");
    f.write_file("run.sum", "AN EARLIER SUMMARY\n");
    fs::create_symlink("run.dat", f.dir() / "link.dat");
    fs::create_hard_link(f.dir() / "run.dat", f.dir() / "hard.dat");
    fs::create_symlink("run.stt", f.dir() / "dangling");
    for (const auto& [line, name] : c.names)
      f.name(line) = name[0] == '@' ? (f.dir() / name.substr(1)).string() : name;
    f.write_names();
    const auto before = folder(f.dir());

    EXPECT_EQ(f.run(), STATUS_RUN_FILE_OPEN_FAULT);
    auto after = folder(f.dir());
    if (c.message_line != 0) {
      const std::string target = f.name(c.message_line);
      const std::string text = after[target];
      EXPECT_TRUE(contains(text, c.message)) << text;
      EXPECT_TRUE(ends_with_status(text, OPEN_FAULT_TEXT)) << text;
      after.erase(target);
    }
    EXPECT_EQ(after, before);  // the input and every earlier file as they were
    EXPECT_EQ(f.read_file("run.dat"), test::minimal_input());
    expect_no_unit_open();
  }
}

// The refusals of a control file as the run finds them, read in its folder.
std::vector<NameRefusal> refusals_in(const RunFixture& f) {
  const fs::path saved = fs::current_path();
  fs::current_path(f.dir());
  std::vector<NameRefusal> refused;
  if (read_control_file()) refused = refused_run_file_names();
  fs::current_path(saved);
  return refused;
}

// Any two of the name lines 5 to 25 that name one file: the run is refused
// with 61 before anything is written, and the refusal names those two lines;
// its message goes to the run log, or to the progress file when the run
// log's line is one of the two, or nowhere when the other is the progress
// file's. (Before, line 25 was left out of the comparison: line 25 = line 6
// ran with status 0 and the report began with the summary scratch's rows.)
// The message of one pair, whole.
TEST_F(RunFiles, EveryPairOfNameLinesThatNameOneFileIsRefused) {
  // Per pair that is not refused as it should be: the pair and what went wrong.
  std::string faults;
  for (int a = test::LINE_INPUT; a <= test::LINE_SUMMARY_SCRATCH; ++a) {
    for (int b = a + 1; b <= test::LINE_SUMMARY_SCRATCH; ++b) {
      RunFixture f("pair");
      f.write_input(test::minimal_input());
      f.name(b) = f.name(a);
      f.write_names();
      const auto before = folder(f.dir());
      const int status = f.run();
      auto after = folder(f.dir());
      std::string fault;
      if (status != STATUS_RUN_FILE_OPEN_FAULT) fault += " status " + std::to_string(status);
      const int message_line = a != test::LINE_RUN_LOG && b != test::LINE_RUN_LOG ? test::LINE_RUN_LOG
                               : a != test::LINE_PROGRESS && b != test::LINE_PROGRESS ? test::LINE_PROGRESS
                                                                                      : 0;
      if (message_line != 0) {
        if (!ends_with_status(after[f.name(message_line)], OPEN_FAULT_TEXT))
          fault += " no refusal on line " + std::to_string(message_line);
        after.erase(f.name(message_line));
      }
      if (after != before) fault += " files written";  // the input among them
      bool named = false;
      for (const NameRefusal& r : refusals_in(f)) named = named || (r.line == a && r.other_line == b);
      if (!named) fault += " the pair not named";
      if (!fault.empty()) faults += "\nlines " + std::to_string(a) + " and " + std::to_string(b) + ":" + fault;
      expect_no_unit_open();
    }
  }
  EXPECT_EQ(faults, "");

  RunFixture f("pair-text");
  f.write_input(test::minimal_input());
  f.name(test::LINE_SUMMARY_SCRATCH) = f.name(test::LINE_REPORT);
  f.write_names();
  EXPECT_EQ(f.run(), STATUS_RUN_FILE_OPEN_FAULT);
  const std::vector<std::string> expected = {
      "",
      "     **** WARNING ****",
      "     LINES 6 AND 25 OF Names.dat NAME THE SAME FILE: run.out",
      "     ",
      "     * ERROR IN ANALYSIS *",
      std::string(" ") + OPEN_FAULT_TEXT,
  };
  EXPECT_EQ(test::records(f.read_line_file(test::LINE_RUN_LOG)), expected);
}

// What is not a clash: a character device such as /dev/null for several
// outputs (nothing written to it can be lost to another line), blank lines
// (they name nothing), and a name of exactly 256 characters (a folder and a
// file name: one name alone may not exceed 255 bytes).
TEST_F(RunFiles, DevicesAndDistinctNamesAreNoClash) {
  RunFixture f("no-clash");
  for (int line : {test::LINE_ITERATION_TRACE, test::LINE_AXIAL_MARCH, test::LINE_STIFFNESS_TRACE})
    f.name(line) = "/dev/null";
  f.name(test::LINE_POINT_SCRATCH) = "";
  f.name(test::LINE_CURVE_SCRATCH) = "";
  fs::create_directory(f.dir() / "sub");
  f.name(test::LINE_PLOT) = "sub/" + std::string(248, 'p') + ".plt";
  f.write_names();
  f.write_input(test::minimal_input());
  EXPECT_EQ(f.run(), STATUS_OK);
  EXPECT_TRUE(f.exists(f.name(test::LINE_PLOT)));
}

}  // namespace
}  // namespace orven
