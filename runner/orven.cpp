// orven: the command-line runner, standing in for the desktop front end.
//
//   orven run INPUT [--out DIR]   write DIR/Names.dat for INPUT and run it
//   orven DIR                     run the Names.dat already in DIR
//   orven --help | --version
//
// The runner loads liborven.so from its own directory, calls RARAZU in DIR,
// shows the progress messages while the engine runs (on a terminal the
// latest on one line rewritten in place, with the elapsed time and the
// engine's console lines above it; elsewhere one line each), turns Ctrl-C
// into a stop request, and ends with one line: the run log's status text,
// the folder of the results and the outcomes of the status file. It exits
// with the engine's status (see usage()).

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/file_identity.h"
#include "core/records/records.h"
#include "core/status_codes.h"
#include "files.h"
#include "progress.h"
#include "run_end.h"

namespace fs = std::filesystem;
using namespace orven::runner;

namespace {

constexpr int EXIT_RUNNER_FAULT = 1;  // the runner could not set up or load the engine
constexpr int EXIT_USAGE = 2;
constexpr std::size_t MAX_NAME_LENGTH = 256;  // a name line of the control file
// The engine's version label: line 1 of the Names.dat that the runner writes.
constexpr const char* VERSION_LABEL = "1.0.0       ";

void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: orven run INPUT [--out DIR]\n"
               "       orven DIR\n"
               "       orven --help | --version\n"
               "\n"
               "  run INPUT   writes DIR/Names.dat naming INPUT and the run's files, then runs it;\n"
               "              DIR defaults to a folder beside INPUT named after its base name\n"
               "  DIR         runs the Names.dat already in DIR\n"
               "  --help      prints this text; --version prints the engine's version label\n"
               "\n"
               "Ctrl-C asks the engine to stop (status 4); a second Ctrl-C ends the runner at\n"
               "once (130, by the signal).\n"
               "Exit status: the engine's status modulo 256 (a non-zero status that is a\n"
               "multiple of 256 exits 255); 1 when the runner cannot set up the run or load\n"
               "the engine; 2 on bad arguments.\n");
}

