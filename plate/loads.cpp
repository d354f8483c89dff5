// Point location, external loads, vector utilities and the final pile-head
// pass of the plate run.

#include "plate/loads.h"

#include <cmath>
#include <span>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "plate/element.h"
#include "plate/shape.h"
#include "spatial/coupling.h"

namespace orven {

namespace {

const double TINY = sp(1.0E-30f);
constexpr int LOCATE_ITERATIONS = 50;
// Second search: how far outside the square a converged point may lie.
constexpr double LOCATE_SLACK = 1.0E-8;

// True only when every node number of element e lies in 1..npoin, so that load_element_coords,
// which indexes plate_coords by them, can be called for e.
bool element_nodes_valid(const PlateModel& m, int e) {
  for (int i = 1; i <= m.c.nnode; ++i) {
    const int n = m.plate_connect(i, e);
    if (n < 1 || n > m.c.npoin) return false;
  }
  return true;
}

// Copies the X, Y of element e's nodes into the shared plate_shape_work, where find_local and
// jacob2 read them; it must run for e before either is used on e.
void load_element_coords(const PlateModel& m, int e) {
  auto& s = plate_shape_work;
  for (int i = 1; i <= m.c.nnode; ++i) {
    const int n = m.plate_connect(i, e);
    s.element_coords(1, i) = m.plate_coords(1, n);
    s.element_coords(2, i) = m.plate_coords(2, n);
  }
}

// Newton iteration for the local coordinates of (px, py) in the element of
// element_coords. The first search converges on relative changes below
// 1.0E-10 and accepts only points inside the square; the second (slack)
// also converges on absolute changes and accepts points just outside.
bool find_local(int nnode, double px, double py, bool slack, double& xi, double& eta) {
  const auto& s = plate_shape_work;
  const double small = sp(1.0E-10f);
  xi = 0.0;
  eta = 0.0;
  int iter = 0;
  for (;;) {
    // shape_quad fills shape_values and shape_derivs at (xi, eta); the sums give the mapped point
    // (x, y) and the Jacobian a = dx/dxi, b = dx/deta, c = dy/dxi, d = dy/deta.
    shape_quad(xi, eta, nnode);
    double x = 0.0, y = 0.0, a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    for (int k = 1; k <= nnode; ++k) {
      const double xk = s.element_coords(1, k), yk = s.element_coords(2, k);
      x = x + s.shape_values(k) * xk;
      y = y + s.shape_values(k) * yk;
      a = a + s.shape_derivs(1, k) * xk;
      b = b + s.shape_derivs(2, k) * xk;
      c = c + s.shape_derivs(1, k) * yk;
      d = d + s.shape_derivs(2, k) * yk;
    }
    const double dx = px - x, dy = py - y;
    const double det = a * d - b * c;
    // A singular or non-finite Jacobian allows no Newton step, so the point is taken as not in
    // this element.
    if (det == 0.0 || !std::isfinite(det)) return false;
    ++iter;
    // Cramer's rule. Example: a 4 x 4 element centred on the origin gives a = d = 2, b = c = 0,
    // det = 4; for the point (1, 1), dx = dy = 1, so deta = 0.5 and dxi = 0.5.
    const double deta = (a * dy - c * dx) / det;
    // Where the local xi axis has a component along global X and eta along
    // Y, xi follows from the first equation; otherwise from the full system.
    const double dxi = a != 0.0 && d != 0.0 ? (dx - b * deta) / a : (d * dx - b * dy) / det;
    const double xi_old = xi, eta_old = eta;
    xi = xi + dxi;
    eta = eta + deta;
    // Convergence is tested only from the second step, since the first step always starts from (0,
    // 0).
    if (iter >= 2) {
      // With a zero previous value the change itself stands in for the relative change.
      const double rx = xi_old != 0.0 ? dxi / xi_old : dxi;
      const double re = eta_old != 0.0 ? deta / eta_old : deta;
      bool converged = std::fabs(rx) < small && std::fabs(re) < small;
      if (slack && !converged)
        converged = std::fabs(dxi) < small && std::fabs(deta) < small;
      if (converged) {
        // The first search refuses a converged point outside the square: the point then belongs to
        // another element.
        if (!slack) return -1.0 <= xi && xi <= 1.0 && -1.0 <= eta && eta <= 1.0;
        const double lim = 1.0 + LOCATE_SLACK;
        if (!(-lim <= xi && xi <= lim && -lim <= eta && eta <= lim)) return false;
        // A point accepted within the slack is clamped onto the square, so callers always get
        // coordinates in [-1, 1].
        xi = std::fmin(1.0, std::fmax(-1.0, xi));
        eta = std::fmin(1.0, std::fmax(-1.0, eta));
        return true;
      }
    }
    if (iter >= LOCATE_ITERATIONS) return false;
  }
}

void shape_at(const PlateModel& m, double xi, double eta) { shape_quad(xi, eta, m.c.nnode); }

}  // namespace

void locate_points(PlateModel& m, int count, PlateVec2<double>& points, PlateVec1<int>& elements) {
  // Every point starts unlocated; a nonzero entry later means it is placed and is skipped by both
  // passes.
  for (int p = 1; p <= count; ++p) elements(p) = 0;
  // Pass 0 is the strict search and pass 1 the slack one; pass 1 only looks at points pass 0 left
  // at 0.
  for (int pass = 0; pass < 2; ++pass) {
    const bool slack = pass == 1;
    int left = 0;
    for (int p = 1; p <= count; ++p)
      if (elements(p) == 0) ++left;
    // The element loop ends early once every point is placed.
    for (int e = 1; e <= m.c.nelem && left > 0; ++e) {
      if (!element_nodes_valid(m, e)) continue;
      load_element_coords(m, e);
      for (int p = 1; p <= count; ++p) {
        if (elements(p) != 0) continue;
        double xi = 0.0, eta = 0.0;
        if (!find_local(m.c.nnode, points(1, p), points(2, p), slack, xi, eta)) continue;
        // X and Y are overwritten by xi and eta here; the elements(p) test keeps a placed point
        // from being searched again as if those were global coordinates.
        points(1, p) = xi;
        points(2, p) = eta;
        elements(p) = e;
        --left;
      }
    }
  }
}

double plate_load_factor(const PlateModel& m) {
  // Example: TINI 0, TEND 2, TCUR 0.5 gives 0.25.
  return m.s.tend == m.s.tini ? 1.0 : (m.s.tcur - m.s.tini) / (m.s.tend - m.s.tini);
}

void plate_loads(PlateModel& m, int& status) {
  const auto& s = plate_shape_work;
  const int nnode = m.c.nnode, ngaus = m.c.ngaus;
  const double f = plate_load_factor(m);

  for (int r = 1; r <= m.c.nnlod; ++r) {
    const int n = m.nodal_load_nodes(r);
    int e_at = 0, k_at = 0;
    // Finds the first element in number order holding node n and the node's position k in it; the
    // inner break leaves the k loop, and e_at stops the e loop.
    for (int e = 1; e <= m.c.nelem && e_at == 0; ++e)
      for (int k = 1; k <= nnode; ++k)
        if (m.plate_connect(k, e) == n) {
          e_at = e;
          k_at = k;
          break;
        }
    // A nodal load on a node that no element holds is dropped.
    if (e_at == 0) continue;
    for (int d = 1; d <= 6; ++d) {
      const double v = f * m.nodal_loads(d, r);
      if (std::fabs(v) < TINY) continue;
      // Element load row of position k and direction d: k = 3, d = 2 gives row 14.
      const int i = 6 * (k_at - 1) + d;
      m.element_loads(i, e_at) = m.element_loads(i, e_at) + v;
    }
  }

  for (int r = 1; r <= m.c.ndlod; ++r) {
    const int e = m.dist_load_elements(r);
    load_element_coords(m, e);
    int point = 0;
    // point numbers the Gauss points row by row, 1..ngaus squared, for jacob2.
    for (int i = 1; i <= ngaus; ++i)
      for (int j = 1; j <= ngaus; ++j) {
        ++point;
        shape_at(m, m.gauss_positions(i), m.gauss_positions(j));
        double det = 0.0;
        // On a refusal the loads already added stay in element_loads.
        jacob2(e, det, point, nnode, status);
        if (status != 0) return;
        // The area weight of this Gauss point.
        const double da = det * m.gauss_weights(i) * m.gauss_weights(j);
        for (int k = 1; k <= nnode; ++k)
          for (int d = 1; d <= 6; ++d) {
            const double v = f * m.dist_loads(d, r);
            if (std::fabs(v) < TINY) continue;
            const int idx = 6 * (k - 1) + d;
            m.element_loads(idx, e) = m.element_loads(idx, e) + v * s.shape_values(k) * da;
          }
      }
  }

  for (int r = 1; r <= m.c.nclod; ++r) {
    const int e = m.conc_load_elements(r);
    // The load point is passed to shape_quad as local coordinates (xi, eta); only the shape values
    // are used, so no element coordinates are loaded.
    shape_at(m, m.conc_load_points(1, r), m.conc_load_points(2, r));
    for (int k = 1; k <= nnode; ++k)
      for (int d = 1; d <= 6; ++d) {
        const double v = f * m.conc_loads(d, r);
        if (std::fabs(v) < TINY) continue;
        const int idx = 6 * (k - 1) + d;
        m.element_loads(idx, e) = m.element_loads(idx, e) + v * s.shape_values(k);
      }
  }

  for (int r = 1; r <= m.c.nedlod; ++r) {
    const int e = m.edge_load_defs(1, r), q = m.edge_load_defs(2, r), d = m.edge_load_defs(3, r);
    load_element_coords(m, e);
    const double c1 = m.edge_loads(1, r), c2 = m.edge_loads(2, r), c3 = m.edge_loads(3, r);
    // Edge q runs from corner q to the next corner (corner 4 wraps to 1) with mid-side node q + 4;
    // q = 4 gives nodes 4, 1, 8.
    const int pos[3] = {q, q == 4 ? 1 : q + 1, q + 4};
    for (int g = 1; g <= ngaus; ++g) {
      const double xi = m.gauss_positions(g);
      double l[3], dl[3];
      int count;
      // Eight-node elements use the quadratic edge functions (ends, then middle); others use the
      // linear ones over the two corners.
      if (nnode > 4) {
        count = 3;
        l[0] = -xi * (1.0 - xi) * 0.5;
        l[1] = xi * (1.0 + xi) * 0.5;
        l[2] = 1.0 - xi * xi;
        dl[0] = (2.0 * xi - 1.0) * 0.5;
        dl[1] = (2.0 * xi + 1.0) * 0.5;
        dl[2] = -2.0 * xi;
      } else {
        count = 2;
        l[0] = (1.0 - xi) * 0.5;
        l[1] = (1.0 + xi) * 0.5;
        l[2] = 0.0;
        dl[0] = -0.5;
        dl[1] = 0.5;
        dl[2] = 0.0;
      }
      double dx = 0.0, dy = 0.0;
      for (int k = 0; k < count; ++k) {
        dx = dx + dl[k] * s.element_coords(1, pos[k]);
        dy = dy + dl[k] * s.element_coords(2, pos[k]);
      }
      // Length of the edge tangent, the edge's Jacobian, so that w integrates along the real edge
      // length.
      const double h = std::sqrt(dx * dx + dy * dy);
      double p = l[0] * c1 + l[1] * c2;
      if (nnode > 4) p = p + l[2] * c3;
      const double w = f * p * m.gauss_weights(g) * h;
      for (int k = 0; k < count; ++k) {
        // Only direction d of the edge nodes receives the edge load.
        const int idx = 6 * (pos[k] - 1) + d;
        m.element_loads(idx, e) = m.element_loads(idx, e) + w * l[k];
      }
    }
  }
}

void assemble_vector(PlateModel& m, PlateVec2<double>& element, PlateVec2<double>& nodal) {
  for (int e = 1; e <= m.c.nelem; ++e)
    for (int k = 1; k <= m.c.nnode; ++k) {
      const int n = m.plate_connect(k, e);
      // Uses the connections as node numbers directly, so they must be positive and within
      // 1..npoin.
      for (int d = 1; d <= 6; ++d) nodal(d, n) = nodal(d, n) + element(6 * (k - 1) + d, e);
    }
}

void nodal_norms(PlateVec2<double>& v, double& translations, double& rotations, long n) {
  double st = 0.0, sr = 0.0;
  // n / 6 nodes are summed; any values beyond the last whole node are ignored.
  for (long node = 1; node <= n / 6; ++node) {
    for (int d = 1; d <= 3; ++d) {
      const double x = v.flat(6 * (node - 1) + d);
      st = st + x * x;
    }
    for (int d = 4; d <= 6; ++d) {
      const double x = v.flat(6 * (node - 1) + d);
      sr = sr + x * x;
    }
  }
  translations = std::sqrt(st);
  rotations = std::sqrt(sr);
}

void fill_value(PlateVec2<double>& v, long n, double value) {
  for (long i = 1; i <= n; ++i) v.flat(i) = value;
}

void add_vector(PlateVec2<double>& a, PlateVec2<double>& b, long n) {
  for (long i = 1; i <= n; ++i) a.flat(i) = a.flat(i) + b.flat(i);
}

void final_pile_heads(PlateModel& m, int& status) {
  // KFLAG is set to 1 even when there is no pile coupling.
  kflag = 1;
  if (m.c.ipile <= 0 || m.c.nctsti <= 0) return;
  rec::out_list(PLATE_TRACE_FILE, "ITER = ", m.s.iter);
  for (int p = 1; p <= m.c.nctsti; ++p) {
    const int e = m.pile_elements(p);
    // The head follows the plate as in the iteration.
    PileHeadOperator op;
    // A failing pile-head operator returns at once, with status as that call left it.
    if (!pile_head_operator(m, e, m.pile_points(1, p), m.pile_points(2, p), op, status)) return;
    double w[6], d[6];
    head_displacement(m, e, op, m.asdis, nullptr, w);
    rec::out_list(PLATE_TRACE_FILE, p);
    // The head displacement is traced in plate axes, and again after plate_to_pile in pile axes.
    rec::out(PLATE_TRACE_FILE, "('DDD  ',7E13.5)", std::span<const double>(w, 6));
    plate_to_pile(w, d);
    rec::out(PLATE_TRACE_FILE, "('DD2  ',7E13.5)", std::span<const double>(d, 6));
    double forces[6];
    int pile_status = 0;
    pile_head_response(p, forces, d, pile_status);
    // The first pile whose response fails stops the pass; later piles are not processed.
    if (pile_status != 0) {
      status = pile_status;
      return;
    }
  }
}

}  // namespace orven
