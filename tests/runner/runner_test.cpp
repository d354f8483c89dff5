// The runner end to end, as a separate process: its control file, the run,
// its exit status and printed status text, and the stop by Ctrl-C.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_fixture.h"

namespace orven {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::records;
using test::RunFixture;

struct Child {
  pid_t pid = -1;
  fs::path out, err;
  bool ended = false;
  int code = -1;
  // True once the runner has ended (its exit status then in code).
  bool poll() {
    if (ended) return true;
    int ws = 0;
    if (waitpid(pid, &ws, WNOHANG) != pid) return false;
    ended = true;
    code = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    return true;
  }
};

Child start_runner(const fs::path& logs, const std::vector<std::string>& args) {
  Child c;
  c.out = logs / "runner.stdout";
  c.err = logs / "runner.stderr";
  std::vector<char*> argv;
  std::string program = ORVEN_RUNNER_PATH;
  argv.push_back(program.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  c.pid = fork();
  if (c.pid == 0) {
    int o = open(c.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(c.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(o, 1);
    dup2(e, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return c;
}

// The exit status, or -1 when the runner did not end within the time.
int wait_runner(Child& c, std::chrono::seconds limit = 60s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (c.poll()) return c.code;
    std::this_thread::sleep_for(10ms);
  }
  kill(c.pid, SIGKILL);
  waitpid(c.pid, nullptr, 0);
  return -1;
}

bool still_running(Child& c) { return !c.poll(); }

// Makes a FIFO and fills its buffer, so that a run's first write to it
// waits until the test reads: the reader that keeps it open, or -1. filled:
// the bytes in it, all 'x'.
int full_fifo(const fs::path& path, std::size_t& filled) {
  filled = 0;
  if (mkfifo(path.c_str(), 0600) != 0) return -1;
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (reader < 0 || writer < 0) return -1;
  const std::string block(4096, 'x');
  for (ssize_t n; (n = write(writer, block.data(), block.size())) > 0;) filled += static_cast<std::size_t>(n);
  close(writer);
  return reader;
}

// Appends what the reader of a FIFO can take now.
void drain(int reader, std::string& into) {
  char buf[4096];
  for (ssize_t n; (n = read(reader, buf, sizeof buf)) > 0;) into.append(buf, static_cast<std::size_t>(n));
}

template <class Pred>
bool wait_for(Pred p, std::chrono::seconds limit = 20s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (p()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// Each bad argument: one line that says what is wrong, then the usage, on
// standard error, and exit 2; nothing on standard output. Before, most of
// them printed the usage alone, and a folder without a Names.dat went to
// the engine, which could only say that the run log held no status text.
TEST(Runner, BadArgumentsSayWhatIsWrongThenPrintUsageAndExit2) {
  RunFixture f("runner-usage");
  f.write_file("in.dat", "x\n");
  const std::string in = (f.dir() / "in.dat").string(), dir = f.dir().string();
  fs::create_directories(f.dir() / "empty");
  const std::string empty = (f.dir() / "empty").string();
  struct Case {
    std::vector<std::string> args;
    std::string reason;  // the first line of standard error
  };
  const Case cases[] = {
      {{}, "orven: nothing to run: give run INPUT or a folder"},
      {{"-x"}, "orven: unknown option -x"},
      {{"run"}, "orven: run needs an input data file: orven run INPUT"},
      {{"run", in, "extra"}, "orven: run takes one input data file, not " + in + " and extra"},
      {{"run", in, "--out"}, "orven: --out needs a folder after it"},
      {{"run", in, "--out", empty, "--out", empty}, "orven: --out is given twice"},
      {{"run", "--bogus", in}, "orven: unknown option --bogus"},
      {{"run", (f.dir() / "missing.dat").string()}, "orven: no input data file " + dir + "/missing.dat"},
      {{"run", empty}, "orven: " + empty + " is a folder, not an input data file"},
      {{(f.dir() / "not-a-folder").string()}, "orven: no folder " + dir + "/not-a-folder"},
      {{in}, "orven: " + in + " is not a folder (to run an input data file: orven run " + in + ")"},
      {{empty}, "orven: " + empty + " holds no Names.dat (orven run INPUT writes one)"},
      {{dir, "extra"}, "orven: one folder only: extra after " + dir + " is one too many"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Child r = start_runner(f.dir(), c.args);
    EXPECT_EQ(wait_runner(r), 2);
    const std::vector<std::string> err = records(f.read_file("runner.stderr"));
    ASSERT_GE(err.size(), 2u);
    EXPECT_EQ(err[0], c.reason);
    EXPECT_EQ(err[1], "usage: orven run INPUT [--out DIR]");
    EXPECT_EQ(f.read_file("runner.stdout"), "");
  }
  // Nothing was made for the runs refused.
  EXPECT_TRUE(fs::is_empty(f.dir() / "empty"));
  EXPECT_FALSE(fs::exists(f.dir() / "in"));
}

// --help prints the usage to standard output and exits 0 (before: standard
// error and 2); --version prints the version label that the runner writes
// on line 1 of Names.dat.
TEST(Runner, HelpAndVersionGoToStandardOutputAndExit0) {
  RunFixture f("runner-help");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"run", "--help"}}) {
    SCOPED_TRACE(args.back());
    Child c = start_runner(f.dir(), args);
    EXPECT_EQ(wait_runner(c), 0);
    const std::string out = f.read_file("runner.stdout");
    EXPECT_EQ(out.rfind("usage: orven run INPUT [--out DIR]\n", 0), 0u) << out;
    EXPECT_NE(out.find("--version"), std::string::npos);
    EXPECT_NE(out.find("a second Ctrl-C ends the runner at\nonce (130"), std::string::npos) << out;
    EXPECT_EQ(f.read_file("runner.stderr"), "");
  }

  f.write_file("in.dat", test::minimal_input());
  Child run = start_runner(f.dir(), {"run", (f.dir() / "in.dat").string()});
  ASSERT_EQ(wait_runner(run), 0) << f.read_file("runner.stderr");
  const std::string label = records(f.read_file((f.dir() / "in/Names.dat").string())).at(0);
  ASSERT_EQ(label.size(), 12u);
  Child v = start_runner(f.dir(), {"--version"});
  EXPECT_EQ(wait_runner(v), 0);
  EXPECT_EQ(f.read_file("runner.stdout"), "orven " + label.substr(0, label.find_last_not_of(' ') + 1) + "\n");
  EXPECT_EQ(f.read_file("runner.stderr"), "");
}

// A run folder that cannot be made: the message gives the reason (before,
// "cannot make the folder X" alone), and the runner ends with 1.
TEST(Runner, FolderThatCannotBeMadeGivesTheReason) {
  RunFixture f("runner-mkdir");
  f.write_file("in.dat", test::minimal_input());
  f.write_file("plain-file", "x\n");
  const std::string under_file = (f.dir() / "plain-file/sub").string();
  Child c = start_runner(f.dir(), {"run", (f.dir() / "in.dat").string(), "--out", under_file});
  EXPECT_EQ(wait_runner(c), 1);
  EXPECT_EQ(f.read_file("runner.stderr"),
            "orven: cannot make the folder " + under_file + ": " + std::strerror(ENOTDIR) + "\n");
}

// An input that is one of the files the runner writes in the run folder
// before the engine starts (the control file, the stop request it clears),
// by any spelling: refused as bad arguments, before anything is written.
// Before, `orven run DIR/Names.dat --out DIR` wrote the runner's control
// file over the input.
TEST(Runner, InputThatTheRunnerWouldWriteIsRefused) {
  RunFixture f("runner-own-files");
  const fs::path dir = f.dir() / "runs";
  fs::create_directories(dir / "sub");
  struct Case {
    std::string input, out;
    bool hard_link;  // the input a hard link to DIR/Names.dat
  };
  const Case cases[] = {
      {(dir / "Names.dat").string(), dir.string(), false},
      {(dir / "./Names.dat").string(), (dir / "sub/..").string(), false},
      {(f.dir() / "alias.dat").string(), dir.string(), true},
      {(dir / "group.stp").string(), dir.string(), false},  // DIR/group.stp: the stop request
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input + " --out " + c.out);
    if (c.hard_link) {
      f.write_file((dir / "Names.dat").string(), test::minimal_input());
      fs::create_hard_link(dir / "Names.dat", c.input);
    } else {
      f.write_file(c.input, test::minimal_input());
    }
    const auto entries = [&] { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); };
    const auto before = entries();
    Child r = start_runner(f.dir(), {"run", c.input, "--out", c.out});
    EXPECT_EQ(wait_runner(r), 2);
    EXPECT_EQ(entries(), before);  // nothing written beside the input
    const std::string err = f.read_file("runner.stderr");
    EXPECT_NE(err.find("which the runner writes for the run"), std::string::npos) << err;
    EXPECT_NE(err.find("usage: orven run INPUT"), std::string::npos);
    EXPECT_EQ(f.read_file(c.input), test::minimal_input());
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "sub") fs::remove(e.path());
    fs::remove(c.input);
  }
}

TEST(Runner, RunsAnInputEndToEndAndAgainFromItsFolder) {
  RunFixture f("runner-run");
  fs::path input = f.dir() / "case one.dat";
  f.write_file(input.string(), test::minimal_input());
  fs::path out = f.dir() / "case one";
  fs::create_directories(out);
  f.write_file((out / "case one.stp").string(), "1\n");  // left from an earlier run

  Child c = start_runner(f.dir(), {"run", input.string()});
  int code = wait_runner(c);

  // The control file: label, three unused lines, 21 names.
  std::vector<std::string> names = records(f.read_file((out / "Names.dat").string()));
  ASSERT_EQ(names.size(), 25u);
  EXPECT_EQ(names[0], "1.0.0       ");
  EXPECT_EQ(names[1] + names[2] + names[3], "");
  EXPECT_EQ(names[4], input.string());
  EXPECT_EQ(names[5], "case one.out");
  EXPECT_EQ(names[8], "case one.log");
  EXPECT_EQ(names[11], "case one.prg");
  EXPECT_EQ(names[16], "case one.stp");
  EXPECT_EQ(names[22], "case one.crv");
  for (std::size_t i = 5; i < 25; ++i)
    for (std::size_t j = i + 1; j < 25; ++j) EXPECT_NE(names[i], names[j]);

  // The stale request was cleared, so the run was not stopped.
  EXPECT_EQ(f.read_file((out / "case one.stp").string()), "0\n");
  std::string err = f.read_file("runner.stderr");
  EXPECT_EQ(code, 0) << err;
  // The input has no load cases: no solution ran.
  const std::string summary =
      "orven: ANALYSIS COMPLETED (status 0); results in " + out.string() + "; no solution ran\n";
  EXPECT_EQ(f.read_file("runner.stdout"), summary);
  EXPECT_NE(err.find("orven: - ANALYSIS STARTED"), std::string::npos) << err;

  // orven DIR runs the control file already there.
  f.write_file((out / "case one.log").string(), "");
  Child again = start_runner(f.dir(), {out.string()});
  EXPECT_EQ(wait_runner(again), 0);
  EXPECT_EQ(f.read_file("runner.stdout"), summary);
}

// An input without an extension cannot share its name with its folder: the
// folder gets "-run" added, and the names keep the input's whole name.
TEST(Runner, InputWithoutExtensionRunsBesideItInAFolderOfItsOwn) {
  RunFixture f("runner-noext");
  fs::path input = f.dir() / "plain";
  f.write_file(input.string(), test::minimal_input());
  Child c = start_runner(f.dir(), {"run", input.string()});
  EXPECT_EQ(wait_runner(c), 0) << f.read_file("runner.stderr");
  std::vector<std::string> names = records(f.read_file((f.dir() / "plain-run/Names.dat").string()));
  ASSERT_EQ(names.size(), 25u);
  EXPECT_EQ(names[4], input.string());
  EXPECT_EQ(names[5], "plain.out");
  EXPECT_EQ(f.read_file(input.string()), test::minimal_input());
}

// A Names.dat of one's own may name pipes or devices: the runner reads and
// writes only regular files, so it never waits on a pipe's other end or
// reads /dev/zero for ever. With the run log and the progress file as pipes
// the run goes through without a status text to read (the runner gives its
// code's); a stop-request file
// it cannot clear ends the runner before the run.
TEST(Runner, PipesInNamesDatNeverHangTheRunner) {
  RunFixture f("runner-pipes");
  for (int line : {test::LINE_RUN_LOG, test::LINE_PROGRESS}) {
    f.name(line) = (f.dir() / ("pipe" + std::to_string(line))).string();
    ASSERT_EQ(mkfifo(f.name(line).c_str(), 0600), 0);
  }
  f.write_names();
  f.write_input(test::minimal_input());
  fs::path logs = f.dir() / "logs";
  fs::create_directories(logs);
  Child c = start_runner(logs, {f.dir().string()});
  EXPECT_EQ(wait_runner(c, 20s), 0) << f.read_file((logs / "runner.stderr").string());
  EXPECT_EQ(f.read_file((logs / "runner.stdout").string()),
            "orven: ANALYSIS COMPLETED (status 0); the run log holds no status text\n");

  fs::path stop = f.dir() / "stop-pipe";
  ASSERT_EQ(mkfifo(stop.c_str(), 0600), 0);
  f.name(test::LINE_STOP_REQUEST) = stop.string();
  f.write_names();
  Child d = start_runner(logs, {f.dir().string()});
  EXPECT_EQ(wait_runner(d, 20s), 1);
  EXPECT_NE(f.read_file((logs / "runner.stderr").string()).find("cannot clear the stop request"),
            std::string::npos);

  // A stop request on /dev/null is no regular file either, also when
  // another line names /dev/null too: a character device is not a file
  // that two lines share (the engine lets it stand for several), so the
  // runner does not take it for a run that the engine refuses.
  for (bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "another line on /dev/null" : "alone on /dev/null");
    f.name(test::LINE_STOP_REQUEST) = "/dev/null";
    f.name(test::LINE_ITERATION_TRACE) = shared ? "/dev/null" : "run.itr";
    f.write_names();
    Child e = start_runner(logs, {f.dir().string()});
    EXPECT_EQ(wait_runner(e, 20s), 1);
    EXPECT_NE(f.read_file((logs / "runner.stderr").string()).find("cannot clear the stop request /dev/null"),
              std::string::npos);
  }
}

// A Names.dat whose stop-request line names the input (or another line's
// file, or Names.dat itself): the runner does not clear the request, which
// would write over that file, and the engine refuses the run (61) before it
// writes anything. Before, the runner wrote "0" over the input.
TEST(Runner, StopRequestNamedByAnotherLineIsNeverWritten) {
  for (const std::string stop : {"run.dat", "./run.out", "Names.dat"}) {
    SCOPED_TRACE(stop);
    RunFixture f("runner-shared-stop");
    f.name(test::LINE_STOP_REQUEST) = stop;
    f.write_names();
    f.write_input(test::minimal_input());
    f.write_file("run.out", "AN EARLIER REPORT\n");
    const std::string names = f.read_file("Names.dat");
    fs::path logs = f.dir() / "logs";
    fs::create_directories(logs);
    Child c = start_runner(logs, {f.dir().string()});
    EXPECT_EQ(wait_runner(c), 61) << f.read_file((logs / "runner.stderr").string());
    EXPECT_EQ(f.read_file("run.dat"), test::minimal_input());
    EXPECT_EQ(f.read_file("run.out"), "AN EARLIER REPORT\n");
    EXPECT_EQ(f.read_file("Names.dat"), names);
    EXPECT_NE(f.read_file((logs / "runner.stdout").string()).find("A FILE OF THE RUN CANNOT BE OPENED"),
              std::string::npos);
  }
}

// A folder whose run is in progress (its Names.dat locked, as the engine
// locks it): the runner writes neither the control file nor the stop
// request, which would write over the files of that run (a request to stop
// it among them), and ends with 77, in both forms.
TEST(Runner, AFolderWhoseRunIsInProgressIsLeftAlone) {
  RunFixture f("runner-in-progress");
  f.write_input(test::minimal_input());
  f.write_names();
  f.write_file(f.name(test::LINE_STOP_REQUEST), "1\n");
  const std::string names = f.read_file("Names.dat");
  const fs::path logs = f.dir() / "logs";
  fs::create_directories(logs);
  const int lock = ::open((f.dir() / "Names.dat").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  const auto before = fs::last_write_time(f.dir() / "Names.dat");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{f.dir().string()},
        std::vector<std::string>{"run", (f.dir() / "run.dat").string(), "--out", f.dir().string()}}) {
    Child c = start_runner(logs, args);
    EXPECT_EQ(wait_runner(c), 77);
    EXPECT_NE(f.read_file((logs / "runner.stderr").string()).find("is in progress; nothing is written"),
              std::string::npos);
    EXPECT_EQ(f.read_file("Names.dat"), names);
    EXPECT_EQ(fs::last_write_time(f.dir() / "Names.dat"), before);
    EXPECT_EQ(f.read_file(f.name(test::LINE_STOP_REQUEST)), "1\n");
    EXPECT_FALSE(fs::exists(f.dir() / f.name(test::LINE_RUN_LOG)));
  }
  ::close(lock);
}

