// Weak stand-in for the planar 3 x 3 product until the planar cap solver is
// in the tree (its definition replaces this one).

#include "planar/cap_solver_2d.h"

namespace orven {

__attribute__((weak)) void mat3_mul(double* r, const double* m, const double* v, int n) {
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= 3; ++i) {
      const double* col = v + (j - 1) * 3;
      r[(j - 1) * 3 + (i - 1)] = m[i - 1] * col[0] + m[3 + i - 1] * col[1] + m[6 + i - 1] * col[2];
    }
}

}  // namespace orven
