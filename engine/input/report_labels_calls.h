#pragma once
// The two label routines that the reader calls after section 1. They belong
// to engine/labels.h; until that header is in the tree the reader declares
// them itself (and pending_labels.cpp stands in for them).

#if __has_include("engine/labels.h")
#include "engine/labels.h"
#else
namespace orven {
void set_report_units(int selector);
void set_column_headings(int dimension);
}  // namespace orven
#endif
