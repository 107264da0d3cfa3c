/*
 * Implements the rotation, matrix and smoothing arithmetic behind the small value types.
 * Quaternions are the working form of a rotation: angles, an axis or a view direction are turned
 * into one, and a shared helper expands it to a 3x3 matrix for reading angles back or building a
 * transform. That helper and the rotating of vectors expect unit length and do not check it.
 * Degrees are converted to radians only at the trigonometric calls.
 */
#include "engine/math.h"

#include <algorithm>
#include <numbers>
#include <stdexcept>

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
constexpr float kRadToDeg = 180 / std::numbers::pi_v<float>;

// Gives [0, 360): -90 becomes 270 and 360 becomes 0.
float Wrap360(float degrees) {
  return Repeat(degrees, 360.0f);
}

// The 3x3 rotation matrix of a unit quaternion.
void RotationMatrix(Quaternion q, float r[3][3]) {
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r[0][0] = 1 - 2 * (yy + zz), r[0][1] = 2 * (xy - wz), r[0][2] = 2 * (xz + wy);
  r[1][0] = 2 * (xy + wz), r[1][1] = 1 - 2 * (xx + zz), r[1][2] = 2 * (yz - wx);
  r[2][0] = 2 * (xz - wy), r[2][1] = 2 * (yz + wx), r[2][2] = 1 - 2 * (xx + yy);
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt) {
  // Critically damped spring, integrated with a Padé approximation of exp(-omega*dt).
  smooth_time = std::max(0.0001f, smooth_time);
  float omega = 2 / smooth_time;
  float x = omega * dt;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  // From rest at 0 towards 10 with smooth_time 1 and dt 0.5, omega is 2, x is 1 and decay about
  // 0.368. change and temp are both -10, so the new velocity is about 7.37 and the output about
  // 2.63.
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never pass the target.
  if ((target - current > 0) == (output > target)) {
    output = target;
    // A velocity left over here would carry the next call past the target.
    velocity = 0;
  }
  return output;
}

// ---------------------------------------------------------------- quaternions

Quaternion Quaternion::Euler(Vector3 degrees) {
  auto about = [](Vector3 axis, float deg) { return AngleAxis(deg, axis); };
  // The rightmost factor acts first. EulerAngles takes the matrix apart assuming this same order,
  // so the two must change together.
  return about({0, 1, 0}, degrees.y) * about({1, 0, 0}, degrees.x) * about({0, 0, 1}, degrees.z);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  float length = Length(axis);
  if (length == 0 || !std::isfinite(length) || !std::isfinite(degrees))
    throw std::invalid_argument("a rotation needs a finite angle and a non-zero axis");
  float half = degrees * kDegToRad / 2;
  // Dividing by the length here lets the axis have any length. For 90 degrees about (0, 2, 0), s
  // is about 0.354, which gives y and w of about 0.707 each.
  float s = std::sin(half) / length;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const float length = Length(forward);
  if (length == 0 || !std::isfinite(length)) return Identity();
  const Vector3 f = forward * (1 / length);
  Vector3 right = Cross(up, f);
  // A zero cross product means up is zero or lies along forward. The substitute is the y axis
  // unless forward itself is nearly vertical, when the x axis is used, so the second cross product
  // cannot vanish too.
  if (Length(right) < 1e-6f)
    right = Cross(std::fabs(f.y) < 0.99f ? Vector3{0, 1, 0} : Vector3{1, 0, 0}, f);
  right = right * (1 / Length(right));
  const Vector3 u = Cross(f, right);
  // The rotation's matrix has the new axes as columns: right, up, forward.
  const float m[3][3] = {{right.x, u.x, f.x}, {right.y, u.y, f.y}, {right.z, u.z, f.z}};
  const float trace = m[0][0] + m[1][1] + m[2][2];
  Quaternion q;
  // Each branch first finds one component from the diagonal and divides by it to get the others,
  // so it must pick one that is well away from zero. Looking along -z gives the diagonal -1, 1,
  // -1: the trace is -1 and w is 0, so the y branch runs with s = 4 and yields y = 1.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1) * 2;
    q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, s / 4};
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    const float s = std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]) * 2;
    q = {s / 4, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
  } else if (m[1][1] > m[2][2]) {
    const float s = std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]) * 2;
    q = {(m[0][1] + m[1][0]) / s, s / 4, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
  } else {
    const float s = std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]) * 2;
    q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, s / 4, (m[1][0] - m[0][1]) / s};
  }
  // Removes the rounding error gathered above.
  return q.Normalized();
}

