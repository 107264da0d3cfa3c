#pragma once
// The UI fixture with an event system, its standalone input module and a root
// canvas whose graphic raycaster finds what the pointer is over; helpers place
// images by screen rectangle and tap the mouse.

#include <string>
#include <utility>

#include "engine/events/event_system.h"
#include "engine/events/standalone_input_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "tests/engine/events/events_fixture.h"
#include "tests/engine/ui/ui_fixture.h"

namespace uitest {

using engine::Rect;
using eventstest::Journal;

class UIEventsTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    auto system_object = engine_->CreateObject("EventSystem");
    system_ = system_object->AddComponent<engine::EventSystem>();
    module_ = system_object->AddComponent<engine::StandaloneInputModule>();
    canvas_ = Canvas("Canvas");
  }

  // A root canvas with a graphic raycaster.
  Ref<SceneObject> Canvas(const std::string& name, int sorting_order = 0) {
    auto object = engine_->CreateObject(name);
    object->AddComponent<engine::ui::Canvas>()->SetSortingOrder(sorting_order);
    object->AddComponent<engine::ui::GraphicRaycaster>();
    return object;
  }

  // An object whose rectangle covers r, measured from the bottom-left corner
  // of the parent's rectangle (the screen for the canvas), drawn as an image
  // unless image is false.
  Ref<SceneObject> Box(const std::string& name, Rect r, const Ref<SceneObject>& parent = nullptr,
                       bool image = true) {
    auto rect = Rectangle(name, parent ? parent : canvas_, r.Size());
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition(r.Min());
    if (image) ObjectOf(rect)->AddComponent<engine::ui::Image>();
    return ObjectOf(rect);
  }

  template <class L>
  Ref<L> Listen(const Ref<SceneObject>& object) {
    return object->AddComponent<L>(&journal_);
  }

  engine::InputSource& Input() { return module_->Input(); }

  // Press and release of the left mouse button at the point, in one frame.
  void Tap(Vector2 point) {
    Input().SetMousePosition(point);
    Input().PressMouseButton(0);
    Input().ReleaseMouseButton(0);
    engine_->Step();
  }

  // The journal since the last call.
  Journal Take() { return std::exchange(journal_, {}); }

  Journal journal_;
  Ref<engine::EventSystem> system_;
  Ref<engine::StandaloneInputModule> module_;
  Ref<SceneObject> canvas_;
};

}  // namespace uitest
