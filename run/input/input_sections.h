#pragma once
// The readers of the section groups of the input data file, in file order.
// Each reads its sections through the record rules of input_records.h and
// ends the reading by a fault there.

namespace orven::input {

// The two title records.
void read_titles();
// Sections 1 to 5: control items, pile cap, load cases, load combinations,
// distributed-load sets. Opens CURVE_EXPORT_FILE after section 1.
void read_sections_1_to_5();
// Sections 6 to 9: pile groups, pile properties, cross sections, soil layers.
// Once the cross sections are read: the reduction factors of the
// combinations (section 4) against the capacities of the sections.
void read_sections_6_to_9();
void check_reduction_factors();
// The optional sections 10 to 17, each by its switch of section 1.
void read_sections_10_to_17();

}  // namespace orven::input
