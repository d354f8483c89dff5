// The per-run reset, and the account of every static table and word of the
// engine: which lasts for the run (reset here at the start of every call),
// which belongs to one pile (reset before each pile is solved, by
// reset_pile_state of core/state_reset.cpp), and which needs no reset
// because every run, solution or pile sets it before it reads it.
//
// Left alone, as set before every read:
// - envelope_min, envelope_max: the run driver resets groups 1 .. NPILES of
//   both stores before the first load case and before the first
//   combination, and the envelope report and extremes read only those
//   groups, only after a loop with at least one case or combination. At
//   86 MB they are also the one table whose reset would cost a run
//   measurable time and memory.
// - The solvers' work data: cap_solver_work_3d and cap_solver_work_2d (each
//   solution sets what it reads), lateral_work_3d, lateral_work_2d and the
//   embedded cap's node values (cleared or filled by every pile solve over
//   the slots it uses), the result passes' along-pile arrays, the head
//   displacement in pile axes of the planar pile in hand, axial_profile_group
//   (cleared by every axial head force, which comes before every lateral
//   solve), the marches' and the spacing factors' working arrays, the
//   combination sum of the loads, the envelope report's own table, the input
//   reader's section words, the input's p-y print code that the echo keeps
//   for the run and the entry routine's own stage word.
// - The record layer: every unit is closed at the end of every call; the
//   parsed layouts are a cache of what the layout strings say (found by
//   address too, the text compared), the record buffers are cleared before
//   each use, and the counts of writes are only read as the difference
//   over a step.
// - The spatial solver's plate entry for a flexible cap, which the run
//   driver hands it before every analysis.
// - The clock of the stop polls in long loops, which the entry routine
//   restarts at every start, and the lock on the control file, which it
//   takes at every start and releases at every end.
// - The test seams (the date clock, the solver and analysis hooks, the
//   replaceable p-y generators and user-spring routine), which are settings
//   of a test, not state of a run.

#include "run/state_reset.h"

#include "core/state_reset.h"
#include "run/control_file.h"
#include "run/echo/echo_phases.h"
#include "core/tables/tables.h"
#include "plate/element.h"
#include "plate/flexible_cap.h"
#include "plate/shape.h"
#include "soil/nonlinear_ei.h"
#include "soil/py_clay.h"
#include "soil/py_dispatch.h"
#include "soil/py_liquefied_sand.h"
#include "soil/py_node_cache.h"
#include "soil/py_sand.h"
#include "soil/py_silt.h"
#include "soil/py_weak_rock.h"
#include "spatial/coupling.h"
#include "spatial/lateral_kernel.h"
#include "spatial/lateral_pile.h"
#include "spatial/lateral_setup_values.h"
#include "spatial/pile_results.h"
#include "spatial/profile.h"

