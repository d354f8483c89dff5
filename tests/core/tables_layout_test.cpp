#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <type_traits>

#include "core/tables/tables.h"

namespace orven {
namespace {


// Node arrays of the pile in hand: 100 increments, head at slot 4, tip at
// slot N + 4, three fictitious slots beyond each end.
static_assert(MAX_NODE_SLOTS == 107 && MAX_REAL_NODES == 101);
static_assert(HEAD_SLOT + MAX_INCREMENTS + 3 == MAX_NODE_SLOTS, "the last fictitious slot is the last slot");
static_assert(decltype(node_springs.es)::size == 107);
static_assert(decltype(node_springs.defl)::size == 107);
static_assert(decltype(llp_state.y)::size == 107);
static_assert(decltype(axial_profile.load)::size == 107);
static_assert(decltype(node_soil_reaction)::size == 107);
static_assert(decltype(pile_dist_loads.dist_node_load)::size == 107);

// Per-group tables: 2000 input groups plus the embedded cap.
static_assert(decltype(pile_table)::size == 2001);
static_assert(decltype(group_rf.pm)::size == 2001 && decltype(group_rf.ymy)::size == 2001);
static_assert(decltype(head_fixity)::size1 == 2001 && decltype(head_fixity)::size2 == 2);
static_assert(decltype(node_coords)::size1 == 2001 && decltype(node_coords)::size2 == 101);
static_assert(decltype(pile_dist_loads.dist_depth)::size1 == 101 && decltype(pile_dist_loads.dist_depth)::size2 == 2001);
static_assert(decltype(eqv_springs.node_spring)::size1 == 107 && decltype(eqv_springs.node_spring)::size2 == 2001);
static_assert(decltype(eq_depth_table)::size1 == 2001 && decltype(eq_depth_table)::size2 == 40,
              "equivalent depths for every group and every working layer");

// Sections: 20 per property plus the sentinel the lookups write.
static_assert(decltype(section_table)::size2 == 21 && decltype(section_eiset)::size2 == 20);
static_assert(decltype(section_table)::size1 == 102 && decltype(pile_types)::size == 102);

// Soil layers: 40 working layers, a sentinel top and first node NL + 1.
static_assert(decltype(soil_layers.layer_top)::size == 41 && decltype(soil_layers.layer_bottom)::size == 40);
static_assert(decltype(soil_layers.layer_first_node)::size == 41 && decltype(soil_layers.layer_last_node)::size == 40);
static_assert(decltype(py_work.layer_pu_sum)::size == 40 && decltype(py_work.layer_eq_depth)::size == 40);

// Stiffness levels sized for the 100 rows the input allows; 20 search pairs.
static_assert(decltype(stiff_state.levels)::size == 100);
static_assert(decltype(target_search.ts_defl)::size == 20 && decltype(target_search.ts_factor)::size == 20);

// Plain data: the tables can be cleared and copied bytewise.
static_assert(std::is_trivially_copyable_v<PileGroup> && std::is_standard_layout_v<PileGroup>);
static_assert(std::is_trivially_copyable_v<Envelope> && std::is_trivially_copyable_v<EqvSprings>);

TEST(TablesLayout, NodeArraysAreOneBasedOverAllSlots) {
  NodeSprings s{};
  s.es(1) = 1.0;
  s.es(107) = 107.0;
  EXPECT_EQ(s.es.data()[0], 1.0);
  EXPECT_EQ(s.es.data()[106], 107.0);
  EXPECT_THROW(s.es(0), IndexFault);
  EXPECT_THROW(s.es(108), IndexFault);
  EXPECT_THROW(pile_table(2002), IndexFault);
  EXPECT_THROW(node_coords(1, 102), IndexFault);
  EXPECT_THROW(section_table(1, 22), IndexFault);
}

TEST(TablesLayout, PerGroupBlocksMatchThePileTables) {
  // A pile's profile table is one block of an envelope store: same slot and
  // column numbering, slots of a column contiguous, columns one after the other.
  const double* row = &envelope_max.profile(1, 1, 7);
  EXPECT_EQ(&envelope_max.profile(107, 1, 7) - row, 106);
  EXPECT_EQ(&envelope_max.profile(1, 2, 7) - row, 107);
  EXPECT_EQ(&envelope_max.profile(1, 1, 8) - row, 107 * 25);
  EXPECT_EQ(&profile_table(1, 2) - &profile_table(1, 1), 107);
  EXPECT_EQ(profile_table.column(25) - profile_table.column(1), 107 * 24);
  // The distributed-load points of one group are contiguous.
  EXPECT_EQ(&pile_dist_loads.dist_depth(2, 5) - &pile_dist_loads.dist_depth(1, 5), 1);
  EXPECT_EQ(&pile_dist_loads.dist_depth(1, 6) - &pile_dist_loads.dist_depth(1, 5), 101);
  // Soil curve columns hold their points contiguously.
  EXPECT_EQ(&soil_curve_table.points(2, SOIL_CURVE_DEPTH) - &soil_curve_table.points(1, SOIL_CURVE_DEPTH), 1);
  // 6 x 6 matrices are column-major.
  EXPECT_EQ(&pile_transform_mats_3d.r(2, 1) - &pile_transform_mats_3d.r(1, 1), 1);
  EXPECT_EQ(&pile_transform_mats_3d.r(1, 2) - &pile_transform_mats_3d.r(1, 1), 6);
}

bool all_zero(const void* p, std::size_t n) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i)
    if (b[i] != 0) return false;
  return true;
}

