/*
 * Renders each heading record with gfortran and counts how often its lines stand in a run's
 * report, summary and compact results. One program writes every record followed by a line @@, so
 * the output splits into one block per record. Each block is counted as a run of consecutive whole
 * lines in each file and checked against the record's expected count.
 */
#include "tests/support/heading_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/support/gfortran_oracle.h"

namespace orven::test {

namespace {

// Every start position counts, so overlapping occurrences count separately; an empty block matches
// file.size()+1 times.
int count(const std::vector<std::string>& file, const std::vector<std::string>& block) {
  int n = 0;
  for (std::size_t i = 0; i + block.size() <= file.size(); ++i)
    if (std::equal(block.begin(), block.end(), file.begin() + static_cast<std::ptrdiff_t>(i))) ++n;
  return n;
}

// A negative want, used as -1, asks for at least one occurrence.
void expect_count(int got, int want, const std::string& what) {
  if (want < 0)
    EXPECT_GE(got, 1) << what;
  else
    EXPECT_EQ(got, want) << what;
}

}  // namespace

void expect_heading_records(const std::vector<HeadingRecord>& records, const std::vector<std::string>& report,
                            const std::vector<std::string>& summary, const std::vector<std::string>& compact) {
  std::string program = "program p\n";
  for (const HeadingRecord& r : records) {
    std::string items;
    // Texts come first as quoted literals, then the number; a negative number is left out.
    for (const std::string& t : r.texts) items += (items.empty() ? " " : ", ") + fortran_string(t);
    if (r.number >= 0) items += (items.empty() ? " " : ", ") + std::to_string(r.number);
    program += "write(*," + fortran_string(r.layout) + ")" + items + "\n";
    program += "write(*,'(A)') '@@'\n";
  }
  program += "end program\n";
  const FortranRun f = run_fortran(program);
  ASSERT_TRUE(f.compiled) << f.log;
  std::vector<std::vector<std::string>> blocks(1);
  std::istringstream out(f.out);
  for (std::string l; std::getline(out, l);) {
    if (l == "@@")
      blocks.emplace_back();
    else
      blocks.back().push_back(l);
  }
  // The final @@ leaves one block more than records, the last one empty.
  ASSERT_EQ(blocks.size(), records.size() + 1);
  for (std::size_t n = 0; n < records.size(); ++n) {
    const HeadingRecord& r = records[n];
    std::vector<std::string> b = blocks[n];
    if (r.copied)
      for (std::string& l : b) {
        const std::size_t end = l.find_last_not_of(' ');
        // Copied lines are cut after their last non-blank and given one blank: "AB   " becomes "AB
        // ", and an all-blank line becomes two blanks.
        l = (end == std::string::npos ? std::string(" ") : l.substr(0, end + 1)) + " ";
      }
    const std::string what = std::to_string(n) + " " + r.layout;
    expect_count(count(report, b), r.in_report, "report: " + what);
    expect_count(count(summary, b), r.in_summary, "summary: " + what);
    expect_count(count(compact, b), r.in_compact, "compact: " + what);
  }
}

}  // namespace orven::test
