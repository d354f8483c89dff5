#pragma once
// What a planar rigid-cap solution writes once its load steps have ended
// (solve_cap_2d_outcome, planar/cap_solver_2d.h), and the planar TABLE L
// that the envelope report shares. The outcome lines and the pieces common
// to both cap solvers are in spatial/outcome_3d.h.

#include <string_view>

namespace orven {

// Heading of the cap displacements of the planar TABLE L: a solution's
// table has 5 blanks before ROTATION, an envelope's 4.
inline constexpr std::string_view CAP_DISP_HEADING_2D =
    "(/,16X,'VERTICAL,',A2,6X,'HORIZONTAL,',A2,5X,'ROTATION,',A3)";
inline constexpr std::string_view ENVELOPE_DISP_HEADING_2D =
    "(/,16X,'VERTICAL,',A2,6X,'HORIZONTAL,',A2,4X,'ROTATION,',A3)";

// The planar TABLE L to unit: the headings, the load row (vertical force,
// horizontal force, moment) and, after disp_heading, the displacement row
// (vertical, horizontal, rotation); each row blanks, then three
// put_real(18, 5).
void write_cap_table_2d(int unit, int blanks, std::string_view disp_heading, const double load[3],
                        const double disp[3]);

}  // namespace orven
