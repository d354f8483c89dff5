#include "tests/support/run_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/entry.h"

namespace orven::test {

namespace {

const char* const DEFAULT_SUFFIXES[21] = {
    ".dat", ".out", ".sum", ".plt", ".log", ".sta", ".res", ".prg", ".axl", ".s11", ".s12",
    ".s13", ".stp", ".eqv", ".stm", ".wrn", ".itr", ".axm", ".crv", ".stt", ".s30"};

fs::path fresh_dir(std::string_view tag) {
  static std::atomic<int> counter{0};
  fs::path d = fs::temp_directory_path() /
               ("orven-" + std::string(tag) + "-" + std::to_string(::getpid()) + "-" +
                std::to_string(counter++));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace

RunFixture::RunFixture(std::string_view tag) : dir_(fresh_dir(tag)) {
  for (int i = 0; i < 21; ++i) names_[i] = "run" + std::string(DEFAULT_SUFFIXES[i]);
}

RunFixture::~RunFixture() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

fs::path RunFixture::resolve(std::string_view file) const {
  fs::path p(file);
  return p.is_absolute() ? p : dir_ / p;
}

void RunFixture::write_names() const {
  std::string text = version + "\n";
  for (const auto& l : unused_lines) text += l + "\n";
  for (const auto& n : names_) text += n + "\n";
  write_file("Names.dat", text);
}

void RunFixture::write_file(std::string_view file, std::string_view content) const {
  std::ofstream f(resolve(file), std::ios::binary | std::ios::trunc);
  f << content;
}

std::string RunFixture::read_file(std::string_view file) const { return slurp(resolve(file)); }

bool RunFixture::exists(std::string_view file) const { return fs::exists(resolve(file)); }

int RunFixture::run() const {
  fs::path saved = fs::current_path();
  fs::current_path(dir_);
  int status = RARAZU(0);
  fs::current_path(saved);
  return status;
}

std::string minimal_input() {
  return "MINIMAL RUN\n"
         "SECOND TITLE LINE\n"
         "CONTROL ITEMS\n"
         "1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
         "PILE CAP\n"
         "10.0 10.0 2.0\n"
         "LOAD CASES\n"
         "0 0 0 0 0\n"
         "LOAD COMBINATIONS\n"
         "0 0 0 0 0\n"
         "DISTRIBUTED LOAD SETS\n"
         "0\n"
         "PILE GROUPS\n"
         "0\n"
         "PILE PROPERTIES\n"
         "0\n"
         "CROSS SECTIONS\n"
         "0\n"
         "SOIL LAYERS\n"
         "0\n";
}

std::vector<std::string> records(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  return out;
}

std::string fortran_output(std::string_view program_body, std::string_view out_file) {
  fs::path d = fresh_dir("fortran");
  std::string src = "program oracle\n" + std::string(program_body) + "\nend program oracle\n";
  { std::ofstream(d / "oracle.f90") << src; }
  std::string cmd = "cd '" + d.string() + "' && '" ORVEN_GFORTRAN
                    "' -ffree-line-length-none -o oracle oracle.f90 >build.txt 2>&1 && ./oracle >run.txt 2>&1";
  int rc = std::system(cmd.c_str());
  EXPECT_EQ(rc, 0) << slurp(d / "build.txt") << slurp(d / "run.txt");
  std::string out = slurp(d / fs::path(out_file));
  fs::remove_all(d);
  return out;
}

}  // namespace orven::test
