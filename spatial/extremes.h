#pragma once
// Group extremes tables of the summary, read back from the pile blocks of
// the profile scratch file as text (the values pass through the scratch
// file's layouts before they are printed again).
//
// Each table reads the blocks of groups 1 .. npiles in order, one row per
// block, and closes with the extremes over the groups and the group in
// which each occurs (ties keep the lower group). A block whose group number
// is below 1 marks a group without results (spatial/profile.h): it has no
// row and takes no part in the extremes. Reading stops at the end of the
// file or at a record that cannot be read; the table then closes with what
// it has read.

#include <string_view>

namespace orven {

// The summary's group extremes tables of a spatial writer: the banners and
// the seven tables. Of the arguments only npiles and columns are used.
void print_group_extremes_3d(int selector, int npiles, int profile_switch, int axial_columns_flag,
                             const int columns[25]);

// One table: 1 global pile-top values, 2 local, 3 along-pile extremes; kind
// 1, 2 or 3 (table 2 only). Of the last five arguments only npiles and
// columns are used.
void print_extremes_kind_3d(int table, int kind, int selector, int npiles, int profile_switch,
                            int axial_columns_flag, const int columns[25]);

// ---------------------------------------------------------------------------
// The readers, shared with the planar tables.

// How a pile-top table reads its record of each block and prints it.
struct PileTopExtremesLayout {
  int record;                    // record 1 .. 4 of the block
  std::string_view read_layout;  // layout of the read: the group number, then values
  int read_count;                // values that the read stores (at most 7)
  int tracked;                   // values tracked from the first (at most 7)
  int first_printed;             // first printed value, 1-based
  int printed;                   // number of printed values
  int row_lead;                  // row: blanks, the group number I(6), blanks
  int row_mid;
  int value_width;               // each printed value put_real(value_width, 4) ...
  int value_gap;                 // ... followed by this many blanks
  std::string_view min_label;    // closing rows: the label (a layout ending in $) ...
  std::string_view max_label;
  int closing_lead;              // ... blanks, then the values as in the rows
  std::string_view group_row;    // the group numbers of the printed extremes
};

// One pile-top table after its title and heading: the rows of the blocks,
// an empty record, the closing rows.
void print_pile_top_extremes(const PileTopExtremesLayout& layout, int npiles);

// One along-pile table after its title: the headings of the flagged
// columns, per block the row of record 5 (kind 1) or 7 (kind 2) and the row
// of its depths, an empty record, the closing rows.
void print_profile_extremes(int kind, int npiles, const int columns[25]);

}  // namespace orven
