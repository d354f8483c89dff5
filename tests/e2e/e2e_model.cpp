/*
 * Builds the text of an input data file from a Model, converts an English-unit model to SI, runs
 * an input through the engine in a temporary folder and reads the output files back into a
 * RunResult. input_text writes the fixed sequence of sections that run_input hands to a
 * RunFixture; the parsed solutions of the compact results then serve lookups by name or load case
 * number. run_once caches a run per tag for the whole process. run_input resets the solver hooks
 * and sets the process-wide user_springs_seam only while the run lasts, so tests do not leak state
 * into each other.
 */
#include "tests/e2e/e2e_model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "run/driver.h"
#include "spatial/lateral_pile_seam.h"
#include "tests/support/run_fixture.h"

namespace orven::e2e {

namespace {

// %.17g gives enough significant digits for the double to read back unchanged, e.g. 0.1 prints as
// 0.10000000000000001.
std::string num(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", x);
  return buf;
}

// Joins n copies with single blanks and no trailing blank, e.g. ("1", 3) gives "1 1 1"; n of 0 or
// less gives an empty string.
std::string repeat(const char* item, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string(item);
  return s;
}

}  // namespace

// Sections come in a fixed order: 1 to 9, 11 and 12, then 13 only for a spatial model and 16 only
// when soil movements are given. The soil-movement flag in section 1 is derived from the same
// emptiness test as section 16, so the two always agree.
std::string input_text(const Model& m) {
  std::ostringstream o;
  const std::string all_columns = repeat("1", 25);
  o << "END-TO-END CHECK AGAINST CLOSED FORMS\n"
    << "elastic piles on a uniform subgrade modulus\n";
  // Spatial or planar; user p-y, load-settlement and (spatial) torque-rotation
  // curves; nothing else.
  o << "* SECTION 1 * CONTROL ITEMS\n"
    << m.units << (m.planar ? " 2 " : " 3 ") << (m.embedded_cap ? 1 : 0) << (m.planar ? " 0 1 1 0" : " 0 1 1 1")
    << " 0 0 0 0 0 0 " << (m.soil_moves.empty() ? 0 : 1) << " 0 0\n";
  // The cap's plan size is fixed at 120 by 120; only its thickness comes from the model.
  o << "* SECTION 2 * PILE CAP\n120.0 120.0 " << num(m.cap_thickness) << '\n';
  o << "* SECTION 3 * LOAD CASES\n"
    << m.cases.size() << ' ' << (m.case_envelopes ? 1 : 0) << " 2 1 0\n";
  // The line of 25 ones is written only when the envelope flag above is 1, so the flag and the
  // line stay together.
  if (m.case_envelopes) o << all_columns << '\n';
  for (const Case& c : m.cases) {
    // Only the cap iteration limit varies per case; the combination records below fix both limits
    // at 100.
    o << "0 0 0 1 0 " << c.max_iter_cap << " 100\n"                                  // static, iteration limits
      << num(m.tol_cap) << ' ' << num(m.tol_pile) << ' ' << num(c.dt) << " 0.01\n"  // tolerances, DT, DTMIN
      << c.name << '\n'
      // Load type 1; the stiffness option, its matrices printed in full.
      << "1 " << c.stiffness_option << (c.stiffness_option > 0 ? " 1" : " 0") << " 0 0 0 0\n"
      << "2 1 " << num(c.scale) << " 0 0.0 0.0 0 0\n"             // along the piles, every node
      << "0\n"
      << all_columns << '\n'
      << c.loads.size() << '\n';
    // Each record's nine values follow the field order of Load, matching the input record.
    for (const Load& l : c.loads)
      o << num(l.p) << ' ' << num(l.hy) << ' ' << num(l.mz) << ' ' << num(l.hz) << ' ' << num(l.my)
        << ' ' << num(l.mx) << ' ' << num(l.x) << ' ' << num(l.y) << ' ' << num(l.z) << '\n';
    // Any nonzero component writes the distributed-load record that uses set 1 of section 5 on
    // every pile; otherwise a single 0 says there is none.
    if (c.uniform_y != 0.0 || c.uniform_z != 0.0)
      // Local axes, every pile, the unit set 1 scaled in each direction.
      o << "1\n0 0 1 " << m.piles.size() << " 1 1 " << num(c.uniform_y) << " 1 " << num(c.uniform_z) << '\n';
    else
      o << "0\n";
    // The count of levels, then one factor per line; an empty list writes 0.
    o << c.levels.size() << '\n';  // the stiffness levels
    for (double f : c.levels) o << num(f) << '\n';
  }
  o << "* SECTION 4 * LOAD COMBINATIONS\n"
    << m.combs.size() << ' ' << (m.comb_envelopes ? 1 : 0) << " 2 1 0\n";
  if (m.comb_envelopes) o << all_columns << '\n';
  for (const Comb& c : m.combs) {
    o << "0 0 0 1 0 100 100\n"
      << num(m.tol_cap) << ' ' << num(m.tol_pile) << " 1.0 0.01\n"
      << c.name << '\n'
      << num(c.bending_rf) << ' ' << num(c.shear_rf) << " 0\n"
      << "2 1 0 0.0 0.0 0 0\n"
      << "0\n"
      << all_columns << '\n'
      << c.members.size() << '\n';
    // Each member is a load case number and its factor.
    for (const auto& [member, factor] : c.members) o << member << ' ' << num(factor) << '\n';
  }
  // Set 1: a unit load per length from the head to the tip.
  o << "* SECTION 5 * DISTRIBUTED-LOAD SETS\n1\n2\n0.0 1.0\n" << num(m.length) << " 1.0\n";
  o << "* SECTION 6 * PILE GROUPS\n" << m.piles.size() << '\n';
  // A planar group takes three lines with its batter as SLOPE = 90 - beta (beta 80 writes 10). A
  // spatial group writes both connections, both springs, z, alpha and beta.
  for (const Pile& p : m.piles) {
    // Its property, p-y set 1, load-settlement curve 1, torque-rotation
    // curve 1 (spatial); a planar group's spacing serves no one here.
    if (m.planar) {
      o << p.connect_y << ' ' << p.count << ' ' << p.prop << ' ' << m.group_py_curve << " 1 0\n"
        << num(p.spring_y) << " 72.0 1.0 1.0 " << num(p.axial_factor) << '\n'
        << num(p.x) << ' ' << num(p.y) << ' ' << num(90.0 - p.beta) << ' ' << num(p.ground) << '\n';
      continue;
    }
    o << p.connect_y << ' ' << p.connect_z << ' ' << p.prop << ' ' << m.group_py_curve << " 1 1 0 0\n"
      << num(p.spring_y) << ' ' << num(p.spring_z) << " 1.0 1.0 1.0 1.0 " << num(p.axial_factor) << '\n'
      << num(p.x) << ' ' << num(p.y) << ' ' << num(p.z) << ' ' << num(p.alpha) << ' '
      << num(p.beta) << ' ' << num(p.ground) << '\n';
  }
  // With split above 0 each property has two segments, 0 to split on section 1 and split to length
  // on section 2, both of the same modulus. Section 8 uses the same flag to write two sections.
  const bool two = m.split > 0.0;
  o << "* SECTION 7 * PILE PROPERTIES\n" << m.properties << '\n';
  // Every property 1 .. properties gets the same record.
  for (int t = 1; t <= m.properties; ++t) {
    o << "0 " << (two ? 2 : 1) << '\n' << m.increments << ' ' << num(m.length) << " 1\n";
    if (two)
      o << "0.0 " << num(m.split) << " 1 " << num(m.modulus) << " 0 0\n"
        << num(m.split) << ' ' << num(m.length) << " 2 " << num(m.modulus) << " 0 0\n";
    else
      o << "0.0 " << num(m.length) << " 1 " << num(m.modulus) << " 0 0\n";
  }
  o << "* SECTION 8 * CROSS SECTIONS\n" << (two ? 2 : 1) << '\n';
  for (int c = 1; c <= (two ? 2 : 1); ++c) {
    // The same inertia is written twice, once for each bending axis.
    const double inertia = c == 1 ? m.inertia : m.lower_inertia;
    // Only the second section can taper, and only when lower_inertia_tip is positive; the flag 1
    // then precedes a second record carrying the tip inertia.
    const bool tapered = c == 2 && m.lower_inertia_tip > 0.0;
    auto values_9_to_17 = [&](double i) {
      o << num(m.shear_modulus) << ' ' << num(m.area) << ' ' << num(i) << ' ' << num(i) << " 0.0 "
        << num(m.gj) << ' ' << num(m.mn) << ' ' << num(m.vn) << " 0.0";
    };
    o << "0 0 0\n'ELASTIC PILE'\n" << num(m.diameter) << " 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n";
    values_9_to_17(inertia);
    o << (tapered ? " 1\n" : " 0\n");
    if (tapered) {
      o << num(m.diameter) << " 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n";
      values_9_to_17(m.lower_inertia_tip);
      o << " 0.0\n";
    }
  }
  // By default one soft clay layer over the whole pile, for which the user
  // curves stand in.
  const std::vector<Model::Layer> layers =
      m.layers.empty() ? std::vector<Model::Layer>{{1, 0.0, 2.0 * m.length}} : m.layers;
  o << "* SECTION 9 * SOIL LAYERS\n" << layers.size() << '\n';
  for (const Model::Layer& l : layers)
    o << "0 " << l.code << '\n' << num(l.top) << ' ' << num(l.bottom) << "\n2 9\n"
      << num(m.unit_weight) << ' ' << num(l.strength_top) << " 0.0 0.0 0.0 0.01 0.0 0.0 0.0\n"
      << num(m.unit_weight) << ' ' << num(l.strength_bottom) << " 0.0 0.0 0.0 0.01 0.0 0.0 0.0\n";
  // The default puts the modulus k at X = 0 and at twice the length, so every node lies between
  // two curves.
  const std::vector<std::pair<double, double>> curves =
      m.py_curves.empty() ? std::vector<std::pair<double, double>>{{0.0, m.k}, {2.0 * m.length, m.k}} : m.py_curves;
  o << "* SECTION 11 * USER P-Y CURVES\n1\n1 " << curves.size() << '\n';
  for (const auto& [depth, k] : curves) {
    // Each curve has three points: the origin, y1 = py_reach/100 and y2 = py_reach. With k = 1200
    // and py_reach = 100 this gives (1200, 1) and (120000, 100); with softening 0.5 the last p is
    // 1200 + 0.5·1200·99 = 60600.
    const double y1 = m.py_reach / 100.0, y2 = m.py_reach;
    o << num(depth) << "\n3\n0.0 0.0\n"
      << num(k * y1) << ' ' << num(y1) << '\n'
      << num(m.py_softening == 1.0 ? k * y2 : k * y1 + m.py_softening * k * (y2 - y1)) << ' ' << num(y2) << '\n';
  }
  // The curve is straight through the origin in both directions; with ka = 2E6 and reach 100 it
  // ends at ±2E8.
  o << "* SECTION 12 * USER LOAD-SETTLEMENT CURVES\n1\n1 3\n"
    << num(-m.ka * m.axial_reach) << ' ' << num(-m.axial_reach) << "\n0.0 0.0\n"
    << num(m.ka * m.axial_reach) << ' ' << num(m.axial_reach) << '\n';
  // Planar runs have no torsion, so this section appears only for a spatial model, reaching ±kt at
  // ±1 rad.
  if (!m.planar)
    o << "* SECTION 13 * USER TORQUE-ROTATION CURVES\n1\n1 3\n"
      << num(-m.kt) << " -1.0\n0.0 0.0\n" << num(m.kt) << " 1.0\n";
  if (!m.soil_moves.empty()) {
    o << "* SECTION 16 * SOIL MOVEMENTS\n" << m.soil_moves.size() << '\n';
    for (const Model::SoilMove& v : m.soil_moves) o << num(v.x) << ' ' << num(v.y) << ' ' << num(v.z) << '\n';
  }
  return o.str();
}

// Scales every dimensional field with L (m per in) and F (kN per lb): pressures and moduli by
// F/L², forces per length by F/L, rotational stiffnesses by F·L. For example 3E7 lb/in² becomes
// about 2.07E8 kN/m². Counts, angles, factors, tol_cap and the case levels are copied unchanged.
Model to_si(const Model& e) {
  const double L = M_PER_IN, F = KN_PER_LB;
  Model s = e;
  s.units = 2;
  s.length = e.length * L;
  s.modulus = e.modulus * F / (L * L);
  s.inertia = e.inertia * L * L * L * L;
  s.area = e.area * L * L;
  s.diameter = e.diameter * L;
  s.shear_modulus = e.shear_modulus * F / (L * L);
  s.gj = e.gj * F * L * L;
  s.mn = e.mn * F * L;
  s.vn = e.vn * F;
  s.unit_weight = e.unit_weight * F / (L * L * L);
  s.k = e.k * F / (L * L);
  // The p-y modulus is a pressure, force per length per length, hence F/(L·L).
  for (auto& [depth, k] : s.py_curves) {
    depth *= L;
    k *= F / (L * L);
  }
  for (Model::Layer& l : s.layers) {
    l.top *= L;
    l.bottom *= L;
  }
  for (Model::SoilMove& v : s.soil_moves) {
    v.x *= L;
    v.y *= L;
    v.z *= L;
  }
  s.py_reach = e.py_reach * L;
  s.ka = e.ka * F / L;
  s.axial_reach = e.axial_reach * L;
  s.kt = e.kt * F * L;
  s.tol_pile = e.tol_pile * L;  // an absolute deflection tolerance
  s.cap_thickness = e.cap_thickness * L;
  for (Pile& p : s.piles) {
    p.ground *= L;
    p.x *= L;
    p.y *= L;
    p.z *= L;
    p.spring_y *= F * L;
    p.spring_z *= F * L;
  }
  for (Case& c : s.cases) {
    c.uniform_y *= F / L;
    c.uniform_z *= F / L;
    for (Load& l : c.loads) {
      l.p *= F;
      l.hy *= F;
      l.hz *= F;
      l.mx *= F * L;
      l.my *= F * L;
      l.mz *= F * L;
      l.x *= L;
      l.y *= L;
      l.z *= L;
    }
  }
  return s;
}

// Looks the name up linearly in the parsed solutions. A miss records a non-fatal failure and
// returns an empty Solution, so the caller continues with zero-size data.
const Solution& RunResult::solution(const std::string& name) const {
  for (const Solution& s : solutions)
    if (s.name == name) return s;
  ADD_FAILURE() << "no solution \"" << name << "\" in the compact results";
  // Static, so the returned reference stays valid after the call.
  static const Solution none{};
  return none;
}

// Two loads: forces at (-36, 10, -5), whose moments about the origin add to the cap load, and
// three moments at the origin.
Case four_pile_load(const std::string& name) {
  Load offset;
  offset.p = 4.0e5;
  offset.hy = 3.0e4;
  offset.hz = -2.0e4;
  offset.x = -36.0;
  offset.y = 10.0;
  offset.z = -5.0;
  Load moments;
  moments.mz = 1.0e6;
  moments.my = 5.0e5;
  moments.mx = 2.0e5;
  return {name, {offset, moments}};
}

Model four_pile_group(bool mixed) {
  Model m;
  const double s = 60.0;
  // Heads at X = 0 with Y and Z at ±60 in the order (-,-), (+,-), (-,+), (+,+).
  m.piles = {Pile{0.0, -s, -s}, Pile{0.0, s, -s}, Pile{0.0, -s, s}, Pile{0.0, s, s}};
  if (mixed) {
    m.piles[0].axial_factor = 1.5;
    m.piles[1].connect_y = 1;  // pinned about local z, fixed about y
    m.piles[2].connect_y = m.piles[2].connect_z = 3;
    m.piles[2].spring_y = 5.0e8;  // about the pile's own 2 EI lambda = 6E8
    m.piles[2].spring_z = 2.0e9;
    m.piles[3].beta = 80.0;
    m.piles[3].alpha = 30.0;
  }
  m.cases = {four_pile_load("four piles")};
  return m;
}

Model planar_row(int increments) {
  Model m;
  m.planar = true;
  m.increments = increments;
  m.piles = {Pile{0.0, -60.0}, Pile{0.0, 0.0}, Pile{0.0, 60.0}};
  // This group counts as two identical piles in the planar analysis.
  m.piles[0].count = 2;
  m.piles[1].connect_y = 1;
  m.piles[2].connect_y = 3;
  m.piles[2].spring_y = 5.0e8;
  m.piles[2].beta = 80.0;  // SLOPE 10 degrees, the tip towards +Y
  Load offset;  // a vertical and a horizontal force above and beside the origin
  offset.p = 4.0e5;
  offset.hy = 3.0e4;
  offset.x = -36.0;
  offset.y = 10.0;
  Load moment;
  moment.mz = 1.0e6;
  m.cases = {{"three groups in a row", {offset, moment}}};
  return m;
}

// Skips to the banner line. Each level block then has an "  N:" line, a diagonal line and ndof
// labelled rows, so the loop steps by 2 + ndof and stops at the first line without "  N:". With no
// banner, nothing is read.
std::vector<Matrix> stiffness_matrices(const std::string& compact, int ndof) {
  // After the banner, per level its factor line, the line of the diagonal
  // and ndof rows i, K(i, 1..ndof).
  std::vector<Matrix> out;
  const auto lines = lines_of(compact);
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "     * PILE CAP STIFFNESS ESTIMATION *") ++i;
  for (++i; i < lines.size() && lines[i].find("  N:") != std::string::npos; i += 2 + ndof) {
    Matrix k(ndof, std::vector<double>(ndof, 0.0));
    for (int r = 0; r < ndof; ++r) {
      const auto v = numbers_of(lines.at(i + 2 + r));
      // Each row must hold its 1-based row label followed by ndof values. Otherwise the failure is
      // recorded and only the matrices already complete are returned.
      if (v.size() != static_cast<std::size_t>(ndof + 1) || v[0] != r + 1) {
        ADD_FAILURE() << "stiffness row " << r + 1 << ": " << lines.at(i + 2 + r);
        return out;
      }
      for (int c = 0; c < ndof; ++c) k[r][c] = v[c + 1];
    }
    out.push_back(k);
  }
  return out;
}

