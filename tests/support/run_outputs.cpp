/*
 * Runs one input in a memory-backed folder and collects its output files with the stamp lines
 * stripped, so two runs can be compared file by file and by status.
 */
#include "tests/support/run_outputs.h"

#include <filesystem>
#include <sstream>

#include "tests/support/run_fixture.h"
#include "tests/support/temp_dir.h"

namespace orven::test {

namespace {

std::string unstamped(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!is_date_stamp_line(line)) out += line + "\n";
  return out;
}

}  // namespace

RunOutputs run_outputs(const std::string& input) {
  RunFixture run("outputs", TempDir::Where::memory);
  run.write_input(input);
  run.write_names();
  RunOutputs o;
  o.status = run.run();
  for (const auto& e : fs::directory_iterator(run.dir())) {
    const std::string name = e.path().filename().string();
    if (name == "Names.dat" || name == run.name(LINE_INPUT)) continue;
    o.files[name] = unstamped(read_file(e.path()));
  }
  return o;
}

std::string output_differences(const RunOutputs& a, const RunOutputs& b) {
  std::string out;
  for (const auto& [name, text] : a.files) {
    const auto other = b.files.find(name);
    // Names come in map order. For example, if a has x and y, and b has a changed y and a z, the
    // result is " x y z".
    if (other == b.files.end() || other->second != text) out += " " + name;
  }
  for (const auto& [name, text] : b.files)
    if (!a.files.count(name)) out += " " + name;
  if (a.status != b.status) out += " status";
  return out;
}

}  // namespace orven::test
