// Equivalent springs of a target-search point: the pile-group blocks that the
// pile solvers write to the equivalent-stiffness file in their last pass, the
// reader that turns them into nodal springs, and the hand-over of one group's
// springs to the linear pile models.

#include "spatial/equivalent_springs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/scratch_files.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/input_control.h"
#include "core/tables/pile_state.h"
#include "core/tables/piles.h"
#include "core/tables/run_files.h"
#include "core/tables/run_state.h"

namespace orven {
namespace {

// Secant modulus p / y, e.g. p 200 and y 0.01 give 20000; a deflection of magnitude EQV_SMALL_DISP
// or less yields 0 instead of dividing by it.
double secant_modulus(double p, double y) { return std::fabs(y) <= EQV_SMALL_DISP ? 0.0 : p / y; }

// The reader expects exactly these two records in front of each group's values: the first is
// checked for its text and group number, the second is passed over.
void write_block_heading(int pile) {
  rec::out(EQV_STIFFNESS_FILE, "('* PILE GROUP *',I6)", pile);
  rec::out(EQV_STIFFNESS_FILE, "(7X,'* PILE TOP EQUIVALENT STIFFNESSES')");
}

// A heading record, then one record of 6 blanks and h in a 16-wide field, which read_eqv_springs
// takes back as a single E22.8 field.
void write_spacing(double h) {
  rec::out(EQV_STIFFNESS_FILE, "(7X,'* EQUIVALENT STIFFNESSES ALONG PILE')");
  put_blanks(EQV_STIFFNESS_FILE, 6);
  put_real(EQV_STIFFNESS_FILE, 16, 8, h);
  end_line(EQV_STIFFNESS_FILE);
}

// Reads one record and tells whether there was one.
bool pass_over(std::string& line) { return rec::read_record(EQV_STIFFNESS_FILE, line) == rec::ReadStatus::ok; }

}  // namespace

void write_eqv_springs_3d(int pile, double fa, double axial_stiff, double torsion_stiff, double h, int tip,
                          const Arr1<double, MAX_NODE_SLOTS>& py, const Arr1<double, MAX_NODE_SLOTS>& y,
                          const Arr1<double, MAX_NODE_SLOTS>& pz, const Arr1<double, MAX_NODE_SLOTS>& z) {
  write_block_heading(pile);
  put_real(EQV_STIFFNESS_FILE, 17, 8, fa);
  put_real(EQV_STIFFNESS_FILE, 17, 8, axial_stiff);
  put_real(EQV_STIFFNESS_FILE, 17, 8, torsion_stiff);
  end_line(EQV_STIFFNESS_FILE);
  write_spacing(h);
  // Depths are measured from the head slot, so the first row is at depth 0 and each row is h
  // deeper.
  for (int k = HEAD_SLOT; k <= tip; ++k) {
    put_blanks(EQV_STIFFNESS_FILE, 6);
    put_real(EQV_STIFFNESS_FILE, 16, 8, (k - HEAD_SLOT) * h);
    put_real(EQV_STIFFNESS_FILE, 17, 8, secant_modulus(py(k), y(k)));
    put_real(EQV_STIFFNESS_FILE, 17, 8, secant_modulus(pz(k), z(k)));
    end_line(EQV_STIFFNESS_FILE);
  }
}

void write_eqv_springs_2d(int pile, double fa, double ua, double h, int tip,
                          const Arr1<double, MAX_NODE_SLOTS>& p, const Arr1<double, MAX_NODE_SLOTS>& y) {
  write_block_heading(pile);
  put_real(EQV_STIFFNESS_FILE, 17, 8, fa);
  put_real(EQV_STIFFNESS_FILE, 17, 8, secant_modulus(fa, ua));
  end_line(EQV_STIFFNESS_FILE);
  write_spacing(h);
  for (int k = HEAD_SLOT; k <= tip; ++k) {
    put_blanks(EQV_STIFFNESS_FILE, 6);
    put_real(EQV_STIFFNESS_FILE, 16, 8, (k - HEAD_SLOT) * h);
    put_real(EQV_STIFFNESS_FILE, 17, 8, secant_modulus(p(k), y(k)));
    end_line(EQV_STIFFNESS_FILE);
  }
}

int read_eqv_springs() {
  // analysis_type 2 selects the planar layout of the blocks; any other value selects the spatial
  // one.
  const bool planar = analysis_type == 2;
  const int ndof = planar ? 3 : 6;
  open_run_scratch_or_end_run(EQV_STIFFNESS_FILE, SLOT_EQV_STIFFNESS_FILE, rec::Access::read);

  // The file holds the blocks only after a solution that ended its search
  // point with full results; anything else (a shorter file, a block of
  // another group) leaves the point without equivalent springs.
  bool complete = true;
  std::string line;
  // The first 2 + ndof records (8 for a spatial run, 5 for a planar one) are passed over unread;
  // only their presence is checked.
  for (int r = 1; r <= 2 + ndof && complete; ++r) complete = pass_over(line);

  for (int i = 1; i <= npiles && complete; ++i) {
    const int nodes = pile_types(pile_table(i).pile_prop).increments + 1;
    Text<14> heading;
    int group = 0;
    // A block is accepted only when its heading text and group number match pile group i, and
    // groups are read in order 1 .. npiles.
    complete = rec::in(EQV_STIFFNESS_FILE, "(A14,I6)", heading, group) == rec::ReadStatus::ok &&
               heading.view() == "* PILE GROUP *" && group == i && pass_over(line);
    double top[3] = {0.0, 0.0, 0.0};
    if (complete) {
      complete = planar ? rec::in(EQV_STIFFNESS_FILE, "(2E17.8)", top[0], top[1]) == rec::ReadStatus::ok
                        : rec::in(EQV_STIFFNESS_FILE, "(3E17.8)", top[0], top[1], top[2]) == rec::ReadStatus::ok;
    }
    double h = 0.0;
    complete = complete && pass_over(line) && rec::in(EQV_STIFFNESS_FILE, "(E22.8)", h) == rec::ReadStatus::ok;
    // On any failure the loop stops before this group's values are stored; groups read earlier
    // keep their new values.
    if (!complete) break;
    eqv_springs.top_axial_force(i) = top[0];
    eqv_springs.top_axial_stiff(i) = top[1];
    if (!planar) eqv_springs.top_torsion_stiff(i) = top[2];

    // One row is read per node, increments + 1 of them, with the 23 leading columns skipped.
    for (int n = 1; n <= nodes && complete; ++n) {
      double ky = 0.0, kz = 0.0;
      complete = planar ? rec::in(EQV_STIFFNESS_FILE, "(23X,E17.8)", ky) == rec::ReadStatus::ok
                        : rec::in(EQV_STIFFNESS_FILE, "(23X,2E17.8)", ky, kz) == rec::ReadStatus::ok;
      // The spatial block keeps the larger of the y and z moduli as the single node spring.
      eqv_springs.node_spring(n, i) = planar ? ky : std::max(ky, kz);
    }
    if (!complete) break;

    // Stiffness per unit length to nodal springs: trapezoidal weights.
    const int n_incr = nodes - 1;
    // Trapezoidal weights, e.g. h 0.5 and modulus 1000: end nodes get 250, interior nodes 500.
    eqv_springs.node_spring(1, i) = 0.5 * h * eqv_springs.node_spring(1, i);
    for (int n = 2; n <= n_incr; ++n) eqv_springs.node_spring(n, i) = h * eqv_springs.node_spring(n, i);
    // The nodes > 1 test keeps a one-node pile from halving its only spring twice.
    if (nodes > 1) eqv_springs.node_spring(nodes, i) = 0.5 * h * eqv_springs.node_spring(nodes, i);
  }
  rec::close(EQV_STIFFNESS_FILE);

  if (complete) return 0;
  // The warning goes to both the report and the run log, and the run log is then flushed.
  for (int u : {REPORT_FILE, RUN_LOG})
    rec::out(u, "(/,5X,'** WARNING **  ','EQUIVALENT STIFFNESSES OF THE PILES NOT FOUND,',/,5X,15X,'NO EQUIVALENT STIFFNESS MATRIX AT ORIGIN FOR THIS POINT')");
  rec::flush(RUN_LOG);
  return 1;
}

void get_pile_springs(int group) {
  const int nodes = pile_types(pile_table(group).pile_prop).increments + 1;
  // Copies increments + 1 springs; slots of node_springs.es above that keep what they held.
  for (int n = 1; n <= nodes; ++n) node_springs.es(n) = eqv_springs.node_spring(n, group);
}

}  // namespace orven
