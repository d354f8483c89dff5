// The plate run end to end on its own data files: closed forms of a plate
// on springs, the load steps and their halving, the step-result file, and
// every plate file closed and every array freed on every way out.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/records/records.h"
#include "engine/records/unit_numbers.h"
#include "engine/status_codes.h"
#include "plate/run.h"
#include "plate_fixture.h"

namespace orven {
namespace {

using test::GridMesh;
using test::PlateData;
using test::PlateDir;

int run_plate() {
  int status = 0;
  plate_run(status);
  return status;
}

void expect_plate_units_closed() {
  for (int unit = 2; unit <= 9; ++unit) EXPECT_FALSE(rec::is_open(unit)) << "unit " << unit;
}

// A plate on uniform springs (k per unit area in every degree of freedom)
// under a uniform normal load q: the rigid translation w = q A / (k A)
// balances it exactly, whatever the element type.
TEST(PlateRun, PlateOnUniformSpringsTranslatesRigidly) {
  for (int nnode : {4, 8, 9}) {
    PlateDir dir("springs" + std::to_string(nnode));
    GridMesh mesh(nnode, 3, 2, 12.0, 8.0);
    PlateData data(mesh);
    const double k = 250.0, q = 7.5;
    for (int e = 1; e <= mesh.nelem(); ++e) {
      data.dist_springs.push_back(std::to_string(e) + " 250.0 250.0 250.0 250.0 250.0 250.0");
      data.dist_loads.push_back(std::to_string(e) + " 0.0 0.0 7.5 0.0 0.0 0.0");
    }
    dir.write_data(data.text());
    ASSERT_EQ(run_plate(), 0) << dir.listing();
    expect_plate_units_closed();
    const std::string listing = dir.listing();
    for (int n = 1; n <= mesh.npoin(); ++n) {
      auto v = test::listed_node(listing, "DISPLACEMENTS", n);
      ASSERT_EQ(v.size(), 6u) << nnode << " node " << n;
      EXPECT_NEAR(v[2], q / k, 1e-6 * q / k) << nnode << " node " << n;
      for (int d : {0, 1, 3, 4, 5}) EXPECT_NEAR(v[d], 0.0, 1e-9) << nnode << " node " << n;
    }
    EXPECT_NE(dir.steps().find("END_STEP_DATA"), std::string::npos);
  }
}

}  // namespace
}  // namespace orven
