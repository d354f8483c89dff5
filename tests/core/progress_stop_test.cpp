// The progress file holds the latest message only; the stop request is read,
// never written; failures of either file never stop or break a run.

#include <gtest/gtest.h>
#include <poll.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/progress_stop.h"
#include "core/records/records.h"
#include "core/tables/run_files.h"
#include "tests/support/gfortran_oracle.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

namespace fs = std::filesystem;
using test::fortran_output;
using test::RunFixture;

class ProgressStop : public ::testing::Test {
 protected:
  void SetUp() override {
    run_file_names(SLOT_PROGRESS_FILE).set((f_.dir() / "run.prg").string());
    run_file_names(SLOT_STOP_REQUEST_FILE).set((f_.dir() / "run.stp").string());
  }
  void TearDown() override { rec::reset_for_tests(); }
  RunFixture f_{"progress"};
};

TEST_F(ProgressStop, EachMessageReplacesTheLast) {
  // A longer message left by an earlier run leaves no tail.
  f_.write_file("run.prg", "- ANALYSIS FOR LOAD CASE   7/  9\n STEP:    3 TCUR:    0.7500 ITERATION:   12\n\n");
  progress_message({"- ANALYSIS STARTED", ""});
  EXPECT_EQ(f_.read_file("run.prg"),
            fortran_output("write(21,*) '- ANALYSIS STARTED'\nwrite(21,*)\n", "fort.21"));

  progress_message("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' STARTED',/,/)", 2, 12);
  EXPECT_EQ(f_.read_file("run.prg"),
            fortran_output("write(21,\"('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' STARTED',/,/)\") "
                           "2, 12\n",
                           "fort.21"));

  progress_message("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,/,' STEP:',I5,' TCUR:',F10.4,"
                   "' ITERATION:',I5,/)",
                   1, 1, 3, 0.25, 7);
  EXPECT_EQ(f_.read_file("run.prg"),
            fortran_output("write(21,\"('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,/,' STEP:',I5,"
                           "' TCUR:',F10.4,' ITERATION:',I5,/)\") 1, 1, 3, 0.25d0, 7\n",
                           "fort.21"));
  // A shorter message after a longer one.
  progress_message("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' FINISHED',/,/)", 1, 1);
  EXPECT_EQ(f_.read_file("run.prg"),
            fortran_output("write(21,\"('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' FINISHED',/,/)\") "
                           "1, 1\n",
                           "fort.21"));
  EXPECT_FALSE(rec::is_open(PROGRESS_FILE));
}

TEST_F(ProgressStop, ProgressFailuresAreTolerated) {
  for (const char* name : {"/dev/full", "no-such-folder/run.prg", ""}) {
    run_file_names(SLOT_PROGRESS_FILE).set(name);
    progress_message({"- ANALYSIS STARTED", ""});
    progress_message("('- ANALYSIS FOR LOAD COMB. ',I3,'/',I3,' FINISHED',/,/)", 1, 1);
    EXPECT_FALSE(rec::is_open(PROGRESS_FILE)) << name;
  }
}

TEST_F(ProgressStop, OnlyAFirstItemOfOneStops) {
  struct Case {
    const char* content;
    bool stop;
  };
  const Case cases[] = {
      {"1\n", true},          {"   1  0 0\n", true}, {"1, more text\n", true},
      {"\n\n1\n", true},      {"0\n", false},        {"2\n", false},
      {"-1\n", false},        {"STOP\n", false},     {"1.0\n", false},
      {"", false},            {"\n", false},         {"'1'\n", false},
  };
  for (const Case& c : cases) {
    f_.write_file("run.stp", c.content);
    EXPECT_EQ(stop_check(), c.stop) << '"' << c.content << '"';
    EXPECT_EQ(f_.read_file("run.stp"), c.content);  // read, never cleared
    EXPECT_FALSE(rec::is_open(STOP_REQUEST_FILE));
  }
}

