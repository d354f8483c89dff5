// The status-code table of the README against the engine's one table of
// codes and run-log texts: the same codes, and for each the records of its
// text without their leading blanks (the "* ERROR IN ANALYSIS *" record
// that opens every fault text is left out of the README's rows).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/status_codes.h"
#include "tests/support/temp_dir.h"

namespace orven {
namespace {

namespace fs = std::filesystem;

std::string trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

// The rows of the table under "## Status codes": code -> the texts between
// backticks of the second column.
std::map<int, std::vector<std::string>> readme_codes(const std::string& readme) {
  std::map<int, std::vector<std::string>> rows;
  std::istringstream in(readme);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) inside = line == "## Status codes";
    if (!inside || line.rfind("| ", 0) != 0) continue;
    const auto bar1 = line.find('|', 1), bar2 = line.find('|', bar1 + 1);
    if (bar1 == std::string::npos || bar2 == std::string::npos) continue;
    const std::string code = trimmed(std::string_view(line).substr(1, bar1 - 1));
    if (code.empty() || code.find_first_not_of("0123456789") != std::string::npos) continue;
    std::vector<std::string> texts;
    const std::string cell = line.substr(bar1 + 1, bar2 - bar1 - 1);
    for (std::size_t a = cell.find('`'); a != std::string::npos; a = cell.find('`', a + 1)) {
      const auto b = cell.find('`', a + 1);
      if (b == std::string::npos) break;
      texts.push_back(cell.substr(a + 1, b - a - 1));
      a = b;
    }
    EXPECT_FALSE(rows.count(std::stoi(code))) << "code " << code << " listed twice";
    rows[std::stoi(code)] = texts;
  }
  return rows;
}

TEST(Readme, StatusTableMatchesTheEngineTable) {
  const std::string readme = test::read_file(fs::path(ORVEN_SOURCE_DIR) / "README.md");
  ASSERT_FALSE(readme.empty());
  const auto rows = readme_codes(readme);
  ASSERT_FALSE(rows.empty());

  int in_table = 0;
  for (int code = 0; code <= 1000; ++code) {
    const StatusText* t = find_status_text(code);
    if (!t) {
      EXPECT_FALSE(rows.count(code)) << "the README lists code " << code << ", the engine has no text";
      continue;
    }
    ++in_table;
    SCOPED_TRACE("code " + std::to_string(code));
    ASSERT_TRUE(rows.count(code)) << "missing from the README";
    std::vector<std::string> want;
    for (int i = 0; i < t->count; ++i) {
      const std::string r = trimmed(t->lines[i]);
      if (i == 0 && r == "* ERROR IN ANALYSIS *") continue;
      want.push_back(r);
    }
    EXPECT_EQ(rows.at(code), want);
  }
  EXPECT_EQ(static_cast<int>(rows.size()), in_table);

  // The plate checks' own code has no text, and the README says so.
  EXPECT_EQ(find_status_text(STATUS_PLATE_DATA_CHECK), nullptr);
  EXPECT_NE(readme.find("own code 999, which has no text"), std::string::npos);
}

}  // namespace
}  // namespace orven
