#pragma once
// Sizes of the shared working tables.
//
// The working tables are sized for what the input allows, plus the rows the
// pre-processing adds (the embedded cap is one more pile group). The limits
// of the input tables themselves live with the input tables.

namespace orven {

// Pile groups: up to 2000 from the input, row NPILES + 1 for the embedded cap.
constexpr int MAX_WORK_GROUPS = 2001;

// Node slots of the pile being solved: at most 100 increments, the head at
// slot 4, the tip at slot N + 4, three fictitious slots beyond each end.
constexpr int MAX_INCREMENTS = 100;
constexpr int MAX_NODE_SLOTS = MAX_INCREMENTS + 7;     // 107
constexpr int MAX_REAL_NODES = MAX_INCREMENTS + 1;     // 101
constexpr int HEAD_SLOT = 4;

// Pile properties and their sections along the pile.
constexpr int MAX_WORK_PROPERTIES = 102;
constexpr int MAX_PROPERTY_SECTIONS = 20;
constexpr int SECTION_ROWS_WITH_SENTINEL = MAX_PROPERTY_SECTIONS + 1;

// Working soil layers (the input gives at most 20).
constexpr int MAX_WORK_LAYERS = 40;
// Soil data as curves against depth: two points per input layer.
constexpr int MAX_SOIL_CURVE_POINTS = 40;
constexpr int SOIL_CURVE_COLUMNS = 11;

// Load-settlement and torque-rotation head curves.
constexpr int MAX_HEAD_CURVES = 50;         // user curves, and properties with a generated curve
constexpr int MAX_HEAD_CURVE_POINTS = 50;

// Generated load-settlement table (head and tip movement and load).
constexpr int MAX_LS_TABLE_POINTS = 50;
constexpr int MAX_LS_TABLE_PROPERTIES = 50;
constexpr int MAX_LS_SCRATCH_ROWS = 25;

// Working t-z curve set of the axial and torsional curve builds: three
// curves per working layer and two surface curves, 50 points each (10 used);
// the tip curve has as many points. The rigidity table along a pile holds
// two points per section.
constexpr int MAX_TZ_CURVES = 3 * MAX_WORK_LAYERS + 2;   // 122
constexpr int MAX_TZ_POINTS = 50;
constexpr int TZ_POINTS_USED = 10;
constexpr int MAX_RIGIDITY_POINTS = 50;

// Working user p-y curves.
constexpr int MAX_USER_PY_SETS = 50;
constexpr int MAX_USER_PY_CURVES = 20;
constexpr int MAX_USER_PY_POINTS = 25;

// Moment-curvature sets.
constexpr int MAX_MC_SETS = 20;
constexpr int MAX_MC_CURVES = 20;
constexpr int MAX_MC_POINTS = 150;

// Points of one generated p-y curve kept for the export.
constexpr int MAX_PY_CURVE_POINTS = 25;

// Distributed-load points along one pile (its real nodes).
constexpr int MAX_DIST_POINTS = MAX_REAL_NODES;

// Stiffness-estimation levels: the input allows 100 level rows per case.
constexpr int MAX_STIFF_LEVELS = 100;
// Recorded (deflection, load factor) pairs of a target-deflection search.
constexpr int MAX_TARGET_PAIRS = 20;

// Along-pile result columns and pile-top envelope entries.
constexpr int PROFILE_COLUMN_COUNT = 25;
constexpr int PILE_TOP_ENTRIES = 13;

// Cap vector components (spatial) and of a planar vector.
constexpr int CAP_DOF_3D = 6;
constexpr int CAP_DOF_2D = 3;

}  // namespace orven