// Each check reads the request as it stands at that moment, however the
// front end writes it between two checks: in place, as a new file renamed
// over the old one, or after deleting it (a check meanwhile goes on and
// creates the file again, empty).
TEST_F(ProgressStop, EachCheckSeesTheRequestAsItStandsThen) {
  const fs::path stp = f_.dir() / "run.stp";
  const fs::path fresh = f_.dir() / "run.stp.new";
  struct Step {
    const char* how;
    const char* content;  // nullptr: the file is deleted
    bool stop;
  };
  const Step steps[] = {
      {"in place", "0\n", false},  {"in place", "1\n", true},  {"renamed", "0\n", false},
      {"renamed", "1\n", true},    {"deleted", nullptr, false}, {"in place", "1\n", true},
      {"in place", "0\n", false},  {"renamed", "1\n", true},
  };
  for (const Step& st : steps) {
    if (!st.content) {
      fs::remove(stp);
    } else if (std::string(st.how) == "renamed") {
      f_.write_file(fresh.string(), st.content);
      fs::rename(fresh, stp);
    } else {
      f_.write_file(stp.string(), st.content);
    }
    EXPECT_EQ(stop_check(), st.stop) << st.how << " " << (st.content ? st.content : "deleted");
    EXPECT_TRUE(fs::exists(stp));
  }
}

TEST_F(ProgressStop, MissingOrUnopenableStopFileGoesOn) {
  EXPECT_FALSE(stop_check());
  EXPECT_TRUE(f_.exists("run.stp"));  // created empty by the open
  EXPECT_EQ(f_.read_file("run.stp"), "");

  for (const char* name : {"no-such-folder/run.stp", ""}) {
    run_file_names(SLOT_STOP_REQUEST_FILE).set(name);
    EXPECT_FALSE(stop_check()) << name;
  }
  // A folder in place of the file.
  run_file_names(SLOT_STOP_REQUEST_FILE).set(f_.dir().string());
  EXPECT_FALSE(stop_check());
  EXPECT_FALSE(rec::is_open(STOP_REQUEST_FILE));
}

// A device or a pipe in place of the request: the check goes on at once.
// /dev/zero holds one record that never ends, and the open of a pipe waits
// for a writer; each check runs in a child that an alarm would end.
TEST_F(ProgressStop, DeviceOrPipeGoesOnWithoutWaiting) {
  std::string fifo = (f_.dir() / "run.fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& name : {std::string("/dev/zero"), fifo}) {
    pid_t pid = fork();
    if (pid == 0) {
      alarm(3);
      run_file_names(SLOT_STOP_REQUEST_FILE).set(name);
      bool stop = stop_check();
      _exit(stop ? 1 : rec::is_open(STOP_REQUEST_FILE) ? 2 : 0);
    }
    int ws = 0;
    ASSERT_EQ(waitpid(pid, &ws, 0), pid);
    EXPECT_TRUE(WIFEXITED(ws)) << name << " ended by signal " << WTERMSIG(ws);
    if (WIFEXITED(ws)) {
      EXPECT_EQ(WEXITSTATUS(ws), 0) << name;
    }
  }
}

// The kernel's account of what is done to the files of a folder: every
// event on a name, in order.
class FolderEvents {
 public:
  explicit FolderEvents(const std::string& dir) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) inotify_add_watch(fd_, dir.c_str(), IN_ALL_EVENTS);
  }
  ~FolderEvents() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  std::vector<uint32_t> of(const std::string& name) {
    alignas(inotify_event) char buf[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
    ssize_t n;
    while ((n = read(fd_, buf, sizeof buf)) > 0) {
      for (char* p = buf; p < buf + n;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        if (e->len > 0) events_.emplace_back(e->name, e->mask);
        p += sizeof(inotify_event) + e->len;
      }
    }
    std::vector<uint32_t> masks;
    for (const auto& [file, mask] : events_)
      if (file == name) masks.push_back(mask);
    return masks;
  }

 private:
  int fd_ = -1;
  std::vector<std::pair<std::string, uint32_t>> events_;
};

