// Load resultants at the origin and distributed loads on piles.

#include "run/loads.h"

#include <cmath>

#include "core/numbers.h"
#include "core/tables/input_control.h"
#include "core/tables/load_cases.h"
#include "core/tables/pile_state.h"
#include "core/tables/piles.h"
#include "core/tables/run_state.h"

namespace orven {
namespace {

constexpr int PLANAR = 2;

// Running sum of a combination, apart from cap_load, which holds each
// member case's resultant in turn.
Arr1<double, CAP_DOF_3D> comb_sum;

// asin(1) is pi/2, so pi is formed at run time and stored in shared_consts, where every reader of
// shared_consts.pi finds it.
void set_pi() { shared_consts.pi = 2.0 * std::asin(1.0); }

// Adds one force (fx, fy, fz) acting at (x, y, z) to cap_load.
void add_force_at(double fx, double fy, double fz, double x, double y, double z) {
  cap_load(1) += fx;
  cap_load(2) += fy;
  cap_load(3) += fz;
  // Moment of the force about the origin as r x F; for example fx = 1 at y = 2 adds -2 to the
  // moment about Z and nothing to the others.
  cap_load(4) += fz * y - fy * z;
  cap_load(5) += fx * z - fz * x;
  cap_load(6) += fy * x - fx * y;
}

}  // namespace

void case_resultant_3d(int case_no) {
  // Cleared first so that the previous case's sum is not carried into this one.
  cap_load.fill(0.0);
  const int nconc = load_case_table(CASE_NCONC, case_no);
  for (int l = 1; l <= nconc; ++l) {
    const double p = case_conc_loads(CONC_VERT_X, l, case_no);
    const double hy = case_conc_loads(CONC_HOR_Y, l, case_no);
    const double mz = case_conc_loads(CONC_MOMENT_Z, l, case_no);
    const double hz = case_conc_loads(CONC_HOR_Z, l, case_no);
    const double my = case_conc_loads(CONC_MOMENT_Y, l, case_no);
    const double mx = case_conc_loads(CONC_MOMENT_X, l, case_no);
    const double x = case_conc_loads(CONC_COORD_X, l, case_no);
    const double y = case_conc_loads(CONC_COORD_Y, l, case_no);
    const double z = case_conc_loads(CONC_COORD_Z, l, case_no);
    cap_load(1) += p;
    cap_load(2) += hy;
    cap_load(3) += hz;
    // Each load's own moment plus r x F of its forces, as in add_force_at; for example hz = 1 at y
    // = 3 adds 3 to the moment about X.
    cap_load(4) += mx + hz * y - hy * z;
    cap_load(5) += my + p * z - hz * x;
    cap_load(6) += mz + hy * x - p * y;
  }
}

void case_resultant_2d(int case_no) {
  // Cleared in full, so components 3 to 5 are 0 even when cap_load last held a spatial sum.
  cap_load.fill(0.0);
  const int nconc = load_case_table(CASE_NCONC, case_no);
  for (int l = 1; l <= nconc; ++l) {
    const double p = case_conc_loads(CONC_VERT_X, l, case_no);
    const double hy = case_conc_loads(CONC_HOR_Y, l, case_no);
    const double mz = case_conc_loads(CONC_MOMENT_Z, l, case_no);
    const double x = case_conc_loads(CONC_COORD_X, l, case_no);
    const double y = case_conc_loads(CONC_COORD_Y, l, case_no);
    cap_load(1) += p;
    cap_load(2) += hy;
    cap_load(6) += mz + hy * x - p * y;
  }
}

void case_resultant(int case_no) {
  if (analysis_type == PLANAR)
    case_resultant_2d(case_no);
  else
    case_resultant_3d(case_no);
  // Scaling the finished sum is the same as scaling every load, since each component is linear in
  // the loads.
  const double scale = case_reals(CASE_SCALE, case_no);
  for (int i = 1; i <= CAP_DOF_3D; ++i) cap_load(i) *= scale;
}

void comb_resultant(int comb_no) {
  // case_resultant overwrites cap_load for every member, so the weighted sum is kept aside and
  // copied back at the end; a combination with no members leaves cap_load all zero.
  comb_sum.fill(0.0);
  const int members = load_comb_table(COMB_NMEMBERS, comb_no);
  for (int m = 1; m <= members; ++m) {
    case_resultant(comb_members(m, comb_no));
    const double factor = comb_factors(m, comb_no);
    for (int i = 1; i <= CAP_DOF_3D; ++i) comb_sum(i) += factor * cap_load(i);
  }
  for (int i = 1; i <= CAP_DOF_3D; ++i) cap_load(i) = comb_sum(i);
}

void dist_axial_resultant() {
  // pi is stored before the early return, so it is set even when no axial force is added.
  set_pi();
  if (dist_axial_flag <= 0) return;
  const double pi = shared_consts.pi;
  // Adds on top of cap_load; case_resultant and comb_resultant zero cap_load, so calling either
  // one after this discards these forces.
  for (int g = 1; g <= npiles; ++g) {
    const PileGroup& p = pile_table(g);
    const double a = pile_dist_loads.dist_axial_load(g);
    if (analysis_type == PLANAR) {
      // theta = pi/2 - slope puts cos(slope) of the force on X and sin(slope) on Y; with slope 0
      // the whole force lies along X.
      const double theta = pi * 0.5 - p.slope;
      add_force_at(a * std::sin(theta), a * std::cos(theta), 0.0, p.cor_x, p.cor_y, 0.0);
    } else {
      // sin(beta) of the force lies along X, and the cos(beta) part is split between Y and Z by
      // alpha; the force acts at the pile head (cor_x, cor_y, cor_z).
      add_force_at(a * std::sin(p.beta), a * std::cos(p.beta) * std::cos(p.alpha),
                   a * std::cos(p.beta) * std::sin(p.alpha), p.cor_x, p.cor_y, p.cor_z);
    }
  }
}

void clear_dist_loads() {
  for (int g = 1; g <= npiles; ++g) {
    // Every slot up to MAX_DIST_POINTS is cleared, not only the dist_points(g) slots in use, since
    // apply_dist_loads adds into the slots with +=.
    for (int k = 1; k <= MAX_DIST_POINTS; ++k) {
      pile_dist_loads.dist_load_y(k, g) = 0.0;
      pile_dist_loads.dist_load_z(k, g) = 0.0;
    }
    pile_dist_loads.dist_axial_load(g) = 0.0;
    pile_dist_loads.dist_points(g) = 0;
  }
}

double dist_load_at_depth(int set_no, double depth) {
  if (set_no <= 0) return 0.0;
  if (set_no > dist_set_count) index_fault("distributed-load set", set_no, 1, dist_set_count);
  const int n = dist_set_points(set_no);
  if (n < 2) return 0.0;
  constexpr double TOL = sp(1.0E-8f);
  const double d1 = dist_set_depth(1, set_no);
  const double dn = dist_set_depth(n, set_no);
  // The ends are matched within TOL because apply_dist_loads reaches the pile's last node by
  // adding h n times, which can fall just past dn through rounding.
  if (std::fabs(depth - d1) < TOL) return dist_set_load(1, set_no);
  if (std::fabs(depth - dn) < TOL) return dist_set_load(n, set_no);
  if (depth < d1 || depth > dn) return 0.0;
  // The first point deeper than depth brackets it with the point before, so d0 <= depth < di and
  // the divisor is above 0; for example depths 0 and 10 with loads 2 and 6 give 3 at depth 2.5.
  for (int i = 2; i <= n; ++i) {
    const double di = dist_set_depth(i, set_no);
    if (di > depth) {
      const double d0 = dist_set_depth(i - 1, set_no);
      const double l0 = dist_set_load(i - 1, set_no);
      const double li = dist_set_load(i, set_no);
      return l0 + (li - l0) / (di - d0) * (depth - d0);
    }
  }
  return 0.0;  // not reached: depth < dn, so the last point lies deeper
}

void apply_dist_loads(int case_no, double factor) {
  set_pi();
  const double pi = shared_consts.pi;
  const bool planar = analysis_type == PLANAR;
  // Only entries given in global axes can add an axial force, and only when the case asks for it.
  const bool axial_share = load_case_table(CASE_GLOBAL_AXIAL, case_no) == 1;
  const int ndist = load_case_table(CASE_NDIST, case_no);
  for (int j = 1; j <= ndist; ++j) {
    const bool global = dist_load_defs(DIST_AXIS, j, case_no) != 0;
    const int set_y = dist_load_defs(DIST_SET_Y, j, case_no);
    const int set_z = dist_load_defs(DIST_SET_Z, j, case_no);
    const double fy = dist_load_factors(DIST_FACTOR_Y, j, case_no) * factor;
    const double fz = dist_load_factors(DIST_FACTOR_Z, j, case_no) * factor;

    walk_dist_load_groups(
        dist_load_defs(DIST_INI_PILE, j, case_no), dist_load_defs(DIST_END_PILE, j, case_no),
        dist_load_defs(DIST_INC_PILE, j, case_no), [&](int g) {
          // The cap row and rows of earlier runs are no pile groups of this run.
          if (g > npiles) index_fault("pile group of a distributed load", g, 1, npiles);
          const PileGroup& p = pile_table(g);
          const PileType& t = pile_types(p.pile_prop);
          const int n = t.increments;
          // n increments give n + 1 nodes, at depths 0 to the pile length.
          const double h = t.length / n;
          pile_dist_loads.dist_points(g) = n + 1;
          double x = 0.0;
          double wy_prev = 0.0, wz_prev = 0.0;
          for (int k = 1; k <= n + 1; ++k) {
            if (k >= 2) x += h;
            pile_dist_loads.dist_depth(k, g) = x;
            // Loads are added, so entries that name the same group, and combination members, sum
            // at each node.
            double& load_y = pile_dist_loads.dist_load_y(k, g);
            double& load_z = pile_dist_loads.dist_load_z(k, g);
            double& axial = pile_dist_loads.dist_axial_load(g);
            if (planar) {
              const double w = fy * dist_load_at_depth(set_y, x);
              if (!global) {
                load_y += w;
              } else {
                const double theta = pi * 0.5 - p.slope;
                load_y += w * std::sin(theta);
                if (axial_share && k >= 2) {
                  // Setting the flag makes dist_axial_resultant add this axial force to cap_load.
                  dist_axial_flag = 1;
                  // Trapezoid rule over the increment from the previous node: for example loads 2
                  // and 4 with h = 0.5 give 1.5, times the axial part cos(theta).
                  axial += std::cos(theta) * (wy_prev + w) * 0.5 * h;
                }
              }
              wy_prev = w;
            } else {
              const double wy = fy * dist_load_at_depth(set_y, x);
              const double wz = fz * dist_load_at_depth(set_z, x);
              if (!global) {
                load_y += wy;
                load_z += wz;
              } else {
                const double ca = std::cos(p.alpha), sa = std::sin(p.alpha);
                const double cb = std::cos(p.beta), sb = std::sin(p.beta);
                // Global Y and Z loads are turned into the pile's local axes by alpha and beta.
                load_y += wy * ca * sb + wz * sa * sb;
                load_z += wz * ca - wy * sa;
                if (axial_share && k >= 2) {
                  dist_axial_flag = 1;
                  axial += ((wz_prev + wz) * sa * cb + (wy_prev + wy) * ca * cb) * 0.5 * h;
                }
              }
              wy_prev = wy;
              wz_prev = wz;
            }
          }
          // The walk goes on to the end of the entry's range; a group above npiles stops it
          // through index_fault.
          return true;
        });
  }
}

void case_dist_loads(int case_no) {
  // Reset so that an axial flag left by an earlier case does not make dist_axial_resultant add
  // stale forces.
  dist_axial_flag = 0;
  clear_dist_loads();
  apply_dist_loads(case_no, case_reals(CASE_SCALE, case_no));
}

void comb_dist_loads(int comb_no) {
  dist_axial_flag = 0;
  clear_dist_loads();
  const int members = load_comb_table(COMB_NMEMBERS, comb_no);
  for (int m = 1; m <= members; ++m) {
    const int c = comb_members(m, comb_no);
    // Members are not cleared between one another, so their loads on a shared group add; each
    // member is weighted by its case scale times its LOAD FACTOR.
    apply_dist_loads(c, case_reals(CASE_SCALE, c) * comb_factors(m, comb_no));
  }
}

}  // namespace orven
