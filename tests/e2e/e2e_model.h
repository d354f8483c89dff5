#pragma once
// Whole spatial or planar runs for the end-to-end tests: a small
// description of an elastic problem (identical elastic piles on a uniform
// subgrade modulus, linear axial and torsional head curves, concentrated and
// uniform loads), the input data file written from it, a run through RARAZU
// in a temporary folder and the compact results file read back solution by
// solution.
//
// The soil is a straight-line user p-y curve p = k y at every depth (two
// curves, at the pile heads and far below the tips, so every node lies
// between them), or one that bends to a smaller slope; the axial head
// response a straight user load-settlement curve F = ka w and the torsional
// one a straight user torque-rotation curve T = kt phi, each reaching far
// beyond the displacements of the tests.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "spatial/lateral_pile_seam.h"
#include "tests/support/results_parsers.h"

namespace orven::e2e {

// One concentrated load in the order of the input record: VERT. LOAD X,
// HOR. LOAD Y, MOMENT Z, HOR. LOAD Z, MOMENT Y, MOMENT X, COORD X, Y, Z.
struct Load {
  double p = 0, hy = 0, mz = 0, hz = 0, my = 0, mx = 0, x = 0, y = 0, z = 0;
};

struct Case {
  std::string name;
  std::vector<Load> loads;
  double scale = 1.0;
  double dt = 1.0;  // the first load fraction and the step after it
  int max_iter_cap = 100;  // cap iterations of a load step
  // The stiffness estimation: option (0 none; 1 to 10 every cap degree of
  // freedom pushed alone, its stiffness matrices printed in full; above 10
  // a target search, its twelve parameters after its factors) at the
  // factors of the levels.
  int stiffness_option = 0;
  std::vector<double> levels{};
  // A distributed load along local y and z of every pile, uniform over the
  // whole length (force per length; 0 for none).
  double uniform_y = 0.0, uniform_z = 0.0;
};

struct Comb {
  std::string name;
  std::vector<std::pair<int, double>> members;  // load case, factor
  double bending_rf = 1.0, shear_rf = 1.0;       // of the demand/capacity ratios
};

// Head connection codes of the input: 1 pinned, 2 fixed, 3 rotational spring.
// A planar analysis reads x (VERT), y (HOR), connect_y, spring_y, count
// and the batter SLOPE = 90 - beta (the pile in the X-Y plane, alpha 0).
struct Pile {
  double x = 0, y = 0, z = 0;        // head coordinates (X vertical, down)
  double alpha = 0.0, beta = 90.0;   // orientation, degrees (beta 90: vertical)
  int connect_y = 2, connect_z = 2;
  double spring_y = 0, spring_z = 0;  // rotational springs for code 3
  double axial_factor = 1.0;          // on the axial head force
  int count = 1;                      // identical piles of a planar group
  double ground = 0.0;                // from the head down to the ground
  int prop = 1;                       // its pile property (1 .. Model::properties)
};

struct Model {
  int units = 1;  // 1 English (in, lbs), 2 SI (m, kN)
  bool planar = false;  // a planar analysis (X, Y and the rotation about Z)
  bool embedded_cap = false;  // the passive resistance of the cap's sides
  double cap_thickness = 36.0;
  // Identical pile properties 1 .. properties (the groups name one each);
  // all of increments, length and the sections below.
  int properties = 1;
  int increments = 100;
  double length = 1000.0;
  double modulus = 3.0e7;     // E
  double inertia = 1000.0;    // Iz = Iy
  // A second section from `split` below the head down to the tip, of
  // inertia lower_inertia (split 0: one section).
  double split = 0.0, lower_inertia = 0.0;
  // Above 0: the second section tapers, its inertia going linearly from
  // lower_inertia at `split` to this value at the tip.
  double lower_inertia_tip = 0.0;
  double area = 100.0;
  double diameter = 24.0;
  double shear_modulus = 1.0e7;
  double gj = 1.0e10;
  double mn = 1.0e8, vn = 1.0e6;  // moment and shear capacities
  double unit_weight = 0.0361;    // of the soil layer the curves do not use
  // The soil layers, soft clay values in each (the unit weight above and
  // the strength at the top and the bottom); empty: one soft clay layer
  // from X = 0 to twice the length.
  struct Layer {
    int code;
    double top, bottom;
    double strength_top = 10.0, strength_bottom = 20.0;
  };
  std::vector<Layer> layers;
  // The groups' P-Y CURVE: 1 puts every pile on the input p-y curves (set
  // 1, below); -1 gives them the springs of the layers' soil models, a layer
  // of code 5 taking its own from set 1.
  int group_py_curve = 1;
  double k = 1200.0;              // subgrade modulus of the p-y curves
  // The p-y curves, (X, modulus) each, in increasing X; empty: modulus k at
  // X = 0 and at twice the length.
  std::vector<std::pair<double, double>> py_curves;
  double py_reach = 100.0;        // deflection of the last p-y point
  // Slope of the p-y curves beyond a hundredth of py_reach, over k (1: a
  // straight line).
  double py_softening = 1.0;
  double ka = 2.0e6;              // axial head stiffness
  double axial_reach = 100.0;     // displacement of the last L-S point
  double kt = 1.0e8;              // torsional head stiffness (curve to 1 rad)
  // Soil movements: the free-field movement along Y and Z at points of
  // coordinate X, in increasing X (empty: the soil does not move).
  struct SoilMove {
    double x, y, z;
  };
  std::vector<SoilMove> soil_moves;
  double tol_cap = 1.0e-6, tol_pile = 1.0e-6;
  bool case_envelopes = false, comb_envelopes = false;
  std::vector<Pile> piles;
  std::vector<Case> cases;
  std::vector<Comb> combs;

