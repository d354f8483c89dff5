#pragma once
// Hand-over of a flexible-cap solution to the plate model.

#include "core/tables/index.h"
#include "core/tables/run_files.h"

namespace orven {

// A spatial solution with a flexible cap (cap model 1: write the plate files
// and run the plate analysis; 2: only write the plate-model files). A
// plate-model fault comes back as a non-zero status; so does a plate mesh
// that cannot be built (mesh counts below 1, or more nodes than the
// records can number).
void flexible_cap(int& status);

// Reads control-file lines 1 to 9 of "Names.dat" again (first 75 characters
// each): line 5 into name5, line 9 into name9; writes the name file
// "oslab.dat": lines 9, 5, 6, 7 and 8, each (A75). False, with a warning
// block and status set, when "Names.dat" has fewer than nine lines
// (STATUS_CONTROL_FILE_FAULT) or the name file cannot be written
// (STATUS_PLATE_FILE_FAULT).
bool write_plate_names(Text<FILE_NAME_LENGTH>& name5, Text<FILE_NAME_LENGTH>& name9, int& status);

// Control-file line 6 (the report) as the last write_plate_names read it:
// the base of the plate data file and listing.
const Text<FILE_NAME_LENGTH>& plate_report_name();

// Forgets the names the last hand-over read, as in a fresh load of the
// library (blank).
void reset_plate_names();

}  // namespace orven
