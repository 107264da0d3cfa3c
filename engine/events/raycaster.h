#pragma once
// Base of the components that find what lies under a pointer. While enabled a
// raycaster is known to the event system, which asks every one of them in
// RaycastAll and sorts their hits together.

#include <climits>
#include <vector>

#include "engine/component.h"
#include "engine/events/event_data.h"
#include "engine/events/raycast_result.h"

namespace engine {

class Engine;

class Raycaster : public Behaviour {
 public:
  // Appends the hits at data.position, in any order. A hit whose module is
  // left empty is credited to this raycaster.
  virtual void Raycast(PointerEventData& data, std::vector<RaycastResult>& results) = 0;

  // The camera the raycaster sees through; null for screen-space UI.
  virtual Camera* EventCamera() const { return nullptr; }
  // Hits of a raycaster with a higher priority come first.
  virtual int SortOrderPriority() const { return INT_MIN; }
  virtual int RenderOrderPriority() const { return INT_MIN; }

  // The engine's enabled raycasters, in the order they were enabled.
  static std::vector<Ref<Raycaster>> EnabledIn(const Engine& engine);

 protected:
  // Derived classes that override these call them.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
