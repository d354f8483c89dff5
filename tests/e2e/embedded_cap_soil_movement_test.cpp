// An embedded cap as a short pile (cap side model 1) in moving soil: its
// springs see the soil movement at its own nodes, never what the pile group
// solved before it left. The first of three groups is battered 30 degrees,
// so that its movement in pile axes is 13 % smaller than the others'; putting
// it last instead of first changes which group is solved last before every
// cap evaluation, and must not change the cap's solution. (A cap that read
// the last group's movement moves 4 % less along Y with the battered group
// last.) The iterations themselves may differ at the rounding of the sum over
// the groups, which the central differences of the tangent magnify, so the
// two solutions agree to their tolerance, not to the last digit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

const std::filesystem::path FIXTURE =
    std::filesystem::path(ORVEN_SOURCE_DIR) / "tests" / "e2e" / "sequence" / "embedded_cap_soil_movement.dat";

std::string read_fixture() {
  std::ifstream in(FIXTURE, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The input with the three records of the first pile group moved behind
// those of the third.
std::string first_group_last(const std::string& input) {
  std::vector<std::string> lines = lines_of(input);
  const auto at = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.rfind("* SECTION 6 *", 0) == 0; });
  EXPECT_NE(at, lines.end());
  EXPECT_EQ(at[1].substr(0, 1), "3");
  std::rotate(at + 2, at + 5, at + 11);
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// The values of a table: every blank-separated item that reads whole as a
// number.
std::vector<double> numbers_of_text(const std::string& text) {
  std::vector<double> v;
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    char* end = nullptr;
    const double x = std::strtod(item.c_str(), &end);
    if (end != item.c_str() && *end == '\0') v.push_back(x);
  }
  return v;
}

// The cap's table: from its heading to the count of global iterations.
std::string table_l(const std::string& report) {
  const auto from = report.find("* TABLE L *");
  const auto to = report.find("NUMBER OF GLOBAL ITERATIONS", from);
  EXPECT_NE(from, std::string::npos);
  EXPECT_NE(to, std::string::npos);
  return report.substr(from, to - from);
}

TEST(EmbeddedCapInMovingSoil, TheCapDoesNotDependOnThePileSolvedBeforeIt) {
  const std::string input = read_fixture();
  ASSERT_FALSE(input.empty()) << FIXTURE;
  const RunResult first = run_input(input, "cap-movement-first");
  const RunResult last = run_input(first_group_last(input), "cap-movement-last");
  ASSERT_EQ(first.status, 0) << first.run_log;
  ASSERT_EQ(last.status, 0) << last.run_log;
  EXPECT_NE(first.status_file.find("    1 ANALYSIS COMPLETED"), std::string::npos) << first.status_file;
  EXPECT_EQ(first.status_file, last.status_file);

  const std::vector<double> a = numbers_of_text(table_l(first.report));
  const std::vector<double> b = numbers_of_text(table_l(last.report));
  ASSERT_EQ(a.size(), 12u);  // the load and the displacement at the origin
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    EXPECT_NEAR(a[i], b[i], 1e-4 * std::fabs(a[i]) + 1e-9) << "value " << i;
}

}  // namespace
}  // namespace orven::e2e
