/*
 * Tests the depth lookups that turn a depth below the pile head or the ground into section
 * properties and soil values. SectionLookups fills property 2 with two sections whose values
 * differ in each field, so each case shows which section a depth resolved to, whether the value
 * was interpolated or held at an end, and where the sentinel section 3 sits. SoilLookups lays two
 * soil layers through set_soil and checks the point lookups at interfaces, the depth-averaged
 * weight and strength, the warning text and status codes past the curves, NaN input, and the clay
 * and sand coefficient tables indexed by depth over diameter. Cases not built here rely on the
 * SoilScene fixture: its section 1 tapering over 0 to 8, pile 1, and py_property.
 */
#include "soil/lookups.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/numbers.h"
#include "core/status_codes.h"
#include "tests/soil/soil_fixture.h"

namespace orven {
namespace {

using soiltest::LayerSoil;
using soiltest::set_soil;

// Property 2 is built here so that the fixture's property 1 stays as it is for the tests that use
// it.
class SectionLookups : public soiltest::SoilScene {
 protected:
  // Property 2: sections 0-10 (DIAM 1.0, E 1) and 10-20 (DIAM 2.0, E 2).
  void two_sections(double to1 = 10.0, double from2 = 10.0) {
    pile_types(2).length = 20.0;
    pile_types(2).nsect = 2;
    Section& a = section_table(2, 1);
    Section& b = section_table(2, 2);
    // Both sections are cleared first so that no field left by the fixture or an earlier test
    // leaks into a lookup.
    soiltest::clear(a);
    soiltest::clear(b);
    // Section 1 has a constant diameter and a tapering area, and section 2 the reverse, so a case
    // can tell from the diameter and area which section a depth was resolved in.
    a.from = 0.0; a.to = to1; a.diam_top = a.diam_bot = 1.0; a.area_top = 1.0; a.area_bot = 3.0;
    b.from = from2; b.to = 20.0; b.diam_top = 2.0; b.diam_bot = 4.0; b.area_top = b.area_bot = 5.0;
    // E and the EI set numbers differ between sections and directions, so a lookup that picks the
    // wrong section or the wrong direction fails visibly.
    section_eiset(2, 1).e = 1.0;
    section_eiset(2, 2).e = 2.0;
    section_eiset(2, 1).set_nlei_y = 3;
    section_eiset(2, 2).set_nlei_y = 4;
    section_eiset(2, 1).set_nlei_z = 5;
    section_eiset(2, 2).set_nlei_z = 6;
  }
};

TEST_F(SectionLookups, SearchByToHoldsTheEndsAndInterpolates) {
  two_sections();
  struct Case { double xd, diam, area, e; int sety, setz; };
  // Worked values: at 5 the area is 1 + (3 - 1) x 5/10 = 2. At 15 the diameter is 2 + (4 - 2) x
  // 5/10 = 3. At 10 the diameter and area come from the bottom of section 1, while E and the set
  // numbers come from section 2, because those lookups search on the next section's FROM.
  const Case cases[] = {
      {-1.0, 1.0, 1.0, 1.0, 3, 5},   // above the head: top of section 1 / section 1
      {0.0, 1.0, 1.0, 1.0, 3, 5},
      {5.0, 1.0, 2.0, 1.0, 3, 5},
      {10.0, 1.0, 3.0, 2.0, 4, 6},   // the upper section's bottom; E of the lower section
      {15.0, 3.0, 5.0, 2.0, 4, 6},
      {22.0, 4.0, 5.0, 2.0, 4, 6},   // below the last TO, within 1.2 x LENGTH: bottom values
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xd);
    EXPECT_DOUBLE_EQ(section_diameter_at(2, c.xd), c.diam);
    EXPECT_DOUBLE_EQ(section_area_at(2, c.xd), c.area);
    EXPECT_DOUBLE_EQ(section_e_at(2, c.xd), c.e);
    EXPECT_EQ(section_eiset_y_at(2, c.xd), c.sety);
    EXPECT_EQ(section_eiset_z_at(2, c.xd), c.setz);
  }
}

TEST_F(SectionLookups, GapBetweenSectionsDependsOnTheSearch) {
  // Section 1 ends at 8 and section 2 starts at 10, leaving a gap from 8 to 10; xd = 9 lies in
  // that gap.
  two_sections(8.0, 10.0);
  // By TO: xd = 9 falls in section 2 and is extrapolated back from its top.
  EXPECT_DOUBLE_EQ(section_diameter_at(2, 9.0), 2.0 + (4.0 - 2.0) * (9.0 - 10.0) / 10.0);
  // By the next FROM: still section 1.
  EXPECT_DOUBLE_EQ(section_e_at(2, 9.0), 1.0);
}

TEST_F(SectionLookups, EveryTaperedMemberOfTheFixture) {
  // Section 1 of the fixture tapers over 0 .. 8: at 2 the values are a
  // quarter of the way from top to bottom.
  const double f = 2.0 / 8.0;
  // With f = 0.25 the diameter is 1.0 - 0.4 x 0.25 = 0.9. Height, width and kind are not
  // interpolated: height is 1.5 throughout section 1 and 0.6 in section 2.
  EXPECT_DOUBLE_EQ(section_diameter_at(1, 2.0), 1.0 + (0.6 - 1.0) * f);
  EXPECT_DOUBLE_EQ(section_area_at(1, 2.0), 0.8 + (0.3 - 0.8) * f);
  EXPECT_DOUBLE_EQ(section_iz_at(1, 2.0), 0.05 + (0.01 - 0.05) * f);
  EXPECT_DOUBLE_EQ(section_iy_at(1, 2.0), 0.04 + (0.02 - 0.04) * f);
  EXPECT_DOUBLE_EQ(section_gj_at(1, 2.0), 500.0 + (100.0 - 500.0) * f);
  EXPECT_DOUBLE_EQ(section_mn_at(1, 2.0), 900.0 + (500.0 - 900.0) * f);
  EXPECT_DOUBLE_EQ(section_vn_at(1, 2.0), 300.0 + (100.0 - 300.0) * f);
  EXPECT_DOUBLE_EQ(section_height_at(1, 2.0), 1.5);
  EXPECT_DOUBLE_EQ(section_width_at(1, 2.0), 0.5);
  EXPECT_EQ(section_kind_at(1, 2.0), 1);
  EXPECT_DOUBLE_EQ(section_height_at(1, 12.0), 0.6);
  EXPECT_EQ(section_kind_at(1, 12.0), 2);
  // A taper of 1.0 to 0.5 over 0 .. 10 gives 0.75 at 5.
  section_table(1, 1).to = 10.0;
  section_table(1, 1).diam_bot = 0.5;
  section_table(1, 2).from = 10.0;
  EXPECT_DOUBLE_EQ(section_diameter_at(1, 5.0), 0.75);
}

TEST_F(SectionLookups, DepthIsMeasuredFromTheHeadOfTheCurrentPile) {
  // Pile 2 is pile 1 with VERT 4, so each depth is reduced by 4. Depth 6 gives the pile-1 value at
  // 2, and 11.5 is 7.5 below the head, which is still section 1.
  pile_table(2) = pile_table(1);
  pile_table(2).vert = 4.0;
  run_options_state.current_pile = 2;
  EXPECT_DOUBLE_EQ(section_diameter_at(1, 6.0), 1.0 + (0.6 - 1.0) * 2.0 / 8.0);
  EXPECT_DOUBLE_EQ(section_e_at(1, 11.5), 3.0E7);
  EXPECT_DOUBLE_EQ(section_e_at(1, 12.0), 2.0E7);  // 8 below the head: the next FROM is 8
}

TEST_F(SectionLookups, ZeroDiameterGivesTheTopDiameterOfTheLastSection) {
  // Only the diameter is zeroed. The area at 3 is still interpolated, 0.8 - 0.5 x 3/8 = 0.6125.
  section_table(1, 1).diam_top = section_table(1, 1).diam_bot = 0.0;
  EXPECT_DOUBLE_EQ(section_diameter_at(1, 3.0), 0.6);
  EXPECT_DOUBLE_EQ(section_area_at(1, 3.0), 0.8 + (0.3 - 0.8) * 3.0 / 8.0);
}

TEST_F(SectionLookups, SentinelFollowsTheLengthAtEveryCall) {
  two_sections();
  (void)section_e_at(2, 1.0);
  EXPECT_DOUBLE_EQ(section_table(2, 3).from, sp(1.2f) * 20.0);
  EXPECT_DOUBLE_EQ(section_e_at(2, 23.0), 2.0);   // below the last TO, above 1.2 x 20
  // After LENGTH is shortened to 10, the next call of any lookup moves the sentinel to 12. Depth
  // 30, past it, still resolves to the last real section.
  pile_types(2).length = 10.0;
  (void)section_diameter_at(2, 1.0);
  EXPECT_DOUBLE_EQ(section_table(2, 3).from, sp(1.2f) * 10.0);
  EXPECT_DOUBLE_EQ(section_e_at(2, 30.0), 2.0);   // beyond the sentinel: the last section
}

TEST_F(SectionLookups, ZeroLengthSectionGivesItsTopValue) {
  two_sections(10.0, 10.0);
  Section& z = section_table(2, 2);
  // A section with FROM equal to TO has no length to interpolate over, so at 10 the diameter is
  // its top value 7, not a value between 7 and 9.
  z.from = z.to = 10.0;
  z.diam_top = 7.0;
  z.diam_bot = 9.0;
  section_table(2, 1).to = 9.0;
  EXPECT_DOUBLE_EQ(section_diameter_at(2, 10.0), 7.0);
}

// ---- Soil ---------------------------------------------------------------------

class SoilLookups : public soiltest::SoilScene {
 protected:
  // Layers 0-10 and 10-20 with the values given at their tops and bottoms.
  void two_layers(std::array<double, 4> k, std::array<double, 4> strength,
                  std::array<double, 4> weight = {0.06, 0.06, 0.03, 0.03}) {
    // The k pair also fills the last two curves of each layer, which is why the phi and e50
    // lookups below return k values.
    const LayerSoil layers[2] = {
        {0.0, 10.0, {k[0], k[1]}, {strength[0], strength[1]}, {weight[0], weight[1]}, {k[0], k[1]}, {k[0], k[1]}},
        {10.0, 20.0, {k[2], k[3]}, {strength[2], strength[3]}, {weight[2], weight[3]}, {k[2], k[3]}, {k[2], k[3]}}};
    const int codes[2] = {1, 1};
    set_soil(layers, codes);
  }
};

TEST_F(SoilLookups, PointLookupsAtInterfacesAndAboveTheFirstPoint) {
  two_layers({100, 200, 300, 400}, {5, 6, 7, 8});
  int status = 0;
  // At the interface, k, e50 and phi are the mean of the upper bottom value and the lower top
  // value: (200 + 300) / 2 = 250. Strength instead takes the lower layer's top value.
  EXPECT_DOUBLE_EQ(soil_k_at(10.0), 250.0);
  EXPECT_DOUBLE_EQ(soil_er_at(10.0), 0.0);
  EXPECT_DOUBLE_EQ(soil_e50_at(10.0), 250.0);
  EXPECT_DOUBLE_EQ(soil_phi_at(10.0, status), 250.0);
  EXPECT_DOUBLE_EQ(soil_strength_at(10.0, status), 7.0);  // the lower layer's top value
  EXPECT_DOUBLE_EQ(soil_k_at(5.0), 150.0);
  EXPECT_DOUBLE_EQ(soil_k_at(15.0), 350.0);
  EXPECT_DOUBLE_EQ(soil_k_at(20.0), 400.0);
  EXPECT_DOUBLE_EQ(soil_k_at(0.0), 100.0);
  // Above the first point the first segment is extended: 100 + (200 - 100) x (-5/10) = 50.
  EXPECT_DOUBLE_EQ(soil_k_at(-5.0), 50.0);  // the first segment extended
  EXPECT_EQ(status, 0);

  // When either interface value is 0, the other is returned and no mean is taken.
  two_layers({100, 0, 300, 400}, {5, 0, 7, 8});
  EXPECT_DOUBLE_EQ(soil_k_at(10.0), 300.0);
  two_layers({100, 200, 0, 400}, {5, 6, 0, 8});
  EXPECT_DOUBLE_EQ(soil_k_at(10.0), 200.0);
  EXPECT_DOUBLE_EQ(soil_strength_at(10.0, status), 6.0);  // lower value 0: the upper
  EXPECT_DOUBLE_EQ(soil_rqd_at(10.0), 0.0);
}

TEST_F(SoilLookups, DefaultSubgradeModulus) {
  two_layers({100, 200, 0, 0}, {5, 6, 7, 8});
  // Below the ground the result is 0. At 10 it is the plain mean, and at 15 it depends on
  // units_code; below the last point it equals the value at 15.
  EXPECT_DOUBLE_EQ(soil_k_default_at(-1.0), 0.0);
  EXPECT_DOUBLE_EQ(soil_k_default_at(10.0), 100.0);  // plain mean of 200 and 0
  units_code = 1;
  EXPECT_DOUBLE_EQ(soil_k_default_at(15.0), 50.0);
  units_code = 3;
  EXPECT_DOUBLE_EQ(soil_k_default_at(15.0), 50.0);
  units_code = 2;
  EXPECT_DOUBLE_EQ(soil_k_default_at(15.0), 13575.0);
  EXPECT_DOUBLE_EQ(soil_k_default_at(25.0), 13575.0);  // below the last point
}

TEST_F(SoilLookups, AverageUnitWeight) {
  int status = 0;
  two_layers({1, 1, 1, 1}, {1, 1, 1, 1}, {0.06, 0.06, 0.06, 0.06});
  for (double x : {0.5, 5.0, 10.0, 14.0, 20.0}) EXPECT_NEAR(avg_unit_weight(x, status), 0.06, 1e-15) << x;
  two_layers({1, 1, 1, 1}, {1, 1, 1, 1});
  // The average is weighted by thickness from the surface: at 20 it is (10 x 0.06 + 10 x 0.03) /
  // 20 = 0.045. A negative depth gives 0.
  EXPECT_DOUBLE_EQ(avg_unit_weight(20.0, status), 0.045);
  EXPECT_DOUBLE_EQ(avg_unit_weight(15.0, status), (10.0 / 15.0) * 0.06 + (5.0 / 15.0) * 0.03);
  EXPECT_DOUBLE_EQ(avg_unit_weight(-0.1, status), 0.0);
  // When the first layer has no weight, a very shallow depth returns the first positive weight,
  // 0.03, and not 0.
  two_layers({1, 1, 1, 1}, {1, 1, 1, 1}, {0.0, 0.0, 0.03, 0.03});
  EXPECT_DOUBLE_EQ(avg_unit_weight(5.0E-7, status), 0.03);  // the first positive weight
  EXPECT_EQ(status, 0);
}

TEST_F(SoilLookups, AverageStrengthFromTheTopOfTheFirstLayer) {
  two_layers({1, 1, 1, 1}, {10, 20, 40, 40});
  // Each layer contributes the mean of its top and bottom values, weighted by the part of its
  // thickness above x. At 20 this is 0.5 x 15 + 0.5 x 40 = 27.5.
  EXPECT_DOUBLE_EQ(avg_strength(10.0), 15.0);
  EXPECT_DOUBLE_EQ(avg_strength(20.0), (10.0 / 20.0) * (10.0 + 20.0) * 0.5 + (10.0 / 20.0) * (40.0 + 40.0) * 0.5);
  EXPECT_DOUBLE_EQ(avg_strength(0.0), 10.0);
  EXPECT_DOUBLE_EQ(avg_strength(-1.0), 0.0);
  EXPECT_EQ(report(), "");
  // Past the curve the result is 0 and a warning goes to the report only: the run log stays empty,
  // unlike the lookups in the next test.
  EXPECT_DOUBLE_EQ(avg_strength(25.0), 0.0);
  EXPECT_EQ(report(),
            "\n                             **** WARNING ****\n"
            "     THE VALUE OF X = 0.25E+02IS BEYOND THE EXTENT OF THE\n"
            "     INPUT CURVE FOR STRENGTH\n");
  EXPECT_EQ(run_log(), "");
}

TEST_F(SoilLookups, BeyondTheCurvesWarnAndStoreTheirCodes) {
  two_layers({100, 200, 300, 400}, {5, 6, 7, 8});
  struct Case {
    const char* name;
    double (*lookup)(double, int&);
    int code;
    const char* text;
  };
  const Case cases[] = {
      {"unit weight", avg_unit_weight, STATUS_BEYOND_UNIT_WEIGHT_CURVE,
       "\n                             **** WARNING ****\n"
       "     THE VALUE OF X = 0.36E+02IS BEYOND THE EXTENT OF\n"
       "     THE INPUT CURVE FOR UNIT WEIGHT\n"},
      {"strength", soil_strength_at, STATUS_BEYOND_STRENGTH_CURVE,
       "\n                             **** WARNING ****\n"
       "     THE VALUE OF X =  0.4E+02 IS BEYOND THE EXTENT OF\n"
       "     THE INPUT STRENGTH CURVE\n"},
      {"phi", soil_phi_at, STATUS_BEYOND_PHI_CURVE,
       "\n                             **** WARNING ****\n"
       "     THE VALUE OF X =  0.4E+02 IS BEYOND THE EXTENT OF\n"
       "     THE INPUT PHI CURVE\n"},
  };
  std::string expected;
  // The expected text accumulates, because each warning is appended to both the report and the run
  // log. Depth 36 lies past the curves, which end at 20.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int status = 0;
    EXPECT_DOUBLE_EQ(c.lookup(36.0, status), 0.0);
    EXPECT_EQ(status, c.code);
    expected += c.text;
    EXPECT_EQ(report(), expected);
    EXPECT_EQ(run_log(), expected);
    // A lookup that succeeds does not clear a code already in the word.
    EXPECT_GT(c.lookup(5.0, status), 0.0);
    EXPECT_EQ(status, c.code);
  }
  // The other point lookups give 0.0 there, without a word.
  EXPECT_DOUBLE_EQ(soil_k_at(36.0), 0.0);
  EXPECT_DOUBLE_EQ(soil_e50_at(36.0), 0.0);
  EXPECT_EQ(report(), expected);
}

