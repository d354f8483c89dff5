// The flat-shell element: symmetry, the split into membrane, bending and
// drilling parts, the drilling terms and polar moment by hand, zero force
// for rigid-body motions, and patch tests: a constant-strain membrane
// field and a constant-curvature bending field are reproduced exactly.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "plate/element.h"
#include "plate/plate_model.h"
#include "plate/run.h"
#include "plate/shape.h"
#include "plate_fixture.h"

namespace orven {
namespace {

using test::PlateDir;

// The element matrix of element 1 of the model, from plate_stiffness.
struct ElementMatrix {
  int n;
  std::vector<double> k;  // column-major n x n
  double operator()(int i, int j) const { return k[(j - 1) * n + (i - 1)]; }
};

ElementMatrix element_matrix(PlateModel& m, int e = 1) {
  int status = 0;
  rec::open(PLATE_ELEMENT_SCRATCH, "fort3", rec::Access::write, rec::Form::unformatted);
  m.element_loads.fill(0.0);
  plate_stiffness(m, status);
  EXPECT_EQ(status, 0);
  ElementMatrix out{m.c.nevab, std::vector<double>(m.c.nevab * m.c.nevab)};
  for (int j = 1; j <= m.c.nevab; ++j)
    for (int i = 1; i <= m.c.nevab; ++i) out.k[(j - 1) * out.n + (i - 1)] = m.element_matrices(i, j, e);
  return out;
}

// Node coordinates of one element: a distorted quadrilateral (or a
// parallelogram) with straight sides, mid-side nodes at the midpoints and
// the centre node at the bilinear centre.
void one_element(int nnode, bool parallelogram, std::vector<double>& x, std::vector<double>& y,
                 std::vector<std::vector<int>>& elems) {
  const double dx[4] = {0.0, 5.0, 6.0, -1.0}, dy[4] = {0.0, 1.0, 4.5, 3.0};
  const double px[4] = {0.0, 4.0, 5.5, 1.5}, py[4] = {0.0, 1.0, 4.0, 3.0};
  const double* cx = parallelogram ? px : dx;
  const double* cy = parallelogram ? py : dy;
  x.assign(cx, cx + 4);
  y.assign(cy, cy + 4);
  if (nnode > 4) {
    for (int i = 0; i < 4; ++i) {
      x.push_back(0.5 * (cx[i] + cx[(i + 1) % 4]));
      y.push_back(0.5 * (cy[i] + cy[(i + 1) % 4]));
    }
  }
  if (nnode == 9) {
    x.push_back(0.25 * (cx[0] + cx[1] + cx[2] + cx[3]));
    y.push_back(0.25 * (cy[0] + cy[1] + cy[2] + cy[3]));
  }
  std::vector<int> e;
  for (int i = 1; i <= nnode; ++i) e.push_back(i);
  elems = {e};
}

int part_of(int r) {  // 0 membrane, 1 bending, 2 drilling
  const int d = (r - 1) % 6 + 1;
  return d <= 2 ? 0 : (d <= 5 ? 1 : 2);
}

TEST(PlateElement, EightNodeSquareMatrixAndDrillingTerms) {
  PlateDir dir("element8");
  test::GridMesh g(8, 1, 1, 2.0, 2.0);
  PlateModel m;
  const double e = 3.0e6, nu = 0.25, t = 0.4;
  test::build_model(m, g, 2, e, nu, t);
  ElementMatrix k = element_matrix(m);
  ASSERT_EQ(k.n, 48);
  double scale = 0.0;
  for (int i = 1; i <= 48; ++i) scale = std::fmax(scale, std::fabs(k(i, i)));
  for (int i = 1; i <= 48; ++i)
    for (int j = 1; j <= 48; ++j) {
      EXPECT_NEAR(k(i, j), k(j, i), 1e-12 * scale) << i << "," << j;
      if (part_of(i) != part_of(j) || (part_of(i) == 2 && i != j)) {
        EXPECT_EQ(k(i, j), 0.0) << i << "," << j;
      }
    }
  // Polar moment of a square of side a about its centre: a^4 / 6; the
  // drilling stiffness is G J / t.
  const double j_polar = 16.0 / 6.0;
  EXPECT_NEAR(plate_element_work.polar_moment, j_polar, 1e-6 * j_polar);
  const double kd = e * 0.5 / (nu + 1.0) * plate_element_work.polar_moment / t;
  EXPECT_EQ(plate_element_work.drilling_stiffness, kd);
  // kd N_I at the last Gauss point (0.57735, 0.57735).
  const double fraction[8] = {-0.0962, -0.1667, 0.0962, -0.1667, 0.1409, 0.5258, 0.5258, 0.1409};
  double sum = 0.0;
  for (int i = 1; i <= 8; ++i) {
    EXPECT_NEAR(k(6 * i, 6 * i) / kd, fraction[i - 1], 1e-4) << "node " << i;
    sum += k(6 * i, 6 * i);
  }
  EXPECT_NEAR(sum, kd, 1e-12 * kd);
}

TEST(PlateElement, PolarMomentOfARectangle) {
  PlateDir dir("polar");
  for (int nnode : {4, 8, 9})
    for (int ngaus : {2, 3}) {
      test::GridMesh g(nnode, 1, 1, 3.0, 1.5);
      PlateModel m;
      test::build_model(m, g, ngaus);
      element_matrix(m);
      const double a = 3.0, b = 1.5, want = (a * a * a * b + a * b * b * b) / 12.0;
      EXPECT_NEAR(plate_element_work.polar_moment, want, 1e-6 * want) << nnode << "/" << ngaus;
    }
  // One Gauss point: the centroid, so no drilling stiffness at all.
  test::GridMesh g(8, 1, 1, 3.0, 1.5);
  PlateModel m;
  test::build_model(m, g, 1);
  ElementMatrix k = element_matrix(m);
  EXPECT_EQ(plate_element_work.polar_moment, 0.0);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(k(6 * i, 6 * i), 0.0);
}

// The element nodal displacement vector of a field at the nodes.
template <class Field>
std::vector<double> nodal_field(const PlateModel& m, Field f) {
  std::vector<double> u(m.c.nevab, 0.0);
  for (int i = 1; i <= m.c.nnode; ++i) {
    double v[6];
    f(m.plate_coords(1, i), m.plate_coords(2, i), v);
    for (int d = 0; d < 6; ++d) u[6 * (i - 1) + d] = v[d];
  }
  return u;
}

double max_abs_product(const ElementMatrix& k, const std::vector<double>& u, double& kscale) {
  double worst = 0.0;
  kscale = 0.0;
  for (int i = 1; i <= k.n; ++i) {
    double s = 0.0;
    for (int j = 1; j <= k.n; ++j) {
      s += k(i, j) * u[j - 1];
      kscale = std::fmax(kscale, std::fabs(k(i, j)));
    }
    worst = std::fmax(worst, std::fabs(s));
  }
  return worst;
}

TEST(PlateElement, RigidBodyMotionsGiveNoForce) {
  PlateDir dir("rigid");
  using Field = void (*)(double, double, double*);
  const Field modes[] = {
      [](double, double, double* v) { v[0] = 1; v[1] = v[2] = v[3] = v[4] = v[5] = 0; },
      [](double, double, double* v) { v[1] = 1; v[0] = v[2] = v[3] = v[4] = v[5] = 0; },
      // In-plane rotation of the membrane (the drilling rotation stays 0).
      [](double x, double y, double* v) { v[0] = -y; v[1] = x; v[2] = v[3] = v[4] = v[5] = 0; },
      [](double, double, double* v) { v[2] = 1; v[0] = v[1] = v[3] = v[4] = v[5] = 0; },
      // Tilts: the rotations are the slopes dw/dx and dw/dy.
      [](double x, double, double* v) { v[2] = x; v[3] = 1; v[0] = v[1] = v[4] = v[5] = 0; },
      [](double, double y, double* v) { v[2] = y; v[4] = 1; v[0] = v[1] = v[3] = v[5] = 0; },
  };
  for (int nnode : {4, 8, 9})
    for (int ngaus : {2, 3}) {
      std::vector<double> x, y;
      std::vector<std::vector<int>> elems;
      one_element(nnode, false, x, y, elems);
      PlateModel m;
      test::build_model(m, nnode, ngaus, x, y, elems);
      ElementMatrix k = element_matrix(m);
      for (int mode = 0; mode < 6; ++mode) {
        double kscale = 0.0;
        const double f = max_abs_product(k, nodal_field(m, modes[mode]), kscale);
        EXPECT_LT(f, 1e-10 * kscale * 6.0) << nnode << " nodes, " << ngaus << " points, mode " << mode;
      }
    }
}

// The stress resultants at every Gauss point of element 1 for nodal values
// u, from the stress matrices the element keeps for the stress recovery.
std::vector<std::array<double, 8>> point_resultants(const PlateModel& m, const std::vector<double>& u) {
  const auto& w = plate_element_work;
  std::vector<std::array<double, 8>> out;
  for (int k = 1; k <= m.c.ngaus * m.c.ngaus; ++k) {
    std::array<double, 8> r{};
    for (int c = 1; c <= 3; ++c)
      for (int i = 1; i <= m.c.nnode; ++i)
        for (int a = 1; a <= 2; ++a)
          r[c - 1] += w.membrane_blocks(c, 2 * (i - 1) + a, k) * u[6 * (i - 1) + a - 1];
    for (int c = 1; c <= 5; ++c)
      for (int i = 1; i <= m.c.nnode; ++i)
        for (int a = 1; a <= 3; ++a)
          r[2 + c] += w.bending_blocks(c, 3 * (i - 1) + a, k) * u[6 * (i - 1) + 2 + a - 1];
    out.push_back(r);
  }
  return out;
}

TEST(PlateElement, ConstantStrainAndConstantCurvatureFieldsAreExact) {
  PlateDir dir("patch_element");
  const double e = 2.0e6, nu = 0.3, t = 0.6;
  const double c = e / (1.0 - nu * nu), db = e * t * t * t / ((1.0 - nu * nu) * 12.0);
  // Membrane: u = 0.1 + 2e-3 x + 1e-3 y, v = -0.2 + 5e-4 x - 3e-3 y on a
  // distorted element of every type.
  const double ex = 2e-3, ey = -3e-3, gxy = 1e-3 + 5e-4;
  for (int nnode : {4, 8, 9}) {
    std::vector<double> x, y;
    std::vector<std::vector<int>> elems;
    one_element(nnode, false, x, y, elems);
    PlateModel m;
    test::build_model(m, nnode, 2, x, y, elems, e, nu, t);
    element_matrix(m);
    auto u = nodal_field(m, [](double px, double py, double* v) {
      v[0] = 0.1 + 2e-3 * px + 1e-3 * py;
      v[1] = -0.2 + 5e-4 * px - 3e-3 * py;
      v[2] = v[3] = v[4] = v[5] = 0.0;
    });
    for (const auto& r : point_resultants(m, u)) {
      EXPECT_NEAR(r[0], c * (ex + nu * ey), 1e-9 * c) << nnode;
      EXPECT_NEAR(r[1], c * (nu * ex + ey), 1e-9 * c) << nnode;
      EXPECT_NEAR(r[2], c * (1.0 - nu) * 0.5 * gxy, 1e-9 * c) << nnode;
      for (int k = 3; k < 8; ++k) EXPECT_EQ(r[k], 0.0);
    }
  }
  // Bending: w = (p x^2 + q y^2)/2 + r x y with the rotations its slopes,
  // on a parallelogram (whose quadratic elements hold every quadratic).
  const double p = 4e-3, q = -2e-3, rr = 1e-3;
  for (int nnode : {8, 9}) {
    std::vector<double> x, y;
    std::vector<std::vector<int>> elems;
    one_element(nnode, true, x, y, elems);
    PlateModel m;
    test::build_model(m, nnode, 2, x, y, elems, e, nu, t);
    element_matrix(m);
    auto u = nodal_field(m, [&](double px, double py, double* v) {
      v[0] = v[1] = v[5] = 0.0;
      v[2] = 0.5 * (p * px * px + q * py * py) + rr * px * py;
      v[3] = p * px + rr * py;
      v[4] = q * py + rr * px;
    });
    const double kx = -p, ky = -q, kxy = -2.0 * rr;
    for (const auto& r : point_resultants(m, u)) {
      EXPECT_NEAR(r[3], db * (kx + nu * ky), 1e-9 * db) << nnode;
      EXPECT_NEAR(r[4], db * (nu * kx + ky), 1e-9 * db) << nnode;
      EXPECT_NEAR(r[5], db * (1.0 - nu) * 0.5 * kxy, 1e-9 * db) << nnode;
      EXPECT_NEAR(r[6], 0.0, 1e-9 * db);
      EXPECT_NEAR(r[7], 0.0, 1e-9 * db);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(r[k], 0.0);
    }
  }
}

// Patch tests on meshes through the whole plate run: the boundary nodes
// take the field's values, the interior nodes must come out on the field.
struct PatchCase {
  int nnode;
  bool membrane;
};

TEST(PlateElement, PatchTestsOnMeshesThroughThePlateRun) {
  for (PatchCase pc : {PatchCase{4, true}, PatchCase{8, true}, PatchCase{9, true},
                       PatchCase{8, false}, PatchCase{9, false}}) {
    PlateDir dir("patch_mesh_" + std::to_string(pc.nnode) + (pc.membrane ? "m" : "b"));
    test::GridMesh g(pc.nnode, 2, 2, 4.0, 4.0);
    // Membrane: distort by moving the interior nodes; bending: shear the
    // mesh so that every element stays a parallelogram.
    std::vector<bool> boundary(g.npoin());
    for (int n = 0; n < g.npoin(); ++n) {
      boundary[n] = g.x[n] == 0.0 || g.x[n] == 4.0 || g.y[n] == 0.0 || g.y[n] == 4.0;
      if (pc.membrane) {
        if (g.x[n] == 2.0 && g.y[n] == 2.0) {
          g.x[n] = 2.4;
          g.y[n] = 1.7;
        }
      } else {
        g.x[n] += 0.3 * g.y[n];
      }
    }
    if (pc.membrane) {
      // Mid-side and centre nodes back on their straight sides and centres.
      for (int e = 0; e < g.nelem(); ++e) {
        auto& el = g.elems[e];
        if (pc.nnode == 4) break;
        for (int s = 0; s < 4; ++s) {
          const int a = el[s] - 1, b = el[(s + 1) % 4] - 1, mid = el[4 + s] - 1;
          g.x[mid] = 0.5 * (g.x[a] + g.x[b]);
          g.y[mid] = 0.5 * (g.y[a] + g.y[b]);
        }
        if (pc.nnode == 9) {
          const int cn = el[8] - 1;
          g.x[cn] = 0.25 * (g.x[el[0] - 1] + g.x[el[1] - 1] + g.x[el[2] - 1] + g.x[el[3] - 1]);
          g.y[cn] = 0.25 * (g.y[el[0] - 1] + g.y[el[1] - 1] + g.y[el[2] - 1] + g.y[el[3] - 1]);
        }
      }
    }
    auto field = [&](double x, double y, double* v) {
      for (int d = 0; d < 6; ++d) v[d] = 0.0;
      if (pc.membrane) {
        v[0] = 1e-3 * (1.0 + 2.0 * x + 3.0 * y);
        v[1] = 1e-3 * (-2.0 + 0.5 * x - 1.5 * y);
      } else {
        v[2] = 1e-3 * (0.5 * (3.0 * x * x - 2.0 * y * y) + x * y);
        v[3] = 1e-3 * (3.0 * x + y);
        v[4] = 1e-3 * (-2.0 * y + x);
      }
    };
    test::PlateData data(g);
    for (int n = 0; n < g.npoin(); ++n) {
      double v[6];
      field(g.x[n], g.y[n], v);
      std::string codes = boundary[n] ? "1 1 1 1 1 1" : (pc.membrane ? "0 0 1 1 1 1" : "1 1 0 0 0 1");
      std::string r = std::to_string(n + 1) + " " + codes;
      char buf[40];
      for (double x : v) {
        std::snprintf(buf, sizeof buf, " %.17g", x);
        r += buf;
      }
      data.restraints.push_back(r);
    }
    dir.write_data(data.text());
    int status = 0;
    plate_run(status);
    ASSERT_EQ(status, 0) << dir.listing();
    const std::string listing = dir.listing();
    for (int n = 0; n < g.npoin(); ++n) {
      double v[6];
      field(g.x[n], g.y[n], v);
      auto got = test::listed_node(listing, "DISPLACEMENTS", n + 1);
      ASSERT_EQ(got.size(), 6u);
      for (int d = 0; d < 6; ++d)
        EXPECT_NEAR(got[d], v[d], 1e-6 * std::fabs(v[d]) + 1e-12)
            << pc.nnode << (pc.membrane ? " membrane" : " bending") << " node " << n + 1 << " dof " << d + 1;
    }
  }
}

}  // namespace
}  // namespace orven
