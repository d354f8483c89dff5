/*
 * Compiles a Fortran source with gfortran and runs the result, each as a forked child whose
 * standard output and error go to files in the caller's directory. run_fortran writes name.f90,
 * compiles it to name, then runs it with the same output files and reports through FortranResult;
 * a failed compile returns before any run. gfortran_program yields the configured compiler only
 * when it is executable.
 */
#include "tests/support/fortran_runner_list.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace orven::test {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Runs argv[0] with the arguments in `dir`, its standard output into `out`
// and its standard error into `err`. True when it exits with status 0.
bool run(const std::vector<std::string>& args, const fs::path& dir, const fs::path& out,
         const fs::path& err) {
  std::vector<char*> argv;
  // execv takes non-const char pointers; the strings outlive the call.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // Setup failures in the child exit with 127, which the parent sees as a nonzero status.
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
    ::dup2(o, 1);
    ::dup2(e, 2);
    ::alarm(120);  // a program that hangs fails the test instead of stalling it
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  // waitpid is retried when a signal interrupts it.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  // A child killed by the alarm did not exit normally, so it counts as a failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string gfortran_program() {
  std::string p = ORVEN_GFORTRAN;
  if (p.empty() || ::access(p.c_str(), X_OK) != 0) return "";
  return p;
}

FortranResult run_fortran(const fs::path& dir, const std::string& source, const std::string& name) {
  FortranResult r;
  const std::string fc = gfortran_program();
  if (fc.empty()) {
    r.diagnostics = "gfortran not found";
    return r;
  }
  // Absolute paths stay valid after the child changes into dir.
  const fs::path abs = fs::absolute(dir);
  const fs::path src = abs / (name + ".f90");
  const fs::path exe = abs / name;
  { std::ofstream(src, std::ios::binary) << source; }
  const fs::path out = abs / (name + ".out"), err = abs / (name + ".err");
  if (!run({fc, "-ffree-line-length-none", "-O0", "-o", exe.string(), src.string()}, abs, out, err)) {
    r.diagnostics = "compile failed:\n" + slurp(err) + slurp(out);
    return r;
  }
  // The run truncates the compile's out and err files; its output is read even when it fails.
  bool ran = run({exe.string()}, abs, out, err);
  r.output = slurp(out);
  if (!ran) {
    r.diagnostics = "run failed:\n" + slurp(err);
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace orven::test
