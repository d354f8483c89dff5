/*
 * Builds a Fortran program with one write statement per record and has gfortran run it, so the
 * reference text comes from the compiler's own formatting. out adds a formatted write with its
 * layout quoted, list adds a list-directed one, and render wraps them in a main program.
 * expect_records splits both texts at line feeds and compares record by record.
 */
#include "tests/support/fortran_records.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/gfortran_oracle.h"

namespace orven::test {

namespace {

std::string literal(const FortranRecords::Item& item) {
  if (const int* i = std::get_if<int>(&item)) return std::to_string(*i);
  char buf[40];
  // %.17e keeps enough digits to round-trip a double, and D makes the literal double precision:
  // 0.5 becomes (5.00000000000000000D-01).
  std::snprintf(buf, sizeof buf, "%.17e", std::get<double>(item));
  std::string s = buf;
  s[s.find('e')] = 'D';
  return "(" + s + ")";
}

std::string item_list(const std::vector<FortranRecords::Item>& items) {
  std::string s;
  // Every item gets a leading ", ", which callers strip with substr(2).
  for (const auto& item : items) s += ", " + literal(item);
  return s;
}

}  // namespace

void FortranRecords::out(const std::string& layout, const std::vector<Item>& items) {
  program_ += "write(*," + fortran_string(layout) + ")" +
              (items.empty() ? "" : " " + item_list(items).substr(2)) + "\n";
}

void FortranRecords::list(const std::vector<Item>& items) {
  program_ += "write(*,*)" + (items.empty() ? "" : " " + item_list(items).substr(2)) + "\n";
}

std::string FortranRecords::render() const {
  const FortranRun r = run_fortran("program records\n" + program_ + "end program records\n");
  EXPECT_TRUE(r.compiled && r.status == 0) << r.log;
  return r.out;
}

void expect_records(const std::string& actual, const std::string& expected, const std::string& what) {
  auto records = [](const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // A last line without a line feed still counts; a trailing line feed adds no empty record.
    while (at < text.size()) {
      const std::size_t lf = text.find('\n', at);
      out.push_back(text.substr(at, lf == std::string::npos ? std::string::npos : lf - at));
      at = lf == std::string::npos ? text.size() : lf + 1;
    }
    return out;
  };
  const auto have = records(actual), want = records(expected);
  ASSERT_FALSE(want.empty()) << what << ": no records to compare with";
  // Being ASSERTs, these stop at the first differing record.
  ASSERT_GE(have.size(), want.size()) << what << ": fewer records than expected";
  for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(have[i], want[i]) << what << ", record " << i + 1;
}

}  // namespace orven::test
