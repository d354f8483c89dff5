// Where the files of a flexible cap lie and which names the plate's name
// file holds: absolute names of any length, two runs in folders whose
// names share their first 75 characters (one after the other and at the
// same time, in two processes), a name that no record can hold, and plate
// names that are pipes, folders or devices.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cap_run_input.h"
#include "core/status_codes.h"
#include "plate/plate_model.h"
#include "run/entry.h"
#include "tests/support/run_fixture.h"
#include "tests/support/temp_dir.h"

namespace orven {
namespace {

namespace fs = std::filesystem;
using test::records;

const char* const SUFFIXES[21] = {".dat", ".out", ".sum", ".plt", ".log", ".sta", ".res",
                                  ".prg", ".axl", ".s11", ".s12", ".s13", ".stp", ".eqv",
                                  ".stm", ".wrn", ".itr", ".axm", ".crv", ".stt", ".s30"};

// The plate files that the runs below write, by their endings.
const char* const PLATE_FILES[] = {".out.plate-data", ".out.plate-list", ".sum.plate-steps",
                                   ".plt.plate-log"};

// A flexible cap (a 2 x 2 plate on four piles, straight curves), or the
// rigid cap of the same group: one load case of the given vertical load.
std::string plate_input(double load, int cap_model = 1) {
  test::CapRunInput in;
  in.cap_model = cap_model;
  in.nx = in.ny = 2;
  in.piles = test::square_piles(0.9);
  in.cases.push_back(test::vertical_load(load));
  in.cases.back()[1] = 0.05 * load;
  return in.text();
}

// A run in a folder of its own: Names.dat (written there) names every file
// of the run by its absolute name, "r" and the file's ending.
struct Job {
  fs::path dir;
  std::string input;

