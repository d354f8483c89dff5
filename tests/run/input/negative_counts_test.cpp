// A count of records written as a negative number behaves as 0: a whole run
// of an input with one count at -1 writes every file byte for byte as the
// same input with that count at 0. One case per count of the reader.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/run_fixture.h"

namespace orven {
namespace {

using test::RunFixture;

// A spatial input with every optional section on. {NAME} is a count; the
// records it counts stand between [NAME[ and ]NAME]. Every count is
// positive in the deck as written (COUNTS gives its value).
constexpr const char* DECK = R"(ONE PILE, EVERY SECTION
NEGATIVE COUNTS
* SECTION 1 *
1 3 0 0 1 1 1 0 1 0 1 0 1 1 1 0
* SECTION 2 *
120.0 120.0 36.0
* SECTION 3 *
{CASES} 0 0 0 0
[CASES[0 0 0 1 0 100 100
1.0E-4 1.0E-5 0.25 0.01
CASE ONE
1 0 0 0 0 0 0
2 1 1.0 0 0.0 0.0 0 0
0
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
{CONC}
[CONC[1000.0 5000.0 0.0 2000.0 0.0 0.0 0.0 0.0 0.0
]CONC]{DIST}
[DIST[0 0 1 1 1 1 1.0 1 0.5
]DIST]{LEVELS}
[LEVELS[1.0
]LEVELS]]CASES]* SECTION 4 *
{COMBS} 0 0 0 0
[COMBS[0 0 0 1 0 100 100
1.0E-4 1.0E-5 0.25 0.01
COMBINATION ONE
1.0 1.0 0
2 1 0 0.0 0.0 0 0
0
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
{MEMBERS}
[MEMBERS[1 1.5
]MEMBERS]]COMBS]* SECTION 5 *
{DSETS}
[DSETS[{DPOINTS}
[DPOINTS[0.0 10.0
400.0 10.0
]DPOINTS]]DSETS]* SECTION 6 *
{GROUPS}
[GROUPS[2 2 1 {GPY} {GLS} {GTR} {GRF} 0
0.0 0.0 1.0 1.0 1.0 1.0 1.0
0.0 0.0 0.0 0.0 90.0 0.0
]GROUPS]* SECTION 7 *
{PROPS}
[PROPS[0 {SECTS}
10 400.0 1
[SECTS[0.0 400.0 1 2.9E7 {SMC} {SMC}
]SECTS]]PROPS]* SECTION 8 *
{XSECTS}
[XSECTS[0 0 1
'PIPE'
24.0 23.0 0.0 0.0 0.0 0.0 0.0 0.0
1.12E7 36.91 2549.3 2549.3 0.0 5.71E10 1.381E7 553650.0 0.0 0
]XSECTS]* SECTION 9 *
{LAYERS}
[LAYERS[0 1
0.0 1200.0
{ROWS} {VALUES}
[ROWS[0.0361 10.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0
0.0361 14.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0
]ROWS]]LAYERS]* SECTION 10 *
{REQUESTS}
[REQUESTS[1 120.0
{DEFLS}
[DEFLS[0.1 0.5
]DEFLS]]REQUESTS]* SECTION 11 *
{PYSETS}
[PYSETS[0 {PYCURVES}
[PYCURVES[0.0
{PYPOINTS}
[PYPOINTS[0.0 0.0
1000.0 1.0
]PYPOINTS]1200.0
2
0.0 0.0
9000.0 1.0
]PYCURVES]]PYSETS]* SECTION 12 *
{LSCURVES}
[LSCURVES[0 {LSPOINTS}
[LSPOINTS[-300000.0 -1.0
0.0 0.0
300000.0 1.0
]LSPOINTS]]LSCURVES]* SECTION 13 *
{TRCURVES}
[TRCURVES[0 {TRPOINTS}
[TRPOINTS[-1.0E6 -0.1
0.0 0.0
1.0E6 0.1
]TRPOINTS]]TRCURVES]* SECTION 14 *
{MCSETS}
[MCSETS[0 {MCCURVES}
[MCCURVES[0.0
0 {MCPOINTS}
[MCPOINTS[0.0 0.0
1.0E7 0.0001
2.0E7 0.001
]MCPOINTS]]MCCURVES]]MCSETS]* SECTION 15 *
{RFSETS}
[RFSETS[0 {RFPOINTS}
[RFPOINTS[0.0 0.8 1.0
400.0 1.0 1.0
]RFPOINTS]]RFSETS]* SECTION 16 *
{MOVES}
[MOVES[0.0 0.5 0.0
120.0 0.0 0.0
]MOVES]* SECTION 17 *
10 1 1
{EXPORTS}
[EXPORTS[0.1
0.5
]EXPORTS]{SECOND}
[SECOND[7.0
]SECOND])";

// The value of every {NAME} of the deck: the counts, and the references
// that name what they count (a group's p-y set, load-settlement and
// torque-rotation curves and reduction-factor set, a section's
// moment-curvature sets).
const std::map<std::string, int> VALUES = {
    {"CASES", 1},    {"CONC", 1},     {"DIST", 1},     {"LEVELS", 1},   {"COMBS", 1},
    {"MEMBERS", 1},  {"DSETS", 1},    {"DPOINTS", 2},  {"GROUPS", 1},   {"PROPS", 1},
    {"SECTS", 1},    {"XSECTS", 1},   {"LAYERS", 1},   {"ROWS", 2},     {"VALUES", 9},
    {"REQUESTS", 1}, {"DEFLS", 2},    {"PYSETS", 1},   {"PYCURVES", 2}, {"PYPOINTS", 2},
    {"LSCURVES", 1}, {"LSPOINTS", 3}, {"TRCURVES", 1}, {"TRPOINTS", 3}, {"MCSETS", 1},
    {"MCCURVES", 1}, {"MCPOINTS", 3}, {"RFSETS", 1},   {"RFPOINTS", 2}, {"MOVES", 2},
    {"EXPORTS", 2},  {"SECOND", 1},   {"GPY", 1},      {"GLS", 1},      {"GTR", 1},
    {"GRF", 1},      {"SMC", 1}};

// One case: the count at 0 and at -1, with what refers to the records it
// counts left out in both runs, so that the run gets past the place where
// the count is used.
struct Case {
  std::string count;
  std::map<std::string, int> with;
};
const std::vector<Case> CASES = {
    {"CASES", {{"COMBS", 0}}},     {"CONC", {}},     {"DIST", {}},
    {"LEVELS", {}},                {"COMBS", {}},    {"MEMBERS", {}},
    {"DSETS", {{"DIST", 0}}},      {"DPOINTS", {}},  {"GROUPS", {{"DIST", 0}}},
    {"PROPS", {{"GROUPS", 0}, {"DIST", 0}}},         {"SECTS", {}},
    {"XSECTS", {}},                {"LAYERS", {}},   {"ROWS", {}},
    {"VALUES", {}},                {"REQUESTS", {}}, {"DEFLS", {}},
    {"PYSETS", {{"GPY", 0}}},      {"PYCURVES", {}}, {"PYPOINTS", {}},
    {"LSCURVES", {{"GLS", 0}}},    {"LSPOINTS", {}}, {"TRCURVES", {{"GTR", 0}}},
    {"TRPOINTS", {}},              {"MCSETS", {{"SMC", 0}}},                    {"MCCURVES", {}},
    {"MCPOINTS", {}},              {"RFSETS", {{"GRF", 0}}},                    {"RFPOINTS", {}},
    {"MOVES", {}},                 {"EXPORTS", {}},  {"SECOND", {}}};

// The deck with the values of `set` in place of those of VALUES; the
// records of a count of 0 or less are left out (values per row count the
// values of records that stay).
std::string deck_with(const std::map<std::string, int>& set) {
  std::string s = DECK;
  for (const auto& [name, dflt] : VALUES) {
    const auto it = set.find(name);
    const int value = it == set.end() ? dflt : it->second;
    const std::string open = "[" + name + "[", close = "]" + name + "]";
    const auto a = s.find(open), b = s.find(close);
    if (a != std::string::npos && b != std::string::npos) {
      if (value > 0)
        s.erase(b, close.size()), s.erase(a, open.size());
      else
        s.erase(a, b + close.size() - a);
    }
    const std::string key = "{" + name + "}";
    for (auto at = s.find(key); at != std::string::npos; at = s.find(key))
      s.replace(at, key.size(), std::to_string(value));
  }
  return s;
}

// Every file of the run, the date and time line of the stamp left out.
std::map<std::string, std::string> run_files(const std::string& input, int& status) {
  RunFixture run("negcount", test::TempDir::Where::memory);
  run.write_names();
  run.write_input(input);
  status = run.run();
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(run.dir())) {
    if (e.path().filename() == run.name(test::LINE_INPUT)) continue;
    std::string text = run.read_file(e.path().filename().string());
    std::string kept;
    for (const std::string& line : test::records(text))
      if (line.find("Date:  ") == std::string::npos) kept += line + "\n";
    files[e.path().filename().string()] = kept;
  }
  return files;
}

