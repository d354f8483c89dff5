// Bad input: counts above their tables, values outside their range, bad
// member references, files that end early and unreadable items. Each fault
// ends the reading with its code and a message naming the section, the
// record, the item and the limit, and stores nothing of what it refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/status_codes.h"
#include "core/tables/input_control.h"
#include "core/tables/load_cases.h"
#include "core/tables/pile_input.h"
#include "core/tables/soil_input.h"
#include "core/tables/user_curves_input.h"
#include "tests/run/input/input_test_support.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

using namespace testing_input;

// Feeds decks that each differ from a good deck by one bad item to InputHarness, and checks that
// the read stops with the expected status and writes the exact warning block to both the run log
// and the report. A case of bad_inputs may name a table word; SENTINEL is written into it before
// the read and must survive, which shows the refused value was not stored. The builder functions
// assemble deck text from deck and items_with. Other tests accept values just inside each limit,
// sweep the 1.0E+30 bound across record kinds, run whole analyses through RunFixture and cut the
// examples after every record.
constexpr int SENTINEL = -77;

// The block searched for is a newline, five blanks, the WARNING banner, then the message on its
// own line indented five blanks; matching the whole block ties the message to a warning and not to
// some other text.
std::string warning(const std::string& message) {
  return "\n     **** WARNING ****\n     " + message + "\n";
}

// One refused deck: name labels the trace, text is the whole deck, code is the status read() must
// return and message must appear exactly inside the warning block.
struct BadInput {
  const char* name;
  std::string text;
  int code;
  std::string message;
  int* word;  // a word the fault must leave as it was (nullptr: none)
};

// A deck with control item `item` set to 1 and `records` appended after the sections; the cases
// pair item 11 with S10, 5 with S11, 6 with S12, 7 with S13, 9 with S14, 13 with S15, 14 with S16
// and 15 with S17.
std::string opt(int item, const std::string& records) {
  return deck(items_with({{item, 1}}), {}, records);
}

// One group, planar or spatial, whose y-multipliers are given (the
// spatial record gives them along Y and Z) and whose R-F-L SET is rfl.
std::string one_group(bool planar, double ym_y, double ym_z = 1.0, int rfl = 0) {
  // Planar record 1 has six integers, the R-F-L set being the sixth; the spatial one has eight,
  // the set seventh. The y-multipliers are item 4 of planar record 2 and items 4 and 6 of spatial
  // record 2; spatial record 3 sets BETA to 90.0.
  std::ostringstream o;
  if (planar)
    o << "1\n2 1 1 0 0 " << rfl << "\n0.0 36.0 0.8 " << ym_y << " 1.0\n0.0 0.0 0.0 0.0\n";
  else
    o << "1\n2 2 1 0 0 0 " << rfl << " 0\n0.0 0.0 0.7 " << ym_y << " 0.6 " << ym_z
      << " 1.0\n0.0 0.0 0.0 0.0 90.0 0.0\n";
  return o.str();
}

// The control items of a planar or spatial deck with group reduction-factor
// mode `mode` (mode 3 is followed by its record of defined movements) and
// the depth-factor switch.
std::string rf_items(bool planar, int mode, int depth_rf = 0) {
  // Item 2 selects the analysis type (2 planar, 3 spatial), item 8 the mode and item 13 the
  // depth-factor switch; mode 3 expects record 1b on the next line, given here as movements of 1.0
  // along Y and Z.
  std::string s = items_with({{2, planar ? 2 : 3}, {8, mode}, {13, depth_rf}});
  return mode == 3 ? s + "\n1.0 1.0" : s;
}

// Section 15: one set of two points, the second with Y-FACTOR yf.
std::string depth_rf_set(double yf) {
  std::ostringstream o;
  // Two points let the bad Y-FACTOR sit in point 2 while point 1 is good; each point ends with its
  // Y-FACTOR, the item the magnitude sweep numbers 3.
  o << "S15\n1\n0 2\n0.0 1.0 1.0\n10.0 1.0 " << yf << "\n";
  return o.str();
}

// Section 4: one combination with no member cases, whose record d gives
// the reduction factors and record e the not-analysed flag.
std::string one_comb_rf(const std::string& bending, const std::string& shear, int not_analysed = 0) {
  // not_analysed is the seventh item of record e; a value of 1 lets factors of 0 through, as the
  // accepted case for a combination that is not analysed shows.
  return "1 0 0 0 0\n0 0 0 1 0 100 100\n1.0E-4 1.0E-5 0.25 0.01\nA COMBINATION\n" + bending + " " +
         shear + " 0\n2 1 0 0.0 0.0 0 " + std::to_string(not_analysed) + "\n0\n" + ones25() + "0\n";
}

// Sections 6 to 8 of one planar pile group on one pile property of one
// section, whose cross section gives Mn and Vn at its top and, when tapered,
// mn_bot and vn_bot at its bottom.
std::map<int, std::string> one_pile(const std::string& mn, const std::string& vn,
                                    const std::string& mn_bot = "", const std::string& vn_bot = "") {
  // An empty mn_bot means an untapered section, so one_pile(mn, vn) writes TAPER 0 and no bottom
  // records.
  const bool tapered = !mn_bot.empty();
  // Record 4 holds top values 9 to 17 and TAPER: 36.9 is the area, the two 2549.3 are Iz and Iy,
  // Mn and Vn are items 7 and 8, and TAPER is item 10.
  std::string cross = "1\n0 0 1\n'PIPE'\n24.0 23.0 0.0 0.0 0.0 0.0 0.0 0.0\n1.12E7 36.9 2549.3 "
                      "2549.3 0.0 5.7E10 " + mn + " " + vn + " 0.0 " + (tapered ? "1" : "0") + "\n";
  if (tapered)
    cross += "24.0 23.0 0.0 0.0 0.0 0.0 0.0 0.0\n1.12E7 36.9 2549.3 2549.3 0.0 5.7E10 " + mn_bot +
             " " + vn_bot + " 0.0 0.0\n";
  // The group stands on property 1, read with 10 increments over a length of 100.0 and one
  // section, so the cross section's capacities belong to a section that a group uses, which the
  // divisor checks need.
  return {{6, "1\n2 1 1 0 0 0\n0.0 36.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n"},
          {7, "1\n0 1\n10 100.0 1\n0.0 100.0 1 2.9E7 0 0\n"},
          {8, cross}};
}

// The same with one combination whose record d gives the factors.
std::map<int, std::string> comb_on_pile(const std::string& bending, const std::string& shear,
                                        const std::string& mn, const std::string& vn,
                                        const std::string& mn_bot = "",
                                        const std::string& vn_bot = "", int not_analysed = 0) {
  std::map<int, std::string> body = one_pile(mn, vn, mn_bot, vn_bot);
  // Factors and capacities are passed separately, so each divisor case can pair a factor of 0 with
  // a capacity that is present or absent.
  body[4] = one_comb_rf(bending, shear, not_analysed);
  return body;
}

// Section 6 of the planar deck: one group on pile property 1 (or 2).
const std::string GROUP_ON_1 = "1\n2 1 1 0 0 0\n0.0 36.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n";
const std::string GROUP_ON_2 = "1\n2 1 2 0 0 0\n0.0 36.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n";

// The text with the one occurrence of what replaced by by.
std::string replaced(std::string text, const std::string& what, const std::string& by) {
  // find and rfind agree only when the text occurs at most once, so a pattern that matches twice
  // fails the test and is not changed in the wrong place.
  EXPECT_EQ(text.find(what), text.rfind(what)) << what;
  const auto at = text.find(what);
  // With no match the text comes back unchanged while the test fails, so no case silently runs a
  // deck without its bad value.
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), by);
  return text;
}

// The planar pile of one_pile (a Vn at the bottom of a tapered section
// when tapered) with a value of its cross section's records changed:
// "top" and "bottom" stand before the value in record 4 or 6 (" 36.9 "
// the area, " 2549.3 2549.3 " Iz and Iy).
std::map<int, std::string> pile_with(const std::string& what, const std::string& by,
                                     bool tapered = false, bool spatial = false) {
  // When tapered, both ends carry the same values, so every pattern occurs twice in section 8.
  std::map<int, std::string> body = tapered ? one_pile("1.3E7", "5.5E5", "1.3E7", "5.5E5")
                                            : one_pile("1.3E7", "5.5E5");
  if (tapered) {
    // The bottom values follow the top ones: change only the last match.
    const auto at = body[8].rfind(what);
    body[8].replace(at, what.size(), by);
  } else {
    body[8] = replaced(body[8], what, by);
  }
  // Only section 6 becomes spatial; the caller's control items must also set item 2 to 3 for the
  // deck to be read as spatial.
  if (spatial) body[6] = one_group(false, 1.0);
  return body;
}

