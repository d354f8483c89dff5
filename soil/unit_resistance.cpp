// Estimated ultimate unit side friction and unit tip resistance: the
// estimate rules of the axial curves at a single depth, for both
// installations, without forming a curve.

#include "soil/unit_resistance.h"

#include "core/numbers.h"
#include "core/tables/input_control.h"
#include "soil/axial_curves.h"
#include "soil/lookups.h"

namespace orven {

void estimate_unit_resistance(int code, double x, int& side_flag, double& side_driven,
                              double& side_drilled, int& tip_flag, double& tip_driven,
                              double& tip_drilled, int& status) {
  constexpr int UNITS_ENGLISH = 1;
  constexpr int UNITS_SI = 2;
  set_curve_units(units_code);
  const double v = side_friction_at(x, status);
  if (status != 0) return;

  // Side: both installations at this depth; the driven rule may move a point
  // at the ground surface 1.0 below it, which the tip then uses as well. The
  // drilled rule takes the depth as given.
  side_flag = 0;
  side_driven = 0.0;
  side_drilled = 0.0;
  if (v < sp(1.0e-10f)) {
    side_flag = 1;
    const double depth = x;
    side_driven = driven_side_estimate(code, x, v, status);
    if (status != 0) return;
    side_drilled = drilled_side_estimate(code, depth, v, status);
    if (status != 0) return;
  }

  // Tip: unit values.
  const double c = soil_strength_at(x, status);
  if (status != 0) return;
  const double q = tip_resistance_at(x, status);
  if (status != 0) return;
  const double phi = soil_phi_at(x, status);
  if (status != 0) return;
  tip_flag = 0;
  tip_driven = 0.0;
  tip_drilled = 0.0;
  if (c > sp(0.1f) && phi < sp(1.0e-4f)) code = 3;
  if (!(q < sp(1.0e-10f))) return;
  if (code < 4 || code == 5 || code == 6 || code == 9 || code == 10 || code == 11) {
    tip_flag = 1;
    tip_driven = 9.0 * c;
    tip_drilled = 9.0 * c;
  } else if (code == 4 || code == 8) {
    tip_flag = 1;
    const double g = avg_unit_weight(x, status);
    if (status != 0) return;
    tip_driven = (x - ground_surface()) * g * tip_bearing_factor(phi);
    if (phi < sp(0.5236f)) {
      tip_drilled = sp(0.1f);
    } else if (phi < sp(0.628f)) {
      tip_drilled = units_code == UNITS_ENGLISH ? sp(222.2f)
                    : units_code == UNITS_SI    ? 1530.0
                                                : tip_driven;
    } else {
      tip_drilled = units_code == UNITS_ENGLISH ? sp(555.56f)
                    : units_code == UNITS_SI    ? 3830.0
                                                : tip_driven;
    }
  }
  // Code 7, and codes that no rule names: no tip estimate.
}

}  // namespace orven
