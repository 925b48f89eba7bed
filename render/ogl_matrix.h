// 4x4 single-precision matrices of the renderer.
//
// Row-vector convention: a point p is transformed as p x M, the rows X, Y, Z
// and W of a matrix are its images of the axes and the origin (a translation
// sits in row W).  A product A x B therefore applies A first.  Matrices are
// uploaded to OpenGL as they are stored, row after row, without a transpose:
// OpenGL reads that memory as the column-major form of the same transform.
#pragma once

#include <array>

namespace render {

struct TVector4f {
  float X = 0, Y = 0, Z = 0, W = 0;
};

struct TMatrix4f {
  // V[row][column]; rows X, Y, Z, W.
  std::array<std::array<float, 4>, 4> V{};
  bool operator==(const TMatrix4f&) const = default;
  const float* data() const { return &V[0][0]; }
};

TMatrix4f IdentityMatrix();
// A x B (A applied first).
TMatrix4f MatrixMultiply(const TMatrix4f& a, const TMatrix4f& b);
TMatrix4f CreateTranslationMatrix(float x, float y, float z);
TMatrix4f CreateScaleMatrix(float x, float y, float z);
// Rotation about the axis (x, y, z) by angle radians, counter-clockwise
// seen from the axis' tip; a zero axis gives the identity.
TMatrix4f CreateRotationMatrix(float x, float y, float z, float angle);
// Perspective projection: vertical field of view in degrees.
TMatrix4f CreatePerspectiveMatrix(double fov, double aspect, double z_near, double z_far);
TMatrix4f CreateOrthoMatrix(float left, float right, float bottom, float top, float z_near, float z_far);
// The inverse; a singular matrix gives the identity.
TMatrix4f InvertMatrix(const TMatrix4f& m);
// v x M.
TVector4f VectorTransform(const TVector4f& v, const TMatrix4f& m);

}  // namespace render
