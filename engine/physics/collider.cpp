/*
 * Computes where a ray first enters a box or a sphere, as a distance and an outward normal. Each
 * shape is placed by adding its local centre to the owner's world position, then solved directly:
 * the box by clipping the ray against three pairs of planes, the sphere by a quadratic. Both rely
 * on the caller passing a unit direction.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/math.h"
#include "engine/physics/world_position.h"
#include "engine/scene_object.h"

namespace engine {
namespace {

float Axis(const Vector3& v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

Vector3 AxisNormal(int axis, float sign) {
  Vector3 n;
  (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = sign;
  return n;
}

}  // namespace

std::optional<RayEntry> BoxCollider::Entry(const Ray& ray) const {
  const Vector3 centre = WorldPositionOf(Owner()) + center;
  float near = -std::numeric_limits<float>::infinity();
  float far = std::numeric_limits<float>::infinity();
  int near_axis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    const float half = std::fabs(Axis(size, axis)) * 0.5f;
    const float low = Axis(centre, axis) - half;
    const float high = Axis(centre, axis) + half;
    const float o = Axis(ray.origin, axis);
    const float d = Axis(ray.direction, axis);
    // A ray parallel to this pair of planes never crosses them, so the axis either rules the box
    // out or sets no limit. Dividing by zero here could yield NaN.
    if (d == 0) {
      if (o < low || o > high) return std::nullopt;
      continue;
    }
    float t_low = (low - o) / d;
    float t_high = (high - o) / d;
    if (t_low > t_high) std::swap(t_low, t_high);
    // The ray is inside the box only once it has passed the last of its entry planes, so the
    // largest entry wins and its axis gives the face. From x = -5 along +x, a unit cube at the
    // origin gives 4.5 and 5.5, hence distance 4.5 and normal -x.
    if (t_low > near) {
      near = t_low;
      near_axis = axis;
    }
    far = std::min(far, t_high);
    if (near > far) return std::nullopt;
  }
  // A negative entry means the origin is inside (or the box lies behind).
  if (near_axis < 0 || near < 0 || far < 0) return std::nullopt;
  const float sign = Axis(ray.direction, near_axis) > 0 ? -1.f : 1.f;
  return RayEntry{near, AxisNormal(near_axis, sign)};
}

std::optional<RayEntry> SphereCollider::Entry(const Ray& ray) const {
  const Vector3 centre = WorldPositionOf(Owner()) + center;
  const float r = std::fabs(radius);
  const Vector3 to_origin = ray.origin - centre;
  const float b = Dot(to_origin, ray.direction);
  const float c = Dot(to_origin, to_origin) - r * r;
  // The unit direction makes the leading coefficient 1. From 5 units away, aimed at the centre of
  // a sphere of radius 1, b = -5 and c = 24, so the discriminant is 1 and the entry is at 4.
  const float discriminant = b * b - c;
  if (discriminant < 0) return std::nullopt;
  // The nearer root; negative when the origin is inside or the sphere behind.
  const float t = -b - std::sqrt(discriminant);
  if (t < 0) return std::nullopt;
  const Vector3 point = ray.origin + ray.direction * t;
  Vector3 normal = Normalized(point - centre);
  if (normal == Vector3{}) normal = ray.direction * -1.f;  // a sphere of radius 0
  return RayEntry{t, normal};
}

}  // namespace engine
