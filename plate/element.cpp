// The flat-shell element stiffness, the spring supports and the pile-head
// coupling of the plate.

#include "plate/element.h"

#include <cmath>
#include <span>

#include "core/numbers.h"
#include "core/progress_stop.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "plate/shape.h"
#include "spatial/coupling.h"

namespace orven {

// Shared work state for one element at a time. The dmat_, bmat_ and db_ routines write into it,
// and integrate_element overwrites it for each element, so an element's results must be used
// before the next element starts.
PlateElementWork plate_element_work;

namespace {

// Spring values, head stiffness terms and head forces below this magnitude are skipped as zero.
const double TINY = sp(1.0E-30f);

// The displacement used for spring and resisting forces is the sum of asdis and tsdis for degree
// of freedom d of node n.
double current_disp(const PlateModel& m, int n, int d) { return m.asdis(d, n) + m.tsdis(d, n); }

// Copies the x, y of the element's nodes into plate_shape_work. It must run before shape_quad,
// jacob2 or side_at work on this element.
void load_element_coords(PlateModel& m, int e) {
  auto& s = plate_shape_work;
  for (int i = 1; i <= m.c.nnode; ++i) {
    const int n = m.plate_connect(i, e);
    s.element_coords(1, i) = m.plate_coords(1, n);
    s.element_coords(2, i) = m.plate_coords(2, n);
  }
}

// Side q of an element: its node positions (corner, corner, mid-side when
// the element has mid-side nodes) and the side's shape functions at side
// coordinate xi with the side length per unit of xi there.
struct Side {
  // pos holds element node positions counted from 1, and count tells how many entries of pos and l
  // are in use (2 or 3).
  int pos[3];
  int count;
  double l[3];
  double length_factor;
};

// Side q runs from corner q to corner q+1, with side 4 wrapping to node 1; its mid-side node is
// q+4. length_factor is the length of dx/dxi. For a straight side of length 3 it is 1.5 at every
// xi. At xi = 0 the quadratic values are 0, 0, 1 and the linear ones 0.5, 0.5.
Side side_at(const PlateModel& m, int q, double xi) {
  const auto& s = plate_shape_work;
  Side side{};
  side.pos[0] = q;
  side.pos[1] = q == 4 ? 1 : q + 1;
  double dl[3];
  if (m.c.nnode > 4) {
    side.count = 3;
    side.pos[2] = q + 4;
    side.l[0] = -xi * (1.0 - xi) * 0.5;
    side.l[1] = xi * (1.0 + xi) * 0.5;
    side.l[2] = 1.0 - xi * xi;
    dl[0] = (2.0 * xi - 1.0) * 0.5;
    dl[1] = (2.0 * xi + 1.0) * 0.5;
    dl[2] = -2.0 * xi;
  } else {
    side.count = 2;
    side.l[0] = (1.0 - xi) * 0.5;
    side.l[1] = (1.0 + xi) * 0.5;
    dl[0] = -0.5;
    dl[1] = 0.5;
  }
  double dx = 0.0, dy = 0.0;
  for (int k = 0; k < side.count; ++k) {
    dx = dx + dl[k] * s.element_coords(1, side.pos[k]);
    dy = dy + dl[k] * s.element_coords(2, side.pos[k]);
  }
  side.length_factor = std::sqrt(dx * dx + dy * dy);
  return side;
}

// Writes one unformatted record per element, in element order. It holds the bending and membrane
// stress matrices of each Gauss point, then the Gauss point coordinates, in sizes fixed by
// constants whatever NNODE or NGAUS.
void write_element_record(PlateElementWork& w) {
  auto& s = plate_shape_work;
  rec::out_unformatted(
      PLATE_ELEMENT_SCRATCH,
      std::span<const double>(&w.bending_blocks.a[0][0][0], ELEMENT_RECORD_BENDING),
      std::span<const double>(&w.membrane_blocks.a[0][0][0], ELEMENT_RECORD_MEMBRANE),
      std::span<const double>(&s.gauss_point_coords.a[0][0], ELEMENT_RECORD_COORDS));
}

// The element integration of one element into the work state (steps 1 to
// 7): false when jacob2 refuses a point.
bool integrate_element(PlateModel& m, int e, int& status) {
  auto& w = plate_element_work;
  auto& s = plate_shape_work;
  const int nnode = m.c.nnode, ngaus = m.c.ngaus;
  const int nevab_b = m.c.nevab_bending, nevab_m = m.c.nevab_membrane;

  load_element_coords(m, e);
  // The shape values at natural (0, 0) give the centre point x0, y0, about which the polar moment
  // is summed.
  shape_quad(0.0, 0.0, nnode);
  double x0 = 0.0, y0 = 0.0;
  for (int i = 1; i <= nnode; ++i) {
    x0 = x0 + s.shape_values(i) * s.element_coords(1, i);
    y0 = y0 + s.shape_values(i) * s.element_coords(2, i);
  }
  w.x0 = x0;
  w.y0 = y0;

  w.element_stiffness.fill(0.0);
  w.membrane_stiffness.fill(0.0);
  w.bending_stiffness.fill(0.0);
  double j_polar = 0.0;

  const int mat = m.element_material(e);
  // The rigidity matrices of this element's material are set before the Gauss loop, because the
  // db_ products read them.
  dmat_bending(m, mat);
  dmat_membrane(m, mat);
  const double t = m.plate_materials(3, mat);

  // k numbers the Gauss points row by row, from 1 to NGAUS squared; jacob2 and the stored blocks
  // use this index. Only the upper triangle (c >= r) is summed here, and the lower triangle is
  // copied in after the loop.
  int k = 0;
  for (int i = 1; i <= ngaus; ++i) {
    for (int j = 1; j <= ngaus; ++j) {
      ++k;
      shape_quad(m.gauss_positions(i), m.gauss_positions(j), nnode);
      double det = 0.0;
      jacob2(e, det, k, nnode, status);
      // A point refused by jacob2 ends the element at once, and plate_stiffness then returns
      // without forming the later elements.
      if (status != 0) return false;
      const double dv = det * m.gauss_weights(i) * m.gauss_weights(j);

      bmat_bending(nnode);
      db_bending(nnode);
      for (int r = 1; r <= nevab_b; ++r)
        for (int c = r; c <= nevab_b; ++c)
          for (int q = 1; q <= 5; ++q)
            w.bending_stiffness(r, c) = w.bending_stiffness(r, c) +
                                        w.bending_strain_matrix(q, r) *
                                            w.bending_stress_matrix(q, c) * dv;
      // The stress matrices are stored per Gauss point over the full width of the largest element,
      // so the record layout does not depend on NNODE. Bending has 5 rows and 3 columns per node;
      // membrane has 3 rows and 2 columns per node.
      for (int c = 1; c <= 3 * PLATE_MAX_NODES; ++c)
        for (int q = 1; q <= 5; ++q) w.bending_blocks(q, c, k) = w.bending_stress_matrix(q, c);

      // The membrane stiffness scales with thickness, while the bending rigidity already holds t
      // cubed. A zero thickness falls back to dv, though usable_model has already refused a
      // thickness not above 0.
      const double dvm = t != 0.0 ? dv * t : dv;
      bmat_membrane(nnode);
      db_membrane(nnode);
      for (int r = 1; r <= nevab_m; ++r)
        for (int c = r; c <= nevab_m; ++c)
          for (int q = 1; q <= 3; ++q)
            w.membrane_stiffness(r, c) = w.membrane_stiffness(r, c) +
                                         w.membrane_strain_matrix(q, r) *
                                             w.membrane_stress_matrix(q, c) * dvm;
      for (int c = 1; c <= 2 * PLATE_MAX_NODES; ++c)
        for (int q = 1; q <= 3; ++q) w.membrane_blocks(q, c, k) = w.membrane_stress_matrix(q, c);

      const double dx = s.gauss_point_coords(1, k) - x0, dy = s.gauss_point_coords(2, k) - y0;
      j_polar = j_polar + (dx * dx + dy * dy) * dv;
    }
  }
  w.polar_moment = j_polar;

  for (int r = 1; r <= nevab_b; ++r)
    for (int c = r + 1; c <= nevab_b; ++c) w.bending_stiffness(c, r) = w.bending_stiffness(r, c);
  for (int r = 1; r <= nevab_m; ++r)
    for (int c = r + 1; c <= nevab_m; ++c) w.membrane_stiffness(c, r) = w.membrane_stiffness(r, c);

  const double e_mod = m.plate_materials(1, mat), nu = m.plate_materials(2, mat);
  // This is G J / t with G = E / (2 (1 + nu)). For example, E 200, nu 0.25, J 10 and t 0.5 give 80
  // · 10 / 0.5 = 1600.
  w.drilling_stiffness = e_mod * 0.5 / (nu + 1.0) * j_polar / t;

  // The drilling term takes the shape values of the last Gauss point.
  for (int ni = 1; ni <= nnode; ++ni) {
    for (int nj = 1; nj <= nnode; ++nj) {
      // Each node owns a block of six rows: 1 and 2 for membrane u and v, 3 to 5 for bending w and
      // the two rotations, and 6 for drilling. The membrane blocks are 2 wide and the bending
      // blocks 3 wide, hence the offsets 2(ni-1) and 3(ni-1).
      for (int a = 1; a <= 2; ++a)
        for (int b = 1; b <= 2; ++b)
          w.element_stiffness(6 * (ni - 1) + a, 6 * (nj - 1) + b) =
              w.membrane_stiffness(2 * (ni - 1) + a, 2 * (nj - 1) + b);
      for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 3; ++b)
          w.element_stiffness(6 * (ni - 1) + 2 + a, 6 * (nj - 1) + 2 + b) =
              w.bending_stiffness(3 * (ni - 1) + a, 3 * (nj - 1) + b);
    }
    // The drilling freedom gets only a diagonal term, with no coupling to other nodes or freedoms.
    w.element_stiffness(6 * ni, 6 * ni) = w.drilling_stiffness * s.shape_values(ni);
  }
  return true;
}

// Adds a diagonal spring k at element position r (degree of freedom d of
// node n) and subtracts its force at the current displacement.
void add_spring(PlateModel& m, int e, int r, int n, int d, double k) {
  auto& w = plate_element_work;
  w.element_stiffness(r, r) = w.element_stiffness(r, r) + k;
  m.element_loads(r, e) = m.element_loads(r, e) - k * current_disp(m, n, d);
}

// Steps 9 to 12: the springs of the plate data that act in element e.
bool add_springs(PlateModel& m, int e, int& status) {
  auto& s = plate_shape_work;
  const int nnode = m.c.nnode, ngaus = m.c.ngaus;

  // Each nodal spring is added in the first element, in element order, that holds its node. Its
  // node number is then negated, so later elements sharing the node skip it. Example: node 7 lies
  // in elements 2 and 3; the spring is added in element 2, marked -7, and skipped in element 3.
  // RestoreNodalSprings sets it back to 7.
  if (m.c.nnsti > 0) {
    for (int ip = 1; ip <= nnode; ++ip) {
      const int n = m.plate_connect(ip, e);
      for (int sp_no = 1; sp_no <= m.c.nnsti; ++sp_no) {
        const int node = m.nodal_stiff_nodes(sp_no);
        if (node < 0 || node != n) continue;
        for (int d = 1; d <= 6; ++d) {
          const int r = 6 * (ip - 1) + d;
          auto& w = plate_element_work;
          w.element_stiffness(r, r) = w.element_stiffness(r, r) + m.nodal_stiff(d, sp_no);
          m.element_loads(r, e) =
              m.element_loads(r, e) - m.nodal_stiff(d, sp_no) * current_disp(m, n, d);
        }
        m.nodal_stiff_nodes(sp_no) = -n;
      }
    }
  }

  // At each Gauss point, a distributed spring is lumped onto each node's diagonal as k N_i dv, and
  // the terms are summed over the points. Every distributed spring record naming this element is
  // added, so two records for one element add up.
  if (m.c.ndsti > 0) {
    for (int sp_no = 1; sp_no <= m.c.ndsti; ++sp_no) {
      if (m.dist_stiff_elements(sp_no) != e) continue;
      int k = 0;
      for (int i = 1; i <= ngaus; ++i) {
        for (int j = 1; j <= ngaus; ++j) {
          ++k;
          shape_quad(m.gauss_positions(i), m.gauss_positions(j), nnode);
          double det = 0.0;
          jacob2(e, det, k, nnode, status);
          if (status != 0) return false;
          // dv = det · w_i · w_j, the area that this Gauss point stands for.
          const double dv = det * m.gauss_weights(i) * m.gauss_weights(j);
          for (int ip = 1; ip <= nnode; ++ip) {
            const int n = m.plate_connect(ip, e);
            for (int d = 1; d <= 6; ++d) {
              const double k_area = m.dist_stiff(d, sp_no);
              if (std::fabs(k_area) < TINY) continue;
              const int r = 6 * (ip - 1) + d;
              auto& w = plate_element_work;
              w.element_stiffness(r, r) =
                  w.element_stiffness(r, r) + k_area * s.shape_values(ip) * dv;
              m.element_loads(r, e) = m.element_loads(r, e) -
                                      k_area * s.shape_values(ip) * dv * current_disp(m, n, d);
            }
          }
        }
      }
    }
  }

  if (m.c.ncsti > 0) {
    for (int sp_no = 1; sp_no <= m.c.ncsti; ++sp_no) {
      if (m.conc_stiff_elements(sp_no) != e) continue;
      // The spring is spread over the element's nodes, each node taking k times its shape value at
      // the point's stored coordinates as passed to shape_quad.
      shape_quad(m.conc_stiff_points(1, sp_no), m.conc_stiff_points(2, sp_no), nnode);
      for (int ip = 1; ip <= nnode; ++ip) {
        const int n = m.plate_connect(ip, e);
        for (int d = 1; d <= 6; ++d) {
          const double k_point = m.conc_stiff(d, sp_no);
          if (std::fabs(k_point) < TINY) continue;
          add_spring(m, e, 6 * (ip - 1) + d, n, d, k_point * s.shape_values(ip));
        }
      }
    }
  }

  // Edge springs act on the record's one freedom d only. Example: a linear side with length factor
  // 1, c1 = c2 = k and NGAUS 2 gives p = k at each point. Node 1 then takes k(0.789 + 0.211) = k
  // and node 2 the same, 2k in all over a side of length 2.
  if (m.c.nedsti > 0) {
    for (int sp_no = 1; sp_no <= m.c.nedsti; ++sp_no) {
      if (m.edge_stiff_defs(1, sp_no) != e) continue;
      const int q = m.edge_stiff_defs(2, sp_no), d = m.edge_stiff_defs(3, sp_no);
      const double c1 = m.edge_stiff(1, sp_no), c2 = m.edge_stiff(2, sp_no),
                   c3 = m.edge_stiff(3, sp_no);
      for (int g = 1; g <= ngaus; ++g) {
        const Side side = side_at(m, q, m.gauss_positions(g));
        double p = side.l[0] * c1 + side.l[1] * c2;
        if (nnode > 4) p = p + side.l[2] * c3;
        const double wgt = p * m.gauss_weights(g) * side.length_factor;
        for (int k = 0; k < side.count; ++k) {
          const int pos = side.pos[k];
          add_spring(m, e, 6 * (pos - 1) + d, m.plate_connect(pos, e), d, wgt * side.l[k]);
        }
      }
    }
  }
  return true;
}

// Puts every nodal spring's node number back to its own sign.
struct RestoreNodalSprings {
  PlateModel& m;
  // The destructor runs on every return from plate_stiffness, including a failed element, so
  // negated node numbers never outlast one stiffness pass.
  ~RestoreNodalSprings() {
    for (int s = 1; s <= m.c.nnsti; ++s)
      if (m.nodal_stiff_nodes(s) < 0) m.nodal_stiff_nodes(s) = -m.nodal_stiff_nodes(s);
  }
};

}  // namespace

