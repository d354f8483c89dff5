// The frontal equation solver: elements assembled one by one into a packed
// symmetric front, every variable eliminated right after the last element
// of its node, the equations written to scratch unit 2 and taken back in
// reverse order for the back-substitution: from memory while they fit in a
// fixed budget, read backwards from the scratch file in blocks beyond it.

#include "plate/frontal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/numbers.h"
#include "core/progress_stop.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/index.h"

namespace orven {

namespace {

const double TINY = sp(1.0E-30f);

EquationReadback readback;

// The first equations of one elimination, each as its leading front
// entries: the entries beyond the front in use when it was eliminated are
// all +0.0, so they need no room. The store only speeds up the
// back-substitution: it takes no more than the equations can need and the
// budget allows, all at once, and when that room cannot be had it keeps
// nothing (every equation is then read back from the file).
struct EquationStore {
  struct Kept {
    std::size_t at;  // first value in values
    int width;
    double rhs;
    int p, g;
  };
  std::vector<double> values;
  std::vector<Kept> kept;
  std::size_t most_values = 0, most_kept = 0;
  bool full = false;

  // At most equations equations of at most width values each, within
  // budget bytes of values and bookkeeping.
  EquationStore(std::size_t equations, std::size_t width, std::size_t budget) {
    // Every equation kept takes its bookkeeping and at least one value.
    most_kept = std::min(equations, budget / (sizeof(Kept) + sizeof(double)));
    most_values = std::min(equations * width, (budget - most_kept * sizeof(Kept)) / sizeof(double));
    try {
      if (readback.store_allocation_fails) throw std::bad_alloc();
      kept.reserve(most_kept);
      values.reserve(most_values);
    } catch (const std::bad_alloc&) {
      std::vector<Kept>().swap(kept);
      std::vector<double>().swap(values);
      most_kept = most_values = 0;
    }
  }
  // Keeps the equation when it fits and every one before it was kept (no
  // store grows beyond what it took at the start).
  void keep(const std::vector<double>& equation, int width, double rhs, int p, int g) {
    if (full) return;
    if (kept.size() + 1 > most_kept || values.size() + width > most_values) {
      full = true;
      return;
    }
    kept.push_back({values.size(), width, rhs, p, g});
    values.insert(values.end(), equation.begin(), equation.begin() + width);
  }
  // Equation n (1-based, elimination order) into equation, zero-filled
  // beyond its width.
  void take(std::size_t n, std::vector<double>& equation, double& rhs, int& p, int& g) const {
    const Kept& k = kept[n - 1];
    std::memcpy(equation.data(), values.data() + k.at, sizeof(double) * k.width);
    std::fill(equation.begin() + k.width, equation.end(), 0.0);
    rhs = k.rhs;
    p = k.p;
    g = k.g;
  }
};

// The work arrays of one call, freed when it returns.
struct FrontWork {
  int limit;
  std::vector<double> matrix;     // packed upper triangle, (i, j), i <= j at j(j - 1)/2 + i
  std::vector<double> rhs, equation, solution;
  std::vector<int> variables;     // global number held by each slot, 0 free
  std::vector<int> dof_codes;     // 6 NPOIN restraint codes
  int width = 0;
  int eliminated = 0;

  explicit FrontWork(int front_limit, int ndof)
      : limit(front_limit),
        matrix(static_cast<std::size_t>(front_limit) * (front_limit + 1) / 2, 0.0),
        rhs(front_limit, 0.0), equation(front_limit, 0.0), solution(front_limit, 0.0),
        variables(front_limit, 0), dof_codes(ndof > 0 ? ndof : 0, 0) {}

  std::size_t bytes() const {
    return sizeof(double) * (matrix.size() + rhs.size() + equation.size() + solution.size()) +
           sizeof(int) * (variables.size() + dof_codes.size());
  }

