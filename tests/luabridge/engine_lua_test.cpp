// The engine types as Lua uses them: scene objects, engine components named
// by their type tables, the physics query and RaycastWithHit.

#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/raycast.h"
#include "tests/luabridge/luabridge_fixture.h"

namespace {

using luabridge_test::LuaBridgeTest;

class EngineLuaTest : public LuaBridgeTest {
 protected:
  // The base makes a fresh engine, Boot creates the Lua environment in it, and only then can a
  // global be set; the order is fixed.
  void SetUp() override {
    LuaBridgeTest::SetUp();
    Boot();
    Lua("E = CS.Engine");
  }
  void TearDown() override {
    // RaycastWithHitUsesTheQueryDefaults turns trigger hits off. Setting them back here, not in
    // the test, makes it happen even when an assertion ends the test early.
    engine::SetQueriesHitTriggers(true);
    LuaBridgeTest::TearDown();
  }
};

TEST_F(EngineLuaTest, SceneObjectsMadeAndArrangedFromLua) {
  // Covers both ways to get a parent: `child` by the constructor's second argument, `other` by
  // assignment.
  Lua(R"(
    root = E.SceneObject("root")
    child = E.SceneObject("child", root)
    other = E.SceneObject("other")
    other.parent = root
    other.name = "renamed"
    other.localPosition = E.Vector3(1, 2, 3)
  )");
  auto root = engine_->Find("root");
  ASSERT_NE(root, nullptr);
  // Fatal on purpose, as the next lines index into the list.
  ASSERT_EQ(root->Children().size(), 2u);
  EXPECT_EQ(root->Children()[1]->Name(), "renamed");
  EXPECT_EQ(root->Children()[1]->LocalPosition(), (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(Eval("root.childCount"), "2");
  EXPECT_EQ(Eval("root:GetChild(0) == child and root:GetChild(1) == other"), "true");
  EXPECT_EQ(Eval("root:FindChild('renamed') == other"), "true");
  EXPECT_EQ(Eval("child.parent == root and root.parent == nil"), "true");
  EXPECT_EQ(Eval("E.SceneObject.Find('child') == child"), "true");
  EXPECT_EQ(Eval("other.localPosition == E.Vector3(1, 2, 3)"), "true");
  // Indexes start at 0, so with two children 2 is the first one out of range.
  EXPECT_NE(ErrorOf("root:GetChild(2)").find("no child 2"), std::string::npos);

  Lua("root.active = false");
  // Switching the parent off leaves the child's own flag true; only the state worked out through
  // its parents changes, and Find goes by that one.
  EXPECT_EQ(Eval("child.active and not child.activeInHierarchy"), "true");
  EXPECT_EQ(Eval("E.SceneObject.Find('child')"), "nil");
  // `other` leaves while root is still inactive, which is also what saves it when root is
  // destroyed below.
  Lua("other.parent = nil; root.active = true");
  EXPECT_EQ(Eval("root.childCount"), "1");

  Lua("E.Object.Destroy(root)");
  EXPECT_EQ(engine_->Find("root"), nullptr);
  EXPECT_NE(engine_->Find("renamed"), nullptr) << "moved to the root before";
}

// describe() names engine objects by type and name, the same in every run
// (the runner's console test sees a destroyed one said to be so).
TEST_F(EngineLuaTest, DescribeNamesSceneObjectsAndComponents) {
  Lua(R"(
    board = E.SceneObject("Board")
    cell = E.SceneObject("Cell 1", board)
    view = {board = board, cells = {cell}, transform = cell.transform}
    text = describe(view)
  )");
  // The keys are expected in alphabetical order, whereas the order in which Lua walks a table is
  // not defined. The transform is given by type alone.
  EXPECT_EQ(Eval("text"),
            "{\n"
            "  board = Engine.SceneObject \"Board\",\n"
            "  cells = {Engine.SceneObject \"Cell 1\"},\n"
            "  transform = Engine.Transform\n"
            "}");
}

TEST_F(EngineLuaTest, LayersFromLuaAreCheckedAndSeenByTheEngine) {
  Lua("o = E.SceneObject('o'); o.layer = E.Physics.IgnoreRaycastLayer");
  EXPECT_EQ(engine::LayerOf(*engine_->Find("o")), engine::kIgnoreRaycastLayer);
  // 32 is the first value past the range. The check after it shows that the refused assignment
  // left the earlier layer, 2, in place.
  EXPECT_NE(ErrorOf("o.layer = 32").find("0 to 31"), std::string::npos);
  EXPECT_EQ(Eval("o.layer"), "2");
}

TEST_F(EngineLuaTest, ComponentsAreAddedAndFoundByTheirTypeTables) {
  Lua(R"(
    o = E.SceneObject("o")
    box = o:AddComponent(E.BoxCollider)
    box.size = E.Vector3(2, 2, 2)
    box.isTrigger = true
    camera = o:AddComponent(E.Camera)
  )");
  auto object = engine_->Find("o");
  auto box = object->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->size, (engine::Vector3{2, 2, 2}));
  EXPECT_EQ(Eval("o:GetComponent(E.BoxCollider) == box"), "true");
  EXPECT_EQ(Eval("o:GetComponent(E.Collider) == box"), "true") << "a base kind finds derived ones";
  // The camera is a component too; the lookup gives the box, which was added first.
  EXPECT_EQ(Eval("o:GetComponent(E.Component) == box"), "true");
  EXPECT_EQ(Eval("o:GetComponent(E.SphereCollider)"), "nil");
  EXPECT_EQ(Eval("o:GetComponent(E.Camera) == camera"), "true");
  EXPECT_EQ(Eval("box.sceneObject == o"), "true");
}

TEST_F(EngineLuaTest, OnlyComponentTypeTablesNameComponents) {
  Lua("o = E.SceneObject('o')");
  struct Case {
    const char* argument;
    const char* message;
  };
  // The first five are no component type tables at all, among them a table that merely copies the
  // type's __name and a string with that name. The last two do name component kinds, which
  // GetComponent accepts, but Lua may not add them.
  const Case cases[] = {
      {"E.Vector3", "component type"},
      {"{}", "component type"},
      {"setmetatable({}, {__name = 'Engine.BoxCollider'})", "component type"},
      {"'Engine.BoxCollider'", "component type"},
      {"nil", "component type"},
      {"E.Collider", "cannot be added"},
      {"CS.LuaBehaviourManager", "cannot be added"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    const std::string error = ErrorOf(std::string("o:AddComponent(") + c.argument + ")");
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // A refused add must leave nothing behind on the object.
  EXPECT_TRUE(engine_->Find("o")->Components().empty());
}

TEST_F(EngineLuaTest, RaycastWithHitGivesTheRecordOrAnEmptyOne) {
  // The sphere's centre is at z = 5 with radius 1, so the ray from the origin meets it at 5 - 1 =
  // 4, on the side facing back, hence the normal (0, 0, -1). The second ray points away from it.
  Lua(R"(
    target = E.SceneObject("target")
    target.localPosition = E.Vector3(0, 0, 5)
    sphere = target:AddComponent(E.SphereCollider)
    sphere.radius = 1
    hit = CS.RaycastWithHit.Raycast(E.Ray(E.Vector3(0, 0, 0), E.Vector3(0, 0, 1)))
    miss = CS.RaycastWithHit.Raycast(E.Ray(E.Vector3(0, 0, 0), E.Vector3(0, 0, -1)))
  )");
  EXPECT_EQ(Eval("hit.collider == sphere"), "true");
  EXPECT_EQ(Eval("hit.collider.sceneObject.name"), "target");
  EXPECT_EQ(Eval("hit.distance"), "4.0");
  EXPECT_EQ(Eval("hit.point == E.Vector3(0, 0, 4)"), "true");
  EXPECT_EQ(Eval("hit.normal == E.Vector3(0, 0, -1)"), "true");
  // A miss still gives a record, so Lua has to test `collider` and not the result itself.
  EXPECT_EQ(Eval("miss.collider"), "nil");
  EXPECT_EQ(Eval("miss.distance"), "0.0");
  EXPECT_EQ(Eval("miss.point == E.Vector3()"), "true");
}

TEST_F(EngineLuaTest, RaycastWithHitUsesTheQueryDefaults) {
  // Three spheres lie along one ray: layer 2 at z = 2, a trigger on layer 0 at z = 4 and layer 5
  // at z = 1000000. Which one is hit tells which rule applied.
  Lua(R"(
    local function Sphere(name, z, layer)
      local o = E.SceneObject(name)
      o.localPosition = E.Vector3(0, 0, z)
      o.layer = layer
      return o:AddComponent(E.SphereCollider)
    end
    Sphere("ignored", 2, E.Physics.IgnoreRaycastLayer)
    Sphere("trigger", 4, 0).isTrigger = true
    Sphere("far", 1000000, 5)
    ray = E.Ray(E.Vector3(0, 0, 0), E.Vector3(0, 0, 1))
  )");
  EXPECT_EQ(Eval("CS.RaycastWithHit.Raycast(ray).collider.sceneObject.name"), "trigger");
  Lua("E.Physics.queriesHitTriggers = false");
  EXPECT_FALSE(engine::QueriesHitTriggers());
  // With the trigger passed over, the ray goes on to the sphere a million units away, so the
  // default distance has to reach at least that far.
  EXPECT_EQ(Eval("CS.RaycastWithHit.Raycast(ray).collider.sceneObject.name"), "far");
  // The physics query takes a distance and a mask, written as Lua writes masks.
  EXPECT_EQ(Eval("E.Physics.Raycast(ray, 100)"), "nil");
  // ~0 sets every bit, layer 2 included, so the nearest sphere is no longer skipped.
  EXPECT_EQ(Eval("E.Physics.Raycast(ray, 100, ~0).collider.sceneObject.name"), "ignored");
  // Clearing bit 2 takes the nearest sphere out again, triggers are still off, and 1e7 reaches
  // past z = 1000000.
  EXPECT_EQ(Eval("E.Physics.Raycast(ray, 1e7, ~(1 << 2)).collider.sceneObject.name"), "far");
  // Without layer 5 nothing on the ray is left. Unlike RaycastWithHit, this query gives nil for a
  // miss.
  EXPECT_EQ(Eval("E.Physics.Raycast(ray, 1e7, E.Physics.DefaultRaycastLayers & ~(1 << 5))"), "nil");
}

TEST_F(EngineLuaTest, ACameraRayFromLuaFindsWhatIsAhead) {
  Lua(R"(
    local eye = E.SceneObject("eye")
    eye.localPosition = E.Vector3(0, 0, -10)
    camera = eye:AddComponent(E.Camera)
    E.SceneObject("box"):AddComponent(E.BoxCollider)
    local ray = camera:ScreenPointToRay(E.Vector3(540, 960, 0))
    hit = CS.RaycastWithHit.Raycast(ray)
  )");
  EXPECT_EQ(Eval("hit.collider.sceneObject.name"), "box");
  // The eye is 10 in front of the box's centre, and the box's near face is half a unit closer: 10
  // - 0.5 = 9.5.
  EXPECT_EQ(Eval("hit.distance"), "9.5");
}

}  // namespace
