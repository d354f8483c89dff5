#pragma once
// What the benchmarks share: the control file of a run folder, as the
// runner writes it.

#include <filesystem>
#include <string>

namespace orven::bench {

// Writes dir/Names.dat: the version label, three unused lines, the input
// data file on line 5 (as given: absolute, or relative to dir) and the
// run's other 20 files in dir, named run.out, run.sum, ... as the runner
// names them.
void write_names(const std::filesystem::path& dir, const std::string& input);

}  // namespace orven::bench
