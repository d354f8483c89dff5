#pragma once
// The working state of one plate run: its control words, step words, Gauss
// rule, check counters and working arrays. plate_run owns one PlateModel for
// the length of the run; the arrays are sized by the control record and
// freed with it on every exit (they are the engine's only allocation).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tables/index.h"

namespace orven {

// Largest node count of an element and Gauss points per direction the
// element routines know.
constexpr int PLATE_MAX_NODES = 9;
constexpr int PLATE_MAX_GAUSS = 3;
constexpr int PLATE_MAX_POINTS = PLATE_MAX_GAUSS * PLATE_MAX_GAUSS;
constexpr int PLATE_MAX_EVAB = 6 * PLATE_MAX_NODES;

// The working arrays of a run may not exceed this many bytes: a control
// record with absurd counts is refused before memory runs out.
constexpr std::size_t PLATE_MAX_ARRAY_BYTES = std::size_t{1} << 30;

// A 1-based array sized at run time; a non-positive size gives an empty
// array. An index outside it is an engine fault, as with the fixed tables.
template <class T>
class PlateVec1 {
 public:
  void resize(int n) {
    n_ = n > 0 ? n : 0;
    v_.assign(static_cast<std::size_t>(n_), T{});
  }
  int size() const { return n_; }
  T& operator()(int i) { check_index(i, 1, n_); return v_[i - 1]; }
  const T& operator()(int i) const { check_index(i, 1, n_); return v_[i - 1]; }
  T* data() { return v_.data(); }
  void fill(const T& x) { for (auto& e : v_) e = x; }
  void release() { std::vector<T>().swap(v_); n_ = 0; }

 private:
  std::vector<T> v_;
  int n_ = 0;
};

// T a(1..n1, 1..n2), first index fastest.
template <class T>
class PlateVec2 {
 public:
  void resize(int n1, int n2) {
    n1_ = n1 > 0 ? n1 : 0;
    n2_ = n2 > 0 ? n2 : 0;
    v_.assign(static_cast<std::size_t>(n1_) * static_cast<std::size_t>(n2_), T{});
  }
  int size1() const { return n1_; }
  int size2() const { return n2_; }
  T& operator()(int i, int j) {
    check_index(i, 1, n1_);
    check_index(j, 1, n2_);
    return v_[static_cast<std::size_t>(j - 1) * n1_ + (i - 1)];
  }
  const T& operator()(int i, int j) const {
    check_index(i, 1, n1_);
    check_index(j, 1, n2_);
    return v_[static_cast<std::size_t>(j - 1) * n1_ + (i - 1)];
  }
  // Entry g of the array seen as one vector of n1 x n2 values (a nodal
  // vector of 6 NPOIN values: g = 6(n - 1) + d).
  T& flat(long g) {
    check_index(g, 1, static_cast<long>(v_.size()));
    return v_[static_cast<std::size_t>(g - 1)];
  }
  long flat_size() const { return static_cast<long>(v_.size()); }
  void fill(const T& x) { for (auto& e : v_) e = x; }
  void release() { std::vector<T>().swap(v_); n1_ = n2_ = 0; }

 private:
  std::vector<T> v_;
  int n1_ = 0, n2_ = 0;
};

// T a(1..n1, 1..n2, 1..n3), first index fastest.
template <class T>
class PlateVec3 {
 public:
  void resize(int n1, int n2, int n3) {
    n1_ = n1 > 0 ? n1 : 0;
    n2_ = n2 > 0 ? n2 : 0;
    n3_ = n3 > 0 ? n3 : 0;
    v_.assign(static_cast<std::size_t>(n1_) * n2_ * n3_, T{});
  }
  T& operator()(int i, int j, int k) {
    check_index(i, 1, n1_);
    check_index(j, 1, n2_);
    check_index(k, 1, n3_);
    return v_[(static_cast<std::size_t>(k - 1) * n2_ + (j - 1)) * n1_ + (i - 1)];
  }
  void release() { std::vector<T>().swap(v_); n1_ = n2_ = n3_ = 0; }

 private:
  std::vector<T> v_;
  int n1_ = 0, n2_ = 0, n3_ = 0;
};

// Control words: sixteen from the control record, the others fixed by the run.
struct PlateControl {
  int npoin = 0, nelem = 0, nmats = 0, nnode = 0, ngaus = 0, nvfix = 0;
  int nnlod = 0, nnsti = 0, ndlod = 0, ndsti = 0, nclod = 0, ncsti = 0;
  int nedlod = 0, nedsti = 0, nctsti = 0, ipile = 0;
  int ndofn = 6, ndime = 2, nstre = 8, nprop = 3, ncase = 1, ntype = 0;
  int nevab = 0;
  int nstr_membrane = 3, nstr_bending = 5;
  int nevab_membrane = 0, nevab_bending = 0;
  int ndof_membrane = 2, ndof_bending = 3, ndof_drilling = 1;
};

// Load stepping: the time-stepping record and the words of the step in hand.
struct PlateSteps {
  double dt = 0.0, tini = 0.0, tend = 0.0, dtmin = 0.0;
  int maxiter = 0;
  double tol = 0.0;
  double tcur = 0.0, dtcur = 0.0;
  int step = 0, iter = 0;
  // The iteration in hand met a pile-head stiffness, force or displacement,
  // or an equation of the frontal solution, that is not a finite number: it
  // fails as one that does not converge.
  bool not_finite = false;
};

struct PlateModel {
  PlateControl c;
  PlateSteps s;

