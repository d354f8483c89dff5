#pragma once
// Point location, external loads, nodal-vector utilities and the final
// pile-head pass of the plate run.

#include "plate/plate_model.h"

namespace orven {

// Finds the element and the local coordinates (xi, eta) of each of the
// count points of points (X, Y as read, replaced by xi, eta once located):
// elements(p) is the first element in number order that holds point p, 0
// when none does. The Newton iteration solves the full 2 x 2 system, so
// that elements whose local axes run along the global ones are searched
// too; a point that rounding leaves just outside every element (on a side
// between two) is given, in a second search, to the first element whose
// converged coordinates lie within 1.0E-8 of its square, clamped onto it.
// Elements with a node number outside 1..NPOIN are passed over (the data
// check reports them).
void locate_points(PlateModel& m, int count, PlateVec2<double>& points, PlateVec1<int>& elements);

// The load factor of TCUR: (TCUR - TINI) / (TEND - TINI), 1.0 when TEND =
// TINI.
double plate_load_factor(const PlateModel& m);

// Adds the external loads at the load factor of TCUR to element_loads.
// status: STATUS_PLATE_ZERO_AREA when jacob2 refuses a distributed-load
// element (the call returns at once).
void plate_loads(PlateModel& m, int& status);

// nodal(d, PLATE_CONNECT(k, e)) += element(6(k - 1) + d, e) over every
// element e and node position k; nodal is not cleared first.
void assemble_vector(PlateModel& m, PlateVec2<double>& element, PlateVec2<double>& nodal);

// Euclidean norms of values 1 to 3 and 4 to 6 of every node of a nodal
// vector of n values (n / 6 nodes).
void nodal_norms(PlateVec2<double>& v, double& translations, double& rotations, long n);

void fill_value(PlateVec2<double>& v, long n, double value);
// a(i) += b(i), i = 1..n.
void add_vector(PlateVec2<double>& a, PlateVec2<double>& b, long n);

// KFLAG := 1 and, with pile coupling on, the pile-head routines of every
// pile-head point at the displacement asdis, so that the pile results are
// printed. A data fault of a pile-head routine comes back in status.
void final_pile_heads(PlateModel& m, int& status);

}  // namespace orven
