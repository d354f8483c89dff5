#pragma once
// The plate model of the cap: its mesh, the plate-model files of cap model
// 2 and the plate data file that the plate run of cap model 1 reads.

#include "core/tables/index.h"

namespace orven {

// Regular mesh of 8-node quadrilaterals over the cap's plan: NX elements
// along the cap length L (the cap's Y), NY across its width W (the cap's Z,
// the width as read, not the plan diagonal).
struct PlateMesh {
  int nx = 0, ny = 0;
  int npoin = 0, nelem = 0;
  double a0 = 0.0, b0 = 0.0;  // first node: a along the length, b across
  double length = 0.0, width = 0.0;
  // Plan coordinates (a, b) of node n.
  void node(int n, double& a, double& b) const;
  // Nodes K1 .. K8 of element e.
  void element(int e, int k[8]) const;
};

// The most nodes a mesh may have: the node numbers of the records' 8-digit
// fields.
constexpr int MAX_PLATE_MESH_NODES = 99999999;

// The node count (2NX+1)(NY+1) + (NX+1)NY of a mesh of nx by ny elements,
// or -1 when nx or ny is below 1 or the count is above MAX_PLATE_MESH_NODES;
// no product can overflow, whatever the counts.
long long plate_mesh_nodes(int nx, int ny);

// The mesh of the cap data; false when NX or NY is below 1 or the node count
// exceeds what the records' 8-digit fields hold.
bool plate_mesh(PlateMesh& mesh);

// Cap model 2: rewrites the name file and writes the numeric plate-model
// file and its keyword copy (control-file lines 6 and 9 with their plate
// endings). A file that cannot be written sets status.
void write_plate_model(int& status);

// Cap model 1: the plate data file of this solution, in the layout that the
// plate run reads, under the name the plate run takes from record 3 of the
// name file (report is control-file line 6 as the name file holds it).
// Coordinates in the plate's axes (x along the cap's Z, y along its Y),
// loads in the plate's order, every real with 17 significant digits.
void write_plate_run_data(const Text<256>& report, int& status);

// Both writers hear a stop request in their loops over the elements and
// the nodes (poll_stop_request: StopRequested, the files left open as far
// as written, for the entry routine to close).

}  // namespace orven
