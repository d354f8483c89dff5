#pragma once
// All shared tables of the engine, in one include.
//
// The tables are plain static data, 1-based where the data is numbered from
// 1, zero in a fresh load of the library and not cleared between runs except
// where a routine clears them. Each header holds one group:
//   sizes.h        table sizes
//   run_files.h    the run's file names and the version label
//   piles.h        working pile groups, pile properties, sections, group multipliers
//   soil.h         working soil layers, soil curves, p-y generator scratch
//   curves.h       head curves, user p-y curves, moment-curvature, load-settlement table
//   pile_state.h   the pile being solved, node coordinates, distributed loads
//   results.h      along-pile table and envelope stores
//   run_state.h    control words, cap vectors, stiffness and target-search state

#include "core/tables/index.h"
#include "core/tables/sizes.h"
#include "core/tables/run_files.h"
#include "core/tables/piles.h"
#include "core/tables/soil.h"
#include "core/tables/curves.h"
#include "core/tables/pile_state.h"
#include "core/tables/results.h"
#include "core/tables/run_state.h"

// The input tables that the reader of the input data file fills.
#include "core/tables/input_control.h"
#include "core/tables/load_cases.h"
#include "core/tables/pile_input.h"
#include "core/tables/soil_input.h"
#include "core/tables/user_curves_input.h"
#include "core/tables/labels.h"
