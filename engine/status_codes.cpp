/*
 * Turns status codes into the text lines written to RUN_LOG at the end of a run, and records input
 * faults. write_status_text looks the code up in a fixed table through find_status_text and writes
 * its lines; a code not in the table gets a generic error line plus the raw number.
 * report_data_fault writes a warning to REPORT_FILE and RUN_LOG and stores the code into the
 * caller's status.
 */
#include "engine/status_codes.h"

#include "engine/records/records.h"
#include "engine/records/unit_numbers.h"

namespace orven {
namespace {

// Shared first line of every error entry, and also the first line written for a code that is not
// in the table.
constexpr std::string_view ERR = "    * ERROR IN ANALYSIS *";
constexpr std::string_view BEYOND = "    CURRENT DEPTH IS BEYOND THE EXTENT";

// Each entry is code, line count, lines; write_status_text prints exactly count lines, so the
// count must match the lines filled. Codes must stay distinct, because the search returns the
// first match and a later duplicate would never be used.
constexpr StatusText TABLE[] = {
    {STATUS_OK, 1, {"    ANALYSIS COMPLETED"}},
    {STATUS_STOPPED_BY_USER, 1, {"     *** ANALYSIS STOPPED BY USER ***"}},
    {STATUS_NODE_BELOW_DEEPEST_LAYER_3D, 3,
     {ERR, "    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER, NODE"}},
    {STATUS_NODE_BELOW_DEEPEST_LAYER_2D, 3,
     {ERR, "    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER, NODE2D"}},
    {STATUS_ZERO_DETERMINANT, 2, {ERR, "    DETERMINANT OF STIFFNESS MATRIX IS ZERO"}},
    {STATUS_WEAK_ROCK_ZERO_STRENGTH, 2, {ERR, "    WEAK ROCK, THE COHESIVE STRENGTH IS ZERO"}},
    {STATUS_BEYOND_UNIT_WEIGHT_CURVE, 3, {ERR, BEYOND, "    OF INPUT CURVE FOR UNIT WEIGHT"}},
    {STATUS_BEYOND_STRENGTH_CURVE, 3, {ERR, BEYOND, "    OF INPUT CURVE FOR COHESION"}},
    {STATUS_BEYOND_PHI_CURVE, 3, {ERR, BEYOND, "    OF INPUT CURVE FOR FRICTION ANGLE"}},
    {STATUS_BEYOND_SIDE_FRICTION_CURVE, 3, {ERR, BEYOND, "    OF INPUT CURVE FOR SIDE FRICTION"}},
    {STATUS_BEYOND_TIP_RESISTANCE_CURVE, 3, {ERR, BEYOND, "    OF INPUT CURVE FOR SIDE RESISTANCE"}},
    {STATUS_BEYOND_AXIAL_PHI_CURVE, 3, {ERR, BEYOND, "    OF INPUT CURVE FOR FRICTION ANGLE"}},
    {STATUS_SILT_ZERO_PHI, 2, {ERR, "    SILT, THE FRICTION ANGLE IS ZERO"}},
    {STATUS_SILT_SLOPE_ABOVE_PHI, 2, {ERR, "    SILT, SLOPE ANGLE GREATER THAN FRICTION ANGLE"}},
    {STATUS_SAND_ZERO_PHI, 2, {ERR, "    SAND, THE FRICTION ANGLE IS ZERO"}},
    {STATUS_SAND_SLOPE_ABOVE_PHI, 2, {ERR, "    SAND, SLOPE ANGLE GREATER THAN FRICTION ANGLE"}},
    {STATUS_LS_CURVE_ZERO_E50, 2, {ERR, "     LS CURVE, E50 VALUE IS ZERO"}},
    {STATUS_LS_CURVE_ZERO_COHESION, 2, {ERR, "      LS CURVE, COHESION VALUE IS ZERO"}},
    {STATUS_TORQUE_CURVE_ZERO_E50, 2, {ERR, "     TORQUE CURVE, E50 VALUE IS ZERO"}},
    {STATUS_TORQUE_CURVE_ZERO_COHESION, 2, {ERR, "     TORQUE CURVE, COHESION VALUE IS ZERO"}},
    // The engine's own codes.
    {STATUS_CONTROL_FILE_FAULT, 2, {ERR, "    CONTROL FILE Names.dat CANNOT BE READ"}},
    {STATUS_RUN_FILE_OPEN_FAULT, 2, {ERR, "    A FILE OF THE RUN CANNOT BE OPENED"}},
    {STATUS_INPUT_ENDS_EARLY, 2, {ERR, "    INPUT DATA FILE ENDS EARLY"}},
    {STATUS_INPUT_UNREADABLE, 2, {ERR, "    INPUT DATA FILE HOLDS AN ITEM THAT CANNOT BE READ"}},
    {STATUS_INPUT_ABOVE_LIMIT, 2, {ERR, "    INPUT DATA EXCEED THE LIMITS OF THE PROGRAM"}},
    {STATUS_INPUT_BAD_REFERENCE, 2, {ERR, "    INPUT DATA REFER TO AN ITEM THAT IS NOT DEFINED"}},
    {STATUS_INPUT_BAD_VALUE, 2, {ERR, "    INPUT DATA HOLD A VALUE OUTSIDE ITS RANGE"}},
    {STATUS_OUTPUT_WRITE_FAULT, 2, {ERR, "    AN OUTPUT FILE COULD NOT BE WRITTEN"}},
    {STATUS_ZERO_AXIAL_RIGIDITY, 2, {ERR, "    AXIAL RIGIDITY OF A PILE SECTION IS ZERO"}},
    {STATUS_ZERO_TORSIONAL_RIGIDITY, 2, {ERR, "    TORSIONAL RIGIDITY OF A PILE SECTION IS ZERO"}},
    {STATUS_ENGINE_FAULT, 2, {ERR, "    INTERNAL FAULT OF THE ENGINE, RUN ENDED"}},
};

}  // namespace

// Linear search over TABLE; yields the first entry whose code matches, or nullptr when none does.
const StatusText* find_status_text(int code) {
  for (const auto& t : TABLE)
    if (t.code == code) return &t;
  return nullptr;
}

void write_status_text(int status) {
  // A record of four blanks goes first, ahead of the status lines.
  rec::out_list(RUN_LOG, "    ");
  if (const StatusText* t = find_status_text(status)) {
    for (int i = 0; i < t->count; ++i) rec::out_list(RUN_LOG, t->lines[i]);
  } else {
    rec::out_list(RUN_LOG, ERR);
    // For a code not in the table, such as 99, this line shows the number followed by ", UNKNOWN
    // CODE".
    rec::out_list(RUN_LOG, "    ", status, ", UNKNOWN CODE");
  }
  // Flushed so the status lines are on disk before the caller goes on.
  rec::flush_to_disk(RUN_LOG);
}

// The same warning goes to both files. status is overwritten, not combined, so after several
// faults the caller sees the code of the last one reported.
void report_data_fault(int& status, int code, std::string_view message) {
  for (int unit : {REPORT_FILE, RUN_LOG})
    rec::out(unit, "(/,5X,'**** WARNING ****',/,5X,A)", message);
  status = code;
}

}  // namespace orven
