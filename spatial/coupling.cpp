// Pile-to-cap coupling: transforms, head response and tangent, their sums at
// the origin, and the matrix utilities.

#include "spatial/coupling.h"

#include <cmath>
#include <cstring>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "soil/lookups.h"
#include "soil/py_dispatch.h"
#include "spatial/cap_solver_work.h"
#include "spatial/lateral_pile.h"
#include "spatial/lateral_pile_seam.h"
#include "spatial/pile_head.h"

namespace orven {

namespace {

constexpr int MAX_INVERT_ORDER = 50;

void copy6(double* to, const double* from) {
  for (int i = 0; i < 6; ++i) to[i] = from[i];
}

bool same6(const double* a, const double* b) { return std::memcmp(a, b, 6 * sizeof(double)) == 0; }

// ---------------------------------------------------------------------------
// The tangent's first evaluation, at u, whose forces are not used.
//
// It can be left out only when it changes nothing that comes after it. A
// head evaluation of group g at u does the same as the reaction pass's
// evaluation of g at u in the same iteration (which closed, with status 0,
// and wrote nothing) when it reads the same inputs; and it then changes
// nothing later evaluations read when everything it leaves is either
// written afresh by the next evaluation of g before it is read, or left as
// it found it. What an evaluation leaves, and what a later one reads of it:
// - Written afresh by every evaluation of the group before it is read: the
//   transforms, PILE_HEAD_LOCAL, CAP_DISP (restored), the axial profile and
//   the t-z, q-w and rigidity tables it is built from (read only behind
//   axial_profile_group set in the same evaluation), the node layout and
//   layer node ranges, every node array and the lateral work, LLP_ITER,
//   CURRENT_PILE and PY_GROUP (set by the set-up before anything reads
//   them), GROUND_LEVEL (set by every p-y pass before it is read),
//   PY_PROPERTY and SAND_XB_TABLE (set on entry by every criterion that
//   reads them, the equivalent depth of its own layer included), the py_work
//   node words, the soil movements at the nodes, the status word (cleared
//   by the node layout), the cap base resistance (read only after a pass of
//   its own), and the kept axial-load curve of the nonlinear rigidity (see
//   below).
// - Shared words read as an earlier evaluation of any group left them:
//   SMALL_DEFLECTION, PI, CYCLES and the cap deflection, and the mode words
//   KFLAG, CURVE_MODE, KPYOP and the cap-element flag. They are compared
//   bit for bit: before and after the reaction pass's evaluation, and now.
// - Values the criteria keep from one call to the next (soil/py_*.cpp):
//   the silt (7), liquefied sand (11) and stiff clay with free water (2)
//   resistances of the last node, which enter only the layer sums, which
//   only an equivalent depth formed at a lower layer's first node reads;
//   the running strength integrals of stiff clay without free water (3,
//   10) and of weak rock (9), which start afresh at a layer's first node
//   when it is below the ground (stiff clay with free water evaluates every
//   node, above the ground too). See layer_repeatable.
// - The node cache of the criteria: kept values are the values formed
//   afresh, so which evaluation kept them changes nothing.
// - Warnings: the reaction pass's evaluation wrote nothing (only its
//   failure warnings of the head curves, which the tangent does not write);
//   the solve counters of the benchmark count one solve less.

// Test-only switch (set_tangent_skip_for_tests).
TangentSkip g_skip_mode = TangentSkip::when_exact;
long long g_skipped = 0;
long long g_evaluations = 0;  // pile-head evaluations made

struct CarriedWords {
  double small_deflection, pi, cycles, cap_deflection;
  int kflag, curve_mode, kpyop, cap_element_flag;
};
static_assert(sizeof(CarriedWords) == 4 * sizeof(double) + 4 * sizeof(int),
              "the words are compared as bytes: no padding");

CarriedWords carried_words() {
  return {shared_consts.small_deflection, shared_consts.pi, run_options_state.cycles, cap_deflection,
          kflag, curve_mode, kpyop, cap_element_flag};
}

bool same_words(const CarriedWords& a, const CarriedWords& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// What the reaction pass's evaluation of one group was, for the tangent.
struct ReactionRecord {
  bool repeatable = false;  // it may stand for the tangent's first evaluation
  double u[6] = {};         // the head displacement it was made at
  CarriedWords words{};     // the carried words it found and left
};

// The reaction pass just made: complete when every group was evaluated with
// status 0; valid for a tangent at the same cap displacement with no head
// evaluation in between.
struct ReactionBasis {
  bool complete = false;
  long long evaluations = 0;
  double cap_u[6] = {};
  ReactionRecord groups[MAX_WORK_GROUPS + 1];
};
ReactionBasis g_basis;
const ReactionRecord NOT_REPEATABLE{};

// Node j of group g lies above the ground surface as the p-y frame tells it
// (it gives such a node no spring and evaluates nothing of its soil).
bool above_ground(int g, int j) {
  const PileGroup& pg = pile_table(g);
  return node_coords(g, j) - pg.ground - pg.vert < 1.0E-6;
}

// Layer L of group g, as the group's node layout leaves it, carries nothing
// from an earlier call that the next evaluation reads:
// - The criteria that form the equivalent depth of a lower layer (all but
//   user curves 5, vuggy limestone 6, weak rock 9 and liquefied sand 11)
//   read the layer sums there, which hold what silt, liquefied sand and
//   stiff clay with free water carry: the depth must be formed already
//   (it is formed once, at the layer's first node below the ground).
// - Stiff clay without free water (3, 10) and weak rock (9) continue a
//   running strength integral from the last node they evaluated unless
//   they evaluate the layer's first node: that node must be below the
//   ground, or the whole layer above it.
bool layer_repeatable(int g, int L) {
  const int first = soil_layers.layer_first_node(L), last = soil_layers.layer_last_node(L);
  if (first < 1 || first > last) return true;  // no node of the group in it
  // The layer the tip only touches, which the p-y dispatch skips.
  if (kpyop == 0 && first == nnodes && last == nnodes && !(node_coords(g, nnodes) > soil_layers.layer_top(L)))
    return true;
  const int code = layer_soil_code(L);
  if (!py_generator_is_engines(code)) return false;
  const bool forms_depth = code != 5 && code != 6 && code != 9 && code != 11;
  if (L > 1 && forms_depth && !above_ground(g, first) && !(eq_depth_table(g, L) >= 1.0E-6))
    return false;
  const bool running_integral = code == 3 || code == 9 || code == 10;
  if (running_integral && above_ground(g, first) && !above_ground(g, last)) return false;
  return true;
}

// The nonlinear rigidity keeps the axial-load curve it chose last and uses
// it at a node whose moment-curvature set has no curves. Such a set holds
// no points today (the run renews the sets and fills only the curves read),
// so that secant fails and no rigidity changes; the rule is kept in case
// that ever changes: no node of the group may have such a set.
bool rigidity_repeatable(int g) {
  if (nonlinear_ei_switch != 1) return true;
  const int prop = pile_table(g).pile_prop;
  const int n = pile_types(prop).increments;
  for (int j = 1; j <= n + 1; ++j) {
    const double x = node_coords(g, j);
    for (const int s : {section_eiset_y_at(prop, x), section_eiset_z_at(prop, x)})
      if (s >= 1 && s <= MAX_MC_SETS && moment_curvature.nc(s) < 1) return false;
  }
  return true;
}

// Whether the evaluation of group g just made (its node layout in place)
// can stand for a later one at the same displacement.
bool evaluation_repeatable(int g) {
  const PileGroup& pg = pile_table(g);
  if (user_py_flag == 1 && pg.py_curve > 0) {
    if (user_springs_seam != nullptr) return false;
  } else {
    for (int L = 1; L <= soil_layers.nlayers; ++L)
      if (!layer_repeatable(g, L)) return false;
  }
  return rigidity_repeatable(g);
}

// All writes but the head-curve failure warnings, which only the reaction
// pass writes.
long long writes_but_failure_warnings() {
  return rec::writes_made_total() - rec::writes_made(WARNINGS_SCRATCH);
}

// The reaction pass's evaluation of group g at head displacement u: whether
// it can stand for the tangent's first evaluation.
void note_reaction(int g, const double u[6], const CarriedWords& before, long long writes_before,
                   int solution_before, int status) {
  ReactionRecord& r = g_basis.groups[g];
  r.repeatable = false;
  if (status != 0 || solution_before != 0 || solution_status != 0) return;
  if (writes_but_failure_warnings() != writes_before) return;
  if (!same_words(carried_words(), before)) return;
  if (!evaluation_repeatable(g)) return;
  copy6(r.u, u);
  r.words = before;
  r.repeatable = true;
}

// The tangent's first evaluation of group g at u is left out.
bool first_evaluation_left_out(const ReactionRecord* r, const double u[6]) {
  if (r == nullptr) return false;
  switch (g_skip_mode) {
    case TangentSkip::never: return false;
    case TangentSkip::always: return true;
    case TangentSkip::when_exact: break;
  }
  return r->repeatable && same6(r->u, u) && same_words(r->words, carried_words());
}

void head_stiffness(int pile, double k[36], const double u_in[6], int& status,
                    const ReactionRecord* reaction);

}  // namespace

void pile_transform_3d(int pile) {
  auto& m = pile_transform_mats_3d;
  m.a.fill(0.0);
  m.a_t.fill(0.0);
  m.r.fill(0.0);
  m.r_t.fill(0.0);
  const PileGroup& g = pile_table(pile);
  const double x = g.cor_x, y = g.cor_y, z = g.cor_z;
  for (int i = 1; i <= 6; ++i) m.a(i, i) = 1.0;
  // u_head = u + theta x r, theta unchanged.
  m.a(1, 5) = z;
  m.a(1, 6) = -y;
  m.a(2, 4) = -z;
  m.a(2, 6) = x;
  m.a(3, 4) = y;
  m.a(3, 5) = -x;
  const double sa = std::sin(g.alpha), ca = std::cos(g.alpha);
  const double sb = std::sin(g.beta), cb = std::cos(g.beta);
  const double q[3][3] = {{sb, ca * cb, sa * cb}, {-cb, ca * sb, sa * sb}, {0.0, -sa, ca}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      m.r(i + 1, j + 1) = q[i][j];
      m.r(i + 4, j + 4) = q[i][j];
    }
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      m.a_t(i, j) = m.a(j, i);
      m.r_t(i, j) = m.r(j, i);
    }
}

void pile_head_response(int pile, double f[6], const double u_in[6], int& status) {
  g_evaluations += 1;
  double u[6];
  copy6(u, u_in);  // u may be cap_disp itself
  pile_transform_3d(pile);
  for (int i = 0; i < 6; ++i) f[i] = 0.0;
  double saved[6];
  copy6(saved, cap_disp.data());
  copy6(cap_disp.data(), u);
  mat6_mul(pile_head_local.data(), mat_data(pile_transform_mats_3d.r), u, 1);

  const PileGroup& g = pile_table(pile);
  // Axial first: it also builds the axial load profile that the lateral
  // solution reads.
  double fa = 0.0;
  axial_head_force_3d(pile, fa);
  fa = fa * g.fact_axial_load;
  double t = 0.0;
  torsion_head_moment(pile, t);
  if (head_fixity(pile, 1) == 1 || head_fixity(pile, 2) == 1) t = 0.0;

  pile_nodes_3d(pile, status);
  double vy = 0.0, vz = 0.0, m1 = 0.0, m2 = 0.0;
  // A pile whose nodes could not be laid out is not solved: its result
  // would not be used and its nodes are only partly defined.
  if (status == 0)
    lateral_pile_3d(pile, pile_head_local(2), -pile_head_local(6), pile_head_local(3),
                    pile_head_local(5), fa, t, vy, vz, m1, m2, status);
  if (status != 0) return;

  const double p[6] = {fa, vy, vz, t, -m2, m1};
  const double n = g.no_of_pile;
  double scaled[6];
  for (int i = 0; i < 6; ++i) scaled[i] = -n * p[i];
  mat6_mul(f, mat_data(pile_transform_mats_3d.r_t), scaled, 1);
  copy6(cap_disp.data(), saved);
}

void pile_head_stiffness(int pile, double k[36], const double u_in[6], int& status) {
  head_stiffness(pile, k, u_in, status, nullptr);
}

namespace {

// reaction: the reaction pass's record of the group when the tangent follows
// that pass, else nullptr.
void head_stiffness(int pile, double k[36], const double u_in[6], int& status,
                    const ReactionRecord* reaction) {
  double saved[6];
  copy6(saved, cap_disp.data());
  copy6(cap_disp.data(), u_in);
  const double ht = units_code == 2 ? sp(2.54E-9f) : sp(1.0E-7f);
  const double hr = sp(1.0E-13f);
  const double step[6] = {ht, ht, ht, hr, hr, hr};

  double unused[6], plus[6][6], minus[6][6];
  if (first_evaluation_left_out(reaction, cap_disp.data()))
    g_skipped += 1;
  else
    pile_head_response(pile, unused, cap_disp.data(), status);
  for (int j = 0; j < 6; ++j) {
    cap_disp.a[j] = cap_disp.a[j] + step[j];
    pile_head_response(pile, plus[j], cap_disp.data(), status);
    cap_disp.a[j] = cap_disp.a[j] - step[j];
  }
  for (int j = 0; j < 6; ++j) {
    cap_disp.a[j] = cap_disp.a[j] - step[j];
    pile_head_response(pile, minus[j], cap_disp.data(), status);
    cap_disp.a[j] = cap_disp.a[j] + step[j];
  }
  copy6(cap_disp.data(), saved);
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) k[j * 6 + i] = 0.5 * (plus[j][i] - minus[j][i]) / step[j];
}

}  // namespace

