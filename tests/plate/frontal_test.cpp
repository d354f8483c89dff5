// The frontal solver against a dense solve of the same assembled system:
// random symmetric positive definite element matrices on small meshes with
// prescribed nodes, the reactions, the other restraint codes, the front
// size, and the zero-pivot diagnosis.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "plate/data_reader.h"
#include "plate/element.h"
#include "plate/frontal.h"
#include "plate_fixture.h"

namespace orven {
namespace {

using test::GridMesh;
using test::PlateDir;

void open_scratch() {
  rec::open(PLATE_ELEMENT_SCRATCH, "fort3", rec::Access::write, rec::Form::unformatted);
  rec::open(PLATE_SPARE_SCRATCH, "fort4", rec::Access::write, rec::Form::unformatted);
  rec::open(PLATE_EQUATION_SCRATCH, "fort2", rec::Access::write, rec::Form::unformatted);
  rec::open(PLATE_LISTING_FILE, "list", rec::Access::write);
}

// Random element matrices B B^T + I (symmetric positive definite) and
// right-hand sides.
void random_system(PlateModel& m, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int n = m.c.nevab;
  for (int e = 1; e <= m.c.nelem; ++e) {
    std::vector<double> b(n * n);
    for (double& x : b) x = u(rng);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        double s = i == j ? 1.0 : 0.0;
        for (int k = 0; k < n; ++k) s += b[(i - 1) * n + k] * b[(j - 1) * n + k];
        m.element_matrices(i, j, e) = s;
      }
    for (int i = 1; i <= n; ++i) m.element_loads(i, e) = u(rng);
  }
}

// Dense oracle: the assembled system with the code-1 degrees of freedom at
// their prescribed values, solved by Gaussian elimination with partial
// pivoting; the reactions K u - f of the prescribed ones.
struct Dense {
  std::vector<double> u, reaction;
};

Dense dense_solve(PlateModel& m, const std::vector<int>& code, const std::vector<double>& value) {
  const int ndof = 6 * m.c.npoin;
  std::vector<double> k(ndof * ndof, 0.0), f(ndof, 0.0);
  auto gnum = [&](int e, int v) { return 6 * (m.plate_connect((v - 1) / 6 + 1, e) - 1) + (v - 1) % 6; };
  for (int e = 1; e <= m.c.nelem; ++e)
    for (int v = 1; v <= m.c.nevab; ++v) {
      f[gnum(e, v)] += m.element_loads(v, e);
      for (int w = 1; w <= m.c.nevab; ++w) k[gnum(e, v) * ndof + gnum(e, w)] += m.element_matrices(v, w, e);
    }
  std::vector<int> freev;
  for (int g = 0; g < ndof; ++g)
    if (code[g] != 1) freev.push_back(g);
  const int nf = static_cast<int>(freev.size());
  std::vector<double> a(nf * (nf + 1));
  for (int i = 0; i < nf; ++i) {
    double rhs = f[freev[i]];
    for (int g = 0; g < ndof; ++g)
      if (code[g] == 1) rhs -= k[freev[i] * ndof + g] * value[g];
    for (int j = 0; j < nf; ++j) a[i * (nf + 1) + j] = k[freev[i] * ndof + freev[j]];
    a[i * (nf + 1) + nf] = rhs;
  }
  for (int c = 0; c < nf; ++c) {
    int p = c;
    for (int r = c + 1; r < nf; ++r)
      if (std::fabs(a[r * (nf + 1) + c]) > std::fabs(a[p * (nf + 1) + c])) p = r;
    for (int j = 0; j <= nf; ++j) std::swap(a[c * (nf + 1) + j], a[p * (nf + 1) + j]);
    for (int r = c + 1; r < nf; ++r) {
      const double l = a[r * (nf + 1) + c] / a[c * (nf + 1) + c];
      for (int j = c; j <= nf; ++j) a[r * (nf + 1) + j] -= l * a[c * (nf + 1) + j];
    }
  }
  Dense d;
  d.u.assign(ndof, 0.0);
  for (int g = 0; g < ndof; ++g)
    if (code[g] == 1) d.u[g] = value[g];
  for (int i = nf - 1; i >= 0; --i) {
    double s = a[i * (nf + 1) + nf];
    for (int j = i + 1; j < nf; ++j) s -= a[i * (nf + 1) + j] * d.u[freev[j]];
    d.u[freev[i]] = s / a[i * (nf + 1) + i];
  }
  d.reaction.assign(ndof, 0.0);
  for (int g = 0; g < ndof; ++g) {
    if (code[g] != 1) continue;
    double s = -f[g];
    for (int h = 0; h < ndof; ++h) s += k[g * ndof + h] * d.u[h];
    d.reaction[g] = s;
  }
  return d;
}

// Restrains the listed nodes: codes per degree of freedom and values.
void restrain(PlateModel& m, const std::vector<int>& nodes, std::mt19937& rng,
              std::vector<int>& code, std::vector<double>& value, PlateVec2<double>& prescribed) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  m.c.nvfix = static_cast<int>(nodes.size());
  m.fixed_nodes.resize(m.c.nvfix);
  m.fixed_codes.resize(6, m.c.nvfix);
  m.fixed_values.resize(6, m.c.nvfix);
  prescribed.resize(6, m.c.nvfix);
  code.assign(6 * m.c.npoin, 0);
  value.assign(6 * m.c.npoin, 0.0);
  for (int k = 1; k <= m.c.nvfix; ++k) {
    m.fixed_nodes(k) = nodes[k - 1];
    for (int d = 1; d <= 6; ++d) {
      // Mostly prescribed, some left free by code 0 on a restrained node.
      const int c = (k + d) % 4 == 0 ? 0 : 1;
      m.fixed_codes(d, k) = c;
      m.fixed_values(d, k) = u(rng);
      prescribed(d, k) = m.fixed_values(d, k);
      const int g = 6 * (nodes[k - 1] - 1) + d - 1;
      code[g] = c;
      value[g] = m.fixed_values(d, k);
    }
  }
}

