#include "soil/lookups.h"

#include <cmath>
#include <string_view>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/tables.h"

namespace orven {
namespace {

// ---- Sections ---------------------------------------------------------------

// Distance of x below the head of the current pile, after writing the
// sentinel FROM of the section after the last of property prop (row t).
inline double depth_below_head(int prop, const PileType& t, double x) {
  section_table(prop, t.nsect + 1).from = sp(1.2f) * t.length;
  return x - pile_table(run_options_state.current_pile).vert;
}
double depth_below_head(int prop, double x) { return depth_below_head(prop, pile_types(prop), x); }

// Section found by TO with the ends held: 0 above the first section (top
// values of section 1), -1 below the last (bottom values of the last),
// otherwise the section holding xd.
struct ToSearch {
  int s;          // section whose values apply
  int where;      // -1 above the first, 1 below the last, 0 inside
};

ToSearch search_by_to(int prop, double xd) {
  const int nsect = pile_types(prop).nsect;
  if (xd < section_table(prop, 1).from) return {1, -1};
  if (xd > section_table(prop, nsect).to) return {nsect, 1};
  for (int s = 1; s <= nsect; ++s)
    if (xd <= section_table(prop, s).to) return {s, 0};
  return {nsect, 1};  // not reached with xd <= TO(NSECT)
}

// Linear in the section between its top and its bottom value. A section of
// zero length gives its top value (there is nothing to interpolate over).
template <class Top, class Bot>
double tapered(int prop, double x, Top top, Bot bot) {
  const double xd = depth_below_head(prop, x);
  const ToSearch f = search_by_to(prop, xd);
  const Section& s = section_table(prop, f.s);
  if (f.where < 0) return top(s);
  if (f.where > 0) return bot(s);
  const double len = s.to - s.from;
  if (len == 0.0) return top(s);
  return top(s) + (bot(s) - top(s)) * (xd - s.from) / len;
}

// Section by the next section's FROM: the first s with xd < FROM(s + 1).
// At or beyond the sentinel (1.2 x pile length) the last section.
inline int search_by_next_from(int prop, double x) {
  const PileType& t = pile_types(prop);
  const double xd = depth_below_head(prop, t, x);
  const int nsect = t.nsect;
  for (int s = 1; s <= nsect; ++s)
    if (xd < section_table(prop, s + 1).from) return s;
  return nsect;
}

// ---- Soil curves ------------------------------------------------------------

constexpr double VALUE_FLOOR = 1.0E-20;  // (exact) a value below it counts as not given

long g_warnings = 0;

// A lookup's warning, to the report and, where the lookup says so, the run log.
template <class... A>
void warn(bool run_log, std::string_view layout, const A&... values) {
  g_warnings += 1;
  rec::out(REPORT_FILE, layout, values...);
  if (run_log) rec::out(RUN_LOG, layout, values...);
}

double depth_at(int i) { return soil_curve_table.points(i, SOIL_CURVE_DEPTH); }

enum class Interface { mean, lower, plain_mean };

// Point lookup on column col over the shared depth column. found := false
// when x lies below the last point (the value is then 0.0).
double point_lookup(double x, int col, Interface rule, bool& found) {
  const int n = soil_curve_table.soil_curve_count;
  found = false;
  if (n < 1) return 0.0;
  // Points 1 .. n of the depth column and of column col (every index below
  // lies in that range).
  const auto depth = checked_column_view(soil_curve_table.points, SOIL_CURVE_DEPTH, 1, n);
  const auto t = checked_column_view(soil_curve_table.points, col, 1, n);
  int i = 0;
  for (int k = 2; k <= n; ++k)
    if (x <= depth(k)) { i = k; break; }
  if (i == 0) {
    if (n == 1 && x == depth(1)) { found = true; return t(1); }
    return 0.0;
  }
  found = true;
  if (x == depth(n)) return t(i);
  if (x == depth(i)) {
    if (depth(i) != depth(i + 1)) return t(i);
    const double a = t(i), b = t(i + 1);
    switch (rule) {
      case Interface::lower: return b >= VALUE_FLOOR ? b : a;
      case Interface::plain_mean: return (a + b) * 0.5;
      case Interface::mean:
        if (a >= VALUE_FLOOR && b >= VALUE_FLOOR) return (a + b) * 0.5;
        if (a < VALUE_FLOOR && b >= VALUE_FLOOR) return b;
        return a;
    }
  }
  const double d0 = depth(i - 1), d1 = depth(i);
  // Two points at one depth above x (only the first two can be): hold the
  // first value rather than divide by zero.
  if (d1 == d0) return t(i - 1);
  const double v = t(i - 1) + (t(i) - t(i - 1)) / (d1 - d0) * (x - d0);
  // Two points so close that the slope overflows (a layer of subnormal
  // thickness): the fraction of the way first, which lies in 0 .. 1.
  return std::isfinite(v) ? v : t(i - 1) + (t(i) - t(i - 1)) * ((x - d0) / (d1 - d0));
}

double point_value(double x, int col) {
  bool found;
  return point_lookup(x, col, Interface::mean, found);
}

// Trapezoid average from the first point to x divided by x - LAYER_TOP(1)
// on points (d(i), v(i)), i = 1 .. n. beyond := true when x lies below the
// last point.
double average_on(double x, int depth_col, int value_col, int n, bool& beyond) {
  const auto& t = soil_curve_table.points;
  beyond = false;
  const double z = x - soil_layers.layer_top(1);
  double sum = 0.0;
  for (int i = 2; i <= n; ++i) {
    const double d0 = t(i - 1, depth_col), d1 = t(i, depth_col);
    const double v0 = t(i - 1, value_col), v1 = t(i, value_col);
    if (x < d1) {
      if (d1 - d0 >= 1.0E-6) {
        const double vx = v0 + (v1 - v0) / (d1 - d0) * (x - d0);
        sum = sum + (x - d0) / z * (v0 + vx) * 0.5;
      }
      return sum;
    }
    sum = sum + (d1 - d0) / z * (v0 + v1) * 0.5;
  }
  if (n >= 1 && x <= t(n, depth_col)) return sum;
  beyond = true;
  return 0.0;
}

// Where the coefficient tables take the diameter. Their callers pass
// GROUND_LEVEL plus a depth below the ground, a coordinate only when the
// ground surface lies at X = 0: the diameter is taken that far below the
// ground surface, so that it moves with the soil.
double coefficient_diameter_depth(double x) { return ground_surface() + x; }

// Piecewise-linear coefficient over the integer depth ratios 0, 1, 2, ...
// (segment k for k - 1 <= r < k), the end segments extended.
template <int N>
double integer_ratio_table(double x, const double (&v)[N]) {
  const double b = section_diameter_at(py_property, coefficient_diameter_depth(x));
  const double r = (x - soil_layers.ground_level) / b;
  int k = 1;  // segment from v[k - 1] to v[k] (0-based values)
  while (k < N - 1 && r >= k) ++k;
  return v[k - 1] + (v[k] - v[k - 1]) * (r - (k - 1));
}

}  // namespace

long soil_lookup_warnings() { return g_warnings; }

// ---- Sections ---------------------------------------------------------------

double section_diameter_at(int prop, double x) {
  const double d = tapered(prop, x, [](const Section& s) { return s.diam_top; },
                           [](const Section& s) { return s.diam_bot; });
  if (d < sp(1.0E-5f)) return section_table(prop, pile_types(prop).nsect).diam_top;
  return d;
}

double section_area_at(int prop, double x) {
  return tapered(prop, x, [](const Section& s) { return s.area_top; },
                 [](const Section& s) { return s.area_bot; });
}

double section_iz_at(int prop, double x) {
  return tapered(prop, x, [](const Section& s) { return s.iz_top; },
                 [](const Section& s) { return s.iz_bot; });
}

double section_iy_at(int prop, double x) {
  return tapered(prop, x, [](const Section& s) { return s.iy_top; },
                 [](const Section& s) { return s.iy_bot; });
}

double section_gj_at(int prop, double x) {
  return tapered(prop, x, [](const Section& s) { return s.gj_top; },
                 [](const Section& s) { return s.gj_bot; });
}

double section_mn_at(int prop, double x) {
  return tapered(prop, x, [](const Section& s) { return s.mn_top; },
                 [](const Section& s) { return s.mn_bot; });
}

double section_vn_at(int prop, double x) {
  return tapered(prop, x, [](const Section& s) { return s.vn_top; },
                 [](const Section& s) { return s.vn_bot; });
}

double section_height_at(int prop, double x) {
  return tapered(prop, x, [](const Section& s) { return s.stress_depth; },
                 [](const Section& s) { return s.stress_depth; });
}

double section_width_at(int prop, double x) {
  return tapered(prop, x, [](const Section& s) { return s.stress_width; },
                 [](const Section& s) { return s.stress_width; });
}

int section_kind_at(int prop, double x) {
  const ToSearch f = search_by_to(prop, depth_below_head(prop, x));
  return section_table(prop, f.s).section_type;
}

double section_e_at(int prop, double x) {
  return section_eiset(prop, search_by_next_from(prop, x)).e;
}

// A property without sections has no moment-curvature set.
int section_eiset_y_at(int prop, double x) {
  const int s = search_by_next_from(prop, x);
  return s < 1 ? 0 : section_eiset(prop, s).set_nlei_y;
}

int section_eiset_z_at(int prop, double x) {
  const int s = search_by_next_from(prop, x);
  return s < 1 ? 0 : section_eiset(prop, s).set_nlei_z;
}

// ---- Soil, point values ----------------------------------------------------

double soil_k_at(double x) { return point_value(x, SOIL_CURVE_K); }
double soil_er_at(double x) { return point_value(x, SOIL_CURVE_ER); }
double soil_e50_at(double x) { return point_value(x, SOIL_CURVE_E50); }
double soil_rqd_at(double x) { return point_value(x, SOIL_CURVE_RQD); }

double soil_phi_at(double x, int& status) {
  bool found;
  const double v = point_lookup(x, SOIL_CURVE_PHI, Interface::mean, found);
  if (found) return v;
  warn(true,
       "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.1,' IS BEYOND THE EXTENT OF',/,5X,"
       "'THE INPUT PHI CURVE')",
       x);
  status = STATUS_BEYOND_PHI_CURVE;
  return 0.0;
}

double soil_strength_at(double x, int& status) {
  bool found;
  const double v = point_lookup(x, SOIL_CURVE_STRENGTH, Interface::lower, found);
  if (found) return v;
  warn(true,
       "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.1,' IS BEYOND THE EXTENT OF',/,5X,"
       "'THE INPUT STRENGTH CURVE')",
       x);
  status = STATUS_BEYOND_STRENGTH_CURVE;
  return 0.0;
}

double soil_k_default_at(double x) {
  if (soil_curve_table.soil_curve_count < 1 || x < depth_at(1)) return 0.0;
  bool found;
  const double k = point_lookup(x, SOIL_CURVE_K, Interface::plain_mean, found);
  if (std::fabs(k) <= sp(1.0E-4f)) return units_code == 2 ? 13575.0 : 50.0;
  return k;
}

// ---- Soil, averages ---------------------------------------------------------

// + 0.0 turns a top written as -0 into 0, so that nothing prints a signed
// zero for it.
double ground_surface() { return soil_layers.layer_top(1) + 0.0; }

double avg_unit_weight(double x, int& status) {
  const auto& t = soil_curve_table.points;
  const int n = soil_curve_table.unit_weight_count;
  if (x < soil_layers.layer_top(1)) return 0.0;
  if (x - soil_layers.layer_top(1) < 1.0E-6) {
    for (int i = 1; i <= n; ++i)
      if (t(i, SOIL_CURVE_UNIT_WEIGHT) > 0.0) return t(i, SOIL_CURVE_UNIT_WEIGHT);
    return n >= 1 ? t(n, SOIL_CURVE_UNIT_WEIGHT) : 0.0;
  }
  bool beyond;
  const double v = average_on(x, SOIL_CURVE_WEIGHT_DEPTH, SOIL_CURVE_UNIT_WEIGHT, n, beyond);
  if (!beyond) return v;
  warn(true,
       "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.2,'IS BEYOND THE EXTENT OF',/,5X,"
       "'THE INPUT CURVE FOR UNIT WEIGHT')",
       x);
  status = STATUS_BEYOND_UNIT_WEIGHT_CURVE;
  return 0.0;
}

double avg_strength(double x) {
  if (x < soil_layers.layer_top(1)) return 0.0;
  if (x - soil_layers.layer_top(1) < 1.0E-6) {
    int unread = 0;
    return soil_strength_at(x, unread);
  }
  bool beyond;
  const double v = average_on(x, SOIL_CURVE_DEPTH, SOIL_CURVE_STRENGTH,
                              soil_curve_table.soil_curve_count, beyond);
  if (!beyond) return v;
  warn(false,
       "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF X =',E9.2,'IS BEYOND THE EXTENT OF THE',/,5X,"
       "'INPUT CURVE FOR STRENGTH')",
       x);
  return 0.0;
}

// ---- Coefficients -----------------------------------------------------------

double clay_as_at(double x) {
  static const double as[6] = {sp(0.223f), sp(0.46f), sp(0.55f), sp(0.59f), sp(0.6f), sp(0.6f)};
  return integer_ratio_table(x, as);
}

double clay_ac_at(double x) {
  static const double ac[4] = {sp(0.2f), sp(0.29f), sp(0.3f), sp(0.3f)};
  return integer_ratio_table(x, ac);
}

double sand_coeff_at(double x, std::span<const double, 10> table) {
  const double b = section_diameter_at(py_property, coefficient_diameter_depth(x));
  const double r = (x - soil_layers.ground_level) / b;
  int k = 9;
  for (int i = 1; i <= 9; ++i)
    if (r < sand_xb_table(i + 1)) { k = i; break; }
  const double x0 = sand_xb_table(k), x1 = sand_xb_table(k + 1);
  return table[k - 1] + (table[k] - table[k - 1]) / (x1 - x0) * (r - x0);
}

}  // namespace orven