Vector3 Quaternion::EulerAngles() const {
  // R = Ry * Rx * Rz, so R[1][2] = -sin(x), R[0][2] / R[2][2] give y and
  // R[1][0] / R[1][1] give z while cos(x) is not zero.
  float r[3][3];
  RotationMatrix(*this, r);
  // Rounding can push the sine slightly beyond 1, where asin would return NaN.
  float sx = Clamp(-r[1][2], -1, 1);
  float ax = std::asin(sx);
  float ay, az;
  if (std::abs(sx) < 0.9999f) {
    ay = std::atan2(r[0][2], r[2][2]);
    az = std::atan2(r[1][0], r[1][1]);
  } else {  // gimbal lock: only y + z or y - z is defined; put it all into y
    // With z taken as 0 the first matrix column is (cos y, 0, -sin y), which still holds when
    // cos(x) vanishes. The result is the same rotation, though not always the angles it was made
    // from.
    ay = std::atan2(-r[2][0], r[0][0]);
    az = 0;
  }
  return {Wrap360(ax * kRadToDeg), Wrap360(ay * kRadToDeg), Wrap360(az * kRadToDeg)};
}

Quaternion Quaternion::Normalized() const {
  float n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n == 0 || !std::isfinite(n))
    throw std::invalid_argument("a rotation must be a finite, non-zero quaternion");
  return {x / n, y / n, z / n, w / n};
}

// The order of the operands matters, since rotations do not commute in general.
Quaternion operator*(Quaternion a, Quaternion b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
  // v + 2w(u x v) + 2 u x (u x v), with u the vector part.
  Vector3 u{q.x, q.y, q.z};
  Vector3 t = Cross(u, v) * 2;
  return v + t * q.w + Cross(u, t);
}

// ---------------------------------------------------------------- matrices

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  float r[3][3];
  RotationMatrix(rotation, r);
  Matrix4x4 out;
  for (int row = 0; row < 3; ++row) {
    // Scaling whole columns applies the scale along the object's own axes before it is rotated.
    // Multiplying rows instead would stretch the rotated result.
    for (int col = 0; col < 3; ++col) out.m[row][col] = r[row][col] * scale[col];
    out.m[row][3] = position[row];
  }
  return out;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector3 out;
  for (int row = 0; row < 3; ++row)
    out[row] = m[row][0] * p.x + m[row][1] * p.y + m[row][2] * p.z + m[row][3];
  return out;
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  Vector3 out;
  for (int row = 0; row < 3; ++row) out[row] = m[row][0] * v.x + m[row][1] * v.y + m[row][2] * v.z;
  return out;
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Affine: invert the 3x3 part A by cofactors; the translation becomes -A^-1 t.
  const auto& a = m;
  // The product of two floats is exact in double, so nearly equal products lose less when
  // subtracted.
  double c00 = double(a[1][1]) * a[2][2] - double(a[1][2]) * a[2][1];
  double c01 = double(a[1][2]) * a[2][0] - double(a[1][0]) * a[2][2];
  double c02 = double(a[1][0]) * a[2][1] - double(a[1][1]) * a[2][0];
  double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
  Matrix4x4 out;
  if (det == 0 || !std::isfinite(det)) {
    // out starts as the identity, so the bottom row's 1 has to be cleared as well.
    for (auto& row : out.m) std::fill(std::begin(row), std::end(row), 0.0f);
    return out;
  }
  double inv[3][3] = {
      {c00, double(a[0][2]) * a[2][1] - double(a[0][1]) * a[2][2],
       double(a[0][1]) * a[1][2] - double(a[0][2]) * a[1][1]},
      {c01, double(a[0][0]) * a[2][2] - double(a[0][2]) * a[2][0],
       double(a[0][2]) * a[1][0] - double(a[0][0]) * a[1][2]},
      {c02, double(a[0][1]) * a[2][0] - double(a[0][0]) * a[2][1],
       double(a[0][0]) * a[1][1] - double(a[0][1]) * a[1][0]},
  };
  for (int row = 0; row < 3; ++row) {
    double t = 0;
    for (int col = 0; col < 3; ++col) {
      double v = inv[row][col] / det;
      out.m[row][col] = static_cast<float>(v);
      // Builds the new translation from the unrounded inverse. For a scale of 2 and an x
      // translation of 6, v is 0.5 and t ends at -3, so 6 maps back to 0.
      t -= v * a[col][3];
    }
    out.m[row][3] = static_cast<float>(t);
  }
  return out;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  // A separate result is needed because every entry reads a full row of a and column of b. Applied
  // to a point, the product acts as b first, then a.
  Matrix4x4 out;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[row][k] * b.m[k][col];
      out.m[row][col] = sum;
    }
  return out;
}

}  // namespace engine
