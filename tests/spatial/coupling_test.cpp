// Pile-to-cap coupling: the matrix utilities, the transforms, the head
// response of a group and its tangent, and a battered pile whose head
// stiffness is the vertical pile's rotated as the transforms say.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "spatial/coupling.h"
#include "spatial_fixture.h"

namespace orven {
namespace {

using test::ElasticPile;

double at(const double* m, int i, int j) { return m[(j - 1) * 6 + (i - 1)]; }

TEST(MatInvert, IdentityZeroRowPermutationAndNaN) {
  double a[36] = {};
  for (int i = 0; i < 6; ++i) a[i * 7] = 1.0;
  int status = -1;
  mat_invert(a, 6, 6, status);
  EXPECT_EQ(status, 0);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(at(a, i, j), i == j ? 1.0 : 0.0);

  double z[9] = {1, 0, 4, 0, 0, 5, 2, 0, 6};  // row 2 is zero
  mat_invert(z, 3, 3, status);
  EXPECT_EQ(status, 1);

  // A permutation is inverted exactly (its transpose).
  const int perm[4] = {2, 4, 1, 3};
  double p[16] = {};
  for (int c = 0; c < 4; ++c) p[c * 4 + (perm[c] - 1)] = 1.0;
  double pt[16];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) pt[j * 4 + i] = p[i * 4 + j];
  mat_invert(p, 4, 4, status);
  EXPECT_EQ(status, 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], pt[i]);

  // Every entry NaN: no pivot is found, and that is a singular matrix.
  double n[4];
  for (double& v : n) v = std::numeric_limits<double>::quiet_NaN();
  status = 0;
  mat_invert(n, 2, 2, status);
  EXPECT_EQ(status, 1);
}

TEST(MatInvert, InverseTimesMatrixIsIdentity) {
  double a[36], b[36], r[36];
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) a[j * 6 + i] = (i == j ? 10.0 : 0.0) + std::sin(1.0 + i * 7 + j * 3);
  for (int i = 0; i < 36; ++i) b[i] = a[i];
  int status = 0;
  mat_invert(b, 6, 6, status);
  ASSERT_EQ(status, 0);
  mat6_mul(r, a, b, 6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_NEAR(at(r, i, j), i == j ? 1.0 : 0.0, 1e-14);
}

TEST(MatInvert, LeadingDimensionAboveOrder) {
  // A 2 x 2 matrix stored with leading dimension 6.
  double a[12] = {};
  a[0] = 4.0;
  a[1] = 2.0;
  a[6] = 1.0;
  a[7] = 3.0;
  a[5] = 99.0;  // outside the matrix, untouched
  int status = 0;
  mat_invert(a, 2, 6, status);
  ASSERT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(a[0], 0.3);
  EXPECT_DOUBLE_EQ(a[1], -0.2);
  EXPECT_DOUBLE_EQ(a[6], -0.1);
  EXPECT_DOUBLE_EQ(a[7], 0.4);
  EXPECT_EQ(a[5], 99.0);
}

TEST(DispMeasures, NormsAndLargestMagnitudes) {
  const double v[6] = {3.0, -4.0, 0.0, -1.0, 2.0, 2.0};
  double t, r;
  disp_norms_3d(v, t, r);
  EXPECT_EQ(t, 5.0);
  EXPECT_EQ(r, 3.0);
  disp_maxabs_3d(v, t, r);
  EXPECT_EQ(t, 4.0);
  EXPECT_EQ(r, 2.0);
  const double w[6] = {1.0, std::nan(""), 0.0, 0.0, 0.0, 0.0};
  disp_maxabs_3d(w, t, r);
  EXPECT_TRUE(std::isnan(t));  // never passes a tolerance
}

TEST(PileTransform, VerticalPileAndRigidLink) {
  ElasticPile p;
  test::set_up_world(p, 1);
  test::place_head(1, 2.0, 3.0, 5.0);
  pile_transform_3d(1);
  const auto& m = pile_transform_mats_3d;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      EXPECT_NEAR(m.r(i, j), i == j ? 1.0 : 0.0, 1e-15);
      EXPECT_EQ(m.a_t(i, j), m.a(j, i));
      EXPECT_EQ(m.r_t(i, j), m.r(j, i));
    }
  // A cap rotation about Y moves the head by (Z theta, 0, -X theta).
  const double u[6] = {0, 0, 0, 0, 1.0e-3, 0};
  double head[6];
  mat6_mul(head, mat_data(pile_transform_mats_3d.a), u, 1);
  EXPECT_DOUBLE_EQ(head[0], 5.0e-3);
  EXPECT_EQ(head[1], 0.0);
  EXPECT_DOUBLE_EQ(head[2], -2.0e-3);
  EXPECT_EQ(head[4], 1.0e-3);
}

