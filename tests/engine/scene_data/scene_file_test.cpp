// Scene files on the engine alone: the format's object keys, settings,
// references inside the tree and assets, written and read back, and the
// errors that leave nothing in the scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/component_kinds.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/scene_data/scene_file.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rectangle.h"
#include "tests/support/temp_engine.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::ui::Image;
using engine::ui::Text;
using engine::ui::UIRectangle;

// A kind whose reference is a property: what a file reads goes in through
// the setter once the tree exists, and the setter's side effect happens.
class Pointer : public engine::Component {
  M3_SCENE_SETTINGS(Pointer)

 public:
  template <class V>
  static void Settings(V& v) {
    // Giving the getter and setter instead of the field makes a load go through SetTarget, so its
    // side effects are not skipped.
    v("target", &Pointer::Target, &Pointer::SetTarget);
  }
  const Ref<Image>& Target() const { return target_; }
  void SetTarget(Ref<Image> target) {
    target_ = std::move(target);
    // Counts each call, even one with a null or unchanged target, so a test can tell a single set
    // from a repeated one.
    ++sets_;
  }
  int sets_ = 0;

 private:
  Ref<Image> target_;
};

// Runs before every test of the fixture, so in one process the same kinds are added again and
// again; adding a kind twice under its name must stay harmless. The names given here are the ones
// the scene texts use under "kind".
void RegisterKinds() {
  engine::AddComponentKind(
      engine::ComponentKindOf<Pointer>("Test.Pointer", engine::AddingByName::Allowed));
  using engine::AddingByName;
  engine::AddComponentKind(
      engine::ComponentKindOf<UIRectangle>("Engine.UI.UIRectangle", AddingByName::Allowed));
  engine::AddComponentKind(
      engine::ComponentKindOf<Image>("Engine.UI.Image", AddingByName::Allowed));
  engine::AddComponentKind(engine::ComponentKindOf<Text>("Engine.UI.Text", AddingByName::Allowed));
}

class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterKinds();
    auto texture = std::make_shared<engine::Texture>(4, 4);
    // The name given here is the one scene texts use to refer to the sprite, and the one FindAsset
    // compares with.
    gem_ = engine::Sprite::WholeTexture("Textures/gem", texture);
  }

  // Both the type and the name must match. A null result means there is no such asset, which the
  // load reports as an error, as in "no Sprite named Textures/none".
  Ref<engine::Object> FindAsset(const std::string& name, const std::type_info& type) const {
    if (type == typeid(engine::Sprite) && name == gem_->Name()) return gem_;
    return nullptr;
  }

  // Parses first and builds second, letting errors from either stage reach the caller. With no
  // parent given, the objects become roots of the scene, which is what RootCount can see.
  std::vector<Ref<SceneObject>> Build(const std::string& text,
                                      const Ref<SceneObject>& parent = nullptr) {
    auto file = engine::ParseSceneFile(text, "test.scene");
    return engine::BuildSceneObjects(
        *engine_, file, parent,
        [this](const std::string& n, const std::type_info& t) { return FindAsset(n, t); });
  }

  size_t RootCount() const { return engine_->RootObjects().size(); }

  testsupport::TempEngine engine_;
  Ref<engine::Sprite> gem_;
};

// This is the exact text the writer produces, so spacing, key order and the final newline all
// matter. Row has no "active" key while the inactive Label has one: the writer leaves the key out
// for an active object. Adding "active": true to Row would still load, but the text written back
// would differ.
const char* const kRow = R"({
  "format": "m3scene 1",
  "objects": [
    {
      "name": "Row",
      "layer": 5,
      "scale": [2, 2, 1],
      "components": [
        {
          "kind": "Engine.UI.UIRectangle",
          "anchorMin": [0, 1],
          "sizeDelta": [300.5, 40]
        },
        {
          "kind": "Engine.UI.Image",
          "enabled": false,
          "color": [0.1, 0.2, 0.3, 1],
          "sprite": "Textures/gem",
          "type": "Filled",
          "fillAmount": 0.25
        }
      ],
      "children": [
        {
          "name": "Label",
          "active": false,
          "components": [
            {
              "kind": "Engine.UI.Text",
              "text": "Level 1",
              "fontSize": 32,
              "alignment": "MiddleCenter"
            }
          ]
        }
      ]
    }
  ]
}
)";

