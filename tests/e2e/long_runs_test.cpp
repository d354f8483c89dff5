// Runs that spend long where the cap solvers' own stop checks never come:
// a stop request is heard inside a pile's closure loop too (read at most
// once a second), and ends the run as any stop does: status 4, the stop
// texts in the run log, the report and the summary, every file closed.
// And a second run of a folder while its first run goes on is refused at
// once (status 77), touching no file of the first.
//
// The long run: piles with a closure tolerance of 0 and an iteration limit
// of 2147483647, which never close: the run sits in the first pile's
// closure loop of the first cap iteration for ever. Each run goes in a
// child process that an alarm ends, so that a run that does not hear the
// request fails the test instead of holding it; the request is written
// once the run is in that loop.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "core/records/records.h"
#include "core/status_codes.h"
#include "tests/e2e/e2e_model.h"
#include "tests/support/gfortran_oracle.h"
#include "tests/support/run_fixture.h"

namespace orven::e2e {
namespace {

namespace fs = std::filesystem;
using test::RunFixture;

// Piles that never close, spatial or planar.
std::string never_closing_input(bool planar) {
  Model m = planar ? planar_row(10) : four_pile_group(false);
  m.increments = 10;
  m.tol_pile = 0.0;
  m.cases.resize(1);
  m.cases[0].max_iter_cap = 77;  // a mark
  std::string input = input_text(m);
  const std::string mark = " 77 100\n";
  const auto at = input.find(mark);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) input.replace(at, mark.size(), " 100 " + std::to_string(INT_MAX) + "\n");
  return input;
}

// Waits until the file holds the text (at most 30 s); false when it never does.
bool wait_for(const fs::path& file, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (test::read_file(file).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The run of the fixture in a child process, with a request to stop
// written (by a thread of the child) once the run is in its first cap
// iteration, which the progress file tells; the child's exit status is the
// run's status, or 100 when a unit was left open, or -1 when the alarm
// ended it.
int run_stopped_in_first_iteration(const RunFixture& f, unsigned alarm_seconds) {
  const fs::path progress = f.dir() / f.name(test::LINE_PROGRESS);
  const fs::path stop = f.dir() / f.name(test::LINE_STOP_REQUEST);
  return test::exit_status_in_child(
      [&] {
        std::thread writer([&] {
          if (wait_for(progress, "ITERATION:")) test::write_file(stop, "1\n");
        });
        const int status = f.run();
        writer.join();
        for (int unit = 1; unit <= rec::MAX_UNIT; ++unit)
          if (rec::is_open(unit)) return 100;
        return status;
      },
      alarm_seconds);
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void expect_stop_texts(const RunFixture& f) {
  const std::string log = f.read_line_file(test::LINE_RUN_LOG);
  const std::string report = f.read_line_file(test::LINE_REPORT);
  const std::string summary = f.read_line_file(test::LINE_SUMMARY);
  const std::string stop_text = test::fortran_output(
      "write(10,*) '    '\nwrite(10,*) '     *** ANALYSIS STOPPED BY USER ***'\n", "fort.10");
  EXPECT_TRUE(ends_with(log, stop_text)) << log.substr(log.size() > 400 ? log.size() - 400 : 0);
  const std::string stop_records = test::fortran_output(
      "write(16,*) '     '\nwrite(16,*) '     *** ANALYSIS STOPPED BY USER ***'\n", "fort.16");
  EXPECT_EQ(count_of(report, stop_records), 1);
  // The summary's heading and copy follow the stop records.
  EXPECT_EQ(count_of(summary, stop_records + "\n\n\n\n"), 1);
  // Stopped inside the first pile solve of the first cap iteration: no
  // iteration ended, no pile was given up.
  EXPECT_EQ(count_of(log, "     ITERATION "), 0);
  EXPECT_EQ(count_of(log, "NO CLOSURE OF A LLP"), 0);
  EXPECT_EQ(count_of(report, "NO CLOSURE OF A LLP"), 0);
  EXPECT_EQ(count_of(f.read_line_file(test::LINE_STATUS), "    1 "), 0);
}

class StopInPileClosure : public testing::TestWithParam<bool> {};

TEST_P(StopInPileClosure, EndsTheRunAsAnyStopDoes) {
  RunFixture f(GetParam() ? "stop-closure-2d" : "stop-closure-3d", test::TempDir::Where::memory);
  f.write_input(never_closing_input(GetParam()));
  f.write_names();
  EXPECT_EQ(run_stopped_in_first_iteration(f, 60), STATUS_STOPPED_BY_USER);
  expect_stop_texts(f);
  // The request is read, never cleared.
  EXPECT_EQ(f.read_line_file(test::LINE_STOP_REQUEST), "1\n");
}

INSTANTIATE_TEST_SUITE_P(SpatialAndPlanar, StopInPileClosure, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "planar" : "spatial");
                         });

// Every file of a folder: its bytes and its modification time.
struct FileState {
  std::string bytes;
  long long mtime_ns;
  bool operator==(const FileState&) const = default;
};
std::map<std::string, FileState> folder_state(const fs::path& dir) {
  std::map<std::string, FileState> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    struct stat st {};
    ::stat(e.path().c_str(), &st);
    files[e.path().filename().string()] = {test::read_file(e.path()),
                                           st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
  }
  return files;
}

// A run of piles that never close, in a child that an alarm ends at the
// latest, once it is in its long pile closure: its progress file then tells
// of the first cap iteration. -1 when it never gets there.
pid_t start_never_closing_run(RunFixture& f) {
  f.write_input(never_closing_input(false));
  f.write_names();
  const pid_t child = fork();
  if (child == 0) {
    alarm(60);
    _exit(f.run());
  }
  if (child < 0 || !wait_for(f.dir() / f.name(test::LINE_PROGRESS), "ITERATION:")) return -1;
  return child;
}

TEST(TwoRunsOfOneFolder, TheSecondIsRefusedAndTouchesNoFileOfTheFirst) {
  RunFixture f("two-runs", test::TempDir::Where::memory);
  const fs::path stop = f.dir() / f.name(test::LINE_STOP_REQUEST);
  // The first run, until a stop request ends it.
  const pid_t first = start_never_closing_run(f);
  ASSERT_GT(first, 0);

  // The second run, in a child of its own too (one that went ahead would
  // sit in the same closure loop), twice: it leaves no unit open and no
  // lock held, and the first still holds the folder.
  const auto before = folder_state(f.dir());
  const auto second = [&] {
    return test::exit_status_in_child(
        [&] {
          const int status = f.run();
          for (int unit = 1; unit <= rec::MAX_UNIT; ++unit)
            if (rec::is_open(unit)) return 100;
          return status;
        },
        20);
  };
  EXPECT_EQ(second(), STATUS_RUN_IN_PROGRESS);
  EXPECT_TRUE(folder_state(f.dir()) == before) << "the second run touched a file of the first";
  EXPECT_EQ(second(), STATUS_RUN_IN_PROGRESS);

  test::write_file(stop, "1\n");
  int ws = 0;
  ASSERT_EQ(waitpid(first, &ws, 0), first);
  ASSERT_TRUE(WIFEXITED(ws)) << "the first run did not end";
  EXPECT_EQ(WEXITSTATUS(ws), STATUS_STOPPED_BY_USER);
  expect_stop_texts(f);
  EXPECT_EQ(f.read_line_file(test::LINE_RUN_LOG).find('\0'), std::string::npos);
  EXPECT_EQ(f.read_line_file(test::LINE_REPORT).find('\0'), std::string::npos);

  // Its end released the folder: a run of it goes ahead again (and stops
  // at its first check, the request still standing).
  EXPECT_EQ(f.run(), STATUS_STOPPED_BY_USER);
}

// A run that dies in its course (killed, crashed) never gets to its end:
// the lock goes with its process, and no file of it stays behind to refuse
// the next run of the folder.
TEST(TwoRunsOfOneFolder, ARunThatDiesLeavesTheFolderFree) {
  RunFixture f("killed-run", test::TempDir::Where::memory);
  const pid_t first = start_never_closing_run(f);
  ASSERT_GT(first, 0);
  ASSERT_EQ(::kill(first, SIGKILL), 0);
  int ws = 0;
  ASSERT_EQ(waitpid(first, &ws, 0), first);
  ASSERT_TRUE(WIFSIGNALED(ws));

  // The next run goes ahead: it stops at its first check on a request
  // written for it, instead of being refused.
  test::write_file(f.dir() / f.name(test::LINE_STOP_REQUEST), "1\n");
  EXPECT_EQ(test::exit_status_in_child([&] { return f.run(); }, 30), STATUS_STOPPED_BY_USER);
}

}  // namespace
}  // namespace orven::e2e
