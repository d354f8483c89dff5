// Planar group extremes tables of the summary, read back from the planar
// pile blocks of the profile scratch file by the readers of the spatial
// tables.

#include "planar/extremes_2d.h"

#include <string_view>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "spatial/extremes.h"

namespace orven {

namespace {

// Table (t, k) of the pile-top values: record 1 to 4 of a block, with 3
// displacements or 4 reactions (the head stress the fourth), all printed
// and tracked.
PileTopExtremesLayout top_layout_2d(int record, int values) {
  // Every count is the value count of the block record, so all values read are printed and tracked
  // from column 1; the read layout has room for six, of which top_layout_2d(3, 3) uses three and
  // top_layout_2d(4, 4) four.
  PileTopExtremesLayout l;
  l.record = record;
  l.read_layout = "(5X,I6,6X,6(E12.4,2X))";
  l.read_count = values;
  l.tracked = values;
  l.first_printed = 1;
  l.printed = values;
  l.row_lead = 7;
  l.row_mid = 6;
  l.value_width = 11;
  l.value_gap = 2;
  l.min_label = "(7X,'  MINIMUM ',$)";
  l.max_label = "(7X,'  MAXIMUM ',$)";
  l.closing_lead = 2;
  l.group_row = "(7X,'  Pile G. ',2X,6(I6,7X),I8)";
  return l;
}

// Local headings name the pile axes in lower case (x, y, z) and global ones the structural axes in
// upper case; both take the length unit twice, then the rotation unit.
void displacement_heading(bool local) {
  const ReportUnits& u = report_units;
  rec::out(SUMMARY_FILE,
           local ? std::string_view("(/,6X,' PILE GROUP ',' DISP. x,',A2,3X,'DISP. y,',A2,3X,'ROT. z,',"
                                    "A3,2X,/,7X,'**********',2X,'***********',2X,'***********',2X,"
                                    "'***********')")
                 : std::string_view("(/,6X,' PILE GROUP ',' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'ROT. Z,',"
                                    "A3,2X,/,7X,'**********',2X,'***********',2X,'***********',2X,"
                                    "'***********')"),
           u.unit_len2, u.unit_len2, u.unit_rad);
}

// Local headings show axial and lateral force, global ones X and Y force; the stress unit is
// assembled from the force, slash, length, power and exponent pieces of report_units.
void reaction_heading(bool local) {
  const ReportUnits& u = report_units;
  rec::out(SUMMARY_FILE,
           local ? std::string_view("(/,6X,' PILE GROUP ','  AXIAL,',A3,3X,'LAT. y,',A3,3X,'MOM z,',A3,"
                                    "A1,A2,2X,'STRESS,',A3,A1,A2,A2,A1,/,7X,'**********',2X,"
                                    "'***********',2X,'***********',2X,'************',2X,"
                                    "'****************')")
                 : std::string_view("(/,6X,' PILE GROUP ',' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'MOM Z,',A3,"
                                    "A1,A2,2X,'STRESS,',A3,A1,A2,A2,A1,/,7X,'**********',2X,"
                                    "'***********',2X,'***********',2X,'************',2X,"
                                    "'****************')"),
           u.unit_force3, u.unit_force3, u.unit_force3, u.unit_minus, u.unit_len2, u.unit_force3,
           u.unit_slash, u.unit_len2, u.unit_power, u.unit_exp2);
}

}  // namespace

void print_extremes_kind_2d(int table, int kind, int /*selector*/, int npiles_read,
                            int /*profile_switch*/, int /*axial_columns_flag*/,
                            const int columns[25]) {
  const int u = SUMMARY_FILE;
  // The along-pile table prints its own minimum or maximum banner before the values; any kind but
  // 1 or 2 returns before writing anything.
  if (table == 3) {
    if (kind != 1 && kind != 2) return;
    rec::out(u, kind == 1 ? "(/,7X,'* MINIMUM VALUES AND LOCATIONS *')"
                          : "(/,7X,'* MAXIMUM VALUES AND LOCATIONS *')");
    print_profile_extremes(kind, npiles_read, columns);
    return;
  }
  // Any table number other than 2 (and 3, handled above) takes the global headings. Global values
  // come from records 1 and 2 of each block, local ones from records 3 and 4: kind 2 of table 2
  // reads record 4 with four values.
  const bool local = table == 2;
  // A kind other than 1 or 2 falls through both branches and writes nothing.
  if (kind == 1) {
    rec::out(u, "(7X,'* PILE TOP DISPLACEMENTS *')");
    displacement_heading(local);
    print_pile_top_extremes(top_layout_2d(local ? 3 : 1, 3), npiles_read);
  } else if (kind == 2) {
    rec::out(u, "(/,7X,'* PILE TOP REACTIONS *')");
    reaction_heading(local);
    print_pile_top_extremes(top_layout_2d(local ? 4 : 2, 4), npiles_read);
  }
}

void print_group_extremes_2d(int selector, int npiles_read, int profile_switch,
                             int axial_columns_flag, const int columns[25]) {
  const int u = SUMMARY_FILE;
  // Each call of the lambda passes the same five trailing arguments, so the six tables differ only
  // in table and kind.
  auto table = [&](int t, int k) {
    print_extremes_kind_2d(t, k, selector, npiles_read, profile_switch, axial_columns_flag, columns);
  };
  rec::out(u, "(/,/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,"
              "'---------------------------------------',/)");
  table(1, 1);
  table(1, 2);
  rec::out(u, "(/,/,7X,'THE PILE COORDINATE SYSTEM (LOCAL AXES)',/,7X,"
              "'---------------------------------------',/)");
  table(2, 1);
  table(2, 2);
  // The along-pile heading comes before tables (3, 1) and (3, 2), which add their minimum and
  // maximum banners under it.
  rec::out(u, "(/,7X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')");
  table(3, 1);
  table(3, 2);
}

}  // namespace orven
