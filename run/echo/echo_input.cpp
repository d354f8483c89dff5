// The input echo: its frame, the heading, TABLE B and the hand-off to the
// run driver.

#include <cmath>

#include "run/driver.h"
#include "run/echo/echo_phases.h"
#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/input_control.h"
#include "core/tables/labels.h"
#include "core/tables/run_state.h"

namespace orven {
namespace {

// The kpyop of the input, kept for the whole run.
int g_saved_kpyop = 0;

RunAnalysisFn g_run_analysis = nullptr;  // tests only

}  // namespace

void echo_heading() {
  rec::out(REPORT_FILE, "(/,/)");
  rec::out(REPORT_FILE, "(/,/,/,16X,'*****',5X,'INPUT INFORMATION',5X,'*****')");
  rec::out(REPORT_FILE, "(/,/,5X,20A4)", run_title);
  rec::out(REPORT_FILE, "(/,5X,'ANALYSIS TYPE = ',I1,'D ANALYSIS',5X)", analysis_type);
  // Every units code but 1 and 2 gives the generic unit texts.
  const char* system = units_code == 1 ? "ENGL" : units_code == 2 ? "METR" : "OPEN";
  rec::out(REPORT_FILE, "(/,5X,'UNITS SYSTEM  = ',A4)", system);
}

void echo_table_b() {
  const ReportUnits& u = report_units;
  if (cap_passive_option > 0 || cap_length + cap_width + cap_thickness > sp(1.0E-10f)) {
    rec::out(REPORT_FILE, "(/,/,/,5X,'* TABLE B *  PILE CAP OPTIONS')");
    rec::out(REPORT_FILE,
             "(/,5X,'LENGTH,YY    ( ',A2,' ) = ',1P,G12.4,'   ',/,5X,'WIDTH, ZZ    ( ',A2,' ) = "
             "',G12.4,'   ',/,5X,'THICKNESS,XX ( ',A2,' ) = ',G12.4)",
             u.unit_len2, cap_length, u.unit_len2, cap_width, u.unit_len2, cap_thickness);
    if (cap_passive_option < 1) {
      rec::out(REPORT_FILE,
               "(/,5X,'* PILE CAP DIMENSIONS ARE NOT CONSIDERED',/,5X,'  FOR THE PILE GROUP "
               "ANALYSIS ',/)");
    } else {
      rec::out(REPORT_FILE,
               "(/,5X,'* PILE CAP IS EMBEDDED AND PASSIVE EARTH',/,5X,'  RESISTANCE IN FRONT OF "
               "PILE CAP WILL BE CONSIDERED',/)");
      if (cap_passive_option == 2) {
        if (cap_side_model == 0) {
          rec::out(REPORT_FILE, "(5X,'- USING EQUIVALENT LATERAL LOAD')");
        } else {
          rec::out(REPORT_FILE, "(5X,'- USING EQUIVALENT LATERAL SPRINGS')");
          rec::out(REPORT_FILE, "(5X,'  INCREMENTS = ',I5)", cap_increments);
        }
        if (cap_soil_model == 0) {
          rec::out(REPORT_FILE, "(5X,'- USE SOIL MODEL FROM SOIL DATA')");
        } else if (cap_soil_model == 1) {
          rec::out(REPORT_FILE, "(5X,'- USE FHD MODEL BASED ON SOIL DATA')");
        } else {
          rec::out(REPORT_FILE, "(5X,'- USE FHD MODEL, PARAMETERS:      ')");
          rec::out(REPORT_FILE,
                   "(5X,'  K50    (',A3,'/',A2,'/',A2,') = ',1P,G12.4,'   ',/,5X,'  F ULT  "
                   "(',A3,'/',A2,')    = ',G12.4,'   ',/,5X,'  Y MAX  (',A2,')        = ',G12.4)",
                   u.unit_force3, u.unit_len2, u.unit_len2, cap_k50, u.unit_force3, u.unit_len2,
                   cap_f_ult, u.unit_len2, cap_y_max);
        }
      }
    }
  }
  // From here on the cap width of a spatial run is the plan diagonal.
  if (analysis_type == 3) cap_width = std::sqrt(cap_width * cap_width + cap_length * cap_length);
}

void echo_hand_off(int& status) {
  g_saved_kpyop = kpyop;
  input_control_state.py_group = curve_group;
  kpyop = 0;
  kflag = 0;
  if (g_run_analysis)
    g_run_analysis(g_saved_kpyop, status);
  else
    run_analysis(g_saved_kpyop, status);
}

int saved_kpyop() { return g_saved_kpyop; }

void set_run_analysis_for_tests(RunAnalysisFn fn) { g_run_analysis = fn; }

void echo_input(int& status) {
  echo_heading();
  echo_table_b();
  // Each phase below may end the echo: a data fault of the input that the
  // echo finds, or a status from the soil curves. The run driver is then
  // not called.
  echo_table_c(status);
  if (status != 0) return;
  echo_table_d(status);
  if (status != 0) return;
  echo_table_e(status);
  if (status != 0) return;
  echo_soil_data(status);
  if (status != 0) return;
  echo_table_g(status);
  if (status != 0) return;
  echo_table_h(status);
  if (status != 0) return;
  // TABLE I, the torque-rotation curves, belongs to a spatial run only.
  if (analysis_type == 3) {
    echo_table_i(status);
    if (status != 0) return;
  }
  echo_tables_j(status);
  if (status != 0) return;
  echo_table_k(status);
  if (status != 0) return;
  echo_hand_off(status);
}

}  // namespace orven