// Plane-stress rigidity: c = E/(1 - nu²) on the diagonal, nu·c coupling, and (1 - nu)c/2 for
// shear. For example, E 100 and nu 0 give 100, 0 and 50.
void dmat_membrane(const PlateModel& m, int mat) {
  auto& w = plate_element_work;
  w.membrane_rigidity.fill(0.0);
  const double e = m.plate_materials(1, mat), nu = m.plate_materials(2, mat);
  const double c = e / (1.0 - nu * nu);
  w.membrane_rigidity(1, 1) = c;
  w.membrane_rigidity(2, 2) = c;
  w.membrane_rigidity(1, 2) = nu * c;
  w.membrane_rigidity(2, 1) = nu * c;
  w.membrane_rigidity(3, 3) = (1.0 - nu) * c * 0.5;
}

// Rows 1 to 3 hold E t³/(12(1 - nu²)). Rows 4 and 5 hold E t/(2.4(1 + nu)), which is 5/6 of G t.
// For example, E 1200, t 1 and nu 0 give 100 and 500.
void dmat_bending(const PlateModel& m, int mat) {
  auto& w = plate_element_work;
  w.bending_rigidity.fill(0.0);
  const double e = m.plate_materials(1, mat), nu = m.plate_materials(2, mat),
               t = m.plate_materials(3, mat);
  const double db = e * (t * t * t) / ((1.0 - nu * nu) * 12.0);
  w.bending_rigidity(1, 1) = db;
  w.bending_rigidity(2, 2) = db;
  w.bending_rigidity(1, 2) = nu * db;
  w.bending_rigidity(2, 1) = nu * db;
  w.bending_rigidity(3, 3) = (1.0 - nu) * db * 0.5;
  const double shear = e * t / ((nu + 1.0) * sp(2.4f));
  w.bending_rigidity(4, 4) = shear;
  w.bending_rigidity(5, 5) = shear;
}

