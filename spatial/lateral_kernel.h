#pragma once
// The finite-difference kernel of the laterally loaded pile, shared by the
// spatial solver (two lateral directions) and the planar solver (one).
//
// One lateral direction of a pile of N increments of length h: node slots
// k = 1 .. N + 7, slot 4 the head, T = N + 4 the tip, three fictitious slots
// beyond each end. R is the flexural rigidity of the direction, Q the axial
// force (compression positive), Es the secant soil modulus, W the lateral
// load per unit length and u the deflection, all by slot. The difference
// equation at node m, times h^4:
//   R(m-1) u(m-2) + (-2R(m-1) - 2R(m) + Q(m) h^2) u(m-1)
//   + (R(m-1) + 4R(m) + R(m+1) - 2Q(m) h^2 + Es(m) h^4) u(m)
//   + (-2R(m) - 2R(m+1) + Q(m) h^2) u(m+1) + R(m+1) u(m+2) = W(m) h^4,
// for m = 5 .. T, with the head rows u(4) = ut and u(3) = A3 + C3 u(5), and
// zero moment and zero shear (with the axial term) at the tip. It is solved
// by a forward recursion u(k) = A(k) + B(k) u(k+1) + C(k) u(k+2) and a back
// substitution.

#include "core/tables/index.h"
#include "core/tables/sizes.h"

namespace orven {

using NodeArray = Arr1<double, MAX_NODE_SLOTS>;

// Recursion coefficients of one direction.
struct LateralBand {
  NodeArray a, b, c;
};

// Head row 3 of the spatial convention, y(3) - y(5) = 2 h theta for a fixed
// head: code 1 pinned (zero moment), 2 fixed, any other a rotational spring
// kr (moment R(4) (u3 - 2u4 + u5) / h^2 = kr (theta - (u3 - u5) / (2h))).
// The planar solver, whose rotation is the slope (u5 - u3) / (2h), forms its
// own row 3 and calls lateral_band_solve with it.
void lateral_head_row_3d(int code, double ut, double theta, double kr, double r4, double h,
                         double h2, double& a3, double& c3);

// One solve of one direction: the recursion for m = 5 .. tip, the two tip
// rows and the back substitution into u(1 .. tip + 3) (u(tip + 3) = 0). A
// zero pivot gives that node a zero deflection; a zero determinant of the
// tip rows leaves u(tip + 1) and u(tip + 2) at 0.
void lateral_band_solve(const NodeArray& r, const NodeArray& q, const NodeArray& es,
                        const NodeArray& w, double h2, double h4, int tip, double ut, double a3,
                        double c3, LateralBand& band, NodeArray& u);

// Results of a closed solve of one direction: slope s and moment m for
// k = 4 .. tip + 1 (m(2) = m(tip + 2) = 0), shear v for k = 4 .. tip (a
// forward difference at the head), soil reaction p = Es u for k = 4 .. tip,
// and the lateral head force: the sum over k = 4 .. tip of
// (f h p(k) - h W(k)), f = 0.5 at the two ends and 1.0 elsewhere.
void lateral_band_results(const NodeArray& r, const NodeArray& q, const NodeArray& es,
                          const NodeArray& w, const NodeArray& u, double h, double h2, int tip,
                          NodeArray& s, NodeArray& m, NodeArray& v, NodeArray& p,
                          double& head_force);

// Set-up shared by the spatial and planar solvers at the start of a pile:
// the node arrays of the soil routines cleared (reset_pile_state), the axial
// movement and force along the pile (the profile the axial head
// force built for this group in this evaluation; otherwise the head force fa
// at every node and no movement), the current pile and p-y group words, the
// pile's geometry in llp_geometry, and the first solve's number.
struct LateralSetup {
  int prop, n, tip;
  double h, h2, h4;
};
LateralSetup lateral_setup(int pile, double fa, NodeArray& qm, NodeArray& qa);

// How much lateral pile solving a run has done, for the benchmark (which
// times a bare kernel for the same counts): kept by the spatial and planar
// pile solvers and by lateral_band_solve, cleared at the start of every run.
struct LateralSolveCounts {
  long long pile_solves = 0;         // calls of a laterally loaded pile solver
  long long closure_iterations = 0;  // solves of their closure loops
  long long band_solves = 0;         // band solves of one direction
  long long band_nodes = 0;          // real nodes of those band solves, summed
};
extern LateralSolveCounts lateral_solve_counts;

}  // namespace orven