#define ZERO(t) ok = all_zero(&(t), sizeof(t)) && ok

// What a run does not set keeps what the previous run left, and zero in a
// fresh load: check that in a freshly started process.
TEST(TablesLayoutDeathTest, TablesAreZeroInAFreshProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool ok = true;
        ZERO(pile_table); ZERO(npiles); ZERO(head_fixity); ZERO(group_spacing);
        ZERO(cap_pile_geometry); ZERO(group_rf); ZERO(pile_types); ZERO(nprop);
        ZERO(type1_increments); ZERO(section_table); ZERO(section_eiset);
        ZERO(soil_layers); ZERO(layer_soil_code); ZERO(soil_curve_table); ZERO(eq_depth_table);
        ZERO(layer_node_range); ZERO(py_work); ZERO(py_property); ZERO(sand_xb_table);
        ZERO(axial_curves); ZERO(torsion_curves); ZERO(input_py_curves); ZERO(moment_curvature);
        ZERO(ls_table); ZERO(ls_table_count); ZERO(ls_scratch); ZERO(py_curve_buffer);
        ZERO(node_springs); ZERO(node_move_y); ZERO(node_move_z); ZERO(node_soil_reaction);
        ZERO(node_es_move); ZERO(llp_state); ZERO(llp_geometry); ZERO(llp_iter);
        ZERO(axial_profile); ZERO(node_coords); ZERO(nnodes); ZERO(pile_dist_loads);
        ZERO(dist_axial_flag); ZERO(pile_transform_mats_3d); ZERO(pile_head_local);
        ZERO(profile_table); ZERO(envelope_min); ZERO(envelope_max);
        ZERO(shared_consts); ZERO(control_params); ZERO(run_options_state); ZERO(curve_mode);
        ZERO(run_flags_state); ZERO(kflag); ZERO(solution_status); ZERO(input_control_state);
        ZERO(cap_element_flag); ZERO(cap_element_flag); ZERO(curve_store_mode);
        ZERO(cap_base_resistance); ZERO(cap_deflection); ZERO(cap_load); ZERO(cap_disp);
        ZERO(cap_disp_2d); ZERO(stiff_state); ZERO(stiff_option); ZERO(linear_mode);
        ZERO(target_search); ZERO(env_first_flag); ZERO(profile_output); ZERO(curve_group);
        ZERO(eqv_springs); ZERO(disp_at_heads); ZERO(method);
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orven