// Gives three strain rows per node: du/dx, dv/dy, and their shear sum. The values come from
// cart_derivs, so the shape derivatives must be current for the Gauss point.
void bmat_membrane(int nnode) {
  auto& w = plate_element_work;
  const auto& s = plate_shape_work;
  for (int c = 1; c <= 2 * nnode; ++c)
    for (int r = 1; r <= 3; ++r) w.membrane_strain_matrix(r, c) = 0.0;
  for (int i = 1; i <= nnode; ++i) {
    const double nx = s.cart_derivs(1, i), ny = s.cart_derivs(2, i);
    w.membrane_strain_matrix(1, 2 * i - 1) = nx;
    w.membrane_strain_matrix(2, 2 * i) = ny;
    w.membrane_strain_matrix(3, 2 * i - 1) = ny;
    w.membrane_strain_matrix(3, 2 * i) = nx;
  }
}

// The columns of each node are w and then the two rotations. Rows 1 to 3 are curvatures taken from
// minus the rotation derivatives. Rows 4 and 5 are shear strains: dw/dx minus N times the first
// rotation, and dw/dy minus N times the second.
void bmat_bending(int nnode) {
  auto& w = plate_element_work;
  const auto& s = plate_shape_work;
  for (int c = 1; c <= 3 * nnode; ++c)
    for (int r = 1; r <= 5; ++r) w.bending_strain_matrix(r, c) = 0.0;
  for (int i = 1; i <= nnode; ++i) {
    const double nx = s.cart_derivs(1, i), ny = s.cart_derivs(2, i), n = s.shape_values(i);
    const int cw = 3 * i - 2, cx = 3 * i - 1, cy = 3 * i;
    w.bending_strain_matrix(1, cx) = -nx;
    w.bending_strain_matrix(2, cy) = -ny;
    w.bending_strain_matrix(3, cx) = -ny;
    w.bending_strain_matrix(3, cy) = -nx;
    w.bending_strain_matrix(4, cw) = nx;
    w.bending_strain_matrix(4, cx) = -n;
    w.bending_strain_matrix(5, cw) = ny;
    w.bending_strain_matrix(5, cy) = -n;
  }
}

