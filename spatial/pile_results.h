#pragma once
// The result passes of the spatial pile solver (lateral_pile_results_pass_3d
// and lateral_pile_eqv_pass_3d, declared in spatial/lateral_pile.h) and the
// pieces of their output that the envelope report shares.

namespace orven {

// The pile-top tables of the report: the pile-group heading, the global
// displacements ug, reactions pg and head stress, then the same in the
// pile's local axes (ul, pl).
void write_pile_top_report_3d(int pile, const double ug[6], const double pg[6], const double ul[6],
                              const double pl[6], double stress);

// The equivalent-spring blocks of a final pass with kflag 2: begin before
// the pass; end after it writes the warning of every group 1 .. npiles that
// wrote no block and returns their number.
void begin_eqv_blocks();
int end_eqv_blocks(int npiles);

}  // namespace orven
