#pragma once
// The behaviour on the library's scene object: plays the tweens each frame
// with the engine clock's delta. The library makes the object when the first
// tween is made (kept across scene changes) and destroys it on reset.

#include "engine/component.h"

namespace tweening {

class TweenDriver : public engine::Behaviour {
 public:
  std::string KindName() const override { return "TweenDriver"; }

 private:
  void OnFrame() override;
  void OnDestroy() override;
};

}  // namespace tweening