// Forms the product D·B column by column; dmat_membrane and bmat_membrane must have run first for
// this material and point.
void db_membrane(int nnode) {
  auto& w = plate_element_work;
  for (int c = 1; c <= 2 * nnode; ++c)
    for (int r = 1; r <= 3; ++r) {
      double sum = 0.0;
      for (int k = 1; k <= 3; ++k)
        sum = sum + w.membrane_rigidity(r, k) * w.membrane_strain_matrix(k, c);
      w.membrane_stress_matrix(r, c) = sum;
    }
}

// Same product for bending, with the 5 by 5 rigidity; dmat_bending and bmat_bending must come
// first.
void db_bending(int nnode) {
  auto& w = plate_element_work;
  for (int c = 1; c <= 3 * nnode; ++c)
    for (int r = 1; r <= 5; ++r) {
      double sum = 0.0;
      for (int k = 1; k <= 5; ++k)
        sum = sum + w.bending_rigidity(r, k) * w.bending_strain_matrix(k, c);
      w.bending_stress_matrix(r, c) = sum;
    }
}

// Handles each element in order: integrate it, subtract K u from element_loads as its resisting
// force, add springs and pile heads to both K and the loads, then store K and write its scratch
// record. element_loads is only added to and subtracted from here, never cleared.
void plate_stiffness(PlateModel& m, int& status) {
  auto& w = plate_element_work;
  const int nevab = m.c.nevab;
  RestoreNodalSprings restore{m};
  for (int e = 1; e <= m.c.nelem; ++e) {
    // A large mesh takes seconds here: a stop request is heard.
    poll_stop_request();
    if (!integrate_element(m, e, status)) return;

    // Resisting force of the element alone, before springs and piles.
    for (int r = 1; r <= nevab; ++r) {
      double sum = 0.0;
      for (int c = 1; c <= nevab; ++c) {
        // Column c is freedom (c-1)%6+1 of element node (c-1)/6+1; for example, c = 8 is freedom 2
        // of node 2.
        const int n = m.plate_connect((c - 1) / 6 + 1, e);
        sum = sum + w.element_stiffness(r, c) * current_disp(m, n, (c - 1) % 6 + 1);
      }
      m.element_loads(r, e) = m.element_loads(r, e) - sum;
    }

    if (!add_springs(m, e, status)) return;
    if (m.c.ipile > 0 && m.c.nctsti > 0) {
      couple_pile_heads(m, e, status);
      if (status != 0) return;
    }

    // Stored after the springs and pile heads, so element_matrices holds the element matrix with
    // both included.
    for (int c = 1; c <= nevab; ++c)
      for (int r = 1; r <= nevab; ++r) m.element_matrices(r, c, e) = w.element_stiffness(r, c);
    write_element_record(w);
  }
}

