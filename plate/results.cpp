// Results of a converged plate step.

#include "plate/results.h"

#include <cmath>
#include <span>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "plate/element.h"
#include "plate/shape.h"

namespace orven {

namespace {

// The blank fields fill the width of the row labels, so the eight headings stand over the eight
// values of each row.
constexpr const char* STRESS_HEADING =
    "(' ','    ',2X,'        ',2X,'        ',3X,'SIGMA_XX',4X,'SIGMA_YY',4X,'SIGMA_XY',3X,"
    "'X-MOMENT',4X,'Y-MOMENT',3X,'XY-MOMENT',2X,'XZ-S,FORCE',2X,'YZ-S,FORCE')";

// For each resultant c (0 to 7, the order of v in plate_stresses), the extreme value, the element
// label and the Gauss-point number where it was first met; a later tie does not replace it.
struct Extremes {
  double value[8];
  int element[8];
  int point[8];
};

void write_extremes(const char* title, const Extremes& x) {
  rec::out(PLATE_LISTING_FILE, title);
  rec::out(PLATE_LISTING_FILE, STRESS_HEADING);
  rec::out(PLATE_LISTING_FILE, "(10X,A6,9X,8E13.5)", "STRESS", std::span<const double>(x.value, 8));
  rec::out(PLATE_LISTING_FILE, "(10X,A6,9X,I6,7I12)", "ELEM. ", std::span<const int>(x.element, 8));
  rec::out(PLATE_LISTING_FILE, "(10X,A6,9X,I6,7I12)", "IP    ", std::span<const int>(x.point, 8));
}

}  // namespace

// Writes the step and load level, then one row per node of the six displacements and of the six
// entries of nodal_rhs as they stand when called.
void print_disp_react(PlateModel& m) {
  constexpr int L = PLATE_LISTING_FILE;
  rec::out(L, "('   STEP =',I5,'   TIME =',F10.4)", m.s.step, m.s.tcur);
  rec::out(L, "(/,' ',5X,'DISPLACEMENTS')");
  rec::out(L,
           "(/,' ',5X,'NODE',5X,'X-DISP',8X,'Y-DISP',7X,'Z-DISP',8X,'XZ-ROT.',7X,'YZ-ROT.',7X,"
           "'Z-ROT')");
  for (int n = 1; n <= m.c.npoin; ++n)
    rec::out(L, "(I10,6E14.6)", n, m.asdis(1, n), m.asdis(2, n), m.asdis(3, n), m.asdis(4, n),
             m.asdis(5, n), m.asdis(6, n));
  rec::out(L, "(/,' ',5X,'REACTIONS')");
  rec::out(L,
           "(/,' ',5X,'NODE',4X,'X-FORCE',7X,'Y-FORCE',7X,'Z-FORCE',6X,'XZ-MOMENT',6X,"
           "'YZ-MOMENT',5X,'Z-MOMENT')");
  for (int n = 1; n <= m.c.npoin; ++n)
    rec::out(L, "(I10,6E14.6)", n, m.nodal_rhs(1, n), m.nodal_rhs(2, n), m.nodal_rhs(3, n),
             m.nodal_rhs(4, n), m.nodal_rhs(5, n), m.nodal_rhs(6, n));
}

void plate_stresses(PlateModel& m) {
  constexpr int L = PLATE_LISTING_FILE;
  auto& w = plate_element_work;
  auto& s = plate_shape_work;
  const int nnode = m.c.nnode, ngaus = m.c.ngaus;

  rec::out(L, "(/,10X,'STRESSES',/)");
  rec::out(L,
           "(/,' ','G,P.',2X,'X-COORD.',2X,'Y-COORD.',3X,'SIGMA_XX',4X,'SIGMA_YY',4X,'SIGMA_XY',"
           "3X,'X-MOMENT',4X,'Y-MOMENT',3X,'XY-MOMENT',2X,'XZ-S,FORCE',2X,'YZ-S,FORCE')");
  m.nodal_weights.fill(0.0);
  m.nodal_stresses.fill(0.0);

  Extremes hi{}, lo{};
  bool first = true;
  for (int e = 1; e <= m.c.nelem; ++e) {
    // One record per element is read in element order, holding the bending and membrane blocks of
    // every Gauss point and their coordinates; a record that cannot be read stops the run through
    // index_fault.
    std::span<double> bending(&w.bending_blocks.a[0][0][0], ELEMENT_RECORD_BENDING);
    std::span<double> membrane(&w.membrane_blocks.a[0][0][0], ELEMENT_RECORD_MEMBRANE);
    std::span<double> coords(&s.gauss_point_coords.a[0][0], ELEMENT_RECORD_COORDS);
    if (rec::in_unformatted(PLATE_ELEMENT_SCRATCH, bending, membrane, coords) !=
        rec::ReadStatus::ok)
      index_fault("plate element record", e, 1, m.c.nelem);
    rec::out(L, "(/,5X,'ELEMENT NO.=',I5)", m.element_labels(e));

    // k numbers the Gauss points row by row and must match the order of the record's blocks: with
    // NGAUS 2, (i, j) = (1,1), (1,2), (2,1), (2,2) give k = 1 to 4.
    int k = 0;
    for (int i = 1; i <= ngaus; ++i)
      for (int j = 1; j <= ngaus; ++j) {
        ++k;
        double v[8];
        // Membrane resultants: column 2(ip - 1) + a of the block multiplies degree of freedom a (1
        // or 2) of node ip, so node 3's second degree of freedom is column 6.
        for (int c = 1; c <= 3; ++c) {
          double sum = 0.0;
          for (int ip = 1; ip <= nnode; ++ip) {
            const int n = m.plate_connect(ip, e);
            for (int a = 1; a <= 2; ++a)
              sum = sum + w.membrane_blocks(c, 2 * (ip - 1) + a, k) * m.asdis(a, n);
          }
          v[c - 1] = sum;
        }
        // Bending resultants use degrees of freedom 3 to 5 of each node, in columns 3(ip - 1) + a;
        // the sixth degree of freedom adds to no resultant here.
        for (int c = 1; c <= 5; ++c) {
          double sum = 0.0;
          for (int ip = 1; ip <= nnode; ++ip) {
            const int n = m.plate_connect(ip, e);
            for (int a = 1; a <= 3; ++a)
              sum = sum + w.bending_blocks(c, 3 * (ip - 1) + a, k) * m.asdis(2 + a, n);
          }
          v[3 + c - 1] = sum;
        }
        const double x = s.gauss_point_coords(1, k), y = s.gauss_point_coords(2, k);
        rec::out(L, "(I5,2F10.4,8E13.5)", k, x, y, std::span<const double>(v, 8));

        // The first Gauss point of the first element seeds both extremes, so each extreme is a
        // value actually met, not a preset zero.
        if (first) {
          for (int c = 0; c < 8; ++c) {
            hi.value[c] = lo.value[c] = v[c];
            hi.element[c] = lo.element[c] = m.element_labels(1);
            hi.point[c] = lo.point[c] = 1;
          }
          first = false;
        } else {
          for (int c = 0; c < 8; ++c) {
            if (v[c] > hi.value[c]) {
              hi.value[c] = v[c];
              hi.element[c] = m.element_labels(e);
              hi.point[c] = k;
            }
            if (v[c] < lo.value[c]) {
              lo.value[c] = v[c];
              lo.element[c] = m.element_labels(e);
              lo.point[c] = k;
            }
          }
        }

        // Each Gauss value is spread to the element's nodes with weight 1/distance², so a nearer
        // point counts more: at distance 0.5 the weight is 4, at 2 it is 0.25.
        for (int ip = 1; ip <= nnode; ++ip) {
          const int n = m.plate_connect(ip, e);
          const double dx = m.plate_coords(1, n) - x, dy = m.plate_coords(2, n) - y;
          const double dist = std::sqrt(dx * dx + dy * dy);
          const double weight = 1.0 / (dist * dist);
          for (int c = 1; c <= 8; ++c)
            m.nodal_stresses(c, n) = m.nodal_stresses(c, n) + weight * v[c - 1];
          m.nodal_weights(n) = m.nodal_weights(n) + weight;
        }
      }
  }

  write_extremes("(/,10X,'MAXIMUM STRESSES',/)", hi);
  write_extremes("(/,10X,'MINIMUM STRESSES',/)", lo);

  constexpr int S = PLATE_STEP_FILE;
  // The file's heading, naming its 14 columns, is written once, before the block of step 1.
  if (m.s.step == 1) {
    rec::out(S, "('STEP_DATA',/,'14')");
    rec::out(S, "('UX UY UZ ROTX ROTY ROTZ ','SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ')");
  }
  rec::out(S, "('STEP',I8)", m.s.step);
  for (int n = 1; n <= m.c.npoin; ++n) {
    double v[14];
    for (int d = 1; d <= 6; ++d) v[d - 1] = m.asdis(d, n);
    for (int c = 1; c <= 8; ++c) {
      // Dividing in place leaves nodal_stresses as weighted averages; a node shared by several
      // elements averages the Gauss points of all of them.
      m.nodal_stresses(c, n) = m.nodal_stresses(c, n) / m.nodal_weights(n);
      // v[6] to v[13] follow the six displacements, in the column order of the heading.
      v[5 + c] = m.nodal_stresses(c, n);
    }
    rec::out(S, "(I5,15E12.4)", m.node_labels(n), std::span<const double>(v, 14));
  }
}

}  // namespace orven