TEST_F(SoilLookups, ANonNumberDepthEndsLikeADepthBeyondTheCurves) {
  // No comparison holds for NaN: the scans must end, the status lookups store
  // their codes and the others give 0.0 (or the held end values of a section).
  two_layers({100, 200, 300, 400}, {5, 6, 7, 8});
  // Each status lookup gets its own word, so each code is checked apart from the others.
  const double nan = std::nan("");
  int s1 = 0, s2 = 0, s3 = 0;
  EXPECT_DOUBLE_EQ(soil_strength_at(nan, s1), 0.0);
  EXPECT_DOUBLE_EQ(soil_phi_at(nan, s2), 0.0);
  EXPECT_DOUBLE_EQ(avg_unit_weight(nan, s3), 0.0);
  EXPECT_EQ(s1, STATUS_BEYOND_STRENGTH_CURVE);
  EXPECT_EQ(s2, STATUS_BEYOND_PHI_CURVE);
  EXPECT_EQ(s3, STATUS_BEYOND_UNIT_WEIGHT_CURVE);
  EXPECT_DOUBLE_EQ(soil_k_at(nan), 0.0);
  EXPECT_DOUBLE_EQ(avg_strength(nan), 0.0);
  EXPECT_DOUBLE_EQ(section_diameter_at(1, nan), 0.6);
  EXPECT_DOUBLE_EQ(section_e_at(1, nan), 2.0E7);
}

