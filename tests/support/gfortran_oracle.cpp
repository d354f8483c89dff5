#include "tests/support/gfortran_oracle.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orven::test {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void spit(const fs::path& p, std::string_view s) {
  std::ofstream f(p, std::ios::binary);
  f.write(s.data(), static_cast<std::streamsize>(s.size()));
}

// Runs argv[0] with the arguments, in dir, standard output to out and
// standard error to err; returns the exit status (-1 when it did not exit).
int run(const std::vector<std::string>& args, const fs::path& dir, const fs::path& out,
        const fs::path& err) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || e < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
    ::dup2(o, 1);
    ::dup2(e, 2);
    ::alarm(120);  // survives the exec: a hung program is killed
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool gfortran_available() {
  static const bool ok = [] {
    std::string path = ORVEN_GFORTRAN;
    return !path.empty() && ::access(path.c_str(), X_OK) == 0;
  }();
  return ok;
}

FortranRun run_fortran(std::string_view source,
                       const std::vector<std::pair<std::string, std::string>>& files) {
  FortranRun r;
  std::string tmpl = (fs::temp_directory_path() / "orven-gfortran-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) {
    r.log = "cannot make a temporary directory";
    return r;
  }
  fs::path dir = tmpl;
  spit(dir / "oracle.f90", source);
  for (const auto& [name, content] : files) spit(dir / name, content);
  int cs = run({ORVEN_GFORTRAN, "-ffree-line-length-none", "-O0", "-o", (dir / "oracle").string(),
                (dir / "oracle.f90").string()},
               dir, dir / "compile.out", dir / "compile.err");
  r.log = slurp(dir / "compile.out") + slurp(dir / "compile.err");
  if (cs == 0) {
    r.compiled = true;
    r.status = run({(dir / "oracle").string()}, dir, dir / "run.out", dir / "run.err");
    r.out = slurp(dir / "run.out");
    r.log += slurp(dir / "run.err");
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return r;
}

std::string fortran_string(std::string_view s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q.push_back('"');
    q.push_back(c);
  }
  q.push_back('"');
  return q;
}

}  // namespace orven::test
