#pragma once
// Report labels: the unit texts of the run's units system and the column
// headings of the along-pile result tables. Filled once per run by
// set_report_units and set_column_headings (core/labels.h); they keep
// their contents between runs and are filled again by every run before any
// heading is written.

#include "core/tables/index.h"

namespace orven {

// The unit pieces that headings compose unit texts from. The SI and generic
// length and force pieces carry leading blanks ("  M", " KN"): headings use
// them as they stand. The result and envelope tables call three of them
// UNIT_LEN, UNIT_FORCE and UNIT_DASH: they are unit_len2, unit_force3 and
// unit_minus.
struct ReportUnits {
  Text<3> unit_len3;    // " IN", "  M", "  L"
  Text<4> unit_force4;  // " LBS", "  KN", "   F"
  Text<2> unit_len2;    // "IN", " M", " L"
  Text<3> unit_force3;  // "LBS", " KN", "  F"
  Text<1> unit_slash;   // the fixed pieces, whatever the units system
  Text<1> unit_minus;
  Text<2> unit_power;
  Text<1> unit_exp2;
  Text<3> unit_exp3;
  Text<1> unit_exp4;
  Text<3> unit_rad;
  Text<3> unit_deg;
  Text<1> unit_caret;
};

inline constexpr int RESULT_COLUMNS = 25;

// Three heading lines per along-pile result column (the quantity word, the
// direction or second word, the unit), and the texts of the leading depth
// column (report, 10 wide) and pile column (summary, 6 wide).
struct ColumnHeadings {
  Arr1<Text<10>, RESULT_COLUMNS> head_line1;
  Arr1<Text<10>, RESULT_COLUMNS> head_line2;
  Arr1<Text<10>, RESULT_COLUMNS> head_line3;
  Text<10> depth_head1;
  Text<10> depth_head2;
  Text<10> depth_head3;
  Text<10> depth_rule;
  Text<6> pile_head1;
  Text<6> pile_head2;  // the second and the third line
  Text<6> pile_rule;
};

inline ReportUnits report_units;
inline ColumnHeadings column_headings;

}  // namespace orven
