/*
 * Runs gfortran and the programs it builds, without a shell, and gathers what they wrote.
 * run_program forks, points the child's standard streams at files, changes into dir and execs with
 * a PATH search. run_fortran_in writes oracle.f90 and the extra files, compiles, and runs the
 * program only after a zero compile status. run_fortran and fortran_output do the same inside a
 * temporary folder, and fortran_string quotes text as a Fortran literal.
 */
#include "tests/support/gfortran_oracle.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "tests/support/temp_dir.h"

namespace orven::test {

int run_program(const std::vector<std::string>& args, const fs::path& dir, const fs::path& out,
                const fs::path& err, const fs::path& stdin_file) {
  // With no arguments argv[0] would be null, so it returns -1 before forking.
  if (args.empty()) return -1;
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || e < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
    // With no file named, standard input stays inherited.
    if (!stdin_file.empty()) {
      int i = ::open(stdin_file.c_str(), O_RDONLY);
      if (i < 0) ::_exit(127);
      ::dup2(i, 0);
    }
    ::dup2(o, 1);
    ::dup2(e, 2);
    ::alarm(120);  // survives the exec: a hung program is killed
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // Only a normal exit gives a status; a signal, such as the alarm's, gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool gfortran_available() {
  // Checked once per process; later calls return the cached answer.
  static const bool ok = [] {
    std::string path = ORVEN_GFORTRAN;
    return !path.empty() && ::access(path.c_str(), X_OK) == 0;
  }();
  return ok;
}

FortranRun run_fortran_in(const fs::path& dir, std::string_view source, const FortranFiles& files,
                          std::string_view stdin_name) {
  FortranRun r;
  const fs::path abs = fs::absolute(dir);
  write_file(abs / "oracle.f90", source);
  for (const auto& [name, content] : files) write_file(abs / name, content);
  int cs = run_program({ORVEN_GFORTRAN, "-ffree-line-length-none", "-O0", "-o",
                        (abs / "oracle").string(), (abs / "oracle.f90").string()},
                       abs, abs / "compile.out", abs / "compile.err");
  // The log always holds the compiler's messages and gains the program's standard error when it
  // runs.
  r.log = read_file(abs / "compile.out") + read_file(abs / "compile.err");
  if (cs == 0) {
    r.compiled = true;
    // An empty path tells run_program to leave standard input as it is.
    const fs::path input = stdin_name.empty() ? fs::path() : abs / stdin_name;
    r.status = run_program({(abs / "oracle").string()}, abs, abs / "run.out", abs / "run.err",
                           input);
    r.out = read_file(abs / "run.out");
    r.log += read_file(abs / "run.err");
  }
  return r;
}

FortranRun run_fortran(std::string_view source, const FortranFiles& files) {
  TempDir dir("gfortran");
  return run_fortran_in(dir.path(), source, files);
}

std::string fortran_output(std::string_view program_body, std::string_view out_file) {
  TempDir dir("fortran");
  FortranRun r = run_fortran_in(
      dir.path(), "program oracle\n" + std::string(program_body) + "\nend program oracle\n");
  EXPECT_TRUE(r.compiled && r.status == 0) << r.log;
  // The file is read before the temporary folder is removed with dir.
  return read_file(dir / out_file);
}

std::string fortran_string(std::string_view s) {
  std::string q = "\"";
  for (char c : s) {
    // A double quote is doubled: a"b becomes "a""b".
    if (c == '"') q.push_back('"');
    q.push_back(c);
  }
  q.push_back('"');
  return q;
}

}  // namespace orven::test