// Plate components 1 to 6: u (along the cap's Z), v (along Y), w (along
// -X, the cap's vertical), the rotation in the x-z plane (the slope dw/dx:
// minus the rotation about the cap's Y), the rotation in the y-z plane (the
// slope dw/dy: the rotation about the cap's Z), the drilling rotation
// (about -X).
const double PLATE_FROM_PILE[36] = {
    // column 1 (pile X)     column 2 (pile Y)
    0, 0, -1, 0, 0, 0,       0, 1, 0, 0, 0, 0,
    // column 3 (pile Z)     column 4 (about X)
    1, 0, 0, 0, 0, 0,        0, 0, 0, 0, 0, -1,
    // column 5 (about Y)    column 6 (about Z)
    0, 0, 0, -1, 0, 0,       0, 0, 0, 0, 1, 0,
};

// PLATE_FROM_PILE is stored a column at a time, with entry (i, j) at j·6 + i. This routine applies
// its transpose, so pile X takes -w and pile Z takes u. Each row and each column holds a single
// ±1, so pile_to_plate, which applies the matrix itself, reverses the turn.
void plate_to_pile(const double plate[6], double pile[6]) {
  for (int j = 0; j < 6; ++j) {
    double s = 0.0;
    for (int i = 0; i < 6; ++i) s = s + PLATE_FROM_PILE[j * 6 + i] * plate[i];
    pile[j] = s;
  }
}

