// The views the soil routines take of the shared tables for a loop over a
// layer's nodes or a soil curve's points (core/tables/index.h): a node
// column of node_coords, the node arrays, a column of the soil curves.

#include <gtest/gtest.h>

#include <utility>

#include "core/tables/index.h"

namespace orven {
namespace {

// The views a loop takes of a table: each reads and writes the elements the
// table's own accessor reaches, and a view whose table index or range lies
// outside the table is refused when it is taken.
TEST(TableViews, ReachTheTableAndCheckTheirRangeWhenTaken) {
  Arr1<double, 5> a;
  Arr2<double, 3, 4> t;
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 3; ++i) t(i, j) = 10.0 * i + j;

  const auto v = checked_view(a, 2, 4);
  v(3) = 7.0;
  EXPECT_EQ(a(3), 7.0);
  const auto row = checked_view(t, 2, 1, 4);  // t(2, 1 .. 4)
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(row(j), 20.0 + j) << j;
  row(3) = -1.0;
  EXPECT_EQ(t(2, 3), -1.0);
  EXPECT_EQ(t(1, 3), 13.0);
  EXPECT_EQ(t(3, 3), 33.0);
  const auto row3 = checked_view(std::as_const(t), 3, 2, 2);  // the last row
  EXPECT_EQ(row3(2), 32.0);
  const auto column = checked_column_view(t, 4, 1, 3);  // t(1 .. 3, 4)
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(column(i), 10.0 * i + 4.0) << i;

  struct Refused {
    const char* what;
    void (*take)(Arr1<double, 5>&, Arr2<double, 3, 4>&);
  };
  const Refused refused[] = {
      {"1-D range below", [](Arr1<double, 5>& a1, Arr2<double, 3, 4>&) { checked_view(a1, 0, 3); }},
      {"1-D range above", [](Arr1<double, 5>& a1, Arr2<double, 3, 4>&) { checked_view(a1, 2, 6); }},
      {"row 0", [](Arr1<double, 5>&, Arr2<double, 3, 4>& t2) { checked_view(t2, 0, 1, 4); }},
      {"row past the first index", [](Arr1<double, 5>&, Arr2<double, 3, 4>& t2) { checked_view(t2, 4, 1, 4); }},
      {"row range below", [](Arr1<double, 5>&, Arr2<double, 3, 4>& t2) { checked_view(t2, 1, 0, 4); }},
      {"row range above", [](Arr1<double, 5>&, Arr2<double, 3, 4>& t2) { checked_view(t2, 1, 1, 5); }},
      {"column past the second index",
       [](Arr1<double, 5>&, Arr2<double, 3, 4>& t2) { checked_column_view(t2, 5, 1, 3); }},
      {"column range above", [](Arr1<double, 5>&, Arr2<double, 3, 4>& t2) { checked_column_view(t2, 1, 1, 4); }},
  };
  for (const Refused& r : refused) EXPECT_THROW(r.take(a, t), IndexFault) << r.what;

#if defined(__SANITIZE_ADDRESS__) || ORVEN_HAS_ADDRESS_SANITIZER
  // Under the sanitizers every access is checked against the view's range.
  EXPECT_THROW(v(1), IndexFault);
  EXPECT_THROW(v(5), IndexFault);
  EXPECT_THROW(row3(1), IndexFault);
  EXPECT_THROW(column(4), IndexFault);
  EXPECT_THROW(StrideView<double>()(1), IndexFault);
  EXPECT_THROW(RangeView<double>()(1), IndexFault);
#endif
}

}  // namespace
}  // namespace orven