// Two runners started together on one folder, each with an input of its
// own (orven run A --out DIR and orven run B --out DIR): the runner holds
// the folder from before it writes Names.dat until the engine has returned,
// so one runs its own input and the other writes nothing at all and ends
// with 77. Before, in most tries, the one that ended 0 had run the other's
// input, and the one refused had rewritten Names.dat and its stop request.
// Each report is a FIFO whose buffer the test has filled: the runner that
// goes ahead waits at its first write of the report until the other has
// ended, so the two always meet. Started in both orders, many times. Then
// a runner killed while it holds the folder leaves it free.
TEST(Runner, OfTwoRunnersOnOneFolderOneRunsItsOwnInputAndTheOtherWritesNothing) {
  RunFixture f("runner-two");
  struct Input {
    std::string base, counts;  // what the runner prints of its solutions
    fs::path path;
  };
  Input inputs[] = {{"planar-row", "11 solutions converged, 0 did not", {}},
                    {"spatial-group", "3 solutions converged, 0 did not", {}}};
  for (Input& in : inputs) {
    in.path = f.dir() / (in.base + ".dat");
    f.write_file(in.path.string(), test::read_file(fs::path(ORVEN_SOURCE_DIR) / "examples" / (in.base + ".dat")));
  }
  const auto start = [&](const fs::path& dir, int k, const std::string& tag) {
    const fs::path logs = f.dir() / ("logs-" + tag + "-" + std::to_string(k));
    fs::create_directories(logs);
    return start_runner(logs, {"run", inputs[k].path.string(), "--out", dir.string()});
  };
  const auto logged = [&](const std::string& tag, int k, const char* file) {
    return f.read_file((f.dir() / ("logs-" + tag + "-" + std::to_string(k)) / file).string());
  };

  for (int trial = 0; trial < 20; ++trial) {
    const std::string tag = std::to_string(trial);
    SCOPED_TRACE("try " + tag);
    const fs::path dir = f.dir() / ("folder-" + tag);
    fs::create_directories(dir);
    int reader[2];
    std::size_t filled[2];
    for (int k : {0, 1}) {
      reader[k] = full_fifo(dir / (inputs[k].base + ".out"), filled[k]);
      ASSERT_GE(reader[k], 0);
    }
    Child c[2];
    const int first = trial % 2;
    c[first] = start(dir, first, tag);
    c[1 - first] = start(dir, 1 - first, tag);

    // One ends while the other waits on its report.
    int refused = -1;
    ASSERT_TRUE(wait_for([&] {
      for (int k : {0, 1})
        if (c[k].poll()) refused = k;
      return refused >= 0;
    }, 60s));
    const int ran = 1 - refused;
    EXPECT_EQ(c[refused].code, 77) << logged(tag, refused, "runner.stderr");
    EXPECT_NE(logged(tag, refused, "runner.stderr").find("is in progress; nothing is written"), std::string::npos);
    EXPECT_EQ(logged(tag, refused, "runner.stdout"), "");
    // The folder as the runner that goes ahead has it, once its engine has
    // started (it may still be writing Names.dat when the other ends): its
    // own control file, and no file named after the other input but the
    // test's FIFO.
    EXPECT_TRUE(wait_for([&] { return !f.read_file((dir / (inputs[ran].base + ".prg")).string()).empty(); }));
    const auto expect_folder_of_the_run = [&] {
      const std::vector<std::string> names = records(f.read_file((dir / "Names.dat").string()));
      ASSERT_EQ(names.size(), 25u);
      EXPECT_EQ(names[4], inputs[ran].path.string());
      EXPECT_EQ(names[16], inputs[ran].base + ".stp");
      for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(inputs[refused].base + ".", 0) == 0) {
          EXPECT_EQ(name, inputs[refused].base + ".out");
        }
      }
    };
    expect_folder_of_the_run();

    // The report of the run that goes ahead, until it ends; the other's
    // FIFO holds what the test put in it, and nothing more.
    std::string report[2];
    int code = -1;
    EXPECT_TRUE(wait_for([&] {
      for (int k : {0, 1}) drain(reader[k], report[k]);
      if (!c[ran].poll()) return false;
      code = c[ran].code;
      return true;
    }, 120s));
    for (int k : {0, 1}) {
      drain(reader[k], report[k]);
      close(reader[k]);
    }
    if (code < 0) {
      kill(c[ran].pid, SIGKILL);
      waitpid(c[ran].pid, nullptr, 0);
    }
    EXPECT_EQ(code, 0) << logged(tag, ran, "runner.stderr");
    EXPECT_EQ(logged(tag, ran, "runner.stdout"), "orven: ANALYSIS COMPLETED (status 0); results in " + dir.string() +
                                                     "; " + inputs[ran].counts + "\n");
    EXPECT_EQ(report[refused], std::string(filled[refused], 'x'));
    EXPECT_EQ(report[ran].substr(0, filled[ran]), std::string(filled[ran], 'x'));
    EXPECT_NE(report[ran].find("Name of input data file     : " + inputs[ran].base + ".dat\n"), std::string::npos);
    EXPECT_EQ(report[ran].find("Name of input data file     : " + inputs[refused].base + ".dat"), std::string::npos);
    expect_folder_of_the_run();
  }

  // A runner killed while it holds the folder (its engine waits on the
  // report): the next runner of the folder goes ahead.
  const fs::path dir = f.dir() / "killed";
  fs::create_directories(dir);
  std::size_t filled = 0;
  const int reader = full_fifo(dir / (inputs[0].base + ".out"), filled);
  ASSERT_GE(reader, 0);
  Child held = start(dir, 0, "killed");
  EXPECT_TRUE(wait_for([&] { return !f.read_file((dir / (inputs[0].base + ".prg")).string()).empty(); }));
  ASSERT_TRUE(still_running(held));
  kill(held.pid, SIGKILL);
  EXPECT_EQ(wait_runner(held), 128 + SIGKILL);
  close(reader);
  Child next = start(dir, 1, "next");
  EXPECT_EQ(wait_runner(next), 0) << logged("next", 1, "runner.stderr");
  EXPECT_EQ(logged("next", 1, "runner.stdout"),
            "orven: ANALYSIS COMPLETED (status 0); results in " + dir.string() + "; " + inputs[1].counts + "\n");
}