TEST(PileTransform, BatteredPileAxes) {
  ElasticPile p;
  test::set_up_world(p, 1);
  const double alpha = 0.3, beta = 1.2;
  pile_table(1).alpha = alpha;
  pile_table(1).beta = beta;
  pile_transform_3d(1);
  const auto& r = pile_transform_mats_3d.r;
  // Local axis 1 is the pile axis (sin b, cos a cos b, sin a cos b); the
  // rotation is orthonormal and the same for translations and rotations.
  const double sa = std::sin(alpha), ca = std::cos(alpha), sb = std::sin(beta), cb = std::cos(beta);
  const double q[3][3] = {{sb, ca * cb, sa * cb}, {-cb, ca * sb, sa * sb}, {0.0, -sa, ca}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_DOUBLE_EQ(r(i, j), q[i - 1][j - 1]) << i << "," << j;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      double dot = 0.0;
      for (int k = 1; k <= 3; ++k) dot += r(i, k) * r(j, k);
      EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-15);
      EXPECT_EQ(r(i + 3, j + 3), r(i, j));
      EXPECT_EQ(r(i, j + 3), 0.0);
    }
}

// Head response of group 1 at head displacement u.
void response(double f[6], const double u[6]) {
  int status = 0;
  pile_head_response(1, f, u, status);
  ASSERT_EQ(status, 0);
}

