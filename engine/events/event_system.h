#pragma once
// The event system: the current selection, the raycasters, and the input
// module it runs every frame. Put it, with its input module, on one scene
// object (conventionally "EventSystem"); only the current event system of an
// engine runs its module.

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/events/event_data.h"
#include "engine/events/raycast_result.h"
#include "engine/settings_fields.h"

namespace engine {

class BaseInputModule;
class Raycaster;

class EventSystem : public Behaviour {
  M3_SCENE_SETTINGS(EventSystem)

 public:
  template <class V>
  static void Settings(V& v) {
    v("firstSelectedObject", &EventSystem::firstSelectedObject);
    v("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    v("sendNavigationEvents", &EventSystem::sendNavigationEvents);
  }

  // The current engine's event system: the earliest enabled of those still
  // active and enabled; null when there is none.
  static Ref<EventSystem> Current();

  // Pixels a press must move before a drag begins.
  int pixelDragThreshold = 10;
  // Whether the input module sends move, submit and cancel events.
  bool sendNavigationEvents = true;
  // Selected when the input module becomes active and nothing is selected.
  Ref<SceneObject> firstSelectedObject;

  // Null when nothing is selected or the selected object was destroyed.
  Ref<SceneObject> CurrentSelectedObject() const;
  // Sends deselect to the old selection and select to the new one, with data
  // as their event (a record of its own when not given). Selecting from
  // inside a select or deselect receiver is refused with an error line.
  void SetSelectedObject(const Ref<SceneObject>& selected);
  void SetSelectedObject(const Ref<SceneObject>& selected, BaseEventData& data);
  bool AlreadySelecting() const { return selecting_; }

  // Every enabled raycaster's hits at data.position, best first (RaycastOrder).
  // An error in a raycaster is logged and its hits are left out.
  void RaycastAll(PointerEventData& data, std::vector<RaycastResult>& results) const;
  std::vector<Ref<Raycaster>> Raycasters() const;
  // Strict order of hits: by the raycasters' sort order and render order
  // priorities, then sorting layer, sorting order and depth, all descending;
  // then distance and index ascending.
  static bool RaycastOrder(const RaycastResult& a, const RaycastResult& b);

  // The module that processed the last frame; null before the first.
  Ref<BaseInputModule> CurrentInputModule() const { return current_module_.lock(); }
  // Whether the pointer (by default the mouse) is over an object.
  bool IsPointerOverObject(int pointer_id = -1) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Picks the module (the first active one on this object that is supported
  // and wants to be active) and runs it.
  void OnFrame() override;

 private:
  friend class BaseInputModule;
  void ReleaseModule(BaseInputModule& module);

  Ref<SceneObject> selected_;
  std::weak_ptr<BaseInputModule> current_module_;
  Ref<BaseEventData> selection_data_;  // the event of SetSelectedObject without one
  bool selecting_ = false;
};

}  // namespace engine
