#pragma once
// p-y dispatch by soil model, and the p-y generators it calls.

namespace orven {

// Secant soil springs of the pile in hand (current_pile, its node layout and
// layer node ranges) at the deflections of node_springs.defl, real node j in
// element j: runs the p-y generator of every layer's soil-model code and
// stores Es per real node in node_springs.es and the reaction in
// node_soil_reaction; a soil-model data fault stores its code in status (the
// later layers are still evaluated; the caller returns when it sees it).
// With status still 0 at the end, nodes at or above the ground surface get
// Es := 0. Also serves the printed and exported curves (curve_mode 1).
void py_dispatch(int& prop, int& status);

// A p-y generator: pile property, layer number, status word.
using PyGenerator = void (*)(int& prop, int& layer, int& status);

// The generator of soil-model code `code`: 1 soft clay, 2 stiff clay with
// free water, 3 stiff clay without free water, 4 sand, 5 user p-y curves,
// 6 vuggy limestone, 7 silt, 8 sand using API criteria, 9 weak rock, 10
// stiff clay without free water using initial k, 11 liquefied sand; any
// other code soft clay. Code 5 first checks that |P-Y CURVE| of the group
// names a set read in this run; otherwise it reports the fault (status 65)
// and evaluates nothing.
PyGenerator py_generator_for(int code);

// Whether code's generator is the engine's own (no test has replaced it).
bool py_generator_is_engines(int code);

// Test-only: puts g in the table for code (1 .. 11) and returns what was there.
PyGenerator replace_py_generator_for_tests(int code, PyGenerator g);

// The generators of the criteria.
void py_soft_clay(int& prop, int& layer, int& status);
void py_stiff_clay_free_water(int& prop, int& layer, int& status);
void py_stiff_clay_no_water(int& prop, int& layer, int& status);
void py_stiff_clay_no_water_k(int& prop, int& layer, int& status);
void py_sand(int& prop, int& layer, int& status);
void py_vuggy_limestone(int& prop, int& layer, int& status);
void py_silt(int& prop, int& layer, int& status);
void py_api_sand(int& prop, int& layer, int& status);
void py_weak_rock(int& prop, int& layer, int& status);
void py_liquefied_sand(int& prop, int& layer, int& status);

// The vuggy limestone generator as a fresh load of the library holds it (the
// other criteria have theirs beside their own declarations).
void reset_py_limestone_state();

}  // namespace orven
