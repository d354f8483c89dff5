#include "core/records/lists.h"

namespace orven::rec::detail {

// One list each, reused by every call: the engine is single-threaded and a
// write never starts another write before it ends.
ItemList& items() {
  static ItemList l;
  return l;
}

RefList& refs() {
  static RefList l;
  return l;
}

void clear(ItemList& l) { l.v.clear(); }
void clear(RefList& l) { l.v.clear(); }

void add(ItemList& l, std::int64_t v) { l.v.push_back(Item{Item::Kind::integer, v, 0.0, {}}); }
void add(ItemList& l, double v) { l.v.push_back(Item{Item::Kind::real, 0, v, {}}); }
void add(ItemList& l, std::string_view v) { l.v.push_back(Item{Item::Kind::text, 0, 0.0, v}); }

void add_ref(RefList& l, int& v) { l.v.push_back(Ref{Ref::Kind::integer, &v, 0}); }
void add_ref(RefList& l, double& v) { l.v.push_back(Ref{Ref::Kind::real, &v, 0}); }
void add_ref(RefList& l, std::string& v) { l.v.push_back(Ref{Ref::Kind::string, &v, 0}); }
void add_ref(RefList& l, char* text, int len) { l.v.push_back(Ref{Ref::Kind::text, text, len}); }

}  // namespace orven::rec::detail
