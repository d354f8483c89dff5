#pragma once
// Hand-over of a flexible-cap solution to the plate model.

namespace orven {

// A spatial solution with a flexible cap (cap model 1: write the plate files
// and run the plate analysis; 2: only write the plate-model files). A
// plate-model fault comes back as a non-zero status.
void flexible_cap(int& status);

}  // namespace orven
