#include "progress.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace orven::runner {

// --- Ctrl-C ----------------------------------------------------------------

namespace {

// Set by the handler, read by the watcher thread: a lock-free atomic is
// both async-signal-safe and free of a data race between the two threads.
std::atomic<int> g_interrupted{0};
std::atomic<int> g_interrupt_fd{STDERR_FILENO};
std::atomic<bool> g_interrupt_on_terminal{false};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void on_sigint(int) {
  if (g_interrupted.load()) {
    // A second Ctrl-C: the default action ends the runner, once a line
    // (after the progress line, on a terminal) has said so.
    static const char on_terminal[] = "\norven: a second Ctrl-C ended the runner at once\n";
    const char* text = g_interrupt_on_terminal.load() ? on_terminal : on_terminal + 1;
    const int fd = g_interrupt_fd.load();
    if (::write(fd, text, std::strlen(text)) < 0) {
      // nothing more can be said
    }
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
    return;
  }
  g_interrupted.store(1);
}

}  // namespace

void install_sigint_handler() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_sigint;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
}

bool interrupted() { return g_interrupted.load() != 0; }

void block_sigint_in_this_thread(bool block) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  pthread_sigmask(block ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

void set_interrupt_output(int fd, bool terminal) {
  g_interrupt_fd.store(fd);
  g_interrupt_on_terminal.store(terminal);
}

// --- the progress line -----------------------------------------------------

ProgressLine::ProgressLine(int fd)
    : fd_(fd), terminal_(isatty(fd) == 1), start_(std::chrono::steady_clock::now()) {}

void ProgressLine::show(const std::string& message) {
  if (!terminal_) {
    write_all(fd_, "orven: " + message + "\n");
    return;
  }
  message_ = message;
  redraw();
}

void ProgressLine::detail(const std::string& text) {
  if (!terminal_ || text == detail_) return;
  detail_ = text;
  if (!message_.empty() || !detail_.empty()) redraw();
}

void ProgressLine::tick() {
  if (terminal_ && drawn_once_ && std::chrono::steady_clock::now() - drawn_ >= std::chrono::seconds(1))
    redraw();
}

void ProgressLine::note(const std::string& text) { above("orven: " + text); }

void ProgressLine::console(const std::string& text, const std::string& detail) {
  if (terminal_) detail_ = detail;
  above(text);
}

void ProgressLine::above(const std::string& line) {
  if (!terminal_) {
    write_all(fd_, line + "\n");
    return;
  }
  // The line takes the progress line's place, which is drawn again below.
  write_all(fd_, (drawn_once_ ? "\r\033[K" : "") + line + "\n");
  drawn_once_ = false;
  if (!message_.empty() || !detail_.empty()) redraw();
}

void ProgressLine::finish() {
  if (!terminal_ || !drawn_once_) return;
  redraw();
  write_all(fd_, "\n");
  drawn_once_ = false;
}

void ProgressLine::redraw() {
  const auto now = std::chrono::steady_clock::now();
  const long s = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(now - start_).count());
  char elapsed[32];
  if (s >= 3600)
    std::snprintf(elapsed, sizeof elapsed, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(elapsed, sizeof elapsed, "%ld:%02ld", s / 60, s % 60);
  std::string line = "orven: [" + std::string(elapsed) + "] " + message_;
  if (!detail_.empty()) line += (message_.empty() ? "" : "  ") + detail_;
  // A line that wraps could no longer be rewritten in place.
  struct winsize ws {};
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 1 && line.size() >= ws.ws_col)
    line.resize(ws.ws_col - 1);
  write_all(fd_, "\r\033[K" + line);
  drawn_ = now;
  drawn_once_ = true;
}

// --- the watcher -------------------------------------------------------------

namespace {

// A console line with its runs of blanks and its '=' signs squeezed out, so
// that more of it fits on the progress line ("STEP 2 TCUR 0.5000 DT 0.2500").
std::string squeezed(std::string text) {
  for (char& c : text)
    if (c == '=') c = ' ';
  std::istringstream in(text);
  std::string word, out;
  while (in >> word) out += (out.empty() ? "" : " ") + word;
  return out;
}

}  // namespace

Watcher::Watcher(int fd, std::string progress_name, std::string stop_name)
    : line_(fd),
      progress_name_(std::move(progress_name)),
      progress_before_(file_stamp(progress_name_)),
      stop_name_(std::move(stop_name)) {}

