// A stop request is heard inside the plate iterations, where the plate run
// of a flexible cap can spend minutes before the run driver's own check at
// the end of the load case: the plate alone (on springs, no piles) and a
// whole flexible-cap run through RARAZU. Each run goes in a child process
// that an alarm ends, so that a run that does not hear the request fails the
// test instead of holding it; the request is written by a thread of the
// child once the plate has made a load step. The writing of a large plate
// model (cap model 2) listens too.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "core/progress_stop.h"
#include "core/records/records.h"
#include "core/status_codes.h"
#include "core/tables/run_files.h"
#include "plate/element.h"
#include "plate/frontal.h"
#include "plate/run.h"
#include "plate_fixture.h"
#include "tests/plate/cap_run_input.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

// Writes "1" to the stop-request file, from a thread of its own, once the
// watched file holds the text, or once it exists (at most 30 s).
class StopWriter {
 public:
  StopWriter(std::string watched, std::string text, std::string stop)
      : StopWriter([w = std::move(watched), t = std::move(text)] {
          return test::read_file(w).find(t) != std::string::npos;
        }, std::move(stop)) {}
  StopWriter(std::filesystem::path watched, std::string stop)
      : StopWriter([w = std::move(watched)] { return std::filesystem::exists(w); }, std::move(stop)) {}
  ~StopWriter() { thread_.join(); }

