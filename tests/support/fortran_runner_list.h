#pragma once
// Compiles and runs a small Fortran program with gfortran, the reference
// the record-layer tests compare against. Programs run in a directory of the
// test's choosing, so they read and write files there.

#include <filesystem>
#include <string>

namespace orven::test {

// The gfortran the build found (ORVEN_GFORTRAN), or "" when there is none.
std::string gfortran_program();

struct FortranResult {
  bool ok = false;          // compiled, ran and exited with status 0
  std::string output;       // the program's standard output
  std::string diagnostics;  // the compiler's or the program's messages on failure
};

// Writes `source` to dir/name.f90, compiles it there and runs the program
// with dir as its working directory. No shell is involved.
FortranResult run_fortran(const std::filesystem::path& dir, const std::string& source,
                          const std::string& name = "prog");

}  // namespace orven::test