TEST(NegativeCounts, BehaveAsZeroInEveryFileOfTheRun) {
  int status = -1;
  run_files(deck_with({}), status);
  ASSERT_EQ(status, 0) << "the deck as written runs";
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.count);
    std::map<std::string, int> set = c.with;
    int zero_status = -1, negative_status = -1;
    set[c.count] = 0;
    const auto zero = run_files(deck_with(set), zero_status);
    set[c.count] = -1;
    const auto negative = run_files(deck_with(set), negative_status);
    EXPECT_EQ(negative_status, zero_status);
    EXPECT_EQ(negative.size(), zero.size());
    for (const auto& [file, text] : zero) {
      const auto other = negative.find(file);
      if (other == negative.end()) {
        ADD_FAILURE() << file << " missing";
        continue;
      }
      EXPECT_TRUE(other->second == text) << file << " differs";
    }
  }
}

// The smallest input of either analysis type, with no pile groups: a count
// of -1 groups runs as 0 does (it once made the echo address the embedded
// cap's row 0).
TEST(NegativeCounts, NoPileGroupsInEitherAnalysisType) {
  for (const char* type : {"1 2 ", "1 3 "}) {
    SCOPED_TRACE(type);
    std::string zero = test::minimal_input();
    zero.replace(zero.find("1 3 "), 4, type);
    std::string negative = zero;
    const std::string groups = "PILE GROUPS\n0\n";
    negative.replace(negative.find(groups), groups.size(), "PILE GROUPS\n-1\n");
    int zero_status = -1, negative_status = -1;
    const auto a = run_files(zero, zero_status), b = run_files(negative, negative_status);
    EXPECT_EQ(zero_status, 0);
    EXPECT_EQ(negative_status, 0);
    EXPECT_TRUE(a == b);
  }
}

}  // namespace
}  // namespace orven
