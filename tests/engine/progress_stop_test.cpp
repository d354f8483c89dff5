// The progress file holds the latest message only; the stop request is read,
// never written; failures of either file never stop or break a run.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/progress_stop.h"
#include "engine/records/records.h"
#include "engine/tables/run_files.h"
#include "tests/support/gfortran_oracle.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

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

}  // namespace
}  // namespace orven
