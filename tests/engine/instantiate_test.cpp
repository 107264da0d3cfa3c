// Copies of scene-object trees: structure, placement and the components that
// copy themselves. The UI kinds' copies: tests/engine/ui/copy_test.cpp.

#include "engine/instantiate.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "tests/engine/engine_fixture.h"
#include "tests/support/scene_tree.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

// A behaviour that copies itself with its label and counts its enables.
class Tag : public engine::Behaviour {
 public:
  explicit Tag(std::string label) : label(std::move(label)) {}
  std::string label;
  int enables = 0;

  // Hands over the label alone, so a copy's enables starts at 0 and counts the copy's own
  // enabling. The enabled flag is not set here either; Instantiate has to carry it over.
  engine::Ref<engine::Component> CopyOnto(SceneObject& target) const override {
    return target.AddComponent<Tag>(label);
  }

 protected:
  void OnEnable() override { ++enables; }
};

// A component whose copy is refused.
class Unrepeatable : public engine::Component {
 public:
  engine::Ref<engine::Component> CopyOnto(SceneObject&) const override {
    throw std::runtime_error("this one cannot be copied");
  }
};

class InstantiateTest : public enginetest::EngineTest {
 protected:
  // item (Tag "root") / label (Recorder, Tag "label") / icon (inactive, Tag "icon")
  void SetUp() override {
    item_ = engine_->CreateObject("item");
    item_->GetTransform().SetLocalScale({2, 2, 1});
    item_->GetTransform().SetLocalEulerAngles({0, 0, 30});
    item_->GetTransform().SetLocalPosition({5, -7, 3});
    item_->AddComponent<Tag>("root");
    label_ = engine_->CreateObject("label", item_);
    label_->SetLocalPosition({1, 2, 0});
    // Recorder does not override CopyOnto, so it stands for the components a copy leaves out.
    label_->AddComponent<enginetest::Recorder>("label", &journal_);
    label_->AddComponent<Tag>("label")->SetEnabled(false);
    icon_ = engine_->CreateObject("icon", label_);
    icon_->SetActive(false);
    icon_->AddComponent<Tag>("icon");
    list_ = engine_->CreateObject("list");
  }

  Ref<SceneObject> item_, label_, icon_, list_;
};

TEST_F(InstantiateTest, CopiesTheTreeWithItsPlacement) {
  // With one child already there, the test can tell that the copy is added last.
  engine_->CreateObject("first", list_);
  auto copy = engine::Instantiate(*item_, list_);
  ASSERT_EQ(list_->Children().size(), 2u);
  EXPECT_EQ(list_->Children().back(), copy);  // the parent's last child
  EXPECT_NE(copy, item_);
  EXPECT_EQ(copy->Name(), "item");
  EXPECT_EQ(copy->LocalPosition(), (Vector3{5, -7, 3}));
  EXPECT_EQ(copy->GetTransform().LocalScale(), (Vector3{2, 2, 1}));
  EXPECT_NEAR(copy->GetTransform().LocalEulerAngles().z, 30, 1e-3f);

  ASSERT_EQ(copy->Children().size(), 1u);
  auto label = copy->Children()[0];
  EXPECT_EQ(label->Name(), "label");
  EXPECT_EQ(label->LocalPosition(), (Vector3{1, 2, 0}));
  ASSERT_EQ(label->Children().size(), 1u);
  EXPECT_EQ(label->Children()[0]->Name(), "icon");
  EXPECT_EQ(testsupport::CountTree(*item_), 3);  // the original is untouched
}

TEST_F(InstantiateTest, ACopyThatFailsLeavesNothingInTheScene) {
  // On the innermost object and not on the root, so that the failure can come when part of the
  // tree has already been copied.
  icon_->AddComponent<Unrepeatable>();
  // A copy without a parent becomes a root object, so a leftover would raise this count.
  const size_t roots = engine_->RootObjects().size();
  EXPECT_THROW(engine::Instantiate(*item_, nullptr), std::runtime_error);
  // A frame runs before the count, so the check is about what stays in the scene, not about the
  // moment of the throw.
  engine_->Step();
  EXPECT_EQ(engine_->RootObjects().size(), roots);
  EXPECT_THROW(engine::Instantiate(*item_, list_), std::runtime_error);
  engine_->Step();
  EXPECT_EQ(list_->Children().size(), 0u) << "no half-made copy under the parent";
}