// The engine never writes, clears or deletes the stop-request file: a
// missing one is created by an open for reading that cannot truncate
// (before, it was created by an open for writing, which empties a request
// that the front end writes between the engine's two opens). The kernel
// shows it: the file is created and opened, and never opened for writing,
// modified or truncated, by the check alone or by a whole run.
TEST_F(ProgressStop, StopRequestIsNeverOpenedForWriting) {
  FolderEvents events(f_.dir().string());
  ASSERT_TRUE(events.ok());
  ASSERT_FALSE(f_.exists("run.stp"));
  EXPECT_FALSE(stop_check());
  EXPECT_EQ(f_.read_file("run.stp"), "");
  std::vector<uint32_t> seen = events.of("run.stp");
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(seen.front() & IN_CREATE);
  for (uint32_t mask : seen) {
    EXPECT_FALSE(mask & (IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE)) << std::hex << mask;
  }
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](uint32_t m) { return m & IN_CLOSE_NOWRITE; }));

  // A whole run, its stop-request file missing at the start.
  rec::reset_for_tests();
  RunFixture run("stop-run");
  run.write_names();
  run.write_input(test::minimal_input());
  FolderEvents run_events(run.dir().string());
  ASSERT_TRUE(run_events.ok());
  EXPECT_EQ(run.run(), 0);
  seen = run_events.of("run.stp");
  ASSERT_FALSE(seen.empty());
  for (uint32_t mask : seen) {
    EXPECT_FALSE(mask & (IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE)) << std::hex << mask;
  }
}

// The polls of the long loops (a pile's closure, the plate iterations) read
// the request as a check does, a fresh open each time, but at most once a
// second, however often they are called: over two and a half seconds of
// polls without end, the file is opened twice at most (the first a second
// after the start), and a request written meanwhile is found by a later
// poll, which throws.
TEST_F(ProgressStop, PollsReadTheRequestAtMostOnceASecond) {
  f_.write_file("run.stp", "0\n");
  FolderEvents events(f_.dir().string());
  ASSERT_TRUE(events.ok());
  auto opens = [&] {
    int n = 0;
    for (uint32_t mask : events.of("run.stp"))
      if (mask & IN_OPEN) ++n;
    return n;
  };
  restart_stop_polls();
  long long polls = 0;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2500)) {
    EXPECT_NO_THROW(poll_stop_request());
    ++polls;
  }
  EXPECT_GT(polls, 1000);
  EXPECT_LE(opens(), 2);
  EXPECT_EQ(f_.read_file("run.stp"), "0\n");

  f_.write_file("run.stp", "1\n");
  bool stopped = false;
  const auto later = std::chrono::steady_clock::now();
  while (!stopped && std::chrono::steady_clock::now() - later < std::chrono::seconds(10)) {
    try {
      poll_stop_request();
    } catch (const StopRequested&) {
      stopped = true;
    }
  }
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(rec::is_open(STOP_REQUEST_FILE));
  EXPECT_EQ(f_.read_file("run.stp"), "1\n");
}

