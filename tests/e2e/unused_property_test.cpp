// A pile property that no pile group uses is echoed and solved for nothing:
// its LENGTH is not checked, and the run gives the results of the same
// model without it. The same LENGTH on the property that the pile uses
// ends the run at its record.

#include <gtest/gtest.h>

#include <string>

#include "core/status_codes.h"
#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

// The model's input with the record 2 (INC, LENGTH, PILE TYPE) of pile
// property t given this LENGTH.
std::string with_length(const Model& m, int t, const std::string& length) {
  std::string input = input_text(m);
  const std::string record = "\n" + std::to_string(m.increments) + " 1000 1\n";
  auto at = input.find("* SECTION 7 *");
  for (int k = 1; k <= t; ++k) at = input.find(record, at + 1);
  EXPECT_NE(at, std::string::npos);
  return input.replace(at, record.size(), "\n" + std::to_string(m.increments) + " " + length + " 1\n");
}

Model single_pile(int properties) {
  Model m;
  m.properties = properties;
  m.piles = {Pile{}};
  Load push;
  push.hy = 1.0e4;
  m.cases = {Case{"a head force", {push}}};
  return m;
}

TEST(E2eUnusedProperty, ItsLengthIsNotCheckedAndChangesNothing) {
  const RunResult& alone = run_once("one-property", [] { return single_pile(1); });
  ASSERT_EQ(alone.status, 0) << alone.run_log;
  // (A length beyond 1.0E+30 is refused at its record whether a group uses
  // it or not, as every real item.)
  for (const char* length : {"0.0", "-600.0", "1.0E-300"}) {
    SCOPED_TRACE(length);
    const RunResult r = run_input(with_length(single_pile(2), 2, length), "unused-property");
    ASSERT_EQ(r.status, 0) << r.run_log;
    EXPECT_EQ(r.run_log.find("WARNING"), std::string::npos) << r.run_log;
    ASSERT_EQ(r.solutions.size(), alone.solutions.size());
    EXPECT_EQ(r.solutions[0].disp, alone.solutions[0].disp);
    EXPECT_EQ(r.solutions[0].piles.at(0).rows, alone.solutions[0].piles.at(0).rows);
    EXPECT_EQ(r.status_file, alone.status_file);

    // The same length on the property of the pile: refused at its record.
    const RunResult used = run_input(with_length(single_pile(2), 1, length), "used-property");
    EXPECT_EQ(used.status, STATUS_INPUT_BAD_VALUE);
    EXPECT_NE(used.run_log.find("SECTION 7 (PILE PROPERTIES), RECORD "), std::string::npos) << used.run_log;
    EXPECT_NE(used.run_log.find("PILE PROPERTY 1 LENGTH"), std::string::npos) << used.run_log;
  }
}

}  // namespace
}  // namespace orven::e2e
