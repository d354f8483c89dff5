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

#include <cerrno>
#include <chrono>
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

template <class Pred>
bool wait_for(Pred p, std::chrono::seconds limit = 20s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (p()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

TEST(Runner, BadArgumentsPrintUsageAndExit2) {
  RunFixture f("runner-usage");
  f.write_file("in.dat", "x\n");
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"run"},
      {"run", (f.dir() / "in.dat").string(), "extra"},
      {"run", (f.dir() / "in.dat").string(), "--out"},
      {"run", "--bogus", (f.dir() / "in.dat").string()},
      {"run", (f.dir() / "missing.dat").string()},
      {(f.dir() / "not-a-folder").string()},
      {f.dir().string(), "extra"},
  };
  for (const auto& args : cases) {
    Child c = start_runner(f.dir(), args);
    EXPECT_EQ(wait_runner(c), 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(f.read_file("runner.stderr").find("usage: orven run INPUT"), std::string::npos);
  }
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
  ASSERT_NE(err.find("orven: status "), std::string::npos) << err;
  int status = std::stoi(err.substr(err.find("orven: status ") + 14));
  EXPECT_EQ(code, status & 0xFF);
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(f.read_file("runner.stdout"), "     ANALYSIS COMPLETED\n");
  EXPECT_NE(err.find("orven: - ANALYSIS STARTED"), std::string::npos) << err;

  // orven DIR runs the control file already there.
  f.write_file((out / "case one.log").string(), "");
  Child again = start_runner(f.dir(), {out.string()});
  EXPECT_EQ(wait_runner(again), 0);
  EXPECT_EQ(f.read_file("runner.stdout"), "     ANALYSIS COMPLETED\n");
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
// the run goes through without a status text to print; a stop-request file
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
            "orven: the run log holds no status text\n");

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

// A run refused before it writes anything whose message cannot go to the
// run log (the run log is named by another line too): the runner does not
// print what that file held before as this run's status text.
TEST(Runner, RunLogLeftUntouchedGivesNoStatusText) {
  RunFixture f("runner-stale-log");
  f.name(test::LINE_RUN_LOG) = "run.out";
  f.write_names();
  f.write_input(test::minimal_input());
  f.write_file("run.out", "\n     ANALYSIS COMPLETED\n");  // a stale text
  fs::path logs = f.dir() / "logs";
  fs::create_directories(logs);
  Child c = start_runner(logs, {f.dir().string()});
  EXPECT_EQ(wait_runner(c), 61);
  EXPECT_EQ(f.read_file((logs / "runner.stdout").string()), "orven: the run log holds no status text\n");
  EXPECT_NE(f.read_line_file(test::LINE_PROGRESS).find("LINES 6 AND 9 OF Names.dat NAME THE SAME FILE"),
            std::string::npos);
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
  EXPECT_EQ(err, "orven: status 61\n");
  EXPECT_EQ(f.read_line_file(test::LINE_PROGRESS), stale);
  EXPECT_NE(f.read_file((logs / "runner.stdout").string()).find("A FILE OF THE RUN CANNOT BE OPENED"),
            std::string::npos);
}

// Ctrl-C while the engine runs: the runner writes the stop request and the
// engine stops in order with status 4. The signal is sent once the engine
// is past its first stop check (a stop there would end the run before it
// writes anything): the test watches the stop-request file, which only the
// engine reads (the runner only writes it), and waits for the close of the
// first read. Right after that check the engine flushes its banner to the
// run log, a FIFO whose buffer the test has filled: there it waits until
// the test reads, so the signal lands while it runs. The input has load
// cases, so that a stop check follows once the run log drains.
TEST(Runner, CtrlCStopsTheRunWithStatus4) {
  RunFixture f("runner-stop");
  f.write_input(test::read_file(fs::path(ORVEN_SOURCE_DIR) / "examples/spatial-group.dat"));
  const fs::path log = f.dir() / "run.log";
  ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
  f.write_names();
  const int reader = open(log.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    const int writer = open(log.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const std::string block(4096, 'x');
    while (write(writer, block.data(), block.size()) > 0) {
    }
    close(writer);
  }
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

  // Drain the run log until the runner has ended.
  std::string drained;
  int code = -1;
  ASSERT_TRUE(wait_for(
      [&] {
        char buf[4096];
        ssize_t n;
        while ((n = read(reader, buf, sizeof buf)) > 0) drained.append(buf, static_cast<std::size_t>(n));
        if (!c.poll()) return false;
        code = c.code;
        return true;
      },
      60s));
  close(reader);
  EXPECT_EQ(code, 4) << f.read_file((logs / "runner.stderr").string());
  EXPECT_NE(f.read_file((logs / "runner.stderr").string()).find("orven: stop requested"),
            std::string::npos);
  EXPECT_NE(drained.find("*** ANALYSIS STOPPED BY USER ***"), std::string::npos);
  EXPECT_NE(f.read_line_file(test::LINE_REPORT).find("*** ANALYSIS STOPPED BY USER ***"),
            std::string::npos);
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
  EXPECT_EQ(lines.back(), "orven: status 0");
  // The runner shows each message it finds when it looks (every 50 ms), so
  // which ones appear depends on the machine's speed; each appears once.
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].rfind("orven: - ANALYSIS ", 0), 0u) << lines[i];
    if (i > 1) {
      EXPECT_NE(lines[i], lines[i - 1]);
    }
  }
}