  double& at(int i, int j) {  // 1-based, i <= j
    check_index(i, 1, limit);
    check_index(j, i, limit);
    return matrix[static_cast<std::size_t>(j) * (j - 1) / 2 + (i - 1)];
  }
  double& sym(int i, int j) { return i <= j ? at(i, j) : at(j, i); }
  double& rhs_of(int p) { check_index(p, 1, limit); return rhs[p - 1]; }
  double& eq(int p) { check_index(p, 1, limit); return equation[p - 1]; }
  double& sol(int p) { check_index(p, 1, limit); return solution[p - 1]; }
  int& var(int p) { check_index(p, 1, limit); return variables[p - 1]; }
  int& code(long g) {
    check_index(g, 1, static_cast<long>(dof_codes.size()));
    return dof_codes[g - 1];
  }
};

// Every entry of plate_connect positive again, also on an early return.
struct RestoreConnect {
  PlateModel& m;
  ~RestoreConnect() {
    for (int e = 1; e <= m.c.nelem; ++e)
      for (int k = 1; k <= m.c.nnode; ++k)
        if (m.plate_connect(k, e) < 0) m.plate_connect(k, e) = -m.plate_connect(k, e);
  }
};

// column(j) -= ei x eq(j) / pivot for j = 0..n-1, two entries at a time:
// the same operations in the same order on each entry, so the same bits as
// one entry at a time.
void subtract_scaled(double* column, const double* eq, int n, double ei, double pivot) {
  using Pair = double __attribute__((vector_size(16)));
  const Pair e = {ei, ei}, divisor = {pivot, pivot};
  int j = 0;
  for (; j + 2 <= n; j += 2) {
    Pair c, q;
    std::memcpy(&c, column + j, sizeof c);
    std::memcpy(&q, eq + j, sizeof q);
    c = c - e * q / divisor;
    std::memcpy(column + j, &c, sizeof c);
  }
  for (; j < n; ++j) column[j] = column[j] - ei * eq[j] / pivot;
}

// The equation record: FRONT_LIMIT reals, the right-hand side, the slot
// and the global number. The reals go to the record as their bytes in one
// item (the same bytes as one item per real).
void write_equation(FrontWork& f, double rhs, int p, int g) {
  const std::string_view bytes(reinterpret_cast<const char*>(f.equation.data()),
                               sizeof(double) * f.equation.size());
  rec::out_unformatted(PLATE_EQUATION_SCRATCH, bytes, rhs, p, g);
}

bool read_equation(FrontWork& f, std::string_view record, double& rhs, int& p, int& g) {
  const std::size_t reals = sizeof(double) * f.equation.size();
  if (record.size() != reals + sizeof(double) + 2 * sizeof(std::int32_t)) return false;
  std::int32_t slot = 0, number = 0;
  std::memcpy(f.equation.data(), record.data(), reals);
  std::memcpy(&rhs, record.data() + reals, sizeof(double));
  std::memcpy(&slot, record.data() + reals + sizeof(double), sizeof slot);
  std::memcpy(&number, record.data() + reals + sizeof(double) + sizeof slot, sizeof number);
  p = slot;
  g = number;
  return true;
}

}  // namespace

void set_equation_readback(const EquationReadback& r) { readback = r; }

void front_solve(PlateModel& m, const PlateVec2<double>& prescribed, int& status) {
  const int nelem = m.c.nelem, nnode = m.c.nnode, nevab = m.c.nevab;
  const long ndof = 6L * m.c.npoin;
  FrontWork f(m.front_limit, static_cast<int>(ndof));
  RestoreConnect restore{m};

  m.nodal_rhs.fill(0.0);
  for (int k = 1; k <= m.c.nvfix; ++k) {
    const int n = m.fixed_nodes(k);
    for (int d = 1; d <= 6; ++d) {
      const long g = 6L * (n - 1) + d;
      f.code(g) = m.fixed_codes(d, k);
      // A prescribed degree of freedom takes the increment of this
      // iteration; the others keep the value as read (code 2 reports it
      // times its increment).
      m.nodal_rhs.flat(g) = f.code(g) == 1 ? prescribed(d, k) : m.fixed_values(d, k);
    }
  }

  // Last appearance of every node: its position in the last element that
  // holds it is marked by the negative node number. One backward pass over
  // the elements meets each node first at its last position.
  std::size_t used_nodes = 0;
  {
    std::vector<char> marked(static_cast<std::size_t>(m.c.npoin > 0 ? m.c.npoin : 0), 0);
    for (int e = nelem; e >= 1; --e)
      for (int k = nnode; k >= 1; --k) {
        const int n = m.plate_connect(k, e);
        if (n < 1 || n > m.c.npoin || marked[n - 1]) continue;
        marked[n - 1] = 1;
        ++used_nodes;
        m.plate_connect(k, e) = -n;
      }
  }

  rec::rewind(PLATE_EQUATION_SCRATCH);
  rec::rewind(PLATE_ELEMENT_SCRATCH);
  rec::rewind(PLATE_SPARE_SCRATCH);

  std::vector<int> number(nevab), slot(nevab);
  // Every node some element uses is eliminated, six equations each. The
  // store takes what is left of the plate model's working space after its
  // arrays and this front, and no more than its budget.
  std::size_t room = PLATE_MAX_ARRAY_BYTES;
  for (const std::size_t used : {m.array_bytes(), f.bytes()}) room = used < room ? room - used : 0;
  EquationStore store(6 * used_nodes, static_cast<std::size_t>(f.limit),
                      std::min(readback.memory_budget, room));
  for (int e = 1; e <= nelem; ++e) {
    // On a large mesh one elimination takes many seconds.
    poll_stop_request();
    for (int v = 1; v <= nevab; ++v) {
      const int ip = (v - 1) / 6 + 1, d = (v - 1) % 6 + 1;
      const int c = m.plate_connect(ip, e);
      number[v - 1] = c > 0 ? 6 * (c - 1) + d : -(6 * (-c - 1) + d);
    }
    for (int v = 1; v <= nevab; ++v) {
      const int g = std::abs(number[v - 1]);
      int p = 0;
      for (int i = 1; i <= f.width; ++i)
        if (f.var(i) == g) {
          p = i;
          break;
        }
      if (p == 0) {
        for (int i = 1; i <= f.limit; ++i)
          if (f.var(i) == 0) {
            p = i;
            break;
          }
        // The data check sizes the front so that a slot is always free.
        if (p == 0) index_fault("plate front slot", f.limit + 1, 1, f.limit);
        f.var(p) = g;
      }
      if (p > f.width) f.width = p;
      slot[v - 1] = p;
    }

    for (int v = 1; v <= nevab; ++v) {
      const int p = slot[v - 1];
      f.rhs_of(p) = f.rhs_of(p) + m.element_loads(v, e);
      for (int w = 1; w <= v; ++w) {
        const int q = slot[w - 1];
        double& entry = f.sym(p, q);
        entry = entry + m.element_matrices(v, w, e);
      }
    }

    for (int v = 1; v <= nevab; ++v) {
      if (number[v - 1] >= 0) continue;
      const int g = -number[v - 1];
      int p = 0;
      for (int i = 1; i <= f.width; ++i)
        if (f.var(i) == g) {
          p = i;
          break;
        }
      if (p == 0) continue;
      for (int i = 1; i <= f.limit; ++i) {
        double& entry = f.sym(i, p);
        f.eq(i) = entry;
        entry = 0.0;
      }
      const double rhs = f.rhs_of(p);
      f.rhs_of(p) = 0.0;
      // An equation beyond the range of the numbers (a load of 1.0E300)
      // fails the iteration as one that does not converge; it is not
      // written.
      if (!std::isfinite(rhs) || !all_finite(f.equation.data(), f.limit)) {
        m.s.not_finite = true;
        return;
      }
      ++f.eliminated;
      write_equation(f, rhs, p, g);
      store.keep(f.equation, f.width, rhs, p, g);
      const double pivot = f.eq(p);
      if (pivot == 0.0) {
        rec::out(PLATE_LISTING_FILE,
                 "(' ',3X,'NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. ',I4,' OF VALUE ',"
                 "E17.6)",
                 g, pivot);
        status = STATUS_PLATE_ZERO_PIVOT;
        return;
      }
      f.eq(p) = 0.0;
      if (f.code(g) == 1) {
        const double fixed = m.nodal_rhs.flat(g);
        for (int i = 1; i <= f.width; ++i) f.rhs_of(i) = f.rhs_of(i) - f.eq(i) * fixed;
      } else {
        // Column i of the packed front is contiguous from entry (1, i).
        const double* eq = f.equation.data();
        for (int i = 1; i <= f.width; ++i) {
          const double ei = eq[i - 1];
          f.rhs_of(i) = f.rhs_of(i) - rhs * ei / pivot;
          if (std::fabs(ei) < TINY) continue;
          subtract_scaled(&f.at(1, i), eq, i, ei, pivot);
        }
      }
      f.eq(p) = pivot;
      f.var(p) = 0;
      while (f.width > 0 && f.var(f.width) == 0) --f.width;
    }
  }

  // Back-substitution, last equation first: those beyond the ones kept in
  // memory are read back from the end of the scratch file, in blocks.
  std::optional<rec::BackwardRecords> from_file;
  if (static_cast<std::size_t>(f.eliminated) > store.kept.size())
    from_file.emplace(PLATE_EQUATION_SCRATCH, readback.block_bytes);
  for (int n = f.eliminated; n >= 1; --n) {
    double rhs = 0.0;
    int p = 0, g = 0;
    if (static_cast<std::size_t>(n) <= store.kept.size()) {
      store.take(static_cast<std::size_t>(n), f.equation, rhs, p, g);
    } else {
      std::string_view record;
      if (from_file->previous(record) != rec::ReadStatus::ok || !read_equation(f, record, rhs, p, g))
        index_fault("plate equation record", n, 1, f.eliminated);
    }
    const double pivot = f.eq(p);
    const bool fixed = f.code(g) == 1;
    if (fixed)
      f.sol(p) = m.nodal_rhs.flat(g);
    else
      f.eq(p) = 0.0;
    for (int i = 1; i <= f.limit; ++i) rhs = rhs - f.sol(i) * f.eq(i);
    if (!fixed)
      f.sol(p) = rhs / pivot;
    else
      m.nodal_rhs.flat(g) = -rhs;
    m.dsdis.flat(g) = f.sol(p);
    if (f.code(g) == 2) m.nodal_rhs.flat(g) = m.nodal_rhs.flat(g) * f.sol(p);
  }
}

}  // namespace orven