// A random system on a mesh of nnode-node elements with the given nodes
// restrained: the model checked (its front sized), the element matrices and
// right-hand sides, and the restraints with their codes and values.
struct RandomSystem {
  PlateModel m;
  std::vector<int> code;
  std::vector<double> value;
  PlateVec2<double> prescribed;
};

void random_restrained_system(RandomSystem& s, const GridMesh& g, const std::vector<int>& fixed,
                              std::mt19937& rng) {
  test::build_model(s.m, g, 2);
  int status = 0;
  check2(s.m, status);
  ASSERT_EQ(status, 0);
  random_system(s.m, rng);
  restrain(s.m, fixed, rng, s.code, s.value, s.prescribed);
}

TEST(FrontSolve, AgreesWithADenseSolveOfRandomSystems) {
  PlateDir dir("front_dense");
  open_scratch();
  std::mt19937 rng(2024);
  struct Case {
    int nnode, nx, ny;
    std::vector<int> fixed;
  } cases[] = {{4, 3, 2, {1, 4, 9}}, {8, 2, 2, {1, 2, 3, 14}}, {9, 2, 1, {1, 6, 11}},
               {8, 1, 3, {}}};
  for (const Case& c : cases) {
    GridMesh g(c.nnode, c.nx, c.ny, 3.0, 2.0);
    RandomSystem sys;
    random_restrained_system(sys, g, c.fixed, rng);
    PlateModel& m = sys.m;
    const std::vector<int>& code = sys.code;
    const std::vector<double>& value = sys.value;
    const PlateVec2<double>& prescribed = sys.prescribed;
    int status = 0;
    const Dense want = dense_solve(m, code, value);
    m.dsdis.fill(0.0);
    front_solve(m, prescribed, status);
    ASSERT_EQ(status, 0);
    for (int g2 = 1; g2 <= 6 * m.c.npoin; ++g2) {
      EXPECT_NEAR(m.dsdis.flat(g2), want.u[g2 - 1], 1e-9 * (1.0 + std::fabs(want.u[g2 - 1])))
          << c.nnode << " dof " << g2;
      const int node = (g2 - 1) / 6 + 1;
      bool restrained = false;
      for (int n : c.fixed) restrained = restrained || n == node;
      if (code[g2 - 1] == 1)
        EXPECT_NEAR(m.nodal_rhs.flat(g2), want.reaction[g2 - 1], 1e-8 * (1.0 + std::fabs(want.reaction[g2 - 1])));
      else if (restrained)
        EXPECT_EQ(m.nodal_rhs.flat(g2), value[g2 - 1]);  // the value as read, code 0
      else
        EXPECT_EQ(m.nodal_rhs.flat(g2), 0.0);
    }
    // The connectivity is left as it was.
    for (int e = 1; e <= m.c.nelem; ++e)
      for (int k = 1; k <= m.c.nnode; ++k) EXPECT_EQ(m.plate_connect(k, e), g.elems[e - 1][k - 1]);

    // A wider front gives the same increments.
    std::vector<double> first(6 * m.c.npoin);
    for (int g2 = 1; g2 <= 6 * m.c.npoin; ++g2) first[g2 - 1] = m.dsdis.flat(g2);
    m.front_limit = 200;
    m.dsdis.fill(0.0);
    front_solve(m, prescribed, status);
    for (int g2 = 1; g2 <= 6 * m.c.npoin; ++g2) EXPECT_EQ(m.dsdis.flat(g2), first[g2 - 1]);
  }
}

