// When a golden test may rewrite its file: only with ORVEN_UPDATE_GOLDEN
// exactly "1", and never under CI, where a request to rewrite fails.

#include "tests/support/golden.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace orven::test {
namespace {

// Sets (or unsets) an environment variable for the life of the object.
class Env {
 public:
  Env(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~Env() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct Outcome {
  int fatal = 0, nonfatal = 0;
  std::string messages;
  std::string file;  // the golden file afterwards
};

// expect_golden of text against a golden file holding "kept\n", its
// failures collected instead of failing this test.
Outcome compare(const char* update, const char* ci, const std::string& text) {
  const Env u("ORVEN_UPDATE_GOLDEN", update), c("CI", ci);
  TempDir dir("golden");
  const auto golden = dir / "file.golden";
  write_file(golden, "kept\n");
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    expect_golden(text, golden);
  }
  Outcome o;
  for (int i = 0; i < results.size(); ++i) {
    const auto& r = results.GetTestPartResult(i);
    (r.fatally_failed() ? o.fatal : o.nonfatal) += r.failed() ? 1 : 0;
    o.messages += r.message();
  }
  o.file = read_file(golden);
  return o;
}

TEST(GoldenFiles, OnlyExactlyOneRewritesAndNeverUnderCi) {
  struct Case {
    const char* update;
    const char* ci;
    bool rewrites;
    bool refused;  // the request to rewrite fails the test
  } cases[] = {
      {nullptr, nullptr, false, false}, {"0", nullptr, false, false},   {"", nullptr, false, false},
      {"yes", nullptr, false, false},   {"11", nullptr, false, false},  {"1", nullptr, true, false},
      {"1", "false", true, false},      {"1", "0", true, false},        {"1", "true", false, true},
      {"1", "1", false, true},          {"0", "true", false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("ORVEN_UPDATE_GOLDEN=") + (k.update ? k.update : "(unset)") +
                 " CI=" + (k.ci ? k.ci : "(unset)"));
    // Output that differs from the file: rewritten, or a failure that
    // names the first differing line.
    Outcome o = compare(k.update, k.ci, "new\n");
    EXPECT_EQ(o.file, k.rewrites ? "new\n" : "kept\n");
    EXPECT_EQ(o.fatal, k.rewrites ? 0 : 1) << o.messages;
    EXPECT_EQ(o.nonfatal, k.refused ? 1 : 0) << o.messages;
    if (!k.rewrites) {
      EXPECT_NE(o.messages.find("file.golden line 1"), std::string::npos) << o.messages;
    }
    if (k.refused) {
      EXPECT_NE(o.messages.find("never rewritten"), std::string::npos) << o.messages;
    }
    // Output equal to the file passes, except for a refused request.
    o = compare(k.update, k.ci, "kept\n");
    EXPECT_EQ(o.file, "kept\n");
    EXPECT_EQ(o.fatal + o.nonfatal, k.refused ? 1 : 0) << o.messages;
  }
  // Line ends and the last record count too.
  const Outcome unended = compare(nullptr, nullptr, "kept");
  EXPECT_EQ(unended.fatal + unended.nonfatal, 1);
  EXPECT_EQ(compare(nullptr, nullptr, "kept\nmore\n").fatal, 1);
}

}  // namespace
}  // namespace orven::test
