// Placeholder for the flexible-cap hand-over until the plate model is in
// the tree (its definition replaces this weak one).

#include <stdexcept>

#include "plate/flexible_cap.h"

namespace orven {

__attribute__((weak)) void flexible_cap(int&) {
  throw std::logic_error("flexible_cap is not built yet");
}

}  // namespace orven
