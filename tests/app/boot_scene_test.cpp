// The runner's boot scene carries the objects every subsystem looks up by name.

#include "app/boot_scene.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "host/build_config.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(BootSceneTest, CarriesTheObjectsThatSubsystemsFindByName) {
  host::BuildConfig::LoadFromBuildFolder(M3_DEMO_DIR);
  testsupport::TempDir dir;
  engine::EngineOptions options;
  options.persistent_data_folder = dir / "data";
  options.resource_root = std::filesystem::path(M3_DEMO_DIR) / "resources";
  {
    engine::Engine engine(options);
    app::BuildBootScene(engine, M3_DEMO_DIR);
    for (const char* name :
         {"Lua Manager", "Canvas", "Reporter", "Network Client", "Channel Manager",
          "Notification Manager", "Firebase Helper", "Bugly Helper"})
      EXPECT_NE(engine.Find(name), nullptr) << name;
    // The objects whose components outlive the boot scene survive a scene load.
    engine.LoadScene(nullptr);
    for (const char* name :
         {"Lua Manager", "Network Client", "Channel Manager", "Notification Manager"})
      EXPECT_NE(engine.Find(name), nullptr) << name;
    EXPECT_EQ(engine.Find("Canvas"), nullptr);
  }
  host::BuildConfig::ResetToDefaults();
}

}  // namespace