void sum_pile_reactions_3d(double reaction[6], int& status) {
  for (int i = 0; i < 6; ++i) reaction[i] = 0.0;
  double u[6];
  copy6(u, cap_disp.data());
  g_basis.complete = false;
  double f[6], at_origin[6], head[6];
  for (int pile = 1; pile <= npiles; ++pile) {
    pile_transform_3d(pile);
    mat6_mul(cap_disp.data(), mat_data(pile_transform_mats_3d.a), u, 1);
    copy6(head, cap_disp.data());
    const CarriedWords words = carried_words();
    const long long writes = writes_but_failure_warnings();
    const int solution_before = solution_status;
    pile_head_response(pile, f, cap_disp.data(), status);
    note_reaction(pile, head, words, writes, solution_before, status);
    if (status != 0) return;
    mat6_mul(at_origin, mat_data(pile_transform_mats_3d.a_t), f, 1);
    for (int i = 0; i < 6; ++i) reaction[i] = reaction[i] + at_origin[i];
  }
  copy6(cap_disp.data(), u);
  copy6(g_basis.cap_u, u);
  g_basis.evaluations = g_evaluations;
  g_basis.complete = true;
}

void sum_pile_stiffness(int& status) {
  Mat6& total = cap_solver_work_3d.stiffness;
  total.fill(0.0);
  double u[6];
  copy6(u, cap_disp.data());
  // The reaction pass just made at this displacement, if nothing came between.
  const bool after_reactions =
      g_basis.complete && g_basis.evaluations == g_evaluations && same6(g_basis.cap_u, u);
  g_basis.complete = false;
  double ki[36], left[36];
  for (int pile = 1; pile <= npiles; ++pile) {
    pile_transform_3d(pile);
    mat6_mul(cap_disp.data(), mat_data(pile_transform_mats_3d.a), u, 1);
    head_stiffness(pile, ki, cap_disp.data(), status,
                   after_reactions ? &g_basis.groups[pile] : &NOT_REPEATABLE);
    // A^T Ki A, formed from the left.
    mat6_mul(left, mat_data(pile_transform_mats_3d.a_t), ki, 6);
    mat6_mul(ki, left, mat_data(pile_transform_mats_3d.a), 6);
    double* t = mat_data(total);
    for (int i = 0; i < 36; ++i) t[i] = t[i] + ki[i];
  }
  copy6(cap_disp.data(), u);
}

