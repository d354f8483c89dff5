/*
 * Compares output with a golden file, or rewrites the file when an update is requested and CI does
 * not forbid it. The comparison goes line by line first, so a failure names the first differing
 * line. It then checks the line counts, then the whole bytes, which catches line-end differences.
 */
#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "tests/support/temp_dir.h"

namespace orven::test {

namespace {

bool under_ci() {
  const char* ci = std::getenv("CI");
  // Any non-empty value other than false and 0 counts, e.g. true or 1.
  return ci != nullptr && *ci != '\0' && std::strcmp(ci, "false") != 0 && std::strcmp(ci, "0") != 0;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

}  // namespace

bool golden_update_requested() {
  const char* u = std::getenv("ORVEN_UPDATE_GOLDEN");
  return u != nullptr && std::strcmp(u, "1") == 0;
}

void expect_golden(const std::string& text, const std::filesystem::path& golden) {
  const std::string name = golden.filename().string();
  if (golden_update_requested()) {
    // A refused rewrite adds a nonfatal failure and falls through to the comparison.
    if (under_ci()) {
      ADD_FAILURE() << "ORVEN_UPDATE_GOLDEN=1 under CI: golden files are never rewritten there ("
                    << golden << " is compared instead)";
    } else {
      write_file(golden, text);
      std::fprintf(stderr, "rewrote golden file %s\n", golden.string().c_str());
      return;
    }
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << golden << " is missing";
  const std::string want_text = read_file(golden);
  const auto want = lines(want_text);
  const auto have = lines(text);
  for (std::size_t i = 0; i < std::min(want.size(), have.size()); ++i)
    ASSERT_EQ(have[i], want[i]) << name << " line " << i + 1;
  ASSERT_EQ(have.size(), want.size()) << name << ": number of lines";
  EXPECT_EQ(text, want_text) << name << ": the line ends differ";
}

}  // namespace orven::test