// A run whose run log holds no status text of its own: the runner does
// not print what that file held before as this run's status text, but the
// text that the table of codes has for the status, and what this run wrote
// to the progress file. A run refused before it writes anything, whose
// message cannot go to the run log (the run log is named by another line
// too), writes it there; a Names.dat of 10 lines names no progress file
// (status 60, nothing written). Before, both said only "the run log holds
// no status text (status N)". A run log that is a device (/dev/null) holds
// nothing to read back: a run that completes prints only its last line,
// not its last progress message as if it were a fault.
TEST(Runner, RunLogLeftUntouchedGivesTheStatusTextOfItsCode) {
  struct Case {
    std::string name;
    int lines;  // of Names.dat
    int status;
    std::string out;
    std::string log = "";  // line 9, when not the fixture's
  };
  const Case cases[] = {
      {"run log named twice", 25, 61,
       "orven: LINES 6 AND 9 OF Names.dat NAME THE SAME FILE: run.out\n"
       "orven: * ERROR IN ANALYSIS * A FILE OF THE RUN CANNOT BE OPENED (status 61); the run log holds no status "
       "text\n"},
      {"Names.dat of 10 lines", 10, 60,
       "orven: * ERROR IN ANALYSIS * CONTROL FILE Names.dat CANNOT BE READ (status 60); the run log holds no "
       "status text\n"},
      {"run log a device, a run that completes", 25, 0,
       "orven: ANALYSIS COMPLETED (status 0); the run log holds no status text\n", "/dev/null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFixture f("runner-stale-log");
    if (c.status == 61) f.name(test::LINE_RUN_LOG) = "run.out";
    if (!c.log.empty()) f.name(test::LINE_RUN_LOG) = c.log;
    f.write_names();
    const std::vector<std::string> all = records(f.read_file("Names.dat"));
    std::string names;
    for (int i = 0; i < c.lines; ++i) names += all.at(i) + "\n";
    f.write_file("Names.dat", names);
    f.write_input(test::minimal_input());
    const std::string stale = "\n     ANALYSIS COMPLETED\n";  // a stale text
    if (c.log.empty()) f.write_file(f.name(test::LINE_RUN_LOG), stale);
    fs::path logs = f.dir() / "logs";
    fs::create_directories(logs);
    Child r = start_runner(logs, {f.dir().string()});
    EXPECT_EQ(wait_runner(r), c.status);
    EXPECT_EQ(f.read_file((logs / "runner.stdout").string()), c.out);
    if (c.log.empty()) {
      EXPECT_EQ(f.read_line_file(test::LINE_RUN_LOG), stale);
    }
  }
}

// A blank line 9 names no run log: the engine says so in the progress
// file, which the runner shows (on the progress line and again before its
// last line), and its last line gives the code's text and says that the
// run log holds none. Before, no file and no line said which line was
// blank.
TEST(Runner, ABlankRunLogLineIsShownFromTheProgressFile) {
  RunFixture f("runner-blank-log");
  f.name(test::LINE_RUN_LOG) = "";
  f.write_names();
  f.write_input(test::minimal_input());
  fs::path logs = f.dir() / "logs";
  fs::create_directories(logs);
  Child c = start_runner(logs, {f.dir().string()});
  EXPECT_EQ(wait_runner(c), 61);
  EXPECT_EQ(f.read_file((logs / "runner.stderr").string()),
            "orven: **** WARNING ****  LINE 9 OF Names.dat IS BLANK: IT NAMES NO FILE  * ERROR IN "
            "ANALYSIS *  A FILE OF THE RUN CANNOT BE OPENED\n");
  EXPECT_EQ(f.read_file((logs / "runner.stdout").string()),
            "orven: LINE 9 OF Names.dat IS BLANK: IT NAMES NO FILE\n"
            "orven: * ERROR IN ANALYSIS * A FILE OF THE RUN CANNOT BE OPENED (status 61); the run "
            "log holds no status text\n");
}

// The progress file of an earlier run is not this run's progress: the
// runner shows nothing of it until the engine writes the file. A run
// refused before it writes anything (its message in the run log) leaves it
// as it was; before, the runner showed the earlier run's last message
// ("- ANALYSIS FOR LOAD COMB. 1/ 1 FINISHED") before "status 61".
TEST(Runner, ProgressOfAnEarlierRunIsNotShown) {
  RunFixture f("runner-stale-progress");
  f.name(test::LINE_CURVE_EXPORT) = "run.dat";  // refused: lines 5 and 23
  f.write_names();
  f.write_input(test::minimal_input());
  const std::string stale = "- ANALYSIS FOR LOAD COMB.   1/  1 FINISHED\n\n";
  f.write_file(f.name(test::LINE_PROGRESS), stale);
  fs::path logs = f.dir() / "logs";
  fs::create_directories(logs);
  Child c = start_runner(logs, {f.dir().string()});
  EXPECT_EQ(wait_runner(c), 61);
  const std::string err = f.read_file((logs / "runner.stderr").string());
  EXPECT_EQ(err, "");
  EXPECT_EQ(f.read_line_file(test::LINE_PROGRESS), stale);
  EXPECT_NE(f.read_file((logs / "runner.stdout").string()).find("A FILE OF THE RUN CANNOT BE OPENED (status 61)"),
            std::string::npos);
}

// Ctrl-C while the engine runs: the runner writes the stop request and the
// engine stops in order with status 4; a second Ctrl-C ends the runner at
// once, by the signal (130), after a line that says so. The signal is sent
// once the engine is past its first stop check (a stop there would end the
// run before it writes anything): the test watches the stop-request file,
// which only the engine reads (the runner only writes it), and waits for
// the close of the first read. Right after that check the engine flushes
// its banner to the run log, a FIFO whose buffer the test has filled: there
// it waits until the test reads, so the signals land while it runs. The
// input has load cases, so that a stop check follows once the run log
// drains.
TEST(Runner, CtrlCStopsTheRunWithStatus4AndASecondEndsTheRunnerWith130) {
  for (const int presses : {1, 2}) {
    SCOPED_TRACE(std::to_string(presses) + " Ctrl-C");
    RunFixture f("runner-stop");
    f.write_input(test::read_file(fs::path(ORVEN_SOURCE_DIR) / "examples/spatial-group.dat"));
    const fs::path log = f.dir() / "run.log";
    std::size_t filled = 0;
    const int reader = full_fifo(log, filled);
    ASSERT_GE(reader, 0);
    f.write_names();
    // The request file exists before the run, so that it can be watched.
    const std::string stop = (f.dir() / f.name(test::LINE_STOP_REQUEST)).string();
    f.write_file(stop, "0\n");
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, stop.c_str(), IN_CLOSE_NOWRITE), 0);
    fs::path logs = f.dir() / "logs";
    fs::create_directories(logs);

    Child c = start_runner(logs, {f.dir().string()});
    // The engine's first stop check has read the request (which the runner
    // cleared before it started the engine, with its handler in place).
    bool checked = false;
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (!checked && still_running(c) && std::chrono::steady_clock::now() < limit) {
      struct pollfd p = {watch, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      alignas(inotify_event) char events[4096];
      checked = read(watch, events, sizeof events) > 0;
    }
    close(watch);
    ASSERT_TRUE(checked) << f.read_file((logs / "runner.stderr").string());
    ASSERT_TRUE(still_running(c));
    kill(c.pid, SIGINT);
    EXPECT_TRUE(wait_for([&] { return f.read_line_file(test::LINE_STOP_REQUEST) == "1\n"; }))
        << f.read_file((logs / "runner.stderr").string());
    if (presses == 2) {
      // The runner has said so (after it wrote the request), and the
      // engine still waits on the full run log.
      EXPECT_TRUE(wait_for([&] {
        return f.read_file((logs / "runner.stderr").string()).find("orven: stop requested\n") != std::string::npos;
      }));
      ASSERT_TRUE(still_running(c));
      kill(c.pid, SIGINT);
    }

    // Drain the run log until the runner has ended.
    std::string drained;
    int code = -1;
    ASSERT_TRUE(wait_for(
        [&] {
          drain(reader, drained);
          if (!c.poll()) return false;
          code = c.code;
          return true;
        },
        60s));
    close(reader);
    const std::string err = f.read_file((logs / "runner.stderr").string());
    EXPECT_NE(err.find("orven: stop requested\n"), std::string::npos) << err;
    if (presses == 2) {
      EXPECT_EQ(code, 128 + SIGINT) << err;
      EXPECT_EQ(records(err).back(), "orven: a second Ctrl-C ended the runner at once") << err;
      EXPECT_EQ(f.read_file((logs / "runner.stdout").string()), "");
      continue;
    }
    EXPECT_EQ(code, 4) << err;
    EXPECT_NE(drained.find("*** ANALYSIS STOPPED BY USER ***"), std::string::npos);
    EXPECT_NE(f.read_line_file(test::LINE_REPORT).find("*** ANALYSIS STOPPED BY USER ***"),
              std::string::npos);
    EXPECT_EQ(err.find("second Ctrl-C"), std::string::npos) << err;
  }
}

