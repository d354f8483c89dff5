// The plate run's load steps follow the step limit of the cap solvers: each
// step attempt whose projection (the attempts before it plus the
// (TEND - F) / DT steps that the load not yet carried needs at least, F the
// last converged level) exceeds MAX_LOAD_STEPS ends the stepping before it
// is solved, with a message of its own in the plate log and a warning in
// the main run's report and log; a run that can reach TEND within the limit
// is never cut. A plate on springs converges in every step whatever its
// load.

#include <gtest/gtest.h>

#include <string>

#include "plate/run.h"
#include "plate_fixture.h"
#include "spatial/load_steps.h"

namespace orven {
namespace {

struct PlateStepping {
  double dt;
  int steps;        // STEP records of the plate log
  bool limit_ends;  // the step limit ends the run
  const char* increment;  // the increment of the warning
};

class PlateStepLimit : public testing::TestWithParam<PlateStepping> {};

TEST_P(PlateStepLimit, EndsWhereTheRestCannotBeCarriedAndNeverBefore) {
  const PlateStepping& p = GetParam();
  test::PlateDir dir("step-limit");
  rec::open(REPORT_FILE, (dir.dir() / "report").string(), rec::Access::write);
  rec::open(RUN_LOG, (dir.dir() / "runlog").string(), rec::Access::write);
  test::GridMesh mesh(4, 1, 1, 1.0, 1.0);
  test::PlateData data(mesh);
  data.dt = p.dt;
  data.dist_springs.push_back("1 100 100 100 100 100 100");
  data.dist_loads.push_back("1 0 0 1.0 0 0 0");
  dir.write_data(data.text());
  int status = 0;
  plate_run(status);
  ASSERT_EQ(status, 0);
  rec::close(REPORT_FILE);
  rec::close(RUN_LOG);
  const std::string log = dir.log(), report = dir.read("report"), runlog = dir.read("runlog");
  EXPECT_EQ(test::occurrences(log, "\nSTEP "), p.steps);
  EXPECT_EQ(test::occurrences(log, "ITER =    2 ERR1 ="), p.steps);
  EXPECT_EQ(test::occurrences(log, "REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED"), 0);
  EXPECT_EQ(test::occurrences(log, "error, THE REST OF THE LOAD WOULD NEED MORE THAN 1000000 LOAD STEPS\n"),
            p.limit_ends ? 1 : 0);
  const std::string warning =
      "     ** WARNING **  THE PLATE ANALYSIS OF THE FLEXIBLE CAP DOES NOT REACH THE FULL LOAD:\n"
      "     AT ITS LOAD INCREMENT OF " + std::string(p.increment) +
      " THE REST OF THE LOAD WOULD NEED MORE THAN 1000000 LOAD STEPS IN ALL\n"
      "     NO LOAD STEP CONVERGED: NO PILE RESULTS ARE PRINTED\n";
  for (const std::string* text : {&report, &runlog}) {
    EXPECT_EQ(test::occurrences(*text, warning), p.limit_ends ? 1 : 0) << *text;
    EXPECT_EQ(test::occurrences(*text, "FELL BELOW THE MINIMUM"), 0);
  }
  EXPECT_NE(dir.steps().find("END_STEP_DATA"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Increments, PlateStepLimit,
    testing::Values(
        // 1E9 and 1111112 steps would be needed: the first attempt is not
        // solved.
        PlateStepping{1.0e-9, 0, true, " 1.000E-09"},
        PlateStepping{9.0e-7, 0, true, " 9.000E-07"},
        // 1024 steps (exact fractions) reach TEND.
        PlateStepping{1.0 / 1024.0, 1024, false, ""}));

}  // namespace
}  // namespace orven
