// The runner end to end, as a separate process: its control file, the run,
// its exit status and printed status text, and the stop by Ctrl-C.

#include <fcntl.h>
#include <pty.h>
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

// Ctrl-C while the engine runs: the runner writes the stop request and the
// engine stops in order with status 4. The run log is a FIFO whose buffer the
// test has filled: the engine's first flush of the run log (its banner, right
// after its first stop check) waits until the test reads, so the signal
// always lands while the engine runs. The input has load cases, so that a
// stop check follows once the run log drains.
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
  fs::path logs = f.dir() / "logs";
  fs::create_directories(logs);

  Child c = start_runner(logs, {f.dir().string()});
  // The request file is cleared once the handler is in place, and the
  // engine has started when its first progress message is there.
  ASSERT_TRUE(wait_for([&] {
    return (f.read_line_file(test::LINE_STOP_REQUEST) == "0\n" &&
            f.read_line_file(test::LINE_PROGRESS).find("- ANALYSIS STARTED") != std::string::npos) ||
           !still_running(c);
  }));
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