  double ei() const { return modulus * inertia; }
};

// The input data file of the model.
std::string input_text(const Model& m);

// The same physical problem in SI units (m, kN), from English (in, lbs).
inline constexpr double M_PER_IN = 0.0254;
inline constexpr double KN_PER_LB = 4.4482216152605e-3;
Model to_si(const Model& english);

// A solution of the compact results file and one pile block of it.
using Solution = test::results::Solution;
using PileResult = test::results::PileBlock;

struct RunResult {
  int status = -1;
  std::string input, report, summary, compact, status_file, run_log, stiffness_matrix;
  std::vector<Solution> solutions;
  // The solution of that name (fails the test when missing), and that of
  // load case `number` (1, 2, ...).
  const Solution& solution(const std::string& name) const;
  const Solution& load_case(int number) const;
};

// Writes the model's input, runs it through RARAZU in a temporary folder and
// reads the outputs back.
RunResult run_model(const Model& m, const std::string& tag);
// The same for an input data file's text (a model's, edited); springs, when
// given, stands in for the input p-y curves during the run.
RunResult run_input(const std::string& input, const std::string& tag,
                    test::TempDir::Where where = test::TempDir::Where::temporary,
                    UserSpringsFn springs = nullptr);
// The same, once per process and tag: the first call runs the model that
// `make` builds, later calls with that tag return the same run.
const RunResult& run_once(const std::string& tag, const std::function<Model()>& make);

// The cap stiffness matrices of a stiffness estimation in the compact
// results, level by level, ndof by ndof (m[i][j] the row i, column j).
using Matrix = std::vector<std::vector<double>>;
std::vector<Matrix> stiffness_matrices(const std::string& compact, int ndof);
// The equivalent stiffness matrices at the origin of a target search, one
// per search point, in the stiffness matrix file.
std::vector<Matrix> equivalent_stiffness_matrices(const std::string& file, int ndof);

// Lines of a text and the blank-separated numbers of a line.
using test::results::lines_of;
inline std::vector<double> numbers_of(const std::string& line) { return test::results::numbers_in(line); }

// How many times what stands in text (overlapping occurrences counted).
inline int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The group of four piles at (0, +-60, +-60) in and its load (a vertical
// force and two horizontal forces at (-36, 10, -5), so that their moments
// about the origin enter the cap load, and three moments at the origin).
// Symmetric: four vertical fixed heads. Mixed: one fixed head, one pinned
// about one axis (no torque either), one on rotational springs, one
// battered 10 degrees from the vertical towards 30 degrees from Y; the
// fixed head's axial head force has a factor 1.5.
Case four_pile_load(const std::string& name);
Model four_pile_group(bool mixed);

// A planar row of three groups at HOR -60, 0 and 60 in under a rigid cap:
// two fixed piles, a pinned one and one on a rotational spring battered 10
// degrees, under a vertical and a horizontal force above and beside the
// origin and a moment.
Model planar_row(int increments = 100);

}  // namespace orven::e2e