TEST(FrontSolve, AllNodesRestrainedAtZeroAndCodeTwo) {
  PlateDir dir("front_codes");
  open_scratch();
  std::mt19937 rng(5);
  GridMesh g(8, 1, 1, 2.0, 2.0);
  PlateModel m;
  test::build_model(m, g, 2);
  random_system(m, rng);
  m.c.nvfix = 8;
  m.fixed_nodes.resize(8);
  m.fixed_codes.resize(6, 8);
  m.fixed_values.resize(6, 8);
  PlateVec2<double> prescribed;
  prescribed.resize(6, 8);
  for (int k = 1; k <= 8; ++k) {
    m.fixed_nodes(k) = k;
    for (int d = 1; d <= 6; ++d) m.fixed_codes(d, k) = 1;
  }
  int status = 0;
  front_solve(m, prescribed, status);
  ASSERT_EQ(status, 0);
  for (int pos = 1; pos <= 8; ++pos)
    for (int d = 1; d <= 6; ++d) {
      const int n = m.plate_connect(pos, 1);
      EXPECT_EQ(m.dsdis(d, n), 0.0);
      EXPECT_EQ(m.nodal_rhs(d, n), -m.element_loads(6 * (pos - 1) + d, 1));
    }

  // Code 2 is solved as free; its reported value is the value read times
  // the increment.
  std::vector<int> code(48, 1);
  std::vector<double> value(48, 0.0);
  m.fixed_codes(3, 5) = 2;
  m.fixed_values(3, 5) = 2.5;
  code[6 * 4 + 2] = 2;
  const Dense want = dense_solve(m, code, value);
  m.dsdis.fill(0.0);
  front_solve(m, prescribed, status);
  EXPECT_NEAR(m.dsdis(3, 5), want.u[6 * 4 + 2], 1e-12);
  EXPECT_NE(m.dsdis(3, 5), 0.0);
  EXPECT_EQ(m.nodal_rhs(3, 5), 2.5 * m.dsdis(3, 5));
}

