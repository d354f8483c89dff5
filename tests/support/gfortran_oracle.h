#pragma once
// gfortran as the reference for record layouts and free-format reads: a
// test writes a small Fortran program, runs it and compares its output with
// the record layer's.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orven::test {

// True when the gfortran found at configure time (ORVEN_GFORTRAN) can run.
bool gfortran_available();

struct FortranRun {
  bool compiled = false;  // false: the compiler refused the program (see log)
  int status = -1;        // the program's exit status (-1: killed or not run)
  std::string out;        // what the program wrote to standard output
  std::string log;        // compiler messages and the program's standard error
};

// Compiles the free-form source in a fresh temporary directory, writes the
// given files there (name, content), runs the program with that directory
// as its working directory (killed after two minutes) and returns what it
// wrote. The directory is removed afterwards.
FortranRun run_fortran(std::string_view source,
                       const std::vector<std::pair<std::string, std::string>>& files = {});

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
