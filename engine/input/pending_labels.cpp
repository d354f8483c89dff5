// Stand-ins for the label routines until engine/labels.h and its routines
// are in the tree; they vanish by themselves once the header exists.
#include "engine/input/report_labels_calls.h"

#if !__has_include("engine/labels.h")
namespace orven {
void set_report_units(int) {}
void set_column_headings(int) {}
}  // namespace orven
#endif
