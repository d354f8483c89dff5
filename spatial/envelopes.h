#pragma once
// Result envelopes: the updates of the minimum and maximum stores
// (envelope_min, envelope_max in core/tables/results.h), the running
// extremes that the summary tables use, and the spatial envelope report.
// The planar envelopes use the same stores, the same cap and profile
// updates and the pieces of the report marked shared below.
//
// Every update initialises an entry when env_first_flag is 1 (the first
// solution of the case loop or of the combination loop that reaches its
// tables) and widens it otherwise; comparisons are strict, so of equal
// values the earlier solution keeps the extreme.

#include "core/tables/results.h"
#include "spatial/profile.h"

namespace orven {

// Clear the cap fields of both envelope stores and the pile-top records and
// profiles of groups 1 .. npiles.
void envelope_reset_3d();

// The cap load and cap displacement at the origin (6 components each).
void envelope_cap(const double load[6], const double disp[6]);

// The two pile-top records of a spatial group: global displacements 1-6,
// global reactions 7-12, local displacements and reactions likewise; the
// head stress into entry 13 of both.
void envelope_pile_top_3d(int pile, double stress, const double ug[6], const double ul[6],
                          const double pg[6], const double pl[6]);

// The group's profile for node slots 4 .. tip, all 25 columns.
void envelope_pile_profile(int pile, int tip, int analysis_type, double h, const ProfileTable& table);

// Running extremes of n values with the step at which each occurred: step 1
// initialises (indexes 1); ties keep the earlier step. Arrays are 0-based
// views of entries 1 .. n.
void minmax_track(int step, int n, int imin[], int imax[], const double values[], double mn[],
                  double mx[]);

// a := b when a > b; a := b unless a >= b.
void keep_min(double& a, double b);
void keep_max(double& a, double b);

// Print one envelope: kind 1 load cases, 2 combinations; which 1 minimum,
// any other value maximum.
void print_envelopes_3d(int kind, int which);

// ---------------------------------------------------------------------------
// Pieces of the envelope report that the planar report shares.

// -1 when some group 1 .. npiles has a generated load-settlement curve
// (curve number below 1), else 1.
int axial_columns_flag_of_groups();

// The envelope heading to the report, the summary, the compact results file
// and the status file, and the status line "    1 CALCULATED AND PRINTED".
void write_envelope_heading(int kind, int which);

// The store of which (1 minimum, other maximum).
const Envelope& envelope_store(int which);

// The pile-top values of one group of an envelope in the compact results
// file: the group heading, then per system a row of 5 blanks, the n
// displacements, 5 blanks, the n reactions (each put_real(15, 8) and 2
// blanks) and the system's head stress.
void write_envelope_short_top(int pile, int n, const double gd[], const double gr[],
                              double g_stress, const double ld[], const double lr[],
                              double l_stress);

// The along-pile part of one group of an envelope report: the group's
// profile from the store into a table of its own, its rows in the compact
// results file, on request (print option above 1) its table in the report,
// and records 5 to 8 of its block in PROFILE_SCRATCH (open).
void envelope_profile_part(int pile, const Envelope& store, int print_option, int print_step);

}  // namespace orven
