#pragma once
// Pile-to-cap coupling of the spatial solution: the transformations of a
// pile group and the small matrix utilities that several routine families
// share. Matrices are column-major with the leading dimension stated.

namespace orven {

// Fills pile_transform_mats_3d (rigid link A from the origin to the head of
// group pile, rotation R to the pile-local axes, and their transposes).
void pile_transform_3d(int pile);

// r(6 x n) := p(6 x 6) q(6 x n), all with leading dimension 6; r is cleared
// first and must not share storage with p or q.
void mat6_mul(double* r, const double* p, const double* q, int n);

// Inverts the n x n matrix a (leading dimension lda) in place by Gauss-Jordan
// elimination with full pivoting; status 1 when it is singular (the matrix is
// then left partly reduced), else 0. n must not exceed 50.
void mat_invert(double* a, int n, int lda, int& status);

}  // namespace orven
