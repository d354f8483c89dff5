#pragma once
// The plate data file: the body after the control records, its echo to the
// plate listing, the data checks, the listing after a failed check and the
// Gauss rule.

#include <string_view>

#include "plate/plate_model.h"

namespace orven {

// Reads records 4 to 16 of the plate data file (after the title, control
// and time-stepping records that plate_run reads) into the arrays, which it
// sizes after check1, echoing each to the listing; locates the points;
// then the Gauss rule and check2. status: 999 for a failed check, else one
// of the plate codes for a short or unreadable file, a reference outside
// the arrays, a point outside the plate, an element type or material the
// element cannot use, too many pile-head points, or arrays too large.
void plate_input(PlateModel& m, int& status);

// The data checks. check1: the control words (codes 1 to 12); check2:
// topology and restraints (codes 13 to 24), which also sets front_limit. A
// set code writes its diagnosis, then post_disaster_list, status 999.
void check1(PlateModel& m, int& status);
void check2(PlateModel& m, int& status);

// Copies the rest of the plate data file to the listing.
void post_disaster_list();

// gauss_positions and gauss_weights for NGAUS (1 to 3).
void gauss_rule(PlateModel& m);

// A fault of the plate data that no check covers: the diagnosis to the plate
// log, the listing and the console, and the code in status.
void plate_data_fault(int& status, int code, std::string_view what);

}  // namespace orven
