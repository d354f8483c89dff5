// Equivalent stiffness of the foundation at the origin: every pile group is
// replaced by a linear beam-column on its equivalent springs, reduced from
// the tip to a head stiffness one element at a time and given its head
// connection (run/stiffness_at_origin.cpp carries it to the origin and
// sums).

#include "spatial/equivalent_stiffness.h"

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/input_control.h"
#include "core/tables/labels.h"
#include "core/tables/pile_state.h"
#include "core/tables/piles.h"
#include "core/tables/run_state.h"
#include "spatial/equivalent_springs.h"
#include "spatial/lateral_pile.h"

namespace orven {

// 12 x 12 element stiffness with DOFs 1-6 at the first end and 7-12 at the second, each end
// ordered axial, lateral y, lateral z, twist (4) and the rotations coupled to z (5) and to y (6);
// only the upper triangle is assigned, then mirrored at the end.
void beam_stiffness_3d(double ei1, double ei2, double ea, double gj, double l, double p, int option,
                       double k[144]) {
  Mat K{k, 12};
  for (int i = 0; i < 144; ++i) k[i] = 0.0;
  const double l2 = l * l, l3 = l * l * l;

  K(1, 1) = K(7, 7) = ea / l;
  K(1, 7) = -ea / l;
  K(4, 4) = K(10, 10) = gj / l;
  K(4, 10) = -gj / l;

  // ei1 bends in the plane of lateral DOFs 2 and 8 with rotations 6 and 12; ei2, below, bends in
  // the plane of 3 and 9 with rotations 5 and 11, whose coupling terms carry the opposite sign.
  K(2, 2) = K(8, 8) = 12.0 * ei1 / l3;
  K(2, 8) = -12.0 * ei1 / l3;
  K(2, 6) = K(2, 12) = -6.0 * ei1 / l2;
  K(6, 8) = K(8, 12) = 6.0 * ei1 / l2;
  K(6, 6) = K(12, 12) = 4.0 * ei1 / l;
  K(6, 12) = 2.0 * ei1 / l;

  K(3, 3) = K(9, 9) = 12.0 * ei2 / l3;
  K(3, 9) = -12.0 * ei2 / l3;
  K(3, 5) = K(3, 11) = 6.0 * ei2 / l2;
  K(5, 9) = K(9, 11) = -6.0 * ei2 / l2;
  K(5, 5) = K(11, 11) = 4.0 * ei2 / l;
  K(5, 11) = 2.0 * ei2 / l;

  if (option == 1) {
    // Geometric stiffness of the axial force; the lateral terms carry the
    // coefficient 1.0.
    const double f = -p / l;
    const double f_l10 = f * l / 10.0;
    const double f_2l2_15 = f * (2.0 * l2) / 15.0;
    const double f_l2_30 = f * l2 / 30.0;
    K(2, 2) += f;
    K(8, 8) += f;
    K(2, 8) += -f;
    K(2, 6) += -f_l10;
    K(2, 12) += -f_l10;
    K(6, 8) += f_l10;
    K(8, 12) += f_l10;
    K(6, 6) += f_2l2_15;
    K(12, 12) += f_2l2_15;
    K(6, 12) += -f_l2_30;

    K(3, 3) += f;
    K(9, 9) += f;
    K(3, 9) += -f;
    K(3, 5) += f_l10;
    K(3, 11) += f_l10;
    K(5, 9) += -f_l10;
    K(9, 11) += -f_l10;
    K(5, 5) += f_2l2_15;
    K(11, 11) += f_2l2_15;
    K(5, 11) += -f_l2_30;
  }
  for (int j = 1; j <= 12; ++j)
    for (int i = j + 1; i <= 12; ++i) K(i, j) = K(j, i);
}

void beam_stiffness_2d(double ei, double ea, double l, double p, int option, double k[36]) {
  // The axial and y-plane part of the spatial element.
  double k12[144];
  // ei2 and gj are 0 here, and only the axial, y-lateral and y-rotation DOFs of both ends are kept
  // below, so each planar end is ordered axial, lateral, rotation.
  beam_stiffness_3d(ei, 0.0, ea, 0.0, l, p, option, k12);
  static constexpr int DOF[6] = {1, 2, 6, 7, 8, 12};
  Mat K{k, 6}, S{k12, 12};
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) K(i, j) = S(DOF[i - 1], DOF[j - 1]);
}

// Static condensation by Gaussian elimination: the first na - nb DOFs (12 - 6 = 6 for a spatial
// element) are eliminated in order in a itself, and the remaining lower-right nb x nb block is
// copied to r.
void condense(double* a, double* r, int na, int nb, int& status) {
  Mat A{a, na}, R{r, nb};
  for (int i = 0; i < nb * nb; ++i) r[i] = 0.0;
  status = 0;
  const int nelim = na - nb;
  for (int k = 1; k <= nelim; ++k) {
    const double pivot = A(k, k);
    // A zero pivot stops the elimination with status 1, leaving r all zero.
    if (pivot == 0.0) {
      status = 1;
      return;
    }
    for (int j = k + 1; j <= na; ++j)
      for (int i = k + 1; i <= na; ++i) A(i, j) = A(i, j) - A(i, k) * A(k, j) / pivot;
  }
  for (int j = 1; j <= nb; ++j)
    for (int i = 1; i <= nb; ++i) R(i, j) = A(nelim + i, nelim + j);
}

