// The bundled examples read into the input tables: entries checked by hand
// against the files, the run-log echo, CRLF records and the curve data file.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/status_codes.h"
#include "core/tables/input_control.h"
#include "core/tables/load_cases.h"
#include "core/tables/pile_input.h"
#include "core/tables/run_state.h"
#include "core/tables/soil_input.h"
#include "core/tables/tables.h"  // the input and working tables together
#include "core/tables/user_curves_input.h"
#include "tests/run/input/input_test_support.h"

namespace orven {
namespace {

using namespace testing_input;

// Reads the two bundled example decks through InputHarness and checks, entry by entry, the global
// input tables they fill and the run-log echo of their header records. The helpers build the
// expected side from the deck text itself: title_text joins the stored title words, padded sets a
// string to a column width, and expected_echo rebuilds the log the reader should write. A CRLF
// copy of one deck must give the same tables and the same echo. A last test writes one value to
// the curve data file in both record forms and checks the bytes on disk.
std::string title_text() {
  std::string s;
  for (const auto& w : run_title) s += std::string(w.view());
  return s;
}

// Resizes to exactly n columns: a shorter string is filled with blanks and a longer one is cut, so
// an 85-character title compares as its first 80.
std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// The run-log echo of a file: the title block, then one READING line per
// header record, headers being the lines that start with "* SECTION".
std::string expected_echo(const std::string& text) {
  std::istringstream in(text);
  std::string line, title, out;
  // The first line is taken as the title and is never tested as a header, so a title that itself
  // starts with "* SECTION" adds no READING line.
  std::getline(in, title);
  // The title block is a newline, 12 blanks, the title in 80 columns and three newlines; the TITLE
  // AND VERSION line is expected for every deck, whatever it holds.
  out = "\n" + std::string(12, ' ') + padded(title, 80) + "\n\n\n";
  out += "     READING * TITLE AND VERSION\n";
  // rfind with position 0 can only match at the start, so this is a starts-with test; a header "*
  // SECTION 3" becomes five blanks, READING, one blank and the header padded to 80 columns.
  while (std::getline(in, line))
    if (line.rfind("* SECTION", 0) == 0) out += "     READING " + padded(line, 80) + "\n";
  return out;
}

// Reads the spatial example (analysis type 3) and checks chosen entries of each section against
// the values written in the file; a failed read prints the run log.
TEST(InputExamples, SpatialGroupFillsTheTables) {
  InputHarness h;
  const std::string text = example("spatial-group.dat");
  ASSERT_EQ(h.read(text), STATUS_OK) << h.run_log();

  // The stored title is the words of run_title joined, so it holds the deck's first line padded to
  // 80 columns.
  EXPECT_EQ(title_text(), padded("Four-pile group under an embedded rigid cap, SI units", 80));
  // The whole log must equal the rebuilt echo, so on this good read the reader writes nothing to
  // the log beyond the title block and the READING lines.
  EXPECT_EQ(h.run_log(), expected_echo(text));
  // Section 1 and the words set after it.
  EXPECT_EQ(units_code, 2);
  EXPECT_EQ(analysis_type, 3);
  EXPECT_EQ(cap_passive_option, 1);
  EXPECT_EQ(cap_model, 0);
  EXPECT_EQ(user_py_flag, 0);
  EXPECT_EQ(user_tr_switch, 1);
  EXPECT_EQ(rf_mode, 1);
  EXPECT_EQ(nonlinear_ei_switch, 1);
  EXPECT_EQ(kpyop, 1);
  EXPECT_EQ(curve_export_switch, 1);
  EXPECT_EQ(unformatted_export_switch, 0);
  EXPECT_EQ(defined_soil_move_y, 1.0);
  EXPECT_EQ(defined_soil_move_z, 1.0);
  EXPECT_EQ(tz_export_points, 19);
  EXPECT_EQ(stiff_option, 1);
  // With curve export switch 1 the curve data file is open once reading ends.
  EXPECT_TRUE(rec::is_open(CURVE_EXPORT_FILE));
  // Section 2.
  EXPECT_EQ(cap_length, 3.0);
  EXPECT_EQ(cap_thickness, 1.0);
  EXPECT_EQ(cap_side_model, 0);  // set although record 2b is absent
  // Section 3.
  EXPECT_EQ(nlc, 2);
  EXPECT_EQ(case_env_switch, 1);
  EXPECT_EQ(case_env_print_option, 2);
  EXPECT_EQ(envelope_columns(25, ENV_CASE_LIST), 1);
  EXPECT_EQ(load_case_table(CASE_STATIC, 1), 1);
  EXPECT_EQ(load_case_table(CASE_MAXITER_PILE, 1), 100);
  EXPECT_EQ(load_case_table(CASE_LOAD_TYPE, 2), 4);
  EXPECT_EQ(load_case_table(CASE_CYCLES, 2), 100);
  EXPECT_EQ(load_case_table(CASE_ALT_TOL, 2), 1);
  EXPECT_EQ(load_case_table(CASE_OUTPUT_COLUMNS + 24, 2), 1);
  EXPECT_EQ(load_case_table(CASE_NCONC, 2), 2);
  EXPECT_EQ(load_case_table(CASE_NDIST, 2), 0);
  EXPECT_EQ(case_reals(CASE_TOL_CAP, 1), 1.0E-5);
  EXPECT_EQ(case_reals(CASE_DTMIN, 2), 0.01);
  EXPECT_EQ(case_reals(CASE_SCALE, 2), 1.0);
  EXPECT_EQ(case_reals(CASE_ALT_TOL_ROT, 2), 1.0E-6);
  // Names are held as fixed-width text, so trimmed() drops the padding before the compare.
  EXPECT_EQ(case_names(2).trimmed(), "Wind, cyclic");
  EXPECT_EQ(case_conc_loads(CONC_VERT_X, 1, 1), 2400.0);
  EXPECT_EQ(case_conc_loads(CONC_HOR_Y, 1, 1), 200.0);
  EXPECT_EQ(case_conc_loads(CONC_HOR_Z, 2, 2), 150.0);
  EXPECT_EQ(case_conc_loads(CONC_COORD_X, 2, 2), -2.0);
  // Section 4.
  EXPECT_EQ(ncomb, 1);
  EXPECT_EQ(comb_env_switch, 1);
  EXPECT_EQ(comb_names(1).trimmed(), "1.2 dead and live plus wind");
  EXPECT_EQ(load_comb_table(COMB_NMEMBERS, 1), 2);
  EXPECT_EQ(load_comb_table(COMB_PRINT_OPTION, 1), 2);
  EXPECT_EQ(comb_reals(COMB_BENDING_RF, 1), 1.0);
  EXPECT_EQ(comb_members(1, 1), 1);
  EXPECT_EQ(comb_members(2, 1), 2);
  EXPECT_EQ(comb_factors(1, 1), 1.2);
  // Sections 5 to 9.
  EXPECT_EQ(dist_set_count, 0);
  EXPECT_EQ(group_count_3d, 4);
  EXPECT_EQ(group_input_3d(1).tr_curve, 1);
  EXPECT_EQ(group_input_3d(3).tr_curve, 0);
  EXPECT_EQ(group_input_3d(2).cor_y, 0.9);
  EXPECT_EQ(group_input_3d(4).cor_z, 0.9);
  EXPECT_EQ(group_input_3d(1).alpha, 180.0);
  EXPECT_EQ(group_input_3d(2).beta, 80.0);
  EXPECT_EQ(group_input_3d(4).beta, 90.0);
  EXPECT_EQ(group_input_3d(4).ground, -0.5);
  EXPECT_EQ(property_count, 1);
  EXPECT_EQ(property_input(1).nsect, 1);
  EXPECT_EQ(property_input(1).inc, 88);
  EXPECT_EQ(property_input(1).length, 22.0);
  EXPECT_EQ(property_sections(1, 1).e, 2.0E8);
  EXPECT_EQ(property_sections(1, 1).set_nlei_z, 1);
  EXPECT_EQ(cross_section_count, 1);
  const CrossSectionInput& x = section_input(1);
  EXPECT_EQ(x.name.trimmed(), "PIPE 600 x 20");
  EXPECT_EQ(x.shape_type, 1);
  EXPECT_EQ(x.taper, 0);
  EXPECT_EQ(x.values(XS_IZ), 0.0015344);
  EXPECT_EQ(x.values(XS_GJ), 245500.0);
  // Not tapered: the bottom values are the top values, the last one 0.0.
  for (int v = 1; v <= XS_BOTTOM; ++v) EXPECT_EQ(x.values(XS_BOTTOM + v), x.values(v)) << v;
  EXPECT_EQ(x.values(XS_VALUE_COUNT), 0.0);
  EXPECT_EQ(soil_layer_count, 2);
  EXPECT_EQ(soil_layer_input(1).soil_code, 1);
  EXPECT_EQ(soil_layer_input(1).top, 0.5);
  EXPECT_EQ(soil_layer_input(1).values(SOIL_E50, 2), 0.01);
  EXPECT_EQ(soil_layer_input(2).values(SOIL_PHI, 2), 35.0);
  EXPECT_EQ(soil_layer_input(2).nvalues, 9);
  // Sections 10, 13, 14, 17.
  EXPECT_EQ(py_request_count, 2);
  EXPECT_EQ(py_requests(1).ndefl, 0);
  EXPECT_EQ(py_requests(2).depth, 8.0);
  EXPECT_EQ(py_requests(2).ndefl, 5);
  EXPECT_EQ(py_requests(2).defl(5), 0.05);
  EXPECT_EQ(user_tr_curve_count, 1);
  EXPECT_EQ(user_tr_point_count(1), 5);
  EXPECT_EQ(user_tr_torque(1, 1), -300.0);
  EXPECT_EQ(user_tr_rotation(5, 1), 0.02);
  EXPECT_EQ(mc_set_count, 1);
  EXPECT_EQ(mc_curve_count(1), 2);
  EXPECT_EQ(mc_axial_load(2, 1), 2000.0);
  EXPECT_EQ(mc_point_count(2, 1), 5);
  EXPECT_EQ(mc_moment(4, 2, 1), 2000.0);
  EXPECT_EQ(mc_curvature(5, 1, 1), 0.04);
  EXPECT_EQ(nsta, 10);
  EXPECT_EQ(export_list1_switch, 1);
  EXPECT_EQ(export_y_count, 5);
  EXPECT_EQ(export_y_values(5), 0.1);
  EXPECT_EQ(soil_move_count, 0);
}

// Reads the planar example (analysis type 2), which turns on user p-y and load-settlement curves,
// depth reduction factors and soil movements, and checks the tables those sections fill.
TEST(InputExamples, PlanarRowFillsTheTables) {
  InputHarness h;
  const std::string text = example("planar-row.dat");
  ASSERT_EQ(h.read(text), STATUS_OK) << h.run_log();

  // This deck's title is not compared on its own; the echo check still covers it through
  // expected_echo.
  EXPECT_EQ(h.run_log(), expected_echo(text));
  EXPECT_EQ(units_code, 1);
  EXPECT_EQ(analysis_type, 2);
  EXPECT_EQ(user_py_flag, 1);
  EXPECT_EQ(user_ls_switch, 1);
  EXPECT_EQ(rf_mode, 3);
  EXPECT_EQ(axial_factor_switch, 1);
  EXPECT_EQ(kpyop, 0);
  EXPECT_EQ(depth_rf_switch, 1);
  EXPECT_EQ(soil_move_switch, 1);
  EXPECT_EQ(defined_soil_move_y, 1.0);
  EXPECT_EQ(defined_soil_move_z, 0.0);
  EXPECT_EQ(cap_width, 72.0);
  EXPECT_EQ(cap_side_model, 0);
  EXPECT_EQ(nlc, 2);
  EXPECT_EQ(load_case_table(CASE_AXIAL_VARIATION, 1), 1);
  EXPECT_EQ(load_case_table(CASE_STIFF_OPTION, 2), 1);
  EXPECT_EQ(load_case_table(CASE_STIFF_PRINT, 2), 1);
  EXPECT_EQ(load_case_table(CASE_OUTPUT_COLUMNS + 2, 1), 0);
  EXPECT_EQ(load_case_table(CASE_OUTPUT_COLUMNS + 4, 1), 1);
  EXPECT_EQ(case_conc_loads(CONC_MOMENT_Z, 1, 2), 1200000.0);
  EXPECT_EQ(load_case_table(CASE_NDIST, 2), 1);
  // dist_load_defs is indexed by item, load and case: case 2 has one distributed load (its NDIST
  // is 1), which runs from pile 1 to pile 3 on set 1 along Y and uses no set along Z.
  EXPECT_EQ(dist_load_defs(DIST_AXIS, 1, 2), 0);
  EXPECT_EQ(dist_load_defs(DIST_INI_PILE, 1, 2), 1);
  EXPECT_EQ(dist_load_defs(DIST_END_PILE, 1, 2), 3);
  EXPECT_EQ(dist_load_defs(DIST_SET_Y, 1, 2), 1);
  EXPECT_EQ(dist_load_defs(DIST_SET_Z, 1, 2), 0);
  EXPECT_EQ(dist_load_factors(DIST_FACTOR_Y, 1, 2), 1.0);
  EXPECT_EQ(load_case_table(CASE_NLEV, 2), 3);
  EXPECT_EQ(stiff_levels(2, 2), 0.75);
  EXPECT_EQ(ncomb, 0);
  EXPECT_EQ(dist_set_count, 1);
  EXPECT_EQ(dist_set_points(1), 3);
  EXPECT_EQ(dist_set_depth(2, 1), 120.0);
  EXPECT_EQ(dist_set_load(3, 1), 0.0);
  EXPECT_EQ(group_count_2d, 3);
  EXPECT_EQ(group_input_2d(1).rfl_set, 1);
  EXPECT_EQ(group_input_2d(2).py_curve, 1);
  EXPECT_EQ(group_input_2d(2).ls_curve, 1);
  EXPECT_EQ(group_input_2d(3).hor, 72.0);
  EXPECT_EQ(group_input_2d(3).slope, 10.0);
  EXPECT_EQ(group_input_2d(1).spacing, 72.0);
  EXPECT_EQ(section_input(1).name.trimmed(), "PIPE 24 IN x 0.5 IN");
  EXPECT_EQ(section_input(1).values(XS_VN), 553650.0);
  EXPECT_EQ(soil_layer_input(1).soil_code, 3);
  EXPECT_EQ(soil_layer_input(2).values(SOIL_K, 1), 90.0);
  EXPECT_EQ(user_py_set_count, 1);
  EXPECT_EQ(user_py_curve_count(1), 3);
  EXPECT_EQ(user_py_depth(2, 1), 300.0);
  EXPECT_EQ(user_py_point_count(3, 1), 5);
  EXPECT_EQ(user_py_p(3, 2, 1), 4500.0);
  EXPECT_EQ(user_py_y(3, 2, 1), 0.5);
  EXPECT_EQ(user_ls_curve_count, 1);
  EXPECT_EQ(user_ls_point_count(1), 5);
  EXPECT_EQ(user_ls_load(1, 1), -300000.0);
  EXPECT_EQ(user_ls_disp(5, 1), 1.0);
  EXPECT_EQ(depth_rf_set_count, 1);
  EXPECT_EQ(depth_rf_point_count(1), 3);
  EXPECT_EQ(depth_rf_p_factor(1, 1), 0.8);
  // Three soil-movement points are read; point 2 holds 0.25 both in soil_move_y and in
  // soil_move_input_y.
  EXPECT_EQ(soil_move_count, 3);
  EXPECT_EQ(soil_move_y(2), 0.25);
  EXPECT_EQ(soil_move_input_depth(3), 240.0);
  EXPECT_EQ(soil_move_input_y(2), 0.25);
  EXPECT_EQ(soil_move_input_z(1), 0.0);
}

// CRLF record ends read exactly as LF ends: no CR in names or echoes.
TEST(InputExamples, CrlfRecordsReadLikeLf) {
  // Each LF gets a CR put before it, so every record of the copy ends in CRLF, the last one
  // included when the file ends in a newline.
  std::string text = example("planar-row.dat"), crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  InputHarness h;
  ASSERT_EQ(h.read(crlf), STATUS_OK) << h.run_log();
  // The expected echo is rebuilt from the LF text, so a CR kept in a header or in the title would
  // break the match.
  EXPECT_EQ(h.run_log(), expected_echo(text));
  EXPECT_EQ(case_names(2).trimmed(), "Lateral spreading, cyclic, with cap stiffness");
  EXPECT_EQ(section_input(1).name.trimmed(), "PIPE 24 IN x 0.5 IN");
  const std::string title = title_text();
  EXPECT_EQ(std::count(title.begin(), title.end(), '\r'), 0);
  // Values from late sections show that the reading went through to the end of the CRLF file.
  EXPECT_EQ(soil_move_input_depth(3), 240.0);
  EXPECT_EQ(user_ls_disp(5, 1), 1.0);
}

// Unit 28 is opened in every run, for formatted records when item 16 is 0
// and for unformatted (framed) records otherwise.
TEST(InputExamples, CurveDataFileOpenedByItem16) {
  // Form 0 and 1 are the two values tried for control item 16; every other item stays as
  // items_with leaves it.
  for (int form : {0, 1}) {
    InputHarness h;
    ASSERT_EQ(h.read(deck(items_with({{16, form}}))), STATUS_OK) << h.run_log();
    ASSERT_TRUE(rec::is_open(CURVE_EXPORT_FILE));
    // The unit is bound to curves.dat in the harness's directory whatever the form.
    EXPECT_EQ(rec::unit_name(CURVE_EXPORT_FILE), h.path("curves.dat"));
    int seven = 7;
    // The write must match the form the unit was opened in: an I3 edit for formatted records, a
    // framed binary record otherwise.
    if (form == 0)
      rec::out(CURVE_EXPORT_FILE, "(I3)", seven);
    else
      rec::out_unformatted(CURVE_EXPORT_FILE, seven);
    rec::close(CURVE_EXPORT_FILE);
    std::string bytes = read_file(h.path("curves.dat"));
    if (form == 0) {
      // I3 right-justifies 7 in three columns, and the formatted record ends with a newline.
      EXPECT_EQ(bytes, "  7\n");
    } else {
      ASSERT_EQ(bytes.size(), 12u);  // 4-byte length, the value, 4-byte length
      // Each check reads the first byte of a four-byte word, so the length 4 and the value 7 are
      // expected low byte first.
      EXPECT_EQ(bytes[0], 4);
      EXPECT_EQ(bytes[4], 7);
      EXPECT_EQ(bytes[8], 4);
    }
  }
}

}  // namespace
}  // namespace orven