void set_tangent_skip_for_tests(TangentSkip mode) { g_skip_mode = mode; }

long long tangent_first_evaluations_left_out() { return g_skipped; }

void reset_tangent_basis() {
  g_basis.complete = false;
  g_skipped = 0;
}

void mat6_mul(double* r, const double* p, const double* q, int n) {
  for (int b = 0; b < 6; ++b)
    for (int c = 0; c < n; ++c) {
      double s = 0.0;
      for (int k = 0; k < 6; ++k) s = s + p[k * 6 + b] * q[c * 6 + k];
      r[c * 6 + b] = s;
    }
}

void mat_invert(double* a, int n, int lda, int& status) {
  if (n < 1 || n > MAX_INVERT_ORDER) index_fault("matrix order", n, 1, MAX_INVERT_ORDER);
  auto at = [a, lda](int i, int j) -> double& { return a[(j - 1) * lda + (i - 1)]; };
  int count[MAX_INVERT_ORDER + 1] = {};
  int pivot_row[MAX_INVERT_ORDER + 1] = {};
  int pivot_col[MAX_INVERT_ORDER + 1] = {};
  status = 0;
  for (int i = 1; i <= n; ++i) {
    double largest = 0.0;
    int row = 0, col = 0;
    for (int j = 1; j <= n; ++j) {
      if (count[j] == 1) continue;
      for (int k = 1; k <= n; ++k) {
        if (count[k] == 0) {
          if (std::fabs(at(j, k)) >= largest) {
            row = j;
            col = k;
            largest = std::fabs(at(j, k));
          }
        } else if (count[k] > 1) {
          status = 1;
          return;
        }
      }
    }
    // No candidate at all (every entry NaN): as singular as a zero pivot.
    if (col == 0) {
      status = 1;
      return;
    }
    count[col] += 1;
    if (row != col)
      for (int l = 1; l <= n; ++l) {
        const double t = at(row, l);
        at(row, l) = at(col, l);
        at(col, l) = t;
      }
    pivot_row[i] = row;
    pivot_col[i] = col;
    const double p = at(col, col);
    if (p == 0.0) {
      status = 1;
      return;
    }
    at(col, col) = 1.0;
    const double inverse = 1.0 / p;
    for (int l = 1; l <= n; ++l) at(col, l) = at(col, l) * inverse;
    for (int ll = 1; ll <= n; ++ll) {
      if (ll == col) continue;
      const double d = at(ll, col);
      at(ll, col) = 0.0;
      for (int l = 1; l <= n; ++l) at(ll, l) = at(ll, l) - at(col, l) * d;
    }
  }
  for (int l = n; l >= 1; --l) {
    if (pivot_row[l] == pivot_col[l]) continue;
    for (int k = 1; k <= n; ++k) {
      const double t = at(k, pivot_row[l]);
      at(k, pivot_row[l]) = at(k, pivot_col[l]);
      at(k, pivot_col[l]) = t;
    }
  }
}

void disp_norms_3d(const double v[6], double& t, double& r) {
  t = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  r = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
}

namespace {

// Largest magnitude of three values; NaN when any is NaN, so that a NaN
// increment never passes a tolerance.
double max_abs3(double a, double b, double c) {
  if (std::isnan(a) || std::isnan(b) || std::isnan(c)) return std::nan("");
  double m = std::fabs(a);
  if (std::fabs(b) > m) m = std::fabs(b);
  if (std::fabs(c) > m) m = std::fabs(c);
  return m;
}

}  // namespace

void disp_maxabs_3d(const double v[6], double& t, double& r) {
  t = max_abs3(v[0], v[1], v[2]);
  r = max_abs3(v[3], v[4], v[5]);
}

}  // namespace orven
