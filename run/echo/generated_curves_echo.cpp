// Phases 8 and 9 of the input echo: TABLE H (load-settlement curves) and,
// in a spatial analysis, TABLE I (torque-rotation curves). User curves are
// copied into the working tables; every pile property that a group with a
// generated curve uses gets its curve marched and assembled through the
// origin; the generated curves also go to the plot file.

#include <string>
#include <string_view>

#include "run/echo/echo_phases.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/status_codes.h"
#include "core/tables/curves.h"
#include "core/tables/input_control.h"
#include "core/tables/labels.h"
#include "core/tables/load_cases.h"
#include "core/tables/piles.h"
#include "core/tables/soil.h"
#include "core/tables/user_curves_input.h"
#include "soil/axial_curves.h"
#include "soil/load_settlement.h"
#include "soil/torsion_curves.h"

namespace orven {
namespace {

constexpr int R = REPORT_FILE;

// What differs between the two tables.
struct CurveKind {
  HeadCurves& curves;
  bool torsion;
  int user_switch;
  int user_count;
  const Arr1<int, MAX_USER_LS_CURVES>& user_points;
  const Arr2<double, MAX_USER_LS_POINTS, MAX_USER_LS_CURVES>& user_first;   // load (torque)
  const Arr2<double, MAX_USER_LS_POINTS, MAX_USER_LS_CURVES>& user_second;  // movement (rotation)
};

int& group_curve(int g, bool torsion) {
  return torsion ? pile_table(g).tr_curve : pile_table(g).ls_curve;
}

void column_heading(bool torsion) {
  const auto& u = report_units;
  if (torsion)
    rec::out(R, "(9X,'ROT. ANGLE,','Rad.',5X,'TORS.MOMEN,',A3,A1,A2)", u.unit_force3,
             u.unit_minus, u.unit_len2);
  else
    rec::out(R, "(7X,'DISPLACEMENT,',A3,7X,'AXIAL LOAD,',A3)", u.unit_len3, u.unit_force3);
}

void report_rows(const Arr2<double, MAX_HEAD_CURVE_POINTS, MAX_HEAD_CURVES>& movement,
                 const Arr2<double, MAX_HEAD_CURVE_POINTS, MAX_HEAD_CURVES>& load, int c, int n) {
  for (int k = 1; k <= n; ++k) {
    put_blanks(R, 10);
    put_real(R, 12, 5, movement(k, c));
    put_blanks(R, 9);
    put_real(R, 12, 5, load(k, c));
    end_line(R);
  }
}

void user_block(CurveKind& kind) {
  HeadCurves& hc = kind.curves;
  if (kind.user_switch != 1) return;
  const int m = kind.user_count;
  hc.nuser = m;
  if (m <= 0) return;
  for (int c = 1; c <= m; ++c) {
    const int n = kind.user_points(c);
    hc.user_count(c) = n;
    for (int k = 1; k <= n; ++k) {
      hc.user_movement(k, c) = kind.user_second(k, c);
      hc.user_load(k, c) = kind.user_first(k, c);
    }
  }
  if (kind.torsion)
    rec::out(R, "(/,5X,'USER DEFINED TORQUE-ROTATION CURVE',:)");
  else
    rec::out(R, "(/,5X,'USER DEFINED',' AXIAL LOAD-DISPLACEMENT CURVES')");
  rec::out(R, "(/,7X,'NUM OF CURVES',I3)", m);
  for (int c = 1; c <= m; ++c) {
    const int n = hc.user_count(c);
    rec::out(R, "(/,8X,'CURVE',I3,10X,'NUM OF POINTS',I3,/)", c, n);
    column_heading(kind.torsion);
    report_rows(hc.user_movement, hc.user_load, c, n);
  }
}

// Whether an analysed load case or combination varies the axial force along
// the piles: the solutions then rebuild the load-transfer curves of a
// group's own pile property.
bool axial_profile_in_use() {
  for (int c = 1; c <= nlc; ++c)
    if (load_case_table(CASE_NOT_ANALYSED, c) != 1 && load_case_table(CASE_AXIAL_VARIATION, c) == 1)
      return true;
  for (int k = 1; k <= ncomb; ++k)
    if (load_comb_table(COMB_NOT_ANALYSED, k) != 1 && load_comb_table(COMB_AXIAL_VARIATION, k) == 1)
      return true;
  return false;
}

std::string x_text(double x) {
  const std::string s = rec::format("(1P,E12.4)", x);
  return s.substr(s.find_first_not_of(' '));
}

// The generated curves of a pile property are placed against the soil by
// the head of the first pile group of that property, and so are the
// load-transfer curves along its piles when the axial force varies along
// them: a group whose head lies at another X would take curves made for a
// head that is not its own. Such a run is refused, by the group that would:
// the property's groups that use the curves must share one head level.
// Groups with user curves are not concerned (nor, for the load-transfer
// curves, are runs where no analysed case or combination varies the axial
// force).
bool head_levels_agree(const HeadCurves& hc, bool torsion, int props, int& status) {
  const bool profile = !torsion && axial_profile_in_use();
  for (int g = 1; g <= npiles; ++g) {
    const int curve = group_curve(g, torsion);
    if (curve > 0) continue;
    const double vert = pile_table(g).vert;
    int t = -curve;
    bool transfer = false;
    if (t < 1 || t > props || hc.needed(t) != 1 || vert == head_coordinate(t)) {
      t = pile_table(g).pile_prop;
      transfer = true;
      if (!profile || vert == head_coordinate(t)) continue;
    }
    int first = 1;
    while (pile_table(first).pile_prop != t) ++first;
    const std::string what =
        transfer ? "LOAD-TRANSFER CURVES ALONG THE PILES OF PILE PROPERTY " + std::to_string(t) +
                       " (THE AXIAL FORCE VARIES ALONG THE PILES)"
                 : std::string("GENERATED ") + (torsion ? "TORQUE-ROTATION" : "LOAD-SETTLEMENT") +
                       " CURVE OF PILE PROPERTY " + std::to_string(t);
    report_data_fault(status, STATUS_INPUT_BAD_VALUE,
                      "SECTION 6 (PILE GROUPS), GROUP " + std::to_string(g) + ": ITS HEAD AT X = " +
                          x_text(vert) + " IS NOT AT X = " + x_text(pile_table(first).vert) +
                          ", THE HEAD OF GROUP " + std::to_string(first) + ", WHICH PLACES THE " +
                          what + ": EACH HEAD LEVEL NEEDS ITS OWN PILE PROPERTY");
    return false;
  }
  return true;
}

// The march of one property, mode 1 (pull, negative rotation) then 2.
void march(bool torsion, int t, int mode, int& status) {
  if (torsion)
    torque_rotation_curve(t, mode, status);
  else
    load_settlement_curve(t, mode, status);
}

void generated_block(CurveKind& kind, int& status) {
  HeadCurves& hc = kind.curves;
  const bool torsion = kind.torsion;
  bool asked = false;
  for (int g = 1; g <= npiles; ++g)
    if (group_curve(g, torsion) == 0) asked = true;
  if (soil_layers.nlayers < 1 || npiles < 1 || !asked) return;

  // A group's generated curve is its property's: the property must exist and
  // have a place in the curve tables.
  const int props = nprop < MAX_HEAD_CURVES ? nprop : MAX_HEAD_CURVES;
  for (int g = 1; g <= npiles; ++g) {
    const int t = pile_table(g).pile_prop;
    if (group_curve(g, torsion) == 0 && (t < 1 || t > props)) {
      report_data_fault(status, STATUS_INPUT_BAD_REFERENCE,
                        "PILE GROUP " + std::to_string(g) + ": PILE PROPERTY " +
                            std::to_string(t) + " IS NOT ONE OF THE 1 TO " +
                            std::to_string(props) + " PROPERTIES OF THE RUN");
      return;
    }
  }

  hc.gen_nprop = nprop;
  for (int t = 1; t <= props; ++t) hc.needed(t) = 0;
  for (int g = 1; g <= npiles; ++g) {
    if (group_curve(g, torsion) != 0) continue;
    group_curve(g, torsion) = -pile_table(g).pile_prop;
    hc.needed(pile_table(g).pile_prop) = 1;
  }
  if (!head_levels_agree(hc, torsion, props, status)) return;
  if (!torsion) ls_table_count = 19;

  int ncurves = 0;
  for (int t = 1; t <= props; ++t) {
    if (hc.needed(t) != 1) continue;
    ++ncurves;
    if (!torsion) {
      ls_table.top_movement(10, t) = 0.0;
      ls_table.top_load(10, t) = 0.0;
      ls_table.tip_movement(10, t) = 0.0;
      ls_table.tip_load(10, t) = 0.0;
    }
    int n = 0;
    for (int mode = 1; mode <= 2; ++mode) {
      march(torsion, t, mode, status);
      if (status != 0) return;
      n = ls_scratch.ls_count;
      hc.gen_count(t) = 2 * n + 1;
      for (int i = 1; i <= n; ++i) {
        if (mode == 1) {
          hc.gen_movement(i, t) = -ls_scratch.ls_top_movement(n + 1 - i);
          hc.gen_load(i, t) = -ls_scratch.ls_top_load(n + 1 - i);
        } else {
          hc.gen_movement(n + 1 + i, t) = ls_scratch.ls_top_movement(i);
          hc.gen_load(n + 1 + i, t) = ls_scratch.ls_top_load(i);
        }
      }
    }
    hc.gen_movement(n + 1, t) = 0.0;
    hc.gen_load(n + 1, t) = 0.0;
  }

  if (torsion) {
    rec::out(R, "(/,5X,'TORQUE-ROTATION CURVES',' GENERATED INTERNALLY ')");
    rec::out(R, "(/,7X,'NUM OF CURVES',I3)", ncurves);
    rec::out(PLOT_FILE, "(5X,'* TORQUE-ROTATION CURVES *')");
  } else {
    rec::out(R, "(/,5X,'AXIAL LOAD-DISPLACEMENT CURVES',' GENERATED INTERNALLY ')");
    rec::out(R, "(/,7X,'NUM OF CURVES',I3)", ncurves);
    rec::out(PLOT_FILE, "(5X,'* AXIAL LOAD-DISPLACEMENT CURVES *')");
  }
  rec::out(PLOT_FILE, "(5X,I5)", ncurves);

  int k = 0;
  for (int t = 1; t <= props; ++t) {
    if (hc.needed(t) != 1) continue;
    ++k;
    const int n = hc.gen_count(t);
    rec::out(R, "(/,8X,'CURVE',I3,10X,'NUM OF POINTS',I3,/)", t, n);
    column_heading(torsion);
    report_rows(hc.gen_movement, hc.gen_load, t, n);
    rec::out(PLOT_FILE, "(5X,3I5)", k, t, n);
    for (int j = 1; j <= n; ++j) {
      put_blanks(PLOT_FILE, 10);
      put_int(PLOT_FILE, 5, j);
      put_blanks(PLOT_FILE, 11);
      put_real(PLOT_FILE, 15, 8, hc.gen_load(j, t));
      put_blanks(PLOT_FILE, 9);
      put_real(PLOT_FILE, 15, 8, hc.gen_movement(j, t));
      end_line(PLOT_FILE);
    }
  }
}

}  // namespace

void echo_table_h(int& status) {
  rec::out(R, "(/,/,/,5X,'* TABLE H *   AXIAL LOAD VS DISPLACEMENT ')");
  CurveKind kind{axial_curves,        false,        user_ls_switch, user_ls_curve_count,
                 user_ls_point_count, user_ls_load, user_ls_disp};
  user_block(kind);
  generated_block(kind, status);
}

void echo_table_i(int& status) {
  if (analysis_type != 3) return;
  rec::out(R, "(/,/,/,5X,'* TABLE I *   TORS. MOM. VS ANGLE ROT. ')");
  CurveKind kind{torsion_curves,      true,           user_tr_switch, user_tr_curve_count,
                 user_tr_point_count, user_tr_torque, user_tr_rotation};
  user_block(kind);
  generated_block(kind, status);
}

}  // namespace orven
