// Group extremes tables of the summary, read back from the profile scratch
// file.

#include "spatial/extremes.h"

#include <span>
#include <string>

#include "core/scratch_files.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/tables.h"
#include "spatial/envelopes.h"
#include "spatial/profile.h"

namespace orven {

namespace {

// Each group's block on the profile scratch file is eight records. The readers step through all
// eight for every group, so the next block starts in step; records they do not print are read and
// discarded.
constexpr int BLOCK_RECORDS = 8;
constexpr int COLUMNS = PROFILE_COLUMN_COUNT;
// A pile-top record holds at most seven values. Record 4 carries the six local reactions and,
// seventh, the head stress, which print_extremes_kind_3d tracks on its own.
constexpr int MAX_TOP_VALUES = 7;

// The blocks that the writer before has left, from the first.
void open_blocks() {
  open_run_scratch_or_end_run(PROFILE_SCRATCH, SLOT_PROFILE_SCRATCH, rec::Access::read);
}

// Reads one record as text of up to 30 characters and discards it. It returns false at the end of
// the file or on a failed read, which ends the caller's loops.
bool skip_record() {
  std::string skipped;
  return rec::in(PROFILE_SCRATCH, "(A30)", skipped) == rec::ReadStatus::ok;
}

// Running extremes over the groups with results: the first such group
// initialises them (a group without results before it must not leave the
// cleared zeros in place), later ones widen them; the index is the block's
// loop count.
struct Extremes {
  // The zero starts and the group index 1 are what the closing rows print when no group has
  // results.
  double mn[COLUMNS] = {}, mx[COLUMNS] = {};
  int imin[COLUMNS], imax[COLUMNS];
  int tracked_groups = 0;
  Extremes() {
    for (int k = 0; k < COLUMNS; ++k) imin[k] = imax[k] = 1;
  }
  // block is the caller's 1-based loop count j, not the group number read from the record, and
  // only the first n values take part.
  void track(int block, int n, const double* values) {
    ++tracked_groups;
    // The first tracked group copies its values, so the widening loop that follows finds nothing
    // to change for it.
    if (tracked_groups == 1)
      for (int k = 0; k < n; ++k) {
        mn[k] = mx[k] = values[k];
        imin[k] = imax[k] = block;
      }
    // Ties keep the earlier group.
    for (int k = 0; k < n; ++k) {
      if (mn[k] > values[k]) {
        mn[k] = values[k];
        imin[k] = block;
      }
      if (mx[k] < values[k]) {
        mx[k] = values[k];
        imax[k] = block;
      }
    }
  }
};

}  // namespace

// The layout's ranges are checked before the file opens: read_count within 1 .. 7, tracked at most
// read_count, and the printed window inside the tracked values.
void print_pile_top_extremes(const PileTopExtremesLayout& l, int npiles_read) {
  const int u = SUMMARY_FILE;
  Extremes x;
  const int last_printed = l.first_printed + l.printed - 1;
  check_index(l.read_count, 1, MAX_TOP_VALUES);
  check_index(l.tracked, 1, l.read_count);
  check_index(l.first_printed, 1, l.tracked);
  check_index(last_printed, l.first_printed, l.tracked);
  open_blocks();
  bool ok = true;
  // A failed read clears ok and ends both loops, but the file is still closed and the closing rows
  // are still printed from what was tracked.
  for (int j = 1; ok && j <= npiles_read; ++j) {
    for (int r = 1; ok && r <= BLOCK_RECORDS; ++r) {
      if (r != l.record) {
        ok = skip_record();
        continue;
      }
      int group = 0;
      double values[MAX_TOP_VALUES] = {};
      // The span caps the read at read_count values; the slots it does not fill stay zero.
      std::span<double> read(values, l.read_count);
      ok = rec::in(PROFILE_SCRATCH, l.read_layout, group, read) == rec::ReadStatus::ok;
      // A group number below 1 gives no row and is not tracked. continue only moves on to the next
      // record, so the rest of the block is still read.
      if (!ok || group < 1) continue;
      put_blanks(u, l.row_lead);
      put_int(u, 6, group);
      put_blanks(u, l.row_mid);
      for (int k = l.first_printed; k <= last_printed; ++k) {
        put_real(u, l.value_width, 4, values[k - 1]);
        put_blanks(u, l.value_gap);
      }
      end_line(u);
      x.track(j, l.tracked, values);
    }
  }
  rec::close(PROFILE_SCRATCH);
  // The empty record separates the group rows from the minimum and maximum rows.
  rec::out(u, "()");

  int groups[MAX_TOP_VALUES];
  for (int pass = 1; pass <= 2; ++pass) {
    const double* v = pass == 1 ? x.mn : x.mx;
    const int* at = pass == 1 ? x.imin : x.imax;
    rec::out(u, pass == 1 ? l.min_label : l.max_label);
    put_blanks(u, l.closing_lead);
    for (int k = l.first_printed; k <= last_printed; ++k) {
      put_real(u, l.value_width, 4, v[k - 1]);
      put_blanks(u, l.value_gap);
    }
    end_line(u);
    // The group indices are packed from index 0 for the row layout. For example, first_printed 7
    // with printed 1 gives groups[0] = at[6], the block of the stress extreme.
    for (int k = l.first_printed; k <= last_printed; ++k) groups[k - l.first_printed] = at[k - 1];
    rec::out(u, l.group_row, std::span(groups, l.printed));
  }
}

void print_profile_extremes(int kind, int npiles_read, const int columns[25]) {
  const int u = SUMMARY_FILE;
  profile_headings(analysis_type, 1, columns);
  Extremes x;
  // Records 5 and 6 of a block for the minima, 7 and 8 for the maxima.
  const int values_record = kind == 1 ? 5 : 7;
  open_blocks();
  bool ok = true;
  for (int j = 1; ok && j <= npiles_read; ++j) {
    // Reset for each block. It is set by the values record and decides whether that block's depth
    // record, read next, is printed.
    bool has_results = false;
    for (int r = 1; ok && r <= BLOCK_RECORDS; ++r) {
      if (r == values_record) {
        int group = 0;
        double values[COLUMNS] = {};
        // All COLUMNS values are read and tracked whatever the flags; only the columns flagged
        // above zero are printed.
        ok = rec::in(PROFILE_SCRATCH, "(I9,2X,25(2X,G12.5))", group, values) == rec::ReadStatus::ok;
        has_results = ok && group >= 1;
        if (!has_results) continue;
        put_blanks(u, 1);
        put_int(u, 8, group);
        put_blanks(u, 1);
        for (int c = 1; c <= COLUMNS; ++c)
          if (columns[c - 1] > 0) put_real(u, 12, 4, values[c - 1]);
        end_line(u);
        x.track(j, COLUMNS, values);
      } else if (r == values_record + 1) {
        Text<5> label;
        double depths[COLUMNS] = {};
        ok = rec::in(PROFILE_SCRATCH, "(1X,4X,A5,1X,25(3X,F11.4))", label, depths) ==
             rec::ReadStatus::ok;
        if (!ok || !has_results) continue;
        rec::out(u, "(5X,A5,$)", label);
        for (int c = 1; c <= COLUMNS; ++c)
          if (columns[c - 1] > 0) put_real(u, 12, 4, depths[c - 1]);
        end_line(u);
      } else {
        ok = skip_record();
      }
    }
  }
  rec::close(PROFILE_SCRATCH);
  rec::out(u, "()");

  rec::out(u, kind == 1 ? "(6X,'Min.',$)" : "(6X,'Max.',$)");
  const double* v = kind == 1 ? x.mn : x.mx;
  const int* at = kind == 1 ? x.imin : x.imax;
  for (int c = 1; c <= COLUMNS; ++c)
    if (columns[c - 1] > 0) put_real(u, 12, 4, v[c - 1]);
  end_line(u);
  // Each group index takes 6 digits plus 6 blanks, the 12 characters of a put_real value, so it
  // sits under its column.
  rec::out(u, "(3X,'Pile N.  ',$)");
  for (int c = 1; c <= COLUMNS; ++c) {
    if (columns[c - 1] <= 0) continue;
    put_int(u, 6, at[c - 1]);
    put_blanks(u, 6);
  }
  end_line(u);
}

// ---------------------------------------------------------------------------
// The spatial tables.

namespace {

// Five blanks, the group number in I6, four blanks, then seven E14.4 values.
constexpr std::string_view TOP_READ_3D = "(5X,I6,4X,7E14.4)";

// For example, top_layout_3d(4, 7, 7, 1) reads record 4, tracks all seven values and prints only
// the seventh.
PileTopExtremesLayout top_layout_3d(int record, int tracked, int first_printed, int printed) {
  PileTopExtremesLayout l;
  l.record = record;
  l.read_layout = TOP_READ_3D;
  l.read_count = 7;
  l.tracked = tracked;
  l.first_printed = first_printed;
  l.printed = printed;
  l.row_lead = 5;
  l.row_mid = 5;
  l.value_width = 13;
  l.value_gap = 0;
  l.min_label = "(5X,'  MINIMUM  ',$)";
  l.max_label = "(5X,'  MAXIMUM  ',$)";
  l.closing_lead = 0;
  l.group_row = "(5X,'  Pile N. ',4X,6(I6,7X),I7)";
  return l;
}

// This has no opening parenthesis because it is appended to a heading layout after its "/,", which
// puts the row of stars on the next line and closes the layout.
constexpr const char* STARS_7 =
    "6X,'**********',2X,'***********',2X,'***********',2X,'***********',2X,'***********',2X,"
    "'***********',2X,'***********')";

// local selects lower-case axis letters. Each translation heading takes the A2 length unit and
// each rotation heading the A3 unit.
void displacement_heading(bool local) {
  const ReportUnits& u = report_units;
  const std::string layout =
      std::string(local ? "(/,5X,' PILE GROUP  ',' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,"
                          "3X,'ROT. x,',A3,3X,'ROT. y,',A3,3X,'ROT. z,',A3,2X,/,"
                        : "(/,5X,' PILE GROUP  ',' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'DISP. Z,',A2,"
                          "3X,'ROT. X,',A3,3X,'ROT. Y,',A3,3X,'ROT. Z,',A3,2X,/,") +
      STARS_7;
  rec::out(SUMMARY_FILE, layout, u.unit_len2, u.unit_len2, u.unit_len2, u.unit_rad, u.unit_rad,
           u.unit_rad);
}

void reaction_heading(bool local) {
  const ReportUnits& u = report_units;
  const std::string layout =
      std::string(local ? "(/,5X,' PILE GROUP ','  AXIAL,',A3,4X,'LAT. y,',A3,3X,'LAT. z,',A3,1X,"
                          "'MOM x,',A3,A1,A2,1X,'MOM y,',A3,A1,A2,1X,'MOM z,',A3,A1,A2,/,"
                        : "(/,5X,' PILE GROUP  ',' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'FOR. Z,',A3,1X,"
                          "'MOM X,',A3,A1,A2,1X,'MOM Y,',A3,A1,A2,1X,'MOM Z,',A3,A1,A2,/,") +
      STARS_7;
  // Each moment heading takes three unit parts, A3, A1 and A2: the force unit, unit_minus and the
  // length unit, in that order.
  rec::out(SUMMARY_FILE, layout, u.unit_force3, u.unit_force3, u.unit_force3, u.unit_force3,
           u.unit_minus, u.unit_len2, u.unit_force3, u.unit_minus, u.unit_len2, u.unit_force3,
           u.unit_minus, u.unit_len2);
}

}  // namespace

// Table 3 goes to the along-pile reader with kind 1 for minima and 2 for maxima. Tables 1 and 2
// print pile-top values, and any kind other than 1 or 2 prints the stress table.
void print_extremes_kind_3d(int table, int kind, int /*selector*/, int npiles_read,
                            int /*profile_switch*/, int /*axial_columns_flag*/,
                            const int columns[25]) {
  const int u = SUMMARY_FILE;
  if (table == 3) {
    rec::out(u, kind == 1 ? "(/,7X,'* MINIMUM VALUES AND LOCATIONS *')"
                          : "(/,7X,'* MAXIMUM VALUES AND LOCATIONS *')");
    print_profile_extremes(kind, npiles_read, columns);
    return;
  }
  if (kind == 1) rec::out(u, "(7X,'* PILE TOP DISPLACEMENTS *')");
  if (kind == 2) rec::out(u, "(/,7X,'* PILE TOP REACTIONS *')");
  // Local tables read records 3 and 4 of each block; global tables read records 1 and 2.
  const bool local = table == 2;
  if (kind == 1) {
    displacement_heading(local);
    print_pile_top_extremes(top_layout_3d(local ? 3 : 1, 6, 1, 6), npiles_read);
  } else if (kind == 2) {
    reaction_heading(local);
    print_pile_top_extremes(top_layout_3d(local ? 4 : 2, 6, 1, 6), npiles_read);
  } else {
    // The head stress, tracked with the six local reactions of its record.
    const ReportUnits& r = report_units;
    rec::out(u, "(/,5X,' PILE GROUP ',2X,'STRESS,',A3,A1,A2,A2,A1,/,6X,'**********',2X,"
                "'****************')",
             r.unit_force3, r.unit_slash, r.unit_len2, r.unit_power, r.unit_exp2);
    print_pile_top_extremes(top_layout_3d(4, 7, 7, 1), npiles_read);
  }
}

// The tables are printed in a fixed order: global displacements and reactions, local
// displacements, reactions and stress, then the along-pile minima and maxima. Each table reopens
// the scratch file at its first block.
void print_group_extremes_3d(int selector, int npiles_read, int profile_switch,
                             int axial_columns_flag, const int columns[25]) {
  const int u = SUMMARY_FILE;
  auto table = [&](int t, int k) {
    print_extremes_kind_3d(t, k, selector, npiles_read, profile_switch, axial_columns_flag, columns);
  };
  rec::out(u, "(/,/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,"
              "'---------------------------------------',/)");
  table(1, 1);
  table(1, 2);
  rec::out(u, "(/,/,7X,'THE PILE COORDINATE SYSTEM (LOCAL AXES)',/,7X,"
              "'---------------------------------------',/)");
  table(2, 1);
  table(2, 2);
  table(2, 3);
  rec::out(u, "(/,7X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')");
  table(3, 1);
  table(3, 2);
}

}  // namespace orven
