// TABLES D and E of the input echo, and the working pile-group, pile-property
// and section tables built from the input.

#include <cmath>

#include "run/echo/echo_checks.h"
#include "run/echo/echo_phases.h"
#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/input_control.h"
#include "core/tables/labels.h"
#include "core/tables/pile_input.h"
#include "core/tables/piles.h"
#include "core/tables/run_state.h"
#include "core/tables/soil_input.h"

namespace orven {
namespace {

constexpr int R = REPORT_FILE;

// The connection text last written in each column of TABLE D; a code other
// than 1, 2 or 3 repeats it (blanks before any row of the run had a known
// code).
Text<3> g_last_connection[2] = {Text<3>(), Text<3>()};

// Column is 1 for the first connection column and 2 for the second. The result refers to the
// stored text of that column, so the next call for the same column changes what it shows; callers
// print it at once. For example, codes 2 then 7 in the same column print FIX twice.
const Text<3>& connection_text(int code, int column) {
  Text<3>& last = g_last_connection[column - 1];
  if (code == 1) last.set("PIN");
  if (code == 2) last.set("FIX");
  if (code == 3) last.set("RES");
  return last;
}

// The value goes into shared_consts rather than a local constant. spatial_geometry reads
// shared_consts.pi without calling this, so in a spatial run it relies on add_cap_element having
// set it first.
void set_pi() { shared_consts.pi = 2.0 * std::asin(1.0); }

// D3: the groups of the input into the working tables; returns the
// smallest head coordinate X (0.0 without groups).
double copy_groups() {
  // The counts of the two input forms are kept apart; npiles takes the one that matches the
  // analysis type and bounds every group loop in the table D code.
  const bool planar = analysis_type == 2;
  npiles = planar ? group_count_2d : group_count_3d;
  double min_x = 0.0;
  for (int g = 1; g <= npiles; ++g) {
    PileGroup& p = pile_table(g);
    if (planar) {
      const GroupInput2D& in = group_input_2d(g);
      // The planar input gives a pile count per group, held as a real. A spatial row is always one
      // pile.
      p.no_of_pile = static_cast<double>(in.no_of_pile);
      // The planar vertical coordinate is stored in cor_x, as in a spatial row, so the smallest-X
      // scan and the cap element need no planar branch.
      p.cor_x = in.vert;
      p.cor_y = in.hor;
      p.alpha = in.slope;  // degrees; slope gets the radians in D6
      p.spring = in.spring;
      p.fact_axial_load = in.fact_axial_load;
      p.ground = in.ground;
      p.pile_prop = in.pile_prop;
      p.ls_curve = in.ls_curve;
      p.py_curve = in.py_curve;
      p.rfl_set = in.rfl_set;
      // A planar group has one head connection, in column 1 only. Its spacing and its two
      // reduction factors go to tables that the spatial branch does not fill.
      head_fixity(g, 1) = in.connect;
      group_spacing(g) = in.spacing;
      group_rf.pm(g) = in.p_factor;
      group_rf.ym(g) = in.y_factor;
    } else {
      const GroupInput3D& in = group_input_3d(g);
      // vert takes cor_x in a spatial run too, so both forms hold the head coordinate there.
      p.vert = in.cor_x;
      p.no_of_pile = 1.0;
      p.cor_x = in.cor_x;
      p.cor_y = in.cor_y;
      p.cor_z = in.cor_z;
      p.alpha = in.alpha;  // degrees until the rows are printed (D7)
      p.beta = in.beta;
      p.spring = in.sp_y;
      p.sp_z = in.sp_z;
      p.fact_axial_load = in.fact_ax_ld;
      p.ground = in.ground;
      p.pile_prop = in.pile_prop;
      p.ls_curve = in.ls_curve;
      p.py_curve = in.py_curve;
      p.tr_curve = in.tr_curve;
      p.rfl_set = in.rfl_set;
      head_fixity(g, 1) = in.connecty;
      head_fixity(g, 2) = in.connectz;
      // pm and ym take the y-direction factors as well as pmy and ymy. Code that reads pm and ym
      // therefore sees y-direction factors in both kinds of run.
      group_rf.pm(g) = in.p_factor_y;
      group_rf.pmy(g) = in.p_factor_y;
      group_rf.ym(g) = in.y_factor_y;
      group_rf.ymy(g) = in.y_factor_y;
      group_rf.pmz(g) = in.p_factor_z;
      group_rf.ymz(g) = in.y_factor_z;
    }
    // The first group seeds the minimum and only smaller values replace it. For example, cor_x
    // values 2.0, -1.5 and 0.5 give -1.5. With no groups the loop never runs and 0.0 is returned.
    if (g == 1 || p.cor_x < min_x) min_x = p.cor_x;
  }
  return min_x;
}

// D4: the embedded cap as the short pile of row npiles + 1.
void add_cap_element(double min_x) {
  // The cap head sits one cap thickness below the smallest head X. For example, min_x 0.0 with
  // thickness 1.5 gives h = -1.5; cap_pile_geometry keeps both values for later use.
  const double h = min_x - cap_thickness;
  cap_pile_geometry.head_x = h;
  cap_pile_geometry.thickness = cap_thickness;
  // The cap occupies the row just past the last group, so pile_table needs room for npiles + 1
  // rows.
  PileGroup& cap = pile_table(npiles + 1);
  cap.vert = h;
  cap.cor_x = h;
  cap.no_of_pile = 1.0;
  cap.cor_y = 0.0;
  cap.alpha = 0.0;
  // The cap names no property and no user curves of its own. Its row is a
  // group row of an earlier run with more groups, whose numbers must not
  // carry over: they take the values of a fresh load.
  cap.pile_prop = 0;
  cap.py_curve = 0;
  cap.ls_curve = 0;
  cap.tr_curve = 0;
  cap.rfl_set = 0;
  // The top of the first soil layer of this run, as the soil echo takes it.
  cap.ground = soil_layer_input(1).top - h;
  // Only a spatial cap gets its z coordinate and angles here. These are already in radians, so
  // they must stay out of spatial_geometry's conversion, which only runs over rows 1 to npiles.
  // The call to set_pi also serves spatial_geometry, which runs after this.
  if (analysis_type == 3) {
    set_pi();
    const double pi = shared_consts.pi;
    cap.cor_z = 0.0;
    cap.gamma = 0.0;
    cap.beta = pi * 90.0 / 180.0;
    cap.alpha = pi * 0.0 / 180.0;
  }
}

void print_group_rows() {
  // The extra factor column must match the heading that echo_table_d chose from the same switch,
  // or the columns of TABLE D fall out of line.
  const bool factor_column = axial_factor_switch != 0;
  for (int g = 1; g <= npiles; ++g) {
    const PileGroup& p = pile_table(g);
    if (analysis_type == 2) {
      const Text<3>& connect = connection_text(head_fixity(g, 1), 1);
      // The stored real pile count is cut to an integer for the I5 field.
      const int no_of_pile = truncate_to_int(p.no_of_pile);
      if (!factor_column)
        rec::out(R, "(5X,I5,7X,A3,5X,I5,8X,I5,7X,I5,8X,I5,8X,I5)", g, connect, no_of_pile,
                 p.pile_prop, p.py_curve, p.ls_curve, p.rfl_set);
      else
        rec::out(R, "(5X,I5,7X,A3,5X,I5,8X,I5,7X,I5,8X,I5,8X,I5,6X,F10.4)", g, connect,
                 no_of_pile, p.pile_prop, p.py_curve, p.ls_curve, p.rfl_set, p.fact_axial_load);
    } else {
      // Each direction has its own last-text slot, so an unknown code in the z column repeats the
      // last z text, not the y text.
      const Text<3>& connect_y = connection_text(head_fixity(g, 1), 1);
      const Text<3>& connect_z = connection_text(head_fixity(g, 2), 2);
      if (!factor_column)
        rec::out(R,
                 "(3X,I5,3X,4X,A3,4X,4X,A3,4X,1X,I5,5X,1X,I5,5X,1X,I5,5X,1X,I5,5X,1X,I5)", g,
                 connect_y, connect_z, p.pile_prop, p.py_curve, p.ls_curve, p.tr_curve,
                 p.rfl_set);
      else
        rec::out(R,
                 "(3X,I5,3X,4X,A3,4X,4X,A3,4X,1X,I5,5X,1X,I5,5X,1X,I5,5X,1X,I5,5X,1X,I5,5X,1X,"
                 "F10.4)",
                 g, connect_y, connect_z, p.pile_prop, p.py_curve, p.ls_curve, p.tr_curve,
                 p.rfl_set, p.fact_axial_load);
    }
  }
}

// D6: the planar geometry; the batter angle becomes radians.
void planar_geometry() {
  const ReportUnits& u = report_units;
  rec::out(R,
           "(/,7X,'GROUP',10X,'VERT,',A2,7X,'HOR,',A2,4X,'SLOPE,',A2,A1,A2,3X,'GROUND,',A2,2X,"
           "'SPRING,',A3,A1,A2)",
           u.unit_len2, u.unit_len2, u.unit_len2, u.unit_slash, u.unit_len2, u.unit_len2,
           u.unit_force3, u.unit_minus, u.unit_len2);
  // vert, hor and slope are filled from cor_x, cor_y and alpha. This copy runs even when there are
  // no groups, and slope still holds degrees at this point.
  for (int g = 1; g <= npiles; ++g) {
    PileGroup& p = pile_table(g);
    p.vert = p.cor_x;
    p.hor = p.cor_y;
    p.slope = p.alpha;
  }
  // With no groups only the heading is written, and pi is not set.
  if (npiles < 1) return;
  set_pi();
  const double pi = shared_consts.pi;
  for (int g = 1; g <= npiles; ++g) {
    PileGroup& p = pile_table(g);
    // The degree-to-radian step is done once, here. For example, an input slope of 45 becomes
    // 0.7854 and prints as tan = 1.00000. Running this again would convert the value a second
    // time.
    p.slope = p.slope * pi / 180.0;
    put_blanks(R, 5);
    put_int(R, 5, g);
    put_blanks(R, 8);
    // The printed SLOPE is horizontal over vertical, as its unit says.
    for (double v : {p.vert, p.hor, std::tan(p.slope), p.ground, p.spring}) put_real(R, 13, 5, v);
    end_line(R);
  }
}

// D7: the spatial geometry, printed in degrees, then kept in radians.
void spatial_geometry() {
  const ReportUnits& u = report_units;
  rec::out(R,
           "(/,5X,'GROUP',1X,2X,'CorX,',A2,4X,'CorY,',A2,4X,'CorZ,',A2,1X,' ALPHA,',A3,1X,'  "
           "BETA,',A3,2X,'GROUND,',A2,1X,'SPy,',A3,A1,A2,1X,'SPz,',A3,A1,A2)",
           u.unit_len2, u.unit_len2, u.unit_len2, u.unit_deg, u.unit_deg, u.unit_len2,
           u.unit_force3, u.unit_minus, u.unit_len2, u.unit_force3, u.unit_minus, u.unit_len2);
  for (int g = 1; g <= npiles; ++g) {
    const PileGroup& p = pile_table(g);
    put_blanks(R, 4);
    put_int(R, 4, g);
    put_blanks(R, 1);
    // Alpha and beta still hold the input degrees at this point, matching the unit_deg headings.
    for (double v : {p.cor_x, p.cor_y, p.cor_z, p.alpha, p.beta, p.ground, p.spring, p.sp_z}) {
      put_blanks(R, 1);
      put_real(R, 10, 3, v);
    }
    end_line(R);
  }
  // pi comes from the set_pi call in add_cap_element, which echo_table_d makes before this in a
  // spatial run. As an example, 90 degrees becomes 1.5708 radians.
  const double pi = shared_consts.pi;
  for (int g = 1; g <= npiles; ++g) {
    PileGroup& p = pile_table(g);
    p.gamma = 0.0;
    p.alpha = p.alpha * pi / 180.0;
    p.beta = p.beta * pi / 180.0;
  }
}

// E1: properties and sections into the working tables.
void copy_properties() {
  // The input holds sections as (section, property), while the working tables use (property,
  // section). Only the first nsect sections of each property are copied.
  nprop = property_count;
  for (int t = 1; t <= nprop; ++t) {
    const PropertyInput& in = property_input(t);
    PileType& p = pile_types(t);
    p.length = in.length;
    p.reserved = in.zero_real;
    p.increments = in.inc;
    p.nsect = in.nsect;
    p.pile_type = in.pile_type;
    for (int s = 1; s <= in.nsect; ++s) {
      const PropertySection& x = property_sections(s, t);
      section_table(t, s).from = x.from;
      section_table(t, s).to = x.to;
      // The section's nonlinear-rigidity sets, its cross-section number and its modulus are kept
      // together. fill_section_properties later reads the cross-section number from here.
      section_eiset(t, s) = {x.set_nlei_y, x.set_nlei_z, x.cross_sect, x.e};
    }
  }
  // This is the smallest increment count over all properties, seeded from property 1. For example,
  // increments of 20, 15 and 30 give 15.
  type1_increments = pile_types(1).increments;
  for (int t = 1; t <= nprop; ++t)
    if (pile_types(t).increments < type1_increments) type1_increments = pile_types(t).increments;
}

void print_properties() {
  rec::out(R,
           "(/,/,/,5X,'* TABLE E *   PILE GEOMETRY AND PROPERTIES ',/,5X,'              PILE "
           "TYPE = 1 - DRIVEN PILE',/,5X,'                        = 2 - DRILLED SHAFT')");
  rec::out(R, "(/,7X,'PROP  ',' SECTS ','  INC  ','   PILE TYPE',6X,'LENGTH,',A3,4X)",
           report_units.unit_len3);
  for (int t = 1; t <= nprop; ++t) {
    const PileType& p = pile_types(t);
    put_blanks(R, 5);
    put_int(R, 5, t);
    put_int(R, 7, p.nsect);
    put_int(R, 8, p.increments);
    put_int(R, 11, p.pile_type);
    put_blanks(R, 3);
    put_real(R, 16, 4, p.length);
    end_line(R);
  }
}

void print_sections() {
  const ReportUnits& u = report_units;
  // Moment-curvature set columns appear only with nonlinear_ei_switch equal to 1. The three
  // headings are: no set column, one set column for a planar run, or y and z set columns for a
  // spatial run.
  const bool mc = nonlinear_ei_switch == 1;
  const bool planar = analysis_type == 2;
  rec::out(R, "(/,5X,'* PILE SECTIONS *')");
  if (!mc)
    rec::out(R,
             "(/,7X,'PROP    ','SECT',6X,'FROM,',A2,9X,'TO,',A2,4X,'CROSS SECT',2X,'    "
             "E,',A3,A1,A2,A2,A1)",
             u.unit_len2, u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power,
             u.unit_exp2);
  else if (planar)
    rec::out(R,
             "(/,7X,'PROP    ','SECT',6X,'FROM,',A2,9X,'TO,',A2,4X,'CROSS SECT',2X,'    "
             "E,',A3,A1,A2,A2,A1,4X,'SET_NLEI')",
             u.unit_len2, u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power,
             u.unit_exp2);
  else
    rec::out(R,
             "(/,7X,'PROP    ','SECT',6X,'FROM,',A2,9X,'TO,',A2,4X,'CROSS SECT',2X,'    "
             "E,',A3,A1,A2,A2,A1,4X,'SET NLEIy',4X,'SET NLEIz')",
             u.unit_len2, u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power,
             u.unit_exp2);
  for (int t = 1; t <= nprop; ++t) {
    for (int s = 1; s <= pile_types(t).nsect; ++s) {
      const Section& x = section_table(t, s);
      const SectionEiSet& e = section_eiset(t, s);
      put_blanks(R, 5);
      put_int(R, 5, t);
      put_int(R, 8, s);
      put_blanks(R, 1);
      put_real(R, 14, 5, x.from);
      put_real(R, 15, 5, x.to);
      put_int(R, 8, e.cross_sect);
      put_blanks(R, 6);
      put_real(R, 15, 5, e.e);
      // These set columns follow the same switch and analysis type that chose the heading above.
      if (mc) {
        put_int(R, 12, e.set_nlei_y);
        if (!planar) put_int(R, 12, e.set_nlei_z);
      }
      end_line(R);
    }
  }
}

// One value line of a cross section: its label (a layout ending in $),
// the top value and, when tapered, the bottom value, then the length unit.
void value_line(const char* label, const CrossSectionInput& x, int v, bool tapered) {
  const Text<2>& len2 = report_units.unit_len2;
  rec::out(R, label);
  put_real(R, 13, 5, x.values(v));
  if (tapered) {
    put_blanks(R, 1);
    put_text2(R, len2.view());
    put_blanks(R, 7);
    put_real(R, 13, 5, x.values(v + XS_BOTTOM));
  }
  rec::out(R, "(' ',A2)", len2);
}

void print_cross_sections() {
  const ReportUnits& u = report_units;
  rec::out(R, "(/,5X,'* PILE CROSS SECTIONS *')");
  for (int c = 1; c <= cross_section_count; ++c) {
    const CrossSectionInput& x = section_input(c);
    rec::out(R, "(/,5X,' CROSS SECTION       : ',I5,/,5X,' SECTION NAME        : ',A32)", c,
             x.name);
    const int shape = x.shape_type;
    // Any shape code other than 0 to 3 is labelled H SECTION. It also falls into the last value
    // branch below, which prints the flange and web thicknesses, as shape 3 does.
    if (shape == 0)
      rec::out(R, "(5X,' CROSS SECTION TYPE  :',' GENERAL SECTION  ')");
    else if (shape == 1)
      rec::out(R, "(5X,' CROSS SECTION TYPE  :',' CIRCULAR PIPE    ')");
    else if (shape == 2)
      rec::out(R, "(5X,' CROSS SECTION TYPE  :',' RECTANGULAR PIPE ')");
    else if (shape == 3)
      rec::out(R, "(5X,' CROSS SECTION TYPE  :',' I SECTION        ')");
    else
      rec::out(R, "(5X,' CROSS SECTION TYPE  :',' H SECTION        ')");
    const bool tapered = x.taper != 0;
    if (tapered)
      rec::out(R, "(5X,' TAPERED SECTION       ','         TOP                  BOTTOM')");

    if (shape == 0) {
      value_line("(5X,' EQUIVALENT DIAMETER : ',$)", x, XS_DIAM, tapered);
    } else if (shape == 1) {
      value_line("(5X,' EXTERNAL DIAMETER   : ',$)", x, XS_DIAM, tapered);
      value_line("(5X,' INTERNAL DIAMETER   : ',$)", x, XS_INTERNAL_DIAM, tapered);
    } else if (shape == 2) {
      value_line("(5X,' EQUIVALENT DIAMETER : ',$)", x, XS_DIAM, tapered);
      value_line("(5X,' EXTERNAL WIDTH      : ',$)", x, XS_EXTERNAL_WIDTH, tapered);
      value_line("(5X,' EXTERNAL DEPTH      : ',$)", x, XS_EXTERNAL_DEPTH, tapered);
      value_line("(5X,' INTERNAL WIDTH      : ',$)", x, XS_INTERNAL_WIDTH, tapered);
      value_line("(5X,' INTERNAL DEPTH      : ',$)", x, XS_INTERNAL_DEPTH, tapered);
    } else {
      value_line("(5X,' EQUIVALENT DIAMETER : ',$)", x, XS_DIAM, tapered);
      value_line("(5X,' EXTERNAL WIDTH      : ',$)", x, XS_EXTERNAL_WIDTH, tapered);
      value_line("(5X,' EXTERNAL DEPTH      : ',$)", x, XS_EXTERNAL_DEPTH, tapered);
      value_line("(5X,' FLANGE THICKNESS    : ',$)", x, XS_FLANGE_THICKNESS, tapered);
      value_line("(5X,' WEB THICKNESS       : ',$)", x, XS_WEB_THICKNESS, tapered);
    }

    // The shear modulus line appears only outside a planar run and only for sections that are not
    // general.
    if (analysis_type != 2 && shape != 0) {
      rec::out(R, "(5X,' SHEAR MODULUS       : ',$)");
      put_real(R, 13, 5, x.values(XS_SHEAR_MODULUS));
      if (tapered) {
        put_blanks(R, 1);
        put_text3(R, u.unit_force3.view());
        put_text1(R, u.unit_slash.view());
        put_text2(R, u.unit_len2.view());
        put_text2(R, u.unit_power.view());
        put_text1(R, u.unit_exp2.view());
        put_real(R, 13, 5, x.values(XS_SHEAR_MODULUS + XS_BOTTOM));
      }
      rec::out(R, "(' ',A3,A1,A2,A2,A1)", u.unit_force3, u.unit_slash, u.unit_len2,
               u.unit_power, u.unit_exp2);
    }
  }
}

void print_cross_section_properties() {
  const ReportUnits& u = report_units;
  rec::out(R, "(/,5X,'* PILE CROSS SECTIONS PROPERTIES *')");
  // In a planar run the top row shows value slots 1, 10, 11, 15 and 16 (diameter, area, I, Mn and
  // Vn, as fill_section_properties reads them). The bottom slots are each 18 higher.
  if (analysis_type == 2) {
    rec::out(R,
             "(/,5X,'  SECT',11X,'DIAM,',A2,5X,'AREA,',A2,A2,A1,4X,'  I,',A2,A2,A1,4X,' "
             "Mn,',A3,A1,A2,5X,' Vn,',A3)",
             u.unit_len2, u.unit_len2, u.unit_power, u.unit_exp2, u.unit_len2, u.unit_power,
             u.unit_exp4, u.unit_force3, u.unit_minus, u.unit_len2, u.unit_force3);
    for (int c = 1; c <= cross_section_count; ++c) {
      const CrossSectionInput& x = section_input(c);
      put_blanks(R, 5);
      put_int(R, 5, c);
      put_blanks(R, 1);
      // Five blanks take the width of the ' TOP ' marker, so untapered rows keep the same columns
      // as tapered ones.
      if (x.taper == 0) {
        put_blanks(R, 5);
      } else {
        put_blanks(R, 1);
        put_text3(R, "TOP");
        put_blanks(R, 1);
      }
      for (int v : {1, 10, 11, 15, 16}) put_real(R, 14, 5, x.values(v));
      end_line(R);
      if (x.taper > 0) {
        put_blanks(R, 11);
        put_blanks(R, 1);
        put_text3(R, "BOT");
        put_blanks(R, 1);
        for (int v : {19, 28, 29, 33, 34}) put_real(R, 14, 5, x.values(v));
        end_line(R);
      }
    }
    return;
  }
  rec::out(R,
           "(/,2X,'  SECT',9X,'DIAM,',A2,3X,'AREA,',A2,A2,A1,2X,' Iz,',A2,A2,A1,3X,' "
           "Iy,',A2,A2,A1,2X,' GJ,',A3,A1,A2,A2,A1,2X,' Mn,',A3,A1,A2,3X,' Vn,',A3)",
           u.unit_len2, u.unit_len2, u.unit_power, u.unit_exp2, u.unit_len2, u.unit_power,
           u.unit_exp4, u.unit_len2, u.unit_power, u.unit_exp4, u.unit_force3, u.unit_minus,
           u.unit_len2, u.unit_power, u.unit_exp2, u.unit_force3, u.unit_minus, u.unit_len2,
           u.unit_force3);
  for (int c = 1; c <= cross_section_count; ++c) {
    const CrossSectionInput& x = section_input(c);
    put_blanks(R, 2);
    put_int(R, 5, c);
    put_blanks(R, 1);
    if (x.taper == 0) {
      put_blanks(R, 4);
    } else {
      put_blanks(R, 1);
      put_text3(R, "TOP");
    }
    // A spatial row adds Iy (slot 12) after Iz. GJ, Mn and Vn (slots 14 to 16) follow a blank;
    // slot 13 is not printed.
    for (int v : {1, 10, 11, 12}) put_real(R, 12, 4, x.values(v));
    put_blanks(R, 1);
    for (int v : {14, 15, 16}) put_real(R, 12, 4, x.values(v));
    end_line(R);
    if (x.taper > 0) {
      put_blanks(R, 8);
      put_blanks(R, 1);
      put_text3(R, "BOT");
      for (int v : {19, 28, 29, 30}) put_real(R, 12, 4, x.values(v));
      put_blanks(R, 1);
      for (int v : {32, 33, 34}) put_real(R, 12, 4, x.values(v));
      end_line(R);
    }
  }
}

// A moment of inertia left at zero is that of a solid circle of the end's
// diameter (0.0491 is pi / 64).
double inertia_or_default(double inertia, double diam) {
  // The 1.0E-10 threshold treats a zero or negative inertia as left unset. For example, a diameter
  // of 0.5 gives 0.0491 × 0.0625 ≈ 0.003069.
  if (inertia < sp(1.0E-10f)) return sp(0.0491f) * ((diam * diam) * (diam * diam));
  return inertia;
}

// E6: section properties from the cross sections.
void fill_section_properties() {
  // e.cross_sect indexes section_input directly; check_section_cross_sections, called before this
  // in echo_table_e, is what keeps it within the cross sections of the run.
  for (int t = 1; t <= nprop; ++t) {
    for (int s = 1; s <= pile_types(t).nsect; ++s) {
      Section& x = section_table(t, s);
      const SectionEiSet& e = section_eiset(t, s);
      const CrossSectionInput& c = section_input(e.cross_sect);
      x.diam_top = c.values(1);
      x.area_top = c.values(10);
      x.iz_top = c.values(11);
      x.iy_top = c.values(12);
      x.gj_top = c.values(14);
      x.mn_top = c.values(15);
      x.vn_top = c.values(16);
      x.diam_bot = c.values(19);
      x.area_bot = c.values(28);
      x.iz_bot = c.values(29);
      x.iy_bot = c.values(30);
      x.gj_bot = c.values(32);
      x.mn_bot = c.values(33);
      x.vn_bot = c.values(34);
      // Defaults are applied after the copy and before the rigidities, so each EI uses the
      // filled-in inertia. Each axis and each end are handled separately.
      x.iz_top = inertia_or_default(x.iz_top, x.diam_top);
      x.iy_top = inertia_or_default(x.iy_top, x.diam_top);
      x.iz_bot = inertia_or_default(x.iz_bot, x.diam_bot);
      x.iy_bot = inertia_or_default(x.iy_bot, x.diam_bot);
      // Rigidity is the section's modulus times the inertia; for example, E = 29000 with I = 100
      // gives 2.9E6.
      x.ei_z_top = e.e * x.iz_top;
      x.ei_y_top = e.e * x.iy_top;
      x.ei_z_bot = e.e * x.iz_bot;
      x.ei_y_bot = e.e * x.iy_bot;
    }
  }
}

}  // namespace

void reset_connection_texts() {
  // Both columns return to blank texts, so an unknown code in a following run prints blanks until
  // a known code appears.
  for (Text<3>& t : g_last_connection) t = Text<3>();
}

void echo_table_d(int& status) {
  // A faulty reference ends the phase before anything of TABLE D is written or any working group
  // row is filled.
  if (!echo::check_group_properties(status)) return;
  rec::out(R, "(/,/,/,5X,'* TABLE D *   ARRANGEMENT OF PILE GROUPS')");
  const bool planar = analysis_type == 2;
  // The heading chosen here must match the row layout that print_group_rows takes from the same
  // two conditions.
  if (planar && axial_factor_switch == 0)
    rec::out(R,
             "(/,7X,'GROUP   CONNECT   NO OF PILE   PILE PROP ','   P-Y CURVE    L-S CURVE    "
             "R-F-L SET')");
  else if (planar)
    rec::out(R,
             "(/,7X,'GROUP   CONNECT   NO OF PILE   PILE PROP ','   P-Y CURVE    L-S CURVE    "
             "R-F-L SET   ','FACT. AXIAL LOAD')");
  else if (axial_factor_switch == 0)
    rec::out(R,
             "(/,3X,'  GROUP  CONNECTY   CONNECTZ   PILE PROP ',' P-Y CURVE  L-S CURVE  T-R "
             "CURVE  R-F-L SET ')");
  else
    rec::out(R,
             "(/,3X,'  GROUP  CONNECTY   CONNECTZ   PILE PROP ',' P-Y CURVE  L-S CURVE  T-R "
             "CURVE  R-F-L SET ',' FACT.AX.LD')");
  // The order matters. The copy gives min_x for the cap, and rows are printed from the copied
  // tables. The geometry comes last because it converts angles, and in a spatial run it relies on
  // add_cap_element having set pi.
  const double min_x = copy_groups();
  add_cap_element(min_x);
  print_group_rows();
  if (planar)
    planar_geometry();
  else
    spatial_geometry();
}

void echo_table_e(int& status) {
  // fill_section_properties comes last because it reads the section rows and rigidity sets that
  // copy_properties has just filled.
  if (!echo::check_section_cross_sections(status)) return;
  copy_properties();
  print_properties();
  print_sections();
  print_cross_sections();
  print_cross_section_properties();
  fill_section_properties();
}

}  // namespace orven