// On a terminal (a pseudo-terminal here) the latest message stands on one
// line that each new message rewrites in place (carriage return, erase to
// the end of the line), after the elapsed time; the line is ended once,
// before the runner's last lines.
TEST(Runner, ProgressIsOneLineRewrittenOnATerminal) {
  RunFixture f("runner-tty");
  fs::path input = f.dir() / "group.dat";
  f.write_file(input.string(), test::read_file(fs::path(ORVEN_SOURCE_DIR) / "examples/spatial-group.dat"));
  int master = -1, slave = -1;
  struct winsize ws {};
  ws.ws_col = 60;
  ws.ws_row = 24;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  const std::string out = (f.dir() / "runner.stdout").string();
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
  ASSERT_EQ(waitpid(pid, &ws_status, 0), pid);
  ASSERT_TRUE(WIFEXITED(ws_status));
  EXPECT_EQ(WEXITSTATUS(ws_status), 0) << tty;

  // The terminal turns each LF into CR LF.
  std::vector<std::string> lines;
  for (const std::string& l : records(tty)) lines.push_back(l.empty() || l.back() != '\r' ? l : l.substr(0, l.size() - 1));
  ASSERT_EQ(lines.size(), 3u) << tty;
  EXPECT_EQ(lines[0].rfind("orven: running ", 0), 0u);
  EXPECT_EQ(lines[2], "orven: status 0");
  // Every message of the run on the one progress line, each drawn after an
  // erase, each with its elapsed time, none wider than the terminal.
  const std::string& line = lines[1];
  const std::string erase = "\r\033[K";
  ASSERT_EQ(line.rfind(erase, 0), 0u) << line;
  int draws = 0;
  for (std::size_t at = 0; (at = line.find(erase, at)) != std::string::npos; at += erase.size()) {
    std::size_t end = line.find(erase, at + erase.size());
    std::string drawn = line.substr(at + erase.size(), end == std::string::npos ? end : end - at - erase.size());
    EXPECT_EQ(drawn.rfind("orven: [0:", 0), 0u) << drawn;
    EXPECT_LT(drawn.size(), 60u) << drawn;
    ++draws;
  }
  EXPECT_GE(draws, 3);
  EXPECT_NE(line.find("] - ANALYSIS FOR LOAD CASE"), std::string::npos) << line;
}

}  // namespace
}  // namespace orven
