// The UI kinds as settings: each kind, with every setting away from its
// default, written, read back and written again as the same text, and copied
// whole with its references pointing into the copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/instantiate.h"
#include "engine/scene_data/scene_file.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/outline.h"
#include "engine/ui/rectangle_mask.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/scroll_rectangle.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/kind_settings.h"

namespace {

using namespace engine::ui;
using engine::Color;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using testsupport::CaseOf;

using Root = const Ref<SceneObject>&;

// Keeps one table of UI kinds, each entry joining a kind's registered name to a function that
// moves its settings off their defaults, and runs the file round trip and the copy check over that
// table. Asset names in a file are turned back into objects through a lookup built from the same
// sprite and font that the table uses. A second fixture fills the kind registry from the table and
// then builds small JSON scenes to check how refused, out-of-range and asset values arrive in
// components. The kinds that helpers add to child objects are registered first, since a written
// scene names those children's components too.
void RegisterReferencedKinds() {
  using engine::AddingByName;
  using engine::ComponentKindOf;
  engine::AddComponentKind(
      ComponentKindOf<UIRectangle>("Engine.UI.UIRectangle", AddingByName::Allowed));
  engine::AddComponentKind(
      ComponentKindOf<CanvasRenderer>("Engine.UI.CanvasRenderer", AddingByName::Allowed));
  engine::AddComponentKind(ComponentKindOf<Image>("Engine.UI.Image", AddingByName::Allowed));
  engine::AddComponentKind(ComponentKindOf<Text>("Engine.UI.Text", AddingByName::Allowed));
}

// A child of the root with a UI rectangle, and one of its components.
Ref<SceneObject> Child(Root root, const std::string& name) {
  // The engine comes from the root itself, so these helpers work inside the table's functions,
  // which receive only a component and its root.
  auto child = root->OwningEngine().CreateObject(name, root);
  UIRectangle::Of(*child);
  return child;
}
template <class T>
Ref<T> ChildWith(Root root, const std::string& name) {
  return Child(root, name)->AddComponent<T>();
}

// What every control has, away from its defaults.
void SetControl(Selectable& s, Root root) {
  s.SetEnabled(false);
  s.SetInteractable(false);
  // The graphic sits on a child of the root, so writing or copying the root takes it along. A copy
  // must then point at its own "Background", not at the one in the original.
  s.SetTargetGraphic(ChildWith<Image>(root, "Background"));
}

// The table puts these two into components and the lookup hands them out by name. Both sides must
// use the same instances, because the tests compare pointers, not contents.
struct Assets {
  Ref<engine::Sprite> gem =
      engine::Sprite::WholeTexture("Textures/gem", std::make_shared<engine::Texture>(4, 4));
  Ref<Font> title = std::make_shared<Font>("Fonts/Title", 20);
};

// The dropdown entry captures the assets by reference, so they must outlive the returned table.
// Each call also registers the kinds again, and several tests in one process make that call, so
// registering a kind must bear repeating.
std::vector<testsupport::KindCase> Cases(const Assets& assets) {
  RegisterReferencedKinds();
  return {
      CaseOf<Canvas>("Engine.UI.Canvas",
                     [](Canvas& c, Root) {
                       c.SetEnabled(false);
                       c.SetRenderMode(RenderMode::WorldSpace);
                       c.SetSortingOrder(-3);
                       // The fractions in this table (1.5, 0.75, 0.5, 0.25) are exact in binary,
                       // so a difference between two written texts can't come from rounding of the
                       // inputs.
                       c.SetScaleFactor(1.5f);
                     }),
      CaseOf<CanvasScaler>("Engine.UI.CanvasScaler",
                           [](CanvasScaler& s, Root) {
                             s.SetEnabled(false);
                             s.SetMode(ScaleMode::ScaleWithScreenSize);
                             // The constant factor is set even though the chosen mode is another
                             // one: a setting has to survive the round trip whether or not the
                             // current mode uses it.
                             s.SetConstantScaleFactor(2);
                             s.SetReferenceResolution({540, 960});
                             s.SetMatchWidthOrHeight(0.75f);
                           }),
      CaseOf<CanvasGroup>("Engine.UI.CanvasGroup",
                          [](CanvasGroup& g, Root) {
                            g.SetEnabled(false);
                            g.SetAlpha(0.25f);
                            g.SetInteractable(false);
                            g.SetBlocksRaycasts(false);
                            g.SetIgnoreParentGroups(true);
                          }),
      CaseOf<CanvasRenderer>("Engine.UI.CanvasRenderer",
                             [](CanvasRenderer& r, Root) {
                               r.SetColor({0.5f, 0.25f, 1, 1});
                               // Set after the colour, whose own alpha is 1, so 0.5 is the last
                               // value given even if the two share storage.
                               r.SetAlpha(0.5f);
                             }),
      CaseOf<GraphicRaycaster>("Engine.UI.GraphicRaycaster",
                               [](GraphicRaycaster& r, Root) { r.SetEnabled(false); }),
      CaseOf<Outline>("Engine.UI.Outline",
                      [](Outline& o, Root) {
                        o.SetEnabled(false);
                        o.SetEffectColor({1, 0, 0, 1});
                        // Unequal parts with different signs make a swap of x and y, or a lost
                        // sign, visible in the second text.
                        o.SetEffectDistance({3, -4});
                        o.SetUseGraphicAlpha(false);
                      }),
      CaseOf<LayoutElement>("Engine.UI.LayoutElement",
                            [](LayoutElement& e, Root) {
                              e.SetEnabled(false);
                              e.SetIgnoreLayout(true);
                              // The six sizes all differ, so a reader that mixes up width and
                              // height, or minimum, preferred and flexible, produces a different
                              // text.
                              e.SetMinWidth(10);
                              e.SetMinHeight(11);
                              e.SetPreferredWidth(20);
                              e.SetPreferredHeight(21);
                              e.SetFlexibleWidth(2);
                              e.SetFlexibleHeight(3);
                            }),
      CaseOf<HorizontalLayoutGroup>("Engine.UI.HorizontalLayoutGroup",
                                    [](HorizontalLayoutGroup& g, Root) {
                                      g.SetEnabled(false);
                                      // Four different numbers, so that no two sides can change
                                      // places unnoticed.
                                      g.SetPadding({1, 2, 3, 4});
                                      g.SetChildAlignment(TextAlignment::LowerRight);
                                      g.SetSpacing(6);
                                      g.SetChildControlWidth(false);
                                      g.SetChildControlHeight(false);
                                      g.SetChildForceExpandWidth(false);
                                      g.SetChildForceExpandHeight(false);
                                    }),
      CaseOf<VerticalLayoutGroup>("Engine.UI.VerticalLayoutGroup",
                                  [](VerticalLayoutGroup& g, Root) {
                                    g.SetEnabled(false);
                                    g.SetPadding({0, 0, 5, 0});
                                    g.SetChildAlignment(TextAlignment::MiddleCenter);
                                    // Negative spacing is a legal value and must come back with
                                    // its sign, not clamped to zero.
                                    g.SetSpacing(-2);
                                    g.SetChildControlWidth(false);
                                    g.SetChildControlHeight(false);
                                    g.SetChildForceExpandWidth(false);
                                    g.SetChildForceExpandHeight(false);
                                  }),
      CaseOf<GridLayoutGroup>("Engine.UI.GridLayoutGroup",
                              [](GridLayoutGroup& g, Root) {
                                g.SetEnabled(false);
                                g.SetPadding({5, 6, 7, 8});
                                g.SetChildAlignment(TextAlignment::UpperRight);
                                g.SetCellSize({40, 50});
                                g.SetSpacing({2, 3});
                                g.SetStartCorner(GridCorner::LowerRight);
                                g.SetStartAxis(GridAxis::Vertical);
                                g.SetConstraint(GridConstraint::FixedRowCount);
                                // The count must be at least 1; the refused-values test below
                                // shows 0 failing the file.
                                g.SetConstraintCount(3);
                              }),
      CaseOf<RectangleMask>("Engine.UI.RectangleMask",
                            [](RectangleMask& m, Root) {
                              m.SetEnabled(false);
                              m.SetPadding({1, 2, 3, 4});
                            }),
      CaseOf<Mask>("Engine.UI.Mask",
                   [](Mask& m, Root) {
                     m.SetEnabled(false);
                     m.SetShowMaskGraphic(false);
                   }),
      CaseOf<Button>("Engine.UI.Button", [](Button& b, Root root) { SetControl(b, root); }),
      CaseOf<ToggleGroup>("Engine.UI.ToggleGroup",
                          [](ToggleGroup& g, Root) {
                            g.SetEnabled(false);
                            g.SetAllowSwitchOff(true);
                          }),
      CaseOf<Toggle>("Engine.UI.Toggle",
                     [](Toggle& t, Root root) {
                       SetControl(t, root);
                       // The toggle has no group yet at this point, so no group's rule about
                       // switching off can bear on the call.
                       t.SetIsOn(false);
                       t.SetGraphic(ChildWith<Image>(root, "Checkmark"));
                       t.SetGroup(ChildWith<ToggleGroup>(root, "Choices"));
                     }),
      CaseOf<Slider>("Engine.UI.Slider",
                     [](Slider& s, Root root) {
                       SetControl(s, root);
                       // The range and the whole-number rule go in before the value, because a
                       // value is clamped to the range in force when it is set. 7 is whole and
                       // lies between 2 and 12, so it is kept as given.
                       s.SetMinValue(2);
                       s.SetMaxValue(12);
                       s.SetWholeNumbers(true);
                       s.SetValue(7);
                       s.SetDirection(SliderDirection::TopToBottom);
                       s.SetFillRect(UIRectangle::Of(*Child(root, "Fill")));
                       s.SetHandleRect(UIRectangle::Of(*Child(root, "Handle")));
                     }),
      CaseOf<ScrollBar>("Engine.UI.ScrollBar",
                        [](ScrollBar& b, Root root) {
                          SetControl(b, root);
                          // Steps come before the value, which snaps to them. Five steps over 0 to
                          // 1 lie 0.25 apart, so 0.75 is already on a step and stays put.
                          b.SetNumberOfSteps(5);
                          b.SetSize(0.5f);
                          b.SetValue(0.75f);
                          b.SetDirection(ScrollBarDirection::BottomToTop);
                          b.SetHandleRect(UIRectangle::Of(*Child(root, "Handle")));
                        }),
      CaseOf<ScrollRectangle>("Engine.UI.ScrollRectangle",
                              [](ScrollRectangle& s, Root root) {
                                s.SetEnabled(false);
                                auto viewport = Child(root, "Viewport");
                                s.SetViewport(UIRectangle::Of(*viewport));
                                // The content is a child of the viewport, not of the root, so this
                                // reference has to be found two levels down when the scene is read
                                // or copied.
                                s.SetContent(UIRectangle::Of(*Child(viewport, "Content")));
                                s.SetHorizontal(false);
                                s.SetVertical(false);
                                s.SetMovement(MovementType::Clamped);
                                s.SetElasticity(0.5f);
                                s.SetInertia(false);
                                s.SetDecelerationRate(0.5f);
                                s.SetScrollSensitivity(3);
                                s.SetHorizontalScrollBar(ChildWith<ScrollBar>(root, "Across"));
                                s.SetVerticalScrollBar(ChildWith<ScrollBar>(root, "Down"));
                              }),
      CaseOf<Dropdown>("Engine.UI.Dropdown",
                       [&assets](Dropdown& d, Root root) {
                         SetControl(d, root);
                         d.SetCaptionText(ChildWith<Text>(root, "Caption"));
                         d.SetCaptionImage(ChildWith<Image>(root, "Icon"));
                         // One option without an image and one with it cover both forms of the
                         // record, including an asset reference nested inside a list.
                         d.AddOptions({std::make_shared<DropdownOption>("Easy"),
                                       std::make_shared<DropdownOption>("Hard", assets.gem)});
                         // Must follow AddOptions: the value is an index clamped to the options
                         // present, and 1 is the last index of two.
                         d.SetValue(1);
                       }),
      CaseOf<InputField>("Engine.UI.InputField",
                         [](InputField& f, Root root) {
                           SetControl(f, root);
                           // Limit and content type precede the text because they decide what
                           // SetText keeps. The text is longer than five characters, so the
                           // shortened form is what gets written, and it must pass the same rules
                           // again unchanged when read back.
                           f.SetCharacterLimit(5);
                           f.SetContentType(ContentType::IntegerNumber);
                           f.SetLineType(LineType::MultiLineNewline);
                           f.SetText("-12345678");
                           f.SetTextComponent(ChildWith<Text>(root, "Shown"));
                           f.SetPlaceholder(ChildWith<Text>(root, "Hint"));
                         }),
  };
}

class UISettingsTest : public uitest::UITest {
 protected:
  // Resolves the names "Textures/gem" and "Fonts/Title" to this fixture's own instances, which
  // lets a test compare a loaded component's asset with assets_ by pointer.
  engine::AssetLookup Lookup() const {
    return testsupport::AssetsNamed({assets_.gem, assets_.title});
  }
  Assets assets_;
};

TEST_F(UISettingsTest, EveryKindWrittenAndReadBackWritesTheSameText) {
  // The file holds only the names of assets, so reading it back needs the lookup. The copy test
  // below passes none, since a copy never goes through text.
  for (const auto& c : Cases(assets_)) testsupport::ExpectFileRoundTrip(*engine_, c, Lookup());
}

TEST_F(UISettingsTest, CopiesKeepEverySetting) {
  for (const auto& c : Cases(assets_)) testsupport::ExpectCopyKeepsEverySetting(*engine_, c);
}

// A file's values go through the rules the setters keep: refused ones fail
// the file with the setter's reason, others are clamped as the setters
// clamp them.
class UISettingsFromFileTest : public UISettingsTest {
 protected:
  // The base comes first because it restarts the engine. The whole table is then built and its
  // result dropped: the JSON below names kinds such as InputField and Slider, which
  // RegisterReferencedKinds alone does not cover.
  void SetUp() override {
    UISettingsTest::SetUp();
    Cases(assets_);  // registers the kinds by name
  }

