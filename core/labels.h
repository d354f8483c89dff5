#pragma once
// The routines that fill the report labels (core/tables/labels.h) and
// name load types.

#include "core/tables/index.h"

namespace orven {

// Fills every field of report_units: selector > 0 English, < 0 SI,
// 0 generic units (the fixed pieces whatever the selector).
void set_report_units(int selector);

// Builds column_headings from report_units (which must be filled first):
// dimension 3 the spatial set, any other value the planar set.
void set_column_headings(int dimension);

// The name of a load-type code, left-justified and blank-padded to 32
// characters; unknown codes are "Special, Sp".
void load_type_name(int code, Text<32>& name);

}  // namespace orven