TEST_F(SoilLookups, ClayCoefficientsAgainstDepthOverDiameter) {
  // x/b = (x - GROUND_LEVEL) / b, b the diameter of py_property at x: 1.0
  // down to 8 (section 1 made straight), 0.6 below.
  py_property = 1;
  // Setting diam_bot to 1.0 makes section 1 straight, so b = 1 down to 8. At 2.5 the ratio x/b is
  // 2.5, midway between two table points.
  section_table(1, 1).diam_bot = 1.0;
  soil_layers.ground_level = 0.0;
  EXPECT_NEAR(clay_as_at(2.5), 0.57, 1e-7);
  EXPECT_DOUBLE_EQ(clay_as_at(2.5), sp(0.55f) + (sp(0.59f) - sp(0.55f)) * 0.5);
  EXPECT_NEAR(clay_as_at(7.0), 0.6, 1e-7);   // the last segment is flat
  EXPECT_NEAR(clay_ac_at(0.5), 0.245, 1e-7);
  EXPECT_NEAR(clay_ac_at(12.0), 0.3, 1e-7);  // x/b = 20
  EXPECT_DOUBLE_EQ(clay_as_at(-1.0), sp(0.223f) - (sp(0.46f) - sp(0.223f)));  // first segment extended
  // Raising the ground level by 2 shifts every depth, so 4.5 gives the value found at 2.5 with the
  // ground at 0.
  soil_layers.ground_level = 2.0;
  EXPECT_NEAR(clay_as_at(4.5), 0.57, 1e-7);
  EXPECT_NEAR(clay_ac_at(2.5), 0.245, 1e-7);
}

TEST_F(SoilLookups, SandCoefficientsOverTheSandAbscissas) {
  const double xb[10] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
  for (int i = 1; i <= 10; ++i) sand_xb_table(i) = xb[i - 1];
  const double a_static[10] = {2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.90, 0.88, 0.88};
  py_property = 1;
  soil_layers.ground_level = 0.0;
  section_table(1, 1).diam_bot = 1.0;  // diameter 1.0 down to 8
  // With b = 1, x/b = 3.5 lies midway between 3.0 (1.06) and 4.0 (0.90), giving 0.98. Below 0 the
  // first segment is extended: 2.83 + 0.35.
  EXPECT_NEAR(sand_coeff_at(3.5, a_static), 0.98, 1e-12);
  EXPECT_NEAR(sand_coeff_at(6.0, a_static), 0.88, 1e-12);
  EXPECT_NEAR(sand_coeff_at(7.5, a_static), 0.88, 1e-12);
  EXPECT_NEAR(sand_coeff_at(0.75, a_static), (2.48 + 2.11) / 2.0, 1e-12);
  EXPECT_NEAR(sand_coeff_at(-0.5, a_static), 2.83 + (2.83 - 2.48), 1e-12);
}

}  // namespace
}  // namespace orven
