#pragma once
// What a rigid-cap solution writes once its load steps have ended: the
// failure-warning summaries, the outcome line of the status file, the
// stiffness-estimation and target-search records, the cap tables and the
// final passes over the piles. solve_cap_3d_outcome (spatial/cap_solver_3d.h)
// is the spatial sequence; the pieces below are shared with the planar solver,
// whose texts differ only where a parameter says so.

#include <string_view>

namespace orven {

// Outcome lines of STATUS_FILE, one per rigid-cap solution that reaches its
// end.
inline constexpr std::string_view OUTCOME_COMPLETED = "('    1 ANALYSIS COMPLETED')";
inline constexpr std::string_view OUTCOME_PARTIAL = "('    2 SOLUTION AT ',F8.2,' % OF THE TOTAL LOAD')";
inline constexpr std::string_view OUTCOME_CAP_NOT_CONVERGED = "('    3 NO CONVERGENCE ON PILE CAP')";
inline constexpr std::string_view OUTCOME_PILES_NOT_CONVERGED = "('    6 NO CONVERGENCE ON PILES   ')";
inline constexpr std::string_view OUTCOME_SINGULAR = "('    7 SINGULAR STIFFNESS MATRIX ')";
inline constexpr std::string_view OUTCOME_SEARCH_GOES_ON = "('    10 ANALYSIS COMPLETED')";

// Summary of one kind of pile-failure warning when count > 0: report_layout
// to REPORT_FILE and log_layout to RUN_LOG. Returns count > 0.
bool write_failure_summary(int count, std::string_view report_layout, std::string_view log_layout);

// The first 3 x count records of WARNINGS_SCRATCH (opened by its name from
// its start, closed after), each to REPORT_FILE and then to RUN_LOG as
// 256-character lines. Stops early at the end of the file.
void copy_failure_warnings(int count);

// The partial-load warning to REPORT_FILE and SUMMARY_FILE for the fraction
// carried (percent = 100 x fraction).
void write_partial_load_warning(double percent);

// The rows of the spatial TABLE L that the report, the summary and the
// envelope report share: the heading records and the value rows of the
// load and the displacement, each row blanks, then three values
// put_real(width, nd).
void write_cap_table_3d(int unit, int blanks, int width, int nd, const double load[6],
                        const double disp[6]);

// TABLE L in SHORT_RESULTS_FILE: n components of load and displacement
// (6 spatial, 3 planar), each put_real(18, 8) and 5 blanks.
void write_short_cap_table(int n, const double load[], const double disp[]);

// The TABLE M headings: to REPORT_FILE and SUMMARY_FILE, and the one of
// SHORT_RESULTS_FILE.
void write_table_m_heading();
void write_short_table_m_heading();

}  // namespace orven
