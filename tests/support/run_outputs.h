#pragma once
// Every output of one run of an input, for tests that run one input in two
// ways (a test-only switch set one way, then the other) and compare the two
// runs byte for byte.

#include <map>
#include <string>

namespace orven::test {

struct RunOutputs {
  int status = -1;
  // Every file the run leaves in its folder but the input and "Names.dat",
  // by name, without the stamp's date and time line.
  std::map<std::string, std::string> files;
};

// Runs the input in a fresh folder (in memory where the machine has one).
RunOutputs run_outputs(const std::string& input);

// The names of the files that differ or that one run has and the other has
// not, and " status" when the statuses differ; empty when the runs are the
// same.
std::string output_differences(const RunOutputs& a, const RunOutputs& b);

}  // namespace orven::test
