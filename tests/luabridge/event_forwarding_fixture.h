#pragma once
// The Lua boot scene with an event system ("EventSystem", with a
// TestInputModule) and a screen-space canvas ("UI", hit by a
// RectangleRaycaster), for tests of the UI event forwarding.
//
// Lua gets, besides the globals of luabridge_fixture.h:
//   E, es, module, ui              CS.Engine, the event system, the module, the canvas
//   Element(name, x, y, w, h[, parent])  a UI object whose rectangle covers
//                                  x..x+w, y..y+h of its parent's (the canvas's) rectangle
//   Forward(object, kind)          adds CS.Lua<kind>Handler whose function notes
//                                  "<object>:<kind>"; returns the handler
//   ForwardAll(object)             the same for all 17 kinds
//   Kinds                          the 17 kind names, in the engine's order

#include <memory>
#include <string>

#include "engine/events/event_system.h"
#include "engine/physics/camera.h"
#include "engine/ui/canvas.h"
#include "luabridge/test_input_module.h"
#include "tests/luabridge/luabridge_fixture.h"
#include "tests/luabridge/rectangle_raycaster.h"

namespace luabridge_test {

inline constexpr const char* kEventHelpers = R"(
  E = CS.Engine
  Kinds = {"PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick",
           "InitializePotentialDrag", "BeginDrag", "Drag", "EndDrag", "Drop", "Scroll",
           "UpdateSelected", "Select", "Deselect", "Move", "Submit", "Cancel"}
  function Element(name, x, y, w, h, parent)
    local o = E.SceneObject(name, parent or ui)
    local r = o:AddComponent(E.UI.UIRectangle)
    r.anchorMin = E.Vector2(0, 0)
    r.anchorMax = E.Vector2(0, 0)
    r.pivot = E.Vector2(0, 0)
    r.anchoredPosition = E.Vector2(x, y)
    r.sizeDelta = E.Vector2(w, h)
    return o
  end
  function Forward(object, kind)
    local h = object:AddComponent(CS["Lua" .. kind .. "Handler"])
    h["OnLua" .. kind] = function(data) Note(object.name .. ":" .. kind) end
    return h
  end
  function ForwardAll(object)
    for _, kind in ipairs(Kinds) do Forward(object, kind) end
  end
)";

class EventForwardingTest : public LuaBridgeTest {
 protected:
  void SetUp() override {
    LuaBridgeTest::SetUp();
    Boot();
    auto system_object = engine_->CreateObject("EventSystem");
    system_ = system_object->AddComponent<engine::EventSystem>();
    module_ = system_object->AddComponent<luabridge::TestInputModule>();
    // No mouse: frames then send nothing of their own to whatever lies at its
    // position.
    module_->Input().mousePresent = false;
    auto ui = engine_->CreateObject("UI");
    ui->AddComponent<engine::ui::Canvas>();
    raycaster_ = ui->AddComponent<RectangleRaycaster>();
    Env().SetGlobal("es", system_);
    Env().SetGlobal("module", module_);
    Env().SetGlobal("ui", ui);
    Lua(kEventHelpers);
  }

  std::shared_ptr<engine::EventSystem> system_;
  std::shared_ptr<luabridge::TestInputModule> module_;
  std::shared_ptr<RectangleRaycaster> raycaster_;
};

}  // namespace luabridge_test
