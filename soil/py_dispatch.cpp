#include "soil/py_dispatch.h"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/status_codes.h"
#include "core/tables/tables.h"
#include "soil/user_py.h"

namespace orven {
namespace {

// Code 5: the user curves of set |P-Y CURVE| of the group. The set number
// indexes the curve tables, so a group with no set (0) or with a set that
// was not read in this run cannot be served: a data fault, reported once.
void user_curves_layer(int& prop, int& layer, int& status) {
  const int g = run_options_state.current_pile;
  const long set = std::labs(static_cast<long>(pile_table(g).py_curve));
  const int sets = user_py_sets_read();
  if (set < 1 || set > sets) {
    if (status == 0) {
      const std::string who = g == npiles + 1 ? std::string("THE EMBEDDED CAP")
                                              : "PILE GROUP " + std::to_string(g);
      report_data_fault(status, STATUS_INPUT_BAD_REFERENCE,
                        "SOIL LAYER " + std::to_string(layer) + " USES USER P-Y CURVES, BUT " + who +
                            " NAMES P-Y CURVE SET " + std::to_string(set) + " (SETS READ: " +
                            std::to_string(sets) + ")");
    }
    return;
  }
  py_user_curves(prop, layer);
}

// The engine's own generators by code; the dispatch calls those of
// `generators`, which a test may replace.
constexpr std::array<PyGenerator, 12> ENGINE_GENERATORS = {
    py_soft_clay,              // any code outside 1 .. 11
    py_soft_clay,              // 1
    py_stiff_clay_free_water,  // 2
    py_stiff_clay_no_water,    // 3
    py_sand,                   // 4
    user_curves_layer,         // 5
    py_vuggy_limestone,        // 6
    py_silt,                   // 7
    py_api_sand,               // 8
    py_weak_rock,              // 9
    py_stiff_clay_no_water_k,  // 10
    py_liquefied_sand,         // 11
};
std::array<PyGenerator, 12> generators = ENGINE_GENERATORS;
int table_index(int code) { return code >= 1 && code <= 11 ? code : 0; }

}  // namespace

PyGenerator py_generator_for(int code) { return generators[table_index(code)]; }

bool py_generator_is_engines(int code) {
  const int i = table_index(code);
  return generators[i] == ENGINE_GENERATORS[i];
}

PyGenerator replace_py_generator_for_tests(int code, PyGenerator g) {
  if (code < 1 || code > 11) return nullptr;
  PyGenerator old = generators[code];
  generators[code] = g;
  if (code == 1) generators[0] = g;
  return old;
}

void py_dispatch(int& prop, int& status) {
  const int g = run_options_state.current_pile;
  const PileGroup& pg = pile_table(g);
  if (kpyop == 0 || kpyop == 1) soil_layers.ground_level = pg.ground;

  for (int L = 1; L <= soil_layers.nlayers; ++L) {
    const int first = soil_layers.layer_first_node(L);
    const int last = soil_layers.layer_last_node(L);
    layer_node_range = {first, last};
    // In analysis the first layer the pile does not reach (first and last
    // node the tip) is skipped: the tip keeps the spring of the layer above.
    // A layer that the tip enters below its top has the same range, but there
    // the layer above ends one node short of the tip, so the layer itself
    // must give the tip its spring (else the tip keeps a spring of an earlier
    // pile or run).
    if (kpyop == 0 && first == nnodes && last == nnodes &&
        !(node_coords(g, nnodes) > soil_layers.layer_top(L)))
      continue;
    if (first == 0) continue;
    if (first > last) {
      // A layer that holds no node of the pile (a seam between two nodes):
      // no springs to give, and nothing it adds to the resistance above the
      // layers below it, whose equivalent depths sum these (a sum left
      // from another pile or run would be read instead).
      py_work.layer_pu_sum(L) = 0.0;
      continue;
    }
    const int code = layer_soil_code(L);
    py_work.soil_code = code;
    int p = prop;
    int layer = L;
    py_generator_for(code)(p, layer, status);
  }

  if (status != 0 || nnodes < 1) return;
  // Springs above the ground: a node at or above the ground surface (depth
  // below it X - VERT - GROUND, as the generators measure it) has none. (The
  // ground level is the group's, written once: nothing else reads it here.)
  if (kpyop == 0 || kpyop == 1) soil_layers.ground_level = pg.ground;
  const double vert = pg.vert, ground = soil_layers.ground_level;
  const auto x = checked_view(std::as_const(node_coords), g, 1, nnodes);
  const auto es = checked_view(node_springs.es, 1, nnodes);
  for (int j = 1; j <= nnodes; ++j)
    if (x(j) - vert - ground <= 0.0) es(j) = 0.0;
}

}  // namespace orven
