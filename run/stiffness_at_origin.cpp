// The equivalent stiffness matrix at the origin of a stiffness search
// point: every pile group's linear head stiffness, spatial or planar,
// carried to the origin and summed, then written and printed.

#include "run/stiffness_at_origin.h"

#include <span>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/input_control.h"
#include "core/tables/pile_state.h"
#include "core/tables/piles.h"
#include "core/tables/run_state.h"
#include "planar/cap_solver_2d.h"
#include "planar/linear_stiffness.h"
#include "spatial/coupling.h"
#include "spatial/equivalent_stiffness.h"

namespace orven {

// Sums each pile group's linear head stiffness into ksum, carried to the origin, then writes and
// prints the sum and copies it to k_out. status is filled by the per-group stiffness calls and not
// checked here.
void eqv_stiffness_origin(int& status, int consider_axial, int case_no, int m, int p,
                          double level_factor, const double cap_load[6], const double cap_disp[6],
                          double k_out[36]) {
  (void)case_no;
  // A planar run fills only K(1..3, 1..3); the other entries keep the zeros ksum starts with.
  const bool planar = analysis_type == 2;
  const int ndof = planar ? 3 : 6;
  double ksum[36] = {};
  // K views ksum as 6 x 6 column-major, so K(r, c) is ksum[(c - 1) * 6 + r - 1], the same layout
  // k_out is given in.
  Mat K{ksum, 6};
  rec::out(STIFFNESS_TRACE, "(5X,'NPILES=',I5)", npiles);

  for (int i = 1; i <= npiles; ++i) {
    if (!planar) {
      // The four products below read pile_transform_mats_3d after pile_transform_3d(i) has been
      // called for this group.
      pile_transform_3d(i);
      double kp[36];
      linear_pile_stiffness_3d(i, consider_axial, status, kp);
      // A^T R^T Kp R A: each group once, whatever its number of piles.
      auto& mats = pile_transform_mats_3d;
      double ra[36], c1[36], c2[36], c3[36];
      mat6_mul(ra, mats.r.column(1), mats.a.column(1), 6);
      mat6_mul(c1, kp, ra, 6);
      mat6_mul(c2, mats.r_t.column(1), c1, 6);
      mat6_mul(c3, mats.a_t.column(1), c2, 6);
      for (int n = 0; n < 36; ++n) ksum[n] += c3[n];
    } else {
      pile_transform_2d(i);
      double kp[9];
      linear_pile_stiffness_2d(i, consider_axial, status, kp);
      // n_i T Kp T^T.
      double w[9], v[9];
      mat3_mul(w, kp, pile_transform_mats_2d.t_t.column(1), 3);
      mat3_mul(v, pile_transform_mats_2d.t.column(1), w, 3);
      // A planar group counts once per pile: a group of 4 piles adds 4 v.
      const double n_piles = pile_table(i).no_of_pile;
      for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r) K(r, c) += n_piles * v[(c - 1) * 3 + (r - 1)];
    }
  }

  rec::out(STIFFNESS_MATRIX_FILE, "(5X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");
  for (int i = 1; i <= ndof; ++i) {
    put_blanks(STIFFNESS_MATRIX_FILE, 5);
    for (int j = 1; j <= ndof; ++j) put_real(STIFFNESS_MATRIX_FILE, 19, 5, K(i, j));
    end_line(STIFFNESS_MATRIX_FILE);
  }

  print_eqv_load(m, p, level_factor, target_search.ts_computed, target_search.ts_target, stiff_state.levels,
                 cap_load, cap_disp);

  rec::out(REPORT_FILE, "(/,10X,'* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *')");
  rec::out(SUMMARY_FILE, "(/,10X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");
  int dofs[6] = {1, 2, 3, 4, 5, 6};
  for (int u : {REPORT_FILE, SUMMARY_FILE}) {
    // The heading numbers only the first ndof degrees of freedom.
    rec::out(u, "(2X,'  DOF',6(I11,4X))", std::span<const int>(dofs, static_cast<std::size_t>(ndof)));
    for (int i = 1; i <= ndof; ++i) {
      put_blanks(u, 2);
      put_int(u, 5, i);
      for (int j = 1; j <= ndof; ++j) put_real(u, 15, 5, K(i, j));
      end_line(u);
    }
  }
  // The short results give the diagonal on one line, then every row led by its number.
  rec::out(SHORT_RESULTS_FILE, "(5X,5X,2X,$)");
  put_blanks(SHORT_RESULTS_FILE, 2);
  for (int i = 1; i <= ndof; ++i) {
    put_real(SHORT_RESULTS_FILE, 18, 8, K(i, i));
    put_blanks(SHORT_RESULTS_FILE, 4);
  }
  end_line(SHORT_RESULTS_FILE);
  for (int i = 1; i <= ndof; ++i) {
    rec::out(SHORT_RESULTS_FILE, "(5X,I5,2X,$)", i);
    put_blanks(SHORT_RESULTS_FILE, 2);
    for (int j = 1; j <= ndof; ++j) {
      put_real(SHORT_RESULTS_FILE, 18, 8, K(i, j));
      put_blanks(SHORT_RESULTS_FILE, 4);
    }
    end_line(SHORT_RESULTS_FILE);
  }
  // All 36 entries are copied, so a planar run hands back zeros outside the 3 x 3 block.
  for (int n = 0; n < 36; ++n) k_out[n] = ksum[n];
}

}  // namespace orven
