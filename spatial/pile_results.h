#pragma once

#include <string_view>
// The result passes of the spatial pile solver (lateral_pile_results_pass_3d
// and lateral_pile_eqv_pass_3d, declared in spatial/lateral_pile.h) and the
// pieces of their output that the envelope report shares.

namespace orven {

// The pile-top tables of the report: the pile-group heading, the global
// displacements ug, reactions pg and head stress, then the same in the
// pile's local axes (ul, pl).
void write_pile_top_report_3d(int pile, const double ug[6], const double pg[6], const double ul[6],
                              const double pl[6], double stress);

// One line of pile-top values of the compact results file: 3 blanks, then
// put_real(17, 8) of the n displacements u, the n reactions p and the head
// stress.
void write_short_top_line(const double* u, const double* p, int n, double stress);

// The equivalent-spring blocks of a final pass with kflag 2: begin before
// the pass; each pile pass calls eqv_block_for before writing its block,
// which writes the warning of every group skipped since the last block;
// end after the pass writes the warning of every group up to npiles that
// wrote no block and returns the number of groups without one.
void begin_eqv_blocks();
void eqv_block_for(int pile);
int end_eqv_blocks(int npiles);

// The outputs of a pile's along-pile table (profile_table, already stored):
// the compact results heading (short_heading) and rows, the report's table
// under report_heading with the iteration count when print_option > 1, the
// pile's block of the profile scratch file and its envelope entries. The
// two solutions differ only in the headings' indentation.
void pile_profile_outputs(int pile, int tip, int ls_curve, double h, int llp_iterations,
                          std::string_view short_heading, std::string_view report_heading);

}  // namespace orven
