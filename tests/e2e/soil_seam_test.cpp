// A thin layer of user p-y curves (a seam) in soft clay, end to end in a
// spatial run: a pile of 60 increments of 10 in from X = 0, the seam's
// springs from input set 1, the clay's from the soft-clay criterion with the
// equivalent depth of the clay below the seam from the layers above. A seam
// that holds no node of the pile has nothing to act on, so its curves must
// change no result at all, bit for bit; one that holds a node still does.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

Model pile_with_seam(double top, double bottom, double seam_modulus) {
  Model m;
  m.increments = 60;
  m.length = 600.0;
  // The clay below is the stronger, so its equivalent depth lies within the
  // reach of the wedge resistance, where the sum of the layers above shows.
  m.layers = {{1, 0.0, top}, {5, top, bottom}, {1, bottom, 1200.0, 100.0, 200.0}};
  m.group_py_curve = -1;
  m.py_curves = {{0.0, seam_modulus}, {1200.0, seam_modulus}};
  m.piles = {Pile{}};
  Load force;  // at the head
  force.hy = 1.0e4;
  m.cases = {{"head force", {force}}};
  return m;
}

// Every record a result reaches: the report from its results on (the echo
// before shows the curves), the summary, the compact results, the status
// file and the run log, without their time stamps.
std::string results_of(const RunResult& r) {
  const std::string marker = "*****     COMPUTATION RESULTS     *****";
  const std::size_t at = r.report.find(marker);
  EXPECT_NE(at, std::string::npos);
  std::string out;
  for (const std::string* text : {&r.summary, &r.compact, &r.status_file, &r.run_log}) {
    for (const std::string& line : lines_of(*text))
      if (line.find("Date:") == std::string::npos) out += line + '\n';
    out += "----\n";
  }
  return out + r.report.substr(at == std::string::npos ? 0 : at);
}

TEST(E2eSoilSeam, ASeamWithoutNodesChangesNothingAndOneWithANodeDoes) {
  // Each run with a seam that holds no node follows one whose seam, with the
  // same curves, held a node: what that run left of its seam's evaluation
  // must not reach the next.
  const double moduli[2] = {1.0e6, 1.0};
  RunResult with_node[2], without_node[2];
  for (int i = 0; i < 2; ++i) {
    const std::string tag = i == 0 ? "stiff" : "soft";
    with_node[i] = run_model(pile_with_seam(245.0, 255.0, moduli[i]), "seam-node-" + tag);
    without_node[i] = run_model(pile_with_seam(241.0, 243.0, moduli[i]), "seam-" + tag);
  }
  for (const RunResult* r : {&with_node[0], &with_node[1], &without_node[0], &without_node[1]}) {
    ASSERT_EQ(r->status, 0) << r->run_log;
    ASSERT_EQ(r->solutions.size(), 1u) << r->status_file;
  }
  EXPECT_NE(without_node[0].input, without_node[1].input);
  // Between the nodes at 240 and 250.
  EXPECT_EQ(results_of(without_node[0]), results_of(without_node[1]));
  // Round the node at 250.
  EXPECT_NE(results_of(with_node[0]), results_of(with_node[1]));
}

// The tip alone below the top of the deepest layer it reaches (nodes every
// 10 in to 250, the layer from 245): the layer above ends at the node at 240,
// so only the deeper layer can give the tip its spring, and its curves must
// show in the results.
TEST(E2eSoilSeam, TheTipAloneInALayerTakesItsSpringFromThatLayer) {
  RunResult runs[2];
  const double moduli[2] = {1.0e6, 1.0};
  for (int i = 0; i < 2; ++i) {
    Model m = pile_with_seam(245.0, 1200.0, moduli[i]);
    m.increments = 25;
    m.length = 250.0;
    m.layers.pop_back();
    runs[i] = run_model(m, i == 0 ? "tip-stiff" : "tip-soft");
    ASSERT_EQ(runs[i].status, 0) << runs[i].run_log;
    ASSERT_EQ(runs[i].solutions.size(), 1u) << runs[i].status_file;
  }
  EXPECT_NE(results_of(runs[0]), results_of(runs[1]));
}

}  // namespace
}  // namespace orven::e2e
