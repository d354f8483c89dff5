#pragma once
// Readers of the result files of a whole run, for the run tests of the
// spatial and the planar solutions: the solutions and envelopes of the
// compact results file, the group extremes tables of the summary, and the
// comparison of a result section with its golden file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/golden.h"
#include "tests/support/temp_dir.h"

namespace orven::test::results {

namespace fs = std::filesystem;

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The numbers of a line, blank-separated.
inline std::vector<double> numbers_in(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  std::string item;
  while (in >> item) v.push_back(std::strtod(item.c_str(), nullptr));
  return v;
}

inline bool starts(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// ---------------------------------------------------------------------------
// The compact results file, by solution.

struct PileBlock {
  std::vector<double> global, local;      // the values of the pile-top lines
  std::vector<int> flags;                 // 25 column flags
  std::vector<std::vector<double>> rows;  // depth, then the flagged columns
  // Column c (1-based) of row r; a column that is not flagged fails the
  // test rather than read its neighbour.
  double at(int r, int c) const {
    EXPECT_GT(flags.at(c - 1), 0) << "column " << c << " is not in the compact results";
    int k = 1;
    for (int i = 1; i < c; ++i) k += flags[i - 1];
    return rows.at(r).at(k);
  }
};

struct Solution {
  std::string name;
  std::vector<double> load, disp;
  std::vector<PileBlock> piles;
};

inline std::vector<Solution> compact_solutions(const std::string& text) {
  std::vector<Solution> out;
  const auto lines = lines_of(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (starts(l, "LOAD CASE :") || starts(l, "LOAD COMB. :") || starts(l, "LOAD CASE ENV :") ||
        starts(l, "LOAD COMB. ENV :")) {
      out.emplace_back();
      out.back().name = l;
    } else if (out.empty()) {
      continue;
    } else if (l == "* EQUIVALENT CONC. LOAD AT ORIGIN *") {
      out.back().load = numbers_in(lines.at(++i));
    } else if (l == "* DISPLACEMENT OF PILE CAP AT ORIGIN *") {
      out.back().disp = numbers_in(lines.at(++i));
    } else if (starts(l, "* PILE GROUP *")) {
      PileBlock b;
      b.global = numbers_in(lines.at(i + 2));
      b.local = numbers_in(lines.at(i + 4));
      for (double f : numbers_in(lines.at(i + 6))) b.flags.push_back(static_cast<int>(f));
      b.flags.erase(b.flags.begin());  // the count 25
      i += 7;
      while (i < lines.size() && starts(lines[i], "      ")) b.rows.push_back(numbers_in(lines[i++]));
      --i;
      out.back().piles.push_back(b);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// The group extremes tables of the summary, by solution.

struct SummaryExtremes {
  std::string name;
  // The pile-top tables in their order (spatial (1,1), (1,2), (2,1), (2,2),
  // (2,3); planar the first four): the rows of the groups.
  std::vector<std::vector<double>> top[5];
  std::vector<std::vector<double>> lo, lo_depth, hi, hi_depth;  // along-pile, per group
};

inline std::vector<SummaryExtremes> summary_extremes(const std::string& text) {
  std::vector<SummaryExtremes> out;
  const auto lines = lines_of(text);
  int table = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (starts(l, "     LOAD CASE :") || starts(l, "     LOAD COMB. :") ||
        starts(l, "     LOAD CASE ENV :") || starts(l, "     LOAD COMB. ENV :")) {
      out.emplace_back();
      out.back().name = l.substr(5);
      table = -1;
      continue;
    }
    if (out.empty()) continue;
    SummaryExtremes& s = out.back();
    const std::size_t text_at = l.find_first_not_of(' ');
    if (text_at != std::string::npos && text_at >= 5 && l.compare(text_at, 10, "PILE GROUP") == 0) {
      ++table;
      i += 2;
      for (; i < lines.size() && !lines[i].empty(); ++i) s.top[table].push_back(numbers_in(lines[i]));
    } else if (l == "       * MINIMUM VALUES AND LOCATIONS *" ||
               l == "       * MAXIMUM VALUES AND LOCATIONS *") {
      const bool minimum = l[9] == 'M' && l[10] == 'I';
      i += 6;
      for (; i + 1 < lines.size() && !lines[i].empty(); i += 2) {
        (minimum ? s.lo : s.hi).push_back(numbers_in(lines[i]));
        (minimum ? s.lo_depth : s.hi_depth).push_back(numbers_in(lines[i + 1].substr(10)));
      }
    }
  }
  return out;
}

inline void expect_same(const std::vector<double>& got, const std::vector<double>& want,
                        const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << what << " [" << i << "]";
}

// Element-wise minimum and maximum of two vectors of the same size.
inline std::vector<double> lower(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> r(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) r[i] = std::min(a[i], b[i]);
  return r;
}
inline std::vector<double> upper(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> r(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) r[i] = std::max(a[i], b[i]);
  return r;
}

// Printed with five significant digits (four between 0.1 and 1), after a
// pass through the scratch file's text.
inline bool near5(double printed, double value) {
  return std::fabs(printed - value) <= 5.0e-4 * std::fabs(value) + 1.0e-40;
}

// A result section against its golden file in folder (see golden.h).
inline void compare_with_golden(const std::string& got, const fs::path& folder, const char* name) {
  expect_golden(got, folder / name);
}

// From the banner of the results on: the echo before it and its date stamp
// belong to other tests.
inline std::string results_part(const std::string& text) {
  const std::size_t at = text.find("                 *****     COMPUTATION RESULTS     *****");
  return at == std::string::npos ? text : text.substr(at);
}

}  // namespace orven::test::results
