#pragma once
// How a rotation tween turns, given Euler angles in degrees:
//   Shortest      to the given angles the short way: each axis turns at most
//                 half a turn.
//   FullTurns     the angles are counted as given, so 720 on an axis is two
//                 whole turns and 350 from 10 turns 340 degrees forwards.
//   AddWorldAxes  turns by the given angles about the world axes, on top of
//                 the rotation it starts from.
//   AddLocalAxes  the same about the object's own axes.

#include <memory>

#include "engine/math.h"
#include "engine/transform.h"
#include "tween/property_tween.h"

namespace tweening {

enum class RotationMode { Shortest, FullTurns, AddWorldAxes, AddLocalAxes };

// Turns a transform's rotation (its local one when `local`). Relative makes
// the first two modes add to the start; the added modes always add.
// Coming from the given rotation reverses the change of the first two
// modes; the added modes ignore it.
class RotationTrack : public ValueTrack {
 public:
  RotationTrack(std::weak_ptr<engine::Transform> transform, bool local, engine::Vector3 given,
                RotationMode mode);
  void Capture(bool relative, bool come_from) override;
  void Apply(float eased, int increments) override;

 private:
  engine::Quaternion Current() const;
  void Set(engine::Quaternion rotation) const;

  std::weak_ptr<engine::Transform> transform_;
  bool local_;
  engine::Vector3 given_;
  RotationMode mode_;
  engine::Quaternion start_;
  engine::Vector3 start_angles_;
  engine::Vector3 change_;  // degrees per axis
};

}  // namespace tweening
