#pragma once
// A virtual-clock engine at 60 frames per second with a chosen screen size,
// and helpers that build UI objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/ui/ui_rectangle.h"
#include "tests/support/temp_engine.h"

namespace uitest {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using engine::ui::UIRectangle;

inline void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
}

class UITest : public ::testing::Test {
 protected:
  void UseScreen(int width, int height) {
    engine_.Restart({.target_fps = 60, .screen_width = width, .screen_height = height});
  }

  // An object with a UI rectangle of the given size, anchors and pivot centred.
  Ref<UIRectangle> Rectangle(const std::string& name, const Ref<SceneObject>& parent = nullptr,
                             Vector2 size = {100, 100}) {
    auto object = engine_->CreateObject(name, parent);
    auto rect = UIRectangle::Of(*object);
    rect->SetSizeDelta(size);
    return rect;
  }
  static Ref<SceneObject> ObjectOf(const Ref<UIRectangle>& rect) { return rect->OwnerRef(); }

  testsupport::TempEngine engine_;

  void SetUp() override { UseScreen(1080, 1920); }
};

}  // namespace uitest
