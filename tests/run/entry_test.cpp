// End-to-end runs of the entry routine in a temporary folder, and the frame's
// own pieces (the status text, the summary copy, the path split) on their own.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <new>
#include <string>

#include "run/entry.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/index.h"
#include "core/tables/piles.h"
#include "core/tables/run_state.h"
#include "tests/support/gfortran_oracle.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

using test::RunFixture;
using test::records;
using test::fortran_output;

constexpr const char* BANNER =
    "(5X,73('='),/,/,20X,'  ORVEN for Windows, Version ',A12,/,/,20X,'   Analysis of A Group "
    "of Piles ',/,20X,'Subjected to Axial and Lateral Loading ',/,/,5X,73('='),/,/)";

std::string fortran_text(std::string_view s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q + "'";
}

// The report's banner and file-name block as gfortran writes them.
std::string report_head_oracle(const std::string& version, const std::string& block_items) {
  return fortran_output("character(len=12) :: v\nv = " + fortran_text(version) +
                        "\nopen(16, file='fort.out')\nwrite(16,\"" + BANNER + "\") v\n" +
                        block_items + "close(16)\n");
}

std::string runlog_banner_oracle(const std::string& version) {
  return fortran_output("open(10, file='fort.out')\nwrite(10,\"(/,10X,'  ORVEN for Windows, "
                        "Version ',A12,/)\") " + fortran_text(version) + "\nclose(10)\n");
}

