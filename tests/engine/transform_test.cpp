#include "engine/transform.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene_object.h"
#include "tests/engine/engine_fixture.h"

using engine::Quaternion;
using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

class TransformTest : public enginetest::EngineTest {
 protected:
  Ref<SceneObject> Make(const std::string& name, const Ref<SceneObject>& parent = nullptr) {
    return engine_->CreateObject(name, parent);
  }
  static std::string Names(const std::vector<Ref<SceneObject>>& objects) {
    std::string out;
    for (auto& o : objects) out += o->Name();
    return out;
  }
};

TEST_F(TransformTest, RotationsApplyZThenXThenY) {
  ExpectNear(Quaternion::Euler({0, 0, 90}) * Vector3{1, 0, 0}, {0, 1, 0});
  ExpectNear(Quaternion::Euler({90, 0, 0}) * Vector3{0, 1, 0}, {0, 0, 1});
  // z first takes x to y, which y then leaves alone; y first would give -z.
  ExpectNear(Quaternion::Euler({0, 90, 90}) * Vector3{1, 0, 0}, {0, 1, 0});
  for (Vector3 angles : {Vector3{10, 20, 30}, Vector3{350, 100, 200}, Vector3{45, 0, 270}}) {
    SCOPED_TRACE(::testing::Message() << angles.x << " " << angles.y << " " << angles.z);
    ExpectNear(Quaternion::Euler(angles).EulerAngles(), angles, 1e-2f);
  }
  // At x = 90 only y - z is defined; the rotation itself must survive.
  Quaternion locked = Quaternion::Euler({90, 30, 40});
  Vector3 v{1, 2, 3};
  ExpectNear(Quaternion::Euler(locked.EulerAngles()) * v, locked * v, 1e-3f);
}

// Forward goes where it is told and up stays as near the given up as it can,
// in every branch of the matrix-to-rotation conversion and the degenerate ones.
TEST_F(TransformTest, LookRotationTurnsForwardAndKeepsUpNear) {
  const struct {
    Vector3 forward, up, expected_up;
  } cases[] = {
      {{0, 0, 1}, {0, 1, 0}, {0, 1, 0}},     // identity
      {{0, 0, -1}, {0, 1, 0}, {0, 1, 0}},    // turned round: x and z flip
      {{1, 0, 0}, {0, 1, 0}, {0, 1, 0}},     // a quarter turn about y
      {{0, 1, 0}, {0, 0, -1}, {0, 0, -1}},   // looking up
      {{0, -3, 0}, {0, 0, 1}, {0, 0, 1}},    // looking down, not unit length
      {{0, 0, 1}, {0, -1, 0}, {0, -1, 0}},   // upside down
      {{0, 0, -1}, {0, -1, 0}, {0, -1, 0}},  // turned round and upside down
      {{1, 1, 1}, {0, 1, 0}, {-0.40825f, 0.81650f, -0.40825f}},
      {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}},  // up along forward: another up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.forward.x << " " << c.forward.y << " " << c.forward.z);
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    ExpectNear(q * Vector3{0, 0, 1}, engine::Normalized(c.forward));
    ExpectNear(q * Vector3{0, 1, 0}, c.expected_up);
  }
  EXPECT_EQ(Quaternion::LookRotation({0, 0, 0}), Quaternion::Identity());

  auto eye = Make("eye");
  eye->GetTransform().SetLocalPosition({1, 2, 3});
  eye->GetTransform().LookAt({1, 2, 10});
  ExpectNear(eye->GetTransform().TransformDirection({0, 0, 1}), {0, 0, 1});
  eye->GetTransform().LookAt({4, 2, 3});
  ExpectNear(eye->GetTransform().TransformDirection({0, 0, 1}), {1, 0, 0});
}

// The spring behind elastic scrolling: it settles on the target and, even
// when it arrives fast, never passes it.
TEST(SmoothDampTest, ApproachesWithoutPassingTheTarget) {
  for (float start_velocity : {0.0f, 50.0f, 5000.0f}) {
    SCOPED_TRACE(start_velocity);
    float position = 0, velocity = start_velocity;
    for (int i = 0; i < 120; ++i) {
      position = engine::SmoothDamp(position, 10, velocity, 0.1f, 1.0f / 60);
      ASSERT_LE(position, 10) << "frame " << i;
    }
    EXPECT_NEAR(position, 10, 1e-3f);
  }
}