 private:
  StopWriter(std::function<bool()> ready, std::string stop)
      : thread_([r = std::move(ready), p = std::move(stop)] {
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
          while (!r() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          test::write_file(p, "1\n");
        }) {}
  std::thread thread_;
};

// The console of the plate run (a record per step and iteration) goes to
// /dev/null in the child.
void quiet_console() {
  const int fd = ::open("/dev/null", O_WRONLY);
  if (fd >= 0) ::dup2(fd, STDERR_FILENO);
}

TEST(PlateStop, TheLoadStepsHearAStopRequest) {
  // A hundred thousand load steps of 1.0E-5, two iterations each.
  test::PlateDir dir("stop");
  test::GridMesh mesh(4, 1, 1, 1.0, 1.0);
  test::PlateData data(mesh);
  data.dt = 1.0e-5;
  data.dtmin = 1.0e-5;
  data.dist_springs.push_back("1 100 100 100 100 100 100");
  data.dist_loads.push_back("1 0 0 1.0 0 0 0");
  dir.write_data(data.text());
  const std::string stop = (dir.dir() / "stop").string();
  run_file_names(SLOT_STOP_REQUEST_FILE).set(stop);

  const int code = test::exit_status_in_child(
      [&] {
        quiet_console();
        restart_stop_polls();
        StopWriter writer((dir.dir() / ("plog" + std::string(PLATE_LOG_ENDING))).string(),
                          "\nSTEP     2 ", stop);
        int status = 0;
        try {
          plate_run(status);
        } catch (const StopRequested&) {
          // Every plate file is closed on the way out.
          for (int unit = 1; unit <= rec::MAX_UNIT; ++unit)
            if (rec::is_open(unit)) return 100;
          return STATUS_STOPPED_BY_USER;
        }
        return 50;  // the run ended without hearing the request
      },
      30);
  EXPECT_EQ(code, STATUS_STOPPED_BY_USER);
  // It stopped within its steps: some were made, and the step file has no
  // end record.
  const std::string log = dir.log();
  EXPECT_GT(test::occurrences(log, "\nSTEP "), 1);
  EXPECT_EQ(dir.steps().find("END_STEP_DATA"), std::string::npos);
}

// One iteration of a large plate takes many seconds (26 s on 64 x 64
// elements, most of it in the frontal elimination): the loops over the
// elements of the stiffness and of the elimination listen too. A request
// standing when a poll is due (a second after the clock's start) is heard
// at the first element of either.
TEST(PlateStop, TheElementLoopsOfAnIterationListen) {
  test::PlateDir dir("stop-elements");
  const std::string stop = (dir.dir() / "stop").string();
  test::write_file(stop, "1\n");
  run_file_names(SLOT_STOP_REQUEST_FILE).set(stop);
  test::GridMesh g(8, 2, 2, 2.0, 2.0);
  PlateModel m;
  test::build_model(m, g, 2);
  const auto poll_due = [] {
    restart_stop_polls();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  };
  int status = 0;
  poll_due();
  EXPECT_THROW(plate_stiffness(m, status), StopRequested);
  poll_due();
  PlateVec2<double> prescribed;
  EXPECT_THROW(front_solve(m, prescribed, status), StopRequested);
  EXPECT_EQ(status, 0);
  // Without a request they run as before.
  test::write_file(stop, "0\n");
  poll_due();
  plate_stiffness(m, status);
  front_solve(m, prescribed, status);
  EXPECT_EQ(status, 0);
}

// Runs the fixture's run in a child process that an alarm ends, with the
// stop writer that start_writer makes there, and expects it stopped within
// its load case as any stop ends a run: status 4, every unit closed, the
// stop texts in the run log and the report, and no case finished (the
// run driver's next check comes only at the end of the case).
void expect_stopped_within_the_case(const test::RunFixture& run, unsigned seconds,
                                    const std::function<void(std::optional<StopWriter>&)>& start_writer) {
  const int code = test::exit_status_in_child(
      [&] {
        quiet_console();
        std::optional<StopWriter> writer;
        start_writer(writer);
        const int status = run.run();
        for (int unit = 1; unit <= rec::MAX_UNIT; ++unit)
          if (rec::is_open(unit)) return 100;
        return status;
      },
      seconds);
  EXPECT_EQ(code, STATUS_STOPPED_BY_USER);
  const std::string log = run.read_line_file(test::LINE_RUN_LOG);
  EXPECT_NE(log.find("     *** ANALYSIS STOPPED BY USER ***"), std::string::npos) << log;
  EXPECT_EQ(log.find("FINISHED"), std::string::npos) << log;
  EXPECT_NE(run.read_line_file(test::LINE_REPORT).find("*** ANALYSIS STOPPED BY USER ***"),
            std::string::npos);
}

TEST(PlateStop, AFlexibleCapRunEndsAsAnyStopDoes) {
  test::CapRunInput in;
  in.nx = in.ny = 2;
  in.dt = 1.0e-5;
  in.dtmin = 1.0e-5;
  in.piles = {{-0.75, -0.75}, {0.75, -0.75}, {-0.75, 0.75}, {0.75, 0.75}};
  in.cases = {test::vertical_load(1000.0)};
  test::RunFixture run("plate-stop", test::TempDir::Where::memory);
  run.write_input(in.text());
  run.write_names();
  const std::string stop = (run.dir() / run.name(test::LINE_STOP_REQUEST)).string();
  // The plate run starts right after the load case's heading in the run
  // log: heard inside the plate run, not by the run driver's check after it.
  expect_stopped_within_the_case(run, 30, [&](std::optional<StopWriter>& writer) {
    writer.emplace((run.dir() / run.name(test::LINE_RUN_LOG)).string(), "LOAD CASE :", stop);
  });
  EXPECT_NE(run.read_line_file(test::LINE_SUMMARY).find("*** ANALYSIS STOPPED BY USER ***"),
            std::string::npos);
}

// The plate-model files of a large mesh (cap model 2, four million
// elements: some 900 MB and many seconds of writing, after which the run
// driver's next check would come only at the end of the load case) hear a
// stop request while they are written. The request is written once the
// keyword copy is begun; the run ends as any stop does, the keyword copy
// left without its end.
TEST(PlateStop, AStopIsHeardWhileThePlateModelIsWritten) {
  test::CapRunInput in;
  in.cap_model = 2;
  in.nx = in.ny = 2000;
  in.piles = test::square_piles(0.75);
  in.cases = {test::vertical_load(1000.0)};
  test::RunFixture run("plate-model-stop");
  run.write_input(in.text());
  run.write_names();
  const std::string stop = (run.dir() / run.name(test::LINE_STOP_REQUEST)).string();
  const std::filesystem::path keyword =
      run.dir() / (run.name(test::LINE_RUN_LOG) + std::string(PLATE_KEYWORD_ENDING));
  expect_stopped_within_the_case(run, 120, [&](std::optional<StopWriter>& writer) {
    writer.emplace(keyword, stop);
  });
  const std::string copy = test::read_file(keyword);
  EXPECT_NE(copy.find("ELEMENT_DATA"), std::string::npos);
  EXPECT_EQ(copy.find("END_DATA"), std::string::npos);
}

}  // namespace
}  // namespace orven
