// One call of RARAZU is one complete run, whatever ran before it in the same
// library load: every bundled example and a set of varied inputs, run one
// after another in one process, in two orders, write every file byte for
// byte as a fresh process does (the date and time line of the stamp aside).
//
// The reference of each input is the runner `orven` in a process of its
// own. Each order runs in a child process that loads the library once and
// calls RARAZU for every input in turn, with the same control file. A third
// child runs the first order on the engine linked into the tests, after
// filling every table that the engine does not reset between runs (because
// each run sets it before it reads it) with bytes that read as NaN or -1: the
// files must not change. All of them run at once, so the test takes about as
// long as one order.
//
// The inputs: every examples/*.dat, the inputs listed in
// tests/e2e/sequence/inputs.txt (add a line there to guard another kind of
// run), and two written from the end-to-end models (a spatial target search
// with distributed loads and envelopes, a planar stiffness estimation in SI
// units).

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run/entry.h"
#include "core/tables/tables.h"
#include "planar/cap_solver_work_2d.h"
#include "planar/coupling.h"
#include "planar/lateral_pile_work.h"
#include "spatial/cap_solver_work.h"
#include "spatial/lateral_pile_work.h"
#include "spatial/pile_head.h"
#include "tests/e2e/e2e_model.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace orven {
namespace {

namespace fs = std::filesystem;
using e2e::Model;

const fs::path SOURCE_DIR = ORVEN_SOURCE_DIR;

// Control-file lines 6 to 25 of a run of base.*, as the runner names them.
const char* const SUFFIXES[] = {".out", ".sum", ".plt", ".log", ".sta", ".res", ".prg",
                                ".axl", ".s11", ".s12", ".s13", ".stp", ".eqv", ".stm",
                                ".wrn", ".itr", ".axm", ".crv", ".stt", ".s30"};

struct Input {
  std::string folder;  // NN-base, the run's folder in each of the three sets of runs
  fs::path file;       // absolute
};

Model spatial_search_model() {
  Model m = e2e::four_pile_group(true);
  m.increments = 20;
  e2e::Case search = e2e::four_pile_load("target search");
  for (e2e::Load& l : search.loads)
    for (double* v : {&l.p, &l.hy, &l.hz, &l.mx, &l.my, &l.mz}) *v *= 0.01;
  search.stiffness_option = 11;
  search.levels = {1.0, 0.0, 2.0, 0.0, 0.1, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0};
  e2e::Case loads = e2e::four_pile_load("uniform loads");
  loads.uniform_y = 2.0;
  loads.uniform_z = 1.0;
  loads.dt = 0.5;
  m.cases = {search, loads};
  m.combs = {{"both cases", {{1, 1.0}, {2, 0.5}}, 0.8, 0.6}};
  m.case_envelopes = m.comb_envelopes = true;
  return m;
}

Model planar_estimate_model() {
  Model m = e2e::planar_row(20);
  m.cases[0].stiffness_option = 1;
  m.cases[0].levels = {0.5, 1.0};
  m.combs = {{"the row case", {{1, 1.2}}, 1.0, 0.9}};
  return e2e::to_si(m);
}

std::vector<fs::path> input_files(const fs::path& written) {
  std::vector<fs::path> files;
  std::vector<fs::path> examples;
  for (const auto& e : fs::directory_iterator(SOURCE_DIR / "examples"))
    if (e.path().extension() == ".dat") examples.push_back(e.path());
  std::sort(examples.begin(), examples.end());
  files = examples;

  std::ifstream list(SOURCE_DIR / "tests" / "e2e" / "sequence" / "inputs.txt");
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    files.push_back(SOURCE_DIR / line);
  }

  fs::create_directories(written);
  const std::pair<const char*, Model> models[] = {
      {"spatial_search.dat", spatial_search_model()},
      {"planar_estimate.dat", planar_estimate_model()}};
  for (const auto& [name, model] : models) {
    test::write_file(written / name, e2e::input_text(model));
    files.push_back(written / name);
  }
  return files;
}

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The run folder of the input under root: its control file, named as the
// runner names the files, and the stop-request file the runner clears.
void prepare(const fs::path& root, const Input& in) {
  const fs::path dir = root / in.folder;
  fs::create_directories(dir);
  const std::string base = in.file.stem().string();
  std::string names = "1.0.0       \n\n\n\n" + in.file.string() + "\n";
  for (const char* s : SUFFIXES) names += base + s + "\n";
  test::write_file(dir / "Names.dat", names);
  test::write_file(dir / (base + ".stp"), "0\n");
}

