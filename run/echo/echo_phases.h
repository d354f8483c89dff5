#pragma once
// The input echo and its phases, in the order echo_input runs them. Each
// phase writes its tables to REPORT_FILE (and PLOT_FILE) and builds the
// working tables it owns; a phase that stores a non-zero status ends the
// echo before the hand-off to the run driver.

namespace orven {

// The whole echo: heading, tables B to K, then the hand-off to run_analysis.
// Returns as soon as a phase leaves a non-zero status (a data fault of the
// input found by the echo, or a status of the soil curves).
void echo_input(int& status);

// Phase 1: the heading of the input information.
void echo_heading();
// Phase 2: TABLE B, the pile cap options; in a spatial analysis the cap
// width becomes the plan diagonal afterwards.
void echo_table_b();
// Phase 3: TABLE C, the load cases, combinations and distributed-load sets,
// with the default stiffness levels. A reference or stiffness-estimation
// row that the run cannot use ends it with a data fault before anything of
// that case is printed.
void echo_table_c(int& status);
// Phase 4: TABLE D and the working pile-group tables, the embedded cap as
// row npiles + 1, angles in radians. A group's pile property outside the
// properties of the run is a data fault.
void echo_table_d(int& status);
// Phase 5: TABLE E, the pile properties, sections and cross sections, and
// the section properties. A section's cross section outside the cross
// sections of the run is a data fault.
void echo_table_e(int& status);

// Phase 6: soil layers, TABLE F with the estimated unit resistances, and the
// p-y print requests.
void echo_soil_data(int& status);
// Phase 7: TABLE G, the user p-y curves.
void echo_table_g(int& status);
// Phase 8: TABLE H, user and generated load-settlement curves.
void echo_table_h(int& status);
// Phase 9 (spatial only): TABLE I, user and generated torque-rotation curves.
void echo_table_i(int& status);
// Phase 10: TABLES J, J1 and J2, moment-curvature data.
void echo_tables_j(int& status);
// Phase 11: TABLE K, group reduction factors.
void echo_table_k(int& status);

// Phase 12: keeps the input kpyop, clears kpyop and kflag, sets py_group
// from curve_group and calls run_analysis with the kept value.
void echo_hand_off(int& status);

// The kpyop value of the input, kept by the hand-off for the whole run.
int saved_kpyop();

// The connection texts that TABLE D repeats for an unknown code back to
// blanks, as in a fresh load of the library.
void reset_connection_texts();

// Test-only: the routine the hand-off calls in place of run_analysis
// (nullptr restores run_analysis).
using RunAnalysisFn = void (*)(int saved_kpyop, int& status);
void set_run_analysis_for_tests(RunAnalysisFn fn);

}  // namespace orven