void apply_head_connection(double* k, int order, int code, double spring, int lateral, int rotation) {
  Mat K{k, order};
  const int q = rotation, l = lateral;
  // Code 1, or code 3 with a zero spring, pins the head; code 3 with a spring puts it in series;
  // any other code leaves K as it is.
  if (code == 1 || (code == 3 && spring == 0.0)) {
    // Pinned: the rotation is condensed out. A rotation without stiffness
    // carries nothing to condense.
    const double kqq = K(q, q);
    if (kqq != 0.0)
      for (int c = 1; c <= order; ++c)
        for (int r = 1; r <= order; ++r)
          if (r != q && c != q) K(r, c) = K(r, c) - K(r, q) * K(q, c) / kqq;
    // After condensing, row and column q are zeroed so the pinned rotation carries no stiffness.
    for (int i = 1; i <= order; ++i) K(q, i) = K(i, q) = 0.0;
  } else if (code == 3) {
    // Rotational spring in series with the pile head.
    const double t = 1.0 + K(q, q) / spring;
    const double kll = K(l, l) - K(q, l) * K(l, q) / (t * spring);
    const double klq = K(l, q) / t, kql = K(q, l) / t, kqq = K(q, q) / t;
    K(l, l) = kll;
    K(l, q) = klq;
    K(q, l) = kql;
    K(q, q) = kqq;
  }
}

namespace {

void trace_pile(int i, int nodes, bool planar) {
  rec::out(STIFFNESS_TRACE, "(5X,'PILE=',I5,5X,'NNODES=',I5)", i, nodes);
  if (planar)
    rec::out_list(STIFFNESS_TRACE, eqv_springs.top_axial_stiff(i));
  else
    rec::out_list(STIFFNESS_TRACE, eqv_springs.top_axial_stiff(i), eqv_springs.top_torsion_stiff(i));
  for (int n = 1; n <= nodes; ++n) rec::out_list(STIFFNESS_TRACE, eqv_springs.node_spring(n, i));
}

}  // namespace

void linear_pile_head(int i, int option, int order, double* k_head) {
  check_index(order, 3, 6);
  const bool planar = order == 3;
  for (int n = 0; n < order * order; ++n) k_head[n] = 0.0;
  input_control_state.py_group = i;
  const int prop = pile_table(i).pile_prop;
  const PileType& type = pile_types(prop);
  const int n_incr = type.increments;
  const int nodes = n_incr + 1;
  check_index(nodes, 1, MAX_REAL_NODES);
  const double h = type.increment_length;
  // The head axial force from the file serves as the axial load of every element's geometric
  // stiffness.
  const double p = eqv_springs.top_axial_force(i);

  // The rigidities of model node n are taken at the depth of node n, where
  // the node's spring acts too.
  double ei1[MAX_REAL_NODES], ei2[MAX_REAL_NODES];
  for (int n = 1; n <= nodes; ++n) {
    const double x = node_coords(i, n);
    ei1[n - 1] = elastic_ei_y_at(i, prop, x);
    ei2[n - 1] = planar ? 0.0 : elastic_ei_z_at(i, prop, x);
  }
  get_pile_springs(i);
  trace_pile(i, nodes, planar);
  const auto& s = node_springs.es;

  // One element at a time from the tip: the stiffness below node j + 1 is
  // added at the element's lower end, whose DOFs are then condensed out.
  const int ne = 2 * order;
  double ke[144];
  Mat KE{ke, ne}, KA{k_head, order};
  // Each element puts node j + 1 (lower) at DOFs 1 .. order and node j at order + 1 .. 2 order;
  // condensing the first block leaves k_head as the stiffness at node j, so after j = 1 it is the
  // head stiffness. With n_incr 0 k_head stays zero.
  for (int j = n_incr; j >= 1; --j) {
    // Element rigidity is the mean of its two end nodes' values; the axial and torsional
    // rigidities of 1.0 give unit terms, which linear_pile_stiffness_3d replaces at the head.
    if (planar)
      beam_stiffness_2d((ei1[j - 1] + ei1[j]) / 2.0, 1.0, h, p, option, ke);
    else
      beam_stiffness_3d((ei1[j - 1] + ei1[j]) / 2.0, (ei2[j - 1] + ei2[j]) / 2.0, 1.0, 1.0, h, p, option, ke);
    for (int c = 1; c <= order; ++c)
      for (int r = 1; r <= order; ++r) KE(r, c) += KA(r, c);
    // The tip spring s(n_incr + 1) is added only with the first element, while k_head is still
    // zero; each element adds the spring of its upper node j.
    if (j == n_incr) {
      KE(2, 2) += s(n_incr + 1);
      if (!planar) KE(3, 3) += s(n_incr + 1);
    }
    KE(order + 2, order + 2) += s(j);
    if (!planar) KE(order + 3, order + 3) += s(j);
    int zero_pivot = 0;
    // condense zeroes k_head before eliminating, so a zero pivot leaves it all zero for the next
    // element.
    condense(ke, k_head, ne, order, zero_pivot);
  }
}

