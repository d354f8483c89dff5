#include "soil/spacing_factors.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"
#include "core/tables/index.h"
#include "core/tables/input_control.h"
#include "core/tables/piles.h"

namespace orven {
namespace {

enum class Movement { along_y, along_z };

// Working tables of one call, per pile k = 1 .. npile in group order
// (element k - 1): head coordinates, position along and across the
// movement in diameters, product of the pairwise factors. Static, so that
// the per-iteration calls of the cap solver allocate nothing.
double pile_y[MAX_SPACING_PILES];
double pile_z[MAX_SPACING_PILES];
double along[MAX_SPACING_PILES];
double across[MAX_SPACING_PILES];
double product[MAX_SPACING_PILES];

// Offset across the plane of pile j of a planar row of n piles at spacing s,
// symmetric about 0: odd n 0, +s, -s, +2s, -2s ...; even n +s/2, -s/2,
// +1.5s, -1.5s ...
double row_offset(int n, int j, double s) {
  const bool n_even = n % 2 == 0;
  const bool j_even = j % 2 == 0;
  if (!n_even) {
    if (j == 1) return 0.0;
    return j_even ? s * j / 2.0 : -s * (j - 1) / 2.0;
  }
  if (j == 1) return s / 2.0;
  return j_even ? -s * (j - 1) / 2.0 : s * j / 2.0;
}

// Places every pile; returns their number. A pile beyond the working
// tables is an IndexFault, before anything is stored past them.
int place_piles() {
  const bool planar = analysis_type == 2;
  int k = 0;
  for (int g = 1; g <= npiles; ++g) {
    const PileGroup& grp = pile_table(g);
    const int n = truncate_to_int(grp.no_of_pile);
    for (int j = 1; j <= n; ++j) {
      ++k;
      check_index(k, 1, MAX_SPACING_PILES);
      pile_y[k - 1] = grp.cor_y;
      pile_z[k - 1] = planar ? row_offset(n, j, group_spacing(g)) : grp.cor_z;
    }
  }
  return k;
}

// Factors of the pair (k, m) from da = a(k) - a(m) and db = b(k) - b(m):
// f_km of pile k against pile m and f_mk of pile m against pile k. The pair
// (m, k) has -da and -db, so |da|, |db|, the distance and the angle are the
// same for both; only which of them leads differs.
void pair_factors(double da, double db, double dir, double& f_km, double& f_mk) {
  const double ada = std::fabs(da);
  const double adb = std::fabs(db);

  if (ada < sp(1.0E-5f)) {  // side by side
    double f = 1.0;
    if (!(adb > 5.0)) f = std::min(sp(0.64f) * std::pow(adb, sp(0.34f)), 1.0);
    f_km = f_mk = f;
    return;
  }

  if (adb < sp(1.0E-6f)) {  // in line
    if (ada > 8.0) {
      f_km = f_mk = 1.0;
      return;
    }
    const double lead = std::min(sp(0.70f) * std::pow(ada, sp(0.26f)), 1.0);
    const double trail = std::min(sp(0.48f) * std::pow(ada, sp(0.38f)), 1.0);
    f_km = da * dir > 0.0 ? lead : trail;
    f_mk = -da * dir > 0.0 ? lead : trail;
    return;
  }

  // Skewed: the leading or trailing factor along the movement and the
  // side-by-side factor across it, blended by the angle from the movement.
  const double r = std::sqrt(da * da + db * db);
  if (r > 8.0) {
    f_km = f_mk = 1.0;
    return;
  }
  const double t = std::atan(adb / ada);
  const double ct = std::cos(t);
  const double st = std::sin(t);
  const double fs = std::min(sp(0.64f) * std::pow(r, sp(0.34f)), 1.0);
  const double lead = std::min(sp(0.70f) * std::pow(r, sp(0.26f)), 1.0);
  const double trail = std::min(sp(0.48f) * std::pow(r, sp(0.38f)), 1.0);
  auto blend = [&](double fl) {
    const double x = fl * ct;
    const double y = fs * st;
    return std::min(std::sqrt(x * x + y * y), 1.0);
  };
  f_km = blend(da * dir >= 0.0 ? lead : trail);
  f_mk = blend(-da * dir >= 0.0 ? lead : trail);
}

void spacing_rf(Movement movement, double dir) {
  const int npile = place_piles();
  if (npile > 0) {
    const double d = spacing_diameter();
    const double* u = movement == Movement::along_y ? pile_y : pile_z;  // along the movement
    const double* v = movement == Movement::along_y ? pile_z : pile_y;  // across it
    for (int k = 0; k < npile; ++k) {
      along[k] = (u[k] - u[0]) / d;
      across[k] = v[k] / d;
      product[k] = 1.0;
    }

    // Each pair once. Pile k's product still takes its factors in the order
    // of the other pile's number: those of m < k during the passes of m,
    // then those of m > k in its own pass.
    for (int k = 0; k < npile; ++k) {
      for (int m = k + 1; m < npile; ++m) {
        double f_km, f_mk;
        pair_factors(along[k] - along[m], across[k] - across[m], dir, f_km, f_mk);
        product[k] = product[k] * f_km;
        product[m] = product[m] * f_mk;
      }
    }
  }

  auto& pm = movement == Movement::along_y ? group_rf.pm : group_rf.pmz;
  auto& ym = movement == Movement::along_y ? group_rf.ym : group_rf.ymz;
  int k = 0;
  for (int g = 1; g <= npiles; ++g) {
    const int n = truncate_to_int(pile_table(g).no_of_pile);
    if (n < 1) {
      pm(g) = 1.0;
    } else {
      double sum = 0.0;
      for (int j = 1; j <= n; ++j) sum = sum + product[k++];
      pm(g) = sum / static_cast<double>(n);
    }
    ym(g) = 1.0;
  }
}

}  // namespace

long long spacing_pile_count() {
  long long total = 0;
  for (int g = 1; g <= npiles; ++g) {
    const int n = truncate_to_int(pile_table(g).no_of_pile);
    if (n > 0) total += n;
  }
  return total;
}

double spacing_diameter() {
  if (npiles < 1) return 0.0;
  return section_table(pile_table(1).pile_prop, 1).diam_top;
}

void spacing_rf_y(double sign) { spacing_rf(Movement::along_y, sign); }

void spacing_rf_z(double sign) { spacing_rf(Movement::along_z, sign); }

}  // namespace orven
