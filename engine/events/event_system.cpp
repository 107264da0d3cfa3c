/*
 * Keeps one selection and one running input module per event system, and gathers raycast hits in
 * order. Enabling a system puts it in the registry, from which Current picks the one whose OnFrame
 * does work. Each frame that one updates its active modules, switches to the first that wants to
 * run, and processes it. Modules leave through ReleaseModule, whether by a switch or by being
 * disabled.
 */
#include "engine/events/event_system.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/events/base_input_module.h"
#include "engine/events/enabled_registry.h"
#include "engine/events/event_routing.h"
#include "engine/events/raycaster.h"
#include "engine/log.h"

namespace engine {

Ref<EventSystem> EventSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  for (auto& system : EnabledRegistry<EventSystem>::Of(*engine))
    if (system->IsActiveAndEnabled()) return system;
  return nullptr;
}

void EventSystem::OnEnable() {
  EnabledRegistry<EventSystem>::Add(this);
}

void EventSystem::OnDisable() {
  EnabledRegistry<EventSystem>::Remove(this);
  // The module itself may stay enabled, so its own OnDisable cannot be relied on to deactivate it.
  if (auto module = current_module_.lock()) ReleaseModule(*module);
}

Ref<SceneObject> EventSystem::CurrentSelectedObject() const {
  return IsNullOrDestroyed(selected_.get()) ? nullptr : selected_;
}

void EventSystem::SetSelectedObject(const Ref<SceneObject>& selected) {
  if (!selection_data_)
    selection_data_ =
        std::make_shared<BaseEventData>(std::static_pointer_cast<EventSystem>(shared_from_this()));
  selection_data_->Reset();
  SetSelectedObject(selected, *selection_data_);
}

void EventSystem::SetSelectedObject(const Ref<SceneObject>& selected, BaseEventData& data) {
  if (selecting_) {
    Log::Error("Attempting to select " + (selected ? selected->Name() : std::string("nothing")) +
               " while already selecting an object.");
    return;
  }
  auto target = IsNullOrDestroyed(selected.get()) ? nullptr : selected;
  // A destroyed selection counts as null, so selecting null after that sends no events.
  if (target == CurrentSelectedObject()) return;
  selecting_ = true;
  auto previous = selected_;
  EventRouting::Execute<DeselectReceiver>(previous, data);
  // Set between the two events: deselect receivers still read the old selection, select receivers
  // the new one.
  selected_ = target;
  EventRouting::Execute<SelectReceiver>(target, data);
  selecting_ = false;
}

std::vector<Ref<Raycaster>> EventSystem::Raycasters() const {
  return Raycaster::EnabledIn(Owner().OwningEngine());
}

bool EventSystem::RaycastOrder(const RaycastResult& a, const RaycastResult& b) {
  // Hits of the same raycaster share its priorities, so they go straight to the layer tests. Of
  // two such hits alike in sorting layer and order, depth 7 comes before depth 3.
  if (a.module != b.module && a.module && b.module) {
    if (a.module->SortOrderPriority() != b.module->SortOrderPriority())
      return a.module->SortOrderPriority() > b.module->SortOrderPriority();
    if (a.module->RenderOrderPriority() != b.module->RenderOrderPriority())
      return a.module->RenderOrderPriority() > b.module->RenderOrderPriority();
  }
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  if (a.depth != b.depth) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

void EventSystem::RaycastAll(PointerEventData& data, std::vector<RaycastResult>& results) const {
  results.clear();
  for (auto& raycaster : Raycasters()) {
    if (!raycaster->IsActiveAndEnabled()) continue;
    size_t before = results.size();
    // Stays true when Raycast throws, as the line that clears it is then skipped. With 4 hits
    // gathered and 2 more added before the error, the list is cut back to 4.
    bool failed = true;
    Engine::GuardMoment(*raycaster, "Raycast", [&] {
      raycaster->Raycast(data, results);
      failed = false;
    });
    if (failed) {
      results.resize(before);
      continue;
    }
    for (size_t i = before; i < results.size(); ++i)
      if (!results[i].module) results[i].module = raycaster;
  }
  std::stable_sort(results.begin(), results.end(), RaycastOrder);
}

bool EventSystem::IsPointerOverObject(int pointer_id) const {
  auto module = current_module_.lock();
  return module && module->IsPointerOverObject(pointer_id);
}

void EventSystem::OnFrame() {
  if (Current().get() != this) return;
  std::vector<Ref<BaseInputModule>> modules;
  for (auto& module : Owner().GetComponents<BaseInputModule>())
    if (module->IsActiveAndEnabled()) modules.push_back(module);
  for (auto& module : modules) module->UpdateModule();

  auto current = current_module_.lock();
  for (auto& module : modules) {
    if (!module->IsModuleSupported() || !module->ShouldActivateModule()) continue;
    if (module != current) {
      if (current) ReleaseModule(*current);
      // The new module is recorded before ActivateModule runs, so code called from there sees it
      // as the current one.
      current_module_ = module;
      current = module;
      module->ActivateModule();
    }
    break;
  }
  // When no module asks to be active the previous one goes on processing, unless it has been
  // disabled.
  if (current && current->IsActiveAndEnabled()) current->Process();
}

void EventSystem::ReleaseModule(BaseInputModule& module) {
  if (current_module_.lock().get() != &module) return;
  // Cleared before the call, so a DeactivateModule that leads back here returns at the first test
  // instead of running twice.
  current_module_.reset();
  module.DeactivateModule();
}

}  // namespace engine
