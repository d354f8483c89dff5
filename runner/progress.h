#pragma once
// What the runner shows while the engine runs: the progress line, the
// engine's console lines, and Ctrl-C turned into a stop request.

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "files.h"

namespace orven::runner {

// --- Ctrl-C ----------------------------------------------------------------

// The first Ctrl-C sets the flag that the watcher turns into a stop
// request; a second one ends the runner at once, by the signal (a shell
// reports 130), after a line on the runner's standard error.
void install_sigint_handler();
bool interrupted();
void block_sigint_in_this_thread(bool block);
// Where the second Ctrl-C's line goes, and whether a progress line on a
// terminal must be ended first.
void set_interrupt_output(int fd, bool terminal);

// --- the progress line -----------------------------------------------------

// The progress shown while the engine runs, on the runner's own standard
// error (fd). On a terminal, the latest message on one line rewritten in
// place, after the elapsed time; anywhere else (a log file, a pipe), one
// line per message. Not locked: the watcher's lock guards it.
class ProgressLine {
 public:
  explicit ProgressLine(int fd);
  bool terminal() const { return terminal_; }

  void show(const std::string& message);  // a new progress message
  // On a terminal, what follows the message on the line (the plate's
  // latest step and iteration); "" for none.
  void detail(const std::string& text);
  void tick();                             // keeps the elapsed time going
  void note(const std::string& text);      // a line of the runner's own above
  // An engine console line above, the line then drawn with the detail
  // given.
  void console(const std::string& text, const std::string& detail);
  void finish();                           // ends the line as it stands

 private:
  void above(const std::string& line);
  void redraw();

  int fd_;
  bool terminal_;
  std::chrono::steady_clock::time_point start_, drawn_{};
  bool drawn_once_ = false;
  std::string message_, detail_;
};

// --- the watcher -------------------------------------------------------------

// Shows the progress file's messages as the engine writes them, writes the
// stop request on Ctrl-C and, when the engine's console is captured, shows
// its lines. One lock for all of it: the watcher's own thread and the
// console reader both draw on the one line.
class Watcher {
 public:
  Watcher(int fd, std::string progress_name, std::string stop_name);

  void run();                  // the watcher thread, until done
  void end() { done_ = true; }
  // One console line of the engine (without its LF).
  void console_line(const std::string& raw);

 private:
  void show_progress();        // the lock held
  void request_stop();         // the lock held
  std::string plate_detail() const;

  std::mutex lock_;
  std::atomic<bool> done_{false};
  ProgressLine line_;
  std::string progress_name_;
  // The progress file as it stood before the run: what it holds is an
  // earlier run's until the engine writes it (a run refused before it
  // writes anything may never).
  FileStamp progress_before_;
  bool progress_written_ = false;
  std::string last_shown_;
  std::string stop_name_;      // empty: the runner does not write the request
  bool stop_written_ = false;
  std::string plate_step_, plate_iteration_;
};

// --- the engine's console ------------------------------------------------------

// On a terminal the engine's console lines (standard error: the plate
// solver's STEP and ITER lines, its error lines) would break the progress
// line. The capture points fd 2 at a pipe for the length of the run, keeps
// the terminal on a descriptor of its own, and hands each line to the
// watcher from a reader thread, which shows it whole above the progress
// line. Elsewhere nothing is captured: the lines go
// to standard error as they are, each record in one write, as whole as the
// runner's own.
class ConsoleCapture {
 public:
  ConsoleCapture() = default;
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  ~ConsoleCapture();

  // Points fd 2 at the pipe. False (fd 2 unchanged) when it cannot.
  bool redirect();
  // The runner's standard error while captured (else fd 2).
  int terminal_fd() const { return terminal_ >= 0 ? terminal_ : 2; }
  // The reader thread; start it with SIGINT blocked.
  void start(Watcher& watcher);
  // Points fd 2 back at the terminal and waits for the reader to pass on
  // the last lines.
  void stop();

 private:
  void read_lines(Watcher& watcher);

  int terminal_ = -1;
  int pipe_read_ = -1;
  std::thread reader_;
};

}  // namespace orven::runner
