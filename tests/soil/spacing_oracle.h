#pragma once
// An independent evaluation of the reduction factors for closely spaced
// piles, straight from their definition: every ordered pair of piles on its
// own, from explicit pile positions, so that the tests do not share the
// engine's placement of planar rows, its pairing or its bookkeeping.

#include <algorithm>
#include <cmath>
#include <vector>

namespace orven::test {

struct OraclePile {
  double along;   // coordinate along the movement (Y for movement along Y)
  double across;  // coordinate across it
  int group;      // 1-based
};

// Factor of a pile against another at da, db diameters (da along the
// movement, positive when the pile stands ahead of the other for dir +1).
inline double oracle_factor(double da, double db, double dir) {
  const double c064 = 0.64f, c034 = 0.34f, c070 = 0.70f, c026 = 0.26f, c048 = 0.48f,
               c038 = 0.38f;
  auto side = [&](double s) { return std::min(c064 * std::pow(s, c034), 1.0); };
  auto lead = [&](double s) { return std::min(c070 * std::pow(s, c026), 1.0); };
  auto trail = [&](double s) { return std::min(c048 * std::pow(s, c038), 1.0); };
  const double x = std::fabs(da), y = std::fabs(db);
  if (x < double(1.0E-5f)) return y > 5.0 ? 1.0 : side(y);
  if (y < double(1.0E-6f)) return x > 8.0 ? 1.0 : (da * dir > 0 ? lead(x) : trail(x));
  const double r = std::hypot(da, db);
  if (r > 8.0) return 1.0;
  const double t = std::atan2(y, x);
  const double fl = da * dir >= 0 ? lead(r) : trail(r);
  return std::min(std::hypot(fl * std::cos(t), side(r) * std::sin(t)), 1.0);
}

// Group means of the piles' products, for groups 1 .. ngroups (a group
// without piles is left at 1.0); positions in length units, divided by d.
inline std::vector<double> oracle_group_means(const std::vector<OraclePile>& piles, int ngroups,
                                              double d, double dir) {
  std::vector<double> sum(ngroups + 1, 0.0), count(ngroups + 1, 0.0), mean(ngroups + 1, 1.0);
  const double a0 = piles.empty() ? 0.0 : piles[0].along;
  for (size_t k = 0; k < piles.size(); ++k) {
    double prod = 1.0;
    for (size_t m = 0; m < piles.size(); ++m) {
      if (m == k) continue;
      const double da = (piles[k].along - a0) / d - (piles[m].along - a0) / d;
      const double db = piles[k].across / d - piles[m].across / d;
      prod *= oracle_factor(da, db, dir);
    }
    sum[piles[k].group] += prod;
    count[piles[k].group] += 1.0;
  }
  for (int g = 1; g <= ngroups; ++g)
    if (count[g] > 0) mean[g] = sum[g] / count[g];
  return mean;
}

}  // namespace orven::test