TEST_F(SceneFileTest, ALoadedFileWrittenBackIsTheSameText) {
  auto roots = Build(kRow);
  ASSERT_EQ(roots.size(), 1u);
  auto image = roots[0]->GetComponent<Image>();
  ASSERT_TRUE(image);
  // Compares references, not contents: the image must hold the very sprite FindAsset returned.
  EXPECT_EQ(image->GetSprite(), gem_);
  EXPECT_EQ(image->Type(), engine::ui::ImageType::Filled);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
  EXPECT_FALSE(image->Enabled());
  auto label = roots[0]->FindChild("Label");
  ASSERT_TRUE(label);
  EXPECT_FALSE(label->ActiveSelf());
  EXPECT_EQ(label->GetComponent<Text>()->GetText(), "Level 1");
  // Numbers must come back as they were typed. 0.1 has no exact binary form, so the writer has to
  // print a short decimal and not all the digits of the stored value.
  EXPECT_EQ(engine::WriteSceneObjects(roots), kRow);
}

TEST_F(SceneFileTest, ALiveTreeWrittenAndReadBackWritesTheSameText) {
  auto row = engine_->CreateObject("Row");
  auto image = row->AddComponent<Image>();
  image->SetSprite(gem_);
  image->SetPreserveAspect(true);
  UIRectangle::Of(*row)->SetAnchoredPosition({12, -7.5f});
  auto label = engine_->CreateObject("Label", row);
  // Covers text that needs care in JSON: a two-byte UTF-8 letter and quotes that have to be
  // escaped.
  label->AddComponent<Text>()->SetText("caf\xc3\xa9 \"quoted\"");
  const std::string written = engine::WriteSceneObjects(std::vector{row});
  auto copy = Build(written);
  ASSERT_EQ(copy.size(), 1u);
  EXPECT_EQ(copy[0]->GetComponent<Image>()->GetSprite(), gem_);
  // Comparing the two texts also covers what is not checked one by one, such as the anchored
  // position and the preserved aspect.
  EXPECT_EQ(engine::WriteSceneObjects(copy), written);
}