  // Gauss rule of NGAUS points per direction, positions ascending.
  Arr1<double, PLATE_MAX_GAUSS> gauss_positions;
  Arr1<double, PLATE_MAX_GAUSS> gauss_weights;

  // Counters of the data checks (codes 1 to 12 CHECK1, 13 to 24 CHECK2) and
  // the number of front slots the frontal solver must hold.
  Arr1<int, 24> check_errors;
  int front_limit = 0;

  // Working arrays (columns per node, element or item).
  PlateVec2<double> plate_coords;      // 2 x NPOIN
  PlateVec2<double> plate_materials;   // 3 x NMATS: E, Poisson's ratio, thickness
  PlateVec2<double> fixed_values;      // 6 x NVFIX
  PlateVec2<double> fixed_increments;  // 6 x NVFIX: what the iteration in hand prescribes
  PlateVec2<double> nodal_loads, nodal_stiff;   // 6 x NNLOD, 6 x NNSTI
  PlateVec2<double> dist_loads, dist_stiff;     // 6 x NDLOD, 6 x NDSTI
  PlateVec2<double> conc_loads, conc_stiff;     // 6 x NCLOD, 6 x NCSTI
  PlateVec2<double> conc_load_points, conc_stiff_points, pile_points;  // 2 x count
  PlateVec2<double> edge_loads, edge_stiff;     // 3 x NEDLOD, 3 x NEDSTI
  PlateVec2<double> asdis, tsdis, dsdis;        // 6 x NPOIN
  PlateVec2<double> element_loads;              // NEVAB x NELEM
  PlateVec2<double> nodal_rhs;                  // 6 x NPOIN
  PlateVec2<double> nodal_stresses;             // 8 x NPOIN
  PlateVec1<double> nodal_weights;              // NPOIN
  PlateVec3<double> element_matrices;           // NEVAB x NEVAB x NELEM
  PlateVec1<int> fixed_nodes;                   // NVFIX
  PlateVec2<int> fixed_codes;                   // 6 x NVFIX
  PlateVec1<int> nodal_load_nodes, nodal_stiff_nodes;      // NNLOD, NNSTI
  PlateVec1<int> dist_load_elements, dist_stiff_elements;  // NDLOD, NDSTI
  PlateVec1<int> conc_load_elements, conc_stiff_elements, pile_elements;  // per point
  PlateVec2<int> edge_load_defs, edge_stiff_defs;  // 3 x count: element, side, dof
  PlateVec2<int> plate_connect;                    // NNODE x NELEM
  PlateVec1<int> element_material, element_labels; // NELEM
  PlateVec1<int> node_labels;                      // NPOIN

  // Bytes the arrays of these control words take (computed without
  // overflow; control words outside the checks' ranges are clamped first).
  std::size_t array_bytes() const;
  // Sizes every array from the control words, all zero.
  void allocate();
  // Frees every array.
  void release();
};

// Names of the plate files: a name of the main run's output files and a
// fixed ending, so that each lies beside that output file (in the run's
// own folder) and no file of the main run is written over. The plate
// run's data file and listing follow name-file record 3 (the report), its
// step-result file record 4 (the summary), its log record 5 (the plot
// file).
constexpr std::string_view PLATE_DATA_ENDING = ".plate-data";
constexpr std::string_view PLATE_LISTING_ENDING = ".plate-list";
constexpr std::string_view PLATE_STEP_ENDING = ".plate-steps";
constexpr std::string_view PLATE_LOG_ENDING = ".plate-log";
// The plate-model files of cap model 2, after control-file lines 6 (the
// report) and 9 (the run log).
constexpr std::string_view PLATE_MODEL_ENDING = ".plate-model";
constexpr std::string_view PLATE_KEYWORD_ENDING = ".plate-keys";
// Fixed names in the working directory.
constexpr std::string_view PLATE_NAME_FILE_NAME = "oslab.dat";
constexpr std::string_view PLATE_TRACE_FILE_NAME = "fort9";
constexpr std::string_view PLATE_ELEMENT_SCRATCH_NAME = "fort3";
constexpr std::string_view PLATE_SPARE_SCRATCH_NAME = "fort4";
constexpr std::string_view PLATE_EQUATION_SCRATCH_NAME = "fort2";

// name without its trailing blanks, then ending.
std::string plate_file_name(std::string_view name, std::string_view ending);

// The records of the plate name file hold 75 characters.
constexpr int PLATE_NAME_RECORD_LENGTH = 75;

// A name of Names.dat as the plate name file holds it: the name itself
// (without its trailing blanks) when it fits in a record, else the same
// file's name relative to the working folder when that fits (its folder
// resolved as the system resolves it, its own name kept); nothing when no
// record can hold it. A name cut to 75 characters would name another file,
// which another run may use too.
std::optional<std::string> plate_name_record(std::string_view name);

}  // namespace orven
