#pragma once
// The bare lateral pile kernel that a whole run is measured against: for a
// given number of pile solves and closure iterations, per iteration one
// five-band solve per lateral direction and a p-y secant update at every
// node, and nothing else (no soil lookups, no depth-only work, no output).

namespace orven::bench {

struct KernelCounts {
  long long pile_solves = 0;
  long long iterations = 0;  // closure iterations over all solves
  int directions = 2;        // band solves per iteration: 2 spatial, 1 planar
  int nodes = 61;            // real nodes of each band solve
};

// Runs the kernel for the counts and returns the CPU time it took in this
// thread (user and system), in seconds.
double time_bare_kernel(const KernelCounts& c);

}  // namespace orven::bench
