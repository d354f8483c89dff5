#pragma once
// Along-pile result columns.

namespace orven {

// Column flags (25, flag c at [c - 1], above 0 shows column c) from the
// column list of the solution (selector 0) or of the envelopes (other
// values), with the columns that a planar run, the axial options
// (axial_flag > 0 or axial_option 0) or a load case (no demand/capacity
// columns) lack switched off.
void profile_columns(int selector, int axial_flag, int axial_option, int analysis_type, int flags[25]);

}  // namespace orven