// The run log's status text (a blank record and the code's records).
std::string status_text_oracle(const std::vector<std::string>& lines, int unknown_code = -1) {
  std::string body = "open(10, file='fort.out')\nwrite(10,*) '    '\n";
  for (const auto& l : lines) body += "write(10,*) " + fortran_text(l) + "\n";
  if (unknown_code >= 0)
    body += "write(10,*) '    ', " + std::to_string(unknown_code) + ", ', UNKNOWN CODE'\n";
  return fortran_output(body + "close(10)\n");
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool starts_with(const std::string& s, const std::string& head) {
  return s.compare(0, head.size(), head) == 0;
}

void expect_no_unit_open() {
  for (int unit = 1; unit <= rec::MAX_UNIT; ++unit)
    EXPECT_FALSE(rec::is_open(unit)) << "unit " << unit << " left open";
}

class Entry : public ::testing::Test {
 protected:
  void TearDown() override {
    set_analysis_hook_for_tests(nullptr);
    rec::reset_for_tests();
  }
};

TEST_F(Entry, ExportedUnderBothNames) {
  void* lib = dlopen(ORVEN_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  void* a = dlsym(lib, "RARAZU");
  void* b = dlsym(lib, "_RARAZU");
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  // Only the entry routine leaves the library.
  EXPECT_EQ(dlsym(lib, "_ZN5orven11trim_len120ERKNS_4TextILi120EEE"), nullptr);
  dlclose(lib);
}

TEST_F(Entry, MissingControlFileReturnsItsCodeAndCreatesNothing) {
  RunFixture f("nonames");
  EXPECT_EQ(f.run(), STATUS_CONTROL_FILE_FAULT);
  EXPECT_TRUE(std::filesystem::is_empty(f.dir()));
  expect_no_unit_open();
}

TEST_F(Entry, ShortControlFileReturnsItsCode) {
  RunFixture f("shortnames");
  f.write_file("Names.dat", "1.0.0\n\n\n\nrun.dat\nrun.out\n");
  EXPECT_EQ(f.run(), STATUS_CONTROL_FILE_FAULT);
  EXPECT_FALSE(f.exists("run.out"));
  expect_no_unit_open();
}

TEST_F(Entry, StopRequestBeforeTheCallLeavesOnlyTheStartMessage) {
  RunFixture f("stop");
  f.write_names();
  f.write_input(test::minimal_input());
  f.write_file(f.name(test::LINE_STOP_REQUEST), "1\n");
  // Outputs of an earlier run must not survive.
  for (int line : {test::LINE_REPORT, test::LINE_SUMMARY, test::LINE_RUN_LOG,
                   test::LINE_SUMMARY_SCRATCH})
    f.write_file(f.name(line), "stale output of an earlier run\n");

  EXPECT_EQ(f.run(), STATUS_STOPPED_BY_USER);

  EXPECT_EQ(f.read_line_file(test::LINE_PROGRESS),
            fortran_output("open(21, file='fort.out')\nwrite(21,*) '- ANALYSIS STARTED'\n"
                           "write(21,*)\nclose(21)\n"));
  for (int line : {test::LINE_REPORT, test::LINE_SUMMARY, test::LINE_PLOT, test::LINE_RUN_LOG,
                   test::LINE_STATUS, test::LINE_SHORT_RESULTS, test::LINE_AXIAL_CURVES,
                   test::LINE_ITERATION_TRACE, test::LINE_AXIAL_MARCH, test::LINE_STIFFNESS_TRACE,
                   test::LINE_SUMMARY_SCRATCH}) {
    EXPECT_TRUE(f.exists(f.name(line))) << f.name(line);
    EXPECT_EQ(f.read_line_file(line), "") << f.name(line);
  }
  // The engine never clears the request, and the input is untouched.
  EXPECT_EQ(f.read_line_file(test::LINE_STOP_REQUEST), "1\n");
  EXPECT_EQ(f.read_line_file(test::LINE_INPUT), test::minimal_input());
  expect_no_unit_open();
}

TEST_F(Entry, CompletedRunWritesBannerNamesAndCompletedText) {
  RunFixture f("done");
  f.version = "7.2.1 beta  ";
  f.name(test::LINE_INPUT) = (f.dir() / "pile group.input").string();
  f.write_names();
  f.write_input(test::minimal_input());
  f.write_file(f.name(test::LINE_REPORT), std::string(5000, 'x') + "\n");

  ASSERT_EQ(f.run(), STATUS_OK);

  // Banner and file-name block: only the input shows its directory; its
  // extension is cut to five characters, the point included.
  std::string dir = f.dir().string() + "/";
  std::string block =
      "write(16,\"(5X,'Path to file locations      : ',A,A,/,5X,'Name of input data file     "
      ": ',A,A)\") '', " + fortran_text(dir) + ", 'pile group', '.inpu'\n"
      "write(16,\"(5X,'Name of output file         : ',A,A)\") 'run', '.out'\n"
      "write(16,\"(5X,'Name of output summary file : ',A,A)\") 'run', '.sum'\n"
      "write(16,\"(5X,'Name of plot output file    : ',A,A)\") 'run', '.plt'\n"
      "write(16,\"(5X,'Name of runtime file        : ',A,A,/,/)\") 'run', '.log'\n";
  std::string report = f.read_line_file(test::LINE_REPORT);
  EXPECT_TRUE(starts_with(report, report_head_oracle(f.version, block))) << report;

  std::string summary = f.read_line_file(test::LINE_SUMMARY);
  EXPECT_TRUE(starts_with(summary, report_head_oracle(f.version, ""))) << summary;
  // An empty summary scratch: the summary ends with the heading.
  std::string heading = fortran_output(
      "open(18, file='fort.out')\nwrite(18,\"(/,/,/,/,17X,'*****',5X,'SUMMARY FOR LOAD CASES AND "
      "COMBINATIONS ',5X,'*****')\")\nclose(18)\n");
  EXPECT_TRUE(ends_with(summary, heading)) << summary;

  std::string log = f.read_line_file(test::LINE_RUN_LOG);
  EXPECT_TRUE(starts_with(log, runlog_banner_oracle(f.version))) << log;
  EXPECT_TRUE(ends_with(log, status_text_oracle({"    ANALYSIS COMPLETED"}))) << log;

  // The run starts with the single-precision pi; the echo of a spatial run
  // stores 2 asin(1).
  EXPECT_EQ(shared_consts.pi, 2.0 * std::asin(1.0));
  EXPECT_EQ(shared_consts.small_deflection, 1.0E-14);
  EXPECT_EQ(disp_at_heads, 1);
  EXPECT_EQ(method, 2);
  EXPECT_EQ(group_rf.ymy(MAX_WORK_GROUPS), 1.0);
  expect_no_unit_open();
}

// A stop found later in the run: the status text, the stop records in the
// report and the summary, then the summary copy of what the run collected.
TEST_F(Entry, StopDuringTheRunEndsInOrder) {
  RunFixture f("latestop");
  f.write_names();
  f.write_input(test::minimal_input());
  set_analysis_hook_for_tests([](int& status) {
    rec::out(CAP_SUMMARY_SCRATCH, "(5X,'CASE',I3,'   ROW OF THE RUN')", 1);
    group_rf.pm(7) = 0.5;
    status = STATUS_STOPPED_BY_USER;
  });

  EXPECT_EQ(f.run(), STATUS_STOPPED_BY_USER);

  std::string stop_records = fortran_output(
      "open(16, file='fort.out')\nwrite(16,*) '     '\n"
      "write(16,*) '     *** ANALYSIS STOPPED BY USER ***'\nclose(16)\n");
  EXPECT_TRUE(ends_with(f.read_line_file(test::LINE_REPORT), stop_records));
  std::string tail = fortran_output(
      "open(18, file='fort.out')\nwrite(18,*) '     '\n"
      "write(18,*) '     *** ANALYSIS STOPPED BY USER ***'\n"
      "write(18,\"(/,/,/,/,17X,'*****',5X,'SUMMARY FOR LOAD CASES AND COMBINATIONS ',5X,'*****')\")\n"
      "write(18,\"(5X,'CASE',I3,'   ROW OF THE RUN ')\") 1\nclose(18)\n");
  EXPECT_TRUE(ends_with(f.read_line_file(test::LINE_SUMMARY), tail))
      << f.read_line_file(test::LINE_SUMMARY);
  EXPECT_TRUE(ends_with(f.read_line_file(test::LINE_RUN_LOG),
                        status_text_oracle({"     *** ANALYSIS STOPPED BY USER ***"})));
  expect_no_unit_open();
}

TEST_F(Entry, DataFaultStatusGetsItsTextAndTheOrdinaryEnd) {
  RunFixture f("fault");
  f.write_names();
  f.write_input(test::minimal_input());
  set_analysis_hook_for_tests([](int& status) { status = STATUS_LS_CURVE_ZERO_COHESION; });
  EXPECT_EQ(f.run(), STATUS_LS_CURVE_ZERO_COHESION);
  EXPECT_TRUE(ends_with(f.read_line_file(test::LINE_RUN_LOG),
                        status_text_oracle({"    * ERROR IN ANALYSIS *",
                                            "      LS CURVE, COHESION VALUE IS ZERO"})));
  expect_no_unit_open();
}

// A fault found by the reader ends the run the ordinary way: its block, the
// code's text, the summary heading, every file closed.
TEST_F(Entry, InputThatEndsEarlyEndsTheRunInOrder) {
  for (bool present : {true, false}) {
    RunFixture f("early");
    f.write_names();
    if (present) f.write_input("ONLY A TITLE\n");
    EXPECT_EQ(f.run(), STATUS_INPUT_ENDS_EARLY) << present;
    std::string log = f.read_line_file(test::LINE_RUN_LOG);
    EXPECT_NE(log.find("**** WARNING ****"), std::string::npos) << log;
    EXPECT_TRUE(ends_with(log, status_text_oracle({"    * ERROR IN ANALYSIS *",
                                                   "    INPUT DATA FILE ENDS EARLY"})))
        << log;
    EXPECT_NE(f.read_line_file(test::LINE_SUMMARY).find("SUMMARY FOR LOAD CASES"),
              std::string::npos);
    expect_no_unit_open();
  }
}

// An exception below the frame never reaches the caller: the run ends in
// order with its own code, whatever it was doing.
TEST_F(Entry, ExceptionsEndTheRunInOrder) {
  struct Case {
    AnalysisHook hook;
    const char* what;
  };
  const Case cases[] = {
      {[](int&) {
         Arr1<int, 3> t;
         t(4) = 1;
       },
       "table index 4 outside 1..3"},
      {[](int&) { throw std::bad_alloc(); }, ""},
      {[](int&) { throw 42; }, "UNKNOWN EXCEPTION"},
  };
  for (const Case& c : cases) {
    RunFixture f("exception");
    f.write_names();
    f.write_input(test::minimal_input());
    set_analysis_hook_for_tests(c.hook);
    EXPECT_EQ(f.run(), STATUS_ENGINE_FAULT) << c.what;
    std::string log = f.read_line_file(test::LINE_RUN_LOG);
    EXPECT_NE(log.find("INTERNAL FAULT OF THE ENGINE: " + std::string(c.what)), std::string::npos)
        << log;
    EXPECT_TRUE(ends_with(log, status_text_oracle({"    * ERROR IN ANALYSIS *",
                                                   "    INTERNAL FAULT OF THE ENGINE, RUN ENDED"})))
        << log;
    EXPECT_NE(f.read_line_file(test::LINE_SUMMARY).find("SUMMARY FOR LOAD CASES"),
              std::string::npos);
    expect_no_unit_open();
  }
}

TEST_F(Entry, UnopenableRunFileEndsWithItsCodeAndClosesEverything) {
  struct Case {
    int line;
    bool progress_written;  // the trace files are opened after the first message
  };
  for (Case c : {Case{test::LINE_REPORT, false}, Case{test::LINE_STATUS, false},
                 Case{test::LINE_ITERATION_TRACE, true}, Case{test::LINE_SUMMARY_SCRATCH, true}}) {
    RunFixture f("noopen");
    f.name(c.line) = "no-such-folder/file.txt";
    f.write_names();
    f.write_input(test::minimal_input());
    EXPECT_EQ(f.run(), STATUS_RUN_FILE_OPEN_FAULT) << c.line;
    std::string log = f.read_line_file(test::LINE_RUN_LOG);
    EXPECT_NE(log.find("THIS FILE CANNOT BE OPENED: no-such-folder/file.txt"), std::string::npos)
        << log;
    EXPECT_TRUE(ends_with(log, status_text_oracle({"    * ERROR IN ANALYSIS *",
                                                   "    A FILE OF THE RUN CANNOT BE OPENED"})))
        << log;
    EXPECT_EQ(f.exists(f.name(test::LINE_PROGRESS)), c.progress_written) << c.line;
    expect_no_unit_open();
  }
}

TEST_F(Entry, UnopenableRunLogStillReturnsTheCode) {
  RunFixture f("nolog");
  f.name(test::LINE_RUN_LOG) = "no-such-folder/run.log";
  f.write_names();
  f.write_input(test::minimal_input());
  EXPECT_EQ(f.run(), STATUS_RUN_FILE_OPEN_FAULT);
  expect_no_unit_open();
}

TEST_F(Entry, FailedWriteEndsWithItsCodeAndNamesTheFile) {
  // The scratch rows and the trace are written during the run only.
  set_analysis_hook_for_tests([](int&) {
    rec::out(CAP_SUMMARY_SCRATCH, "(5X,'ROW')");
    rec::out(ITERATION_TRACE, "(5X,'TRACE')");
  });
  // (A scratch file on a device is refused before the run: run_files_test.)
  for (int line : {test::LINE_REPORT, test::LINE_SUMMARY, test::LINE_ITERATION_TRACE,
                   test::LINE_RUN_LOG}) {
    RunFixture f("full");
    f.name(line) = "/dev/full";
    f.write_names();
    f.write_input(test::minimal_input());
    EXPECT_EQ(f.run(), STATUS_OUTPUT_WRITE_FAULT) << line;
    if (line != test::LINE_RUN_LOG) {
      std::string log = f.read_line_file(test::LINE_RUN_LOG);
      EXPECT_NE(log.find("A WRITE TO THIS FILE FAILED: /dev/full"), std::string::npos) << log;
      EXPECT_TRUE(ends_with(log, status_text_oracle({"    * ERROR IN ANALYSIS *",
                                                     "    AN OUTPUT FILE COULD NOT BE WRITTEN"})))
          << log;
    }
    expect_no_unit_open();
  }
}

TEST_F(Entry, FailedWritesOnProgressOrStopFilesDoNotChangeTheStatus) {
  RunFixture f("fullprogress");
  f.name(test::LINE_PROGRESS) = "/dev/full";
  f.write_names();
  f.write_input(test::minimal_input());
  EXPECT_EQ(f.run(), STATUS_OK);
  EXPECT_TRUE(ends_with(f.read_line_file(test::LINE_RUN_LOG),
                        status_text_oracle({"    ANALYSIS COMPLETED"})));
  expect_no_unit_open();
}

// Names that would make the run wait for ever or read a record that never
// ends: /dev/zero as the input, the summary scratch (read back at the end)
// or the stop request; a pipe as the input (its open waits for a writer),
// the summary scratch (its writes block once it is full, its reopen waits
// for a writer) or the stop request. The input and the scratch files must
// be regular files; a stop request that is not one reads as "go on". Each
// run is in a child that an alarm would end.
TEST_F(Entry, DevicesAndPipesNeverHangTheRun) {
  struct Case {
    int line;
    const char* name;  // "fifo": a pipe in the run folder
    int status;
  };
  const Case cases[] = {
      {test::LINE_INPUT, "/dev/zero", STATUS_RUN_FILE_OPEN_FAULT},
      {test::LINE_INPUT, "fifo", STATUS_RUN_FILE_OPEN_FAULT},
      {test::LINE_SUMMARY_SCRATCH, "/dev/zero", STATUS_RUN_FILE_OPEN_FAULT},
      {test::LINE_SUMMARY_SCRATCH, "fifo", STATUS_RUN_FILE_OPEN_FAULT},
      {test::LINE_STOP_REQUEST, "/dev/zero", STATUS_OK},
      {test::LINE_STOP_REQUEST, "fifo", STATUS_OK},
  };
  for (const Case& c : cases) {
    RunFixture f("device");
    std::string name = c.name;
    if (name == "fifo") {
      name = (f.dir() / "run.fifo").string();
      ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
    }
    f.name(c.line) = name;
    f.write_names();
    if (c.line != test::LINE_INPUT) f.write_input(test::minimal_input());
    EXPECT_EQ(test::exit_status_in_child([&] { return f.run(); }, 5), c.status) << c.line << " " << name;
    std::string log = f.read_line_file(test::LINE_RUN_LOG);
    if (c.status == STATUS_RUN_FILE_OPEN_FAULT) {
      EXPECT_NE(log.find("THIS FILE CANNOT BE OPENED: " + name), std::string::npos) << log;
      EXPECT_TRUE(ends_with(log, status_text_oracle({"    * ERROR IN ANALYSIS *",
                                                     "    A FILE OF THE RUN CANNOT BE OPENED"})))
          << log;
    } else {
      EXPECT_TRUE(ends_with(log, status_text_oracle({"    ANALYSIS COMPLETED"}))) << log;
    }
  }
}

// The tables live for the whole library load: a second run in the same
// process sets what it uses and shows only its own names.
TEST_F(Entry, TwoRunsInOneProcess) {
  RunFixture a("first"), b("second");
  a.version = "FIRST-RUN   ";
  b.version = "SECOND-RUN  ";
  b.name(test::LINE_REPORT) = "other.rep";
  for (RunFixture* f : {&a, &b}) {
    f->write_names();
    f->write_input(test::minimal_input());
  }
  ASSERT_EQ(a.run(), STATUS_OK);
  std::string report_a = a.read_line_file(test::LINE_REPORT);
  shared_consts.pi = 3.0;  // as the input echo leaves it
  group_rf.pm(2001) = 0.25;

  ASSERT_EQ(b.run(), STATUS_OK);
  std::string report_b = b.read_line_file(test::LINE_REPORT);
  EXPECT_NE(report_b.find("SECOND-RUN"), std::string::npos);
  EXPECT_EQ(report_b.find("FIRST-RUN"), std::string::npos);
  EXPECT_NE(report_b.find("Name of output file         : other.rep"), std::string::npos);
  EXPECT_EQ(a.read_line_file(test::LINE_REPORT), report_a);
  EXPECT_EQ(shared_consts.pi, 2.0 * std::asin(1.0));  // stored again by the spatial echo
  EXPECT_EQ(group_rf.pm(2001), 1.0);
  expect_no_unit_open();
}

// A name line is read as 256 characters: a name of exactly 256 is used
// whole (a path of a folder and one file name, since a file name alone may
// not exceed 255 bytes); a longer one is refused (run_files_test).
TEST_F(Entry, NameLinesAreReadAs256Characters) {
  RunFixture f("longnames");
  std::filesystem::create_directories(f.dir() / "sub");
  std::string report = "sub/" + std::string(248, 'r') + ".out";    // 256
  std::string summary = "sub/" + std::string(246, 's') + ".sumXY";  // 256
  ASSERT_EQ(report.size(), 256u);
  ASSERT_EQ(summary.size(), 256u);
  f.name(test::LINE_REPORT) = report;
  f.name(test::LINE_SUMMARY) = summary;
  f.write_names();
  f.write_input(test::minimal_input());
  ASSERT_EQ(f.run(), STATUS_OK);
  EXPECT_TRUE(f.exists(report));
  EXPECT_TRUE(f.exists(summary));
  std::string block = f.read_file(report);
  EXPECT_NE(block.find("Name of output file         : " + std::string(248, 'r') + ".out\n"),
            std::string::npos);
  EXPECT_NE(block.find("Name of output summary file : " + std::string(246, 's') + ".sumX\n"),
            std::string::npos);
}

TEST_F(Entry, ControlLinesTwoToFourAreIgnored) {
  RunFixture a("plain"), b("noise");
  b.unused_lines = {"anything at all, 1 2 3", "'quoted' / slash", std::string(300, 'z')};
  std::string reports[2];
  int i = 0;
  for (RunFixture* f : {&a, &b}) {
    f->write_names();
    f->write_input(test::minimal_input());
    ASSERT_EQ(f->run(), STATUS_OK);
    std::string r = f->read_line_file(test::LINE_REPORT);
    reports[i++] = r.substr(0, r.find("Path to file locations"));
  }
  EXPECT_EQ(reports[0], reports[1]);
}

TEST(StatusText, MatchesTheTableAndTheUnknownCodeRecords) {
  struct Case {
    int code;
    std::vector<std::string> lines;
    int unknown;
  };
  const Case cases[] = {
      {STATUS_OK, {"    ANALYSIS COMPLETED"}, -1},
      {STATUS_NODE_BELOW_DEEPEST_LAYER_2D,
       {"    * ERROR IN ANALYSIS *", "    PILE LENGTH EXTENDS BELOW THE BOTTOM",
        "    OF THE DEEPEST LAYER, NODE2D"},
       -1},
      {STATUS_BEYOND_TIP_RESISTANCE_CURVE,
       {"    * ERROR IN ANALYSIS *", "    CURRENT DEPTH IS BEYOND THE EXTENT",
        "    OF INPUT CURVE FOR SIDE RESISTANCE"},
       -1},
      {STATUS_TORQUE_CURVE_ZERO_COHESION,
       {"    * ERROR IN ANALYSIS *", "     TORQUE CURVE, COHESION VALUE IS ZERO"},
       -1},
      {STATUS_RUN_IN_PROGRESS,
       {"    * ERROR IN ANALYSIS *", "    ANOTHER RUN OF THIS Names.dat IS IN PROGRESS"},
       -1},
      {99, {"    * ERROR IN ANALYSIS *"}, 99},
      {999, {"    * ERROR IN ANALYSIS *"}, 999},
  };
  RunFixture f("status");
  for (const Case& c : cases) {
    std::string log = (f.dir() / "log.txt").string();
    ASSERT_TRUE(rec::open(RUN_LOG, log, rec::Access::write));
    write_status_text(c.code);
    EXPECT_TRUE(rec::close(RUN_LOG));
    EXPECT_EQ(f.read_file("log.txt"), status_text_oracle(c.lines, c.unknown)) << c.code;
  }
}

TEST(SummaryCopy, CopiesEachRecordUpToColumn120WithOneBlank) {
  RunFixture f("copy");
  std::string long_line;
  for (int i = 0; i < 130; ++i) long_line += static_cast<char>('A' + i % 26);
  std::string seeded = "\n" "  TEXT WITH TRAILING BLANKS     \n" + long_line + "\n" +
                       std::string(120, ' ') + "BEYOND\n" "CRLF ENDED\r\n" "LAST WITHOUT LF";
  f.write_file("scratch.txt", seeded);

  // The same copy by gfortran: (A120) reads, (A1,$) writes, a blank ends.
  std::string oracle = fortran_output(
      "character(len=120) :: line\ninteger :: n, i, ios\n"
      "open(30, file='" + (f.dir() / "scratch.txt").string() + "', status='old')\n"
      "open(18, file='fort.out')\n"
      "write(18,\"(/,/,/,/,17X,'*****',5X,'SUMMARY FOR LOAD CASES AND COMBINATIONS ',5X,'*****')\")\n"
      "do\n  read(30, '(A120)', iostat=ios) line\n  if (ios /= 0) exit\n"
      "  n = len_trim(line)\n  if (n == 0) n = 1\n"
      "  do i = 1, n\n    write(18, '(A1,$)') line(i:i)\n  end do\n"
      "  write(18, '(1H )')\nend do\nclose(18)\n");

  ASSERT_TRUE(rec::open(SUMMARY_FILE, (f.dir() / "summary.txt").string(), rec::Access::write));
  EXPECT_EQ(copy_summary_scratch((f.dir() / "scratch.txt").string()), STATUS_OK);
  rec::close(CAP_SUMMARY_SCRATCH);
  EXPECT_TRUE(rec::close(SUMMARY_FILE));
  std::string copied = f.read_file("summary.txt");
  EXPECT_EQ(copied, oracle);

  // And by hand: a blank record gives two blanks; column 121 on is dropped.
  std::vector<std::string> r = records(copied);
  ASSERT_EQ(r.size(), 11u);
  EXPECT_EQ(r[5], "  ");
  EXPECT_EQ(r[6], "  TEXT WITH TRAILING BLANKS ");
  EXPECT_EQ(r[7], long_line.substr(0, 120) + " ");
  EXPECT_EQ(r[8], "  ");
  EXPECT_EQ(r[9], "CRLF ENDED ");
  EXPECT_EQ(r[10], "LAST WITHOUT LF ");
  EXPECT_EQ(f.read_file("scratch.txt"), seeded);  // read, never truncated
  rec::reset_for_tests();
}

TEST(SummaryCopy, EmptyScratchGivesTheHeadingOnly) {
  RunFixture f("copyempty");
  ASSERT_TRUE(rec::open(SUMMARY_FILE, (f.dir() / "summary.txt").string(), rec::Access::write));
  EXPECT_EQ(copy_summary_scratch((f.dir() / "missing.txt").string()), STATUS_OK);
  rec::close_all();
  EXPECT_EQ(f.read_file("summary.txt"),
            fortran_output("open(18, file='fort.out')\nwrite(18,\"(/,/,/,/,17X,'*****',5X,'SUMMARY "
                           "FOR LOAD CASES AND COMBINATIONS ',5X,'*****')\")\nclose(18)\n"));
}

TEST(TrimLen120, LastNonBlankOrOne) {
  EXPECT_EQ(trim_len120(Text<120>("")), 1);
  EXPECT_EQ(trim_len120(Text<120>("x")), 1);
  EXPECT_EQ(trim_len120(Text<120>("  ab  ")), 4);
  EXPECT_EQ(trim_len120(Text<120>(std::string(119, ' ') + "z")), 120);
  EXPECT_EQ(trim_len120(Text<120>(std::string(200, 'q'))), 120);
}

TEST(SplitPath, PosixPieces) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
  };
  const Case cases[] = {
      {"/home/eng/job/pile.dat", "/home/eng/job/", "pile", ".dat"},
      {"/home/eng/job/pile.input", "/home/eng/job/", "pile", ".inpu"},
      {"run.out", "", "run", ".out"},
      {"a.b/c.d.long   ", "a.b/", "c.d", ".long"},
      {"dir/noext", "dir/", "noext", ""},
      {"dir/.hidden", "dir/", "", ".hidd"},
      {"/", "/", "", ""},
      {"with blank .txt", "", "with blank", ".txt"},
  };
  for (const Case& c : cases) {
    PathParts p = split_path(c.path);
    EXPECT_EQ(p.drive, "") << c.path;
    EXPECT_EQ(p.directory, c.dir) << c.path;
    EXPECT_EQ(p.name, c.name) << c.path;
    EXPECT_EQ(p.extension, c.ext) << c.path;
  }
}

}  // namespace
}  // namespace orven