// Standard error that is not a terminal (a log file here) gets one line per
// progress message, as the messages come; the progress file's records of
// one message are joined on that line.
TEST(Runner, ProgressIsALogOfLinesWhenNotOnATerminal) {
  RunFixture f("runner-log");
  fs::path input = f.dir() / "group.dat";
  f.write_file(input.string(), test::read_file(fs::path(ORVEN_SOURCE_DIR) / "examples/spatial-group.dat"));
  Child c = start_runner(f.dir(), {"run", input.string()});
  ASSERT_EQ(wait_runner(c), 0) << f.read_file("runner.stderr");
  const std::string err = f.read_file("runner.stderr");
  EXPECT_EQ(err.find('\r'), std::string::npos);
  EXPECT_EQ(err.find('\033'), std::string::npos);
  std::vector<std::string> lines = records(err);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front().rfind("orven: running ", 0), 0u);
  // The runner shows each message it finds when it looks (every 50 ms), so
  // which ones appear depends on the machine's speed; each appears once.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].rfind("orven: - ANALYSIS ", 0), 0u) << lines[i];
    if (i > 1) {
      EXPECT_NE(lines[i], lines[i - 1]);
    }
  }
}

// The pieces of a terminal's output: its lines (the terminal turns each LF
// into CR LF), each cut at every erase of the progress line ("\r\033[K").
std::vector<std::vector<std::string>> terminal_pieces(const std::string& tty) {
  const std::string erase = "\r\033[K";
  std::vector<std::vector<std::string>> lines;
  for (std::string l : records(tty)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    std::vector<std::string> pieces;
    std::size_t at = 0;
    for (std::size_t e; (e = l.find(erase, at)) != std::string::npos; at = e + erase.size())
      if (e > at) pieces.push_back(l.substr(at, e - at));
    if (at < l.size()) pieces.push_back(l.substr(at));
    lines.push_back(pieces);
  }
  return lines;
}

