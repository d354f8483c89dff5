/*
 * Checks the unit pieces that set_report_units stores and the column headings that
 * set_column_headings builds from them. The check covers the three unit systems, the spatial and
 * the planar heading sets, and the load-type names. Expected texts are written out in full with
 * their padding, so a change of width or alignment fails here.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/labels.h"
#include "core/tables/labels.h"

namespace orven {
namespace {

struct UnitsCase {
  int selector;
  const char* len3;
  const char* force4;
  const char* len2;
  const char* force3;
};

// Selector 1 and 7 give inches and pounds, -1 and -5 give metres and kilonewtons, and 0 gives the
// generic L and F. So the sign of the selector picks the system.
TEST(ReportUnits, EverySystemFillsEveryField) {
  const UnitsCase cases[] = {
      {1, " IN", " LBS", "IN", "LBS"},
      {7, " IN", " LBS", "IN", "LBS"},
      {-1, "  M", "  KN", " M", " KN"},
      {-5, "  M", "  KN", " M", " KN"},
      {0, "  L", "   F", " L", "  F"},
  };
  for (const UnitsCase& c : cases) {
    report_units = ReportUnits{};
    // The struct is reset first and exp3 is seeded with junk. A fixed piece must therefore be
    // written on every call, not only set once.
    report_units.unit_exp3.set("XXX");  // a stale piece is written again
    set_report_units(c.selector);
    const ReportUnits& u = report_units;
    SCOPED_TRACE(c.selector);
    EXPECT_EQ(u.unit_len3.view(), c.len3);
    EXPECT_EQ(u.unit_force4.view(), c.force4);
    EXPECT_EQ(u.unit_len2.view(), c.len2);
    EXPECT_EQ(u.unit_force3.view(), c.force3);
    EXPECT_EQ(u.unit_slash.view(), "/");
    EXPECT_EQ(u.unit_minus.view(), "-");
    EXPECT_EQ(u.unit_power.view(), "**");
    EXPECT_EQ(u.unit_exp2.view(), "2");
    EXPECT_EQ(u.unit_exp3.view(), "3  ");
    EXPECT_EQ(u.unit_exp4.view(), "4");
    EXPECT_EQ(u.unit_rad.view(), "RAD");
    EXPECT_EQ(u.unit_deg.view(), "DEG");
    EXPECT_EQ(u.unit_caret.view(), "^");
  }
}

// The unit line of each kind of column, written out by hand per system.
struct UnitLines {
  int selector;
  const char* length;
  const char* force;
  const char* moment;
  const char* per_length;
  const char* stress;
  const char* rigidity;
};

// Each unit line is ten characters wide, to match the heading columns.
constexpr UnitLines UNIT_LINES[] = {
    {1, "    IN    ", "    LBS   ", "  LBS-IN  ", "  LBS/IN  ", " LBS/IN**2", " LBS-IN**2"},
    {-1, "     M    ", "     KN   ", "   KN- M  ", "   KN/ M  ", "  KN/ M**2", "  KN- M**2"},
    {0, "     L    ", "      F   ", "    F- L  ", "    F/ L  ", "   F/ L**2", "   F- L**2"},
};

const char* unit_line(const UnitLines& u, char kind) {
  switch (kind) {
    case 'L': return u.length;
    case 'F': return u.force;
    case 'M': return u.moment;
    case 'P': return u.per_length;
    case 'S': return u.stress;
    case 'R': return u.rigidity;
    default: return "          ";
  }
}

// Spatial and planar heading sets. line1 and line2 hold the two title lines of columns 1..25, and
// units holds one kind letter per column.
struct HeadingSet {
  int dimension;
  const char* line1[25];
  const char* line2[25];
  // The kind of unit line per column: L length, F force, M moment,
  // P force per length, S stress, R rigidity, '.' ten blanks.
  const char* units;
};

// Ten blanks, the width of a column with no meaning in the set.
constexpr const char* B = "          ";

const HeadingSet SPATIAL = {
    3,
    {"  DISPL.  ", "  DISPL.  ", "  DISPL.  ", "  DISPL.  ", "  DISPL.  ", "  DISPL.  ",
     "  DISPL.  ", "  DISPL.  ", "  MOMENT  ", "  MOMENT  ", "  MOMENT  ", "   SHEAR  ",
     "   SHEAR  ", "   SHEAR  ", "SOIL REACT", "SOIL REACT", "SOIL REACT", " AXIAL F. ",
     "   TOTAL  ", "FLEX. RIG.", "FLEX. RIG.", "DIST. LOAD", "DIST. LOAD", " DEM./CAP.",
     " DEM./CAP."},
    {"   x-DIR  ", "   y-DIR  ", "   z-DIR  ", "  y-z-DIR ", "   X-DIR  ", "   Y-DIR  ",
     "   Z-DIR  ", "  Y-Z-DIR ", "   z-DIR  ", "   y-DIR  ", "  y-z-DIR ", "   y-DIR  ",
     "   z-DIR  ", "  y-z-DIR ", "   y-DIR  ", "   z-DIR  ", "  y-z-DIR ", "   x-DIR  ",
     "  STRESS  ", "   z-DIR  ", "   y-DIR  ", "   y-DIR  ", "   z-DIR  ", "  MOMENT  ",
     "   SHEAR  "},
    "LLLLLLLLMMMFFFPPPFSRRPP..",
};

// In the planar set, the z, resultant and second-axis columns (3, 4, 7, 8, 10, 11, 13, 14, 16, 17,
// 21, 23) are blank in both title lines and carry no unit line.
const HeadingSet PLANAR = {
    2,
    {"  DISPL.  ", "  DISPL.  ", B, B, "  DISPL.  ", "  DISPL.  ", B, B, "  BENDING ", B, B,
     "   SHEAR  ", B, B, "   SOIL   ", B, B, "   AXIAL  ", "   TOTAL  ", " FLEXURAL ", B,
     "DISTRIBUT.", B, " DEM./CAP.", " DEM./CAP."},
    {"   x-DIR  ", "   y-DIR  ", B, B, "   X-DIR  ", "   Y-DIR  ", B, B, "  MOMENT  ", B, B,
     "   FORCE  ", B, B, " REACTION ", B, B, "   FORCE  ", "  STRESS  ", " RIGIDITY ", B,
     "   LOAD   ", B, "  MOMENT  ", "   SHEAR  "},
    "LL..LL..M..F..P..FSR.P...",
};

void expect_headings(const HeadingSet& set, const UnitLines& u) {
  const ColumnHeadings& h = column_headings;
  for (int c = 1; c <= 25; ++c) {
    SCOPED_TRACE("column " + std::to_string(c));
    EXPECT_EQ(h.head_line1(c).view(), set.line1[c - 1]);
    EXPECT_EQ(h.head_line2(c).view(), set.line2[c - 1]);
    EXPECT_EQ(h.head_line3(c).view(), std::string_view(unit_line(u, set.units[c - 1])));
  }
  // The depth and pile label headings are the same in both sets; only depth_head3 follows the unit
  // system.
  EXPECT_EQ(h.depth_head1.view(), "     x    ");
  EXPECT_EQ(h.depth_head2.view(), "          ");
  EXPECT_EQ(h.depth_head3.view(), u.length);
  EXPECT_EQ(h.depth_rule.view(), "**********");
  EXPECT_EQ(h.pile_head1.view(), " PILE ");
  EXPECT_EQ(h.pile_head2.view(), "      ");
  EXPECT_EQ(h.pile_rule.view(), "******");
}

TEST(ColumnHeadings, SpatialSetInEverySystem) {
  for (const UnitLines& u : UNIT_LINES) {
    SCOPED_TRACE(u.selector);
    set_report_units(u.selector);
    set_column_headings(3);
    expect_headings(SPATIAL, u);
  }
}

TEST(ColumnHeadings, PlanarSetInEverySystemClearsTheSpatialColumns) {
  for (const UnitLines& u : UNIT_LINES) {
    // Dimensions 0 and 7 get the planar set just as 2 does.
    for (int dimension : {2, 0, 7}) {
      SCOPED_TRACE(std::to_string(u.selector) + " dimension " + std::to_string(dimension));
      // A spatial set built before (another run in the same load) must not
      // leave its out-of-plane columns behind.
      set_report_units(u.selector);
      // Building the spatial set first proves that the planar call overwrites every column and
      // does not just fill the in-plane ones.
      set_column_headings(3);
      set_column_headings(dimension);
      expect_headings(PLANAR, u);
    }
  }
}

// Codes 0..11 have their own names; every other code, down to INT_MIN, gives "Special, Sp".
// INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
TEST(LoadTypeName, EveryCodeAndTheRest) {
  const std::pair<int, const char*> cases[] = {
      {0, "Dead, DL"},     {1, "Live, LL"},     {2, "Seismic, EQ"},      {3, "Impact, IM"},
      {4, "Wind, WN"},     {5, "Water, WT"},    {6, "Ice, IC"},          {7, "Soils, Hsl"},
      {8, "Roof Live, Lr"}, {9, "Rain, Rn"},    {10, "Snow, Sn"},        {11, "Temperature, Tm"},
      {-1, "Special, Sp"}, {12, "Special, Sp"}, {99, "Special, Sp"},
      {-2147483647 - 1, "Special, Sp"},
  };
  // The name starts as a full 32-character text, so each expected name is padded to 32 with blanks
  // to show that the old characters are overwritten.
  Text<32> name("a stale name of thirty-two chars");
  for (auto [code, text] : cases) {
    load_type_name(code, name);
    std::string want = text;
    want.resize(32, ' ');
    EXPECT_EQ(name.view(), want) << code;
  }
}

}  // namespace
}  // namespace orven
