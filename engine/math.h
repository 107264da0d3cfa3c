#pragma once
// Small value records that cross to Lua by copy, and the arithmetic on them.
// Space is right-handed in x and y as the UI sees it: x grows to the right,
// y upwards, z into the screen. Angles are in degrees.

#include <cmath>
#include <concepts>
#include <cstdint>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  friend bool operator==(const Vector2&, const Vector2&) = default;
  // Component by axis: 0 is x, 1 is y.
  float& operator[](int axis) { return axis == 0 ? x : y; }
  float operator[](int axis) const { return axis == 0 ? x : y; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vector3&, const Vector3&) = default;
  float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
  float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  friend bool operator==(const Vector4&, const Vector4&) = default;
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// One pixel as stored in a texture.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Color32&, const Color32&) = default;
};

// x, y is the corner with the smallest coordinates (bottom-left).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;

  static Rect MinMax(float x_min, float y_min, float x_max, float y_max) {
    return {x_min, y_min, x_max - x_min, y_max - y_min};
  }
  float XMin() const { return x; }
  float YMin() const { return y; }
  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  // Edges count as inside.
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax(); }
  // Strict: rectangles that only touch along an edge do not overlap.
  bool Overlaps(const Rect& o) const {
    return o.XMax() > x && o.x < XMax() && o.YMax() > y && o.y < YMax();
  }
};

// ---------------------------------------------------------------- vector arithmetic

inline Vector2 operator+(Vector2 a, Vector2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(Vector2 a, Vector2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vector2 operator-(Vector2 a) {
  return {-a.x, -a.y};
}
inline Vector2 operator*(Vector2 a, float s) {
  return {a.x * s, a.y * s};
}
inline Vector2 operator*(float s, Vector2 a) {
  return a * s;
}
inline Vector2 operator/(Vector2 a, float s) {
  return {a.x / s, a.y / s};
}
inline Vector2& operator+=(Vector2& a, Vector2 b) {
  return a = a + b;
}
inline Vector2& operator-=(Vector2& a, Vector2 b) {
  return a = a - b;
}
inline float Dot(Vector2 a, Vector2 b) {
  return a.x * b.x + a.y * b.y;
}
inline float SquaredLength(Vector2 v) {
  return Dot(v, v);
}
// Component-wise product.
inline Vector2 Scale(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}

inline Vector3 operator+(Vector3 a, Vector3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(Vector3 a, Vector3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator-(Vector3 a) {
  return {-a.x, -a.y, -a.z};
}
inline Vector3 operator*(Vector3 a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline Vector3 operator*(float s, Vector3 a) {
  return a * s;
}
inline Vector3 operator/(Vector3 a, float s) {
  return {a.x / s, a.y / s, a.z / s};
}
inline Vector3& operator+=(Vector3& a, Vector3 b) {
  return a = a + b;
}
inline Vector3& operator-=(Vector3& a, Vector3 b) {
  return a = a - b;
}
inline Vector3 Scale(Vector3 a, Vector3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Dot(Vector3 a, Vector3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vector3 a) {
  return std::sqrt(Dot(a, a));
}
// The zero vector stays zero.
inline Vector3 Normalized(Vector3 v) {
  const float length = Length(v);
  return length > 0 ? v * (1.0f / length) : Vector3{};
}
inline Vector3 ToVector3(Vector2 v, float z = 0) {
  return {v.x, v.y, z};
}
inline Vector2 ToVector2(Vector3 v) {
  return {v.x, v.y};
}

inline Color operator*(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// ---------------------------------------------------------------- scalars

// value wrapped into [0, length) for a length above 0: times of looping
// animations and curves, angles. The remainder is exact; only the shift of a
// negative one into range rounds.
template <std::floating_point T>
T Repeat(T value, T length) {
  T r = std::remainder(value, length);  // in [-length / 2, length / 2]
  if (r < 0) r += length;
  return r >= length ? T(0) : r;
}
inline float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : v > hi ? hi : v;
}
inline float Clamp01(float v) {
  return Clamp(v, 0, 1);
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) {
  return a + (b - a) * t;
}
// Where v lies between a and b, 0..1; 0 when a equals b.
inline float InverseLerp(float a, float b, float v) {
  return a == b ? 0 : Clamp01((v - a) / (b - a));
}
inline bool IsFinite(Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool IsFinite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Moves current towards target like a critically damped spring that takes about
// smooth_time seconds, never overshooting; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt);

// ---------------------------------------------------------------- rotation

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  friend bool operator==(const Quaternion&, const Quaternion&) = default;

  static Quaternion Identity() { return {}; }
  // Rotation by z first, then x, then y (each about the fixed axes), in degrees.
  static Quaternion Euler(Vector3 degrees);
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // The Euler angles (z, then x, then y) of this rotation, each in [0, 360).
  Vector3 EulerAngles() const;
  Quaternion Inverse() const { return {-x, -y, -z, w}; }  // of a unit quaternion
  // Unit length; throws std::invalid_argument for a zero or non-finite one.
  Quaternion Normalized() const;
};

Quaternion operator*(Quaternion a, Quaternion b);  // b first, then a
Vector3 operator*(Quaternion q, Vector3 v);        // rotates v

// ---------------------------------------------------------------- matrices

// Row-major 4x4 affine transform acting on column vectors: p' = M * p.
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;

  static Matrix4x4 Identity() { return {}; }
  // Scale first, then rotation, then translation.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  Vector3 MultiplyPoint(Vector3 p) const;   // affine: the bottom row is ignored
  Vector3 MultiplyVector(Vector3 v) const;  // without translation
  // Inverse of the affine part; a singular matrix (a zero scale) inverts to
  // all zeros, so points it cannot map land on the origin instead of NaN.
  Matrix4x4 Inverse() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace engine