  std::string name(int line) const { return (dir / ("r" + std::string(SUFFIXES[line - 5]))).string(); }
  void prepare() const {
    fs::create_directories(dir);
    std::string names = "1.0.0       \n\n\n\n";
    for (int line = 5; line <= 25; ++line) names += name(line) + "\n";
    test::write_file(dir / "Names.dat", names);
    test::write_file(name(5), input);
  }
  // RARAZU with the folder as the working directory.
  int run() const {
    const fs::path saved = fs::current_path();
    fs::current_path(dir);
    const int status = RARAZU(0);
    fs::current_path(saved);
    return status;
  }
  // The report without its date and time line, and the plate files.
  std::map<std::string, std::string> outputs() const {
    std::map<std::string, std::string> out;
    std::string report;
    for (const std::string& l : records(test::read_file(name(6))))
      if (!test::is_date_stamp_line(l)) report += l + "\n";
    out["report"] = report;
    for (const char* f : PLATE_FILES) out[f] = test::read_file(dir / ("r" + std::string(f)));
    return out;
  }
};

// A refusal once the input is read, before its echo and the analysis: the
// report holds no result heading, the plot file nothing (the hand-over of
// a solution writes both before it opens a plate file).
void expect_no_analysis(const std::string& report, const std::string& plot) {
  EXPECT_EQ(test::read_file(report).find("COMPUTATION RESULTS"), std::string::npos);
  EXPECT_EQ(test::read_file(plot), "");
}

// Two folders whose absolute names share their first 80 characters and
// more: a front end's job folders under one long project folder.
struct TwoJobs {
  test::TempDir root{"platenames"};
  fs::path project = root.path() / ("projects-" + std::string(80, 'x'));
  Job a{project / "JOB-A", plate_input(2000.0)};
  Job b{project / "JOB-B", plate_input(1200.0)};
};

// Each run alone, then both one after the other, then both at the same
// time in two processes: every run's report and plate files are those of
// the run alone. Before, the plate files were named after the names cut
// to 75 characters: both runs wrote one plate data file, listing, step
// file and log in the project folder (the second run's listing stood for
// the first's), and two runs at once read each other's plate data.
TEST(PlateFiles, TwoRunsWithLongNamesNeverShareAPlateFile) {
  TwoJobs jobs;
  ASSERT_GT(jobs.a.name(6).size(), 75u);
  ASSERT_EQ(jobs.a.name(6).substr(0, 80), jobs.b.name(6).substr(0, 80));
  std::map<std::string, std::string> alone[2];
  int k = 0;
  for (const Job* job : {&jobs.a, &jobs.b}) {
    job->prepare();
    ASSERT_EQ(job->run(), 0) << test::read_file(job->name(9));
    alone[k++] = job->outputs();
  }
  ASSERT_NE(alone[0]["report"], alone[1]["report"]);
  for (const char* f : PLATE_FILES) EXPECT_FALSE(alone[0][f].empty()) << f;

  // The name file holds the names relative to the working folder; the
  // plate files lie beside the run's outputs, nothing in the project
  // folder.
  const auto names = records(test::read_file(jobs.a.dir / "oslab.dat"));
  ASSERT_EQ(names.size(), 5u);
  const std::string pad(75, ' ');
  EXPECT_EQ(names[0], "r.log" + pad.substr(5));
  EXPECT_EQ(names[2], "r.out" + pad.substr(5));
  EXPECT_EQ(names[3], "r.sum" + pad.substr(5));
  EXPECT_EQ(names[4], "r.plt" + pad.substr(5));
  EXPECT_EQ(names[1], "r.dat" + pad.substr(5));
  std::vector<std::string> in_project;
  for (const auto& e : fs::directory_iterator(jobs.project))
    in_project.push_back(e.path().filename().string());
  std::sort(in_project.begin(), in_project.end());
  EXPECT_EQ(in_project, (std::vector<std::string>{"JOB-A", "JOB-B"}));

  ASSERT_EQ(jobs.a.run(), 0);
  ASSERT_EQ(jobs.b.run(), 0);
  EXPECT_EQ(jobs.a.outputs(), alone[0]);
  EXPECT_EQ(jobs.b.outputs(), alone[1]);

  for (int trial = 0; trial < 3; ++trial) {
    SCOPED_TRACE(trial);
    pid_t pids[2];
    k = 0;
    for (const Job* job : {&jobs.a, &jobs.b}) {
      pids[k] = fork();
      if (pids[k] == 0) {
        alarm(120);
        _exit(job->run());
      }
      ++k;
    }
    for (pid_t pid : pids) {
      int ws = 0;
      ASSERT_EQ(waitpid(pid, &ws, 0), pid);
      EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0);
    }
    EXPECT_EQ(jobs.a.outputs(), alone[0]);
    EXPECT_EQ(jobs.b.outputs(), alone[1]);
  }
}

// A report in a folder away from the working folder whose name and whose
// name relative to the working folder are both longer than a record: the
// run is refused (61) before its analysis, the run log naming the line
// and its file, and no plate file is written. The same names with a
// rigid cap (the plate files are never written) run as before.
TEST(PlateFiles, ANameThatNoRecordCanHoldIsRefusedByName) {
  test::TempDir root("platefar");
  Job job{root.path() / "work", plate_input(1000.0)};
  job.prepare();
  const fs::path far = root.path() / ("results-" + std::string(80, 'y'));
  fs::create_directories(far);
  const std::string report = (far / "r.out").string();
  std::string names = test::read_file(job.dir / "Names.dat");
  names.replace(names.find(job.name(6)), job.name(6).size(), report);
  test::write_file(job.dir / "Names.dat", names);

  ASSERT_EQ(job.run(), STATUS_RUN_FILE_OPEN_FAULT);
  const std::string log = test::read_file(job.name(9));
  EXPECT_NE(log.find("LINE 6 OF Names.dat NAMES A FILE THAT THE PLATE NAME FILE oslab.dat CANNOT "
                     "HOLD: " + report + "\n     NEITHER ITS NAME NOR ITS NAME RELATIVE TO THE "
                     "WORKING FOLDER FITS IN 75 CHARACTERS"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("A FILE OF THE RUN CANNOT BE OPENED"), std::string::npos);
  // Nothing of the analysis: the report ends with the warning (no echo),
  // no plate file.
  const std::string text = test::read_file(report);
  const std::string end = "RELATIVE TO THE WORKING FOLDER FITS IN 75 CHARACTERS\n";
  ASSERT_GT(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
  EXPECT_FALSE(fs::exists(job.dir / "oslab.dat"));
  EXPECT_FALSE(fs::exists(report + ".plate-data"));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(far)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"r.out"});
  expect_no_analysis(report, job.name(8));

  test::write_file(job.name(5), plate_input(1000.0, 0));
  EXPECT_EQ(job.run(), 0) << test::read_file(job.name(9));
}

// A report whose whole name is exactly as long as a record, in a folder so
// far from a deep working folder that its relative name would not fit:
// the name file holds the whole name as given, and the plate files lie
// beside the report. One character more and the run is refused as above.
TEST(PlateFiles, AWholeNameAsLongAsARecordStandsInTheNameFileAsGiven) {
  test::TempDir root("platefit");
  fs::path work = root.path() / "work";
  for (int level = 0; level < 25; ++level) work /= "d";
  Job job{work, plate_input(1000.0)};
  job.prepare();
  const std::size_t record = 75;
  const std::size_t folder = record - root.path().string().size() - std::string("/r.out").size() - 1;
  ASSERT_GT(folder, 1u) << root.path();
  const std::string original = test::read_file(job.dir / "Names.dat");
  for (std::size_t length : {record, record + 1}) {
    SCOPED_TRACE(length);
    const fs::path far = root.path() / std::string(folder + length - record, 'f');
    fs::create_directories(far);
    const std::string report = (far / "r.out").string();
    ASSERT_EQ(report.size(), length);
    ASSERT_GT(fs::path(report).lexically_relative(work).string().size(), record);
    std::string names = original;
    names.replace(names.find(job.name(6)), job.name(6).size(), report);
    test::write_file(job.dir / "Names.dat", names);
    if (length > record) {
      EXPECT_EQ(job.run(), STATUS_RUN_FILE_OPEN_FAULT);
      continue;
    }
    ASSERT_EQ(job.run(), 0) << test::read_file(job.name(9));
    const auto records_of_names = records(test::read_file(job.dir / "oslab.dat"));
    ASSERT_EQ(records_of_names.size(), 5u);
    EXPECT_EQ(records_of_names[2], report);
    EXPECT_FALSE(test::read_file(report + ".plate-data").empty());
    EXPECT_FALSE(test::read_file(report + ".plate-list").empty());
  }
}

// A plate file that exists as a pipe, a folder or a device: refused with
// 61, the file named in the report and the run log, before the plate run
// opens any file. Before, a pipe named fort2 held the run for ever (its
// writes waited once the pipe was full), a folder ended it with the plate
// model's own file fault.
TEST(PlateFiles, PlateNamesThatAreNotRegularFilesAreRefused) {
  struct Case {
    const char* what;
    std::string file;  // in the working folder
    enum { fifo, folder, device } kind;
  };
  const Case cases[] = {
      {"a pipe as fort2", "fort2", Case::fifo},
      {"a pipe as the name file", "oslab.dat", Case::fifo},
      {"a folder as fort9", "fort9", Case::folder},
      {"a folder as the plate listing", "r.out.plate-list", Case::folder},
      {"a pipe as the plate log", "r.plt.plate-log", Case::fifo},
      {"a device as fort3", "fort3", Case::device},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir root("platekind");
    Job job{root.path(), plate_input(1000.0)};
    job.prepare();
    const fs::path at = job.dir / c.file;
    if (c.kind == Case::fifo) {
      ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
    }
    if (c.kind == Case::folder) fs::create_directory(at);
    if (c.kind == Case::device) fs::create_symlink("/dev/null", at);
    const int status = test::exit_status_in_child([&] { return job.run(); }, 60);
    ASSERT_EQ(status, STATUS_RUN_FILE_OPEN_FAULT);
    // The plate's own files are named after the run's (absolute) names.
    const std::string file = c.file.rfind("r.", 0) == 0 ? at.string() : c.file;
    const std::string named = "THIS FILE CANNOT BE OPENED: " + file +
                              "\n     IT IS A FILE OF THE FLEXIBLE CAP: IT MUST BE A REGULAR FILE\n";
    for (int line : {6, 9}) {
      const std::string text = test::read_file(job.name(line));
      EXPECT_NE(text.find(named), std::string::npos) << line << ":\n" << text;
    }
    // Before the analysis: no plate file written.
    expect_no_analysis(job.name(6), job.name(8));
    for (const char* f : {"oslab.dat", "r.out.plate-data", "fort9"})
      if (c.file != f) {
        EXPECT_FALSE(fs::exists(job.dir / f)) << f;
      }
  }
}

// A line after which the plate files are named that names a device (here
// a link to /dev/null, which an output may be): the plate files would lie
// beside it (/dev/null.plate-data, shared by every such run, so that two
// runs at once read each other's plate data), so the run is refused by
// the line, with 61, before any plate file is written. The lines are 6, 7
// and 8 with cap model 1 and 6 and 9 with cap model 2; a device on a line
// that names no plate file of the cap model, or with a rigid cap, runs as
// before.
TEST(PlateFiles, ALineThatNamesTheBaseOfThePlateFilesMustNameARegularFile) {
  struct Case {
    int cap_model;
    int line;    // the line that names the device
    bool refused;
  };
  const Case cases[] = {{1, 6, true},  {1, 7, true},  {1, 8, true}, {2, 6, true}, {2, 9, true},
                        {1, 9, false}, {2, 7, false}, {2, 8, false}, {0, 6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("cap model " + std::to_string(c.cap_model) + ", line " + std::to_string(c.line));
    test::TempDir root("platedevice");
    Job job{root.path(), plate_input(1000.0, c.cap_model)};
    job.prepare();
    const std::string device = (job.dir / "device").string();
    fs::create_symlink("/dev/null", device);
    std::string names = test::read_file(job.dir / "Names.dat");
    names.replace(names.find(job.name(c.line)), job.name(c.line).size(), device);
    test::write_file(job.dir / "Names.dat", names);

    const int status = job.run();
    // Every plate file of the folder, by name.
    std::vector<std::string> plate_files;
    for (const auto& e : fs::directory_iterator(job.dir)) {
      const std::string f = e.path().filename().string();
      if (f == "oslab.dat" || f.find(".plate-") != std::string::npos) plate_files.push_back(f);
    }
    if (!c.refused) {
      EXPECT_EQ(status, 0) << test::read_file(job.name(9));
      continue;
    }
    EXPECT_EQ(status, STATUS_RUN_FILE_OPEN_FAULT);
    const std::string named = "\n     **** WARNING ****\n     LINE " + std::to_string(c.line) +
                              " OF Names.dat NAMES A FILE THAT IS NOT A REGULAR FILE: " + device +
                              "\n     THE FILES OF THE FLEXIBLE CAP ARE NAMED AFTER IT: IT MUST BE A "
                              "REGULAR FILE\n";
    for (int line : {6, 9}) {
      if (line == c.line) continue;
      const std::string text = test::read_file(job.name(line));
      EXPECT_NE(text.find(named), std::string::npos) << line << ":\n" << text;
    }
    EXPECT_EQ(plate_files, std::vector<std::string>{});
    expect_no_analysis(job.name(6), job.name(8));
  }
}

}  // namespace
}  // namespace orven