// A stop request that the front end writes while a solution is in its load
// steps stops the run at the next check, and the run log then holds every
// record up to that check in order, and nothing after it but the status
// text. The progress file is a pipe of one page here, read by this process
// as the messages come: the engine can be at most one page of messages
// ahead of the reader (about fifty), so the request lands in the middle of
// the first load case, given a hundred load steps here.
TEST(ProgressStopRun, ARequestWrittenBetweenIterationsStopsAtTheNextCheck) {
  RunFixture f("stop-mid-run");
  std::string input = test::read_file(fs::path(ORVEN_SOURCE_DIR) / "examples/planar-row.dat");
  const std::string steps = "1.0E-4 1.0E-5 0.25 0.01";  // the first case's DT and DTMIN
  const std::size_t at = input.find(steps);
  ASSERT_NE(at, std::string::npos);
  input.replace(at, steps.size(), "1.0E-4 1.0E-5 0.01 0.01");
  f.write_input(input);
  const fs::path prg = f.dir() / f.name(test::LINE_PROGRESS);
  const std::string stp = f.name(test::LINE_STOP_REQUEST);
  ASSERT_EQ(mkfifo(prg.c_str(), 0600), 0);
  f.write_names();
  f.write_file(stp, "0\n");
  const int reader = open(prg.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_GE(fcntl(reader, F_SETPIPE_SZ, 4096), 0);

  const pid_t pid = fork();
  if (pid == 0) {
    alarm(120);
    _exit(f.run());
  }
  ASSERT_GT(pid, 0);
  std::string messages;
  std::size_t requested_at = std::string::npos;  // where the request was written
  std::string logged_before_request;
  int ws = 0;
  for (bool ended = false; !ended;) {
    ended = waitpid(pid, &ws, WNOHANG) == pid;
    struct pollfd p = {reader, POLLIN, 0};
    poll(&p, 1, 10);
    char buf[4096];
    ssize_t n;
    while ((n = read(reader, buf, sizeof buf)) > 0) messages.append(buf, static_cast<std::size_t>(n));
    if (requested_at == std::string::npos && messages.find("ITERATION:") != std::string::npos) {
      requested_at = messages.size();
      // The run log's records before the first iteration's message have
      // reached the system: a front end reading the log sees them now.
      logged_before_request = f.read_line_file(test::LINE_RUN_LOG);
      f.write_file(stp, "1\n");
    }
  }
  close(reader);
  ASSERT_TRUE(WIFEXITED(ws));
  EXPECT_EQ(WEXITSTATUS(ws), 4);
  ASSERT_NE(requested_at, std::string::npos);
  EXPECT_NE(logged_before_request.find("     GLOBAL ITERATIONS\n     STEP     1, TCUR"), std::string::npos)
      << logged_before_request;

  // The last message is the one of the iteration whose check found the
  // request, in the first load case.
  std::vector<std::string> prg_records = test::records(messages);
  while (!prg_records.empty() && prg_records.back().empty()) prg_records.pop_back();
  ASSERT_GE(prg_records.size(), 2u);
  EXPECT_EQ(prg_records[prg_records.size() - 2], "- ANALYSIS FOR LOAD CASE   1/  2");
  int step = 0, iter = 0;
  double tcur = 0.0;
  ASSERT_EQ(std::sscanf(prg_records.back().c_str(), " STEP:%d TCUR:%lf ITERATION:%d", &step, &tcur,
                        &iter),
            3)
      << prg_records.back();

  // The run log: the last step line is that step's, then its iterations
  // before the one stopped, each with its measures, then the status text.
  const std::string stop_text =
      fortran_output("write(10,*) '    '\nwrite(10,*) '     *** ANALYSIS STOPPED BY USER ***'\n",
                     "fort.10");
  const std::string log = f.read_line_file(test::LINE_RUN_LOG);
  ASSERT_GE(log.size(), stop_text.size());
  EXPECT_EQ(log.substr(log.size() - stop_text.size()), stop_text);
  std::vector<std::string> lines = test::records(log.substr(0, log.size() - stop_text.size()));
  std::size_t last_step = lines.size();
  while (last_step > 0 && lines[last_step - 1].rfind("     STEP ", 0) != 0) --last_step;
  ASSERT_GT(last_step, 0u);
  int logged_step = 0;
  ASSERT_EQ(std::sscanf(lines[last_step - 1].c_str(), " STEP %d,", &logged_step), 1);
  EXPECT_EQ(logged_step, step);
  int logged_iter = 0;
  for (std::size_t i = last_step; i < lines.size(); ++i) {
    int n = 0;
    if (std::sscanf(lines[i].c_str(), " ITERATION %d", &n) == 1) {
      EXPECT_EQ(n, ++logged_iter);
    } else {
      EXPECT_EQ(lines[i].rfind("                   - ", 0), 0u) << lines[i];
    }
  }
  EXPECT_EQ(logged_iter, iter - 1);
  EXPECT_EQ(log.find("LOAD CASE :     2"), std::string::npos);
}

}  // namespace
}  // namespace orven