namespace orven {

namespace {

// The input tables: what a run's file does not give (rows beyond its
// counts, sections switched off, a layer's second row) would otherwise be
// the last run's.
void reset_input_tables() {
  renew_all(run_title, units_code, analysis_type, user_py_flag, user_tr_switch,
            nonlinear_ei_switch, axial_factor_switch, rf_mode, user_ls_switch,
            defined_soil_move_y, defined_soil_move_z, kpyop, depth_rf_switch, soil_move_switch,
            curve_export_switch, unformatted_export_switch, tz_export_points);
  renew_all(cap_passive_option, cap_model, cap_length, cap_width, cap_plan_width, cap_thickness,
            plate_x0, plate_y0, plate_nx, plate_ny, plate_e, plate_nu, cap_side_model,
            cap_soil_model, cap_increments, cap_k50, cap_f_ult, cap_y_max);
  renew_all(case_env_switch, case_env_print_option, case_env_print_step, comb_env_switch,
            comb_env_print_option, comb_env_print_step, envelope_columns, nsta,
            export_list1_switch, export_y_count, export_list2_switch, export_list2_count);
  renew_all(nlc, load_case_table, case_reals, case_names, case_conc_loads, dist_load_defs,
            dist_load_factors, stiff_levels, ncomb, comb_names, load_comb_table, comb_members,
            comb_factors, comb_reals, dist_set_count, dist_set_points, dist_set_depth,
            dist_set_load);
  renew_all(group_count_2d, group_input_2d, group_count_3d, group_input_3d, property_count,
            property_input, property_sections, cross_section_count, section_input);
  renew_all(soil_layer_count, soil_layer_input, depth_rf_set_count, depth_rf_point_count,
            depth_rf_depth, depth_rf_p_factor, depth_rf_y_factor, soil_move_count,
            soil_move_depth, soil_move_y, soil_move_z, soil_move_input_depth, soil_move_input_y,
            soil_move_input_z);
  renew_all(py_request_count, py_requests, export_y_values, export_list2_values,
            user_py_set_count, user_py_curve_count, user_py_depth, user_py_point_count, user_py_p,
            user_py_y, user_ls_curve_count, user_ls_point_count, user_ls_load, user_ls_disp,
            user_tr_curve_count, user_tr_point_count, user_tr_torque, user_tr_rotation,
            mc_set_count, mc_curve_count, mc_axial_load, mc_point_count, mc_moment, mc_curvature);
}

// The working tables built from the input, the curves and the soil tables.
void reset_working_tables() {
  renew_all(pile_table, npiles, head_fixity, group_spacing, cap_pile_geometry, group_rf,
            pile_types, nprop, type1_increments, section_table, section_eiset);
  renew_all(soil_layers, layer_soil_code, soil_curve_table, eq_depth_table, layer_node_range,
            py_work, py_property, sand_xb_table);
  renew_all(axial_curves, torsion_curves, input_py_curves, moment_curvature, ls_table,
            ls_table_count, ls_scratch, tz_curve_set, qw_curve, axial_shaft, curve_unit_labels,
            ae_table, py_curve_buffer);
  renew_all(node_coords, nnodes, pile_dist_loads, dist_axial_flag, llp_state, llp_geometry,
            llp_iter, axial_profile, pile_transform_mats_3d, pile_transform_mats_2d,
            pile_head_local, profile_table);
  renew_all(report_units, column_headings, run_file_names, version_label, control_file_lines);
}

// The control words of the run and of the solution in hand.
void reset_control_words() {
  renew_all(shared_consts, control_params, run_options_state, curve_mode, run_flags_state, kflag,
            solution_status, input_control_state, cap_element_flag, curve_store_mode,
            py_curve_points, py_request_no, export_depth, export_soil_code, export_below_ground,
            cap_base_resistance, cap_deflection, cap_load, cap_disp, cap_disp_2d, stiff_state,
            flexibility_without_value, stiff_option, current_case, linear_mode, target_search,
            env_first_flag, profile_output, curve_group, eqv_springs, disp_at_heads, method);
}

// Values that routines keep for themselves from one call to the next: the
// running layer values of the p-y criteria, the moment-curvature curve
// chosen last, the kept depth-only values of the pile nodes (p-y values,
// moment-curvature sets, the lateral solves' first rigidities and moduli;
// their keys hold on their own, the reset only empties them), TABLE D's
// repeated connection texts, the final passes' block counts, the plate hand-over's names, the plate element work state (whose
// records carry all nine Gauss points whatever the rule) and the counts of
// the lateral pile solves, the journal of piles that did not close and the
// reaction pass kept for the pile-head tangent.
void reset_private_state() {
  reset_py_clay_state();
  reset_py_sand_state();
  reset_py_silt_state();
  reset_py_limestone_state();
  reset_py_weak_rock_state();
  reset_py_liquefied_sand_state();
  clear_py_node_cache();
  no_closure_journal = nullptr;
  reset_tangent_basis();
  reset_nonlinear_ei_state();
  clear_lateral_setup_values();
  reset_connection_texts();
  begin_profile_blocks();
  begin_eqv_blocks();
  reset_plate_names();
  renew_all(plate_element_work, plate_shape_work, lateral_solve_counts);
}

}  // namespace

void reset_run_state() {
  reset_input_tables();
  reset_working_tables();
  reset_control_words();
  reset_pile_state();
  reset_private_state();
}

}  // namespace orven
