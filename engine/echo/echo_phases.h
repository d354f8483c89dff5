#pragma once
// The input echo and its phases, in the order echo_input runs them. Each
// phase writes its tables to REPORT_FILE (and PLOT_FILE) and builds the
// working tables it owns; a phase that stores a non-zero status ends the
// echo before the hand-off to the run driver.

namespace orven {

// The whole echo: heading, tables B to K, then the hand-off to run_analysis.
void echo_input(int& status);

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

}  // namespace orven
