/*
 * Builds and combines the renderer's transforms as plain values: each function returns a new
 * matrix or vector and keeps no state, so results chain freely. The translation, scale, rotation
 * and orthographic builders start from the identity and overwrite the cells they need, while the
 * perspective builder starts from zeros. A zero rotation axis and a singular matrix to invert both
 * yield the identity rather than an error.
 */
#include "render/ogl_matrix.h"

#include <cmath>

namespace render {

TMatrix4f IdentityMatrix() {
  // V is zero-initialised, so only the diagonal needs writing.
  TMatrix4f m;
  for (int i = 0; i < 4; ++i) m.V[i][i] = 1;
  return m;
}

TMatrix4f MatrixMultiply(const TMatrix4f& a, const TMatrix4f& b) {
  TMatrix4f r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.V[i][k] * b.V[k][j];
      r.V[i][j] = s;
    }
  return r;
}

TMatrix4f CreateTranslationMatrix(float x, float y, float z) {
  TMatrix4f m = IdentityMatrix();
  m.V[3][0] = x;
  m.V[3][1] = y;
  m.V[3][2] = z;
  return m;
}

TMatrix4f CreateScaleMatrix(float x, float y, float z) {
  TMatrix4f m = IdentityMatrix();
  m.V[0][0] = x;
  m.V[1][1] = y;
  m.V[2][2] = z;
  return m;
}

TMatrix4f CreateRotationMatrix(float x, float y, float z, float angle) {
  const float len = std::sqrt(x * x + y * y + z * z);
  if (len == 0) return IdentityMatrix();
  x /= len;
  y /= len;
  z /= len;
  // A quarter turn about z gives c = 0 and s = 1, so row X becomes (0, 1, 0): the x axis lands on
  // y.
  const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  TMatrix4f m = IdentityMatrix();
  // Row-vector form of the axis-angle rotation (the transpose of the
  // column-vector matrix).
  m.V[0][0] = t * x * x + c;
  m.V[0][1] = t * x * y + s * z;
  m.V[0][2] = t * x * z - s * y;
  m.V[1][0] = t * x * y - s * z;
  m.V[1][1] = t * y * y + c;
  m.V[1][2] = t * y * z + s * x;
  m.V[2][0] = t * x * z + s * y;
  m.V[2][1] = t * y * z - s * x;
  m.V[2][2] = t * z * z + c;
  return m;
}

TMatrix4f CreatePerspectiveMatrix(double fov, double aspect, double z_near, double z_far) {
  // Halves the angle and converts it to radians in one step: 90 degrees gives tan(45 degrees) = 1,
  // so f = 1.
  const double f = 1.0 / std::tan(fov * 3.14159265358979323846 / 360.0);
  TMatrix4f m;
  m.V[0][0] = static_cast<float>(f / aspect);
  m.V[1][1] = static_cast<float>(f);
  m.V[2][2] = static_cast<float>((z_far + z_near) / (z_near - z_far));
  // Copies -z into w for the perspective divide; V[3][3] has to stay 0, hence no identity start. A
  // point at z = -z_near gets w = z_near and a depth of -1 after the divide.
  m.V[2][3] = -1;
  m.V[3][2] = static_cast<float>(2 * z_far * z_near / (z_near - z_far));
  return m;
}

TMatrix4f CreateOrthoMatrix(float left, float right, float bottom, float top, float z_near, float z_far) {
  TMatrix4f m = IdentityMatrix();
  m.V[0][0] = 2 / (right - left);
  m.V[1][1] = 2 / (top - bottom);
  m.V[2][2] = -2 / (z_far - z_near);
  // With left 0 and right 800, x = 0 maps to -1 and x = 800 to 800 * 2 / 800 - 1 = 1.
  m.V[3][0] = -(right + left) / (right - left);
  m.V[3][1] = -(top + bottom) / (top - bottom);
  m.V[3][2] = -(z_far + z_near) / (z_far - z_near);
  return m;
}

TMatrix4f InvertMatrix(const TMatrix4f& m) {
  // Gauss-Jordan elimination with partial pivoting, in double.
  double a[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = m.V[i][j];
      // The right half starts as the identity; the row steps that reduce the left half to the
      // identity turn it into the inverse.
      a[i][j + 4] = i == j ? 1 : 0;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (std::fabs(a[pivot][col]) < 1e-30) return IdentityMatrix();
    if (pivot != col)
      for (int j = 0; j < 8; ++j) std::swap(a[pivot][j], a[col][j]);
    const double d = a[col][col];
    for (int j = 0; j < 8; ++j) a[col][j] /= d;
    // Clears the column above the pivot as well as below, so no back-substitution is needed.
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      const double f = a[r][col];
      for (int j = 0; j < 8; ++j) a[r][j] -= f * a[col][j];
    }
  }
  TMatrix4f r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.V[i][j] = static_cast<float>(a[i][j + 4]);
  return r;
}

TVector4f VectorTransform(const TVector4f& v, const TMatrix4f& m) {
  const float in[4] = {v.X, v.Y, v.Z, v.W};
  float out[4];
  for (int j = 0; j < 4; ++j) out[j] = in[0] * m.V[0][j] + in[1] * m.V[1][j] + in[2] * m.V[2][j] + in[3] * m.V[3][j];
  return {out[0], out[1], out[2], out[3]};
}

}  // namespace render
