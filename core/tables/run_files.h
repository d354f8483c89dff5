#pragma once
// Names of the run's files that routines open themselves, from the control
// file "Names.dat".

#include <string_view>

#include "core/tables/index.h"

namespace orven {

// The control file, opened by this relative name, in the working directory
// of the caller.
constexpr std::string_view CONTROL_FILE_NAME = "Names.dat";

constexpr int FILE_NAME_LENGTH = 256;

// Slots of run_file_names.
constexpr int SLOT_WARNINGS_SCRATCH = 1;       // control-file line 20
constexpr int SLOT_CURVE_EXPORT_FILE = 2;      // line 23
constexpr int SLOT_POINT_RESULTS_SCRATCH = 3;  // line 14
constexpr int SLOT_CURVE_RESULTS_SCRATCH = 4;  // line 15
constexpr int SLOT_PROFILE_SCRATCH = 5;        // line 16
constexpr int SLOT_PROGRESS_FILE = 6;          // line 12
constexpr int SLOT_STOP_REQUEST_FILE = 7;      // line 17
constexpr int SLOT_EQV_STIFFNESS_FILE = 8;     // line 18
constexpr int SLOT_STIFFNESS_MATRIX_FILE = 9;  // line 19
constexpr int SLOT_INPUT_DATA_FILE = 10;       // line 5

inline Arr1<Text<FILE_NAME_LENGTH>, 10> run_file_names;

// The control-file line of each slot (0 for none).
constexpr int RUN_FILE_SLOT_LINES[11] = {0, 20, 23, 14, 15, 16, 12, 17, 18, 19, 5};
constexpr int slot_line(int slot) { return slot >= 1 && slot <= 10 ? RUN_FILE_SLOT_LINES[slot] : 0; }

// Control-file line 1, shown in the banners.
inline Text<12> version_label;

}  // namespace orven
