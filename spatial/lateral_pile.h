#pragma once
// Spatial laterally loaded pile solver.

#include "core/tables/sizes.h"

namespace orven {

// Solve pile group pile for head deflections yt, zt and rotations theta_y,
// theta_z of the two lateral systems (a fixed head has y3 - y5 = 2 h theta_y
// and z3 - z5 = 2 h theta_z) under axial head force fa (compression
// positive) and torque t; after a closed solve writes the head shears vy, vz
// and moments m1 (x-y plane), m2 (x-z plane). A p-y data fault is stored in
// status (not cleared on entry); no closure sets solution_status := 1 and
// leaves the outputs unwritten. With kflag 1 or 2 a closed solve then runs
// the result pass or the equivalent-stiffness pass below.
void lateral_pile_3d(int pile, double yt, double theta_y, double zt, double theta_z,
                     double fa, double t, double& vy, double& vz, double& m1, double& m2,
                     int& status);

// The start of one iteration of a pile's closure loop, spatial or planar:
// counted in lateral_solve_counts, and a stop request heard (a pile that
// does not close may iterate for hours).
void begin_closure_iteration();

// The warning of a solve of pile group pile that did not close, to the
// report and the run log.
void write_no_closure_warning(int pile);

// The pile groups whose solves did not close, in the order of their
// warnings, while a caller has set no_closure_journal (one pass at most:
// more entries than pile groups is an engine fault).
struct NoClosureJournal {
  int count = 0;
  int piles[MAX_WORK_GROUPS];
  void note(int pile);
};
inline NoClosureJournal* no_closure_journal = nullptr;

// Sets no_closure_journal for its lifetime.
struct JournalScope {
  explicit JournalScope(NoClosureJournal& j) { no_closure_journal = &j; }
  ~JournalScope() { no_closure_journal = nullptr; }
  JournalScope(const JournalScope&) = delete;
  JournalScope& operator=(const JournalScope&) = delete;
};

// Flexural rigidity of property prop for bending in the x-y plane at
// coordinate x along pile group pile (section ends held, linear inside).
double elastic_ei_y_at(int pile, int prop, double x);

// The same for bending in the x-z plane.
double elastic_ei_z_at(int pile, int prop, double x);

// Both planes at once, as elastic_ei_y_at and elastic_ei_z_at give them.
void elastic_ei_both_at(int pile, int prop, double x, double& ei_y, double& ei_z);

// The sentinel row after the last section of property prop as the rigidity
// lookups of the planes given leave it (FROM := 1.2 x the pile length, the
// plane's top rigidity := that of the last section); nothing for a property
// without sections.
void write_rigidity_sentinel(int prop, bool y_plane, bool z_plane);

// The passes that end a closed solve of lateral_pile_3d in a final pass of
// the cap solver, with the solve's arrays in lateral_work_3d and llp_state
// (stresses and demand/capacity ratios filled): kflag 1 prints the pile's
// results and writes its rows; kflag 2 writes its equivalent stiffnesses.
// fa and t are the head axial force and torque of the call.
void lateral_pile_results_pass_3d(int pile, double fa, double t);
void lateral_pile_eqv_pass_3d(int pile, double fa, double t);

}  // namespace orven
