#pragma once
// The fixed unit number of every file of a run, by role.

namespace orven {

constexpr int INPUT_DATA_FILE = 15;
constexpr int REPORT_FILE = 16;
constexpr int PLOT_FILE = 17;
constexpr int SUMMARY_FILE = 18;
constexpr int RUN_LOG = 10;
constexpr int STATUS_FILE = 19;
constexpr int SHORT_RESULTS_FILE = 14;
constexpr int AXIAL_CURVE_LOG = 20;
constexpr int PROGRESS_FILE = 21;
constexpr int STOP_REQUEST_FILE = 22;
constexpr int POINT_RESULTS_SCRATCH = 11;
constexpr int CURVE_RESULTS_SCRATCH = 12;
constexpr int PROFILE_SCRATCH = 13;
constexpr int EQV_STIFFNESS_FILE = 23;
constexpr int STIFFNESS_MATRIX_FILE = 24;
constexpr int WARNINGS_SCRATCH = 25;
constexpr int ITERATION_TRACE = 26;
constexpr int AXIAL_MARCH_LOG = 27;
constexpr int CURVE_EXPORT_FILE = 28;
constexpr int STIFFNESS_TRACE = 29;
constexpr int CAP_SUMMARY_SCRATCH = 30;
constexpr int CONTROL_FILE = 31;

// The plate run of a flexible cap (units 2 to 9, the main run's are 10 and
// up): scratch units 2 to 4 (unit 4 serves the name file first), its data
// file, listing, step-result file and log, and its trace file.
constexpr int PLATE_EQUATION_SCRATCH = 2;
constexpr int PLATE_ELEMENT_SCRATCH = 3;
constexpr int PLATE_SPARE_SCRATCH = 4;
constexpr int PLATE_NAME_FILE = 4;
constexpr int PLATE_DATA_FILE = 5;
constexpr int PLATE_LISTING_FILE = 6;
constexpr int PLATE_STEP_FILE = 7;
constexpr int PLATE_LOG_FILE = 8;
constexpr int PLATE_TRACE_FILE = 9;

}  // namespace orven
