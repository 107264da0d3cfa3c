// Every component kind the shell registers, as the runner registers them:
// one that files can place is copied by Instantiate as itself, and a tree
// holding it is written, read and written again as the same text. A kind
// added later without its settings list fails here.

#include <gtest/gtest.h>

#include <typeinfo>

#include "app/boot_scene.h"
#include "boot/boot_screen_scene.h"
#include "engine/component_kinds.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/scene_data/prefab.h"
#include "engine/scene_data/scene_assets.h"
#include "engine/scene_data/scene_file.h"
#include "host/build_config.h"
#include "tests/app/demo_boot_scene.h"
#include "tests/support/temp_dir.h"

namespace {

class EveryKindTest : public ::testing::Test {
 protected:
  apptest::DemoBootScene boot_;
  engine::Engine* engine_ = &boot_.Engine();
};

TEST_F(EveryKindTest, EachPlaceableKindIsCopiedAndWrittenBackAsItself) {
  size_t checked = 0;
  for (const engine::ComponentKind* kind : engine::AllComponentKinds()) {
    if (kind->add == nullptr) continue;
    SCOPED_TRACE(kind->full_name);
    auto holder = engine_->CreateObject("Holder");
    auto original = kind->add(*holder);
    ASSERT_TRUE(original);
    EXPECT_EQ(engine::FindComponentKindOf(*original), kind) << "written under another name";

    auto copy = engine::Instantiate(*holder, nullptr);
    bool copied = false;
    for (const auto& component : copy->Components())
      copied = copied || typeid(*component) == typeid(*original);
    EXPECT_TRUE(copied) << "Instantiate left it out";

    const std::string text = engine::WriteSceneObjects(std::vector{holder});
    try {
      auto prefab =
          engine::Prefab::FromText(text, kind->full_name, engine::ResourceAssets(*engine_));
      auto read = engine::Instantiate(*engine_, *prefab, nullptr);
      EXPECT_EQ(engine::WriteSceneObjects(std::vector{read}), text);
      engine_->Destroy(*read);
    } catch (const engine::SceneDataError& e) {
      ADD_FAILURE() << e.Line(kind->full_name) << "\n" << text;
    }
    engine_->Destroy(*copy);
    engine_->Destroy(*holder);
    ++checked;
  }
  EXPECT_GT(checked, 50u);
}

// The boot screen's file, shipped inside the shell, is in the writer's own
// form: built and written back it is the same text.
TEST_F(EveryKindTest, TheBootScreensFileIsWrittenBackAsItIs) {
  auto screen = boot::BuildBootScreen(*engine_);
  EXPECT_EQ(screen->Name(), "Canvas");
  EXPECT_EQ(engine::WriteSceneObjects(std::vector{screen}), boot::BootScreenSceneText());
}

}  // namespace