TEST_F(InstantiateTest, CopiesOnlyComponentsThatCopyThemselves) {
  // Drops what the original's Recorder noted during SetUp; a Recorder made by the copy would show
  // up as a new entry.
  journal_.clear();
  auto copy = engine::Instantiate(*item_, nullptr);
  EXPECT_EQ(copy->Parent(), nullptr);
  auto label = copy->Children()[0];
  auto icon = label->Children()[0];

  ASSERT_TRUE(copy->GetComponent<Tag>());
  EXPECT_EQ(copy->GetComponent<Tag>()->label, "root");
  EXPECT_EQ(copy->GetComponent<Tag>()->enables, 1);
  ASSERT_TRUE(label->GetComponent<Tag>());
  EXPECT_FALSE(label->GetComponent<Tag>()->Enabled());
  // Zero, not one: the copy is disabled before OnEnable could reach it, rather than enabled first
  // and switched off afterwards.
  EXPECT_EQ(label->GetComponent<Tag>()->enables, 0);
  EXPECT_FALSE(label->GetComponent<enginetest::Recorder>());  // not copyable: left out
  EXPECT_TRUE(journal_.empty());

  // An inactive original gives an inactive copy whose components were never enabled.
  EXPECT_FALSE(icon->ActiveSelf());
  ASSERT_TRUE(icon->GetComponent<Tag>());
  EXPECT_EQ(icon->GetComponent<Tag>()->label, "icon");
  EXPECT_EQ(icon->GetComponent<Tag>()->enables, 0);
  // The component's own enabled flag was on all along; activating its object is what brings the
  // first OnEnable.
  icon->SetActive(true);
  EXPECT_EQ(icon->GetComponent<Tag>()->enables, 1);
}

// A kind derived from Tag that does not copy itself would come out as a Tag.
class PlainSubTag : public Tag {
 public:
  PlainSubTag() : Tag("sub") {}
};

TEST_F(InstantiateTest, AKindThatOnlyInheritsItsCopyIsLeftOutWithAnErrorLine) {
  engine::LogCapture log;
  // The original now has two components that count as a Tag, the plain one and the sub-kind. Had
  // the inherited CopyOnto been used for the second, the copy would hold two Tags and the count
  // below would be 2.
  item_->AddComponent<PlainSubTag>();
  auto copy = engine::Instantiate(*item_, nullptr);
  ASSERT_EQ(copy->GetComponents<Tag>().size(), 1u) << "the Tag, not the sub-kind as a Tag";
  EXPECT_EQ(copy->GetComponent<Tag>()->label, "root");
  EXPECT_FALSE(copy->GetComponent<PlainSubTag>());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("PlainSubTag"), std::string::npos) << log.Errors()[0];
  EXPECT_NE(log.Errors()[0].find("\"item\""), std::string::npos) << log.Errors()[0];
}

TEST_F(InstantiateTest, ACopyInsideItsOwnTreeCopiesTheTreeAsItWas) {
  // The new parent lies inside the tree being copied. Reading the children while the copy grows
  // among them would copy the copy as well; the tree as it was has 3 objects, so the copy has 3
  // and the original then holds 3 + 3 = 6.
  auto copy = engine::Instantiate(*item_, label_);
  EXPECT_EQ(copy->Parent(), label_.get());
  EXPECT_EQ(testsupport::CountTree(*copy), 3);
  EXPECT_EQ(testsupport::CountTree(*item_), 6);
  // The second copy starts from those 6 objects, the first copy included, and has 6 itself.
  auto again = engine::Instantiate(*item_, item_);
  EXPECT_EQ(testsupport::CountTree(*again), 6);
}

TEST_F(InstantiateTest, DestroyedOriginalOrParentIsAClearError) {
  auto gone = engine_->CreateObject("gone");
  // gone still holds the object after this, so dereferencing it is valid and the destroyed state
  // is what gets refused.
  engine_->Destroy(*gone);
  EXPECT_THROW(engine::Instantiate(*gone, nullptr), std::invalid_argument);
  // A null parent means a root object, but a destroyed one is refused and not treated as null.
  EXPECT_THROW(engine::Instantiate(*item_, gone), std::invalid_argument);
}

}  // namespace