// Starts `orven DIR` with its output going to log; returns its process.
pid_t start_runner(const fs::path& dir, const fs::path& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::string program = ORVEN_RUNNER_PATH, folder = dir.string();
  char* argv[] = {program.data(), folder.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

template <class T>
void fill_with_garbage(T& table) {
  std::memset(static_cast<void*>(&table), 0xFF, sizeof table);
}

// The tables that every run, solution or pile sets before it reads them
// (run/state_reset.cpp), as far as the tests can reach them.
void fill_unreset_tables() {
  fill_with_garbage(envelope_min);
  fill_with_garbage(envelope_max);
  fill_with_garbage(cap_solver_work_3d);
  fill_with_garbage(cap_solver_work_2d);
  fill_with_garbage(lateral_work_3d);
  fill_with_garbage(lateral_work_2d);
  fill_with_garbage(head_disp_local_2d);
  fill_with_garbage(axial_profile_group);
}

using Entry = int (*)(int);

// A child process that runs the inputs in the given order, each in its
// folder under root, through the library it loads (or, with garbage, through
// the engine linked into the tests, the unreset tables filled before each
// run); it writes "folder status" lines to root/statuses and everything the
// runs write to standard error to root/log.
pid_t start_sequence(const fs::path& root, const std::vector<Input>& order, bool garbage) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int log = ::open((root / "log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(log, 1);
  ::dup2(log, 2);
  Entry rarazu = &RARAZU;
  if (!garbage) {
    void* library = ::dlopen(ORVEN_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) ::_exit(2);
    rarazu = reinterpret_cast<Entry>(::dlsym(library, "RARAZU"));
    if (rarazu == nullptr) ::_exit(3);
  }
  std::ofstream statuses(root / "statuses");
  for (const Input& in : order) {
    if (::chdir((root / in.folder).c_str()) != 0) ::_exit(4);
    if (garbage) fill_unreset_tables();
    const int status = rarazu(0);
    statuses << in.folder << ' ' << status << '\n' << std::flush;
  }
  ::_exit(0);
}

int wait_for(pid_t pid) {
  int w = 0;
  if (pid < 0 || ::waitpid(pid, &w, 0) != pid) return -1;
  return WIFEXITED(w) ? WEXITSTATUS(w) : 128 + (WIFSIGNALED(w) ? WTERMSIG(w) : 0);
}

// The lines of a file without the stamp's date and time line.
std::vector<std::string> stamped_lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(test::read_file(file));
  for (std::string line; std::getline(in, line);)
    if (!test::is_date_stamp_line(line)) lines.push_back(line);
  return lines;
}

std::set<std::string> files_in(const fs::path& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.insert(e.path().filename().string());
  return names;
}

// Every file of the reference folder, the same in the other: a failure per
// file that differs, naming its first differing line.
void expect_same_files(const fs::path& ref, const fs::path& run, const std::string& what) {
  const std::set<std::string> ref_files = files_in(ref), run_files = files_in(run);
  EXPECT_EQ(ref_files, run_files) << what;
  for (const std::string& name : ref_files) {
    if (run_files.count(name) == 0) continue;
    const auto a = stamped_lines(ref / name), b = stamped_lines(run / name);
    if (a == b) continue;
    std::size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
    ADD_FAILURE() << what << ": " << name << " differs from line " << k + 1 << " on\n  fresh:    "
                  << (k < a.size() ? a[k] : "(end)") << "\n  sequence: "
                  << (k < b.size() ? b[k] : "(end)");
  }
}

std::map<std::string, int> read_statuses(const fs::path& file) {
  std::map<std::string, int> s;
  std::ifstream in(file);
  std::string folder;
  int status = 0;
  while (in >> folder >> status) s[folder] = status;
  return s;
}

TEST(RunSequence, EveryRunWritesWhatAFreshProcessWrites) {
  ASSERT_STRNE(ORVEN_RUNNER_PATH, "") << "the runner is needed for the fresh runs";
  // In memory where the machine allows: the run logs' many flushes to disk
  // would cost more than the runs themselves.
  const test::TempDir root("sequence", test::TempDir::Where::memory);
  const fs::path fresh = root.path() / "fresh";
  constexpr int ORDERS = 3;
  const fs::path order_paths[ORDERS] = {root.path() / "order1", root.path() / "order2",
                                        root.path() / "order1-garbage"};
  std::vector<Input> inputs;
  int n = 0;
  for (const fs::path& f : input_files(root.path() / "written"))
    inputs.push_back({two_digits(++n) + "-" + f.stem().string(), f});
  std::vector<Input> reversed(inputs.rbegin(), inputs.rend());

  for (const fs::path& r : {fresh, order_paths[0], order_paths[1], order_paths[2]})
    for (const Input& in : inputs) prepare(r, in);

  std::vector<pid_t> runners;
  for (const Input& in : inputs)
    runners.push_back(start_runner(fresh / in.folder, fresh / (in.folder + ".runner")));
  const pid_t orders[ORDERS] = {start_sequence(order_paths[0], inputs, false),
                                start_sequence(order_paths[1], reversed, false),
                                start_sequence(order_paths[2], inputs, true)};

  std::vector<int> fresh_codes;
  for (pid_t p : runners) fresh_codes.push_back(wait_for(p));
  for (int k = 0; k < ORDERS; ++k)
    ASSERT_EQ(wait_for(orders[k]), 0)
        << "order " << k + 1 << ":\n" << test::read_file(order_paths[k] / "log");

  for (int k = 0; k < ORDERS; ++k) {
    const auto statuses = read_statuses(order_paths[k] / "statuses");
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      const Input& in = inputs[i];
      const std::string what = order_paths[k].filename().string() + ", " + in.folder;
      ASSERT_EQ(statuses.count(in.folder), 1u) << what;
      // The runner's exit code is the status modulo 256.
      EXPECT_EQ(statuses.at(in.folder) & 0xFF, fresh_codes[i]) << what;
      expect_same_files(fresh / in.folder, order_paths[k] / in.folder, what);
    }
  }
}

}  // namespace
}  // namespace orven
