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
  float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w; }
  float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w; }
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
inline Vector4 operator+(Vector4 a, Vector4 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Vector4 operator-(Vector4 a, Vector4 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Vector4 operator-(Vector4 a) {
  return {-a.x, -a.y, -a.z, -a.w};
}
inline Vector4 operator*(Vector4 a, float s) {
  return {a.x * s, a.y * s, a.z * s, a.w * s};
}
inline Vector4 operator*(float s, Vector4 a) {
  return a * s;
}
inline Vector4 operator/(Vector4 a, float s) {
  return {a.x / s, a.y / s, a.z / s, a.w / s};
}
inline Vector4 Scale(Vector4 a, Vector4 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
inline float Dot(Vector4 a, Vector4 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// ---------------------------------------------------------------- any vector
//
// One definition for the 2, 3 and 4 component vectors. The defaults of V
// serve callers that pass a braced list ({x, y}), which deduces nothing.

template <class V>
concept FloatVector =
    std::same_as<V, Vector2> || std::same_as<V, Vector3> || std::same_as<V, Vector4>;

template <FloatVector V>
inline constexpr int kComponents = sizeof(V) / sizeof(float);

template <FloatVector V = Vector2>
float SquaredLength(V v) {
  return Dot(v, v);
}
template <FloatVector V = Vector3>
float Length(V v) {
  return std::sqrt(Dot(v, v));
}
// The zero vector stays zero.
template <FloatVector V = Vector3>
V Normalized(V v) {
  const float length = Length(v);
  return length > 0 ? v * (1.0f / length) : V{};
}
template <FloatVector V>
float Distance(V a, V b) {
  return Length(a - b);
}
// Unclamped: t outside 0..1 extrapolates.
template <FloatVector V = Vector2>
V Lerp(V a, V b, float t) {
  return a + (b - a) * t;
}
// current moved towards target by at most max_delta (a negative one moves
// away), landing on target rather than passing it.
template <FloatVector V>
V MoveTowards(V current, V target, float max_delta) {
  const V to = target - current;
  const float distance = Length(to);
  if (distance <= max_delta || distance == 0) return target;
  return current + to * (max_delta / distance);
}
// v, shortened to max_length when it is longer.
template <FloatVector V>
V ClampMagnitude(V v, float max_length) {
  const float squared = SquaredLength(v);
  if (squared <= max_length * max_length) return v;
  return v * (max_length / std::sqrt(squared));
}
// Component by component.
template <FloatVector V>
V ComponentMin(V a, V b) {
  for (int i = 0; i < kComponents<V>; ++i) a[i] = b[i] < a[i] ? b[i] : a[i];
  return a;
}
template <FloatVector V>
V ComponentMax(V a, V b) {
  for (int i = 0; i < kComponents<V>; ++i) a[i] = b[i] > a[i] ? b[i] : a[i];
  return a;
}
// The angle between two directions in degrees, 0..180; 0 when either is
// (nearly) zero.
template <FloatVector V>
float Angle(V from, V to) {
  const float lengths = std::sqrt(SquaredLength(from) * SquaredLength(to));
  if (lengths < 1e-15f) return 0;
  const float cosine = Dot(from, to) / lengths;
  return std::acos(cosine < -1 ? -1 : cosine > 1 ? 1 : cosine) * 57.29577951308232f;
}
// v projected onto the line along `onto`; zero when `onto` is zero.
template <FloatVector V>
V Project(V v, V onto) {
  const float squared = SquaredLength(onto);
  return squared > 0 ? onto * (Dot(v, onto) / squared) : V{};
}
// direction mirrored at the plane with this (unit) normal.
template <FloatVector V>
V Reflect(V direction, V normal) {
  return direction - normal * (2 * Dot(direction, normal));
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
inline Color operator+(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline Color operator-(Color a, Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Color operator*(Color c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a * s};
}
inline Color operator*(float s, Color c) {
  return c * s;
}
inline Color operator/(Color c, float s) {
  return {c.r / s, c.g / s, c.b / s, c.a / s};
}
// Unclamped, every channel alpha included.
inline Color Lerp(Color a, Color b, float t) {
  return a + (b - a) * t;
}
// Channels clamped to 0..1 and rounded to the nearest of 0..255.
inline Color32 ToColor32(Color c) {
  auto channel = [](float v) {
    v = !(v > 0) ? 0 : v > 1 ? 1 : v;  // NaN as 0
    return static_cast<uint8_t>(v * 255 + 0.5f);
  };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}
inline Color ToColor(Color32 c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}
// Unclamped, rounded; a result outside 0..255 is clamped.
inline Color32 Lerp(Color32 a, Color32 b, float t) {
  auto channel = [t](uint8_t from, uint8_t to) {
    const float v = std::round(from + (to - from) * t);
    return static_cast<uint8_t>(!(v > 0) ? 0 : v > 255 ? 255 : v);  // NaN as 0
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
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
  // The rotation that turns +z to `forward` and +y as near to `up` as it can;
  // the identity for a zero forward. An up along forward picks another up.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});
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
