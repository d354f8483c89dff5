#pragma once
// Heading records of the result files as gfortran writes their layouts, and
// how many times each stands, as whole lines, in a run's report, summary and
// compact results.

#include <string>
#include <vector>

namespace orven::test {

// A record layout with its texts (and an integer after them when number is
// not negative) and its expected counts in the three files: a count of -1
// means at least once.
struct HeadingRecord {
  const char* layout;
  std::vector<std::string> texts;
  int number;
  int in_report, in_summary, in_compact;
  // Copied into the summary from its scratch file at the end of the run:
  // each line up to its last non-blank and one blank.
  bool copied = false;
};

// Renders every record with gfortran and checks its counts in the lines of
// the three files.
void expect_heading_records(const std::vector<HeadingRecord>& records, const std::vector<std::string>& report,
                            const std::vector<std::string>& summary, const std::vector<std::string>& compact);

}  // namespace orven::test
