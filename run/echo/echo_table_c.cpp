// TABLE C of the input echo: the load cases with their loads, stiffness
// data and control parameters, the envelope options, the load combinations
// and the distributed-load sets.

#include <cmath>

#include "run/echo/echo_checks.h"
#include "run/echo/echo_phases.h"
#include "core/labels.h"
#include "run/loads.h"
#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/input_control.h"
#include "core/tables/labels.h"
#include "core/tables/load_cases.h"
#include "core/tables/run_state.h"

namespace orven {
namespace {

constexpr int R = REPORT_FILE;

// The control words of one load case or combination, as the echo prints them.
struct Controls {
  int static_switch;
  int cycles;
  double tol_cap;
  double tol_pile;
  int maxiter_cap;
  int maxiter_pile;
  double dt;
  double dtmin;
  int alt_tol;
  double alt_tol_defl;
  double alt_tol_rot;
  int axial_variation;
  int print_option;
  int print_step;
};

// Aggregate initialisation follows member order, so the entries must stay in the same order as the
// fields of Controls.
Controls case_controls(int c) {
  return {load_case_table(CASE_STATIC, c),        load_case_table(CASE_CYCLES, c),
          case_reals(CASE_TOL_CAP, c),            case_reals(CASE_TOL_PILE, c),
          load_case_table(CASE_MAXITER_CAP, c),   load_case_table(CASE_MAXITER_PILE, c),
          case_reals(CASE_DT, c),                 case_reals(CASE_DTMIN, c),
          load_case_table(CASE_ALT_TOL, c),       case_reals(CASE_ALT_TOL_DEFL, c),
          case_reals(CASE_ALT_TOL_ROT, c),        load_case_table(CASE_AXIAL_VARIATION, c),
          load_case_table(CASE_PRINT_OPTION, c),  load_case_table(CASE_PRINT_STEP, c)};
}

Controls comb_controls(int k) {
  return {load_comb_table(COMB_STATIC, k),        load_comb_table(COMB_CYCLES, k),
          comb_reals(COMB_TOL_CAP, k),            comb_reals(COMB_TOL_PILE, k),
          load_comb_table(COMB_MAXITER_CAP, k),   load_comb_table(COMB_MAXITER_PILE, k),
          comb_reals(COMB_DT, k),                 comb_reals(COMB_DTMIN, k),
          load_comb_table(COMB_ALT_TOL, k),       comb_reals(COMB_ALT_TOL_DEFL, k),
          comb_reals(COMB_ALT_TOL_ROT, k),        load_comb_table(COMB_AXIAL_VARIATION, k),
          load_comb_table(COMB_PRINT_OPTION, k),  load_comb_table(COMB_PRINT_STEP, k)};
}

// The shared control words hold the values last printed; the run driver
// sets them again before every solution.
void keep_controls(const Controls& k) {
  control_params.tolerance = k.tol_cap;
  control_params.llp_tolerance = k.tol_pile;
  control_params.max_iter = k.maxiter_cap;
  control_params.llp_max_iter = k.maxiter_pile;
  control_params.dt = k.dt;
  control_params.dtmin = k.dtmin;
  control_params.alt_tol_switch = k.alt_tol;
  control_params.alt_tol_disp = k.alt_tol_defl;
  control_params.alt_tol_rot = k.alt_tol_rot;
  control_params.axial_variation = k.axial_variation;
  control_params.print_option = k.print_option;
  control_params.print_step = k.print_step;
  run_options_state.static_switch = k.static_switch;
  // The cycle count is kept as a real in run_options_state but as an integer in Controls.
  run_options_state.cycles = static_cast<double>(k.cycles);
}

// The two forms differ only by the blank before NODE(S). Cases and both envelope blocks use
// with_blank; combinations use without_blank.
enum class StepLine { with_blank, without_blank };

void print_option_lines(int option, int step, StepLine step_line) {
  // Option 0 and option 1 each have their own line, and any other value prints the along-piles
  // line. The step line appears only for exactly 2, so for example option 3 prints no step.
  if (option == 0) {
    rec::out(R, "(9X,'PRINT RESULTS ONLY AT PILE CAP')");
  } else if (option == 1) {
    rec::out(R, "(9X,'PRINT RESULTS AT PILE CAP AND PILE HEADS')");
  } else {
    rec::out(R, "(9X,'PRINT RESULTS AT PILE CAP, PILE HEADS AND',' ALONG PILES')");
  }
  if (option == 2) {
    if (step_line == StepLine::with_blank)
      rec::out(R, "(9X,'PRINT RESULTS EVERY ',I5,' NODE(S)')", step);
    else
      rec::out(R, "(9X,'PRINT RESULTS EVERY ',I5,'NODE(S)')", step);
  }
}

void print_controls(const Controls& k, StepLine step_line) {
  // The shared words are stored before printing, so they take this case's values whatever the
  // print branches below do.
  keep_controls(k);
  const Text<3>& len3 = report_units.unit_len3;
  // A static_switch other than 0 or 1 prints no loading line.
  if (k.static_switch == 0) {
    rec::out(R, "(/,/,5X,'* THE LOADING IS CYCLIC *',/,/,5X,'NO. OF CYCLES =',F10.0)",
             static_cast<double>(k.cycles));
  } else if (k.static_switch == 1) {
    rec::out(R, "(/,/,5X,'* THE LOADING IS STATIC *')");
  }
  // A non-zero alt_tol switches to the layout with the two alternative cap tolerances. Deflection
  // tolerances carry the length unit; the rotation tolerance has none.
  if (k.alt_tol == 0) {
    rec::out(R,
             "(/,/,5X,1P,'* CONTROL PARAMETERS *',/,9X,'TOLERANCE ON CONVERGENCE OF PILE CAP "
             "MOVEMENT   ',4X,' = ',G12.5,/,9X,'TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS  "
             "',4X,' = ',G12.5,A3,/,9X,'MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS "
             "=',I9,/,9X,'MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS   =',I9,/,9X,'FACTOR "
             "TO APPLY THE LOAD IN INCREMENTS',14X,' = ',G12.5,/,9X,'MINIMUM FACTOR FOR LOAD "
             "INCREMENTS    ',14X,' = ',G12.5)",
             k.tol_cap, k.tol_pile, len3, k.maxiter_cap, k.maxiter_pile, k.dt, k.dtmin);
  } else {
    rec::out(R,
             "(/,/,5X,1P,'* CONTROL PARAMETERS *',/,9X,'TOLERANCE ON CONVERGENCE OF PILE CAP "
             "MOVEMENT   ',4X,' = ',G12.5,/,9X,'ALTER. TOLERANCE CONVERGENCE PILE CAP "
             "DEFLECTION',4X,' = ',G12.5,A3,/,9X,'ALTER. TOLERANCE CONVERGENCE PILE CAP ROTATION  "
             "',4X,' = ',G12.5,/,9X,'TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS  ',4X,' = "
             "',G12.5,A3,/,9X,'MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS =',I9,/,9X,"
             "'MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS   =',I9,/,9X,'FACTOR TO APPLY "
             "THE LOAD IN INCREMENTS',14X,' = ',G12.5,/,9X,'MINIMUM FACTOR FOR LOAD INCREMENTS    "
             "',14X,' = ',G12.5)",
             k.tol_cap, k.alt_tol_defl, len3, k.alt_tol_rot, k.tol_pile, len3, k.maxiter_cap,
             k.maxiter_pile, k.dt, k.dtmin);
  }
  if (k.axial_variation > 0) {
    rec::out(R, "(9X,'INCLUDE VARIATION OF AXIAL LOAD AT PILES')");
    rec::out(R, "(9X,'* NOT FOR USER DEFINED LOAD SETTL. CURVE')");
  }
  print_option_lines(k.print_option, k.print_step, step_line);
}

void print_conc_loads(int c) {
  const ReportUnits& u = report_units;
  const int nconc = load_case_table(CASE_NCONC, c);
  rec::out(R, "(/,5X,'* CONCENTRATED LOADS *',/)");
  // A planar load has five components, printed 13.5. A spatial load has nine, printed 10.2 to fit
  // the width.
  if (analysis_type == 2) {
    rec::out(R, "(5X,'  NL     VERT.LOAD     HOR.LOAD      MOMENT','      COORD X      COORD Y')");
    rec::out(R,
             "(6X,'          ',1X,A3,'       ',3X,A3,7X,2X,A3,A1,A2,'    ','    ',2X,A2,10X,A2)",
             u.unit_force3, u.unit_force3, u.unit_force3, u.unit_minus, u.unit_len2, u.unit_len2,
             u.unit_len2);
    for (int l = 1; l <= nconc; ++l) {
      put_blanks(R, 5);
      put_int(R, 4, l);
      put_blanks(R, 1);
      for (int v : {CONC_VERT_X, CONC_HOR_Y, CONC_MOMENT_Z, CONC_COORD_X, CONC_COORD_Y})
        put_real(R, 13, 5, case_conc_loads(v, l, c));
      end_line(R);
    }
    // The equivalent load printed next is read from cap_load straight after case_resultant(c). A
    // planar run shows slots 1, 2 and 6 (vertical, horizontal and moment); a spatial run shows all
    // six in two lines.
    case_resultant(c);
    rec::out(R, "(/,/,5X,'* EQUIVALENT CONC. LOAD AT ORIGIN *')");
    rec::out(R, "(/,13X,' VER.LOAD X,',A3,3X,' HOR.LOAD Y,',A3,3X,' MOMENT,',A3,A1,A2)",
             u.unit_force3, u.unit_force3, u.unit_force3, u.unit_minus, u.unit_len2);
    put_blanks(R, 8);
    for (int i : {1, 2, 6}) put_real(R, 18, 5, cap_load(i));
    end_line(R);
    return;
  }
  rec::out(R,
           "(4X,'NL ',' VERT.LOAD HR.LOAD Y HR.LOAD Z','  MOMENT X  MOMENT Y  MOMENT Z','   "
           "COORD X   COORD Y   COORD Z')");
  rec::out(R,
           "(4X,3X,4X,A3,3X,4X,A3,3X,4X,A3,3X,3X,A3,A1,A2,1X,3X,A3,A1,A2,1X,3X,A3,A1,A2,1X,3(5X,"
           "A2,3X))",
           u.unit_force3, u.unit_force3, u.unit_force3, u.unit_force3, u.unit_minus, u.unit_len2,
           u.unit_force3, u.unit_minus, u.unit_len2, u.unit_force3, u.unit_minus, u.unit_len2,
           u.unit_len2, u.unit_len2, u.unit_len2);
  for (int l = 1; l <= nconc; ++l) {
    put_blanks(R, 2);
    put_int(R, 4, l);
    put_blanks(R, 1);
    for (int v : {CONC_VERT_X, CONC_HOR_Y, CONC_HOR_Z, CONC_MOMENT_X, CONC_MOMENT_Y,
                  CONC_MOMENT_Z, CONC_COORD_X, CONC_COORD_Y, CONC_COORD_Z})
      put_real(R, 10, 2, case_conc_loads(v, l, c));
    end_line(R);
  }
  case_resultant(c);
  rec::out(R, "(/,/,5X,'* EQUIVALENT CONC. LOAD AT ORIGIN *')");
  rec::out(R, "(/,11X,' VER.LOAD X,',A3,5X,'HOR.LOAD Y,',A3,5X,'HOR.LOAD Z,',A3)", u.unit_force3,
           u.unit_force3, u.unit_force3);
  put_blanks(R, 8);
  for (int i : {1, 2, 3}) put_real(R, 18, 5, cap_load(i));
  end_line(R);
  rec::out(R,
           "(/,11X,' MOMENT X,',A3,A1,A2,3X,' MOMENT Y,',A3,A1,A2,3X,' MOMENT Z,',A3,A1,A2)",
           u.unit_force3, u.unit_minus, u.unit_len2, u.unit_force3, u.unit_minus, u.unit_len2,
           u.unit_force3, u.unit_minus, u.unit_len2);
  put_blanks(R, 8);
  for (int i : {4, 5, 6}) put_real(R, 18, 5, cap_load(i));
  end_line(R);
}

void print_dist_loads(int c) {
  const bool planar = analysis_type == 2;
  const int ndist = load_case_table(CASE_NDIST, c);
  rec::out(R, "(/,5X,'* DISTRIBUTED LOADS *',/)");
  if (planar)
    rec::out(R, "(5X,'  NL    AXIS    INI_PILE  END_PILE','  INC_PILE    SET_Y ','   FACTOR_Y')");
  else
    rec::out(R,
             "(5X,'  NL    AXIS    INI_PILE  END_PILE','  INC_PILE    SET_Y ','   FACTOR_Y     "
             "SET_Z    FACTOR_Z')");
  // The axial note appears only when at least one row is global and the case's global-axial flag
  // is exactly 1.
  bool any_global = false;
  for (int l = 1; l <= ndist; ++l) {
    // An axis value of 1 is global; every other value prints as LOCAL.
    const bool global = dist_load_defs(DIST_AXIS, l, c) == 1;
    any_global = any_global || global;
    // The layout ends in $, so the set and factor fields continue on the same line before
    // end_line.
    rec::out(R, "(5X,I4,3X,A6,3(I8,2X),4X,$)", l, global ? "GLOBAL" : "LOCAL ",
             dist_load_defs(DIST_INI_PILE, l, c), dist_load_defs(DIST_END_PILE, l, c),
             dist_load_defs(DIST_INC_PILE, l, c));
    put_blanks(R, 2);
    put_int(R, 8, dist_load_defs(DIST_SET_Y, l, c));
    put_real(R, 14, 4, dist_load_factors(DIST_FACTOR_Y, l, c));
    if (!planar) {
      put_int(R, 8, dist_load_defs(DIST_SET_Z, l, c));
      put_real(R, 14, 4, dist_load_factors(DIST_FACTOR_Z, l, c));
    }
    end_line(R);
  }
  if (any_global && load_case_table(CASE_GLOBAL_AXIAL, c) == 1)
    rec::out(R,
             "(/,5X,'NOTE: FOR GLOBAL LOADING, AXIAL ','COMPONENT IS CONSIDERED AS "
             "','CONCENTRATED LOAD AT PILE HEAD')");
}

void print_level_rows(int c, int rows) {
  for (int k = 1; k <= rows; ++k) {
    rec::out(R, "(5X,I4,4X,$)", k);
    put_real(R, 13, 5, stiff_levels(k, c));
    end_line(R);
  }
}

void print_stiffness(int c, int option) {
  int nl = load_case_table(CASE_NLEV, c);
  // The defaults are written back into the case tables, so every later reader of this case sees
  // ten levels. For example, level 2 is log10(2) = 0.30103 and level 10 is 1.0. stiff_state.nl
  // then gets the count either way.
  if (nl == 0) {
    // Ten default load levels: 0.1, then log10(k) up to exactly 1.0.
    nl = 10;
    load_case_table(CASE_NLEV, c) = nl;
    stiff_levels(1, c) = sp(0.1f);
    for (int k = 2; k <= 10; ++k) stiff_levels(k, c) = std::log10(static_cast<double>(k));
  }
  stiff_state.nl = nl;

  // The layout of the estimation the driver runs: options 1 to 10 push each
  // degree of freedom at every one of the NL levels, whatever NL is; above
  // 10 a target search reads its twelve parameters after the level rows. A
  // case not analysed may hold fewer rows than the parameters need: its
  // rows are shown as levels, since no search reads them.
  constexpr int SEARCH_PARAMETERS = 12;
  if (option <= 10 || nl < SEARCH_PARAMETERS) {
    rec::out(R,
             "(/,5X,'* DATA FOR FOUNDATION STIFFNESS *',/,5X,'COMPUTED FOR EQUIVALENT CONC. LOAD "
             "AT ORIGIN',/)");
    rec::out(R, "(/,5X,'* FOUNDATION STIFFNESS LOAD LEVELS *',/)");
    rec::out(R, "(5X,'  NL       LOAD LEVEL')");
    print_level_rows(c, nl);
    return;
  }

  // m level rows, then the search parameters.
  const int m = nl - SEARCH_PARAMETERS;
  auto param = [c, m](int i) { return stiff_levels(m + i, c); };
  const Text<2>& len2 = report_units.unit_len2;
  rec::out(R, "(/,5X,'* DATA FOR FOUNDATION STIFFNESS *')");
  // This is an exact comparison with 1.0; any other value leaves the axial-load line out.
  if (param(11) == 1.0) rec::out(R, "(/,5X,'- CONSIDER AXIAL LOADS IN PILES')");
  // A param(1) of exactly 0.0 means the levels are load levels; any other value means a
  // target-deflection search, with param(2) choosing the degree of freedom.
  if (param(1) == 0.0) {
    rec::out(R, "(/,5X,'- BASED ON TOTAL APPLIED LOAD  ')");
  } else {
    rec::out(R, "(/,5X,'- BASED ON TARGET DEFLECTION   ')");
    const bool planar = analysis_type == 2;
    // The degree of freedom is cut to an integer. Code 3 is the z displacement in a spatial run
    // but the z rotation in a planar one. Any code outside 1 to 6 prints no target, though the
    // line is still ended below.
    switch (truncate_to_int(param(2))) {
      case 1:
        rec::out(R, "(/,5X,'  DISPLACEMENT X = ',$)");
        put_real(R, 13, 5, param(3));
        rec::out(R, "(' ',A2,$)", len2);
        break;
      case 2:
        rec::out(R, "(/,5X,'  DISPLACEMENT Y = ',$)");
        put_real(R, 13, 5, param(4));
        rec::out(R, "(' ',A2,$)", len2);
        break;
      case 3:
        if (planar) {
          rec::out(R, "(/,5X,'  ROTATION Z     = ',$)");
          put_real(R, 13, 5, param(8));
        } else {
          rec::out(R, "(/,5X,'  DISPLACEMENT Z = ',$)");
          put_real(R, 13, 5, param(5));
          rec::out(R, "(' ',A2,$)", len2);
        }
        break;
      case 4:
        rec::out(R, "(/,5X,'  ROTATION X     = ',$)");
        put_real(R, 13, 5, param(6));
        break;
      case 5:
        rec::out(R, "(/,5X,'  ROTATION Y     = ',$)");
        put_real(R, 13, 5, param(7));
        break;
      case 6:
        rec::out(R, "(/,5X,'  ROTATION Z     = ',$)");
        put_real(R, 13, 5, param(8));
        break;
      default:
        break;
    }
    end_line(R);
    rec::out(R, "(5X,'  TOLERANCE (%)  = ',$)");
    put_real(R, 12, 4, param(9));
    end_line(R);
    rec::out(R, "(5X,'  ITERATIONS     = ',$)");
    put_int(R, 5, truncate_to_int(param(10)));
    end_line(R);
  }
  // The same param(1) test chooses whether the remaining m rows are headed as load levels or as
  // displacement levels.
  if (param(1) == 0.0) {
    rec::out(R, "(/,5X,'* FOUNDATION STIFFNESS LOAD LEVELS *',/)");
    rec::out(R, "(5X,'  NL       LOAD LEVEL')");
  } else {
    rec::out(R, "(/,5X,'* FOUNDATION STIFFNESS DISPLACEMENT LEVELS *',/)");
    rec::out(R, "(5X,'  NL       DISP. LEVEL')");
  }
  print_level_rows(c, m);
}

void print_case(int c) {
  // Items print in this order: names, type and scale, then loads, then stiffness data, then
  // controls.
  rec::out(R, "(/,/,5X,'LOAD CASE    : ',I5,/,5X,'CASE NAME    : ',A80)", c, case_names(c));
  Text<32> type_name;
  load_type_name(load_case_table(CASE_LOAD_TYPE, c), type_name);
  rec::out(R, "(5X,'LOAD TYPE    : ',A32)", type_name);
  rec::out(R, "(5X,'SCALE FACTOR : ',$)");
  put_real(R, 12, 4, case_reals(CASE_SCALE, c));
  end_line(R);
  if (load_case_table(CASE_NOT_ANALYSED, c) == 1)
    rec::out(R, "(5X,'NOTE: LOAD CASE WILL NOT BE ANALYZED')");
  if (load_case_table(CASE_NCONC, c) > 0) print_conc_loads(c);
  if (load_case_table(CASE_NDIST, c) > 0) print_dist_loads(c);
  const int option = load_case_table(CASE_STIFF_OPTION, c);
  // stiff_option is set for every case, zero included, so after the echo it holds the option of
  // the last case.
  stiff_option = option;
  if (option > 0) print_stiffness(c, option);
  print_controls(case_controls(c), StepLine::with_blank);
}

void print_combination(int k) {
  rec::out(R, "(/,5X,'LOAD COMB. : ',I5,/,5X,'COMB. NAME : ',A80)", k, comb_names(k));
  if (load_comb_table(COMB_NOT_ANALYSED, k) == 1)
    rec::out(R, "(5X,'NOTE: LOAD COMB. WILL NOT BE ANALYZED')");
  rec::out(R, "(5X,'BENDING RF : ',1P,G12.5,/,5X,'SHEAR RF   : ',1P,G12.5,/)",
           comb_reals(COMB_BENDING_RF, k), comb_reals(COMB_SHEAR_RF, k));
  const int members = load_comb_table(COMB_NMEMBERS, k);
  if (members > 0) {
    rec::out(R, "(5X,'  NL     LOAD NUMBER         LOAD NAME','                  LOAD FACTOR')");
    for (int l = 1; l <= members; ++l) {
      // Each member entry is a load-case number, used here to look up that case's name.
      const int c = comb_members(l, k);
      rec::out(R, "(5X,I4,I10,10X,A26,5X,$)", l, c, case_names(c));
      put_real(R, 12, 5, comb_factors(l, k));
      end_line(R);
    }
  }
  print_controls(comb_controls(k), StepLine::without_blank);
}

void print_dist_load_sets() {
  const ReportUnits& u = report_units;
  rec::out(R, "(/,/,/,5X,'** SETS OF DISTRIBUTED LOAD **',/)");
  rec::out(R, "(/,5X,'NUMBER OF SETS :',I5)", dist_set_count);
  for (int s = 1; s <= dist_set_count; ++s) {
    rec::out(R, "(/,5X,'DIST. LOAD SET : ',I5)", s);
    const int points = dist_set_points(s);
    // A set with no points prints only its number line.
    if (points <= 0) continue;
    rec::out(R, "(5X,'  NL           DEPTH         LOAD ')");
    rec::out(R, "(5X,15X,'(',A2,')',10X,'(',A3,')')", u.unit_len2, u.unit_force3);
    for (int k = 1; k <= points; ++k) {
      put_blanks(R, 5);
      put_int(R, 4, k);
      put_blanks(R, 4);
      put_real(R, 12, 4, dist_set_depth(k, s));
      put_blanks(R, 2);
      put_real(R, 12, 4, dist_set_load(k, s));
      end_line(R);
    }
  }
}

}  // namespace

void echo_table_c(int& status) {
  rec::out(R, "(/,/,/,5X,'* TABLE C *  LOAD AND CONTROL PARAMETERS')");
  // With no load cases the headings are skipped and the loop does not run.
  if (nlc > 0) {
    rec::out(R, "(/,/,5X,'** LOAD CASES **',/)");
    rec::out(R, "(/,5X,'NUMBER OF LOAD CASES :',I5)", nlc);
  }
  for (int c = 1; c <= nlc; ++c) {
    // Each case is checked just before it is printed. A fault returns at once, leaving earlier
    // cases printed and nothing after them: no later case, no envelopes, combinations or sets.
    if (!echo::check_load_case(c, status)) return;
    print_case(c);
  }
  if (case_env_switch > 0) {
    rec::out(R, "(/,/,5X,'** LOAD CASES ENVELOPES **',/)");
    print_option_lines(case_env_print_option, case_env_print_step, StepLine::with_blank);
  }
  if (ncomb > 0) {
    rec::out(R, "(/,/,/,5X,'** LOAD COMBINATIONS **',/)");
    rec::out(R, "(/,5X,'NUMBER OF LOAD COMB. :',I5)", ncomb);
  }
  // Combinations are printed without a check in this function.
  for (int k = 1; k <= ncomb; ++k) print_combination(k);
  if (comb_env_switch > 0) {
    rec::out(R, "(/,/,5X,'** LOAD COMBINATION ENVELOPES **',/)");
    print_option_lines(comb_env_print_option, comb_env_print_step, StepLine::with_blank);
  }
  if (dist_set_count > 0) print_dist_load_sets();
}

}  // namespace orven
