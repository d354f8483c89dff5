#pragma once
// Load resultants at the origin and distributed loads on piles.
//
// The resultants fill cap_load (X, Y, Z forces, then the moments about X,
// Y and Z, about the origin of the global axes). The distributed loads fill
// pile_dist_loads (core/tables/pile_state.h) at the real nodes of every
// loaded pile group, in the pile's local axes.

namespace orven {

// The resultant of load case case_no about the origin, times the case's
// scale factor: case_resultant_2d in a planar analysis, case_resultant_3d
// otherwise.
void case_resultant(int case_no);

// Sum of the case's concentrated loads about the origin, unscaled: forces
// summed, each load's moment plus r x F.
void case_resultant_3d(int case_no);

// The planar part of the sum: X and Y forces and the moment about Z
// (component 6); components 3 to 5 stay zero.
void case_resultant_2d(int case_no);

// The sum over the combination's members of LOAD FACTOR times the member
// case's scaled resultant.
void comb_resultant(int comb_no);

// Adds to cap_load, when dist_axial_flag is set, the axial force that
// global distributed loads put on every pile group (the cap row excluded),
// as a force along the pile axis at the pile head. Stores
// shared_consts.pi := 2 asin(1) first.
void dist_axial_resultant();

// Clears the lateral loads, the axial force and the point count of every
// pile group 1 .. npiles; the depths and dist_axial_flag stay.
void clear_dist_loads();

// The load of distributed-load set set_no at a distance depth from the pile
// head, interpolated linearly; 0 for a set number of 0 or less, a set with
// fewer than two points, or a depth outside the set. A set number above the
// sets of the run is an engine fault (the echo rejects such input).
double dist_load_at_depth(int set_no, double depth);

// Adds the distributed-load entries of load case case_no, each times
// factor, to the nodes of the pile groups they name. Stores
// shared_consts.pi := 2 asin(1) first. A group above npiles is an engine
// fault (the echo rejects such input).
void apply_dist_loads(int case_no, double factor);

// The distributed loads of one load case (times its scale factor), or of a
// combination (each member times its case scale and LOAD FACTOR), from a
// cleared state with dist_axial_flag := 0.
void case_dist_loads(int case_no);
void comb_dist_loads(int comb_no);

// The pile groups that a distributed-load entry names, in the order it
// loads them: from first (INI_PILE) by step (INC_PILE) while the group lies
// in 1 .. last (END_PILE), with END_PILE 0 meaning INI_PILE, a reversed
// range exchanged, and a step of 0 loading the two ends (or the one group).
// visit(g) returns false to stop the walk. A negative step walks down from
// INI_PILE to group 1, as the entry defines it.
template <class Visit>
void walk_dist_load_groups(int ini_pile, int end_pile, int inc_pile, Visit&& visit) {
  long long first = ini_pile;
  long long last = end_pile == 0 ? first : end_pile;
  if (last < first) {
    long long t = first;
    first = last;
    last = t;
  }
  long long step = inc_pile;
  if (step == 0) step = first == last ? 1 : last - first;
  // The caller stops the walk at the first group above its table, so g stays
  // small and g + step cannot overflow a 64-bit integer.
  for (long long g = first; g >= 1 && g <= last; g += step)
    if (!visit(static_cast<int>(g))) return;
}

}  // namespace orven
