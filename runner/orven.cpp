// orven: the command-line runner, standing in for the desktop front end.
//
//   orven run INPUT [--out DIR]   write DIR/Names.dat for INPUT and run it
//   orven DIR                     run the Names.dat already in DIR
//
// The runner loads liborven.so from its own directory, calls RARAZU in DIR,
// shows the progress messages while the engine runs (on a terminal the
// latest on one line rewritten in place, with the elapsed time; elsewhere
// one line each), turns Ctrl-C into a stop request, prints the run log's
// final status text and exits with the engine's status (see usage()).

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/file_identity.h"

namespace fs = std::filesystem;

namespace {

constexpr int EXIT_RUNNER_FAULT = 1;  // the runner could not set up or load the engine
constexpr int EXIT_USAGE = 2;
constexpr std::size_t MAX_NAME_LENGTH = 256;  // a name line of the control file
constexpr const char* VERSION_LABEL = "1.0.0       ";

// Control-file lines the runner reads back.
constexpr int FIRST_NAME_LINE = 5;
constexpr int LAST_NAME_LINE = 25;
constexpr int LINE_RUN_LOG = 9;
constexpr int LINE_PROGRESS = 12;
constexpr int LINE_STOP_REQUEST = 17;

void usage() {
  std::fprintf(stderr,
               "usage: orven run INPUT [--out DIR]\n"
               "       orven DIR\n"
               "\n"
               "  run INPUT   writes DIR/Names.dat naming INPUT and the run's files, then runs it;\n"
               "              DIR defaults to a folder beside INPUT named after its base name\n"
               "  DIR         runs the Names.dat already in DIR\n"
               "\n"
               "Ctrl-C asks the engine to stop (status 4); a second Ctrl-C ends the runner.\n"
               "Exit status: the engine's status modulo 256 (a non-zero status that is a\n"
               "multiple of 256 exits 255); 1 when the runner cannot set up the run or load\n"
               "the engine; 2 on bad arguments.\n");
}

// --- Ctrl-C --------------------------------------------------------------

// Set by the handler, read by the watcher thread: a lock-free atomic is
// both async-signal-safe and free of a data race between the two threads.
std::atomic<int> g_interrupted{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void on_sigint(int) {
  if (g_interrupted.load()) {
    // A second Ctrl-C: the default action ends the runner.
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
    return;
  }
  g_interrupted.store(1);
}

void install_sigint_handler() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_sigint;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
}

void block_sigint_in_this_thread(bool block) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  pthread_sigmask(block ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

// --- files ---------------------------------------------------------------

// Only regular files are read or written here: a name in Names.dat may
// stand for a pipe (whose open waits for the other end) or a device such as
// /dev/zero (which never ends), and the runner must not hang on either.
bool regular_or_missing(const fs::path& p) {
  std::error_code ec;
  fs::file_status st = fs::status(p, ec);
  return st.type() == fs::file_type::regular || st.type() == fs::file_type::not_found;
}

std::string read_file(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return {};
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string trim_right(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

std::string trim(std::string s) {
  s = trim_right(std::move(s));
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

bool write_text_file(const fs::path& p, const std::string& text) {
  if (!regular_or_missing(p)) return false;
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << text;
  f.flush();
  return static_cast<bool>(f);
}

// The 21 file names of control-file lines 5 to 25 for an input named
// base.*: line 5 the input itself (absolute), the others in the run folder.
std::vector<std::string> run_file_names(const fs::path& input, const std::string& base) {
  static const char* const SUFFIXES[] = {
      nullptr,  // line 5: the input data file
      ".out",   // 6  report
      ".sum",   // 7  summary
      ".plt",   // 8  plot data
      ".log",   // 9  run log
      ".sta",   // 10 status lines
      ".res",   // 11 compact results
      ".prg",   // 12 progress messages
      ".axl",   // 13 axial and torsional curve tables
      ".s11",   // 14 point results scratch
      ".s12",   // 15 curve results scratch
      ".s13",   // 16 profile scratch
      ".stp",   // 17 stop request
      ".eqv",   // 18 equivalent stiffnesses
      ".stm",   // 19 stiffness matrices at the origin
      ".wrn",   // 20 warnings scratch
      ".itr",   // 21 iteration trace
      ".axm",   // 22 axial march log
      ".crv",   // 23 curve data file
      ".stt",   // 24 stiffness trace
      ".s30",   // 25 summary rows scratch
  };
  std::vector<std::string> names;
  names.push_back(input.string());
  for (std::size_t i = 1; i < std::size(SUFFIXES); ++i) names.push_back(base + SUFFIXES[i]);
  return names;
}

// A name the control file can carry unchanged: one line, at most 256
// characters, no trailing blank (the engine drops trailing blanks).
bool fits_control_line(const std::string& name) {
  return !name.empty() && name.size() <= MAX_NAME_LENGTH &&
         name.find_first_of("\n\r") == std::string::npos && name.back() != ' ';
}

// Control-file line n (1-based) of Names.dat in the current directory,
// without trailing blanks; "" when absent.
std::string control_line(const std::vector<std::string>& lines, int n) {
  if (n < 1 || static_cast<std::size_t>(n) > lines.size()) return {};
  return trim_right(lines[n - 1]);
}

// True when the stop-request file of a control file is also named by
// another of its lines (or is the control file itself): the runner must
// not write it, since it would write over that file, and the engine
// refuses such a run before it writes anything. A character device
// (/dev/null) is not shared: the engine lets one stand for several lines,
// and the runner writes nothing but regular files.
bool stop_request_shared(const std::vector<std::string>& lines) {
  const std::string stop = control_line(lines, LINE_STOP_REQUEST);
  if (stop.empty()) return false;
  const orven::FileIdentity id = orven::file_identity(stop);
  if (id.exists && id.char_device) return false;
  std::vector<std::string> others = {"Names.dat"};
  for (int n = FIRST_NAME_LINE; n <= LAST_NAME_LINE; ++n)
    if (n != LINE_STOP_REQUEST) others.push_back(control_line(lines, n));
  for (const std::string& other : others)
    if (!other.empty() && orven::same_file(id, orven::file_identity(other))) return true;
  return false;
}

// --- the watcher -----------------------------------------------------------

// What tells whether a run wrote a file: its inode, size and time of the
// last change (none for a missing name or anything but a regular file).
struct FileStamp {
  bool regular = false;
  ino_t ino = 0;
  off_t size = 0;
  long long sec = 0, nsec = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp file_stamp(const std::string& name) {
  FileStamp f;
  struct stat st;
  if (name.empty() || stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return f;
  f.regular = true;
  f.ino = st.st_ino;
  f.size = st.st_size;
  f.sec = st.st_mtim.tv_sec;
  f.nsec = st.st_mtim.tv_nsec;
  return f;
}

// The progress shown while the engine runs. On a terminal, the latest
// message on one line rewritten in place, after the elapsed time; anywhere
// else (a log file, a pipe), one line per message.
class ProgressLine {
 public:
  ProgressLine() : terminal_(isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now()) {}

  void show(const std::string& message) {
    if (!terminal_) {
      std::fprintf(stderr, "orven: %s\n", message.c_str());
      return;
    }
    message_ = message;
    redraw();
  }

  // Once in a while on a terminal, so that the elapsed time goes on.
  void tick() {
    if (terminal_ && !message_.empty() && std::chrono::steady_clock::now() - drawn_ >= std::chrono::seconds(1))
      redraw();
  }

  // A line of its own (the stop request), kept above the progress line.
  void note(const std::string& text) {
    if (terminal_ && drawn_once_) std::fputs("\r\033[K", stderr);
    std::fprintf(stderr, "orven: %s\n", text.c_str());
    if (terminal_ && !message_.empty()) redraw();
  }

  // Leaves the progress line as it stands, with its line ended.
  void finish() {
    if (!terminal_ || !drawn_once_) return;
    redraw();
    std::fputc('\n', stderr);
    drawn_once_ = false;
  }

 private:
  void redraw() {
    const auto now = std::chrono::steady_clock::now();
    const long s = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(now - start_).count());
    char elapsed[32];
    if (s >= 3600)
      std::snprintf(elapsed, sizeof elapsed, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
      std::snprintf(elapsed, sizeof elapsed, "%ld:%02ld", s / 60, s % 60);
    std::string line = "orven: [" + std::string(elapsed) + "] " + message_;
    // A line that wraps could no longer be rewritten in place.
    struct winsize ws {};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 1 && line.size() >= ws.ws_col)
      line.resize(ws.ws_col - 1);
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
    std::fflush(stderr);
    drawn_ = now;
    drawn_once_ = true;
  }

  bool terminal_;
  std::chrono::steady_clock::time_point start_, drawn_{};
  bool drawn_once_ = false;
  std::string message_;
};

struct Watcher {
  std::string progress_name;
  // The progress file as it stood before the run: what it holds is an
  // earlier run's until the engine writes it (a run refused before it
  // writes anything may never).
  FileStamp progress_before;
  bool progress_written = false;
  std::string stop_name;  // empty: the runner does not write the request
  std::atomic<bool> done{false};
  std::string last_shown;
  bool stop_written = false;
  ProgressLine line;

  void show_progress() {
    if (progress_name.empty()) return;
    if (!progress_written) {
      if (file_stamp(progress_name) == progress_before) return;
      progress_written = true;
    }
    std::string text = read_file(progress_name);
    if (text.empty() || text == last_shown) return;
    last_shown = text;
    std::string shown;
    for (const std::string& l : split_lines(text)) {
      std::string t = trim(l);
      if (t.empty()) continue;
      if (!shown.empty()) shown += "  ";
      shown += t;
    }
    if (!shown.empty()) line.show(shown);
  }

  void request_stop() {
    if (stop_written) return;
    stop_written = true;
    if (stop_name.empty())
      line.note("no stop request can be written (see Names.dat, line 17)");
    else if (write_text_file(stop_name, "1\n"))
      line.note("stop requested");
    else
      line.note("cannot write the stop request to " + stop_name);
  }

  void run() {
    for (;;) {
      if (g_interrupted.load()) request_stop();
      show_progress();
      if (done.load()) break;
      line.tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    line.finish();
  }
};

// The status text at the end of the run log: the records after its last
// blank record.
std::vector<std::string> final_status_text(const std::string& log_name) {
  if (log_name.empty()) return {};
  std::vector<std::string> lines = split_lines(read_file(log_name));
  std::size_t start = lines.size();
  while (start > 0 && !trim(lines[start - 1]).empty()) --start;
  if (start == 0) return {};  // no blank record: no status text
  return {lines.begin() + static_cast<long>(start), lines.end()};
}

fs::path own_directory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

using EntryRoutine = int (*)(int);

// The engine refuses a run of a folder while another run of it holds the
// lock on its Names.dat (status 77) and writes nothing; the runner asks the
// same before it writes the control file or clears the stop request, which
// would write over the files of the run in progress.
constexpr int STATUS_RUN_IN_PROGRESS = 77;

bool run_in_progress(const fs::path& names_dat) {
  const int fd = ::open(names_dat.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool held = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    int rc;
    do {
      rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    held = rc != 0 && errno == EWOULDBLOCK;
    if (rc == 0) ::flock(fd, LOCK_UN);
  }
  ::close(fd);
  return held;
}

int refuse_run_in_progress(const fs::path& dir) {
  std::fprintf(stderr, "orven: another run of %s is in progress; nothing is written\n", dir.c_str());
  std::fprintf(stderr, "orven: status %d\n", STATUS_RUN_IN_PROGRESS);
  return STATUS_RUN_IN_PROGRESS;
}

int run_in_directory(const fs::path& dir) {
  std::error_code ec;
  fs::path lib = own_directory() / "liborven.so";
  if (!lib.is_absolute()) {
    std::fprintf(stderr, "orven: cannot find the runner's own directory\n");
    return EXIT_RUNNER_FAULT;
  }
  // Only the library beside the runner, by its absolute path: never a name
  // searched on the library path.
  void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "orven: cannot load %s: %s\n", lib.c_str(), dlerror());
    return EXIT_RUNNER_FAULT;
  }
  auto rarazu = reinterpret_cast<EntryRoutine>(dlsym(handle, "RARAZU"));
  if (!rarazu) {
    std::fprintf(stderr, "orven: %s has no RARAZU\n", lib.c_str());
    return EXIT_RUNNER_FAULT;
  }

  fs::current_path(dir, ec);
  if (ec) {
    std::fprintf(stderr, "orven: cannot enter %s: %s\n", dir.c_str(), ec.message().c_str());
    return EXIT_RUNNER_FAULT;
  }
  if (run_in_progress("Names.dat")) return refuse_run_in_progress(dir);

  std::vector<std::string> names = split_lines(read_file("Names.dat"));
  Watcher watcher;
  watcher.progress_name = control_line(names, LINE_PROGRESS);
  watcher.progress_before = file_stamp(watcher.progress_name);
  watcher.stop_name = control_line(names, LINE_STOP_REQUEST);
  if (stop_request_shared(names)) {
    // Another line names the same file: the engine refuses the run, and
    // nothing may be written over that file.
    watcher.stop_name.clear();
  } else if (!watcher.stop_name.empty() && !write_text_file(watcher.stop_name, "0\n")) {
    // A request left from an earlier run would stop this one at once.
    std::fprintf(stderr, "orven: cannot clear the stop request %s\n", watcher.stop_name.c_str());
    return EXIT_RUNNER_FAULT;
  }
  // The run log as it stands before the run: a run refused before it
  // writes anything leaves it untouched, and its text is not this run's.
  const std::string log_name = control_line(names, LINE_RUN_LOG);
  const FileStamp log_before = file_stamp(log_name);

  // Ctrl-C is taken by the watcher thread alone, so that no system call of
  // the engine is interrupted.
  std::thread watch([&watcher] { watcher.run(); });
  block_sigint_in_this_thread(true);
  int status = rarazu(0);
  watcher.done = true;
  watch.join();
  block_sigint_in_this_thread(false);

  std::vector<std::string> text;
  if (!(file_stamp(log_name) == log_before)) text = final_status_text(log_name);
  if (text.empty())
    std::printf("orven: the run log holds no status text\n");
  for (const std::string& line : text) std::printf("%s\n", trim_right(line).c_str());
  std::fflush(stdout);
  std::fprintf(stderr, "orven: status %d\n", status);

  int code = status & 0xFF;
  if (status != 0 && code == 0) code = 255;
  return code;
}

int prepare_run(const fs::path& input_arg, const fs::path& out_arg) {
  std::error_code ec;
  if (!fs::exists(input_arg, ec) || fs::is_directory(input_arg, ec)) {
    std::fprintf(stderr, "orven: no input data file %s\n", input_arg.c_str());
    usage();
    return EXIT_USAGE;
  }
  fs::path input = fs::absolute(input_arg, ec).lexically_normal();
  std::string base = input.stem().string();
  fs::path dir = out_arg;
  if (dir.empty()) {
    // A folder beside the input, named after its base name.
    dir = input.parent_path() / base;
    if (dir == input) dir += "-run";
  }
  if (!fits_control_line(input.string()) || !fits_control_line(base + ".out")) {
    std::fprintf(stderr,
                 "orven: the input's absolute path must be one line of at most %zu "
                 "characters, not ending in a blank\n",
                 MAX_NAME_LENGTH);
    usage();
    return EXIT_USAGE;
  }
  // The files that the runner itself writes in DIR, before the engine can
  // refuse anything: the control file, and the stop request it clears. An
  // input that is one of them would be lost (orven run DIR/Names.dat --out
  // DIR).
  const std::vector<std::string> names = run_file_names(input, base);
  const orven::FileIdentity input_id = orven::file_identity(input.string());
  for (const fs::path& written :
       {dir / "Names.dat", dir / names[LINE_STOP_REQUEST - FIRST_NAME_LINE]}) {
    if (!orven::same_file(input_id, orven::file_identity(written.string()))) continue;
    std::fprintf(stderr,
                 "orven: the input data file %s is %s, which the runner writes for the run; "
                 "give another folder with --out\n",
                 input.c_str(), written.c_str());
    usage();
    return EXIT_USAGE;
  }
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) {
    std::fprintf(stderr, "orven: cannot make the folder %s\n", dir.c_str());
    return EXIT_RUNNER_FAULT;
  }

  if (run_in_progress(dir / "Names.dat")) return refuse_run_in_progress(dir);
  std::string text = std::string(VERSION_LABEL) + "\n";
  text += "\n\n\n";  // lines 2 to 4: not used by the analysis
  for (const std::string& name : names) text += name + "\n";
  if (!write_text_file(dir / "Names.dat", text)) {
    std::fprintf(stderr, "orven: cannot write %s\n", (dir / "Names.dat").c_str());
    return EXIT_RUNNER_FAULT;
  }
  std::fprintf(stderr, "orven: running %s in %s\n", input.c_str(), dir.c_str());
  return run_in_directory(dir);
}

}  // namespace

int main(int argc, char** argv) {
  install_sigint_handler();
  std::vector<std::string> args(argv + 1, argv + argc);

  if (args.size() >= 2 && args[0] == "run") {
    fs::path input, out;
    for (std::size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--out") {
        if (i + 1 >= args.size() || !out.empty()) return usage(), EXIT_USAGE;
        out = args[++i];
      } else if (!args[i].empty() && args[i][0] == '-') {
        return usage(), EXIT_USAGE;
      } else if (input.empty()) {
        input = args[i];
      } else {
        return usage(), EXIT_USAGE;
      }
    }
    if (input.empty()) return usage(), EXIT_USAGE;
    return prepare_run(input, out);
  }
  if (args.size() == 1 && args[0] != "run" && !args[0].empty() && args[0][0] != '-') {
    std::error_code ec;
    if (!fs::is_directory(args[0], ec)) {
      std::fprintf(stderr, "orven: %s is not a folder\n", args[0].c_str());
      return usage(), EXIT_USAGE;
    }
    return run_in_directory(args[0]);
  }
  usage();
  return EXIT_USAGE;
}
