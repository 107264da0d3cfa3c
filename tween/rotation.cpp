/*
 * Computes a rotation from a captured start and a change in degrees per axis. Capture settles both
 * according to the mode; Apply scales the change by the eased share and writes the result.
 * Shortest and FullTurns interpolate Euler angles, while the two added modes multiply quaternions
 * onto start_.
 */
#include "tween/rotation.h"

#include <stdexcept>

namespace tweening {
namespace {

// An angle difference brought into [-180, 180).
float ShortWay(float degrees) {
  // From 10 to 350 the difference is 340: 520 wraps to 160, which gives -20. A difference of
  // exactly 180 becomes -180.
  return engine::Repeat(degrees + 180.0f, 360.0f) - 180.0f;
}

}  // namespace

RotationTrack::RotationTrack(std::weak_ptr<engine::Transform> transform, bool local,
                             engine::Vector3 given, RotationMode mode)
    : transform_(std::move(transform)), local_(local), given_(given), mode_(mode) {
  if (!engine::IsFinite(given)) throw std::invalid_argument("the angles must be finite");
}

engine::Quaternion RotationTrack::Current() const {
  auto transform = transform_.lock();
  if (!transform) throw std::runtime_error("the tween's transform is gone");
  return local_ ? transform->LocalRotation() : transform->Rotation();
}

void RotationTrack::Set(engine::Quaternion rotation) const {
  auto transform = transform_.lock();
  if (!transform) return;
  if (local_) {
    transform->SetLocalRotation(rotation);
  } else {
    transform->SetRotation(rotation);
  }
}

void RotationTrack::Capture(bool relative, bool come_from) {
  start_ = Current();
  start_angles_ = start_.EulerAngles();
  switch (mode_) {
    case RotationMode::Shortest: {
      const engine::Vector3 end = relative ? start_angles_ + given_ : given_;
      const engine::Vector3 d = end - start_angles_;
      change_ = {ShortWay(d.x), ShortWay(d.y), ShortWay(d.z)};
      break;
    }
    case RotationMode::FullTurns:
      change_ = relative ? given_ : given_ - start_angles_;
      break;
    case RotationMode::AddWorldAxes:
    case RotationMode::AddLocalAxes:
      change_ = given_;
      // Returns rather than breaks, so the reversal below is skipped for the added modes.
      return;
  }
  if (come_from) {
    // Start 10 and given 50 make a change of 40; reversed, it starts at 50 and changes by -40,
    // ending at 10.
    start_angles_ += change_;
    change_ = -change_;
  }
}

void RotationTrack::Apply(float eased, int increments) {
  const engine::Vector3 turned = change_ * (eased + static_cast<float>(increments));
  switch (mode_) {
    case RotationMode::Shortest:
    case RotationMode::FullTurns:
      Set(engine::Quaternion::Euler(start_angles_ + turned));
      break;
    case RotationMode::AddWorldAxes:
      // The side of the product decides the axes: the turn on the left acts about the world axes,
      // on the right about the object's own.
      Set(engine::Quaternion::Euler(turned) * start_);
      break;
    case RotationMode::AddLocalAxes:
      Set(start_ * engine::Quaternion::Euler(turned));
      break;
  }
}

}  // namespace tweening
