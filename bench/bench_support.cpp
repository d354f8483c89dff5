#include "bench/bench_support.h"

#include <fstream>

namespace orven::bench {

void write_names(const std::filesystem::path& dir, const std::string& input) {
  // Control-file lines 6 to 25.
  static const char* const SUFFIXES[20] = {".out", ".sum", ".plt", ".log", ".sta", ".res", ".prg",
                                           ".axl", ".s11", ".s12", ".s13", ".stp", ".eqv", ".stm",
                                           ".wrn", ".itr", ".axm", ".crv", ".stt", ".s30"};
  std::string text = "1.0.0       \n\n\n\n" + input + "\n";
  for (const char* s : SUFFIXES) text += std::string("run") + s + "\n";
  // Binary mode keeps each line ending a bare newline, and trunc replaces any Names.dat already in
  // the folder.
  std::ofstream(dir / "Names.dat", std::ios::binary | std::ios::trunc) << text;
}

}  // namespace orven::bench
