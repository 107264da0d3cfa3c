/*
 * Keeps what the boot screen shows in maps keyed by element, so that setters write and getters
 * read without any drawing. FindBootScreenElements hands out this implementation, and ClickConfirm
 * stands in for the user's tap by running the registered listeners.
 */
#include "boot/in_memory_boot_screen.h"

#include "engine/scene_object.h"

namespace boot {

InMemoryBootScreen::InMemoryBootScreen()
    : alpha_{{Group::Content, 0.0f}, {Group::RetryWindow, 0.0f}},
      active_{{Switchable::LoadingSlider, false}, {Switchable::ConfirmButton, true}} {}

float InMemoryBootScreen::Alpha(Group group) const {
  // at() throws for a group without an entry; the constructor seeds both groups.
  return alpha_.at(group);
}

void InMemoryBootScreen::SetAlpha(Group group, float alpha) {
  // Stored unclamped, so the fading routines can leave values slightly outside [0, 1].
  alpha_[group] = alpha;
}

void InMemoryBootScreen::SetText(Label label, const std::string& text) {
  texts_[label] = text;
}

void InMemoryBootScreen::SetActive(Switchable element, bool active) {
  active_[element] = active;
}

void InMemoryBootScreen::AddConfirmListener(std::function<void()> listener) {
  listeners_.push_back(std::move(listener));
}

const std::string& InMemoryBootScreen::Text(Label label) const {
  // Static because a reference is returned, which must outlive the call for a label never set.
  static const std::string empty;
  auto it = texts_.find(label);
  return it == texts_.end() ? empty : it->second;
}

bool InMemoryBootScreen::Active(Switchable element) const {
  return active_.at(element);
}

float InMemoryBootScreen::Scale(Scaled element) const {
  auto it = scales_.find(element);
  return it == scales_.end() ? 1.0f : it->second;
}

void InMemoryBootScreen::ClickConfirm() {
  if (!Active(Switchable::ConfirmButton)) return;
  // A listener may remove every listener (the retry window's close step).
  auto listeners = listeners_;
  for (auto& listener : listeners) listener();
}

std::unique_ptr<BootScreenElements> FindBootScreenElements(engine::SceneObject& /*canvas*/) {
  return std::make_unique<InMemoryBootScreen>();
}

}  // namespace boot