// Runs `orven run INPUT` with standard error on a pseudo-terminal `cols`
// wide and standard output to runner.stdout in the input's folder: what the
// terminal received, and the exit status in code (-1 unless it exited).
std::string run_on_terminal(const fs::path& input, unsigned short cols, int& code) {
  code = -1;
  int master = -1, slave = -1;
  struct winsize ws {};
  ws.ws_col = cols;
  ws.ws_row = 24;
  if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return {};
  const std::string out = (input.parent_path() / "runner.stdout").string();
  pid_t pid = fork();
  if (pid == 0) {
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(o, 1);
    dup2(slave, 2);
    close(master);
    std::string program = ORVEN_RUNNER_PATH, run = "run", in = input.string();
    char* argv[] = {program.data(), run.data(), in.data(), nullptr};
    execv(argv[0], argv);
    _exit(127);
  }
  close(slave);
  // Read the terminal until the runner has closed it (EIO on Linux).
  std::string tty;
  char buf[4096];
  for (;;) {
    ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) {
      tty.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  close(master);
  int ws_status = 0;
  if (waitpid(pid, &ws_status, 0) == pid && WIFEXITED(ws_status)) code = WEXITSTATUS(ws_status);
  return tty;
}

// On a terminal (a pseudo-terminal here) the latest message stands on one
// line that each new message rewrites in place (carriage return, erase to
// the end of the line), after the elapsed time; the line is ended once,
// and the runner's last line goes to standard output.
TEST(Runner, ProgressIsOneLineRewrittenOnATerminal) {
  RunFixture f("runner-tty");
  fs::path input = f.dir() / "group.dat";
  f.write_file(input.string(), test::read_file(fs::path(ORVEN_SOURCE_DIR) / "examples/spatial-group.dat"));
  int code = -1;
  const std::string tty = run_on_terminal(input, 60, code);
  EXPECT_EQ(code, 0) << tty;

  const auto lines = terminal_pieces(tty);
  ASSERT_EQ(lines.size(), 2u) << tty;
  ASSERT_EQ(lines[0].size(), 1u);
  EXPECT_EQ(lines[0][0].rfind("orven: running ", 0), 0u);
  // Every message of the run on the one progress line, each drawn after an
  // erase, each with its elapsed time, none wider than the terminal.
  const std::string erase = "\r\033[K";
  ASSERT_EQ(records(tty).at(1).rfind(erase, 0), 0u) << tty;
  for (const std::string& drawn : lines[1]) {
    EXPECT_EQ(drawn.rfind("orven: [0:", 0), 0u) << drawn;
    EXPECT_LT(drawn.size(), 60u) << drawn;
  }
  EXPECT_GE(lines[1].size(), 3u);
  EXPECT_NE(tty.find("] - ANALYSIS FOR LOAD CASE"), std::string::npos) << tty;
  EXPECT_EQ(f.read_file("runner.stdout"),
            "orven: ANALYSIS COMPLETED (status 0); results in " + (f.dir() / "group").string() +
                "; 3 solutions converged, 0 did not\n");
}

// The text with each edit made in turn, each at the first place of its
// text after the edit before it; "" when a text is not found.
std::string edited(std::string text, const std::vector<std::pair<std::string, std::string>>& edits) {
  std::size_t at = 0;
  for (const auto& [from, to] : edits) {
    at = text.find(from, at);
    if (at == std::string::npos) return {};
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// A flexible cap whose first load case fails at its minimum increment: the
// plate solver writes its STEP, ITER and error lines to standard error.
// Case 1 gets one cap iteration (two per step in the plate) and a minimum
// increment equal to the first, so that its first step fails at once.
// Written as plate.dat in the fixture's folder: its path ("" when the
// example does not hold the records edited).
fs::path write_plate_input_with_a_failing_case(const RunFixture& f) {
  const std::string text = edited(test::read_file(fs::path(ORVEN_SOURCE_DIR) / "examples/plate-cap.dat"),
                                  {{"\n0 0 0 1 0 50 100 ", "\n0 0 0 1 0 1 100  "}, {"0.25 0.01", "0.25 0.25"}});
  if (text.empty()) return {};
  f.write_file((f.dir() / "plate.dat").string(), text);
  return f.dir() / "plate.dat";
}

// The plate solver's console lines on a terminal: the runner takes them
// off the progress line. Each stands whole on a line of its own above it,
// and the progress line is drawn again below; its latest STEP and ITER
// also follow the progress message on the line. Before, the STEP and ITER
// lines broke into the progress line ("... STARTEDITER = 2 ...") and the
// progress stayed at STARTED for the whole plate case; and then, for a
// while, the STEP and ITER lines stood on the progress line alone and
// never reached the terminal.
TEST(Runner, PlateConsoleLinesKeepTheProgressLineWholeOnATerminal) {
  RunFixture f("runner-tty-plate");
  const fs::path input = write_plate_input_with_a_failing_case(f);
  ASSERT_FALSE(input.empty());
  // What the engine writes to its console, from a run with standard error
  // in a file: every line but the blank ones must reach the terminal.
  std::vector<std::string> console;
  {
    Child c = start_runner(f.dir(), {"run", input.string()});
    ASSERT_EQ(wait_runner(c), 0) << f.read_file("runner.stderr");
    for (const std::string& l : records(f.read_file("runner.stderr")))
      if (!l.empty() && l.rfind("orven: ", 0) != 0) console.push_back(l.substr(0, l.find_last_not_of(' ') + 1));
  }
  ASSERT_GE(console.size(), 10u);
  int code = -1;
  const std::string tty = run_on_terminal(input, 200, code);
  EXPECT_EQ(code, 0) << tty;

  const auto lines = terminal_pieces(tty);
  ASSERT_GE(lines.size(), 3u) << tty;
  EXPECT_EQ(lines[0].at(0).rfind("orven: running ", 0), 0u);
  std::vector<std::string> draws, above;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    for (std::size_t j = 0; j < lines[i].size(); ++j) {
      const std::string& piece = lines[i][j];
      if (piece.rfind("orven: [0:", 0) == 0) {
        draws.push_back(piece);
        EXPECT_LT(piece.size(), 200u);
        continue;
      }
      // A line above the progress line ends its terminal line.
      EXPECT_EQ(j + 1, lines[i].size()) << piece;
      EXPECT_LT(i + 1, lines.size()) << "the progress line is drawn again below " << piece;
      above.push_back(piece);
    }
  }
  EXPECT_EQ(above, console) << tty;
  EXPECT_NE(std::find(above.begin(), above.end(), "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED"),
            above.end());
  const auto drawn = [&](const std::string& text) {
    for (const std::string& d : draws)
      if (d.find(text) != std::string::npos) return true;
    return false;
  };
  // Which message a step follows on the line depends on when the runner
  // reads the progress file; the steps and iterations are all drawn.
  EXPECT_TRUE(drawn("] - ANALYSIS FOR LOAD CASE   1/  2 STARTED")) << tty;
  EXPECT_TRUE(drawn("] - ANALYSIS FOR LOAD CASE   2/  2 STARTED")) << tty;
  EXPECT_TRUE(drawn("  STEP 1 TCUR 0.2500 DT 0.2500  ITER 2 ERR1 ")) << tty;
  EXPECT_TRUE(drawn("  STEP 4 TCUR 1.0000 DT 0.2500  ITER 4 ERR1 ")) << tty;
  EXPECT_EQ(f.read_file("runner.stdout"),
            "orven: ANALYSIS COMPLETED (status 0); results in " + (f.dir() / "plate").string() +
                "; 2 solutions ran, with no outcome in the status file (a flexible cap writes none)\n");
}

// Elsewhere (a log file here) the engine's console lines reach standard
// error as the engine writes them, each whole, between the runner's own
// whole lines.
TEST(Runner, PlateConsoleLinesStayWholeInALog) {
  RunFixture f("runner-log-plate");
  const fs::path input = write_plate_input_with_a_failing_case(f);
  ASSERT_FALSE(input.empty());
  Child c = start_runner(f.dir(), {"run", input.string()});
  ASSERT_EQ(wait_runner(c), 0) << f.read_file("runner.stderr");
  const std::string err = f.read_file("runner.stderr");
  int steps = 0, errors = 0;
  for (const std::string& l : records(err)) {
    if (l.rfind("orven: ", 0) == 0) {
      EXPECT_TRUE(l.rfind("orven: running ", 0) == 0 || l.rfind("orven: - ANALYSIS ", 0) == 0) << l;
      EXPECT_EQ(l.find("STEP"), std::string::npos) << l;
      EXPECT_EQ(l.find("ITER"), std::string::npos) << l;
      continue;
    }
    EXPECT_EQ(l.find("orven:"), std::string::npos) << l;
    steps += l.rfind("STEP ", 0) == 0;
    errors += l == "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED";
    EXPECT_TRUE(l.empty() || l.rfind("STEP ", 0) == 0 || l.rfind("ITER =", 0) == 0 ||
                l.rfind("error, ", 0) == 0)
        << l;
  }
  EXPECT_EQ(steps, 5) << err;  // one failed step of case 1, four of case 2
  EXPECT_EQ(errors, 1) << err;
}

// The runner's last line: the status text, the folder of the results and
// the outcomes of the status file: its lines 1 and 10 ANALYSIS COMPLETED
// converged, 2, 3, 6 and 7 did not, 5 and 9 were not run; envelope lines
// ("1 CALCULATED AND PRINTED") are no solutions. A flexible cap writes no
// outcome line, and the line says so: it counts the solutions started, of
// which a case not analysed is none (before, its 9 line took one off the
// solutions that ran: "no solution ran, 1 not run").
TEST(Runner, LastLineCountsTheSolutionsOfTheStatusFile) {
  const std::string group = test::read_file(fs::path(ORVEN_SOURCE_DIR) / "examples/spatial-group.dat");
  const std::string plate = test::read_file(fs::path(ORVEN_SOURCE_DIR) / "examples/plate-cap.dat");
  // Case 1 with one cap iteration and a minimum step equal to its first
  // step: no step converges. Then case 2 not analysed (the last item of its
  // record 3b).
  const std::vector<std::pair<std::string, std::string>> failing = {
      {"\n0 0 0 1 0 100 100 ", "\n0 0 0 1 0 1 100   "}, {"0.25 0.01", "0.25 0.25"}};
  auto skipped = failing;
  skipped.push_back({"\n2 1 1.0 1 1.0E-5 1.0E-6 0 0", "\n2 1 1.0 1 1.0E-5 1.0E-6 0 1"});
  // The plate cap's case 2 not analysed.
  const std::vector<std::pair<std::string, std::string>> plate_skipped = {
      {"Dead load, lateral load", "Dead load, lateral load"},
      {"\n2 1 1.0 0 0.0 0.0 0 0", "\n2 1 1.0 0 0.0 0.0 0 1"}};
  // Stiffness points: the eight of degrees of freedom 3 to 6 skipped (no
  // force pushes them), and two target searches whose last iteration does
  // not converge.
  const std::string stiffness = test::read_file(fs::path(ORVEN_SOURCE_DIR) / "bench/nonfinite/spatial-stiffness.dat");
  std::vector<std::string> stiffness_lines(4, "1 ANALYSIS COMPLETED");
  stiffness_lines.resize(12, "5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO");
  for (const char* l : {"1 ANALYSIS COMPLETED", "10 ANALYSIS COMPLETED", "10 ANALYSIS COMPLETED",
                        "3 NO CONVERGENCE ON PILE CAP", "10 ANALYSIS COMPLETED", "3 NO CONVERGENCE ON PILE CAP",
                        "1 ANALYSIS COMPLETED", "1 ANALYSIS COMPLETED"})
    stiffness_lines.push_back(l);
  struct Case {
    std::string name, input, counts;
    std::vector<std::string> status_lines;  // what the status file holds, in order
    int envelopes;
  };
  const Case cases[] = {
      {"group", group, "3 solutions converged, 0 did not",
       {"1 ANALYSIS COMPLETED", "1 ANALYSIS COMPLETED", "1 ANALYSIS COMPLETED"}, 4},
      {"failing", edited(group, failing), "2 solutions converged, 1 did not",
       {"3 NO CONVERGENCE ON PILE CAP", "1 ANALYSIS COMPLETED", "1 ANALYSIS COMPLETED"}, 4},
      {"skipped", edited(group, skipped), "1 solution converged, 1 did not, 1 not run",
       {"3 NO CONVERGENCE ON PILE CAP", "9 ANALYSIS NOT PERFORMED", "1 ANALYSIS COMPLETED"}, 4},
      {"plate-skipped", edited(plate, plate_skipped),
       "1 solution ran, with no outcome in the status file (a flexible cap writes none), 1 not run",
       {"9 ANALYSIS NOT PERFORMED"}, 0},
      {"stiffness", stiffness, "10 solutions converged, 2 did not, 8 not run", stiffness_lines, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.input.empty());
    RunFixture f("runner-summary");
    const fs::path input = f.dir() / (c.name + ".dat");
    f.write_file(input.string(), c.input);
    Child r = start_runner(f.dir(), {"run", input.string()});
    EXPECT_EQ(wait_runner(r), 0) << f.read_file("runner.stderr");
    const fs::path out = f.dir() / c.name;
    // The status file's outcome lines, as an independent check of the
    // count; its four envelope lines are no solutions.
    std::vector<std::string> outcomes;
    int envelopes = 0;
    for (const std::string& l : records(f.read_file((out / (c.name + ".sta")).string()))) {
      const std::string t = l.substr(std::min(l.find_first_not_of(' '), l.size()));
      if (t == "1 CALCULATED AND PRINTED")
        ++envelopes;
      else if (!t.empty() && t[0] >= '0' && t[0] <= '9')
        outcomes.push_back(t.substr(0, t.find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(outcomes, c.status_lines);
    EXPECT_EQ(envelopes, c.envelopes);
    EXPECT_EQ(f.read_file("runner.stdout"),
              "orven: ANALYSIS COMPLETED (status 0); results in " + out.string() + "; " + c.counts + "\n");
  }
}

// A fault: the message of its warning block in the run log (the section,
// the record, the items of a data fault) is shown before the last line,
// which holds the status text; of the solutions, only those that ran to
// their end count. Before, only the status text was shown, and a fault in
// the first solution (the sand's p-y curves are made in it) gave "1
// solution ran, with no outcome in the status file". A write fault, found
// once the run is over, ends a flexible cap's run after both of its
// solutions: the run log tells that the last one's load case finished.
TEST(Runner, DataFaultShowsTheRunLogsMessage) {
  const std::string group = test::read_file(fs::path(ORVEN_SOURCE_DIR) / "examples/spatial-group.dat");
  const std::string unreadable = edited(test::minimal_input(), {{"10.0 10.0 2.0", "10.0 xx 2.0"}});
  // A pile longer than the soil curves reach: a block of two records.
  const std::string deep = edited(group, {{"\n88 22.0 1 ", "\n88 40.0 1 "}, {"\n0.0 22.0 1 ", "\n0.0 40.0 1 "}});
  // The sand layer with API criteria and no friction angle.
  const std::string sand = edited(group, {{"\n0 4 ", "\n0 8 "},
                                          {"\n10.0 0.0 33.0 ", "\n10.0 0.0 0.0  "},
                                          {"\n10.0 0.0 35.0 ", "\n10.0 0.0 0.0  "}});
  const std::string plate = test::read_file(fs::path(ORVEN_SOURCE_DIR) / "examples/plate-cap.dat");
  struct Case {
    std::string name, input, block, message, status_text;
    int status;
    std::string counts;
    int full_line;  // a line of Names.dat on /dev/full, whose writes fail; 0 for none
  };
  const Case cases[] = {
      {"unreadable", unreadable, "**** WARNING ****\n     SECTION 2 (PILE CAP), RECORD 6",
       "SECTION 2 (PILE CAP), RECORD 6: RECORD 2A (CAP LENGTH, WIDTH, THICKNESS) CANNOT BE READ",
       "* ERROR IN ANALYSIS * INPUT DATA FILE HOLDS AN ITEM THAT CANNOT BE READ", 63, "no solution ran", 0},
      {"deep", deep, "**** WARNING ****\n     THE VALUE OF X =  0.4E+02",
       "THE VALUE OF X =  0.4E+02 IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE",
       "* ERROR IN ANALYSIS * CURRENT DEPTH IS BEYOND THE EXTENT OF INPUT CURVE FOR COHESION", 23,
       "no solution ran", 0},
      {"sand in the first solution", sand,
       "--------------------WARNING----------------------\n       THE FRICTION ANGLE IS 0 FOR SAND",
       "THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO THE INPUT DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT "
       "AGAIN.",
       "* ERROR IN ANALYSIS * SAND, THE FRICTION ANGLE IS ZERO", 30, "no solution ran", 0},
      {"plate write fault", plate, "**** WARNING ****\n     A WRITE TO THIS FILE FAILED: /dev/full\n",
       "A WRITE TO THIS FILE FAILED: /dev/full", "* ERROR IN ANALYSIS * AN OUTPUT FILE COULD NOT BE WRITTEN", 67,
       "2 solutions ran, with no outcome in the status file", test::LINE_SHORT_RESULTS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.input.empty());
    if (c.full_line != 0 && !fs::exists("/dev/full")) continue;  // no such device here
    RunFixture f("runner-fault");
    f.write_input(c.input);
    if (c.full_line != 0) f.name(c.full_line) = "/dev/full";
    f.write_names();
    const fs::path logs = f.dir() / "logs";
    fs::create_directories(logs);
    Child r = start_runner(logs, {f.dir().string()});
    EXPECT_EQ(wait_runner(r), c.status) << f.read_file((logs / "runner.stderr").string());
    // The message is the run log's, from the block right before the status text.
    const std::string log = f.read_line_file(test::LINE_RUN_LOG);
    EXPECT_NE(log.find(c.block), std::string::npos) << log;
    EXPECT_EQ(f.read_file((logs / "runner.stdout").string()),
              "orven: " + c.message + "\norven: " + c.status_text + " (status " + std::to_string(c.status) +
                  "); results in " + f.dir().string() + "; " + c.counts + "\n");
  }
}

}  // namespace
}  // namespace orven
