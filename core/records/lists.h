#pragma once
// The value and reference lists that the record-layer templates fill before
// handing a write or a read to the layout, free-format or unformatted code.

#include <vector>

#include "core/records/records.h"

namespace orven::rec::detail {

class ItemList {
 public:
  std::vector<Item> v;
};

class RefList {
 public:
  std::vector<Ref> v;
};

}  // namespace orven::rec::detail
