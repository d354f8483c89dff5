// The engine is a library loaded by a front end, which may set a locale with
// a decimal comma. Records never follow it: every number is written and read
// with a decimal point, byte for byte as under the "C" locale.

#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/records/records.h"
#include "tests/support/gfortran_oracle.h"
#include "tests/support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace orven::rec {
namespace {

namespace fs = std::filesystem;

class HostLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // A locale of our own with a decimal comma, so that the test needs no
    // locale package: localedef builds it from this one category, into a
    // folder of the test (an output name with a slash: never the system's
    // locale archive).
    test::write_file(dir_ / "comma.def",
                     "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \"\"\n"
                     "grouping -1\nEND LC_NUMERIC\n");
    // Whether localedef succeeds is seen below: without the locale the test
    // is skipped.
    test::run_program({"localedef", "-c", "-i", "comma.def", "./xx_COMMA"}, dir_.path(),
                      dir_ / "localedef.out", dir_ / "localedef.err");
    const char* saved = std::getenv("LOCPATH");
    const std::string saved_path = saved ? saved : "";
    ::setenv("LOCPATH", dir_.path().c_str(), 1);
    {
#if defined(__SANITIZE_ADDRESS__)
      // The C library keeps a few bytes of the search path for good.
      __lsan::ScopedDisabler library_keeps_its_path;
#endif
      comma_ = ::newlocale(LC_ALL_MASK, "xx_COMMA", static_cast<locale_t>(nullptr));
    }
    if (saved) ::setenv("LOCPATH", saved_path.c_str(), 1);
    else ::unsetenv("LOCPATH");
  }
  void TearDown() override {
    if (comma_) ::freelocale(comma_);
    reset_for_tests();
  }
  test::TempDir dir_{"locale"};
  locale_t comma_ = static_cast<locale_t>(nullptr);
};

TEST_F(HostLocale, DecimalCommaOfTheHostNeverReachesTheRecords) {
  if (!comma_ || std::string(::nl_langinfo_l(RADIXCHAR, comma_)) != ",")
    GTEST_SKIP() << "localedef cannot build a test locale here";
  const char* layout = "(F10.3,1X,F6.0,1X,E12.4,1X,G12.5,1X,G48.42,1X,1P,F10.2,1X,E12.4)";
  const std::string c_text = format(layout, 1.5, 2.0, 2.5, 3.5, 0.5, 5.5, 6.5);
  const std::string path = (dir_ / "in.txt").string();

  locale_t host = ::uselocale(comma_);
  const std::string comma_text = format(layout, 1.5, 2.0, 2.5, 3.5, 0.5, 5.5, 6.5);
  ASSERT_TRUE(open(15, path, Access::write));
  out(15, "(A)", "   1.5  2.5E1");
  out(15, "(A)", "   1.5  2.5E1");
  ASSERT_TRUE(close(15));
  ASSERT_TRUE(open(15, path, Access::read));
  double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
  const ReadStatus fixed = in(15, "(F6.0,F7.0)", a, b);
  const ReadStatus list = in_list(15, c, d);
  ::uselocale(host);

  EXPECT_EQ(comma_text, c_text);
  EXPECT_EQ(c_text.find(','), std::string::npos) << c_text;
  EXPECT_EQ(fixed, ReadStatus::ok);
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(b, 25.0);
  EXPECT_EQ(list, ReadStatus::ok);
  EXPECT_EQ(c, 1.5);
  EXPECT_EQ(d, 25.0);
}

}  // namespace
}  // namespace orven::rec
