// The runner's boot scene carries the objects every subsystem looks up by name.

#include "app/boot_scene.h"

#include <gtest/gtest.h>

#include "boot/boot_screen_ui.h"
#include "boot/code_updater.h"
#include "boot/init_view.h"
#include "engine/engine.h"
#include "engine/events/event_system.h"
#include "engine/events/standalone_input_module.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "host/build_config.h"
#include "platform/platform_interface.h"
#include "tests/support/temp_engine.h"

namespace {

const std::filesystem::path kDemoResources = std::filesystem::path(M3_DEMO_DIR) / "resources";

TEST(BootSceneTest, CarriesTheObjectsThatSubsystemsFindByName) {
  host::BuildConfig::LoadFromBuildFolder(M3_DEMO_DIR);
  {
    testsupport::TempEngine temp({.resource_root = kDemoResources});
    engine::Engine& engine = *temp;
    app::BuildBootScene(engine, M3_DEMO_DIR);
    for (const char* name :
         {"Lua Manager", "Canvas", "EventSystem", "Reporter", "Network Client", "Channel Manager",
          "Notification Manager", "Firebase Helper", "Bugly Helper"})
      EXPECT_NE(engine.Find(name), nullptr) << name;
    // The objects whose components outlive the boot scene survive a scene load.
    engine.LoadScene(nullptr);
    // So does the event system: the scenes Lua builds get their input through it.
    for (const char* name : {"Lua Manager", "Network Client", "Channel Manager",
                             "Notification Manager", "EventSystem"})
      EXPECT_NE(engine.Find(name), nullptr) << name;
    EXPECT_EQ(engine.Find("Canvas"), nullptr);
  }
  host::BuildConfig::ResetToDefaults();
}

// The real boot scene: the boot screen found its tree, chose the demo's logo
// by the device locale and hands over to Lua once the offline update ends.
TEST(BootSceneTest, DemoBootsThroughTheBootScreen) {
  host::BuildConfig::LoadFromBuildFolder(M3_DEMO_DIR);
  {
    testsupport::TempEngine temp(
        {.streaming_root = std::filesystem::path(M3_DEMO_DIR) / "streaming",
         .resource_root = kDemoResources});
    engine::Engine& engine = *temp;
    app::BuildBootScene(engine, M3_DEMO_DIR);
    auto view = boot::InitView::Instance();
    ASSERT_NE(view, nullptr);
    auto* ui = dynamic_cast<boot::ToolkitBootScreen*>(view->Elements());
    ASSERT_NE(ui, nullptr) << "the boot screen found its tree";
    const auto& sprite = ui->logo->GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Name(),
              boot::InitView::LogoSpriteName(Qorvex::PlatformInterface::Instance()->Locale()));
    EXPECT_EQ(ui->logo->Rectangle().LocalRect().Size().x, sprite->Width());
    EXPECT_FALSE(ui->loadingSlider->ActiveSelf());
    EXPECT_EQ(boot::CodeUpdater::Instance()->catalogueUrl().find("http://"), 0u);
    for (int frame = 0; frame < 120 && !engine.HasQuit(); ++frame) engine.Step();
    EXPECT_EQ(view->TipStr(), "Fire elementals powering up the airship");
    EXPECT_FALSE(boot::CodeUpdater::StartUpFailed());
  }
  host::BuildConfig::ResetToDefaults();
}

// "Canvas" is a screen-space canvas 1280 units tall on any screen, whose
// graphics a pointer finds; "EventSystem" runs the standalone input module.
TEST(BootSceneTest, CanvasScalesToTheReferenceHeightAndTakesPointerInput) {
  host::BuildConfig::LoadFromBuildFolder(M3_DEMO_DIR);
  struct Case {
    int width, height;
    float scale, canvas_width;
  };
  const Case cases[] = {
      {1080, 2340, 2340.0f / 1280, 1080 * 1280.0f / 2340},
      {720, 1280, 1, 720},
      {1536, 2048, 1.6f, 960},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    testsupport::TempEngine temp(
        {.resource_root = kDemoResources, .screen_width = c.width, .screen_height = c.height});
    engine::Engine& engine = *temp;
    engine::Log::SetConsole(false);
    app::BuildBootScene(engine, M3_DEMO_DIR);
    engine::Log::SetConsole(true);
    auto canvas = engine.Find("Canvas")->GetComponent<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->IsRootCanvas());
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
    EXPECT_NEAR(canvas->CanvasSize().x, c.canvas_width, 1e-3);
    EXPECT_NEAR(canvas->CanvasSize().y, 1280, 1e-3);
    EXPECT_NE(engine.Find("Canvas")->GetComponent<engine::ui::GraphicRaycaster>(), nullptr);
    auto events = engine.Find("EventSystem");
    EXPECT_EQ(events->GetComponent<engine::EventSystem>(), engine::EventSystem::Current());
    EXPECT_NE(events->GetComponent<engine::StandaloneInputModule>(), nullptr);
  }
  host::BuildConfig::ResetToDefaults();
}

}  // namespace
