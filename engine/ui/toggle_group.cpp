/*
 * Tracks member toggles through weak pointers, so membership does not keep a toggle alive, and
 * switches the others off when one turns on.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine::ui {

std::vector<Ref<Toggle>> ToggleGroup::Toggles() const {
  std::vector<Ref<Toggle>> out;
  for (auto& weak : toggles_)
    if (auto toggle = weak.lock(); toggle && !toggle->IsDestroyed()) out.push_back(toggle);
  return out;
}

std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const {
  auto out = Toggles();
  std::erase_if(out, [](const Ref<Toggle>& t) { return !t->IsOn(); });
  return out;
}

void ToggleGroup::SetAllTogglesOff() {
  // Toggles() returns a separate list of strong references, so a listener may join or leave the
  // group without disturbing the loop.
  for (auto& toggle : Toggles()) toggle->SetIsOn(false);
}

void ToggleGroup::NotifyToggleOn(const Toggle& on) {
  for (auto& toggle : Toggles())
    if (toggle.get() != &on) toggle->SetIsOn(false);
}

void ToggleGroup::Add(const Ref<Toggle>& toggle) {
  toggles_.push_back(toggle);
}

void ToggleGroup::Remove(const Toggle& toggle) {
  std::erase_if(toggles_, [&](const std::weak_ptr<Toggle>& w) {
    auto t = w.lock();
    // Expired entries are dropped along the way.
    return !t || t.get() == &toggle;
  });
}

}  // namespace engine::ui