// What is wrong, in one line, then the usage.
int bad_arguments(const std::string& what) {
  std::fprintf(stderr, "orven: %s\n", what.c_str());
  usage(stderr);
  return EXIT_USAGE;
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

fs::path own_directory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

using EntryRoutine = int (*)(int);

// The folder of the results: the report's (relative names lie in DIR).
std::string results_folder(const std::string& report) {
  std::error_code ec;
  fs::path p = report.empty() ? fs::current_path(ec) : fs::absolute(report, ec).parent_path();
  return p.lexically_normal().string();
}

// Two runners of one folder at once would each write the control file and
// the stop request, and the engine of one would run the other's input. The
// runner holds the folder itself from before it writes anything there until
// it has shown the run's end, and a second runner that finds it held writes
// nothing. A lock on Names.dat, which the engine takes itself, could not be
// held across the call: two opens of one file in one process exclude each
// other. The engine's lock is asked too (a run that another program started
// holds it, status 77) and held while the runner writes its files; it is
// released just before the call, where the engine takes it again. A folder
// without a Names.dat has none to lock: make_control_file creates it empty
// first, so that the lock is held while the runner writes it too.
bool hold_run_folder(const fs::path& dir, orven::rec::HeldLock& folder, bool make_control_file = false) {
  using orven::rec::LockResult;
  if (folder.take(dir.string(), orven::rec::LockOn::folder) == LockResult::busy) return false;
  const fs::path control = dir / "Names.dat";
  std::error_code ec;
  if (make_control_file && !fs::exists(fs::symlink_status(control, ec))) std::ofstream(control, std::ios::app);
  return orven::rec::lock_file(control.string()) != LockResult::busy;
}

int refuse_run_in_progress(const fs::path& dir) {
  std::fprintf(stderr, "orven: another run of %s is in progress; nothing is written\n", dir.c_str());
  std::fprintf(stderr, "orven: status %d\n", orven::STATUS_RUN_IN_PROGRESS);
  return orven::STATUS_RUN_IN_PROGRESS;
}

// Runs the Names.dat of DIR, which the caller holds (hold_run_folder).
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

  std::vector<std::string> names = split_lines(read_file("Names.dat"));
  std::string stop_name = control_line(names, LINE_STOP_REQUEST);
  if (stop_request_shared(names)) {
    // Another line names the same file: the engine refuses the run, and
    // nothing may be written over that file.
    stop_name.clear();
  } else if (!stop_name.empty() && !write_text_file(stop_name, "0\n")) {
    // A request left from an earlier run would stop this one at once.
    std::fprintf(stderr, "orven: cannot clear the stop request %s\n", stop_name.c_str());
    return EXIT_RUNNER_FAULT;
  }
  // The run log and the status file as they stand before the run: a run
  // refused before it writes anything leaves them untouched, and what they
  // hold is not this run's.
  const std::string log_name = control_line(names, LINE_RUN_LOG);
  const std::string status_name = control_line(names, LINE_STATUS);
  const std::string progress_name = control_line(names, LINE_PROGRESS);
  const FileStamp log_before = file_stamp(log_name), status_before = file_stamp(status_name),
                  progress_before = file_stamp(progress_name);

  // On a terminal the engine's console lines come through the runner, which
  // keeps them off the progress line.
  ConsoleCapture console;
  const bool capture = isatty(STDERR_FILENO) == 1 && console.redirect();
  const int err = console.terminal_fd();
  Watcher watcher(err, progress_name, stop_name);
  set_interrupt_output(err, isatty(err) == 1);

  // Ctrl-C is taken by the watcher thread alone, so that no system call of
  // the engine is interrupted; the console reader starts with it blocked.
  std::thread watch([&watcher] { watcher.run(); });
  block_sigint_in_this_thread(true);
  if (capture) console.start(watcher);
  orven::rec::unlock_file();  // the engine's own, from here (the folder stays held)
  int status = rarazu(0);
  console.stop();
  watcher.end();
  watch.join();
  set_interrupt_output(STDERR_FILENO, false);
  block_sigint_in_this_thread(false);

  // Another program took the control file's lock in the moment between
  // the runner's release and the engine's own lock: the engine wrote
  // nothing, and the run log and the status file are that run's.
  if (status == orven::STATUS_RUN_IN_PROGRESS) return refuse_run_in_progress(dir);

  const bool log_written = !(file_stamp(log_name) == log_before);
  const RunLogEnd end = log_written ? run_log_end(read_file(log_name)) : RunLogEnd{};
  // Without a status text in the run log, the progress file may tell what
  // ended the run (a refusal before the run log is open writes its message
  // there).
  std::string fault = fault_message(status, end);
  if (end.status_text.empty() && !(file_stamp(progress_name) == progress_before)) {
    if (std::string note = progress_note(read_file(progress_name)); !note.empty()) fault = std::move(note);
  }
  if (!fault.empty()) std::printf("orven: %s\n", fault.c_str());
  std::optional<Outcomes> outcomes;
  if (!(file_stamp(status_name) == status_before)) outcomes = count_outcomes(read_file(status_name));
  std::printf("orven: %s\n",
              run_summary(status, end, log_written, results_folder(control_line(names, LINE_REPORT)), outcomes)
                  .c_str());
  std::fflush(stdout);

  int code = status & 0xFF;
  if (status != 0 && code == 0) code = 255;
  return code;
}

