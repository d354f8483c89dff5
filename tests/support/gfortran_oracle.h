#pragma once
// gfortran as the reference for record layouts and free-format reads: a
// test writes a small Fortran program, runs it and compares its output with
// the record layer's. Programs are run without a shell: no name or text of
// a test is ever parsed as a command.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orven::test {

// True when the gfortran found at configure time (ORVEN_GFORTRAN) can run.
bool gfortran_available();

// Runs args[0] (searched on PATH when it holds no slash) with the other
// arguments, in dir, its standard input from stdin_file (none when empty),
// its standard output into out and its standard error into err; killed
// after two minutes. Returns its exit status (-1 when it did not exit).
int run_program(const std::vector<std::string>& args, const std::filesystem::path& dir,
                const std::filesystem::path& out, const std::filesystem::path& err,
                const std::filesystem::path& stdin_file = {});

struct FortranRun {
  bool compiled = false;  // false: the compiler refused the program (see log)
  int status = -1;        // the program's exit status (-1: killed or not run)
  std::string out;        // what the program wrote to standard output
  std::string log;        // compiler messages and the program's standard error
};

using FortranFiles = std::vector<std::pair<std::string, std::string>>;

// Compiles the free-form source in a fresh temporary folder, writes the
// given files there (name, content), runs the program with that folder as
// its working directory and returns what it wrote. The folder is removed
// afterwards.
FortranRun run_fortran(std::string_view source, const FortranFiles& files = {});

// The same in the caller's folder dir, which keeps the program and all it
// wrote (oracle.f90, oracle, compile.*, run.*); the program reads its
// standard input from the file stdin_name of dir when one is named.
FortranRun run_fortran_in(const std::filesystem::path& dir, std::string_view source,
                          const FortranFiles& files = {}, std::string_view stdin_name = {});

// Runs the statements of program_body as a main program and returns the
// file out_file that it writes; "" and a failed EXPECT when gfortran fails.
std::string fortran_output(std::string_view program_body, std::string_view out_file = "fort.out");

// A Fortran character literal holding the bytes of s ("..." with doubled
// quotes).
std::string fortran_string(std::string_view s);

}  // namespace orven::test

// Skips the current test when gfortran is missing.
#define ORVEN_REQUIRE_GFORTRAN()                                  \
  do {                                                            \
    if (!::orven::test::gfortran_available())                     \
      GTEST_SKIP() << "gfortran not available: no oracle to compare"; \
  } while (0)
