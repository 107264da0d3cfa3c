// Raycasts against box and sphere colliders: hits and misses, the nearest of
// several, trigger colliders under the global rule, layer masks, and which
// colliders take part at all.

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "engine/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/raycast.h"
#include "engine/scene_object.h"
#include "tests/engine/engine_fixture.h"

namespace {

using engine::BoxCollider;
using engine::Ray;
using engine::RayHit;
using engine::Ref;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vector3;

constexpr Vector3 kOrigin{0, 0, 0};
constexpr Vector3 kForward{0, 0, 1};

// Compares each component within an absolute 1e-4, since square roots and normalised directions
// seldom give exact floats.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class PhysicsTest : public enginetest::EngineTest {
 public:
  // The trigger setting is global to the process, not held by the engine, so a test that turns it
  // off would change later tests. It goes back to true, the value QueriesHitTriggersByDefault
  // expects.
  void TearDown() override { engine::SetQueriesHitTriggers(true); }

  // The object has no parent, so the local position given here is also its world position. The
  // radius is stored as passed, which lets the shape cases try a negative one.
  Ref<SphereCollider> Sphere(const std::string& name, Vector3 at, float radius) {
    auto object = engine_->CreateObject(name);
    object->SetLocalPosition(at);
    auto sphere = object->AddComponent<SphereCollider>();
    sphere->radius = radius;
    return sphere;
  }
  // Size holds full edge lengths, not half extents, and center is an offset from the object's
  // position. A box of size 2 at z 5 therefore has its faces at z 4 and 6.
  Ref<BoxCollider> Box(const std::string& name, Vector3 at, Vector3 size, Vector3 center = {}) {
    auto object = engine_->CreateObject(name);
    object->SetLocalPosition(at);
    auto box = object->AddComponent<BoxCollider>();
    box->size = size;
    box->center = center;
    return box;
  }
  // The name of the object hit, or "" on a miss.
  std::string HitName(const Ray& ray, uint32_t mask = engine::kDefaultRaycastLayers,
                      engine::TriggerRule rule = engine::TriggerRule::UseGlobal) {
    RayHit hit;
    // An empty name stands for a miss, so objects in tests that use this helper need names that
    // are not empty.
    if (!engine::Raycast(*engine_, ray, hit, engine::kUnlimitedDistance, mask, rule)) return "";
    return hit.collider->Owner().Name();
  }
};

// ------------------------------------------------------------- shapes

struct ShapeCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // Builds the colliders when the test runs. The table is initialised before any fixture exists,
  // so it cannot hold colliders itself.
  std::function<void(PhysicsTest&)> scene;
  // The direction need not have unit length; distances are still measured in world units.
  Ray ray;
  float max_distance;
  std::optional<float> distance;  // nothing: a miss
  // Compared only on a hit, so the cases that miss leave it at zero.
  Vector3 normal;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

class RaycastShapes : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RaycastShapes, HitOrMiss) {
  const ShapeCase& c = GetParam();
  c.scene(*this);
  RayHit hit;
  hit.distance = -1;  // a miss must leave the record as it was
  const bool found = engine::Raycast(*engine_, c.ray, hit, c.max_distance);
  // Stopping here on a mismatch also protects the reads of c.distance below: past this line, a hit
  // implies that a distance is present.
  ASSERT_EQ(found, c.distance.has_value());
  if (!found) {
    EXPECT_EQ(hit.distance, -1);
    EXPECT_EQ(hit.collider, nullptr);
    return;
  }
  EXPECT_NEAR(hit.distance, *c.distance, 1e-4f);
  ExpectNear(hit.normal, c.normal);
  // Recomputes the point from the unit direction. In BoxDiagonal the direction (1, 0, 4) has
  // length sqrt(17), so that distance from (-1, 0, 0) ends at (0, 0, 4), on the front face.
  ExpectNear(hit.point, c.ray.origin + engine::Normalized(c.ray.direction) * *c.distance);
  EXPECT_NE(hit.collider, nullptr);
}