TEST_F(SceneFileTest, AFileWithAnErrorSaysWhereAndLeavesNothingInTheScene) {
  struct Case {
    const char* what;
    std::string text;
    const char* line;
  };
  // Puts the faulty part in a child object, so the expected path is Row/Cell and not just a root's
  // name. The extra text is pasted in front of "components" and must bring its own trailing comma;
  // empty components give an empty array.
  auto file = [](const std::string& components, const std::string& extra = "") {
    return R"({"format": "m3scene 1", "objects": [{"name": "Row", "children": [{"name": "Cell", )" +
           extra + R"("components": [)" + components + "]}]}]}";
  };
  // The expected lines differ in how far the path reaches. A bad setting is named after its kind,
  // as in Engine.UI.Image.type. A value the component itself refuses stops at the kind, and an
  // entry whose kind is not known is given by its position, components[0].
  const Case cases[] = {
      {"unknown key", file(R"({"kind": "Engine.UI.Image", "colour": [1, 1, 1, 1]})"),
       "test.scene: Row/Cell: Engine.UI.Image.colour: no such setting"},
      {"wrong type", file(R"({"kind": "Engine.UI.Text", "fontSize": "big"})"),
       "test.scene: Row/Cell: Engine.UI.Text.fontSize: a whole number expected, got string "
       "\"big\""},
      {"wrong enum", file(R"({"kind": "Engine.UI.Image", "type": "Tiled"})"),
       "test.scene: Row/Cell: Engine.UI.Image.type: one of Simple, Sliced, Filled expected, got "
       "\"Tiled\""},
      {"refused value", file(R"({"kind": "Engine.UI.Text", "fontSize": 0})"),
       "test.scene: Row/Cell: Engine.UI.Text: a font size must be at least 1"},
      {"missing asset", file(R"({"kind": "Engine.UI.Image", "sprite": "Textures/none"})"),
       "test.scene: Row/Cell: Engine.UI.Image.sprite: no Sprite named Textures/none"},
      {"unknown kind", file(R"({"kind": "Engine.UI.Picture"})"),
       "test.scene: Row/Cell: components[0].kind: no component kind named Engine.UI.Picture"},
      {"unknown object key", file("", R"("tag": "x", )"),
       "test.scene: Row/Cell: tag: no such key of an object"},
      {"bad layer", file("", R"("layer": 40, )"),
       "test.scene: Row/Cell: layer: a layer number (0 to 31) expected"},
      {"Lua without a Lua layer", file(R"({"lua": "game.row"})"),
       "test.scene: Row/Cell: components[0].lua: Lua components cannot be placed here: no Lua "
       "environment"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = RootCount();
    try {
      Build(c.text);
      ADD_FAILURE() << "loaded";
    } catch (const engine::SceneDataError& e) {
      EXPECT_EQ(e.Line("test.scene"), c.line);
    }
    // A frame passes before counting, so objects whose removal waits for a frame are gone and a
    // higher count means that the failed load left something behind.
    engine_->Step();
    EXPECT_EQ(RootCount(), before);
  }
}

TEST_F(SceneFileTest, AReferencePropertyIsSetThroughItsSetterOnceTheTreeExists) {
  // The pointer comes before the child it names, so "Icon" cannot be resolved while the components
  // are being read. The file names only the object; the Image on it is found from the type of the
  // property.
  auto roots = Build(R"({"format": "m3scene 1", "objects": [{"name": "Row",
      "components": [{"kind": "Test.Pointer", "target": "Icon"}],
      "children": [{"name": "Icon", "components": [{"kind": "Engine.UI.Image"}]}]}]})");
  auto pointer = roots[0]->GetComponent<Pointer>();
  ASSERT_TRUE(pointer);
  EXPECT_EQ(pointer->Target(), roots[0]->FindChild("Icon")->GetComponent<Image>());
  // Exactly one call: the setter must not run first with an empty target and then again with the
  // real one.
  EXPECT_EQ(pointer->sets_, 1);
  // The copy has an Icon of its own, so a reference copied as it stands would still point to the
  // original's image.
  auto copy = engine::Instantiate(*roots[0], nullptr);
  EXPECT_EQ(copy->GetComponent<Pointer>()->Target(), copy->FindChild("Icon")->GetComponent<Image>())
      << "a copy's reference points into the copy";
}

TEST_F(SceneFileTest, MalformedFilesAreRefusedWithTheirReason) {
  // These faults are found by parsing alone, so no engine is needed. A repeated key is refused
  // even when both values are the same, instead of letting one of them win unnoticed.
  const std::pair<const char*, const char*> cases[] = {
      {"[]", "a scene file is a JSON object"},
      {R"({"objects": []})", "a scene file starts with \"format\": \"m3scene 1\""},
      {R"({"format": "m3scene 1", "objects": [], "objects": []})", "a key given twice"},
      {R"({"format": "m3scene 1", "objects": {}})", "an array of objects expected"},
  };
  for (const auto& [text, why] : cases) {
    SCOPED_TRACE(text);
    try {
      engine::ParseSceneFile(text, "x");
      ADD_FAILURE() << "parsed";
    } catch (const engine::SceneDataError& e) {
      // what() holds the bare reason, without the name "x" given to the parser; Line, used in the
      // test of faulty files above, puts the file name in front.
      EXPECT_EQ(std::string(e.what()), why);
    }
  }
}

}  // namespace