TEST_F(TransformTest, HandWorkedWorldPlacementAndRoundTrips) {
  auto parent = Make("p");
  auto child = Make("c", parent);
  Transform& p = parent->GetTransform();
  Transform& c = child->GetTransform();
  p.SetLocalPosition({10, 0, 0});
  p.SetLocalEulerAngles({0, 0, 90});
  p.SetLocalScale({2, 2, 2});
  c.SetLocalPosition({1, 0, 0});
  // Scaled to 2, turned onto +y, moved by 10 in x.
  ExpectNear(c.Position(), {10, 2, 0});
  ExpectNear(c.TransformPoint({0, 1, 0}), {8, 2, 0});
  ExpectNear(c.WorldScale(), {2, 2, 2});
  ExpectNear(c.TransformDirection({1, 0, 0}), {0, 1, 0});

  // Non-uniform scales and rotations on three levels: every point comes back.
  auto grandchild = Make("g", child);
  Transform& g = grandchild->GetTransform();
  c.SetLocalEulerAngles({30, 60, 10});
  c.SetLocalScale({1, 3, 0.5f});
  g.SetLocalPosition({-4, 2, 7});
  g.SetLocalEulerAngles({0, 45, 0});
  g.SetLocalScale({0.25f, 1, 2});
  for (Vector3 point : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-50, 0.5f, 8}}) {
    ExpectNear(g.InverseTransformPoint(g.TransformPoint(point)), point, 1e-3f);
    ExpectNear(g.TransformPoint(g.InverseTransformPoint(point)), point, 1e-3f);
    ExpectNear(g.InverseTransformDirection(g.TransformDirection(point)), point, 1e-3f);
  }
}

TEST_F(TransformTest, WorldValuesFollowTheParentAtOnce) {
  auto parent = Make("p");
  auto child = Make("c", parent);
  child->SetLocalPosition({1, 1, 0});
  parent->SetLocalPosition({5, 0, 0});
  ExpectNear(child->GetTransform().Position(), {6, 1, 0});
  parent->GetTransform().SetLocalScale({3, 1, 1});
  ExpectNear(child->GetTransform().Position(), {8, 1, 0});
  child->GetTransform().SetPosition({0, 0, 0});
  ExpectNear(child->LocalPosition(), {-5.0f / 3, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsLocalOrWorldPlacement) {
  auto a = Make("a");
  auto b = Make("b");
  auto child = Make("c", a);
  a->GetTransform().SetLocalPosition({10, 0, 0});
  b->GetTransform().SetLocalPosition({0, 5, 0});
  b->GetTransform().SetLocalEulerAngles({0, 0, 90});
  b->GetTransform().SetLocalScale({2, 2, 2});
  child->SetLocalPosition({1, 0, 0});

  child->GetTransform().SetParent(&b->GetTransform(), true);
  EXPECT_EQ(child->Parent(), b.get());
  ExpectNear(child->GetTransform().Position(), {11, 0, 0});
  ExpectNear(child->GetTransform().Rotation() * Vector3{1, 0, 0}, {1, 0, 0});
  ExpectNear(child->GetTransform().WorldScale(), {1, 1, 1});

  child->GetTransform().SetParent(&a->GetTransform(), false);
  ExpectNear(child->LocalPosition(), {-2.5f, -5.5f, 0}, 1e-3f);  // local values unchanged

  // A parent under its own child is refused and leaves everything as it was.
  a->GetTransform().SetParent(&child->GetTransform(), true);
  EXPECT_EQ(a->Parent(), nullptr);
  ExpectNear(a->GetTransform().Position(), {10, 0, 0});
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
  auto root = Make("r");
  for (const char* name : {"a", "b", "c", "d"}) Make(name, root);
  auto child = [&](const char* name) -> Transform& {
    return root->FindChild(name)->GetTransform();
  };
  EXPECT_EQ(child("c").SiblingIndex(), 2);

  struct Step {
    const char* object;
    int index;  // -100: first, 100: last
    const char* order;
  };
  const Step steps[] = {
      {"a", 2, "bcad"},  {"d", 0, "dbca"},   {"b", 3, "dcab"},    {"c", 99, "dabc"},
      {"c", -7, "cdab"}, {"b", 100, "cdab"}, {"a", -100, "acdb"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.object) + " to " + std::to_string(s.index));
    if (s.index == -100)
      child(s.object).SetAsFirstSibling();
    else if (s.index == 100)
      child(s.object).SetAsLastSibling();
    else
      child(s.object).SetSiblingIndex(s.index);
    EXPECT_EQ(Names(root->Children()), s.order);
  }
  EXPECT_EQ(child("d").SiblingIndex(), 2);
  EXPECT_EQ(&root->GetTransform().Child(3), &child("b"));
  EXPECT_THROW(root->GetTransform().Child(4), std::out_of_range);

  // Scene roots are siblings too, and lookups by name follow their order.
  auto twin = Make("r");
  twin->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(engine_->RootObjects().front(), twin);
  EXPECT_EQ(engine_->Find("r"), twin);
}

TEST_F(TransformTest, DegenerateAndBadValues) {
  auto parent = Make("p");
  auto child = Make("c", parent);
  parent->GetTransform().SetLocalScale({0, 1, 1});
  Vector3 local = child->GetTransform().InverseTransformPoint({3, 4, 5});
  EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));

  Transform& t = child->GetTransform();
  EXPECT_THROW(t.SetLocalRotation({0, 0, 0, 0}), std::invalid_argument);
  EXPECT_THROW(t.SetLocalPosition({NAN, 0, 0}), std::invalid_argument);
  EXPECT_THROW(t.SetLocalScale({1, INFINITY, 1}), std::invalid_argument);
  t.SetLocalRotation({0, 0, 2, 0});  // normalized on the way in
  ExpectNear(t.LocalRotation() * Vector3{1, 0, 0}, {-1, 0, 0});
}

}  // namespace
