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

// The reaction sum of a cap solver's final passes (sum_pile_reactions_3d,
// sum_pile_reactions_2d).
using SumReactions = void (*)(double reaction[], int& status);

// The failure ends of a solution, tested in this order: solution_status 1
// (line 6), solution_status 2 (line 7), no converged step (line 3). Each
// writes the failed-point rows of a pushed-DOF point (ndof components; also
// after a converged step, so that the blocks of both scratch files stay
// aligned) and marks a target search failed. Returns true when the
// solution ended here.
bool write_failure_outcome(int ndof, bool none_converged);

// A target-search point whose state is above 0: computed becomes the
// point's deflection, the run log gets the point's line, and a state-2
// point outside the tolerance writes line 10 and returns false (the search
// goes on). Otherwise the state becomes 0 (state 1 is kept) and the point
// ends with its equivalent stiffness: returns true.
bool search_point_ends(double computed);

// The equivalent stiffness block of EQV_STIFFNESS_FILE: the heading and n
// rows, 5 blanks and put_real(19, 5) of k(i, 1 .. n); k is column-major
// with leading dimension n.
void write_eqv_matrix(int n, const double* k);

// The final pass with kflag 2 of a search point that ends: every group
// writes its equivalent springs; kflag 0 after it. Then line 1, or line 6
// and a failed search when some group left no springs; nothing after a
// fault status.
void eqv_final_pass(SumReactions sum, double reaction[], int& status);

// The final pass with kflag 1 (kflag set by the caller): PROFILE_SCRATCH
// opened for writing, one block per group (top_values 6 spatial, 3 planar
// for the blocks of groups without results), closed. Returns the number of
// groups without results.
int profile_final_pass(SumReactions sum, double reaction[], int top_values, int& status);

// The outcome line of a total-load solution after its final pass: line 6
// when some group had no results there, else line 1 at the full load and
// line 2 with 100 x fraction below it.
void write_total_load_outcome(int missing, double fraction);

}  // namespace orven