TEST(PileHeadResponse, GroupOfPilesAndPinnedTorque) {
  ElasticPile p;
  test::set_up_world(p, 1);
  head_fixity(1, 1) = head_fixity(1, 2) = 2;
  const double u[6] = {2.0e-3, 1.0e-2, -5.0e-3, 1.0e-4, 2.0e-4, -3.0e-4};
  double one[6], four[6];
  cap_disp.fill(7.0);
  response(one, u);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(cap_disp(i), 7.0);  // left as found
  // Axial force and torque from the linear curves, opposing the motion.
  EXPECT_DOUBLE_EQ(one[0], -p.axial_slope * u[0]);
  EXPECT_NEAR(one[3], -p.torsion_slope * u[3], 1e-9 * p.torsion_slope * 1e-4);
  pile_table(1).no_of_pile = 4.0;
  response(four, u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(four[i], 4.0 * one[i]) << i;

  // Either head code pinned: no torque, whatever the curve gives.
  pile_table(1).no_of_pile = 1.0;
  head_fixity(1, 2) = 1;
  double pinned[6];
  response(pinned, u);
  EXPECT_EQ(pinned[3], 0.0);
}

TEST(PileHeadResponse, LateralSignsFollowThePileAxes) {
  ElasticPile p;
  test::set_up_world(p, 1);
  // A head moved along +Y is pushed back along -Y; a fixed head held
  // against rotation carries a moment about Z of the sign of the restoring
  // couple, and the Y-Z coupling is the same for the Z direction.
  const double uy[6] = {0, 1.0e-2, 0, 0, 0, 0};
  const double uz[6] = {0, 0, 1.0e-2, 0, 0, 0};
  double fy[6], fz[6];
  response(fy, uy);
  response(fz, uz);
  EXPECT_LT(fy[1], 0.0);
  EXPECT_LT(fz[2], 0.0);
  EXPECT_NEAR(fy[1], fz[2], 1e-9 * std::fabs(fy[1]));
  // dMz/duY = -dMy/duZ for an axisymmetric pile.
  EXPECT_NEAR(fy[5], -fz[4], 1e-9 * std::fabs(fy[5]));
  EXPECT_NE(fy[5], 0.0);
}

TEST(PileHeadStiffness, SymmetricForALinearPile) {
  ElasticPile p;
  test::set_up_world(p, 1);
  p.increments = 100;
  test::set_up_world(p, 1);
  double k[36];
  const double u[6] = {};
  int status = 0;
  pile_head_stiffness(1, k, u, status);
  ASSERT_EQ(status, 0);
  for (int i = 1; i <= 6; ++i) EXPECT_LT(at(k, i, i), 0.0) << i;  // reactions oppose the motion
  EXPECT_NEAR(at(k, 1, 1), -p.axial_slope, 1e-6 * p.axial_slope);
  EXPECT_NEAR(at(k, 4, 4), -p.torsion_slope, 1e-6 * p.torsion_slope);
  // The lateral translation-rotation couplings agree within the
  // discretisation of the head.
  EXPECT_NEAR(at(k, 2, 6) / at(k, 6, 2), 1.0, 1e-2);
  EXPECT_NEAR(at(k, 3, 5) / at(k, 5, 3), 1.0, 1e-2);
}

TEST(PileHeadStiffness, TranslationStepOfTheUnitsSystem) {
  // An axial curve with a kink just above zero: the central difference at
  // zero spans the kink with the English step (1.0E-7) and not with the SI
  // step (2.54E-9).
  ElasticPile p;
  test::set_up_world(p, 1);
  HeadCurves& c = axial_curves;
  c.user_count(1) = 3;
  const double kink = 5.0e-8, k1 = 1.0e6, k2 = 3.0e6;
  c.user_movement(1, 1) = -1.0;
  c.user_load(1, 1) = -k1;
  c.user_movement(2, 1) = kink;
  c.user_load(2, 1) = k1 * kink;
  c.user_movement(3, 1) = 1.0;
  c.user_load(3, 1) = k1 * kink + k2 * (1.0 - kink);
  double k[36];
  const double u[6] = {};
  int status = 0;
  units_code = 1;
  pile_head_stiffness(1, k, u, status);
  EXPECT_NEAR(-at(k, 1, 1), (3.0 * k1 + k2) / 4.0, 1e-3 * k1);
  units_code = 2;
  pile_head_stiffness(1, k, u, status);
  EXPECT_NEAR(-at(k, 1, 1), k1, 1e-3 * k1);
}

TEST(PileHeadStiffness, BatteredPileIsTheVerticalPileRotated) {
  ElasticPile p;
  test::set_up_world(p, 2);
  // Group 1 vertical, group 2 battered; both with the same local response.
  pile_table(2).alpha = 0.7;
  pile_table(2).beta = 1.25;
  double kv[36], kb[36];
  const double u[6] = {};
  int status = 0;
  pile_head_stiffness(1, kv, u, status);
  pile_head_stiffness(2, kb, u, status);
  ASSERT_EQ(status, 0);
  // Local stiffness Kl = Rv Kv Rv^T; then Kb = Rb^T Kl Rb.
  double rv[36], rvt[36], rb[36], rbt[36], t1[36], kl[36], t2[36], expect[36];
  pile_transform_3d(1);
  for (int i = 0; i < 36; ++i) {
    rv[i] = mat_data(pile_transform_mats_3d.r)[i];
    rvt[i] = mat_data(pile_transform_mats_3d.r_t)[i];
  }
  pile_transform_3d(2);
  for (int i = 0; i < 36; ++i) {
    rb[i] = mat_data(pile_transform_mats_3d.r)[i];
    rbt[i] = mat_data(pile_transform_mats_3d.r_t)[i];
  }
  mat6_mul(t1, rv, kv, 6);
  mat6_mul(kl, t1, rvt, 6);
  mat6_mul(t2, rbt, kl, 6);
  mat6_mul(expect, t2, rb, 6);
  double scale = 0.0;
  for (double v : kv) scale = std::fmax(scale, std::fabs(v));
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      EXPECT_NEAR(at(kb, i, j), at(expect, i, j), 1e-7 * scale) << i << "," << j;
  // The battered pile is stiffest along its own axis: the axial stiffness
  // now appears in the horizontal directions.
  EXPECT_LT(at(kb, 2, 2), at(kv, 2, 2));
}

TEST(SumPileReactions, RigidLinkMovesForcesToTheOrigin) {
  ElasticPile p;
  test::set_up_world(p, 2);
  test::place_head(1, 1.5, 40.0, -30.0);
  test::place_head(2, 1.5, -40.0, 30.0);
  cap_disp(1) = 1.0e-3;
  cap_disp(5) = 2.0e-5;
  double reaction[6];
  int status = 0;
  sum_pile_reactions_3d(reaction, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(cap_disp(1), 1.0e-3);
  EXPECT_EQ(cap_disp(5), 2.0e-5);
  // By hand: head displacement u + theta x r of each group, forces back by
  // F and M + r x F.
  double expect[6] = {};
  for (int g = 1; g <= 2; ++g) {
    const PileGroup& pg = pile_table(g);
    const double u[6] = {cap_disp(1) + pg.cor_z * cap_disp(5), 0.0, -pg.cor_x * cap_disp(5), 0.0,
                         cap_disp(5), 0.0};
    double f[6];
    const double saved[6] = {cap_disp(1), 0, 0, 0, cap_disp(5), 0};
    pile_head_response(g, f, u, status);
    for (int i = 0; i < 3; ++i) expect[i] += f[i];
    const double x = pg.cor_x, y = pg.cor_y, z = pg.cor_z;
    expect[3] += f[3] + (y * f[2] - z * f[1]);
    expect[4] += f[4] + (z * f[0] - x * f[2]);
    expect[5] += f[5] + (x * f[1] - y * f[0]);
    for (int i = 0; i < 6; ++i) cap_disp.a[i] = saved[i];
  }
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(reaction[i], expect[i], 1e-9 * std::fabs(expect[i]) + 1e-9) << i;
}

}  // namespace
}  // namespace orven
