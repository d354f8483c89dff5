// The plate data file reader, its echo, the data checks and the Gauss rule.

#include "plate/data_reader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/piles.h"
#include "plate/loads.h"

namespace orven {

namespace {

// The console gets the same fault text as the plate log and the listing: plate_data_fault and
// check1 write to all three units, in that order.
constexpr int CONSOLE = rec::STDERR_UNIT;

// One free-format record of the plate data file; a short file or a value
// that cannot be read ends the plate analysis.
template <class... A>
bool read_record(int& status, std::string_view kind, int number, A&... refs) {
  // Only an ok read status accepts the record. Any other status, whether a short file or a bad
  // value, sets STATUS_PLATE_DATA_UNREADABLE and returns false, so the caller can stop with a
  // plain return. The message names the kind and the 1-based record number within that kind, e.g.
  // "... IN NODE RECORD 5".
  if (rec::in_list(PLATE_DATA_FILE, refs...) == rec::ReadStatus::ok) return true;
  std::string what = "THE FILE ENDS EARLY OR HOLDS AN UNREADABLE VALUE IN ";
  what += kind;
  what += " RECORD " + std::to_string(number);
  plate_data_fault(status, STATUS_PLATE_DATA_UNREADABLE, what);
  return false;
}

// Both bounds are inclusive: in_range(4, 1, 4) is true and in_range(0, 1, 4) is false.
bool in_range(int v, int lo, int hi) { return v >= lo && v <= hi; }

// A count of the checks, kept within a 32-bit counter.
int clamp_count(std::int64_t v) { return v > INT_MAX ? INT_MAX : static_cast<int>(v); }

// Always returns false, so a reader can write return refuse(...) and pass its failure up in one
// step. The text is the kind, the record number, then the reason. The status becomes
// STATUS_PLATE_BAD_DATA, which differs from the code for an unreadable file.
bool refuse(int& status, std::string_view kind, int number, std::string_view what) {
  std::string text(kind);
  text += " RECORD " + std::to_string(number) + ": ";
  text += what;
  plate_data_fault(status, STATUS_PLATE_BAD_DATA, text);
  return false;
}

// Node, element and value records of one kind of load or spring.
bool read_node_values(PlateModel& m, int& status, std::string_view kind, int count,
                      PlateVec1<int>& nodes, PlateVec2<double>& values) {
  // Each record holds a node number and six values, one per degree of freedom. Record r fills slot
  // r of nodes and column r of values whatever node it names, so two records may name the same
  // node and both are kept.
  for (int r = 1; r <= count; ++r) {
    int n = 0;
    std::array<double, 6> v{};
    if (!read_record(status, kind, r, n, v)) return false;
    // The range check sits between the read and the first store, so a refused record writes
    // nothing. The echo shows the node's label, not its internal number.
    if (!in_range(n, 1, m.c.npoin)) return refuse(status, kind, r, "NODE NUMBER OUTSIDE 1..NPOIN");
    nodes(r) = n;
    for (int d = 1; d <= 6; ++d) values(d, r) = v[d - 1];
    rec::out(PLATE_LISTING_FILE, "(1X,I7,2X,6E13.5)", m.node_labels(n), v);
  }
  return true;
}

bool read_element_values(PlateModel& m, int& status, std::string_view kind, int count,
                         PlateVec1<int>& elements, PlateVec2<double>& values) {
  // Works like read_node_values, except that each record names an element, checked against NELEM,
  // and the echo shows the element's label.
  for (int r = 1; r <= count; ++r) {
    int e = 0;
    std::array<double, 6> v{};
    if (!read_record(status, kind, r, e, v)) return false;
    if (!in_range(e, 1, m.c.nelem))
      return refuse(status, kind, r, "ELEMENT NUMBER OUTSIDE 1..NELEM");
    elements(r) = e;
    for (int d = 1; d <= 6; ++d) values(d, r) = v[d - 1];
    rec::out(PLATE_LISTING_FILE, "(1X,I7,2X,6E13.5)", m.element_labels(e), v);
  }
  return true;
}

bool read_point_values(PlateModel& m, int& status, std::string_view kind, int count,
                       PlateVec2<double>& points, PlateVec2<double>& values,
                       PlateVec1<int>& elements) {
  // Points carry plain x, y values with no range check here. The element holding each point is
  // found afterwards by locate_points over all count points. A point that lands in no element is
  // refused later, in usable_model.
  for (int r = 1; r <= count; ++r) {
    double x = 0.0, y = 0.0;
    std::array<double, 6> v{};
    if (!read_record(status, kind, r, x, y, v)) return false;
    points(1, r) = x;
    points(2, r) = y;
    for (int d = 1; d <= 6; ++d) values(d, r) = v[d - 1];
    rec::out(PLATE_LISTING_FILE, "(1X,2F10.4,2X,6E13.5)", x, y, v);
  }
  // Runs only after every record has been read, so a read failure returns before any point is
  // located. The return value does not report whether the points were found.
  locate_points(m, count, points, elements);
  return true;
}

bool read_edge_values(PlateModel& m, int& status, std::string_view kind, int count,
                      PlateVec2<int>& defs, PlateVec2<double>& values) {
  // Each record names an element, one of its four sides and one degree of freedom, then three
  // values. Row 1 of defs holds the element, row 2 the side and row 3 the degree of freedom. The
  // element code reads the third value only on elements with mid-side nodes.
  for (int r = 1; r <= count; ++r) {
    int e = 0, side = 0, dof = 0;
    std::array<double, 3> v{};
    if (!read_record(status, kind, r, e, side, dof, v)) return false;
    if (!in_range(e, 1, m.c.nelem))
      return refuse(status, kind, r, "ELEMENT NUMBER OUTSIDE 1..NELEM");
    if (!in_range(side, 1, 4)) return refuse(status, kind, r, "SIDE OUTSIDE 1..4");
    if (!in_range(dof, 1, 6)) return refuse(status, kind, r, "DEGREE OF FREEDOM OUTSIDE 1..6");
    defs(1, r) = e;
    defs(2, r) = side;
    defs(3, r) = dof;
    for (int i = 1; i <= 3; ++i) values(i, r) = v[i - 1];
    rec::out(PLATE_LISTING_FILE, "(3I8,2X,6E13.5)", e, side, dof, v);
  }
  return true;
}

// Writes two listing lines, the group title and then the column heading, before the group's
// records.
void headings(const char* first, const char* second) {
  rec::out(PLATE_LISTING_FILE, first);
  rec::out(PLATE_LISTING_FILE, second);
}

// What the element routines cannot use, found once the checks have passed.
bool usable_model(PlateModel& m, int& status) {
  // Thickness and Poisson's ratio are checked through each element's material, so a material that
  // no element uses is never checked. The reported record number is the material number. The
  // negated comparisons also refuse NaN values. The drilling stiffness divides by the thickness,
  // and a ratio of exactly ±1 would make 1 - nu*nu zero in the rigidity matrices.
  for (int e = 1; e <= m.c.nelem; ++e) {
    const int mat = m.element_material(e);
    const double nu = m.plate_materials(2, mat), t = m.plate_materials(3, mat);
    if (!(t > 0.0))
      return refuse(status, "MATERIAL", mat, "THICKNESS OF AN ELEMENT'S MATERIAL NOT ABOVE 0");
    if (!(nu > -1.0 && nu < 1.0))
      return refuse(status, "MATERIAL", mat, "POISSON'S RATIO OUTSIDE -1..1 (EXCLUSIVE)");
  }
  // The frontal solver holds the packed front of front_limit slots in every
  // iteration: a front that wide (elements in an order that keeps most
  // nodes in the front) is refused before memory runs out.
  const std::uint64_t slots = static_cast<std::uint64_t>(m.front_limit);
  // The packed triangle of slots (slots + 1) / 2 doubles is computed in 64 bits; for example, 60
  // slots give 1830 doubles, which is 14640 bytes. front_limit is set by check2, so this test is
  // only meaningful after check2 has run.
  if (slots * (slots + 1) / 2 * sizeof(double) > PLATE_MAX_ARRAY_BYTES) {
    plate_data_fault(status, STATUS_PLATE_TOO_LARGE,
                     "THE FRONT OF THE PLATE EQUATIONS (" + std::to_string(m.front_limit) +
                         " SLOTS) NEEDS MORE WORKING SPACE THAN THE PLATE MODEL HAS: THE ELEMENT "
                         "ORDER KEEPS TOO MANY NODES IN THE FRONT");
    return false;
  }
  // There is one entry per kind of located point. used is false for pile-head points when ipile is
  // not above 0, so their locations are not demanded.
  struct Kind {
    const char* name;
    int count;
    PlateVec1<int>* elements;
    bool used;
  };
  const Kind kinds[] = {
      {"CONCENTRATED LOAD", m.c.nclod, &m.conc_load_elements, true},
      {"CONCENTRATED SPRING", m.c.ncsti, &m.conc_stiff_elements, true},
      {"PILE-HEAD POINT", m.c.nctsti, &m.pile_elements, m.c.ipile > 0},
  };
  // A point's element index of 0 means it lies in no element. The first such point is reported,
  // taking the kinds in table order, with its record number within its kind.
  for (const Kind& k : kinds) {
    if (!k.used) continue;
    for (int p = 1; p <= k.count; ++p)
      if ((*k.elements)(p) == 0) return refuse(status, k.name, p, "POINT LIES IN NO ELEMENT");
  }
  return true;
}

}  // namespace

// Every unit receives the same line. status is overwritten with code, so the caller sees the code
// of the last fault written.
void plate_data_fault(int& status, int code, std::string_view what) {
  for (int unit : {PLATE_LOG_FILE, PLATE_LISTING_FILE, CONSOLE})
    rec::out(unit, "(/,/,' *** PLATE DATA FAULT: ',A)", what);
  status = code;
}

void gauss_rule(PlateModel& m) {
  // Both arrays are zeroed first, so slots beyond NGAUS hold 0. An NGAUS outside 1..3 takes the
  // default case and leaves everything at zero; check1 code 10 refuses such a value before
  // plate_input reaches this call.
  m.gauss_positions.fill(0.0);
  m.gauss_weights.fill(0.0);
  switch (m.c.ngaus) {
    case 1:
      m.gauss_positions(1) = 0.0;
      m.gauss_weights(1) = 2.0;
      break;
    case 2:
      m.gauss_positions(1) = -sp(0.577350269f);
      m.gauss_weights(1) = 1.0;
      break;
    case 3:
      m.gauss_positions(1) = -sp(0.774596669f);
      m.gauss_positions(2) = 0.0;
      m.gauss_weights(1) = sp(0.555555556f);
      m.gauss_weights(2) = sp(0.888888889f);
      break;
    default:
      return;
  }
  // The second half mirrors the first.
  for (int k = 1; k <= m.c.ngaus / 2; ++k) {
    // The switch sets only the first half of the points. For NGAUS 2, k = 1 copies slot 1 into
    // slot 2 as +0.57735 with weight 1. For NGAUS 3, slot 1 goes to slot 3 and the middle point
    // stays at 0. For NGAUS 1 the loop does not run.
    const int mirror = m.c.ngaus + 1 - k;
    m.gauss_positions(mirror) = -m.gauss_positions(k);
    m.gauss_weights(mirror) = m.gauss_weights(k);
  }
}

void post_disaster_list() {
  // Reads 80 one-character fields per line until the status is not ok, which includes reaching the
  // end of the file. Each card is copied to the listing, indented by five spaces.
  rec::out(PLATE_LISTING_FILE, "(/,/,' NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS',/)");
  std::array<Text<1>, 80> card;
  while (rec::in(PLATE_DATA_FILE, "(80A1)", card) == rec::ReadStatus::ok)
    rec::out(PLATE_LISTING_FILE, "(5X,80A1)", card);
}

void check1(PlateModel& m, int& status) {
  const PlateControl& c = m.c;
  // check_errors is cleared before the control words are judged. check2 later adds its counts to
  // the same array without clearing it.
  m.check_errors.fill(0);
  auto outside = [](int v, int lo, int hi) { return v < lo || v > hi; };
  // Slot 0 is a placeholder, so each index equals its diagnosis code. Code 2 multiplies in 64 bits
  // so that a large NNODE times NELEM cannot overflow int. It fires when the elements hold fewer
  // node slots in total than NPOIN; for example, 2 four-node elements and 9 nodes give 8 < 9.
  const bool set[13] = {
      false,
      c.npoin < 1,
      static_cast<std::int64_t>(c.nnode) * c.nelem < c.npoin,
      c.nvfix < 0 || c.nvfix > c.npoin,
      c.ncase < 1,
      outside(c.ntype, 0, 2),
      outside(c.nnode, 3, 9),
      outside(c.ndofn, 2, 6),
      c.nmats < 1 || c.nmats > c.nelem,
      outside(c.nprop, 3, 5),
      outside(c.ngaus, 1, 3),
      outside(c.ndime, 1, 3),
      outside(c.nstre, 2, 8),
  };
  bool any = false;
  // Every set code is written to all three units. The post-disaster listing and the status change
  // follow once, after the loop, so several failures give several diagnoses but one listing.
  for (int code = 1; code <= 12; ++code) {
    if (!set[code]) continue;
    m.check_errors(code) = 1;
    any = true;
    for (int unit : {PLATE_LOG_FILE, PLATE_LISTING_FILE, CONSOLE})
      rec::out(unit, "(/,/,' *** DIAGNOSIS BY CHECK1, ERROR',I3)", code);
  }
  if (!any) return;
  post_disaster_list();
  status = STATUS_PLATE_DATA_CHECK;
}

void check2(PlateModel& m, int& status) {
  const PlateControl& c = m.c;
  auto& err = m.check_errors;
  // 60 is the floor of the front size. It is raised only below, when the widest front found here
  // exceeds it.
  m.front_limit = 60;
  // The clamp keeps every vector size below non-negative.
  const int npoin = c.npoin > 0 ? c.npoin : 0;

  // Pairs of distinct nodes at one place: sorted by place, a group of g
  // nodes makes g (g - 1) / 2 pairs.
  {
    // One place means exact equality of both coordinates. Nodes without a record keep the 0, 0
    // that plate_input filled in, so they all fall into one group. For example, three nodes at
    // (2.0, 5.0) form a group of g = 3 and add 3 pairs.
    std::vector<std::pair<double, double>> at(static_cast<std::size_t>(npoin));
    for (int n = 1; n <= npoin; ++n) at[n - 1] = {m.plate_coords(1, n), m.plate_coords(2, n)};
    std::sort(at.begin(), at.end());
    for (std::size_t i = 0, j = 0; i < at.size(); i = j) {
      for (j = i + 1; j < at.size() && at[j].first == at[i].first && at[j].second == at[i].second;)
        ++j;
      const std::int64_t g = static_cast<std::int64_t>(j - i);
      // clamp_count holds the running total at INT_MAX instead of letting it wrap.
      err(13) = clamp_count(err(13) + g * (g - 1) / 2);
    }
  }

  // Code 14 counts each element whose material number lies outside 1..NMATS.
  for (int e = 1; e <= c.nelem; ++e)
    if (m.element_material(e) < 1 || m.element_material(e) > c.nmats) err(14) += 1;

  for (int e = 1; e <= c.nelem; ++e)
    for (int k = 1; k <= c.nnode; ++k) {
      // A zero slot counts under code 15 only. A negative slot, or one above NPOIN, counts under
      // code 16.
      const int n = m.plate_connect(k, e);
      if (n == 0) err(15) += 1;
      if (n < 0 || n > c.npoin) err(16) += 1;
    }

  // The first and last element of every node, and its further occurrences
  // within one element, in one pass over the elements.
  std::vector<int> first(static_cast<std::size_t>(npoin), 0), last(first);
  // Only node numbers in range are tracked. A node repeated within one element counts once under
  // code 17 per repeat and is skipped, so the repeat does not move first or last. Elements are
  // scanned in order, so first ends up holding the lowest element that uses a node and last the
  // highest.
  for (int e = 1; e <= c.nelem; ++e)
    for (int k = 1; k <= c.nnode; ++k) {
      const int n = m.plate_connect(k, e);
      if (n < 1 || n > npoin) continue;
      bool again = false;
      for (int j = 1; j < k && !again; ++j) again = m.plate_connect(j, e) == n;
      if (again) {
        err(17) += 1;
        continue;
      }
      if (first[n - 1] == 0) first[n - 1] = e;
      last[n - 1] = e;
    }
  // Restraint records are counted per node, so a node that no element uses can add its restraints
  // to code 20.
  std::vector<int> restraints_of(static_cast<std::size_t>(npoin), 0);
  for (int k = 1; k <= c.nvfix; ++k) {
    const int n = m.fixed_nodes(k);
    if (n >= 1 && n <= npoin) restraints_of[n - 1] += 1;
  }

  // Front changes per element: a node's six degrees of freedom enter with
  // its first element and leave after its last.
  PlateVec1<int> change;
  // change(e) collects the net change in front width at element e.
  change.resize(c.nelem);
  // A node that no element uses adds 1 to code 18. It also adds to code 19 when it has coordinates
  // away from the origin, and its restraint count to code 20. Any other node adds NDOFN at its
  // first element and removes them one element after its last. Example: with NDOFN 6, first 2 and
  // last 4, change(2) += 6 and change(5) -= 6. A node whose last element is NELEM stays in the
  // front to the end.
  for (int n = 1; n <= npoin; ++n) {
    if (first[n - 1] == 0) {
      rec::out(PLATE_LISTING_FILE, "(/,' CHECK WHY NODE',I4,' NEVER APPEARS')", n);
      err(18) += 1;
      if (std::fabs(m.plate_coords(1, n)) + std::fabs(m.plate_coords(2, n)) > sp(1.0E-30f))
        err(19) += 1;
      err(20) += restraints_of[n - 1];
    } else {
      change(first[n - 1]) += c.ndofn;
      if (last[n - 1] != c.nelem) change(last[n - 1] + 1) -= c.ndofn;
    }
  }
  int width = 0, widest = 0;
  // The running sum of change is the front width at each element, and widest is its maximum.
  // Example: two nodes used only by elements 1 and 2, with NDOFN 6, give a width of 12 at both
  // elements and widest 12.
  for (int e = 1; e <= c.nelem; ++e) {
    width += change(e);
    if (width > widest) widest = width;
  }
  rec::out(PLATE_LISTING_FILE, "(/,/,' MAXIMUM FRONTWIDTH ENCOUNTERED =',I5)", widest);
  // The limit becomes one above the widest front. A widest front of 60 or less keeps the floor of
  // 60.
  if (widest > m.front_limit) m.front_limit = widest + 1;

  // Restraints: node numbers outside the nodes, records without a
  // restrained freedom, and for each record the earlier records of its node
  // (a group of g records of one node makes g (g - 1) / 2).
  std::vector<int> fixed(static_cast<std::size_t>(c.nvfix > 0 ? c.nvfix : 0));
  // A node number out of range counts under code 22 but still goes into the sorted list, so its
  // repeats also count under code 24.
  for (int k = 1; k <= c.nvfix; ++k) {
    const int n = m.fixed_nodes(k);
    fixed[k - 1] = n;
    if (n < 1 || n > c.npoin) err(22) += 1;
    bool restrained = false;
    for (int d = 1; d <= 6; ++d)
      if (m.fixed_codes(d, k) > 0) restrained = true;
    if (!restrained) err(23) += 1;
  }
  // After sorting, equal node numbers lie together. A node with g records adds g(g-1)/2; for
  // example, three records for node 12 add 3.
  std::sort(fixed.begin(), fixed.end());
  for (std::size_t i = 0, j = 0; i < fixed.size(); i = j) {
    for (j = i + 1; j < fixed.size() && fixed[j] == fixed[i];) ++j;
    const std::int64_t g = static_cast<std::int64_t>(j - i);
    err(24) = clamp_count(err(24) + g * (g - 1) / 2);
  }

  bool any = false;
  // Unlike check1, these diagnoses go to the listing only, each with the count its code gathered.
  // Any nonzero code ends in the post-disaster listing and the check status.
  for (int code = 13; code <= 24; ++code) {
    if (err(code) == 0) continue;
    any = true;
    rec::out(PLATE_LISTING_FILE,
             "(/,/,' *** DIAGNOSIS BY CHECK2, ERROR',I3,6X,' ASSOCIATED NUMBER',I5)", code,
             err(code));
  }
  if (!any) return;
  post_disaster_list();
  status = STATUS_PLATE_DATA_CHECK;
}

void plate_input(PlateModel& m, int& status) {
  PlateControl& c = m.c;
  constexpr int L = PLATE_LISTING_FILE;
  // The control words are echoed before any check, so the listing shows them even when check1
  // refuses them.
  rec::out(L,
           "(/,/,' NPOIN =',I4,4X,' NELEM =',I4,4X,' NVFIX =',I4,4X,' NCASE =',I4,4X,' NTYPE =',"
           "I4,4X,' NNODE =',I4,4X,' NDOFN =',I4,/,/,' NMATS =',I4,4X,' NPROP =',I4,4X,"
           "' NGAUS =',I4,4X,' NDIME =',I4,4X,' NSTRE =',I4,4X,' NEVAB =',I4)",
           c.npoin, c.nelem, c.nvfix, c.ncase, c.ntype, c.nnode, c.ndofn, c.nmats, c.nprop,
           c.ngaus, c.ndime, c.nstre, c.nevab);
  rec::out(L,
           "(/,' NNLOD =',I4,4X,' NNSTI =',I4,4X,' NDLOD =',I4,4X,' NDSTI =',I4,4X,' NCLOD =',"
           "I4,4X,' NCSTI =',I4,' NCTSTI =',I4)",
           c.nnlod, c.nnsti, c.ndlod, c.ndsti, c.nclod, c.ncsti, c.nctsti);
  rec::out(L,
           "(/,'    DT =',F10.4,4X,'  TINI =',F10.4,4X,' TEND  =',F10.4,4X,' DTMIN =',F10.4,4X,"
           "' MAXITER =',I5)",
           m.s.dt, m.s.tini, m.s.tend, m.s.dtmin, m.s.maxiter);

  // check1 must come before allocation, because the array sizes come from these control words. A
  // refused word stops here, before anything is sized.
  check1(m, status);
  if (status != 0) return;

  // The element routines know 4-, 8- and 9-node elements only, and each
  // pile-head point is the pile group of its number.
  if (c.nnode != 4 && c.nnode != 8 && c.nnode != 9) {
    // check1 accepts an NNODE from 3 to 9, so this narrower test catches the counts in between.
    plate_data_fault(status, STATUS_PLATE_BAD_DATA,
                     "NNODE = " + std::to_string(c.nnode) +
                         ": ONLY 4-, 8- AND 9-NODE ELEMENTS ARE KNOWN");
    return;
  }
  // With ipile at 0, the number of pile-head points is not compared with npiles.
  if (c.ipile > 0 && c.nctsti > npiles) {
    plate_data_fault(status, STATUS_PLATE_BAD_DATA,
                     "NCTSTI = " + std::to_string(c.nctsti) +
                         ": MORE PILE-HEAD POINTS THAN PILE GROUPS (" + std::to_string(npiles) +
                         ")");
    return;
  }
  // The size estimate is tested before allocating, so an oversized control record fails with a
  // message instead of running out of memory.
  if (m.array_bytes() > PLATE_MAX_ARRAY_BYTES) {
    plate_data_fault(status, STATUS_PLATE_TOO_LARGE,
                     "THE CONTROL RECORD ASKS FOR MORE WORKING SPACE THAN THE PLATE MODEL HAS");
    return;
  }
  try {
    // A failed allocation may leave some arrays sized. release frees them before the fault is
    // written.
    m.allocate();
  } catch (const std::bad_alloc&) {
    m.release();
    plate_data_fault(status, STATUS_PLATE_TOO_LARGE,
                     "THE WORKING ARRAYS OF THE PLATE MODEL CANNOT BE ALLOCATED");
    return;
  }

  rec::out(L, "(/,/,' ELEMENT',3X,'PROPERTY',6X,'NODE NUMBERS')");
  // Each record holds a number, a label, a material and NNODE node numbers, read through a span
  // over the first NNODE entries of a fixed buffer. The number in the record picks the slot, so
  // records may come in any order. A number given twice overwrites the earlier record, and some
  // other slot then gets no record.
  for (int r = 1; r <= c.nelem; ++r) {
    int e = 0, label = 0, mat = 0;
    std::array<int, PLATE_MAX_NODES> nodes{};
    std::span<int> used(nodes.data(), c.nnode);
    if (!read_record(status, "ELEMENT", r, e, label, mat, used)) return;
    if (!in_range(e, 1, c.nelem)) {
      refuse(status, "ELEMENT", r, "ELEMENT NUMBER OUTSIDE 1..NELEM");
      return;
    }
    m.element_labels(e) = label;
    m.element_material(e) = mat;
    for (int k = 1; k <= c.nnode; ++k) m.plate_connect(k, e) = nodes[k - 1];
    // The echo shows the label, not the internal element number.
    rec::out(L, "(12I8)", label, mat, std::span<const int>(nodes.data(), c.nnode));
  }

  // Coordinates are cleared first, so a node that gets no record stays at 0, 0.
  m.plate_coords.fill(0.0);
  // The loop stops at the record for node NPOIN, not after a count of records, and the records
  // before it may come in any order. With NPOIN 3, records for nodes 2, 1, 3 stop after record 3.
  // Records for nodes 1, 2, 2 are refused at r = 3.
  for (int r = 1;; ++r) {
    int n = 0, label = 0;
    double x = 0.0, y = 0.0;
    if (!read_record(status, "NODE", r, n, label, x, y)) return;
    if (!in_range(n, 1, c.npoin)) {
      refuse(status, "NODE", r, "NODE NUMBER OUTSIDE 1..NPOIN");
      return;
    }
    m.node_labels(n) = label;
    m.plate_coords(1, n) = x;
    m.plate_coords(2, n) = y;
    if (n == c.npoin) break;
    // The list ends with node NPOIN; a list without it would run on into
    // the records that follow.
    if (r >= c.npoin) {
      refuse(status, "NODE", r, "NO RECORD FOR NODE NPOIN AMONG THE FIRST NPOIN NODE RECORDS");
      return;
    }
  }
  headings("(/,/,'   NODAL POINT COORDINATES')", "('     NODE',10X,'X',12X,'Y')");
  // Nodes are listed in number order with their labels, whatever order they were read in.
  for (int n = 1; n <= c.npoin; ++n)
    rec::out(L, "(1X,I8,3F13.4)", m.node_labels(n), m.plate_coords(1, n), m.plate_coords(2, n));

  headings("(/,/,' RESTRAINED NODES')", "('    NODF',1X,' CODF ',6X,'FIXED VALUES')");
  // Restraint node numbers are not range-checked while reading; check2 counts the ones out of
  // range under code 22.
  for (int k = 1; k <= c.nvfix; ++k) {
    int n = 0;
    std::array<int, 6> codes{};
    std::array<double, 6> values{};
    if (!read_record(status, "RESTRAINT", k, n, codes, values)) return;
    m.fixed_nodes(k) = n;
    for (int d = 1; d <= 6; ++d) {
      m.fixed_codes(d, k) = codes[d - 1];
      m.fixed_values(d, k) = values[d - 1];
    }
    // A node outside the list has no label: its number is shown (the
    // restraint check reports it).
    const int label = in_range(n, 1, c.npoin) ? m.node_labels(n) : n;
    rec::out(L, "(1X,I7,2X,6I1,6E13.5)", label, codes, values);
  }

  headings("(/,/,'  MATERIAL PROPERTIES')",
           "('  NUMBER',7X,'YOUNG MODULUS POISSON RATIO','   THICKNESS   ')");
  // Material records pick their slot by number, like elements. Each record has three values, which
  // the element code reads as Young's modulus, Poisson's ratio and thickness (columns 1 to 3).
  for (int r = 1; r <= c.nmats; ++r) {
    int mat = 0;
    std::array<double, 3> v{};
    if (!read_record(status, "MATERIAL", r, mat, v)) return;
    if (!in_range(mat, 1, c.nmats)) {
      refuse(status, "MATERIAL", r, "MATERIAL NUMBER OUTSIDE 1..NMATS");
      return;
    }
    for (int i = 1; i <= 3; ++i) m.plate_materials(i, mat) = v[i - 1];
    rec::out(L, "(1X,I5,7X,5E14.6)", mat, v);
  }

  // Each optional group is read only when its count is above zero, and the groups are read in this
  // fixed order. The first failure returns with status already set.
  if (c.nnlod > 0) {
    headings("(/,/,' NODAL LOADS')", "('    NODE,',6X,'     VALUES')");
    if (!read_node_values(m, status, "NODAL LOAD", c.nnlod, m.nodal_load_nodes, m.nodal_loads))
      return;
  }
  if (c.nnsti > 0) {
    headings("(/,/,' NODAL STIFFNESSES')", "('    NODE,',6X,'     VALUES')");
    if (!read_node_values(m, status, "NODAL SPRING", c.nnsti, m.nodal_stiff_nodes, m.nodal_stiff))
      return;
  }
  if (c.ndlod > 0) {
    headings("(/,/,' DISTRIBUTED LOADS')", "('  ELEMENT',6X,'     VALUES')");
    if (!read_element_values(m, status, "DISTRIBUTED LOAD", c.ndlod, m.dist_load_elements,
                             m.dist_loads))
      return;
  }
  if (c.ndsti > 0) {
    headings("(/,/,' DISTRIBUTED STIFFNESSES')", "('  ELEMENT',6X,'     VALUES')");
    if (!read_element_values(m, status, "DISTRIBUTED SPRING", c.ndsti, m.dist_stiff_elements,
                             m.dist_stiff))
      return;
  }
  if (c.nclod > 0) {
    headings("(/,/,' CONCENTRATED LOADS')", "('     X        Y ',6X,'     VALUES')");
    if (!read_point_values(m, status, "CONCENTRATED LOAD", c.nclod, m.conc_load_points,
                           m.conc_loads, m.conc_load_elements))
      return;
  }
  if (c.ncsti > 0) {
    headings("(/,/,' CONCENTRATED STIFFNESSES')", "('     X        Y ',6X,'     VALUES')");
    if (!read_point_values(m, status, "CONCENTRATED SPRING", c.ncsti, m.conc_stiff_points,
                           m.conc_stiff, m.conc_stiff_elements))
      return;
  }
  if (c.nedlod > 0) {
    headings("(/,/,' EDGE LOADS')", "('   ELEM    SIDE    DOF  ',6X,'     VALUES')");
    if (!read_edge_values(m, status, "EDGE LOAD", c.nedlod, m.edge_load_defs, m.edge_loads))
      return;
  }
  if (c.nedsti > 0) {
    headings("(/,/,' EDGE STIFFNESS')", "('   ELEM    SIDE    DOF  ',6X,'     VALUES')");
    if (!read_edge_values(m, status, "EDGE SPRING", c.nedsti, m.edge_stiff_defs, m.edge_stiff))
      return;
  }
  // Pile-head points carry only x and y. They are located like concentrated points, and
  // usable_model checks their elements only when pile coupling is on.
  if (c.nctsti > 0) {
    headings("(/,/,' CONCENTRATED TOTAL STIFFNESSES')", "('       X          Y ')");
    for (int r = 1; r <= c.nctsti; ++r) {
      double x = 0.0, y = 0.0;
      if (!read_record(status, "PILE-HEAD POINT", r, x, y)) return;
      m.pile_points(1, r) = x;
      m.pile_points(2, r) = y;
      rec::out(L, "(1X,2F10.4,2X,6E13.5)", x, y);
    }
    locate_points(m, c.nctsti, m.pile_points, m.pile_elements);
  }

  // check2 must pass before usable_model, because usable_model uses the front_limit that check2
  // sets and the material numbers that check2 has verified as being in range.
  gauss_rule(m);
  check2(m, status);
  if (status != 0) return;
  usable_model(m, status);
}

}  // namespace orven
