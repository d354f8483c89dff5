// Passive resistance of an embedded pile cap: the trapezoidal side model,
// and the cap evaluated as a short rigid pile (element npiles + 1) on the
// soil springs of its own nodes. Each model has a force routine and a
// tangent by central differences of that force.

#include "spatial/embedded_cap.h"

#include <cmath>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/state_reset.h"
#include "core/tables/tables.h"
#include "soil/node_values.h"
#include "soil/py_dispatch.h"
#include "soil/user_py.h"
#include "spatial/coupling.h"
#include "spatial/equivalent_springs.h"
#include "spatial/lateral_kernel.h"
#include "spatial/lateral_pile.h"
#include "spatial/pile_head.h"

namespace orven {

namespace {

void copy6(double* to, const double* from) {
  for (int i = 0; i < 6; ++i) to[i] = from[i];
}

// The running sums of the trace before a node: forces along y and z,
// moments about z and y.
struct CapTraceSums {
  double fy, fz, mz, my;
};

// Node values of the cap element, by node slot.
struct CapLateralWork {
  NodeArray es;   // secant soil modulus
  NodeArray py;   // soil reaction along local y, Es y
  NodeArray pz;   // soil reaction along local z, Es z
  Arr1<CapTraceSums, MAX_NODE_SLOTS> trace_sums;
};
CapLateralWork cap_lateral_work;

using CapForce = void (*)(double f_out[6], int& status);

// Central-difference tangent of a cap force at cap_disp. Every perturbed
// displacement first gets a reaction pass of the pile groups (result and
// status not used: it refreshes what the soil routines leave for the cap),
// then the cap force; each perturbation is undone by the opposite addition
// before the next. All status is swallowed.
//
// A force that makes its own reaction pass (own_pass) repeats the first one
// at the same displacement; when the only input that differs between the
// two, cap_deflection, is read by no soil routine (no input p-y curve at the
// cap level), the first pass is skipped. Every pass ends with the solve of
// group npiles, so what one pass leaves for the next is the same either way;
// the first pass's only trace, the warnings of the solves that do not close
// (the same as the second pass writes), is written again after the force.
void cap_tangent(CapForce force, bool own_pass, double translation_step, double k_out[36]) {
  double saved[6];
  copy6(saved, cap_disp.data());
  const double hr = sp(1.0E-13f);
  const double step[6] = {translation_step, translation_step, translation_step, hr, hr, hr};
  double plus[6][6], minus[6][6], unused[6], perturbed[6];
  int quiet = 0;
  const bool repeat_pass = !own_pass || (user_py_flag == 1 && cap_passive_option == 1);
  const auto evaluate = [&](double f[6]) {
    // A pass that fails leaves a pile head's displacement in cap_disp: the
    // cap is evaluated, and the perturbation undone, at the perturbed
    // displacement all the same.
    copy6(perturbed, cap_disp.data());
    if (repeat_pass) {
      sum_pile_reactions_3d(unused, quiet);
      copy6(cap_disp.data(), perturbed);
      force(f, quiet);
    } else {
      NoClosureJournal journal;
      {
        // Unset on every way out: a table fault thrown inside the pass
        // must not leave the next run writing through a dead journal.
        const JournalScope scope(journal);
        force(f, quiet);
      }
      for (int i = 0; i < journal.count; ++i) write_no_closure_warning(journal.piles[i]);
    }
    copy6(cap_disp.data(), perturbed);
  };
  for (int j = 0; j < 6; ++j) {
    cap_disp.a[j] = cap_disp.a[j] + step[j];
    evaluate(plus[j]);
    cap_disp.a[j] = cap_disp.a[j] - step[j];
  }
  for (int j = 0; j < 6; ++j) {
    cap_disp.a[j] = cap_disp.a[j] - step[j];
    evaluate(minus[j]);
    cap_disp.a[j] = cap_disp.a[j] + step[j];
  }
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) k_out[j * 6 + i] = 0.5 * (plus[j][i] - minus[j][i]) / step[j];
  copy6(cap_disp.data(), saved);
}

// Springs of the cap element's real nodes 1 .. N + 1 into node_springs.es,
// with the cap width taken as the pile width.
void cap_springs(int cap, int& status) {
  cap_element_flag = 1;
  if (linear_mode != 0) {
    get_pile_springs(cap);
  } else {
    int prop = llp_geometry.prop;
    py_dispatch(prop, status);
  }
  cap_element_flag = 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Trapezoidal side model.

void cap_side_resistance(double f_out[6], int& status) {
  double u[6], unused[6];
  copy6(u, cap_disp.data());
  const double uy = u[1], uz = u[2];
  // The user p-y curves read the cap level at this deflection, so it is
  // stored before the reaction pass that refreshes the soil resistance at
  // the cap base and the ground level (the pass's forces are not used).
  cap_deflection = std::sqrt(uy * uy + uz * uz);
  sum_pile_reactions_3d(unused, status);
  copy6(cap_disp.data(), u);

  // The soil routines store the base resistance only with passive option 1;
  // under any other option the word holds nothing of this run.
  const double p = cap_passive_option == 1 ? cap_base_resistance : 0.0;
  const double g = soil_layers.ground_level;
  const double t = cap_thickness;
  const double xc = pile_table(npiles).cor_x;
  double fs = 0.0, ms = 0.0;
  if (g < sp(-1.0E-6f)) {
    const double e = std::fabs(g);
    double l, q;
    if (e <= t) {
      l = e;
      q = 0.0;
    } else {
      l = t;
      q = p * (e - t) / e;
    }
    fs = sp(0.5f) * (q + p) * l;
    // Rectangular part q L at L/2 and triangular part at L/3 above the base.
    ms = l * q * (l / 2.0 - xc) + sp(0.5f) * (p - q) * l * (l / 3.0 - xc);
  }

  const double s = std::fabs(uy) + std::fabs(uz);

  for (int i = 0; i < 6; ++i) f_out[i] = 0.0;
  if (s > sp(1.0E-14f)) {
    const double ry = std::fabs(uy) / s;
    const double rz = 1.0 - ry;
    const double sy = uy >= 0.0 ? -1.0 : 1.0;
    const double sz = uz >= 0.0 ? -1.0 : 1.0;
    f_out[1] = ry * fs * sy;
    f_out[5] = -ry * ms * sy;
    f_out[2] = rz * fs * sz;
    f_out[4] = rz * ms * sz;
  }
}

void group_stiffness_capside(double k_out[36]) {
  const double ht = units_code == 2 ? sp(2.54E-9f) : sp(1.0E-7f);
  cap_tangent(cap_side_resistance, true, ht, k_out);
}

// ---------------------------------------------------------------------------
// The cap as a short pile.

void cap_pile_reaction(double f_out[6], int& status) {
  for (int i = 0; i < 6; ++i) f_out[i] = 0.0;
  double u[6], fc[6];
  copy6(u, cap_disp.data());
  const int c = npiles + 1;
  pile_transform_3d(c);
  mat6_mul(cap_disp.data(), mat_data(pile_transform_mats_3d.a), u, 1);
  cap_pile_response(fc, cap_disp.data(), status);
  if (status != 0) return;
  mat6_mul(f_out, mat_data(pile_transform_mats_3d.a_t), fc, 1);
  copy6(cap_disp.data(), u);
}

void cap_pile_response(double f_out[6], const double u_in[6], int& status) {
  double u[6];
  copy6(u, u_in);  // u may be cap_disp itself
  const int c = npiles + 1;
  pile_transform_3d(c);
  for (int i = 0; i < 6; ++i) f_out[i] = 0.0;
  double saved[6];
  copy6(saved, cap_disp.data());
  copy6(cap_disp.data(), u);
  mat6_mul(pile_head_local.data(), mat_data(pile_transform_mats_3d.r), u, 1);

  cap_nodes(status);
  double fy = 0.0, fz = 0.0, mz = 0.0, my = 0.0;
  // A cap whose nodes could not be laid out is not evaluated.
  if (status == 0)
    cap_lateral(pile_head_local(2), pile_head_local(6), pile_head_local(3), pile_head_local(5), fy,
                fz, mz, my, status);
  if (status != 0) return;

  // Reactions on the cap already: no sign reversal, no axial or torsional term.
  const double n = pile_table(c).no_of_pile;
  const double local[6] = {0.0, n * fy, n * fz, 0.0, n * my, n * mz};
  mat6_mul(f_out, mat_data(pile_transform_mats_3d.r_t), local, 1);
  copy6(cap_disp.data(), saved);
}

void group_stiffness_cappile(double k_out[36]) {
  cap_tangent(cap_pile_reaction, false, sp(1.0E-7f), k_out);
}

// ---------------------------------------------------------------------------
// Soil force on the cap element as a rigid body.

void cap_lateral(double yt, double theta_z, double zt, double theta_y, double& fy_out,
                 double& fz_out, double& mz_out, double& my_out, int& status) {
  CapLateralWork& w = cap_lateral_work;
  LlpState& s = llp_state;
  const int c = npiles + 1;

  // 1. Set-up.
  reset_pile_state();
  llp_iter = 1;
  const int n = cap_increments;
  nnodes = n + 1;
  const int tip = n + 4;
  const double h = cap_pile_geometry.thickness / n;
  llp_geometry.n = n;
  llp_geometry.tip = tip;
  llp_geometry.h = h;
  llp_geometry.h2 = h * h;
  run_options_state.current_pile = c;
  input_control_state.py_group = c;
  for (int k = 1; k <= n + 7; ++k) {
    s.ei_y(k) = 0.0;
    s.ei_z(k) = 0.0;
    s.y(k) = 0.0;
    s.z(k) = 0.0;
    w.es(k) = 0.0;
    w.py(k) = 0.0;
    w.pz(k) = 0.0;
  }
  // The soil movement that the p-y evaluation reads at the cap's nodes:
  // the cap's own, never that of the pile solved before it.
  if (soil_move_count > 0) {
    soil_move_pile_axes(c);
    soil_move_at_cap_nodes(c);
  }

  // 2. Rigid-body displacements along the cap.
  for (int j = 1; j <= n + 1; ++j) {
    s.y(j + 3) = yt + (j - 1) * h * theta_z;
    s.z(j + 3) = zt - (j - 1) * h * theta_y;
  }

  // 3. With input p-y curves, the cap's own curve set only serves the
  // diagnostics of the user-curve springs; its moduli are discarded. A cap
  // that names no set has nothing to diagnose.
  if (user_py_flag == 1) {
    if (pile_table(c).py_curve > 0) {
      for (int k = 4; k <= tip; ++k)
        node_springs.defl(k) = std::sqrt(s.y(k) * s.y(k) + s.z(k) * s.z(k));
      input_py_springs(c);
    }
    for (int k = 1; k <= tip; ++k) node_springs.es(k) = 0.0;
  }

  // 4. Moduli at the resultant deflections, by real node.
  for (int j = 1; j <= n + 1; ++j)
    node_springs.defl(j) = std::sqrt(s.y(j + 3) * s.y(j + 3) + s.z(j + 3) * s.z(j + 3));
  cap_springs(c, status);
  if (status != 0) return;
  for (int j = 1; j <= n + 1; ++j) {
    const int k = j + 3;
    w.es(k) = node_springs.es(j);
    w.py(k) = w.es(k) * s.y(k);
    w.pz(k) = w.es(k) * s.z(k);
  }

  // 5. Sums: half weights at the top and the base, whose arms are the
  // centroids of their half segments; the running sums before each node
  // are kept for the trace.
  double fy = 0.0, fz = 0.0, my = 0.0, mz = 0.0, x = 0.0;
  bool finite = true;
  for (int k = 4; k <= tip; ++k) {
    w.trace_sums(k) = {fy, fz, mz, my};
    finite = finite && all_finite({w.es(k), w.py(k), w.pz(k)});
    if (k == 4 || k == tip) {
      const double dfy = h * w.py(k), dfz = h * w.pz(k);
      fy = fy + sp(0.5f) * dfy;
      fz = fz + sp(0.5f) * dfz;
      x = x + sp(0.25f) * h;
      if (k == tip) x = x + sp(0.5f) * h;
      mz = mz + sp(0.5f) * x * dfy;
      my = my - sp(0.5f) * x * dfz;
      if (k == 4) x = 0.0;
    } else {
      x = x + h;
      const double dfy = h * w.py(k), dfz = h * w.pz(k);
      fy = fy + dfy;
      fz = fz + dfz;
      mz = mz + x * dfy;
      my = my - x * dfz;
    }
  }
  // Springs or sums beyond the range of the numbers: the cap's soil gives
  // no reaction, which fails the iteration as a pile that does not close
  // does; nothing of it is written.
  if (!finite || !all_finite({fy, fz, mz, my})) {
    solution_status = 1;
    fy_out = fz_out = mz_out = my_out = 0.0;
    return;
  }

  // 6. The trace, then the final sums.
  rec::out_list(REPORT_FILE);
  rec::out_list(REPORT_FILE, "REACTIONS CAP");
  for (int k = 4; k <= tip; ++k) {
    const CapTraceSums& t = w.trace_sums(k);
    rec::out_list(REPORT_FILE, k, w.es(k), h);
    rec::out_list(REPORT_FILE, "DISP  ", s.y(k), s.z(k));
    rec::out_list(REPORT_FILE, "RES   ", w.py(k), w.pz(k));
    rec::out_list(REPORT_FILE, "FORCE ", t.fy, t.fz);
    rec::out_list(REPORT_FILE, "MOMENT", t.mz, t.my);
  }
  rec::out_list(REPORT_FILE, "FORCE ", fy, fz);
  rec::out_list(REPORT_FILE, "MOMENT", mz, my);

  // 7. Reactions on the cap.
  fy_out = -fy;
  fz_out = -fz;
  mz_out = -mz;
  my_out = -my;
}

}  // namespace orven
