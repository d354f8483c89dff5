/*
 * Fills the report's unit labels and the three-line headings of the result columns, and names
 * load-type codes. set_report_units must run before set_column_headings, because the depth
 * column's unit line and each column's third line are joined from report_units pieces. A column's
 * first two lines come from one of two fixed tables of RESULT_COLUMNS entries, spatial or planar,
 * and its third line from the unit of the quantity the column holds.
 */
#include "core/labels.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/tables/labels.h"

namespace orven {
namespace {

// The unit line of a result column, by the quantity it holds.
enum class Unit { length, force, moment, force_per_length, stress, rigidity, none };

// A column's two fixed heading lines, each ten characters, and the quantity whose unit fills the
// third line.
struct ColumnText {
  const char* line1;
  const char* line2;
  Unit unit;
};

constexpr const char* BLANK = "          ";

// Entry c - 1 heads result column c, since set_column_headings counts columns from 1.
constexpr ColumnText SPATIAL_COLUMNS[RESULT_COLUMNS] = {
    {"  DISPL.  ", "   x-DIR  ", Unit::length},
    {"  DISPL.  ", "   y-DIR  ", Unit::length},
    {"  DISPL.  ", "   z-DIR  ", Unit::length},
    {"  DISPL.  ", "  y-z-DIR ", Unit::length},
    {"  DISPL.  ", "   X-DIR  ", Unit::length},
    {"  DISPL.  ", "   Y-DIR  ", Unit::length},
    {"  DISPL.  ", "   Z-DIR  ", Unit::length},
    {"  DISPL.  ", "  Y-Z-DIR ", Unit::length},
    {"  MOMENT  ", "   z-DIR  ", Unit::moment},
    {"  MOMENT  ", "   y-DIR  ", Unit::moment},
    {"  MOMENT  ", "  y-z-DIR ", Unit::moment},
    {"   SHEAR  ", "   y-DIR  ", Unit::force},
    {"   SHEAR  ", "   z-DIR  ", Unit::force},
    {"   SHEAR  ", "  y-z-DIR ", Unit::force},
    {"SOIL REACT", "   y-DIR  ", Unit::force_per_length},
    {"SOIL REACT", "   z-DIR  ", Unit::force_per_length},
    {"SOIL REACT", "  y-z-DIR ", Unit::force_per_length},
    {" AXIAL F. ", "   x-DIR  ", Unit::force},
    {"   TOTAL  ", "  STRESS  ", Unit::stress},
    {"FLEX. RIG.", "   z-DIR  ", Unit::rigidity},
    {"FLEX. RIG.", "   y-DIR  ", Unit::rigidity},
    {"DIST. LOAD", "   y-DIR  ", Unit::force_per_length},
    {"DIST. LOAD", "   z-DIR  ", Unit::force_per_length},
    {" DEM./CAP.", "  MOMENT  ", Unit::none},
    {" DEM./CAP.", "   SHEAR  ", Unit::none},
};

// A planar analysis has no out-of-plane columns: those stay blank on all
// three lines.
constexpr ColumnText NO_COLUMN = {BLANK, BLANK, Unit::none};

// Same slots as SPATIAL_COLUMNS, with NO_COLUMN wherever the spatial set has a z or y-z column.
// Bending moment and flexural rigidity take the spatial z-DIR slots, while shear, soil reaction
// and distributed load take the y-DIR slots.
constexpr ColumnText PLANAR_COLUMNS[RESULT_COLUMNS] = {
    {"  DISPL.  ", "   x-DIR  ", Unit::length},
    {"  DISPL.  ", "   y-DIR  ", Unit::length},
    NO_COLUMN,
    NO_COLUMN,
    {"  DISPL.  ", "   X-DIR  ", Unit::length},
    {"  DISPL.  ", "   Y-DIR  ", Unit::length},
    NO_COLUMN,
    NO_COLUMN,
    {"  BENDING ", "  MOMENT  ", Unit::moment},
    NO_COLUMN,
    NO_COLUMN,
    {"   SHEAR  ", "   FORCE  ", Unit::force},
    NO_COLUMN,
    NO_COLUMN,
    {"   SOIL   ", " REACTION ", Unit::force_per_length},
    NO_COLUMN,
    NO_COLUMN,
    {"   AXIAL  ", "   FORCE  ", Unit::force},
    {"   TOTAL  ", "  STRESS  ", Unit::stress},
    {" FLEXURAL ", " RIGIDITY ", Unit::rigidity},
    NO_COLUMN,
    {"DISTRIBUT.", "   LOAD   ", Unit::force_per_length},
    NO_COLUMN,
    {" DEM./CAP.", "  MOMENT  ", Unit::none},
    {" DEM./CAP.", "   SHEAR  ", Unit::none},
};

// The pieces joined and blank-padded (or cut) to N characters.
template <int N>
Text<N> joined(std::initializer_list<std::string_view> pieces) {
  // The pieces are concatenated whole first, so the padding or cutting to N happens once, on the
  // joined text.
  std::string s;
  for (std::string_view p : pieces) s += p;
  return Text<N>(s);
}

// Each case centres its unit in ten characters by adding fixed blanks around it. With SI units,
// the moment line is "  " + " KN" + "-" + " M" + "  ", which is 2+3+1+2+2 = 10. The stress line is
// " " + " KN" + "/" + " M" + "**" + "2", which is also 10.
Text<10> unit_line(Unit unit) {
  const ReportUnits& u = report_units;
  switch (unit) {
    case Unit::length:
      return joined<10>({"    ", u.unit_len2.view(), "    "});
    case Unit::force:
      return joined<10>({"    ", u.unit_force3.view(), "   "});
    case Unit::moment:
      return joined<10>({"  ", u.unit_force3.view(), u.unit_minus.view(), u.unit_len2.view(), "  "});
    case Unit::force_per_length:
      return joined<10>({"  ", u.unit_force3.view(), u.unit_slash.view(), u.unit_len2.view(), "  "});
    case Unit::stress:
      return joined<10>({" ", u.unit_force3.view(), u.unit_slash.view(), u.unit_len2.view(),
                         u.unit_power.view(), u.unit_exp2.view()});
    case Unit::rigidity:
      return joined<10>({" ", u.unit_force3.view(), u.unit_minus.view(), u.unit_len2.view(),
                         u.unit_power.view(), u.unit_exp2.view()});
    case Unit::none:
      break;
  }
  // Columns without a unit, such as the demand/capacity ratios and the blank planar columns, get a
  // default-constructed line.
  return Text<10>();
}

}  // namespace

// The widths stay fixed whatever the selector: unit_len2 is always two characters, unit_force3
// three, unit_len3 three and unit_force4 four. Because of this, the unit lines built by unit_line
// stay exactly ten wide.
void set_report_units(int selector) {
  ReportUnits& u = report_units;
  if (selector > 0) {
    u.unit_len3.set(" IN");
    u.unit_force4.set(" LBS");
    u.unit_len2.set("IN");
    u.unit_force3.set("LBS");
  } else if (selector < 0) {
    u.unit_len3.set("  M");
    u.unit_force4.set("  KN");
    u.unit_len2.set(" M");
    u.unit_force3.set(" KN");
  } else {
    u.unit_len3.set("  L");
    u.unit_force4.set("   F");
    u.unit_len2.set(" L");
    u.unit_force3.set("  F");
  }
  u.unit_slash.set("/");
  u.unit_minus.set("-");
  u.unit_power.set("**");
  u.unit_exp2.set("2");
  u.unit_exp3.set("3  ");
  u.unit_exp4.set("4");
  u.unit_rad.set("RAD");
  u.unit_deg.set("DEG");
  u.unit_caret.set("^");
}

// All three heading lines of every column are cleared first, so no column keeps text from an
// earlier call.
void set_column_headings(int dimension) {
  ColumnHeadings& h = column_headings;
  h.head_line1.fill(Text<10>());
  h.head_line2.fill(Text<10>());
  h.head_line3.fill(Text<10>());

  h.depth_head1.set("     x    ");
  h.depth_head2.set(BLANK);
  // The depth column's unit line is laid out like a length column, for example "    " + " M" + "
  // ".
  h.depth_head3 = joined<10>({"    ", report_units.unit_len2.view(), "    "});
  h.depth_rule.set("**********");
  h.pile_head1.set(" PILE ");
  h.pile_head2.set("      ");
  h.pile_rule.set("******");

  // Only 3 selects the spatial set; 2 or any other value gets the planar set.
  const ColumnText* set = dimension == 3 ? SPATIAL_COLUMNS : PLANAR_COLUMNS;
  for (int c = 1; c <= RESULT_COLUMNS; ++c) {
    const ColumnText& t = set[c - 1];
    h.head_line1(c).set(t.line1);
    h.head_line2(c).set(t.line2);
    h.head_line3(c) = unit_line(t.unit);
  }
}

void load_type_name(int code, Text<32>& name) {
  static constexpr const char* NAMES[] = {
      "Dead, DL",  "Live, LL", "Seismic, EQ", "Impact, IM",    "Wind, WN", "Water, WT",
      "Ice, IC",   "Soils, Hsl", "Roof Live, Lr", "Rain, Rn", "Snow, Sn", "Temperature, Tm",
  };
  // Twelve names cover codes 0 to 11; negative codes and codes of 12 or more fall to the default.
  constexpr int KNOWN = static_cast<int>(sizeof NAMES / sizeof NAMES[0]);
  name.set(code >= 0 && code < KNOWN ? NAMES[code] : "Special, Sp");
}

}  // namespace orven
