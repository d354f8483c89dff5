#pragma once
// Plate-run tests: a temporary working directory with the name file, plate
// data files written from a small mesh description, and the plate files
// read back.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "plate/plate_model.h"
#include "tests/support/temp_dir.h"

namespace orven::test {

namespace fs = std::filesystem;

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

inline int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A fresh folder that is the working directory for the test's life.
class PlateDir {
 public:
  explicit PlateDir(const std::string& tag) : dir_("plate-" + tag) {
    rec::reset_for_tests();
    old_ = fs::current_path();
    fs::current_path(dir_.path());
  }
  ~PlateDir() {
    rec::reset_for_tests();
    fs::current_path(old_);
  }
  const fs::path& dir() const { return dir_.path(); }

  // The name file of a plate run: records 1 to 5 name the run log, the
  // input data file and the bases of the data file and listing, the
  // step-result file and the log.
  void write_names() const { write("oslab.dat", "main.log\ncase\nlist\nsteps\nplog\n"); }
  void write(const std::string& name, const std::string& text) const {
    write_file(dir_ / name, text);
  }
  void write_data(const std::string& text) const {
    write_names();
    write("list" + std::string(PLATE_DATA_ENDING), text);
  }
  std::string read(const std::string& name) const { return read_file(dir_ / name); }
  std::string listing() const { return read("list" + std::string(PLATE_LISTING_ENDING)); }
  std::string steps() const { return read("steps" + std::string(PLATE_STEP_ENDING)); }
  std::string log() const { return read("plog" + std::string(PLATE_LOG_ENDING)); }

 private:
  TempDir dir_;
  fs::path old_;
};

// A rectangular mesh of nx x ny elements of 4, 8 or 9 nodes over
// [0, lx] x [0, ly], nodes numbered row by row from y = 0, element nodes
// counter-clockwise (corners, then mid-sides, then the centre).
struct GridMesh {
  int nnode = 8, nx = 1, ny = 1;
  double lx = 1.0, ly = 1.0;
  std::vector<double> x, y;            // per node, 0-based
  std::vector<std::vector<int>> elems;  // 1-based node numbers

  GridMesh(int nnode_, int nx_, int ny_, double lx_, double ly_)
      : nnode(nnode_), nx(nx_), ny(ny_), lx(lx_), ly(ly_) {
    const bool quad = nnode > 4;
    const int cols = quad ? 2 * nx + 1 : nx + 1, rows = quad ? 2 * ny + 1 : ny + 1;
    std::vector<int> id(cols * rows, 0);
    int next = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        // The 8-node mesh has no centre nodes.
        if (nnode == 8 && r % 2 == 1 && c % 2 == 1) continue;
        id[r * cols + c] = ++next;
        x.push_back(lx * c / (cols - 1));
        y.push_back(ly * r / (rows - 1));
      }
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        auto at = [&](int c, int r) { return id[r * cols + c]; };
        std::vector<int> e;
        if (!quad) {
          e = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
        } else {
          const int c0 = 2 * i, r0 = 2 * j;
          e = {at(c0, r0),         at(c0 + 2, r0),     at(c0 + 2, r0 + 2), at(c0, r0 + 2),
               at(c0 + 1, r0),     at(c0 + 2, r0 + 1), at(c0 + 1, r0 + 2), at(c0, r0 + 1)};
          if (nnode == 9) e.push_back(at(c0 + 1, r0 + 1));
        }
        elems.push_back(e);
      }
  }
  int npoin() const { return static_cast<int>(x.size()); }
  int nelem() const { return static_cast<int>(elems.size()); }
};

// Builds the text of a plate data file.
struct PlateData {
  const GridMesh& mesh;
  int ngaus = 2;
  double e = 1.0e6, nu = 0.3, t = 0.5;
  double dt = 1.0, tini = 0.0, tend = 1.0, dtmin = 0.1;
  int maxiter = 10;
  int ipile = 0;
  std::vector<std::string> restraints, nodal_loads, nodal_springs, dist_loads, dist_springs,
      conc_loads, conc_springs, edge_loads, edge_springs, pile_points;

