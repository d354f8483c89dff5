#pragma once
// The plate run of a flexible cap.

#include <string>

#include "plate/plate_model.h"

namespace orven {

// The norms of one plate iteration: of the assembled right-hand side, of
// the increment and of the step's displacement, translations and rotations
// apart; and the right-hand side split into the out-of-balance of the free
// degrees of freedom and what the supports carry at the prescribed ones
// (restraint code 1), where it is a reaction, not a force left unbalanced.
// Without prescribed degrees of freedom the out-of-balance is rhs, rrhs.
// load_rhs and load_rrhs: the same norms of the external loads alone at the
// step's level.
struct PlateIterationNorms {
  double rhs = 0.0, rrhs = 0.0, d = 0.0, r = 0.0, u = 0.0, ru = 0.0;
  double free_rhs = 0.0, free_rrhs = 0.0, support_rhs = 0.0, support_rrhs = 0.0;
  double load_rhs = 0.0, load_rrhs = 0.0;
};

// Whether the out-of-balance of a load step's iteration (now) has fallen
// below a hundredth of what drives the step: its first iteration's
// out-of-balance (first) and the supports' reactions at now. Merely
// smaller is not enough: the out-of-balance is that of the step before the
// iteration's increment, and on a cap near a mechanism the increment that
// follows a halved out-of-balance undoes the balance again (printed pile
// heads carrying -992 kN of 1200 kN). Forces and moments are each weighted
// by the step's displacement of its kind so far (now.u, now.ru), so that
// they add up as work in any units.
// What the step carries, its external loads at its level and the supports'
// reactions at now, weighted alike, is the scale of two more cases:
// - an out-of-balance of 1.0E-10 of what the step carries or less has
//   fallen whatever the first was: it is the rounding of the sums that
//   balance the step, in any units;
// - a step whose load increment is only the rounding of the summed load
//   fractions (rounding_step: DT 0.1 sums to 0.9999999999999999, and a last
//   step of 1E-16 of the load follows) adds no drive of its own, and its
//   first out-of-balance is what the step before it left: what it carries
//   drives it as well.
// A non-finite out-of-balance never has fallen. A step whose increments
// pass is accepted only when this holds too.
bool plate_residual_has_fallen(const PlateIterationNorms& first, const PlateIterationNorms& now,
                               bool rounding_step = false);

// Whether a load step from the level from to the level to adds no more than
// the rounding that sums additions and subtractions of increments may leave
// in a level between tini and tend: each rounds by at most half a unit in the
// last place of its result, and the results lie within max(|tini|, |tend|)
// and one increment.
bool plate_step_is_rounding(double from, double to, int sums, double tini, double tend);

// Where a plate run writes its log: from the start of the file (a plate
// run on its own, the first plate solution of a run), or after the records
// that the run's earlier plate solutions wrote there (append); heading,
// when not empty, is the record that comes first (the solution's load case
// or combination).
struct PlateLogStart {
  bool append = false;
  std::string heading;
};

// The start of a plate run: the name file, the plate files, the control
// records and the rest of the plate data (read, echoed, checked, points
// located); the data file is closed again. False with status set when any
// of it fails.
bool plate_start(PlateModel& m, int& status, const PlateLogStart& log = PlateLogStart{});

// One Newton iteration of the load step in hand at TCUR: element matrices
// and out-of-balance forces at asdis + tsdis, the external loads, the
// frontal solution for the increment dsdis, added to tsdis; ITER counts it.
// False with status set on a fault; false with status 0 when a pile head,
// the increment or its norms are not finite numbers (the iteration fails as
// one that does not converge, and nothing non-finite is written).
bool plate_iteration(PlateModel& m, PlateIterationNorms& norms, int& status);

// Closes every unit of the plate run (its files and scratch files).
void plate_close_units();

// One finite-element analysis of the cap: the file names from the name file
// "oslab.dat" (records 3 to 5, each with its plate ending: data file and
// listing after record 3, step-result file after 4, log after 5), the
// plate data read and checked, the
// load stepped from TINI to TEND by Newton iterations, converged steps
// printed, and a final pass of the pile-head routines once a step has
// converged. status stays 0 when the run reaches its end (also when a step
// fails at the smallest increment); a fault sets it and the run leaves at
// once. Every plate file is closed and the working arrays freed on every
// exit. log says where its log records go.
void plate_run(int& status, const PlateLogStart& log = PlateLogStart{});

}  // namespace orven