std::vector<Matrix> equivalent_stiffness_matrices(const std::string& file, int ndof) {
  std::vector<Matrix> out;
  const auto lines = lines_of(file);
  // Every banner occurrence starts one matrix: ndof unlabelled rows of ndof numbers directly after
  // it.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "     * EQV. STIFFNESS MATRIX AT ORIGIN *") continue;
    Matrix k(ndof, std::vector<double>(ndof, 0.0));
    for (int r = 0; r < ndof; ++r) {
      const auto v = numbers_of(lines.at(i + 1 + r));
      if (v.size() != static_cast<std::size_t>(ndof)) {
        ADD_FAILURE() << "equivalent stiffness row " << r + 1 << ": " << lines.at(i + 1 + r);
        return out;
      }
      k[r] = v;
    }
    out.push_back(k);
  }
  return out;
}

const Solution& RunResult::load_case(int number) const {
  char name[32];
  // The number is right-aligned in five columns, e.g. 1 gives "LOAD CASE :     1".
  std::snprintf(name, sizeof name, "LOAD CASE : %5d", number);
  return solution(name);
}

const RunResult& run_once(const std::string& tag, const std::function<Model()>& make) {
  // std::map keeps its elements in place, so the returned reference stays valid as other tags are
  // added. make runs only on the first call, so a later call with the same tag and a different
  // model gets the first run.
  static std::map<std::string, RunResult> runs;
  auto it = runs.find(tag);
  if (it == runs.end()) it = runs.emplace(tag, run_model(make(), tag)).first;
  return it->second;
}

