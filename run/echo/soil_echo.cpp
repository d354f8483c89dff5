// Phase 6 of the input echo: the working soil tables from the soil layers
// of the input, TABLE F with the estimated unit side friction and tip
// resistance, and the requests for printed p-y curves.

#include <initializer_list>
#include <string_view>

#include "run/echo/echo_phases.h"
#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/input_control.h"
#include "core/tables/labels.h"
#include "core/tables/piles.h"
#include "core/tables/run_state.h"
#include "core/tables/soil.h"
#include "core/tables/soil_input.h"
#include "core/tables/user_curves_input.h"
#include "soil/unit_resistance.h"

namespace orven {
namespace {

constexpr int R = REPORT_FILE;

// Which input value fills each column of the soil curve table (0: a depth).
constexpr int COLUMN_SOURCE[SOIL_CURVE_COLUMNS + 1] = {
    0,
    SOIL_K,               // 1 k
    SOIL_ER,              // 2 Er
    SOIL_UNIT_WEIGHT,     // 3 unit weight
    0,                    // 4 depth
    SOIL_STRENGTH,        // 5 strength
    SOIL_PHI,             // 6 friction angle (degrees in, radians stored)
    SOIL_E50,             // 7 E50 or krm
    0,                    // 8 depth of the unit weights
    SOIL_TIP_RESISTANCE,  // 9 tip resistance
    SOIL_RQD,             // 10 RQD
    SOIL_SIDE_FRICTION,   // 11 side friction
};

// Zeroes the named columns at both points of layer l, rows 2l-1 (top) and 2l (bottom); for layer 3
// that is rows 5 and 6.
void clear_columns(int l, std::initializer_list<int> columns) {
  for (int col : columns) {
    soil_curve_table.points(2 * l - 1, col) = 0.0;
    soil_curve_table.points(2 * l, col) = 0.0;
  }
}

// Builds the soil curve table from the input layers, two rows per layer, and sets the layer count.
// It must run before any TABLE F output, which reads these rows back.
void copy_layers() {
  const int nl = soil_layer_count;
  auto& t = soil_curve_table;
  soil_layers.nlayers = nl;
  for (int l = 1; l <= nl; ++l) {
    const SoilLayerInput& in = soil_layer_input(l);
    const int code = in.soil_code;
    layer_soil_code(l) = code;
    soil_layers.layer_top(l) = in.top;
    soil_layers.layer_bottom(l) = in.bottom;
    // Row 1 is the layer top and row 2 its bottom, so p = 2l-2+row; layer 2 fills rows 3 and 4.
    for (int row = 1; row <= 2; ++row) {
      const int p = 2 * l - 2 + row;
      for (int col = 1; col <= SOIL_CURVE_COLUMNS; ++col) {
        // Depth columns take the layer boundaries instead of an input value. The friction angle is
        // stored in radians, so 30 degrees becomes about 0.5236. Every other column copies the
        // input value that COLUMN_SOURCE names, for the same row.
        if (col == SOIL_CURVE_DEPTH || col == SOIL_CURVE_WEIGHT_DEPTH)
          t.points(p, col) = row == 1 ? in.top : in.bottom;
        else if (col == SOIL_CURVE_PHI)
          t.points(p, col) = in.values(SOIL_PHI, row) * shared_consts.pi / 180.0;
        else
          t.points(p, col) = in.values(COLUMN_SOURCE[col], row);
      }
    }
    // Values the layer's soil model does not use.
    switch (code) {
      // Each case zeroes the columns its soil code does not print in TABLE F. Codes 1, 3, 2 and 10
      // also clear RQD, which is printed only for code 9.
      case 1: case 3:
        clear_columns(l, {SOIL_CURVE_PHI, SOIL_CURVE_K, SOIL_CURVE_RQD});
        break;
      case 2: case 10:
        clear_columns(l, {SOIL_CURVE_PHI, SOIL_CURVE_RQD});
        break;
      case 4: case 8:
        clear_columns(l, {SOIL_CURVE_STRENGTH, SOIL_CURVE_ER, SOIL_CURVE_E50, SOIL_CURVE_RQD});
        break;
      case 5: case 11:
        clear_columns(l, {SOIL_CURVE_STRENGTH, SOIL_CURVE_PHI, SOIL_CURVE_K, SOIL_CURVE_ER,
                          SOIL_CURVE_E50, SOIL_CURVE_RQD});
        break;
      case 6:
        clear_columns(l, {SOIL_CURVE_PHI, SOIL_CURVE_K, SOIL_CURVE_ER, SOIL_CURVE_RQD});
        // For code 6 the input E50 is not kept; both points get the fixed value 0.0005, passed
        // through sp.
        t.points(2 * l - 1, SOIL_CURVE_E50) = sp(0.0005f);
        t.points(2 * l, SOIL_CURVE_E50) = sp(0.0005f);
        break;
      case 7:
        clear_columns(l, {SOIL_CURVE_ER, SOIL_CURVE_E50});
        break;
      case 9:
        clear_columns(l, {SOIL_CURVE_PHI, SOIL_CURVE_K});
        break;
      default:
        break;  // a code outside 1 .. 11: nothing cleared
    }
  }
  // Both counts are two rows per layer; with no layers they are zero.
  t.soil_curve_count = 2 * nl;
  t.unit_weight_count = 2 * nl;
}

// Pile types present among the groups, and whether a pile tip lies in a layer
// (top inclusive, bottom exclusive). Groups whose property is outside the
// run's properties take no part.
bool group_property_ok(int g) {
  // A property number counts only within 1 .. nprop; a group outside that range is ignored by the
  // type and tip checks below.
  const int t = pile_table(g).pile_prop;
  return t >= 1 && t <= nprop;
}

// Type 1 is reported as driven (P) and type 2 as drilled (S) in TABLE F.
bool some_group_of_type(int type) {
  for (int g = 1; g <= npiles; ++g)
    if (group_property_ok(g) && pile_types(pile_table(g).pile_prop).pile_type == type)
      return true;
  return false;
}

bool tip_in_layer(int l) {
  for (int g = 1; g <= npiles; ++g) {
    if (!group_property_ok(g)) continue;
    // The tip X is the head coordinate plus the pile length. With a head at 0, a length of 10 and
    // a layer from 5 to 10, the tip falls in the next layer, because the bottom is exclusive.
    const double tip = pile_table(g).cor_x + pile_types(pile_table(g).pile_prop).length;
    if (soil_layers.layer_top(l) <= tip && tip < soil_layers.layer_bottom(l)) return true;
  }
  return false;
}

// Units for the unit weight and subgrade modulus rows; unit_b differs only by using unit_exp2 in
// place of unit_exp3.
void unit_a() {
  const auto& u = report_units;
  rec::out(R, "('(',A3,A1,A2,A2,A1,') ',$)", u.unit_force3, u.unit_slash, u.unit_len2,
           u.unit_power, u.unit_exp3);
}
void unit_b() {
  const auto& u = report_units;
  rec::out(R, "('(',A3,A1,A2,A2,A1,') ',$)", u.unit_force3, u.unit_slash, u.unit_len2,
           u.unit_power, u.unit_exp2);
}

// A value line: the label and the unit are written by the caller.
void value_pair(double top, double bottom) {
  // Two fields of width 14 with 5 decimals, separated by 4 blanks. This ends the line that the
  // caller's label and unit started.
  put_real(R, 14, 5, top);
  put_blanks(R, 4);
  put_real(R, 14, 5, bottom);
  end_line(R);
}

// A value line of a column at the layer's two points; the friction angle is
// shown in degrees.
void column_line(std::string_view label, void (*unit)(), int l, int column, bool degrees = false) {
  // The label and unit formats end in $, so they stay on one line with the values that value_pair
  // then closes.
  rec::out(R, label);
  unit();
  double top = soil_curve_table.points(2 * l - 1, column);
  double bottom = soil_curve_table.points(2 * l, column);
  // Turns the radians stored by copy_layers back into degrees for the report.
  if (degrees) {
    top = top * 180.0 / shared_consts.pi;
    bottom = bottom * 180.0 / shared_consts.pi;
  }
  value_pair(top, bottom);
}

void unit_degrees() { rec::out(R, "(2X,'(DEGREES) ',$)"); }
void unit_none() { rec::out(R, "(8X,'    ',$)"); }
void unit_percent() { rec::out(R, "(8X,'(%) ',$)"); }

// A nonzero flag means the estimator produced values at that depth, one for driven piles and one
// for drilled shafts.
struct Estimate {
  int flag;
  double driven;
  double drilled;
};

// The side-friction or tip lines: input values, or the estimates marked
// (P) driven and (S) drilled, with a second line of drilled estimates under
// them when both installations are present.
void estimate_lines(double in_top, double in_bot, const Estimate& top, const Estimate& bot,
                    bool driven, bool drilled) {
  // The first line shows the driven estimate whenever any driven group exists, and the drilled one
  // otherwise.
  auto first = [&](const Estimate& e) {
    put_real(R, 14, 5, driven ? e.driven : e.drilled);
    rec::out(R, driven ? "(' (P)',$)" : "(' (S)',$)");
  };
  auto drilled_value = [&](double v) {
    put_real(R, 14, 5, v);
    rec::out(R, "(' (S)',$)");
  };
  const bool both = driven && drilled;
  // With no estimate at either point, the input values are printed unmarked.
  if (top.flag + bot.flag == 0) {
    value_pair(in_top, in_bot);
  } else if (top.flag == 0) {
    put_real(R, 14, 5, in_top);
    put_blanks(R, 4);
    first(bot);
    end_line(R);
    if (both) {
      // The 51 blanks cover the label and unit width; 14 + 4 more skip the top column, so the
      // drilled value sits under the bottom estimate.
      put_blanks(R, 51);
      put_blanks(R, 14);
      put_blanks(R, 4);
      drilled_value(bot.drilled);
      end_line(R);
    }
  } else if (bot.flag == 0) {
    // No 4 blanks follow first(top): its 4-character " (P)" or " (S)" mark takes their place,
    // keeping the bottom column aligned.
    first(top);
    put_real(R, 14, 5, in_bot);
    end_line(R);
    if (both) {
      // Only the top was estimated, so the second line carries one drilled value, under the top
      // column.
      put_blanks(R, 51);
      drilled_value(top.drilled);
      end_line(R);
    }
  } else {
    // Both points were estimated. When both installations exist, a second line gives the drilled
    // values under each.
    first(top);
    first(bot);
    end_line(R);
    if (both) {
      put_blanks(R, 51);
      drilled_value(top.drilled);
      drilled_value(bot.drilled);
      end_line(R);
    }
  }
}

// Indexed by soil code 1 .. 11; entry 0 is never printed.
constexpr std::string_view SOIL_TEXT[12] = {
    "",
    "(9X,'THE SOIL IS A SOFT CLAY')",
    "(9X,'THE SOIL IS A STIFF CLAY WITH FREE WATER')",
    "(9X,'THE SOIL IS A STIFF CLAY WITHOUT FREE WATER')",
    "(9X,'THE SOIL IS A SAND')",
    "(9X,'THE SOIL-RESISTANCE CURVES SPECIFIED BY THE USER')",
    "(9X,'THE LAYER IS A VUGGY LIMESTONE')",
    "(9X,'THE SOIL IS A SILT')",
    "(9X,'THE SOIL IS A SAND USING API CRITERIA')",
    "(9X,'THE LAYER IS A WEAK ROCK')",
    "(9X,'THE SOIL IS A STIFF CLAYWITHOUT FREE WATER,',' USING INITIAL K VALUE')",
    "(9X,'THE SOIL IS A LIQUEFIED SAND')",
};

bool code_in(int code, std::initializer_list<int> codes) {
  for (int c : codes)
    if (c == code) return true;
  return false;
}

// One layer of TABLE F; false when an estimate stored a status.
bool layer_block(int l, bool driven, bool drilled, int& status) {
  // A code outside 1 .. 11 prints no soil description, and none of the code-specific rows below.
  const int code = layer_soil_code(l);
  rec::out(R, "(/,9X,'LAYER',I3)", l);
  if (code >= 1 && code <= 11) rec::out(R, SOIL_TEXT[code]);
  rec::out(R, "(9X,'                              ',15X,' TOP OF LAYER    BOTTOM OF LAYER ')");

  rec::out(R, "(8X,' X COORDINATE                  ',$)");
  rec::out(R, "(7X,'(',A2,') ',$)", report_units.unit_len2);
  value_pair(soil_layers.layer_top(l), soil_layers.layer_bottom(l));
  column_line("(8X,' EFFECTIVE UNIT WEIGHT         ',$)", unit_a, l, SOIL_CURVE_UNIT_WEIGHT);
  // Each row appears only for the soil codes that use that column. Codes 6 and 9 print the column
  // SOIL_CURVE_STRENGTH as a compressive strength rather than a cohesion.
  if (code_in(code, {1, 2, 3, 7, 10}))
    column_line("(8X,' UNDRAINED COHESION, C         ',$)", unit_b, l, SOIL_CURVE_STRENGTH);
  if (code_in(code, {6, 9}))
    column_line("(8X,' UNIAXIAL COMPRESSIVE STRENGTH ',$)", unit_b, l, SOIL_CURVE_STRENGTH);
  if (code_in(code, {4, 7, 8}))
    column_line("(8X,' FRICTION ANGLE                ',$)", unit_degrees, l, SOIL_CURVE_PHI, true);
  if (code_in(code, {2, 4, 7, 8, 10}))
    column_line("(8X,' P-Y SUBGRADE MODULUS          ',$)", unit_a, l, SOIL_CURVE_K);
  // For code 9 the column SOIL_CURVE_E50 holds krm, so it is printed under that label.
  if (code == 9) column_line("(8X,' YOUNG MODULUS,ER              ',$)", unit_b, l, SOIL_CURVE_ER);
  if (code_in(code, {1, 2, 3, 7, 10}))
    column_line("(8X,' STRAIN AT 50% STRESS          ',$)", unit_none, l, SOIL_CURVE_E50);
  if (code == 9) {
    column_line("(8X,' KRM                           ',$)", unit_none, l, SOIL_CURVE_E50);
    column_line("(8X,' RQD                           ',$)", unit_percent, l, SOIL_CURVE_RQD);
  }

  // Estimates are made at the layer top and then at its bottom. A nonzero status after either one
  // stops the layer, leaving its side friction and tip rows unwritten.
  Estimate side_top{}, tip_top{}, side_bot{}, tip_bot{};
  estimate_unit_resistance(code, soil_layers.layer_top(l), side_top.flag, side_top.driven,
                           side_top.drilled, tip_top.flag, tip_top.driven, tip_top.drilled,
                           status);
  if (status != 0) return false;
  estimate_unit_resistance(code, soil_layers.layer_bottom(l), side_bot.flag, side_bot.driven,
                           side_bot.drilled, tip_bot.flag, tip_bot.driven, tip_bot.drilled,
                           status);
  if (status != 0) return false;

  const auto& t = soil_curve_table;
  rec::out(R, "(8X,' ULTIMATE UNIT SIDE FRICTION   ',$)");
  unit_b();
  estimate_lines(t.points(2 * l - 1, SOIL_CURVE_SIDE_FRICTION),
                 t.points(2 * l, SOIL_CURVE_SIDE_FRICTION), side_top, side_bot, driven, drilled);
  rec::out(R, "(8X,' ULTIMATE UNIT TIP RESISTANCE  ',$)");
  unit_b();
  const double tip_in_top = t.points(2 * l - 1, SOIL_CURVE_TIP_RESISTANCE);
  const double tip_in_bot = t.points(2 * l, SOIL_CURVE_TIP_RESISTANCE);
  // Tip estimates are shown only when some group's pile tip lies in this layer; otherwise the
  // input tip values are printed as they are.
  if (tip_in_layer(l))
    estimate_lines(tip_in_top, tip_in_bot, tip_top, tip_bot, driven, drilled);
  else
    value_pair(tip_in_top, tip_in_bot);
  return true;
}

// The heading is always written. Rows follow only for a positive request count, one per request
// with its group and depth.
void print_requests() {
  const int n = py_request_count;
  rec::out(R, "(/,/,5X,'* DATA TO PRINT GENERATED P-Y CURVES *')");
  if (n <= 0) return;
  rec::out(R, "(/,5X,' NUMBER OF CURVES TO PRINT : ',I5)", n);
  rec::out(R, "(/,5X,'  CURVE NUMBER  ','   PILE GROUP   ','      DEPTH (',A2,')   ')",
           report_units.unit_len2);
  for (int k = 1; k <= n; ++k) {
    put_blanks(R, 5);
    put_int(R, 8, k);
    put_blanks(R, 8);
    put_int(R, 8, py_requests(k).pile_group);
    put_blanks(R, 10);
    put_real(R, 14, 5, py_requests(k).depth);
    end_line(R);
  }
}

}  // namespace

void echo_soil_data(int& status) {
  // copy_layers runs first because the layer count and every value printed below come from the
  // tables it fills.
  copy_layers();
  const int nl = soil_layers.nlayers;

  rec::out(R, "(/,/,/,5X,'* TABLE F *   SOIL DATA')");
  if (nl <= 0) {
    rec::out(R, "(/,5X,'  NO SOIL LAYERS DEFINED')");
  } else {
    rec::out(R, "(/,/,5X,'SOILS INFORMATION')");
    rec::out(R, "(/,8X,' GROUND SURFACE          =',$)");
    put_real(R, 13, 5, soil_layers.layer_top(1));
    rec::out(R, "(' ',A3)", report_units.unit_len3);
    rec::out(R, "(/,9X,I1,' LAYER(S) OF SOIL')", nl);
    // These two flags decide which estimate appears on each line and whether a second, drilled
    // line is added.
    const bool driven = some_group_of_type(1);
    const bool drilled = some_group_of_type(2);
    // A failing estimate returns at once, so the notes and the p-y requests are not printed.
    for (int l = 1; l <= nl; ++l)
      if (!layer_block(l, driven, drilled, status)) return;
    rec::out(R,
             "(/,5X,'  Notes :  Program estimated values for ',/,5X,'           ULTIMATE UNIT "
             "SIDE FRICTION  and ','ULTIMATE UNIT TIP RESISTANCE ',/,5X,'           if zero "
             "input values were entered.',/,5X,'           (P) Driven Piles, (S) Drilled "
             "Shafts')");
  }
  // The p-y requests are printed only when kpyop is 1, and also when there are no soil layers.
  if (kpyop == 1) print_requests();
}

}  // namespace orven
