/*
 * Throws IndexFault for a table index outside its range, naming what was indexed, the index and
 * the range.
 */
#include "core/tables/index.h"

namespace orven {

void index_fault(const char* what, long index, long low, long high) {
  // Example: ("table index", 0, 1, 25) gives the message "table index 0 outside 1..25".
  throw IndexFault(std::string(what) + " " + std::to_string(index) + " outside " +
                   std::to_string(low) + ".." + std::to_string(high));
}

}  // namespace orven