// The back-substitution takes the first equations from memory within its
// budget and reads the others backwards from the scratch file in blocks:
// all from the file (in blocks that hold many records, or a record across
// several), partly from each, all from memory, or from the file because the
// store's memory cannot be had give the same increments and reactions to
// the last bit, and the same scratch file byte for byte. Where the
// equation unit is left shows which way each took: at the start of the
// first record read back from the file, at the end when none was.
TEST(FrontSolve, EquationsFromMemoryOrFromTheFileGiveTheSameSolution) {
  PlateDir dir("front_budget");
  std::mt19937 rng(77);
  GridMesh g(8, 3, 2, 3.0, 2.0);
  RandomSystem sys;
  random_restrained_system(sys, g, {1, 7, 20}, rng);
  PlateModel& m = sys.m;
  m.fixed_codes(2, 2) = 2;
  ASSERT_EQ(m.front_limit, 73);
  const std::size_t record = 4 + 8 * 73 + 8 + 4 + 4 + 4;
  const std::size_t equations = 6 * static_cast<std::size_t>(m.c.npoin);

  struct Solved {
    std::vector<double> dsdis, reactions;
    std::string scratch;
    std::size_t next = 0;  // the record the next read of the unit gives, 0 at the end
  };
  auto solve = [&](const EquationReadback& how) {
    set_equation_readback(how);
    open_scratch();
    m.dsdis.fill(0.0);
    int st = 0;
    front_solve(m, sys.prescribed, st);
    EXPECT_EQ(st, 0);
    std::string next;
    const bool more = rec::in_unformatted(PLATE_EQUATION_SCRATCH, next) == rec::ReadStatus::ok;
    rec::close_all();
    set_equation_readback({});
    Solved s;
    for (long g2 = 1; g2 <= m.dsdis.flat_size(); ++g2) {
      s.dsdis.push_back(m.dsdis.flat(g2));
      s.reactions.push_back(m.nodal_rhs.flat(g2));
    }
    s.scratch = dir.read("fort2");
    if (more) {
      const std::size_t at = s.scratch.find(next);
      EXPECT_EQ(at % record, 4u);
      s.next = at / record + 1;
    }
    return s;
  };
  struct Way {
    const char* name;
    EquationReadback how;
    std::size_t first_next, last_next;  // where the unit may be left
  };
  const EquationReadback defaults;
  const Way ways[] = {
      {"all from the file", {0, defaults.block_bytes, false}, 1, 1},
      {"from the file, records across blocks", {0, 100, false}, 1, 1},
      {"from the file, blocks ending inside records", {0, 1000, false}, 1, 1},
      // 20000 bytes hold some of the 174 equations of at most 73 reals.
      {"partly from memory", {20000, 1000, false}, 2, equations},
      {"all from memory", defaults, 0, 0},
      {"store cannot be had", {defaults.memory_budget, defaults.block_bytes, true}, 1, 1},
  };
  const Solved first = solve(ways[0].how);
  EXPECT_EQ(first.scratch.size(), record * equations);
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    const Solved s = solve(w.how);
    EXPECT_GE(s.next, w.first_next);
    EXPECT_LE(s.next, w.last_next);
    EXPECT_EQ(s.scratch, first.scratch);
    ASSERT_EQ(s.dsdis.size(), first.dsdis.size());
    for (std::size_t i = 0; i < s.dsdis.size(); ++i) {
      EXPECT_EQ(s.dsdis[i], first.dsdis[i]) << i;
      EXPECT_EQ(s.reactions[i], first.reactions[i]) << i;
    }
  }
  // The store counts in the plate model's working space: control words
  // that ask for (nearly) all of it leave the store nothing.
  {
    SCOPED_TRACE("no working space left");
    const int ndlod = m.c.ndlod;
    m.c.ndlod = static_cast<int>(PLATE_MAX_ARRAY_BYTES / (6 * sizeof(double)));
    const Solved s = solve({});
    m.c.ndlod = ndlod;
    EXPECT_EQ(s.next, 1u);
    EXPECT_EQ(s.scratch, first.scratch);
    EXPECT_EQ(s.dsdis, first.dsdis);
    EXPECT_EQ(s.reactions, first.reactions);
  }
  const Dense want = dense_solve(m, sys.code, sys.value);
  for (std::size_t i = 0; i < want.u.size(); ++i)
    EXPECT_NEAR(first.dsdis[i], want.u[i], 1e-9 * (1.0 + std::fabs(want.u[i]))) << i;
}

TEST(FrontSolve, ZeroPivotIsDiagnosedWithItsVariable) {
  PlateDir dir("front_pivot");
  open_scratch();
  // One Gauss point: no drilling stiffness, so the first drilling variable
  // eliminated (node 1) has a zero pivot.
  GridMesh g(4, 2, 1, 2.0, 1.0);
  PlateModel m;
  test::build_model(m, g, 1);
  int status = 0;
  check2(m, status);
  plate_stiffness(m, status);
  ASSERT_EQ(status, 0);
  PlateVec2<double> prescribed;
  front_solve(m, prescribed, status);
  EXPECT_EQ(status, STATUS_PLATE_ZERO_PIVOT);
  for (int e = 1; e <= m.c.nelem; ++e)
    for (int k = 1; k <= m.c.nnode; ++k) EXPECT_GT(m.plate_connect(k, e), 0);
  rec::close(PLATE_LISTING_FILE);
  const std::string listing = dir.read("list");
  EXPECT_NE(listing.find("    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.    6 OF VALUE "
                         "     0.000000E+00\n"),
            std::string::npos)
      << listing;
}

}  // namespace
}  // namespace orven