  // A root object with these components (JSON entries, comma separated).
  std::vector<Ref<SceneObject>> Build(const std::string& components) {
    // The given entries are spliced into the root's component list. The root also gets a child
    // "Label" with a Text, so that an entry can refer to another object by name, as
    // "textComponent": "Label" does. The root is element 0 of the result.
    const std::string text =
        R"({"format": "m3scene 1", "objects": [{"name": "Root", "components": [)" + components +
        R"(], "children": [{"name": "Label", "components": [{"kind": "Engine.UI.Text"}]}]}]})";
    // "test.scene" is only a label for the text, with no file behind it; it is the prefix that
    // error lines carry.
    return engine::BuildSceneObjects(*engine_, engine::ParseSceneFile(text, "test.scene"), nullptr,
                                     Lookup());
  }
};

// An expected line reads file, object, kind, reason. When a setter refuses the value the kind
// stands alone; when the value can't be read at all, the path goes on to the setting, as in
// Engine.UI.Dropdown.options[0].icon for an unknown key inside the first option.
TEST_F(UISettingsFromFileTest, RefusedValuesFailTheFileWithTheSettersReason) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"kind": "Engine.UI.InputField", "characterLimit": -1})",
       "test.scene: Root: Engine.UI.InputField: a character limit must not be negative"},
      {R"({"kind": "Engine.UI.GridLayoutGroup", "constraintCount": 0})",
       "test.scene: Root: Engine.UI.GridLayoutGroup: a grid's constraint count must be at least 1"},
      {R"({"kind": "Engine.UI.CanvasScaler", "referenceResolution": [0, 960]})",
       "test.scene: Root: Engine.UI.CanvasScaler: a reference resolution must have a positive "
       "width and height"},
      {R"({"kind": "Engine.UI.ScrollRectangle", "elasticity": -1})",
       "test.scene: Root: Engine.UI.ScrollRectangle: elasticity must be zero or more seconds"},
      {R"({"kind": "Engine.UI.Slider", "direction": "Sideways"})",
       "test.scene: Root: Engine.UI.Slider.direction: one of LeftToRight, RightToLeft, "
       "BottomToTop, TopToBottom expected, got \"Sideways\""},
      {R"({"kind": "Engine.UI.Toggle", "group": "Label"})",
       "test.scene: Root: Engine.UI.Toggle.group: Label has no ToggleGroup"},
      {R"({"kind": "Engine.UI.Dropdown", "options": [{"text": "A", "icon": null}]})",
       "test.scene: Root: Engine.UI.Dropdown.options[0].icon: no such setting"},
  };
  for (const auto& [component, line] : cases) {
    SCOPED_TRACE(component);
    // Counted afresh for each case, so that the check after the failure concerns this load alone.
    const size_t before = engine_->RootObjects().size();
    try {
      Build(component);
      // Reached only if nothing was thrown. An exception of another type is not caught here and
      // fails the test by itself.
      ADD_FAILURE() << "loaded";
    } catch (const engine::SceneDataError& e) {
      EXPECT_EQ(e.Line("test.scene"), line);
    }
    // A failed load must leave no root object behind. A frame runs before the count so that
    // removals put off until then have taken place.
    engine_->Step();
    EXPECT_EQ(engine_->RootObjects().size(), before);
  }
}

