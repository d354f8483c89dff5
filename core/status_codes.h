#pragma once
// Every status code of a run, with the run-log text the entry routine
// writes for it, in one table (status_codes.cpp).

#include <string_view>

namespace orven {

// Codes set by the engine's own routines.
constexpr int STATUS_OK = 0;
constexpr int STATUS_NODE_BELOW_DEEPEST_LAYER_3D = 3;
constexpr int STATUS_STOPPED_BY_USER = 4;
constexpr int STATUS_NODE_BELOW_DEEPEST_LAYER_2D = 13;
constexpr int STATUS_ZERO_DETERMINANT = 14;
constexpr int STATUS_WEAK_ROCK_ZERO_STRENGTH = 21;
constexpr int STATUS_BEYOND_UNIT_WEIGHT_CURVE = 22;
constexpr int STATUS_BEYOND_STRENGTH_CURVE = 23;
constexpr int STATUS_BEYOND_PHI_CURVE = 24;
constexpr int STATUS_BEYOND_SIDE_FRICTION_CURVE = 25;
constexpr int STATUS_BEYOND_TIP_RESISTANCE_CURVE = 26;
constexpr int STATUS_BEYOND_AXIAL_PHI_CURVE = 27;
constexpr int STATUS_SILT_ZERO_PHI = 28;
constexpr int STATUS_SILT_SLOPE_ABOVE_PHI = 29;
constexpr int STATUS_SAND_ZERO_PHI = 30;
constexpr int STATUS_SAND_SLOPE_ABOVE_PHI = 31;
constexpr int STATUS_LS_CURVE_ZERO_E50 = 32;
constexpr int STATUS_LS_CURVE_ZERO_COHESION = 33;
constexpr int STATUS_TORQUE_CURVE_ZERO_E50 = 34;
constexpr int STATUS_TORQUE_CURVE_ZERO_COHESION = 35;
constexpr int STATUS_PLATE_DATA_CHECK = 999;

// Codes for faults that end a run in order instead of crashing or hanging:
// missing or unreadable files, input beyond the fixed tables, bad references.
constexpr int STATUS_CONTROL_FILE_FAULT = 60;     // "Names.dat" missing or unreadable
constexpr int STATUS_RUN_FILE_OPEN_FAULT = 61;    // a file of the run cannot be opened
constexpr int STATUS_INPUT_ENDS_EARLY = 62;       // the input data file ends before its last item
constexpr int STATUS_INPUT_UNREADABLE = 63;       // an item of the input data file cannot be read
constexpr int STATUS_INPUT_ABOVE_LIMIT = 64;      // a count above the table it fills
constexpr int STATUS_INPUT_BAD_REFERENCE = 65;    // a number that names nothing in the tables
constexpr int STATUS_INPUT_BAD_VALUE = 66;        // a value outside its allowed range
constexpr int STATUS_OUTPUT_WRITE_FAULT = 67;     // a write to an output file failed
constexpr int STATUS_ZERO_AXIAL_RIGIDITY = 68;    // axial march with a zero E or area
constexpr int STATUS_ZERO_TORSIONAL_RIGIDITY = 69;  // twist march with a zero GJ
constexpr int STATUS_ENGINE_FAULT = 70;           // an internal table index out of range
// The plate model of a flexible cap (its data checks keep their own 999).
constexpr int STATUS_PLATE_FILE_FAULT = 71;       // a plate file cannot be opened or written
constexpr int STATUS_PLATE_DATA_UNREADABLE = 72;  // the plate data file ends early or holds an unreadable value
constexpr int STATUS_PLATE_BAD_DATA = 73;         // plate data the plate model cannot use
constexpr int STATUS_PLATE_ZERO_AREA = 74;        // a plate element of zero or negative area
constexpr int STATUS_PLATE_ZERO_PIVOT = 75;       // a zero pivot in the plate equations
constexpr int STATUS_PLATE_TOO_LARGE = 76;        // the plate's working arrays cannot be allocated
// A second run of one folder while the first is in progress (nothing written).
constexpr int STATUS_RUN_IN_PROGRESS = 77;        // another run holds this folder's Names.dat

// The first record of the status text of every fault.
inline constexpr std::string_view STATUS_ERROR_HEADING = "    * ERROR IN ANALYSIS *";

struct StatusText {
  int code;
  int count;                  // number of records after the blank record
  std::string_view lines[3];  // free-format records, in order
};

// The run-log records of a code; nullptr for a code not in the table (the
// entry routine then writes the unknown-code records).
const StatusText* find_status_text(int code);

// Writes the status text of a code to RUN_LOG and flushes it to disk
// (status_report.cpp, apart from the table: the runner uses the table too).
void write_status_text(int status);

// Ends the run for a data fault found by the engine: writes a warning block
// naming what is wrong to REPORT_FILE and RUN_LOG and stores the code in
// status. The message names the section, the item and the limit.
void report_data_fault(int& status, int code, std::string_view message);

}  // namespace orven
