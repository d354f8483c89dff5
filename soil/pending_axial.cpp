// Placeholders for the soil lookups that another family builds; the real
// definitions replace them at link time once they are in.

#include <stdexcept>

#include "soil/lookups.h"

namespace orven {

__attribute__((weak)) double soil_e50_at(double) {
  throw std::logic_error("soil_e50_at is not built yet");
}
__attribute__((weak)) double soil_phi_at(double, int&) {
  throw std::logic_error("soil_phi_at is not built yet");
}
__attribute__((weak)) double soil_strength_at(double, int&) {
  throw std::logic_error("soil_strength_at is not built yet");
}
__attribute__((weak)) double avg_unit_weight(double, int&) {
  throw std::logic_error("avg_unit_weight is not built yet");
}

}  // namespace orven
