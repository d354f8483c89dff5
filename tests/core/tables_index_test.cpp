#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "core/numbers.h"
#include "core/tables/index.h"

namespace orven {
namespace {

TEST(TablesIndex, OneBasedAndColumnMajor) {
  Arr2<int, 3, 4> t;
  t(1, 1) = 11;
  t(3, 1) = 31;
  t(1, 2) = 12;
  EXPECT_EQ(t.column(1)[0], 11);
  EXPECT_EQ(t.column(1)[2], 31);
  EXPECT_EQ(t.column(2)[0], 12);
  EXPECT_THROW(t(0, 1), IndexFault);
  EXPECT_THROW(t(4, 1), IndexFault);
  EXPECT_THROW(t(1, 5), IndexFault);
}

TEST(TablesIndex, TextIsBlankPaddedAndCut) {
  Text<6> t("AB");
  EXPECT_EQ(t.view(), "AB    ");
  EXPECT_EQ(t.trimmed(), "AB");
  t.set("ABCDEFGH");
  EXPECT_EQ(t.view(), "ABCDEF");
}

TEST(Numbers, SinglePrecisionConstantsWiden) {
  EXPECT_EQ(sp(0.02f), 0.019999999552965164);
  EXPECT_EQ(sp(3.14159f), 3.141590118408203);
  EXPECT_EQ(truncate_to_int(-2.7), -2);
  EXPECT_EQ(truncate_to_int(1e300), 2147483647);
  EXPECT_EQ(truncate_to_int(std::nan("")), 0);
}

// A demand/capacity ratio is the quotient as written while it is in range;
// one that would overflow is the largest number of its sign, never an
// infinity. A NaN demand stays NaN: the ratio hides no fault of its demand.
TEST(Numbers, DemandRatioNeverOverflows) {
  const struct {
    double demand, capacity, factor, ratio;
  } rows[] = {
      {3.0, 1.5, 2.0, 1.0},
      {-3.0, 1.5, 0.5, -4.0},
      {1.5E278, 1.0, 1.0E-30, 1.5E278 / 1.0 / 1.0E-30},  // about 1.5E+308, in range
      {1.0E280, 1.0E-14, 1.0E-30, DBL_MAX},
      {1.0E280, 1.0E-14, -1.0E-30, -DBL_MAX},
      {-1.0E300, 10.0, 6.0E-309, -DBL_MAX},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.demand);
    EXPECT_EQ(demand_ratio(r.demand, r.capacity, r.factor), r.ratio);
  }
  EXPECT_TRUE(std::isnan(demand_ratio(std::nan(""), 10.0, 1.0)));
}

}  // namespace
}  // namespace orven