void Watcher::show_progress() {
  if (progress_name_.empty()) return;
  if (!progress_written_) {
    if (file_stamp(progress_name_) == progress_before_) return;
    progress_written_ = true;
  }
  std::string text = read_file(progress_name_);
  if (text.empty() || text == last_shown_) return;
  last_shown_ = text;
  std::string shown;
  for (const std::string& l : split_lines(text)) {
    std::string t = trim(l);
    if (t.empty()) continue;
    if (!shown.empty()) shown += "  ";
    shown += t;
  }
  if (shown.empty()) return;
  line_.show(shown);
  // The plate's latest step and iteration stay on the line until the next
  // ones come: the runner may read a console line after the engine has
  // written a later message, so it cannot tell which message a step
  // belongs to.
  line_.detail(plate_detail());
}

void Watcher::console_line(const std::string& raw) {
  std::lock_guard<std::mutex> hold(lock_);
  // The engine wrote its progress file before this line: show that
  // message first (the watcher might not look for 50 ms).
  show_progress();
  const std::string t = trim(raw);
  if (t.empty()) return;  // the blank record before each plate step line
  // The plate solver's own progress: its latest load step and iteration
  // also go on the progress line. Every line stands above it, whole, as
  // the engine wrote it.
  if (t.rfind("STEP ", 0) == 0) {
    plate_step_ = squeezed(t);
    plate_iteration_.clear();
  } else if (t.rfind("ITER =", 0) == 0) {
    plate_iteration_ = squeezed(t);
  }
  line_.console(trim_right(raw), plate_detail());
}

std::string Watcher::plate_detail() const {
  return plate_step_ + (plate_iteration_.empty() || plate_step_.empty() ? "" : "  ") + plate_iteration_;
}

void Watcher::request_stop() {
  if (stop_written_) return;
  stop_written_ = true;
  if (stop_name_.empty())
    line_.note("no stop request can be written (see Names.dat, line 17)");
  else if (write_text_file(stop_name_, "1\n"))
    line_.note("stop requested");
  else
    line_.note("cannot write the stop request to " + stop_name_);
}

void Watcher::run() {
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (interrupted()) request_stop();
      // Taken before the look at the progress file, so that the last look
      // comes after the engine's end: a message written just before it
      // (a run ended at its start) is shown.
      const bool done = done_.load();
      show_progress();
      if (done) {
        line_.finish();
        return;
      }
      line_.tick();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// --- the engine's console ------------------------------------------------------

ConsoleCapture::~ConsoleCapture() {
  stop();
  if (terminal_ >= 0) ::close(terminal_);
}

bool ConsoleCapture::redirect() {
  std::fflush(stderr);
  terminal_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (terminal_ < 0) return false;
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) {
    ::close(terminal_);
    terminal_ = -1;
    return false;
  }
  if (dup2(p[1], STDERR_FILENO) < 0) {
    ::close(p[0]);
    ::close(p[1]);
    ::close(terminal_);
    terminal_ = -1;
    return false;
  }
  ::close(p[1]);  // fd 2 holds the only write end: its close ends the reader
  pipe_read_ = p[0];
  return true;
}

void ConsoleCapture::start(Watcher& watcher) {
  if (pipe_read_ < 0) return;
  reader_ = std::thread([this, &watcher] { read_lines(watcher); });
}

void ConsoleCapture::stop() {
  if (pipe_read_ < 0) return;
  std::fflush(stderr);
  dup2(terminal_, STDERR_FILENO);  // closes the pipe's write end
  if (reader_.joinable()) reader_.join();
  ::close(pipe_read_);
  pipe_read_ = -1;
}

void ConsoleCapture::read_lines(Watcher& watcher) {
  // A line longer than this is passed on in pieces rather than held.
  constexpr std::size_t LONGEST = 1 << 16;
  std::string pending;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(pipe_read_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buf, static_cast<std::size_t>(n));
    std::size_t from = 0, lf;
    while ((lf = pending.find('\n', from)) != std::string::npos) {
      watcher.console_line(pending.substr(from, lf - from));
      from = lf + 1;
    }
    pending.erase(0, from);
    if (pending.size() >= LONGEST) {
      watcher.console_line(pending);
      pending.clear();
    }
  }
  if (!pending.empty()) watcher.console_line(pending);
}

}  // namespace orven::runner