// The surface nearest the origin is at z 5 - 1 = 4, which is the distance most cases with this
// sphere expect.
auto OneSphere = [](PhysicsTest& t) { t.Sphere("s", {0, 0, 5}, 1); };
// Covers -1 to 1 in x and y and 4 to 6 in z. A ray from x -10 meets the side at x -1 after 9
// units, and one from y 10 meets the top at y 1 after 9.
auto OneBox = [](PhysicsTest& t) { t.Box("b", {0, 0, 5}, {2, 2, 2}); };

// The rules pinned at the edges: a ray that only touches a sphere hits it, so x 1 meets the sphere
// at (1, 0, 5) after 5 units. A ray that starts inside a shape misses it. The maximum distance is
// inclusive, so 4 reaches a surface at 4 while 3.9 does not. A negative or NaN maximum and a zero
// direction are misses, not errors.
const ShapeCase kShapeCases[] = {
    {"SphereAhead", OneSphere, {kOrigin, kForward}, engine::kUnlimitedDistance, 4, {0, 0, -1}},
    {"SphereBehind", OneSphere, {kOrigin, {0, 0, -1}}, engine::kUnlimitedDistance, {}, {}},
    {"SphereBeside", OneSphere, {{2, 0, 0}, kForward}, engine::kUnlimitedDistance, {}, {}},
    {"SphereGrazed", OneSphere, {{1, 0, 0}, kForward}, engine::kUnlimitedDistance, 5, {1, 0, 0}},
    {"FromInsideSphere", OneSphere, {{0, 0, 5}, kForward}, engine::kUnlimitedDistance, {}, {}},
    {"LongDirection", OneSphere, {kOrigin, {0, 0, 10}}, engine::kUnlimitedDistance, 4, {0, 0, -1}},
    {"NegativeRadius",
     [](PhysicsTest& t) {
       // A negative radius counts by its magnitude, and the normal still points out of the sphere,
       // towards the ray's origin.
       t.Sphere("s", {0, 0, 5}, -1);
     },
     {kOrigin, kForward},
     engine::kUnlimitedDistance,
     4,
     {0, 0, -1}},
    {"ShortOfMaxDistance", OneSphere, {kOrigin, kForward}, 3.9f, {}, {}},
    {"AtMaxDistance", OneSphere, {kOrigin, kForward}, 4, 4, {0, 0, -1}},
    {"NegativeMaxDistance", OneSphere, {kOrigin, kForward}, -1, {}, {}},
    {"NaNMaxDistance", OneSphere, {kOrigin, kForward}, std::nanf(""), {}, {}},
    {"ZeroDirection", OneSphere, {kOrigin, {0, 0, 0}}, engine::kUnlimitedDistance, {}, {}},
    {"BoxFront", OneBox, {kOrigin, kForward}, engine::kUnlimitedDistance, 4, {0, 0, -1}},
    {"BoxSide", OneBox, {{-10, 0, 5}, {1, 0, 0}}, engine::kUnlimitedDistance, 9, {-1, 0, 0}},
    {"BoxFromAbove", OneBox, {{0, 10, 5}, {0, -1, 0}}, engine::kUnlimitedDistance, 9, {0, 1, 0}},
    {"BoxDiagonal",
     OneBox,
     {{-1, 0, 0}, {1, 0, 4}},
     engine::kUnlimitedDistance,
     std::sqrt(17.f),
     {0, 0, -1}},
    {"BoxParallelOutside", OneBox, {{0, 2, 0}, kForward}, engine::kUnlimitedDistance, {}, {}},
    {"FromInsideBox", OneBox, {{0, 0, 5}, kForward}, engine::kUnlimitedDistance, {}, {}},
    {"BoxCentreOffset",
     [](PhysicsTest& t) {
       // The box's middle is at z 5 + 3 = 8, so its front face is at 7.
       t.Box("b", {0, 0, 5}, {2, 2, 2}, {0, 0, 3});
     },
     {kOrigin, kForward},
     engine::kUnlimitedDistance,
     7,
     {0, 0, -1}},
    {"BoxNegativeSize",
     [](PhysicsTest& t) {
       // Negative edge lengths also count by magnitude, giving the same front face at z 4 as
       // OneBox.
       t.Box("b", {0, 0, 5}, {-2, -2, -2});
     },
     {kOrigin, kForward},
     engine::kUnlimitedDistance,
     4,
     {0, 0, -1}},
};

