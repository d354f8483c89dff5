#pragma once
// Control words of the run and of the solution being run: shared constants,
// the case or combination controls, mode words, the cap vectors, the
// stiffness-estimation and target-search state, the profile output words
// and the equivalent springs.
//
// Words that the input reader fills (KPYOP, the input switches of the run
// flags, of the input control and of the cap and curve options, the cap
// data as read, the case counters, the envelope switches...) are declared
// with the input tables; this header holds the others of the same groups.

#include "core/tables/index.h"
#include "core/tables/sizes.h"

namespace orven {

// Values that several subsystems read; each reader takes what was stored last.
struct SharedConsts {
  double pi;                     // single-precision 3.14159 at the start, 2 asin(1) after the echo; some routines store it again
  double small_deflection;       // small-deflection threshold of the p-y modulus (1.0E-14, some generators reset it)
  double small_depth_tol;        // small-depth tolerance (1.0E-6)
  double coincident_depth_tol;   // coincident-depth tolerance (1.0E-5)
};
inline SharedConsts shared_consts;

// Controls of the case or combination being solved, copied by the run driver
// before each solution.
struct ControlParams {
  double tolerance;      // relative convergence tolerance of the cap iteration
  int max_iter;          // iteration limit of one load step
  double dt;             // first load fraction and first increment
  double dtmin;          // smallest increment
  int alt_tol_switch;    // 1: the alternate tolerances apply
  double alt_tol_disp;   // alternate tolerance on the largest translation increment
  double alt_tol_rot;    // alternate tolerance on the largest rotation increment
  double llp_tolerance;  // closure tolerance on the node deflections of a laterally loaded pile
  int llp_max_iter;      // largest number of solves of one laterally loaded pile
  int axial_variation;   // 1: axial load varies along piles with generated load-settlement curves
  int print_option;      // 0 results at the cap only, 1 also at the pile heads, 2 also along the piles
  int print_step;        // print the along-pile rows every k-th node
};
inline ControlParams control_params;

// Run options not filled by the reader (KPYOP is an input word).
struct RunOptionsState {
  int current_pile;      // pile group being solved
  int print_curves;      // cleared by the cap solvers so that the p-y routines print no curves
  int static_switch;     // 1 static loading, 0 cyclic, of the case or combination in hand
  double cycles;         // number of cycles of the case or combination in hand
};
inline RunOptionsState run_options_state;

// p-y mode word: 0 springs for the solvers, non-zero curves for printing or export.
inline int curve_mode;

// Run flags not filled by the reader (the user p-y and torque-rotation
// switches are input words).
struct RunFlagsState {
  int bearing_count;     // apparent bearing failures counted in the reaction pass
  int pullout_count;     // apparent pull-out failures counted in the reaction pass
  int torsion_count;     // apparent torsion failures counted in the reaction pass
  int write_warnings;    // 1: the head routines write and count failure warnings
  int ei_error;          // EI error word of the nonlinear rigidity (always 0)
  int user_py_sets;      // number of user p-y sets of the run, when the user p-y switch is 1
};
inline RunFlagsState run_flags_state;

// Mode in which the pile-head routines evaluate a pile: 0 iterating, 1 final
// pass printing the pile results, 2 final pass writing the equivalent stiffnesses.
inline int kflag;

// Outcome of the solution in hand: 0 ok, 1 a pile solution did not close,
// 2 singular cap stiffness, 3 pile-failure warnings.
inline int solution_status;

// Input-control words not filled by the reader.
struct InputControlState {
  int py_group;          // pile group whose multipliers the p-y routines apply
  int mc_sets;           // number of moment-curvature sets of the run, when the moment-curvature switch is 1
};
inline InputControlState input_control_state;

// Cap and curve option words set during the run.
// 1 while the embedded cap's own soil springs are evaluated (the p-y routines
// then take the cap width as the pile width); one word for the cap solvers,
// which set it, and the curve routines, which read it.
inline int cap_element_flag;
inline int curve_store_mode;   // 0 the generators print the curves they make, 1 they store them in py_curve_buffer

// Words of the curve being made, set by the curve printer and the curve
// export and read by the p-y generators.
inline int py_curve_points;    // point count of the curve (0: the generators' 17 default points)
inline int py_request_no;      // printed-curve request whose deflections a printed curve uses

// Export words a p-y generator sets while it stores a curve.
inline double export_depth;       // depth below the ground surface of the node evaluated
inline int export_soil_code;      // soil-model code of the generator that stored the curve
inline int export_below_ground;   // 1 when that depth is at least 1.0E-6, else 0

// Cap data words set during the run.
inline double cap_base_resistance;   // soil resistance at the pile-head level with the cap width as diameter
inline double cap_deflection;        // resultant lateral cap displacement, read by the user p-y curves at the cap level

// Cap load of the solution at the origin: X force, Y force, Z force, moments
// about X, Y, Z. For a planar solution components 1 to 3 hold the vertical
// force, the horizontal force and the moment about Z.
inline Arr1<double, CAP_DOF_3D> cap_load;

// Current cap displacement at the origin (spatial solver and plate model).
inline Arr1<double, CAP_DOF_3D> cap_disp;

// Current cap displacement of the planar solver: X, Y, rotation about Z.
inline Arr1<double, CAP_DOF_2D> cap_disp_2d;

// Stiffness-estimation state of the case in hand.
struct StiffState {
  Arr1<double, MAX_STIFF_LEVELS> levels;   // level values L(1 .. NL) of the case
  int nl;                                  // number of level values
  int run_kind;                            // 0 total-load or target point, 2 per-degree-of-freedom point
  int point_no;                            // current point (the pushed degree of freedom at a per-degree-of-freedom point)
  int level_no;                            // current level, or iteration of a target search
  int npoints;                             // number of points of the case (1 without estimation)
};
inline StiffState stiff_state;

// Flexibilities of the case in hand that have no value, (component, pushed
// degree of freedom, level): 1 where the displacement over the force carried
// is not a finite number (a level whose force is zero), 0 elsewhere; every
// record of a pushed degree of freedom's level sets its column anew. The
// scratch files hold 0.0 there; the flexibility table says so in words, and
// the diagonal stiffness estimate takes the unit column of a degree of
// freedom without load in the place of such a pushed one.
inline Arr3<int, CAP_DOF_3D, CAP_DOF_3D, MAX_STIFF_LEVELS> flexibility_without_value;

// Stiffness-estimation option of the case in hand (0 for combinations).
inline int stiff_option;

// Running number of the load case (1 .. NLC) during the case loop, and of
// the combination (1 .. NCOMB) during the combination loop (first word of
// CASE_COUNTERS; NLC is an input word).
inline int current_case;

// Linear-model switch, cleared by the run driver at its start and at every
// stiffness point; nothing sets it to another value.
inline int linear_mode;

// Target-deflection search, shared by the run driver, both cap solvers and
// the interpolation step. The run driver's names are used here; the cap
// solvers' names for the same fields are, in order, SEARCH_DEFL,
// SEARCH_FACTOR, COMPUTED_DEFL, TARGET_DEFL, LOAD_FACTOR, FIRST_DEFL,
// FIRST_FACTOR, SEARCH_TOL, NPAIRS, TARGET_DOF, SEARCH_STATE, SEARCH_ON and
// DOF_ONLY.
struct TargetSearch {
  Arr1<double, MAX_TARGET_PAIRS> ts_defl;     // deflections of the recorded pairs
  Arr1<double, MAX_TARGET_PAIRS> ts_factor;   // load factors of the recorded pairs, ascending
  double ts_computed;                         // deflection of the target degree of freedom after the last solution
  double ts_target;                           // target deflection of the current point
  double ts_current;                          // load factor of the current solution
  double ts_first_defl;                       // deflection of the first pair recorded in the case
  double ts_first_factor;                     // load factor of the first pair recorded in the case
  double ts_tol;                              // tolerance in percent
  int ts_count;                               // number of recorded pairs
  int ts_dof;                                 // target degree of freedom
  int ts_state;                               // 3 total-load basis, 2 iterate, 1 last iteration, 0 finished, -1 failed
  int ts_active;                              // 1 while a target-search point is solved
  int ts_dof_only;                            // non-zero: the factors scale only the target component
};
inline TargetSearch target_search;

// First word of the envelope options: 1 marks the first solution of the case
// loop or of the combination loop; the cap solvers raise it after every
// total-load solution that reached its tables.
inline int env_first_flag;

// Words of the along-pile output, set by the run driver before each solution.
struct ProfileOutput {
  double bending_rf;    // 1.0 for a load case, the combination's bending reduction factor
  double shear_rf;      // 1.0 for a load case, the combination's shear reduction factor
  int current_comb;     // number of the combination being solved, 0 while load cases run
};
inline ProfileOutput profile_output;

// Pile group of the p-y curve request last printed or exported.
inline int curve_group;

// Equivalent springs of the last solution of a target-search point, read back
// from the equivalent-stiffness file.
struct EqvSprings {
  Arr2<double, MAX_NODE_SLOTS, MAX_WORK_GROUPS> node_spring;   // lateral spring of node n (1 head .. N + 1 tip) of group i, (n, i)
  Arr1<double, MAX_WORK_GROUPS> top_axial_force;               // axial force at the pile head
  Arr1<double, MAX_WORK_GROUPS> top_axial_stiff;               // axial secant stiffness at the pile head
  Arr1<double, MAX_WORK_GROUPS> top_torsion_stiff;             // torsional secant stiffness at the pile head (spatial)
};
inline EqvSprings eqv_springs;

// Set at every start (1 and 2) and never changed.
inline int disp_at_heads;
inline int method;

}  // namespace orven