TEST_F(UISettingsFromFileTest, ValuesOutOfRangeAreKeptAsTheSettersKeepThem) {
  auto root = Build(R"({"kind": "Engine.UI.ScrollBar", "size": 3, "numberOfSteps": 20,
                        "value": 0.52},
                       {"kind": "Engine.UI.CanvasGroup", "alpha": -2})")[0];
  auto bar = root->GetComponent<ScrollBar>();
  EXPECT_FLOAT_EQ(bar->Size(), 1);
  // The step count is capped before the value snaps. Eleven steps lie 0.1 apart, which takes 0.52
  // to 0.5; twenty steps would lie 1/19 apart and give about 0.526 instead.
  EXPECT_EQ(bar->NumberOfSteps(), 11);
  EXPECT_FLOAT_EQ(bar->Value(), 0.5f) << "snapped to a step";
  EXPECT_FLOAT_EQ(root->GetComponent<CanvasGroup>()->Alpha(), 0);

  auto slider = Build(R"({"kind": "Engine.UI.Slider", "maxValue": 10, "wholeNumbers": true,
                          "value": 12.5})")[0]
                    ->GetComponent<Slider>();
  // 12.5 ends at the maximum whichever way it is rounded, since both 12 and 13 exceed 10.
  EXPECT_FLOAT_EQ(slider->Value(), 10);
  auto dropdown = Build(R"({"kind": "Engine.UI.Dropdown", "value": 9,
                            "options": [{"text": "A"}, {"text": "B"}]})")[0]
                      ->GetComponent<Dropdown>();
  // The value stands before the options in the text, yet it is clamped against both of them: 9
  // becomes 1, the last index. The list must therefore be in place by the time the value is
  // clamped.
  EXPECT_EQ(dropdown->Value(), 1);
  auto field = Build(R"({"kind": "Engine.UI.InputField", "contentType": "Pin",
                         "characterLimit": 3, "text": "1a2b3c4", "textComponent": "Label"})")[0]
                   ->GetComponent<InputField>();
  // Filtering comes before cutting: "1a2b3c4" loses its letters to become "1234", then the limit
  // of 3 leaves "123". Cutting first would keep "1a2" and end as "12".
  EXPECT_EQ(field->GetText(), "123");
  // The field keeps the real digits while the label shows one asterisk for each.
  EXPECT_EQ(field->TextComponent()->GetText(), "***") << "shown once enabled";
}