INSTANTIATE_TEST_SUITE_P(Physics, RaycastShapes, ::testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------- selection

TEST_F(PhysicsTest, TheNearestOfSeveralIsHitWhateverTheirOrder) {
  // The farther sphere is created first, so picking the first collider found would fail. From the
  // origin the box starts at 4.5 and the sphere at 9; from z 20 looking back, the sphere is 9 away
  // and the box 14.5.
  Sphere("far", {0, 0, 10}, 1);
  Box("near", {0, 0, 5}, {1, 1, 1});
  Sphere("aside", {0, 5, 2}, 1);
  EXPECT_EQ(HitName({kOrigin, kForward}), "near");
  EXPECT_EQ(HitName({{0, 0, 20}, {0, 0, -1}}), "far");
}

TEST_F(PhysicsTest, OfTwoAtTheSameDistanceTheFirstCreatedIsHit) {
  // Both surfaces are exactly 4 away, so creation order alone settles the result.
  Sphere("first", {0, 0, 5}, 1);
  Sphere("second", {0, 0, 5}, 1);
  EXPECT_EQ(HitName({kOrigin, kForward}), "first");
}

TEST_F(PhysicsTest, CollidersFollowTheirObject) {
  auto sphere = Sphere("s", {0, 0, 5}, 1);
  // No frame is stepped before the ray, so the query must see the new position at once: 8 - 1 = 7.
  sphere->Owner().SetLocalPosition({0, 0, 8});
  RayHit hit;
  ASSERT_TRUE(engine::Raycast(*engine_, {kOrigin, kForward}, hit));
  EXPECT_NEAR(hit.distance, 7, 1e-4f);
}

// A collider sits where its object is in the world, so it moves with a parent.
TEST_F(PhysicsTest, CollidersOfChildrenFollowTheirParent) {
  auto sphere = Sphere("child", {0, 0, 2}, 1);
  auto parent = engine_->CreateObject("parent");
  parent->SetLocalPosition({0, 0, 6});
  sphere->Owner().SetParent(parent);
  // Set again after parenting, so the result does not depend on what SetParent does to the local
  // position. The world position is 6 + 2 = 8, and the surface is at 7.
  sphere->Owner().SetLocalPosition({0, 0, 2});
  RayHit hit;
  ASSERT_TRUE(engine::Raycast(*engine_, {kOrigin, kForward}, hit));
  EXPECT_NEAR(hit.distance, 7, 1e-4f);
}

// Each sphere before the last is left out for a different reason. All lie on the ray and nearer
// than the last, so one that wrongly took part would be named instead.
TEST_F(PhysicsTest, OnlyEnabledCollidersOfActiveObjectsInTheSceneTakePart) {
  const Ray ray{kOrigin, kForward};
  auto disabled = Sphere("disabled", {0, 0, 2}, 1);
  disabled->enabled = false;
  auto inactive = Sphere("inactive", {0, 0, 4}, 1);
  inactive->Owner().SetActive(false);
  auto parent = engine_->CreateObject("parent");
  auto child = Sphere("child", {0, 0, 6}, 1);
  // The child stays active itself; only its parent's state takes it out of the query.
  child->OwnerRef()->SetParent(parent);
  parent->SetActive(false);
  auto detached = engine_->CreateDetachedObject("detached");
  detached->SetLocalPosition({0, 0, 8});
  detached->AddComponent<SphereCollider>()->radius = 1;
  auto destroyed = Sphere("destroyed", {0, 0, 10}, 1);
  // The ray is cast without a step in between, so a destroyed object must drop out immediately,
  // not at the end of the frame.
  engine_->Destroy(destroyed->Owner());
  Sphere("last", {0, 0, 12}, 1);
  EXPECT_EQ(HitName(ray), "last");

  // Restored from back to front, so each collider that returns is nearer than the previous hit and
  // must replace it.
  parent->SetActive(true);
  EXPECT_EQ(HitName(ray), "child");
  inactive->Owner().SetActive(true);
  EXPECT_EQ(HitName(ray), "inactive");
  disabled->enabled = true;
  EXPECT_EQ(HitName(ray), "disabled");
}

// ------------------------------------------------------------- triggers

struct TriggerCase {
  bool global;
  engine::TriggerRule rule;
  bool hits_trigger;
};

class RaycastTriggers : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(RaycastTriggers, TheRuleDecidesWhetherATriggerIsHit) {
  const TriggerCase& c = GetParam();
  // The trigger stands in front of the solid sphere, so ignoring it must let the ray go on to the
  // solid one rather than end in a miss.
  Sphere("trigger", {0, 0, 5}, 1)->isTrigger = true;
  Sphere("solid", {0, 0, 10}, 1);
  engine::SetQueriesHitTriggers(c.global);
  EXPECT_EQ(HitName({kOrigin, kForward}, engine::kDefaultRaycastLayers, c.rule),
            c.hits_trigger ? "trigger" : "solid");
}

using engine::TriggerRule;
// Ignore and Collide give the same answer under either global value; only UseGlobal follows it.
INSTANTIATE_TEST_SUITE_P(Physics, RaycastTriggers,
                         ::testing::Values(TriggerCase{true, TriggerRule::UseGlobal, true},
                                           TriggerCase{false, TriggerRule::UseGlobal, false},
                                           TriggerCase{true, TriggerRule::Ignore, false},
                                           TriggerCase{false, TriggerRule::Ignore, false},
                                           TriggerCase{true, TriggerRule::Collide, true},
                                           TriggerCase{false, TriggerRule::Collide, true}));

TEST_F(PhysicsTest, QueriesHitTriggersByDefault) {
  EXPECT_TRUE(engine::QueriesHitTriggers());
}

// ------------------------------------------------------------- layers

TEST_F(PhysicsTest, LayerMasksSelectColliders) {
  const Ray ray{kOrigin, kForward};
  auto ignored = Sphere("ignored", {0, 0, 2}, 1);
  engine::SetLayer(ignored->Owner(), engine::kIgnoreRaycastLayer);
  auto layered = Sphere("layer 8", {0, 0, 4}, 1);
  engine::SetLayer(layered->Owner(), 8);
  Sphere("default", {0, 0, 6}, 1);

  EXPECT_EQ(HitName(ray), "layer 8") << "the default mask leaves out the ignore-raycast layer";
  EXPECT_EQ(HitName(ray, engine::kAllLayers), "ignored");
  // With bit 8 cleared, the ray passes the sphere at z 4 and reaches the one at z 6.
  EXPECT_EQ(HitName(ray, engine::kDefaultRaycastLayers & ~engine::LayerBit(8)), "default");
  EXPECT_EQ(HitName(ray, engine::LayerBit(0)), "default");
  // An empty mask selects no layer, so even colliders on layer 0 are missed.
  EXPECT_EQ(HitName(ray, 0), "");

  // A changed layer counts from the next ray on. This sphere is nearer than the default one, so it
  // now wins on layer 0.
  engine::SetLayer(layered->Owner(), 0);
  EXPECT_EQ(HitName(ray, engine::LayerBit(0)), "layer 8");
}

TEST_F(PhysicsTest, LayersAreZeroToThirtyOne) {
  auto object = engine_->CreateObject("o");
  EXPECT_EQ(engine::LayerOf(*object), 0);
  engine::SetLayer(*object, 31);
  EXPECT_EQ(engine::LayerOf(*object), 31);
  // The mask is a 32-bit value with one bit per layer, which makes 31 the last layer. A refused
  // value leaves the earlier layer in place, as the check for 31 below shows.
  EXPECT_THROW(engine::SetLayer(*object, 32), std::out_of_range);
  EXPECT_THROW(engine::SetLayer(*object, -1), std::out_of_range);
  EXPECT_EQ(engine::LayerOf(*object), 31);
  EXPECT_EQ(engine::LayerOf(*engine_->CreateObject("other")), 0);
}

TEST_F(PhysicsTest, ALayerBelongsToItsObjectOnly) {
  // Many objects come and go; each new one starts on layer 0 whatever its
  // predecessors were set to.
  for (int i = 0; i < 300; ++i) {
    auto object = engine_->CreateObject("o");
    ASSERT_EQ(engine::LayerOf(*object), 0);
    // Gives 1 to 31 and never 0, so a layer left over from a destroyed object would fail the check
    // above.
    engine::SetLayer(*object, 1 + i % 31);
    engine_->Destroy(*object);
  }
}

}  // namespace
