#pragma once
// The reader of the input data file.

namespace orven {

// Reads the whole input data file (INPUT_DATA_FILE, already open) into the
// shared input tables, echoing each section header to RUN_LOG; sets the
// report units and column headings and opens CURVE_EXPORT_FILE right after
// section 1. A data fault (a file that ends early, an item that cannot be
// read, a count above its table, a bad reference) writes its warning block,
// stores its code in status and ends the reading.
void read_input_data(int& status);

}  // namespace orven