RunResult run_model(const Model& m, const std::string& tag) { return run_input(input_text(m), tag); }

RunResult run_input(const std::string& input, const std::string& tag, test::TempDir::Where where,
                    UserSpringsFn springs) {
  // The engine's own solvers, and its user curves unless the test gives
  // springs, whatever a test before left.
  reset_solver_hooks();
  // Installed before the run and cleared right after it, so the springs apply to this run only.
  user_springs_seam = springs;
  test::RunFixture fx("e2e-" + tag, where);
  RunResult r;
  r.input = input;
  fx.write_input(r.input);
  fx.write_names();
  r.status = fx.run();
  user_springs_seam = nullptr;
  r.report = fx.read_line_file(test::LINE_REPORT);
  r.summary = fx.read_line_file(test::LINE_SUMMARY);
  r.compact = fx.read_line_file(test::LINE_SHORT_RESULTS);
  r.status_file = fx.read_line_file(test::LINE_STATUS);
  r.run_log = fx.read_line_file(test::LINE_RUN_LOG);
  r.stiffness_matrix = fx.read_line_file(test::LINE_STIFFNESS_MATRIX);
  // The solutions come from the compact results file alone; the other files are kept as raw text.
  r.solutions = test::results::compact_solutions(r.compact);
  return r;
}

}  // namespace orven::e2e