void pile_to_plate(const double pile[6], double plate[6]) {
  for (int i = 0; i < 6; ++i) {
    double s = 0.0;
    for (int j = 0; j < 6; ++j) s = s + PLATE_FROM_PILE[j * 6 + i] * pile[j];
    plate[i] = s;
  }
}

// Builds six rows that take the element's freedoms to the plate displacement at (xi, eta). Rows 1
// to 5 interpolate the first five freedoms with the shape values. Row 6 is the in-plane rotation
// 0.5(dv/dx - du/dy) taken from u and v, not from the drilling freedom. Returns false when
// cartesian_derivatives sets status.
bool pile_head_operator(PlateModel& m, int e, double xi, double eta, PileHeadOperator& op,
                        int& status) {
  const auto& s = plate_shape_work;
  const int nnode = m.c.nnode;
  load_element_coords(m, e);
  shape_quad(xi, eta, nnode);
  double det = 0.0;
  cartesian_derivatives(e, det, nnode, status);
  if (status != 0) return false;
  // The reset leaves entries beyond this element's NEVAB at zero, and head_displacement skips zero
  // entries.
  op = PileHeadOperator{};
  op.nevab = 6 * nnode;
  for (int ip = 1; ip <= nnode; ++ip) {
    const int r = 6 * (ip - 1);
    // Row d takes freedom d of each node. For node 2 and d = 3 the entry sits at 0-based column 8,
    // which is w of node 2.
    for (int d = 1; d <= 5; ++d) op.b[d - 1][r + d - 1] = s.shape_values(ip);
    op.b[5][r] = -0.5 * s.cart_derivs(2, ip);
    op.b[5][r + 1] = 0.5 * s.cart_derivs(1, ip);
  }
  return true;
}