std::vector<BadInput> bad_inputs() {
  // A count of 1 followed by the head records of one case or combination; each case appends its
  // load counts or members.
  const std::string one_case = "1 0 0 0 0\n" + case_head();
  const std::string one_comb = "1 0 0 0 0\n" + comb_head();
  const std::string S1 = "SECTION 1 (CONTROL ITEMS), ";
  const std::string S3 = "SECTION 3 (LOAD CASES), ";
  const std::string S4 = "SECTION 4 (LOAD COMBINATIONS), ";
  // The tapered pile of one_pile with its top area 0.
  std::map<int, std::string> top_area_0 = one_pile("1.3E7", "5.5E5", "1.3E7", "5.5E5");
  // find matches the first " 36.9 ", the top record 4, so the bottom area stays 36.9; the
  // replacement " 0.0 " is one character shorter.
  top_area_0[8].replace(top_area_0[8].find(" 36.9 "), 6, " 0.0 ");
  // Each message opens with the section and its title, then RECORD n, n being the deck line at
  // which the read stopped, counted from 1. A set word is the entry that the refused item would
  // fill; for the length cases it is property_input().inc, read in the same record as the length,
  // so INC must keep its old value too. Worked: a length of 4.9E-324 over 10 increments
  // underflows, and 1.0E-300 over 10 gives 1.0E-301, both below about 7.5E-155, while 1.0E300 is
  // refused earlier by the 1.0E+30 bound.
  return {
      {"analysis type", deck(items_with({{2, 4}})), STATUS_INPUT_BAD_VALUE,
       S1 + "RECORD 4: ANALYSIS TYPE (ITEM 2) 4 IS OUTSIDE ITS RANGE 2 TO 3", &analysis_type},
      {"cap increments 0", deck(items_with({{3, 2}}), {{2, "3.0 3.0 1.0\n1 0 0 0.0 0.0 0.0\n"}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 2 (PILE CAP), RECORD 7: INCREMENTS OF THE EMBEDDED CAP 0 IS OUTSIDE ITS RANGE 1 "
       "TO 100",
       &cap_increments},
      {"cap increments 101",
       deck(items_with({{3, 2}}), {{2, "3.0 3.0 1.0\n1 0 101 0.0 0.0 0.0\n"}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 2 (PILE CAP), RECORD 7: INCREMENTS OF THE EMBEDDED CAP 101 IS OUTSIDE ITS RANGE "
       "1 TO 100",
       &cap_increments},
      {"load cases", deck(items_with({}), {{3, "101 0 0 0 0\n"}}), STATUS_INPUT_ABOVE_LIMIT,
       S3 + "RECORD 8: NUMBER OF LOAD CASES 101 IS ABOVE THE LIMIT OF 100", &nlc},
      {"concentrated loads", deck(items_with({}), {{3, one_case + "101\n"}}),
       STATUS_INPUT_ABOVE_LIMIT,
       S3 + "RECORD 16: LOAD CASE 1 NUMBER OF CONCENTRATED LOADS 101 IS ABOVE THE LIMIT OF 100",
       &load_case_table(CASE_NCONC, 1)},
      {"distributed loads", deck(items_with({}), {{3, one_case + "0\n101\n"}}),
       STATUS_INPUT_ABOVE_LIMIT,
       S3 + "RECORD 17: LOAD CASE 1 NUMBER OF DISTRIBUTED LOADS 101 IS ABOVE THE LIMIT OF 100",
       &load_case_table(CASE_NDIST, 1)},
      {"stiffness rows", deck(items_with({}), {{3, one_case + "0\n0\n101\n"}}),
       STATUS_INPUT_ABOVE_LIMIT,
       S3 + "RECORD 18: LOAD CASE 1 NUMBER OF STIFFNESS ROWS 101 IS ABOVE THE LIMIT OF 100",
       &load_case_table(CASE_NLEV, 1)},
      {"combinations", deck(items_with({}), {{4, "101 0 0 0 0\n"}}), STATUS_INPUT_ABOVE_LIMIT,
       S4 + "RECORD 10: NUMBER OF LOAD COMBINATIONS 101 IS ABOVE THE LIMIT OF 100", &ncomb},
      {"members", deck(items_with({}), {{4, one_comb + "101\n"}}), STATUS_INPUT_ABOVE_LIMIT,
       S4 + "RECORD 18: COMBINATION 1 NUMBER OF MEMBER LOAD CASES 101 IS ABOVE THE LIMIT OF 100",
       &load_comb_table(COMB_NMEMBERS, 1)},
      {"member without cases", deck(items_with({}), {{4, one_comb + "1\n0 1.0\n"}}),
       STATUS_INPUT_BAD_REFERENCE,
       S4 + "RECORD 19: LOAD NUMBER OF COMBINATION 1 MEMBER 1 0 NAMES NO LOAD CASE (NONE IS "
            "DEFINED)",
       &comb_members(1, 1)},
      {"member past the cases",
       deck(items_with({}), {{3, one_case + "0\n0\n0\n"}, {4, one_comb + "2\n1 1.0\n2 1.0\n"}}),
       STATUS_INPUT_BAD_REFERENCE,
       S4 + "RECORD 30: LOAD NUMBER OF COMBINATION 1 MEMBER 2 2 NAMES NO LOAD CASE (1 TO 1)",
       &comb_members(2, 1)},
      {"distributed-load sets", deck(items_with({}), {{5, "2001\n"}}), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 5 (DISTRIBUTED-LOAD SETS), RECORD 12: NUMBER OF DISTRIBUTED-LOAD SETS 2001 IS "
       "ABOVE THE LIMIT OF 2000",
       &dist_set_count},
      {"set points", deck(items_with({}), {{5, "1\n102\n"}}), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 5 (DISTRIBUTED-LOAD SETS), RECORD 13: NUMBER OF POINTS OF SET 1 102 IS ABOVE THE "
       "LIMIT OF 101",
       &dist_set_points(1)},
      {"planar groups", deck(items_with({}), {{6, "2001\n"}}), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 6 (PILE GROUPS), RECORD 14: NUMBER OF PILE GROUPS 2001 IS ABOVE THE LIMIT OF "
       "2000",
       &group_count_2d},
      {"spatial groups", deck(items_with({{2, 3}}), {{6, "2001\n"}}), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 6 (PILE GROUPS), RECORD 14: NUMBER OF PILE GROUPS 2001 IS ABOVE THE LIMIT OF "
       "2000",
       &group_count_3d},
      {"properties", deck(items_with({}), {{7, "51\n"}}), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 7 (PILE PROPERTIES), RECORD 16: NUMBER OF PILE PROPERTIES 51 IS ABOVE THE LIMIT "
       "OF 50",
       &property_count},
      // A head connection is 1 pinned, 2 fixed or 3 a rotational spring.
      {"planar CONNECT 4", deck(items_with({}), {{6, "1\n4 1 1 0 0 0\n"}}), STATUS_INPUT_BAD_VALUE,
       "SECTION 6 (PILE GROUPS), RECORD 15: GROUP 1 RECORD 1 CONNECT 4 IS OUTSIDE ITS RANGE 1 TO 3",
       nullptr},
      {"planar CONNECT 0", deck(items_with({}), {{6, "1\n0 1 1 0 0 0\n"}}), STATUS_INPUT_BAD_VALUE,
       "SECTION 6 (PILE GROUPS), RECORD 15: GROUP 1 RECORD 1 CONNECT 0 IS OUTSIDE ITS RANGE 1 TO 3",
       nullptr},
      {"spatial CONNECTY 5", deck(items_with({{2, 3}}), {{6, "1\n5 2 1 0 0 0 0 0\n"}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 6 (PILE GROUPS), RECORD 15: GROUP 1 RECORD 1 CONNECTY 5 IS OUTSIDE ITS RANGE 1 TO 3",
       nullptr},
      {"spatial CONNECTZ -1 of group 2",
       deck(items_with({{2, 3}}), {{6, "2\n2 3 1 0 0 0 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
                                          "0.0 0.0 0.0 0.0 90.0 0.0\n1 -1 1 0 0 0 0 0\n"}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 6 (PILE GROUPS), RECORD 18: GROUP 2 RECORD 1 CONNECTZ -1 IS OUTSIDE ITS RANGE 1 TO 3",
       nullptr},
      {"sections of a property", deck(items_with({}), {{7, "1\n0 21\n"}}),
       STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 7 (PILE PROPERTIES), RECORD 17: NUMBER OF SECTIONS OF PILE PROPERTY 1 21 IS "
       "ABOVE THE LIMIT OF 20",
       &property_input(1).nsect},
      {"increments 0", deck(items_with({}), {{7, "1\n0 0\n0 10.0 1\n"}}), STATUS_INPUT_BAD_VALUE,
       "SECTION 7 (PILE PROPERTIES), RECORD 18: INCREMENTS OF PILE PROPERTY 1 0 IS OUTSIDE ITS "
       "RANGE 1 TO 100",
       &property_input(1).inc},
      {"increments 101", deck(items_with({}), {{7, "1\n0 0\n101 10.0 1\n"}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 7 (PILE PROPERTIES), RECORD 18: INCREMENTS OF PILE PROPERTY 1 101 IS OUTSIDE ITS "
       "RANGE 1 TO 100",
       &property_input(1).inc},
      // A length must be above 0 and its increments must keep the pile
      // equations finite (they divide by h squared, multiply by h^4), where
      // a group uses the property: here group 1 of the planar deck.
      {"length 0", deck(items_with({}), {{6, GROUP_ON_1}, {7, "1\n0 0\n10 0.0 1\n"}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 7 (PILE PROPERTIES), RECORD 21: PILE PROPERTY 1 LENGTH IS NOT ABOVE 0",
       &property_input(1).inc},
      {"length -600", deck(items_with({}), {{6, GROUP_ON_1}, {7, "1\n0 0\n10 -600.0 1\n"}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 7 (PILE PROPERTIES), RECORD 21: PILE PROPERTY 1 LENGTH IS NOT ABOVE 0",
       &property_input(1).inc},
      {"length 0 of property 2, used by group 2",
       deck(items_with({}), {{6, "2\n" + GROUP_ON_1.substr(2) + GROUP_ON_2.substr(2)},
                              {7, "2\n0 0\n10 100.0 1\n0 0\n10 0.0 1\n"}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 7 (PILE PROPERTIES), RECORD 26: PILE PROPERTY 2 LENGTH IS NOT ABOVE 0",
       &property_input(2).inc},
      {"length 4.9E-324", deck(items_with({}), {{6, GROUP_ON_1}, {7, "1\n0 0\n10 4.9E-324 1\n"}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 7 (PILE PROPERTIES), RECORD 21: PILE PROPERTY 1 LENGTH / INC 10 (THE INCREMENT "
       "LENGTH) LIES OUTSIDE ABOUT 7.5E-155 TO 1.1E+77: THE PILE EQUATIONS DIVIDE BY ITS SQUARE "
       "AND MULTIPLY BY ITS FOURTH POWER",
       &property_input(1).inc},
      {"length 1E-300", deck(items_with({}), {{6, GROUP_ON_1}, {7, "1\n0 0\n10 1.0E-300 1\n"}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 7 (PILE PROPERTIES), RECORD 21: PILE PROPERTY 1 LENGTH / INC 10 (THE INCREMENT "
       "LENGTH) LIES OUTSIDE ABOUT 7.5E-155 TO 1.1E+77: THE PILE EQUATIONS DIVIDE BY ITS SQUARE "
       "AND MULTIPLY BY ITS FOURTH POWER",
       &property_input(1).inc},
      // Beyond the bound of every real item, before the increment length.
      {"length 1E300", deck(items_with({}), {{6, GROUP_ON_1}, {7, "1\n0 0\n1 1.0E300 1\n"}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 7 (PILE PROPERTIES), RECORD 21: PILE PROPERTY 1 RECORD 2 (INC, LENGTH, PILE "
       "TYPE) ITEM 2 1.0000+300 IS ABOVE THE BOUND OF 1.0E+30 IN MAGNITUDE",
       &property_input(1).inc},
      {"cross sections", deck(items_with({}), {{8, "101\n"}}), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 8 (CROSS SECTIONS), RECORD 18: NUMBER OF CROSS SECTIONS 101 IS ABOVE THE LIMIT "
       "OF 100",
       &cross_section_count},
      {"layers", deck(items_with({}), {{9, "21\n"}}), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 9 (SOIL LAYERS), RECORD 20: NUMBER OF SOIL LAYERS 21 IS ABOVE THE LIMIT OF 20",
       &soil_layer_count},
      {"layer rows", deck(items_with({}), {{9, "1\n0 1\n0.0 10.0\n3 9\n"}}),
       STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 9 (SOIL LAYERS), RECORD 23: NUMBER OF ROWS OF LAYER 1 3 IS ABOVE THE LIMIT OF 2",
       &soil_layer_input(1).nrows},
      {"layer values", deck(items_with({}), {{9, "1\n0 1\n0.0 10.0\n2 11\n"}}),
       STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 9 (SOIL LAYERS), RECORD 23: NUMBER OF VALUES PER ROW OF LAYER 1 11 IS ABOVE THE "
       "LIMIT OF 10",
       &soil_layer_input(1).nvalues},
      {"print requests", opt(11, "S10\n51\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 10 (P-Y CURVES TO PRINT), RECORD 22: NUMBER OF REQUESTED P-Y CURVES 51 IS ABOVE "
       "THE LIMIT OF 50",
       &py_request_count},
      {"request deflections", opt(11, "S10\n1\n1 2.0\n26\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 10 (P-Y CURVES TO PRINT), RECORD 24: NUMBER OF DEFLECTIONS OF CURVE 1 26 IS ABOVE "
       "THE LIMIT OF 25",
       &py_requests(1).ndefl},
      {"p-y sets", opt(5, "S11\n51\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 11 (USER P-Y CURVES), RECORD 22: NUMBER OF P-Y CURVE SETS 51 IS ABOVE THE LIMIT "
       "OF 50",
       &user_py_set_count},
      {"p-y curves", opt(5, "S11\n1\n0 21\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 11 (USER P-Y CURVES), RECORD 23: NUMBER OF CURVES OF SET 1 21 IS ABOVE THE LIMIT "
       "OF 20",
       &user_py_curve_count(1)},
      {"p-y points", opt(5, "S11\n1\n0 1\n0.0\n26\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 11 (USER P-Y CURVES), RECORD 25: NUMBER OF POINTS OF SET 1 CURVE 1 26 IS ABOVE "
       "THE LIMIT OF 25",
       &user_py_point_count(1, 1)},
      {"load-settlement curves", opt(6, "S12\n51\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 12 (USER LOAD-SETTLEMENT CURVES), RECORD 22: NUMBER OF CURVES 51 IS ABOVE THE "
       "LIMIT OF 50",
       &user_ls_curve_count},
      {"load-settlement points", opt(6, "S12\n1\n0 51\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 12 (USER LOAD-SETTLEMENT CURVES), RECORD 23: NUMBER OF POINTS OF CURVE 1 51 IS "
       "ABOVE THE LIMIT OF 50",
       &user_ls_point_count(1)},
      {"torque-rotation curves", opt(7, "S13\n51\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 13 (USER TORQUE-ROTATION CURVES), RECORD 22: NUMBER OF CURVES 51 IS ABOVE THE "
       "LIMIT OF 50",
       &user_tr_curve_count},
      {"torque-rotation points", opt(7, "S13\n1\n0 51\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 13 (USER TORQUE-ROTATION CURVES), RECORD 23: NUMBER OF POINTS OF CURVE 1 51 IS "
       "ABOVE THE LIMIT OF 50",
       &user_tr_point_count(1)},
      {"moment-curvature sets", opt(9, "S14\n21\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 14 (MOMENT-CURVATURE SETS), RECORD 22: NUMBER OF MOMENT-CURVATURE SETS 21 IS "
       "ABOVE THE LIMIT OF 20",
       &mc_set_count},
      {"moment-curvature curves", opt(9, "S14\n1\n0 21\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 14 (MOMENT-CURVATURE SETS), RECORD 23: NUMBER OF CURVES OF SET 1 21 IS ABOVE THE "
       "LIMIT OF 20",
       &mc_curve_count(1)},
      {"moment-curvature points", opt(9, "S14\n1\n0 1\n0.0\n1 151\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 14 (MOMENT-CURVATURE SETS), RECORD 25: NUMBER OF POINTS OF SET 1 CURVE 1 151 IS "
       "ABOVE THE LIMIT OF 150",
       &mc_point_count(1, 1)},
      {"reduction-factor sets", opt(13, "S15\n101\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 15 (REDUCTION FACTORS ALONG DEPTH), RECORD 22: NUMBER OF REDUCTION-FACTOR SETS "
       "101 IS ABOVE THE LIMIT OF 100",
       &depth_rf_set_count},
      {"reduction-factor points", opt(13, "S15\n1\n0 51\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 15 (REDUCTION FACTORS ALONG DEPTH), RECORD 23: NUMBER OF POINTS OF SET 1 51 IS "
       "ABOVE THE LIMIT OF 50",
       &depth_rf_point_count(1)},
      {"soil-movement points", opt(14, "S16\n21\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 16 (SOIL MOVEMENTS), RECORD 22: NUMBER OF SOIL-MOVEMENT POINTS 21 IS ABOVE THE "
       "LIMIT OF 20",
       nullptr},
      {"export points", opt(15, "S17\n10 1 0\n26\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 17 (CURVE DATA FILE OPTIONS), RECORD 23: NUMBER OF EXPORT Y VALUES 26 IS ABOVE "
       "THE LIMIT OF 25",
       &export_y_count},
      {"second list", opt(15, "S17\n10 0 1\n26\n"), STATUS_INPUT_ABOVE_LIMIT,
       "SECTION 17 (CURVE DATA FILE OPTIONS), RECORD 23: NUMBER OF VALUES OF THE SECOND LIST 26 "
       "IS ABOVE THE LIMIT OF 25",
       &export_list2_count},
      {"export intervals", opt(15, "S17\n0 0 0\n"), STATUS_INPUT_BAD_VALUE,
       "SECTION 17 (CURVE DATA FILE OPTIONS), RECORD 22: NSTA (INTERVALS PER PILE) 0 IS BELOW ITS "
       "MINIMUM OF 1",
       &nsta},
      {"too many export intervals", opt(15, "S17\n2147483647 0 0\n"), STATUS_INPUT_BAD_VALUE,
       "SECTION 17 (CURVE DATA FILE OPTIONS), RECORD 22: NSTA (INTERVALS PER PILE) 2147483647 IS "
       "OUTSIDE ITS RANGE 1 TO 1000",
       &nsta},
      // Divisors of the soil modulus of 0, where the input value is used.
      {"planar Y-FACTOR 0", deck(rf_items(true, 0), {{6, one_group(true, 0.0)}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 6 (PILE GROUPS), RECORD 16: GROUP 1 Y-FACTOR 0 DIVIDES THE SOIL MODULUS "
       "(REDUCTION-FACTOR MODE 0 USES THE INPUT FACTORS)",
       nullptr},
      {"planar Y-FACTOR 4.9E-324", deck(rf_items(true, 0), {{6, one_group(true, 4.9E-324)}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 6 (PILE GROUPS), RECORD 16: GROUP 1 Y-FACTOR BELOW 5.6E-309 IN MAGNITUDE (ITS "
       "RECIPROCAL OVERFLOWS) DIVIDES THE SOIL MODULUS (REDUCTION-FACTOR MODE 0 USES THE INPUT "
       "FACTORS)",
       nullptr},
      {"planar Y-FACTOR 0 with user factors", deck(rf_items(true, 2), {{6, one_group(true, 0.0)}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 6 (PILE GROUPS), RECORD 16: GROUP 1 Y-FACTOR 0 DIVIDES THE SOIL MODULUS "
       "(REDUCTION-FACTOR MODE 2 USES THE INPUT FACTORS)",
       nullptr},
      {"spatial Y-FACTOR along Y 0", deck(rf_items(false, 0), {{6, one_group(false, 0.0)}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 6 (PILE GROUPS), RECORD 16: GROUP 1 Y-FACTOR ALONG Y 0 DIVIDES THE SOIL MODULUS "
       "(REDUCTION-FACTOR MODE 0 USES THE INPUT FACTORS)",
       nullptr},
      {"spatial Y-FACTOR along Z 0, combined with user factors",
       deck(rf_items(false, 2), {{6, one_group(false, 1.0, 0.0)}}), STATUS_INPUT_BAD_VALUE,
       "SECTION 6 (PILE GROUPS), RECORD 16: GROUP 1 Y-FACTOR ALONG Z 0 DIVIDES THE SOIL MODULUS "
       "(REDUCTION-FACTOR MODE 2 USES THE INPUT FACTORS)",
       nullptr},
      {"depth Y-FACTOR -1E-310 of a set a group uses",
       deck(rf_items(true, 0, 1), {{6, one_group(true, 1.0, 1.0, 1)}}, depth_rf_set(-1.0E-310)),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 15 (REDUCTION FACTORS ALONG DEPTH), RECORD 28: SET 1 POINT 2 Y-FACTOR BELOW "
       "5.6E-309 IN MAGNITUDE (ITS RECIPROCAL OVERFLOWS) DIVIDES THE SOIL MODULUS OF PILE GROUP 1 "
       "(R-F-L SET 1)",
       nullptr},
      {"depth Y-FACTOR 0 of a set a group uses",
       deck(rf_items(true, 0, 1), {{6, one_group(true, 1.0, 1.0, 1)}}, depth_rf_set(0.0)),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 15 (REDUCTION FACTORS ALONG DEPTH), RECORD 28: SET 1 POINT 2 Y-FACTOR 0 DIVIDES "
       "THE SOIL MODULUS OF PILE GROUP 1 (R-F-L SET 1)",
       nullptr},
      // The divisors of a combination's demand/capacity ratios, where a
      // section of a pile group has the capacity that the ratio divides by:
      // refused once the cross sections are read, at the combination's
      // record d.
      {"BENDING RF 0", deck(items_with({}), comb_on_pile("0.0", "1.0", "1.3E7", "5.5E5")),
       STATUS_INPUT_BAD_VALUE,
       S4 + "RECORD 14: COMBINATION 1 RECORD D BENDING RF 0: IT DIVIDES THE MOMENT "
            "DEMAND/CAPACITY RATIO (Mn OF CROSS SECTION 1, PILE PROPERTY 1 SECTION 1)",
       nullptr},
      {"SHEAR RF 0", deck(items_with({}), comb_on_pile("0.8", "0", "1.3E7", "5.5E5")),
       STATUS_INPUT_BAD_VALUE,
       S4 + "RECORD 14: COMBINATION 1 RECORD D SHEAR RF 0: IT DIVIDES THE SHEAR DEMAND/CAPACITY "
            "RATIO (Vn OF CROSS SECTION 1, PILE PROPERTY 1 SECTION 1)",
       nullptr},
      {"SHEAR RF 0, a Vn at the bottom of a tapered section only",
       deck(items_with({}), comb_on_pile("0.8", "0", "0.0", "0.0", "0.0", "5.5E5")),
       STATUS_INPUT_BAD_VALUE,
       S4 + "RECORD 14: COMBINATION 1 RECORD D SHEAR RF 0: IT DIVIDES THE SHEAR DEMAND/CAPACITY "
            "RATIO (Vn OF CROSS SECTION 1, PILE PROPERTY 1 SECTION 1)",
       nullptr},
      {"BENDING RF 0, an Mn of 1.0E-14 just above the single-precision guard",
       deck(items_with({}), comb_on_pile("0.0", "1.0", "1.0E-14", "0.0")), STATUS_INPUT_BAD_VALUE,
       S4 + "RECORD 14: COMBINATION 1 RECORD D BENDING RF 0: IT DIVIDES THE MOMENT "
            "DEMAND/CAPACITY RATIO (Mn OF CROSS SECTION 1, PILE PROPERTY 1 SECTION 1)",
       nullptr},
      // A factor below the reciprocal of the bound of real items would
      // multiply a ratio by more than that bound: a reciprocal that
      // overflows, and one that is finite (6E-309 with an Mn of 10 gave an
      // infinite ratio).
      {"BENDING RF 4.9E-324", deck(items_with({}), comb_on_pile("4.9E-324", "1.0", "1.3E7", "0.0")),
       STATUS_INPUT_BAD_VALUE,
       S4 + "RECORD 14: COMBINATION 1 RECORD D BENDING RF 4.9407-324 (BELOW 1.0E-30 IN "
            "MAGNITUDE): IT DIVIDES THE MOMENT DEMAND/CAPACITY RATIO (Mn OF CROSS SECTION 1, PILE "
            "PROPERTY 1 SECTION 1)",
       nullptr},
      {"SHEAR RF -1E-310", deck(items_with({}), comb_on_pile("1.0", "-1.0E-310", "0.0", "5.5E5")),
       STATUS_INPUT_BAD_VALUE,
       S4 + "RECORD 14: COMBINATION 1 RECORD D SHEAR RF -1.0000-310 (BELOW 1.0E-30 IN "
            "MAGNITUDE): IT DIVIDES THE SHEAR DEMAND/CAPACITY RATIO (Vn OF CROSS SECTION 1, PILE "
            "PROPERTY 1 SECTION 1)",
       nullptr},
      {"BENDING RF 6E-309 with an Mn of 10",
       deck(items_with({}), comb_on_pile("6.0E-309", "1.0", "10.0", "0.0")),
       STATUS_INPUT_BAD_VALUE,
       S4 + "RECORD 14: COMBINATION 1 RECORD D BENDING RF 6.0000-309 (BELOW 1.0E-30 IN "
            "MAGNITUDE): IT DIVIDES THE MOMENT DEMAND/CAPACITY RATIO (Mn OF CROSS SECTION 1, PILE "
            "PROPERTY 1 SECTION 1)",
       nullptr},
      {"BENDING RF 1E-300", deck(items_with({}), comb_on_pile("1.0E-300", "1.0", "1.3E7", "5.5E5")),
       STATUS_INPUT_BAD_VALUE,
       S4 + "RECORD 14: COMBINATION 1 RECORD D BENDING RF 1.0000-300 (BELOW 1.0E-30 IN "
            "MAGNITUDE): IT DIVIDES THE MOMENT DEMAND/CAPACITY RATIO (Mn OF CROSS SECTION 1, PILE "
            "PROPERTY 1 SECTION 1)",
       nullptr},
      {"SHEAR RF 9.99E-31, just below", deck(items_with({}), comb_on_pile("1.0", "9.99E-31", "1.3E7", "5.5E5")),
       STATUS_INPUT_BAD_VALUE,
       S4 + "RECORD 14: COMBINATION 1 RECORD D SHEAR RF 9.9900E-31 (BELOW 1.0E-30 IN "
            "MAGNITUDE): IT DIVIDES THE SHEAR DEMAND/CAPACITY RATIO (Vn OF CROSS SECTION 1, PILE "
            "PROPERTY 1 SECTION 1)",
       nullptr},
      // A flexible cap's plan, and its load steps, must fit the F10.4 fields
      // in which the plate files print them (a plate x0 of 1E39 put star
      // fields into the plate-model files and ended cap model 1 with 999).
      {"plate X0 1E39, above the bound of real items",
       deck(items_with({{2, 3}, {4, 1}}), {{2, "3.0 3.0 1.0\n1.0E39 0.0 4 4 2.5E7 0.2\n"}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 2 (PILE CAP), RECORD 7: RECORD 2C (PLATE X0, Y0, NX, NY, E, NU) ITEM 1 1.0000E+39 "
       "IS ABOVE THE BOUND OF 1.0E+30 IN MAGNITUDE",
       nullptr},
      {"plate X0 2E5, cap model 1",
       deck(items_with({{2, 3}, {4, 1}}), {{2, "3.0 3.0 1.0\n2.0E5 0.0 4 4 2.5E7 0.2\n"}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 2 (PILE CAP), RECORD 7: RECORD 2C PLATE X0 2.0000E+05 AND Y0 0.0000E+00 WITH THE "
       "CAP LENGTH AND WIDTH OF RECORD 2A PUT A PLATE NODE AT 2.0000E+05, BEYOND THE F10.4 FIELDS "
       "OF THE PLATE FILES OF THE FLEXIBLE CAP (CAP MODEL 1: -9999.9999 TO 99999.9999)",
       nullptr},
      {"plate Y0 2E4, cap model 2",
       deck(items_with({{2, 3}, {4, 2}}), {{2, "3.0 2.0 1.0\n0.0 2.0E4 4 4 2.5E7 0.2\n"}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 2 (PILE CAP), RECORD 7: RECORD 2C PLATE X0 0.0000E+00 AND Y0 2.0000E+04 WITH THE "
       "CAP LENGTH AND WIDTH OF RECORD 2A PUT A PLATE NODE AT -1.9999E+04, BEYOND THE F10.4 FIELDS "
       "OF THE PLATE FILES OF THE FLEXIBLE CAP (CAP MODEL 2: -9999.9999 TO 99999.9999)",
       nullptr},
      {"flexible cap 2E5 long",
       deck(items_with({{2, 3}, {4, 2}}), {{2, "2.0E5 3.0 1.0\n0.0 0.0 4 4 2.5E7 0.2\n"}}),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 2 (PILE CAP), RECORD 7: RECORD 2C PLATE X0 0.0000E+00 AND Y0 0.0000E+00 WITH THE "
       "CAP LENGTH AND WIDTH OF RECORD 2A PUT A PLATE NODE AT -1.0000E+05, BEYOND THE F10.4 FIELDS "
       "OF THE PLATE FILES OF THE FLEXIBLE CAP (CAP MODEL 2: -9999.9999 TO 99999.9999)",
       nullptr},
      {"DT 1E5 of a load case, cap model 2",
       deck(items_with({{2, 3}, {4, 2}}),
            {{2, "3.0 3.0 1.0\n0.0 0.0 4 4 2.5E7 0.2\n"},
             {3, "1 0 0 0 0\n" + replaced(case_head(), " 0.25 ", " 1.0E5 ") + "0\n0\n0\n"}}),
       STATUS_INPUT_BAD_VALUE,
       S3 + "RECORD 11: LOAD CASE 1 RECORD B DT 1.0000E+05 IS BEYOND THE F10.4 FIELDS OF THE PLATE "
            "FILES OF THE FLEXIBLE CAP (CAP MODEL 2: -9999.9999 TO 99999.9999)",
       nullptr},
      {"DTMIN -1E4 of a combination, cap model 1",
       deck(items_with({{2, 3}, {4, 1}}),
            {{2, "3.0 3.0 1.0\n0.0 0.0 4 4 2.5E7 0.2\n"},
             {4, "1 0 0 0 0\n" + replaced(comb_head(), " 0.01\n", " -1.0E4\n") + "0\n"}}),
       STATUS_INPUT_BAD_VALUE,
       S4 + "RECORD 13: COMBINATION 1 RECORD B DTMIN -1.0000E+04 IS BEYOND THE F10.4 FIELDS OF THE "
            "PLATE FILES OF THE FLEXIBLE CAP (CAP MODEL 1: -9999.9999 TO 99999.9999)",
       nullptr},
      // The total stress divides by the area of the sections the groups use
      // (a subnormal area printed an infinite stress).
      {"AREA -4.9E-324", deck(items_with({}), pile_with(" 36.9 ", " -4.9E-324 ")),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 8 (CROSS SECTIONS), RECORD 28: CROSS SECTION 1 RECORD 4 AREA -4.9407-324 (BELOW "
       "1.0E-30 IN MAGNITUDE): THE TOTAL STRESS ALONG PILE PROPERTY 1 SECTION 1 DIVIDES BY IT",
       nullptr},
      // An area of 0 at one end of a tapered section: the axial march,
      // which reads the area between the nodes, does not meet it, and the
      // stress at that end printed NaN.
      {"AREA 0 at the top of a tapered section", deck(items_with({}), top_area_0),
       STATUS_INPUT_BAD_VALUE,
       "SECTION 8 (CROSS SECTIONS), RECORD 28: CROSS SECTION 1 RECORD 4 AREA IS ZERO AT THE TOP OF "
       "A TAPERED SECTION: THE TOTAL STRESS ALONG PILE PROPERTY 1 SECTION 1 DIVIDES BY IT",
       nullptr},
      {"spatial AREA -0 at the bottom of a tapered section",
       deck(items_with({{2, 3}}), pile_with(" 36.9 ", " -0.0 ", true, true)), STATUS_INPUT_BAD_VALUE,
       "SECTION 8 (CROSS SECTIONS), RECORD 30: CROSS SECTION 1 RECORD 6 AREA IS ZERO AT THE BOTTOM "
       "OF A TAPERED SECTION: THE TOTAL STRESS ALONG PILE PROPERTY 1 SECTION 1 DIVIDES BY IT",
       nullptr},
      // A factor that is not a finite number cannot be read, as any real.
      {"SHEAR RF NaN", deck(items_with({}), {{4, one_comb_rf("1.0", "NaN")}}),
       STATUS_INPUT_UNREADABLE,
       S4 + "RECORD 14: COMBINATION 1 RECORD D (BENDING RF, SHEAR RF) CANNOT BE READ", nullptr},
      {"BENDING RF infinite", deck(items_with({}), {{4, one_comb_rf("1.0E400", "1.0")}}),
       STATUS_INPUT_UNREADABLE,
       S4 + "RECORD 14: COMBINATION 1 RECORD D (BENDING RF, SHEAR RF) CANNOT BE READ", nullptr},
      // Items that cannot be read.
      {"text for an integer", deck("1 2 0 0 X 0 0 0 0 0 0 0 0 0 0 0"), STATUS_INPUT_UNREADABLE,
       S1 + "RECORD 4: THE RECORD OF 16 CONTROL ITEMS CANNOT BE READ", &analysis_type},
      {"real for an integer count", deck(items_with({}), {{3, "2.5 0 0 0 0\n"}}),
       STATUS_INPUT_UNREADABLE,
       S3 + "RECORD 8: RECORD 3A (NUMBER OF LOAD CASES AND ENVELOPE OPTIONS) CANNOT BE READ",
       &nlc},
      {"real beyond the range", deck(items_with({}), {{2, "1.0E400 1.0 1.0\n"}}),
       STATUS_INPUT_UNREADABLE,
       "SECTION 2 (PILE CAP), RECORD 6: RECORD 2A (CAP LENGTH, WIDTH, THICKNESS) CANNOT BE READ",
       nullptr},
      {"NaN", deck(items_with({}), {{9, "1\n0 1\n0.0 NaN\n"}}), STATUS_INPUT_UNREADABLE,
       "SECTION 9 (SOIL LAYERS), RECORD 22: LAYER 1 RECORD 2 (TOP, BOTTOM) CANNOT BE READ",
       nullptr},
      {"infinity", deck(items_with({}), {{5, "1\n1\n0.0 Inf\n"}}), STATUS_INPUT_UNREADABLE,
       "SECTION 5 (DISTRIBUTED-LOAD SETS), RECORD 14: SET 1 POINT 1 CANNOT BE READ", nullptr},
  };
}

// Runs every bad deck; a failing case shows its name through SCOPED_TRACE and the full log or
// report.
TEST(InputFaults, EachBadInputEndsTheReadingWithItsMessage) {
  for (const BadInput& c : bad_inputs()) {
    SCOPED_TRACE(c.name);
    // The word is marked before the harness is built and the deck is read, so any store made while
    // reading changes it.
    if (c.word) *c.word = SENTINEL;
    InputHarness h;
    int status = 0;
    // A store past a table would throw IndexFault out of the reader.
    ASSERT_NO_THROW(status = h.read(c.text));
    EXPECT_EQ(status, c.code);
    // The status alone does not tell which check refused the deck, so the exact message is also
    // looked for in both outputs.
    EXPECT_NE(h.run_log().find(warning(c.message)), std::string::npos) << h.run_log();
    EXPECT_NE(h.report().find(warning(c.message)), std::string::npos) << h.report();
    // Comparing with SENTINEL shows that the refused count or value was not written.
    if (c.word) {
      EXPECT_EQ(*c.word, SENTINEL);
    }
  }
}

// The same divisors where the input value is not used, and negative
// divisors, which keep their formula: the reading goes on.
TEST(InputFaults, DivisorsThatTheRunDoesNotUseOrThatAreNotZeroAreAccepted) {
  // Decks on the accepting side of each refusal above: the value is not used by the run, lies
  // inside its bound, or is negative and keeps its formula. Each must read with STATUS_OK.
  const struct {
    const char* name;
    std::string text;
  } accepted[] = {
      {"planar Y-FACTOR 0, estimated factors (mode 1)",
       deck(rf_items(true, 1), {{6, one_group(true, 0.0)}})},
      {"planar Y-FACTOR 0, estimated factors (mode 3)",
       deck(rf_items(true, 3), {{6, one_group(true, 0.0)}})},
      {"spatial Y-FACTORs 0, estimated factors (mode 1)",
       deck(rf_items(false, 1), {{6, one_group(false, 0.0, 0.0)}})},
      {"spatial Y-FACTOR along Z 0, directions not combined (mode 0)",
       deck(rf_items(false, 0), {{6, one_group(false, 1.0, 0.0)}})},
      {"planar Y-FACTOR -0.5", deck(rf_items(true, 0), {{6, one_group(true, -0.5)}})},
      {"planar Y-FACTOR 1E-300, whose reciprocal is finite",
       deck(rf_items(true, 0), {{6, one_group(true, 1.0E-300)}})},
      {"spatial Y-FACTOR along Y 4.9E-324, estimated factors (mode 1)",
       deck(rf_items(false, 1), {{6, one_group(false, 4.9E-324)}})},
      {"length 1.0E-150 in 10 increments and 1.0E30, the bound of real items, in 1",
       deck(items_with({}), {{6, "2\n" + GROUP_ON_1.substr(2) + GROUP_ON_2.substr(2)},
                              {7, "2\n0 0\n10 1.0E-150 1\n0 0\n1 1.0E30 1\n"}})},
      // Only the piles of a property that a group uses are solved.
      {"lengths 0, -600, 1E-300 and 1E30 of properties that no group uses",
       deck(items_with({}), {{6, GROUP_ON_2},
                              {7, "5\n0 0\n10 0.0 1\n0 0\n10 100.0 1\n0 0\n10 -600.0 1\n"
                                  "0 0\n10 1.0E-300 1\n0 0\n1 1.0E30 1\n"}})},
      {"lengths 0 of every property, no pile groups",
       deck(items_with({}), {{7, "2\n0 0\n10 0.0 1\n0 0\n10 0.0 1\n"}})},
      {"depth Y-FACTOR 0, depth factors off (section 15 not read)",
       deck(rf_items(true, 0, 0), {{6, one_group(true, 1.0, 1.0, 1)}}, depth_rf_set(0.0))},
      {"depth Y-FACTOR 0 of a set no group uses",
       deck(rf_items(true, 0, 1), {{6, one_group(true, 1.0, 1.0, 0)}}, depth_rf_set(0.0))},
      {"depth Y-FACTOR -1 of a set a group uses",
       deck(rf_items(false, 0, 1), {{6, one_group(false, 1.0, 1.0, 1)}}, depth_rf_set(-1.0))},
      {"BENDING RF and SHEAR RF 0 of a combination that is not analysed",
       deck(items_with({}), comb_on_pile("0.0", "0.0", "1.3E7", "5.5E5", "", "", 1))},
      {"negative BENDING RF and SHEAR RF",
       deck(items_with({}), comb_on_pile("-0.8", "-0.5", "1.3E7", "5.5E5"))},
      // Where no section has a capacity the ratio is 0 and nothing divides.
      {"BENDING RF and SHEAR RF 0, no Mn or Vn in any section",
       deck(items_with({}), comb_on_pile("0.0", "0.0", "0.0", "0.0"))},
      {"BENDING RF 0, no Mn at either end of a tapered section (a Vn is given)",
       deck(items_with({}), comb_on_pile("0.0", "1.0", "0.0", "5.5E5", "0.0", "5.5E5"))},
      // The guard is the single-precision 1.0E-14, 9.9999998E-15: a capacity
      // at or below it is none.
      {"BENDING RF and SHEAR RF 0, capacities below the guard",
       deck(items_with({}), comb_on_pile("0.0", "0.0", "9.9999998E-15", "-1.0E10"))},
      {"BENDING RF and SHEAR RF 0, no pile groups",
       deck(items_with({}), {{4, one_comb_rf("0.0", "0.0")}})},
      // A plan that fits the plate files' fields, and load steps that do;
      // a planar run reads record 2c and does not use it.
      {"plate X0 99998.4999, the last node at 99999.9999",
       deck(items_with({{2, 3}, {4, 1}}), {{2, "3.0 3.0 1.0\n99998.4999 0.0 4 4 2.5E7 0.2\n"}})},
      {"plate Y0 9998, the last node at -9999.5, and DT 99999.9999, cap model 2",
       deck(items_with({{2, 3}, {4, 2}}),
            {{2, "3.0 3.0 1.0\n0.0 9998.0 4 4 2.5E7 0.2\n"},
             {3, "1 0 0 0 0\n" + replaced(case_head(), " 0.25 ", " 99999.9999 ") + "0\n0\n0\n"}})},
      {"plate X0 1E30, planar", deck(items_with({{4, 1}}), {{2, "3.0 3.0 1.0\n1.0E30 0.0 4 4 2.5E7 0.2\n"}})},
      // Stress divisors of 0 all along a section (refused where the axial
      // march meets them), of the smallest magnitude that divides, of a
      // plane the run does not use, and of a cross section no group uses.
      {"AREA 0", deck(items_with({}), pile_with(" 36.9 ", " 0.0 "))},
      {"AREA 0 with TAPER -1 (the bottom is the top)",
       deck(items_with({}), pile_with(" 36.9 2549.3 2549.3 0.0 5.7E10 1.3E7 5.5E5 0.0 0",
                                      " 0.0 2549.3 2549.3 0.0 5.7E10 1.3E7 5.5E5 0.0 -1"))},
      {"AREA 0 at both ends of a tapered cross section no group uses",
       deck(items_with({}), {{8, replaced(pile_with(" 36.9 ", " 0.0 ", true)[8], " 36.9 ", " 0.0 ")}})},
      {"AREA -1E-30 and I 1E-30", deck(items_with({}), pile_with(" 36.9 2549.3 ", " -1.0E-30 1.0E-30 "))},
      {"planar Iy 1E-300", deck(items_with({}), pile_with(" 2549.3 2549.3 ", " 2549.3 1.0E-300 "))},
      // A moment of inertia below 1.0E-10 is replaced by a solid circle's
      // before any stress divides by it.
      {"planar I 1E-31", deck(items_with({}), pile_with(" 2549.3 2549.3 ", " 1.0E-31 2549.3 "))},
      {"spatial Iy 1E-300 at the bottom of a tapered section",
       deck(items_with({{2, 3}}), pile_with(" 2549.3 2549.3 ", " 2549.3 1.0E-300 ", true, true))},
      {"AREA 1E-300 of a cross section no group uses",
       deck(items_with({}), {{8, replaced(one_pile("0.0", "0.0")[8], " 36.9 ", " 1.0E-300 ")}})},
      // The smallest factors that divide: the reciprocal of the bound.
      {"BENDING RF 1E-30 and SHEAR RF -1E-30",
       deck(items_with({}), comb_on_pile("1.0E-30", "-1.0E-30", "1.3E7", "5.5E5"))},
  };
  // Worked from the list: 1.0E-150 in 10 increments makes an increment of 1.0E-151, inside about
  // 7.5E-155 to 1.1E+77, and 1.0E30 in one increment stays inside too; plate X0 99998.4999 with a
  // cap length of 3.0 puts the last node at 99998.4999 + 1.5 = 99999.9999, the largest F10.4
  // value, and Y0 9998 with a width of 3.0 puts it at -9998 - 1.5 = -9999.5.
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.name);
    InputHarness h;
    EXPECT_EQ(h.read(c.text), STATUS_OK) << h.run_log();
  }
}

// Every real item of every record kind has one bound on its magnitude,
// 1.0E+30: beyond it the item is refused at its record, named by the
// record and its place in it (every item counted), whatever its sign; at
// the bound it is read. '@' in a row's text stands for the value.
TEST(InputFaults, EveryRealItemIsBoundedInMagnitudeAtItsRecord) {
  // One record kind: text holds '@' where the swept value goes, section indexes titles, what names
  // the record in the message and item is the value's 1-based place in the record.
  struct Row {
    const char* name;
    std::string text;
    int section;
    std::string what;
    int item;
    int at_minus_bound = STATUS_OK;  // the status at -1.0E+30 (a length must be above 0)
  };
  // Indexed by section number; entry 0 is unused, so titles[r.section] needs no offset.
  const char* titles[] = {"",
                          "CONTROL ITEMS",
                          "PILE CAP",
                          "LOAD CASES",
                          "LOAD COMBINATIONS",
                          "DISTRIBUTED-LOAD SETS",
                          "PILE GROUPS",
                          "PILE PROPERTIES",
                          "CROSS SECTIONS",
                          "SOIL LAYERS",
                          "P-Y CURVES TO PRINT",
                          "USER P-Y CURVES",
                          "USER LOAD-SETTLEMENT CURVES",
                          "USER TORQUE-ROTATION CURVES",
                          "MOMENT-CURVATURE SETS",
                          "REDUCTION FACTORS ALONG DEPTH",
                          "SOIL MOVEMENTS",
                          "CURVE DATA FILE OPTIONS"};
  const std::string none = items_with({});
  const std::string one_case = "1 0 0 0 0\n" + case_head();
  const std::string no_loads = "0\n0\n0\n";
  const std::string comb_tail = "0\n";
  // top_8 and top_9 are records 3 and 4 of the cross section without the TAPER item, so a row
  // appends " 0" for an untapered section, or " 1" followed by the bottom records.
  const std::string top_8 = "24.0 23.0 0.0 0.0 0.0 0.0 0.0 0.0\n";
  const std::string top_9 = "1.12E7 36.9 2549.3 2549.3 0.0 5.7E10 1.3E7 5.5E5 0.0";
  // The opening of section 8: a count of 1, the line of three integers and the quoted name.
  const std::string head = "1\n0 0 1\n'PIPE'\n";
  // Group count 1 and record 1 of a planar or spatial group on property 1.
  const std::string group_2d = "1\n2 1 1 0 0 0\n";
  const std::string group_3d = "1\n2 2 1 0 0 0 0 0\n";
  // Every item of a record counts toward its place: the plate E is item 5 of "0.0 0.0 2 2 @ 0.2",
  // with the integers NX and NY included.
  const Row rows[] = {
      {"defined soil movement", deck(items_with({{8, 3}}) + "\n@ 1.0"), 1,
       "RECORD 1B (DEFINED SOIL MOVEMENTS IN Y AND Z)", 1},
      {"cap width", deck(none, {{2, "3.0 @ 1.0\n"}}), 2, "RECORD 2A (CAP LENGTH, WIDTH, THICKNESS)",
       2},
      {"cap F ULT", deck(items_with({{3, 2}}), {{2, "3.0 3.0 1.0\n1 0 1 0.0 @ 0.0\n"}}), 2,
       "RECORD 2B (CAP LATERAL MODEL, SOIL MODEL, INCREMENTS, K50, F ULT, Y MAX)", 5},
      {"plate E", deck(items_with({{4, 1}}), {{2, "3.0 3.0 1.0\n0.0 0.0 2 2 @ 0.2\n"}}), 2,
       "RECORD 2C (PLATE X0, Y0, NX, NY, E, NU)", 5},
      {"case pile tolerance",
       deck(none, {{3, "1 0 0 0 0\n" + replaced(case_head(), "1.0E-5", "@") + no_loads}}), 3,
       "LOAD CASE 1 RECORD B (TOLERANCES AND LOAD STEPS)", 2},
      {"case scale",
       deck(none, {{3, "1 0 0 0 0\n" + replaced(case_head(), "\n2 1 1.0 0", "\n2 1 @ 0") + no_loads}}),
       3, "LOAD CASE 1 RECORD E (PRINT OPTIONS, SCALE, ALTERNATE TOLERANCES)", 3},
      {"concentrated load COORD X",
       deck(none, {{3, one_case + "1\n0.0 0.0 0.0 0.0 0.0 0.0 @ 0.0 0.0\n0\n0\n"}}), 3,
       "LOAD CASE 1 CONCENTRATED LOAD 1", 7},
      {"distributed load FACTOR_Z", deck(none, {{3, one_case + "0\n1\n0 1 1 1 1 0 1.0 0 @\n0\n"}}),
       3, "LOAD CASE 1 DISTRIBUTED LOAD 1", 9},
      {"stiffness row", deck(none, {{3, one_case + "0\n0\n1\n@\n"}}), 3,
       "LOAD CASE 1 STIFFNESS ROW 1", 1},
      {"combination DTMIN",
       deck(none, {{4, "1 0 0 0 0\n" + replaced(comb_head(), " 0.01\n", " @\n") + comb_tail}}), 4,
       "COMBINATION 1 RECORD B (TOLERANCES AND LOAD STEPS)", 4},
      {"SHEAR RF",
       deck(none, {{4, "1 0 0 0 0\n" + replaced(comb_head(), "\n1.0 1.0 0\n", "\n1.0 @ 0\n") +
                           comb_tail}}),
       4, "COMBINATION 1 RECORD D (BENDING RF, SHEAR RF)", 2},
      {"alternate rotation tolerance of a combination",
       deck(none, {{4, "1 0 0 0 0\n" +
                           replaced(comb_head(), "2 1 0 0.0 0.0 0 0", "2 1 0 0.0 @ 0 0") +
                           comb_tail}}),
       4, "COMBINATION 1 RECORD E (PRINT OPTIONS, ALTERNATE TOLERANCES)", 5},
      {"member factor",
       deck(none, {{3, one_case + no_loads}, {4, "1 0 0 0 0\n" + comb_head() + "1\n1 @\n"}}), 4,
       "COMBINATION 1 MEMBER 1", 2},
      {"distributed-load set", deck(none, {{5, "1\n1\n0.0 @\n"}}), 5, "SET 1 POINT 1", 2},
      {"planar FACT. AXIAL LOAD",
       deck(none, {{6, group_2d + "0.0 36.0 1.0 1.0 @\n0.0 0.0 0.0 0.0\n"}}), 6,
       "GROUP 1 RECORD 2 (SPRING, SPACING, FACTORS)", 5},
      {"planar HOR", deck(none, {{6, group_2d + "0.0 36.0 1.0 1.0 1.0\n0.0 @ 0.0 0.0\n"}}), 6,
       "GROUP 1 RECORD 3 (VERT, HOR, SLOPE, GROUND)", 2},
      {"spatial Y-FACTOR along Z",
       deck(items_with({{2, 3}}),
            {{6, group_3d + "0.0 0.0 1.0 1.0 1.0 @ 1.0\n1.0 0.0 0.0 0.0 90.0 0.0\n"}}),
       6, "GROUP 1 RECORD 2 (SPRINGS, FACTORS)", 6},
      {"spatial BETA",
       deck(items_with({{2, 3}}),
            {{6, group_3d + "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n1.0 0.0 0.0 0.0 @ 0.0\n"}}),
       6, "GROUP 1 RECORD 3 (CORX, CORY, CORZ, ALPHA, BETA, GROUND)", 5},
      // A group on the property, so that a length not above 0 is refused.
      {"pile LENGTH",
       deck(none, {{6, GROUP_ON_1}, {7, "1\n0 1\n10 @ 1\n0.0 100.0 1 2.9E7 0 0\n"}}), 7,
       "PILE PROPERTY 1 RECORD 2 (INC, LENGTH, PILE TYPE)", 2, STATUS_INPUT_BAD_VALUE},
      {"section E", deck(none, {{7, "1\n0 1\n10 100.0 1\n0.0 100.0 1 @ 0 0\n"}}), 7,
       "PILE PROPERTY 1 SECTION 1", 4},
      {"diameter", deck(none, {{8, head + "@ 23.0 0.0 0.0 0.0 0.0 0.0 0.0\n" + top_9 + " 0\n"}}), 8,
       "CROSS SECTION 1 RECORD 3 (TOP VALUES 1 TO 8)", 1},
      {"Mn",
       deck(none, {{8, head + top_8 + replaced(top_9, " 1.3E7 ", " @ ") + " 0\n"}}), 8,
       "CROSS SECTION 1 RECORD 4 (TOP VALUES 9 TO 17, TAPER)", 7},
      {"bottom internal diameter",
       deck(none, {{8, head + top_8 + top_9 + " 1\n24.0 @ 0.0 0.0 0.0 0.0 0.0 0.0\n" + top_9 +
                           " 0.0\n"}}),
       8, "CROSS SECTION 1 RECORD 5 (BOTTOM VALUES 1 TO 8)", 2},
      {"bottom value 18",
       deck(none, {{8, head + top_8 + top_9 + " 1\n" + top_8 + top_9 + " @\n"}}), 8,
       "CROSS SECTION 1 RECORD 6 (BOTTOM VALUES 9 TO 18)", 10},
      {"layer bottom", deck(none, {{9, "1\n0 1\n0.0 @\n0 0\n"}}), 9,
       "LAYER 1 RECORD 2 (TOP, BOTTOM)", 2},
      {"E50 of a layer's second row",
       deck(none, {{9, "1\n0 1\n0.0 10.0\n2 9\n8.0 20.0 0 0 0 0.02 0 0 0\n8.0 30.0 0 0 0 @ 0 0 0\n"}}),
       9, "LAYER 1 ROW 2", 6},
      {"printed curve depth", opt(11, "S10\n1\n1 @\n0\n"), 10, "CURVE 1 (PILE GROUP, DEPTH)", 2},
      {"printed curve deflection", opt(11, "S10\n1\n1 2.0\n2\n0.01 @\n"), 10,
       "CURVE 1 (DEFLECTIONS)", 2},
      {"user p-y depth", opt(5, "S11\n1\n0 1\n@\n1\n0.0 0.0\n"), 11, "SET 1 CURVE 1 (DEPTH)", 1},
      {"user p-y point", opt(5, "S11\n1\n0 1\n0.0\n1\n@ 0.0\n"), 11, "SET 1 CURVE 1 POINT 1", 1},
      {"load-settlement point", opt(6, "S12\n1\n0 1\n@ 0.0\n"), 12, "CURVE 1 POINT 1", 1},
      {"torque-rotation point", opt(7, "S13\n1\n0 1\n0.0 @\n"), 13, "CURVE 1 POINT 1", 2},
      {"moment-curvature axial load", opt(9, "S14\n1\n0 1\n@\n1 1\n0.0 0.0\n"), 14,
       "SET 1 CURVE 1 (AXIAL LOAD)", 1},
      {"moment-curvature point", opt(9, "S14\n1\n0 1\n0.0\n1 1\n0.0 @\n"), 14,
       "SET 1 CURVE 1 POINT 1", 2},
      {"depth Y-FACTOR", opt(13, "S15\n1\n0 1\n0.0 1.0 @\n"), 15, "SET 1 POINT 1", 3},
      {"soil movement depth", opt(14, "S16\n1\n@ 0.0 0.0\n"), 16, "POINT 1", 1},
      {"export deflection", opt(15, "S17\n10 1 0\n1\n@\n"), 17, "EXPORT Y VALUE 1", 1},
      {"second-list value", opt(15, "S17\n10 0 1\n1\n@\n"), 17, "SECOND-LIST VALUE 1", 1},
  };
  // Each value beyond 1.0E+30 with the text the message prints: four decimals, and for a
  // three-digit exponent the letter E is left out, as in -1.0000+100.
  const std::pair<const char*, const char*> beyond[] = {
      {"1.1E30", "1.1000E+30"}, {"-1.0E100", "-1.0000+100"}, {"-1.7E308", "-1.7000+308"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto at = r.text.find('@');
    ASSERT_NE(at, std::string::npos);
    // The record number is the count of newlines before '@' plus 1, the deck line holding the
    // value, which is the record the message must name.
    const long record = std::count(r.text.begin(), r.text.begin() + at, '\n') + 1;
    // Puts the given text in place of the single '@'; the rest of the row's deck stays as written.
    auto with = [&](const char* value) {
      return r.text.substr(0, at) + value + r.text.substr(at + 1);
    };
    for (const auto& [value, printed] : beyond) {
      SCOPED_TRACE(value);
      InputHarness h;
      // All three values, of either sign, parse as finite doubles, so they give
      // STATUS_INPUT_BAD_VALUE and not STATUS_INPUT_UNREADABLE.
      EXPECT_EQ(h.read(with(value)), STATUS_INPUT_BAD_VALUE);
      const std::string message = "SECTION " + std::to_string(r.section) + " (" +
                                  titles[r.section] + "), RECORD " + std::to_string(record) +
                                  ": " + r.what + " ITEM " + std::to_string(r.item) + " " +
                                  printed + " IS ABOVE THE BOUND OF 1.0E+30 IN MAGNITUDE";
      EXPECT_NE(h.run_log().find(warning(message)), std::string::npos) << h.run_log();
      EXPECT_NE(h.report().find(warning(message)), std::string::npos);
    }
    // At the bound both signs read on one harness: +1.0E30 must give STATUS_OK, and -1.0E30 gives
    // r.at_minus_bound, which only the pile length row sets to a refusal, a length having to be
    // above 0.
    InputHarness h;
    EXPECT_EQ(h.read(with("1.0E30")), STATUS_OK) << h.run_log();
    EXPECT_EQ(h.read(with("-1.0E30")), r.at_minus_bound) << h.run_log();
  }
}

// A value fault found by the reader ends the run before the echo and the
// analysis: the report holds the warning and nothing of the input echo.
TEST(InputFaults, ValueFaultEndsTheRunBeforeTheAnalysis) {
  // Three divisor faults, each checked by a full run: a planar Y-FACTOR 0 in mode 0, a depth
  // Y-FACTOR 0 in a set that group 1 uses, and a SHEAR RF 0 against a section with a Vn of 5.5E5.
  const std::pair<std::string, const char*> faults[] = {
      {deck(rf_items(true, 0), {{6, one_group(true, 0.0)}}), "DIVIDES THE SOIL MODULUS"},
      {deck(rf_items(true, 0, 1), {{6, one_group(true, 1.0, 1.0, 1)}}, depth_rf_set(0.0)),
       "DIVIDES THE SOIL MODULUS"},
      {deck(items_with({}), comb_on_pile("1.0", "0.0", "1.3E7", "5.5E5")),
       "DIVIDES THE SHEAR DEMAND/CAPACITY"}};
  for (const auto& [text, message] : faults) {
    // Each deck runs in its own fixture, with the names file and the input written before run().
    test::RunFixture f("divisor");
    f.write_names();
    f.write_input(text);
    EXPECT_EQ(f.run(), STATUS_INPUT_BAD_VALUE);
    const std::string report = f.read_line_file(test::LINE_REPORT);
    EXPECT_NE(report.find(message), std::string::npos) << report;
    // The INPUT INFORMATION heading of the echo is absent, so the run stopped before echoing the
    // input.
    EXPECT_EQ(report.find("INPUT INFORMATION"), std::string::npos) << report;
  }
}

// A group whose L-S CURVE or T-R CURVE is 0 takes the curve that the echo
// generates for its pile property from the soil; a run without soil layers
// (a count of 0, or a negative one) has none to give, and its first
// solution refuses it by the group's own property. Group and property
// numbers differ, so the message shows which of the two it names.
TEST(InputFaults, GeneratedHeadCurveWithoutSoilLayers) {
  // One case with a single concentrated load of 100.0, so the run reaches its first solution,
  // where the head curves are taken.
  const std::string one_case =
      "1 0 0 0 0\n" + case_head() + "1\n0.0 100.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n0\n";
  // Each property has one section and 10 increments over a length of 10.0.
  const std::string property = "0 1\n10 10.0 1\n0.0 10.0 1 2.0E8 0 0\n";
  // A pipe 0.6 across and 0.56 inside, with an Mn of 2356.0 and a Vn of 3800.0 as items 7 and 8 of
  // record 4.
  const std::string cross_section =
      "1\n0 0 1\n'PIPE'\n0.6 0.56 0.0 0.0 0.0 0.0 0.0 0.0\n"
      "8.0E7 0.03644 0.0015344 0.0015344 0.0 245500.0 2356.0 3800.0 0.0 0\n";
  // Three-point user curves through the origin for sections 12 and 13; they are read only by decks
  // that set items 6 and 7.
  const std::string user_ls = "S12\n1\n0 3\n-3000.0 -0.1\n0.0 0.0\n6000.0 0.1\n";
  const std::string user_tr = "S13\n1\n0 3\n-1000.0 -0.1\n0.0 0.0\n1000.0 0.1\n";
  // prop is the third integer of record 1 and ls the fifth; y goes into HOR, item 2 of record 3,
  // so the groups stand apart.
  auto planar_group = [](int prop, int ls, double y) {
    return "2 1 " + std::to_string(prop) + " 0 " + std::to_string(ls) +
           " 0\n0.0 1.0 1.0 1.0 1.0\n0.0 " + std::to_string(y) + " 0.0 0.0\n";
  };
  // The spatial record 1 takes ls fifth and tr sixth; y goes into CORY.
  auto spatial_group = [](int prop, int ls, int tr, double y) {
    return "2 2 " + std::to_string(prop) + " 0 " + std::to_string(ls) + " " + std::to_string(tr) +
           " 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " + std::to_string(y) + " 0.0 0.0 90.0 0.0\n";
  };
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  // Group and property numbers are crossed so the message shows which one it names: the first case
  // names group 1 on property 2, the second passes group 1 on user curves and names group 2 on
  // property 1, the third has a user load-settlement curve but must generate its torque-rotation
  // curve.
  const Case cases[] = {
      {"planar, layer count -2, group 1 on property 2",
       deck(items_with({}), {{3, one_case},
                             {6, "2\n" + planar_group(2, 0, -1.0) + planar_group(1, 0, 1.0)},
                             {7, "2\n" + property + property},
                             {8, cross_section},
                             {9, "-2\n"}}),
       "LOAD-SETTLEMENT CURVE OF PILE PROPERTY 2 (PILE GROUP 1): NO CURVE WAS GENERATED, SINCE NO "
       "SOIL LAYER IS DEFINED"},
      {"spatial, no layers, group 2 on property 1 after a group of user curves",
       deck(items_with({{2, 3}, {6, 1}, {7, 1}}),
            {{3, one_case},
             {6, "2\n" + spatial_group(2, 1, 1, -1.0) + spatial_group(1, 0, 0, 1.0)},
             {7, "2\n" + property + property},
             {8, cross_section}},
            user_ls + user_tr),
       "LOAD-SETTLEMENT CURVE OF PILE PROPERTY 1 (PILE GROUP 2): NO CURVE WAS GENERATED, SINCE NO "
       "SOIL LAYER IS DEFINED"},
      {"spatial, layer count -1, a user load-settlement curve and a generated torque-rotation one",
       deck(items_with({{2, 3}, {6, 1}}),
            {{3, one_case},
             {6, "1\n" + spatial_group(2, 1, 0, 0.0)},
             {7, "2\n" + property + property},
             {8, cross_section},
             {9, "-1\n"}},
            user_ls),
       "TORQUE-ROTATION CURVE OF PILE PROPERTY 2 (PILE GROUP 1): NO CURVE WAS GENERATED, SINCE NO "
       "SOIL LAYER IS DEFINED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RunFixture f("no-soil");
    f.write_names();
    f.write_input(c.text);
    EXPECT_EQ(f.run(), STATUS_INPUT_BAD_REFERENCE);
    // The same warning block must reach both the run log and the report.
    EXPECT_NE(f.read_line_file(test::LINE_RUN_LOG).find(warning(c.message)), std::string::npos)
        << f.read_line_file(test::LINE_RUN_LOG);
    EXPECT_NE(f.read_line_file(test::LINE_REPORT).find(warning(c.message)), std::string::npos);
  }
}

// 100 cases is the limit and reads; 101 is refused before case 100's row
// or anything beyond is touched.
TEST(InputFaults, CaseCountAtAndAboveTheLimit) {
  // A count of 100 followed by 100 named cases, each with load counts 0, 0 and 0.
  std::string cases = "100 0 0 0 0\n";
  for (int i = 1; i <= 100; ++i) cases += case_head("CASE " + std::to_string(i)) + "0\n0\n0\n";
  InputHarness h;
  ASSERT_EQ(h.read(deck(items_with({}), {{3, cases}})), STATUS_OK) << h.run_log();
  EXPECT_EQ(nlc, 100);
  EXPECT_EQ(case_names(100).trimmed(), "CASE 100");

  // Case 100 is marked after the good read, and the same harness reads the next deck, so the
  // tables still hold the first read when the 101-case deck comes.
  case_names(100).set("UNTOUCHED");
  load_case_table(CASE_STATIC, 100) = SENTINEL;
  // All 101 cases are present, so the count is the only thing wrong.
  std::string over = "101 0 0 0 0\n";
  for (int i = 1; i <= 101; ++i) over += case_head("NEW CASE") + "0\n0\n0\n";
  ASSERT_EQ(h.read(deck(items_with({}), {{3, over}})), STATUS_INPUT_ABOVE_LIMIT);
  // The count stays 100 and case 1 keeps its name, so the refused read stored none of its cases,
  // not even the first.
  EXPECT_EQ(nlc, 100);
  EXPECT_EQ(case_names(100).trimmed(), "UNTOUCHED");
  EXPECT_EQ(case_names(1).trimmed(), "CASE 1");
  EXPECT_EQ(load_case_table(CASE_STATIC, 100), SENTINEL);
}

// A file cut after any record ends early, in the section of the record that
// is missing, and the message names the last record read.
TEST(InputFaults, FileEndingEarlyAnywhere) {
  // Both examples are cut after every line in turn.
  for (const char* name : {"spatial-group.dat", "planar-row.dat"}) {
    std::vector<std::string> lines;
    {
      std::istringstream in(example(name));
      for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    // One harness serves every cut; each read must still end early with the message for its own
    // cut.
    InputHarness h;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      SCOPED_TRACE(std::string(name) + " cut after record " + std::to_string(n));
      // section starts as TITLE RECORDS and changes only when a header lies among the lines
      // scanned below.
      std::string text, section = "TITLE RECORDS";
      for (std::size_t k = 0; k < n; ++k) text += lines[k] + "\n";
      // The section of the first missing record.
      for (std::size_t k = 2; k <= n && k < lines.size(); ++k) {
        if (lines[k].rfind("* SECTION ", 0) == 0) {
          // substr(10) skips "* SECTION " (ten characters), so "* SECTION 12 ..." gives 12.
          int number = std::stoi(lines[k].substr(10));
          section = "SECTION " + std::to_string(number);
        }
      }
      ASSERT_EQ(h.read(text), STATUS_INPUT_ENDS_EARLY);
      std::string log = h.run_log();
      // A numbered section is followed in the message by its title in parentheses, so the search
      // fixes "SECTION n (" but not the title.
      std::string where = section + (section == "TITLE RECORDS" ? "" : " (");
      EXPECT_NE(log.find("     " + where), std::string::npos) << log;
      // n lines read is record n: a cut after 0 lines reports record 0.
      EXPECT_NE(log.find(": THE INPUT DATA FILE ENDS AFTER RECORD " + std::to_string(n) + ", BEFORE "),
                std::string::npos)
          << log;
    }
  }
}

// No pile group under an embedded cap whose passive resistance is the
// equivalent lateral load (spatial cap option 1, or 2 and above with
// lateral model 0; planar cap option 1): the cap's level is that of the
// last pile group, so the run is refused by name at the count (before: a
// table index 0 in the analysis, status 70). The cap as a short pile
// (lateral model 1), a planar cap option other than 1, and cap option 0
// run without groups as before (outcome 7 for every solution).
TEST(InputFaults, EmbeddedCapWithoutPileGroups) {
  // The first integer of record 2b is the lateral model: 0 in the first string, 1 in the second.
  const std::string cap_2b_model0 = "3.0 3.0 1.0\n0 1 10 0.0 0.0 0.0\n";
  const std::string cap_2b_model1 = "3.0 3.0 1.0\n1 1 10 0.0 0.0 0.0\n";
  struct Case {
    const char* name;
    bool planar;
    int option;
    std::string cap;
    bool refused;
  };
  // refused is true where the cap's passive resistance takes the level of the last pile group; the
  // other cases must read with no group at all.
  const Case cases[] = {
      {"spatial, cap option 1", false, 1, "3.0 3.0 1.0\n", true},
      {"spatial, cap option 2, lateral model 0", false, 2, cap_2b_model0, true},
      {"spatial, cap option 3, lateral model 0", false, 3, cap_2b_model0, true},
      {"planar, cap option 1", true, 1, "3.0 3.0 1.0\n", true},
      {"spatial, cap option 2, lateral model 1", false, 2, cap_2b_model1, false},
      {"planar, cap option 2", true, 2, cap_2b_model0, false},
      {"spatial, cap option 0", false, 0, "3.0 3.0 1.0\n", false},
      {"planar, cap option 0", true, 0, "3.0 3.0 1.0\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Item 2 sets planar or spatial and item 3 the cap option; section 6 gives a count of 0.
    const std::string text =
        deck(items_with({{2, c.planar ? 2 : 3}, {3, c.option}}), {{2, c.cap}, {6, "0\n"}});
    InputHarness h;
    const int status = h.read(text);
    if (!c.refused) {
      EXPECT_EQ(status, STATUS_OK) << h.run_log();
      continue;
    }
    EXPECT_EQ(status, STATUS_INPUT_BAD_VALUE);
    // "3.0 3.0 1.0" with its newline is 12 characters, so a longer cap text also holds record 2b,
    // which moves the group count from record 14 to 15.
    const std::string message =
        "SECTION 6 (PILE GROUPS), RECORD " + std::string(c.cap.size() > 12 ? "15" : "14") +
        ": NO PILE GROUP, WHILE CAP OPTION " + std::to_string(c.option) +
        " (SECTION 1, ITEM 3) ASKS FOR THE PASSIVE RESISTANCE OF AN EMBEDDED CAP, WHOSE LEVEL "
        "IS THAT OF THE LAST PILE GROUP";
    EXPECT_NE(h.run_log().find(warning(message)), std::string::npos) << h.run_log();
    EXPECT_NE(h.report().find(warning(message)), std::string::npos);
  }
  // A group under the same cap is read.
  InputHarness h;
  // With one spatial group, the same cap option 1 reads, so the refusals above come only from the
  // count of 0.
  EXPECT_EQ(h.read(deck(items_with({{2, 3}, {3, 1}}), {{2, "3.0 3.0 1.0\n"}, {6, one_group(false, 1.0)}})),
            STATUS_OK)
      << h.run_log();
}

}  // namespace
}  // namespace orven
