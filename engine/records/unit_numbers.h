/*
 * Fixed unit numbers by file role, used by every routine that opens, writes or reads a file of the
 * run. The 22 roles each hold their own number from 10 to 31, so two roles never share a unit; a
 * new role needs a number no other role uses.
 */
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
// read_control_file opens this unit on Names.dat and, once it is open, closes it before returning,
// whether or not every line was read.
constexpr int CONTROL_FILE = 31;

}  // namespace orven