// Assets named in a file land in the component, also where the setting is
// inside a record (a dropdown option's image) or normalised (a text's font).
TEST_F(UISettingsFromFileTest, AssetsNamedInAFileAreSet) {
  auto root = Build(R"({"kind": "Engine.UI.Dropdown",
                        "options": [{"text": "A"}, {"text": "B", "image": "Textures/gem"}]})")[0];
  const auto& options = *root->GetComponent<Dropdown>()->Options();
  // Fatal, because the next lines index both options.
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0]->image, nullptr);
  EXPECT_EQ(options[1]->image, assets_.gem);

  // Written out in full instead of going through Build, whose Label child has a fixed Text entry
  // with no room for a font.
  const std::string label = R"({"format": "m3scene 1", "objects": [{"name": "Label",
      "components": [{"kind": "Engine.UI.Text", "font": "Fonts/Title"}]}]})";
  auto text = engine::BuildSceneObjects(*engine_, engine::ParseSceneFile(label, "label"), nullptr,
                                        Lookup())[0]
                  ->GetComponent<Text>();
  EXPECT_EQ(text->GetFont(), assets_.title);
  const std::string none = R"({"format": "m3scene 1", "objects": [{"name": "Label",
      "components": [{"kind": "Engine.UI.Text", "font": null}]}]})";
  text = engine::BuildSceneObjects(*engine_, engine::ParseSceneFile(none, "none"), nullptr,
                                   Lookup())[0]
             ->GetComponent<Text>();
  EXPECT_EQ(text->GetFont(), Font::Builtin()) << "null is the built-in font, as SetFont makes it";
}

// A copied dropdown has a list of its own: changing one's options leaves the
// other's alone.
TEST_F(UISettingsTest, ACopiedDropdownHasOptionsOfItsOwn) {
  auto object = engine_->CreateObject("Difficulty");
  auto dropdown = object->AddComponent<Dropdown>();
  dropdown->AddOptions(std::vector<std::string>{"Easy", "Hard"});
  auto copy = engine::Instantiate(*object, nullptr)->GetComponent<Dropdown>();
  // Fatal, as the next line indexes the list. That line edits an option through its pointer, which
  // would reach the original too if the copy had duplicated only the list and not the options in
  // it.
  ASSERT_EQ(copy->OptionCount(), 2);
  (*copy->Options())[0]->text = "Very easy";
  // Tests the other level: a shared list would grow for both dropdowns, and the original would
  // report 3 options below.
  copy->AddOptions(std::vector<std::string>{"Expert"});
  EXPECT_EQ((*dropdown->Options())[0]->text, "Easy");
  EXPECT_EQ(dropdown->OptionCount(), 2);
}

}  // namespace
