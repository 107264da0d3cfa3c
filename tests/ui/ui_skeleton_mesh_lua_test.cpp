// UISkeletonMesh and the skeletal components it shows, driven from Lua.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_object.h"
#include "luabridge/luabridge_lua.h"
#include "scripting/scripting.h"
#include "skeleton/skeleton_animation.h"
#include "skeleton/skeleton_lua.h"
#include "tests/skeleton/arm_skeleton.h"
#include "tests/support/temp_dir.h"
#include "ui/ui_lua.h"
#include "ui/ui_skeleton_mesh.h"

namespace {

class SkeletonMeshLuaTest : public ::testing::Test {
 protected:
  SkeletonMeshLuaTest() {
    std::filesystem::create_directories(dir / "resources");
    std::ofstream(dir / "resources" / "arm.json") << skeletontest::kArmSkeleton;
    engine::EngineOptions o;
    o.persistent_data_folder = dir / "data";
    o.resource_root = dir / "resources";
    engine = std::make_unique<engine::Engine>(o);
    luabridge::RegisterLuaTypes();  // scene objects and components
    ui::RegisterLuaTypes();         // IsNull
    skeleton::RegisterLuaTypes();
    ui::RegisterSkeletonMeshLuaTypes();
    env = std::make_unique<scripting::LuaEnvironment>();
    env->SetGlobal("json", std::string(skeletontest::kArmSkeleton));
  }
  ~SkeletonMeshLuaTest() override { env->Dispose(); }

  template <class T>
  T Eval(const std::string& expression) {
    env->DoString("result = " + expression, "eval");
    return env->GetGlobal<T>("result");
  }

  testsupport::TempDir dir;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<scripting::LuaEnvironment> env;
};

TEST_F(SkeletonMeshLuaTest, DrivesTheComponentsOfAScene) {
  auto hero = engine->CreateObject("hero");
  auto animator = hero->AddComponent<skeleton::SkeletonAnimation>(
      skeleton::SkeletonDataAsset::FromResources(engine->BuildResources(), "arm.json"));
  hero->AddComponent<engine::MeshRenderer>();
  auto mesh = hero->AddComponent<ui::UISkeletonMesh>();
  env->SetGlobal("hero", animator);
  env->SetGlobal("mesh", mesh);
  env->DoString(R"(
    hero.loop = true
    hero.AnimationName = "wave"
    hero.timeScale = 0.5
    mesh.MeshGenerator.zSpacing = 3
  )",
                "drive");
  engine->Step();  // 1/60 s, at half speed
  EXPECT_EQ(Eval<std::string>("hero.AnimationName"), "wave");
  EXPECT_NEAR(Eval<double>("hero.AnimationState:GetCurrent(0).trackTime"), 0.5 / 60, 1e-6);
  EXPECT_EQ(Eval<bool>("hero.valid"), true);
  EXPECT_EQ(Eval<std::string>("hero.skeletonDataAsset.name"), "arm.json");
  EXPECT_EQ(Eval<int>("mesh.MeshGenerator.VertexCount"), 8);
  // The graphic is a component of its scene object, as Lua sees it.
  EXPECT_EQ(Eval<bool>("hero.sceneObject:GetComponent(CS.UISkeletonMesh) == mesh"), true);
  EXPECT_EQ(Eval<bool>("mesh.sceneObject == hero.sceneObject"), true);
  EXPECT_EQ(Eval<bool>("mesh.enabled and not mesh:IsNull()"), true);
  EXPECT_EQ(Eval<double>("mesh.MeshGenerator.zSpacing"), 3);
  EXPECT_EQ(
      Eval<std::string>("CS.Skeletal.SkeletonDataAsset.Load('arm.json'):GetSkeletonData().Name"),
      "arm");
  env->DoString("hero = nil; mesh = nil", "drop");
}

}  // namespace