void linear_pile_stiffness_3d(int i, int option, int& status, double k_out[36]) {
  (void)status;
  double k[36];
  linear_pile_head(i, option, 6, k);
  const PileGroup& g = pile_table(i);
  // The y plane pairs lateral DOF 2 with rotation 6 and the z plane pairs lateral 3 with rotation
  // 5, as in beam_stiffness_3d's coupling terms; head_fixity's second argument selects the plane.
  apply_head_connection(k, 6, head_fixity(i, 1), g.spring, 2, 6);
  apply_head_connection(k, 6, head_fixity(i, 2), g.sp_z, 3, 5);
  Mat K{k, 6};
  // The unit axial and torsional terms from the beam elements are replaced by the secant
  // stiffnesses read from the file.
  K(1, 1) = eqv_springs.top_axial_stiff(i);
  K(4, 4) = eqv_springs.top_torsion_stiff(i);
  for (int n = 0; n < 36; ++n) k_out[n] = k[n];
}

void print_target(int unit, int m, double computed_defl, double target_defl,
                  const Arr1<double, MAX_STIFF_LEVELS>& levels) {
  // A zero at levels(m + 1) prints nothing; levels(m + 2), truncated to an integer, selects the
  // component.
  if (levels(m + 1) == 0.0) return;
  const int code = truncate_to_int(levels(m + 2));
  const bool planar = analysis_type == 2;
  // Codes 1 and 2, and code 3 outside the planar analysis, are displacements and get the length
  // unit; planar code 3 is the rotation.
  const bool length_target = code == 1 || code == 2 || (code == 3 && !planar);
  std::string_view label;
  switch (code) {
    case 1: label = "(5X,'  DISPLACEMENT X,',$)"; break;
    case 2: label = "(5X,'  DISPLACEMENT Y,',$)"; break;
    case 3: label = planar ? "(5X,'      ROTATION Z,',$)" : "(5X,'  DISPLACEMENT Z,',$)"; break;
    case 4: label = "(5X,'      ROTATION X,',$)"; break;
    case 5: label = "(5X,'      ROTATION Y,',$)"; break;
    case 6: label = "(5X,'      ROTATION Z,',$)"; break;
    default: break;
  }
  // A code outside 1 .. 6 prints no label or target, only the computed value.
  if (!label.empty()) {
    rec::out(unit, label);
    rec::out(unit, "('  TARGET =',$)");
    put_real(unit, 13, 5, target_defl);
    if (length_target) rec::out(unit, "(' ',A2,$)", report_units.unit_len2);
  }
  rec::out(unit, "(' , COMPUTED =',$)");
  put_real(unit, 13, 5, computed_defl);
  if (code < 3 || (code == 3 && !planar)) rec::out(unit, "(' ',A2,$)", report_units.unit_len2);
  end_line(unit);
}

void print_eqv_load(int m, int p, double level_factor, double computed_defl, double target_defl,
                    const Arr1<double, MAX_STIFF_LEVELS>& levels, const double cap_load[6],
                    const double cap_disp[6]) {
  const int ndof = analysis_type == 2 ? 3 : 6;
  rec::out(SUMMARY_FILE, "(/,4X,'   N:',I5,'  FACTOR :',F10.4)", p, level_factor);
  rec::out(SHORT_RESULTS_FILE, "(4X,'    1','   N:',I5,'  FACTOR :',F10.4)", p, level_factor);
  print_target(REPORT_FILE, m, computed_defl, target_defl, levels);
  print_target(SUMMARY_FILE, m, computed_defl, target_defl, levels);

  auto short_row = [&](const double* v) {
    put_blanks(SHORT_RESULTS_FILE, 7);
    for (int i = 0; i < ndof; ++i) {
      put_real(SHORT_RESULTS_FILE, 18, 8, v[i]);
      put_blanks(SHORT_RESULTS_FILE, 5);
    }
    end_line(SHORT_RESULTS_FILE);
  };
  rec::out(SHORT_RESULTS_FILE, "(7X,'* EQUIVALENT CONC. LOAD AT ORIGIN *')");
  short_row(cap_load);
  rec::out(SHORT_RESULTS_FILE, "(7X,'* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
  short_row(cap_disp);

  // The report and the summary get the same two rows, in 15-wide fields with 5 decimals.
  for (int u : {REPORT_FILE, SUMMARY_FILE}) {
    rec::out(u, "(2X,' LOAD',$)");
    for (int i = 0; i < ndof; ++i) put_real(u, 15, 5, cap_load[i]);
    end_line(u);
    rec::out(u, "(2X,' DISP',$)");
    for (int i = 0; i < ndof; ++i) put_real(u, 15, 5, cap_disp[i]);
    end_line(u);
  }
}

}  // namespace orven