// Each of the six values sums an operator row times the element displacements: a plus b when b is
// given, a alone otherwise.
void head_displacement(const PlateModel& m, int e, const PileHeadOperator& op,
                       const PlateVec2<double>& a, const PlateVec2<double>* b, double w[6]) {
  for (int d = 0; d < 6; ++d) {
    double sum = 0.0;
    for (int r = 1; r <= op.nevab; ++r) {
      const double br = op.b[d][r - 1];
      if (br == 0.0) continue;
      const int n = m.plate_connect((r - 1) / 6 + 1, e), dof = (r - 1) % 6 + 1;
      const double u = b ? a(dof, n) + (*b)(dof, n) : a(dof, n);
      sum = sum + br * u;
    }
    w[d] = sum;
  }
}

void couple_pile_heads(PlateModel& m, int e, int& status) {
  auto& w = plate_element_work;
  // Built by swapping the row and column indices of PLATE_FROM_PILE. It turns plate values into
  // pile axes and closes the stiffness product.
  double transpose[36];
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) transpose[j * 6 + i] = PLATE_FROM_PILE[i * 6 + j];

  for (int k = 1; k <= m.c.nctsti; ++k) {
    // Once a pile head has given a number that is not finite, the iteration
    // fails: nothing more of it is formed or written.
    if (m.s.not_finite) return;
    if (m.pile_elements(k) != e) continue;
    PileHeadOperator op;
    if (!pile_head_operator(m, e, m.pile_points(1, k), m.pile_points(2, k), op, status)) return;
    const int nevab = op.nevab;
    double disp_plate[6], disp_pile[6];
    // Uses the same asdis + tsdis sum as current_disp, so the head sees the displacement that the
    // springs see.
    head_displacement(m, e, op, m.asdis, &m.tsdis, disp_plate);
    // The turns between plate and pile axes only move values and change
    // their signs: what one gives is finite exactly when what it takes is,
    // so each value is checked before its turn.
    if (!all_finite(disp_plate, 6)) {
      m.s.not_finite = true;
      return;
    }
    mat6_mul(disp_pile, transpose, disp_plate, 1);
    rec::out(PLATE_TRACE_FILE, "('DDD  ',7E13.5)", std::span<const double>(disp_plate, 6));
    rec::out(PLATE_TRACE_FILE, "('DD2  ',7E13.5)", std::span<const double>(disp_pile, 6));

    // The pile-head routines see a fresh status word each: a data fault
    // found by them ends the plate analysis.
    double stiff_pile[36], left[36], stiff_plate[36];
    int pile_status = 0;
    // Stiffness and forces are both taken at the same disp_pile. A nonzero pile_status is copied
    // into status and ends the element.
    pile_head_stiffness(k, stiff_pile, disp_pile, pile_status);
    if (pile_status != 0) {
      status = pile_status;
      return;
    }
    if (!all_finite(stiff_pile, 36)) {
      m.s.not_finite = true;
      return;
    }
    // The head stiffness is turned into plate axes as PLATE_FROM_PILE × K × transpose. The
    // intermediate left and the result are both written to the trace, row by row.
    mat6_mul(left, PLATE_FROM_PILE, stiff_pile, 6);
    mat6_mul(stiff_plate, left, transpose, 6);
    for (int i = 1; i <= 6; ++i) {
      double row[6];
      for (int j = 1; j <= 6; ++j) row[j - 1] = left[(j - 1) * 6 + i - 1];
      rec::out(PLATE_TRACE_FILE, "('SS2  ',I5,7E13.5)", i, std::span<const double>(row, 6));
    }
    for (int i = 1; i <= 6; ++i) {
      double row[6];
      for (int j = 1; j <= 6; ++j) row[j - 1] = stiff_plate[(j - 1) * 6 + i - 1];
      rec::out(PLATE_TRACE_FILE, "('SS   ',I5,7E13.5)", i, std::span<const double>(row, 6));
    }

    // The derivative of the forces b^T F(b u) below: b^T K b, the head
    // stiffness entering with the opposite sign of the forces.
    double kb[6][PLATE_MAX_EVAB] = {};
    // kb = K b over the operator's columns, skipping stiffness entries below TINY. Then b^T kb is
    // subtracted entry by entry from the element matrix, and exact zeros leave it untouched.
    for (int a = 0; a < 6; ++a)
      for (int c = 0; c < 6; ++c) {
        const double kac = stiff_plate[c * 6 + a];
        if (std::fabs(kac) < TINY) continue;
        for (int col = 0; col < nevab; ++col) kb[a][col] = kb[a][col] + kac * op.b[c][col];
      }
    for (int col = 0; col < nevab; ++col)
      for (int row = 0; row < nevab; ++row) {
        double sum = 0.0;
        for (int a = 0; a < 6; ++a) sum = sum + op.b[a][row] * kb[a][col];
        if (sum == 0.0) continue;
        w.element_stiffness(row + 1, col + 1) = w.element_stiffness(row + 1, col + 1) - sum;
      }

    double forces[6], forces_plate[6];
    pile_head_response(k, forces, disp_pile, pile_status);
    if (pile_status != 0) {
      status = pile_status;
      return;
    }
    if (!all_finite(forces, 6)) {
      m.s.not_finite = true;
      return;
    }
    // The head forces come back in pile axes. They are turned into plate axes, spread over the
    // element freedoms by b^T and added to element_loads, with components below TINY skipped.
    mat6_mul(forces_plate, PLATE_FROM_PILE, forces, 1);
    for (int row = 0; row < nevab; ++row) {
      double sum = 0.0;
      for (int a = 0; a < 6; ++a) {
        if (std::fabs(forces_plate[a]) < TINY) continue;
        sum = sum + op.b[a][row] * forces_plate[a];
      }
      m.element_loads(row + 1, e) = m.element_loads(row + 1, e) + sum;
    }
  }
}

}  // namespace orven