  explicit PlateData(const GridMesh& m) : mesh(m) {}

  std::string text() const {
    std::ostringstream s;
    s.precision(17);
    s << "PLATE TEST\n";
    s << mesh.npoin() << " " << mesh.nelem() << " 1 " << mesh.nnode << " " << ngaus << " "
      << restraints.size() << " " << nodal_loads.size() << " " << nodal_springs.size() << " "
      << dist_loads.size() << " " << dist_springs.size() << " " << conc_loads.size() << " "
      << conc_springs.size() << " " << edge_loads.size() << " " << edge_springs.size() << " "
      << pile_points.size() << " " << ipile << "\n";
    s << dt << " " << tini << " " << tend << " " << dtmin << " " << maxiter << " 1.0E-4\n";
    for (int k = 0; k < mesh.nelem(); ++k) {
      s << k + 1 << " " << k + 1 << " 1";
      for (int n : mesh.elems[k]) s << " " << n;
      s << "\n";
    }
    for (int n = 0; n < mesh.npoin(); ++n)
      s << n + 1 << " " << n + 1 << " " << mesh.x[n] << " " << mesh.y[n] << "\n";
    for (const auto& r : restraints) s << r << "\n";
    s << "1 " << e << " " << nu << " " << t << "\n";
    for (const auto* list : {&nodal_loads, &nodal_springs, &dist_loads, &dist_springs,
                             &conc_loads, &conc_springs, &edge_loads, &edge_springs, &pile_points})
      for (const auto& r : *list) s << r << "\n";
    return s.str();
  }
};

// Values of one node row "(I10,6E14.6)" of the listing's displacement
// table after the last heading with this title.
inline std::vector<double> listed_node(const std::string& listing, const std::string& title,
                                       int node) {
  auto at = listing.rfind(title);
  std::vector<double> v;
  if (at == std::string::npos) return v;
  auto lines = lines_of(listing.substr(at));
  for (const auto& l : lines) {
    if (l.size() < 10) continue;
    int n = 0;
    if (std::sscanf(l.substr(0, 10).c_str(), "%d", &n) != 1 || n != node) continue;
    for (int k = 0; k < 6; ++k) v.push_back(std::stod(l.substr(10 + 14 * k, 14)));
    break;
  }
  return v;
}

}  // namespace orven::test

#include "plate/data_reader.h"

namespace orven::test {

// A plate model in memory, without a data file, for the element routines:
// one material, NGAUS Gauss points, the given nodes and elements.
inline void build_model(PlateModel& m, int nnode, int ngaus, const std::vector<double>& x,
                        const std::vector<double>& y, const std::vector<std::vector<int>>& elems,
                        double e = 1.0e6, double nu = 0.3, double t = 0.5) {
  m = PlateModel{};
  m.c.npoin = static_cast<int>(x.size());
  m.c.nelem = static_cast<int>(elems.size());
  m.c.nmats = 1;
  m.c.nnode = nnode;
  m.c.ngaus = ngaus;
  m.c.nevab = 6 * nnode;
  m.c.nevab_membrane = 2 * nnode;
  m.c.nevab_bending = 3 * nnode;
  m.allocate();
  for (int n = 1; n <= m.c.npoin; ++n) {
    m.plate_coords(1, n) = x[n - 1];
    m.plate_coords(2, n) = y[n - 1];
    m.node_labels(n) = n;
  }
  for (int k = 1; k <= m.c.nelem; ++k) {
    m.element_labels(k) = k;
    m.element_material(k) = 1;
    for (int i = 1; i <= nnode; ++i) m.plate_connect(i, k) = elems[k - 1][i - 1];
  }
  m.plate_materials(1, 1) = e;
  m.plate_materials(2, 1) = nu;
  m.plate_materials(3, 1) = t;
  gauss_rule(m);
  m.front_limit = 60;
}

inline void build_model(PlateModel& m, const GridMesh& g, int ngaus, double e = 1.0e6,
                        double nu = 0.3, double t = 0.5) {
  build_model(m, g.nnode, ngaus, g.x, g.y, g.elems, e, nu, t);
}

}  // namespace orven::test