int prepare_run(const fs::path& input_arg, const fs::path& out_arg) {
  std::error_code ec;
  if (fs::is_directory(input_arg, ec))
    return bad_arguments(input_arg.string() + " is a folder, not an input data file");
  if (!fs::exists(input_arg, ec)) return bad_arguments("no input data file " + input_arg.string());
  fs::path input = fs::absolute(input_arg, ec).lexically_normal();
  std::string base = input.stem().string();
  fs::path dir = out_arg;
  if (dir.empty()) {
    // A folder beside the input, named after its base name.
    dir = input.parent_path() / base;
    if (dir == input) dir += "-run";
  }
  if (!fits_control_line(input.string()) || !fits_control_line(base + ".out"))
    return bad_arguments("the input's absolute path must be one line of at most " +
                         std::to_string(MAX_NAME_LENGTH) + " characters, not ending in a blank");
  // The files that the runner itself writes in DIR, before the engine can
  // refuse anything: the control file, and the stop request it clears. An
  // input that is one of them would be lost (orven run DIR/Names.dat --out
  // DIR).
  const std::vector<std::string> names = run_file_names(input, base);
  const orven::FileIdentity input_id = orven::file_identity(input.string());
  for (const fs::path& written :
       {dir / "Names.dat", dir / names[LINE_STOP_REQUEST - FIRST_NAME_LINE]}) {
    if (!orven::same_file(input_id, orven::file_identity(written.string()))) continue;
    return bad_arguments("the input data file " + input.string() + " is " + written.string() +
                         ", which the runner writes for the run; give another folder with --out");
  }
  std::error_code made;
  fs::create_directories(dir, made);
  if (!fs::is_directory(dir, ec)) {
    // create_directories reports no error for a file in the folder's place.
    const std::string why = made ? made.message() : "a file of that name is in the way";
    std::fprintf(stderr, "orven: cannot make the folder %s: %s\n", dir.c_str(), why.c_str());
    return EXIT_RUNNER_FAULT;
  }

  orven::rec::HeldLock folder;
  if (!hold_run_folder(dir, folder, true)) return refuse_run_in_progress(dir);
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

bool is_help(const std::string& a) { return a == "--help" || a == "-h"; }

}  // namespace

int main(int argc, char** argv) {
  install_sigint_handler();
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return bad_arguments("nothing to run: give run INPUT or a folder");
  if (is_help(args[0])) {
    usage(stdout);
    return 0;
  }
  if (args[0] == "--version") {
    std::printf("orven %s\n", trim_right(VERSION_LABEL).c_str());
    return 0;
  }

  if (args[0] == "run") {
    fs::path input, out;
    bool out_given = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
      const std::string& a = args[i];
      if (a == "--out") {
        if (out_given) return bad_arguments("--out is given twice");
        if (i + 1 >= args.size()) return bad_arguments("--out needs a folder after it");
        out = args[++i];
        out_given = true;
        if (out.empty()) return bad_arguments("--out needs a folder after it, not an empty name");
      } else if (is_help(a)) {
        usage(stdout);
        return 0;
      } else if (!a.empty() && a[0] == '-') {
        return bad_arguments("unknown option " + a);
      } else if (input.empty()) {
        if (a.empty()) return bad_arguments("the input data file's name is empty");
        input = a;
      } else {
        return bad_arguments("run takes one input data file, not " + input.string() + " and " + a);
      }
    }
    if (input.empty()) return bad_arguments("run needs an input data file: orven run INPUT");
    return prepare_run(input, out);
  }

  const std::string& dir = args[0];
  if (!dir.empty() && dir[0] == '-') return bad_arguments("unknown option " + dir);
  if (args.size() > 1) return bad_arguments("one folder only: " + args[1] + " after " + dir + " is one too many");
  std::error_code ec;
  if (!fs::exists(dir, ec)) return bad_arguments("no folder " + dir);
  if (!fs::is_directory(dir, ec))
    return bad_arguments(dir + " is not a folder (to run an input data file: orven run " + dir + ")");
  if (!fs::exists(fs::path(dir) / "Names.dat", ec))
    return bad_arguments(dir + " holds no Names.dat (orven run INPUT writes one)");
  orven::rec::HeldLock folder;
  if (!hold_run_folder(dir, folder)) return refuse_run_in_progress(dir);
  return run_in_directory(dir);
}
