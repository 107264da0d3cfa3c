// Masks and pointer hits: what a tap reaches under rectangle and stencil
// masks, and what a copy of a mask keeps.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/events/event_system.h"
#include "engine/instantiate.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rectangle_mask.h"
#include "tests/engine/ui/ui_events_fixture.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::Mask;
using engine::ui::RectangleMask;

// The name of the top-most graphic under the point; "" when none.
std::string TopHit(engine::EventSystem& system, Vector2 point) {
  auto data = std::make_shared<engine::PointerEventData>(
      std::static_pointer_cast<engine::EventSystem>(system.shared_from_this()));
  data->position = point;
  std::vector<engine::RaycastResult> results;
  system.RaycastAll(*data, results);
  return results.empty() ? "" : results.front().object->Name();
}

// back covers the screen. view (an image) spans x 100..300, y 100..300 and
// holds row, which spans x 50..350, y 150..200: wider than view on both sides.
struct Scene {
  Ref<SceneObject> back, view, row;
};

struct Probe {
  Vector2 point;
  const char* top_hit;
};

struct MaskCase {
  const char* name;
  std::function<void(Scene&)> setup;
  std::vector<Probe> probes;
};

void PrintTo(const MaskCase& c, std::ostream* os) {
  *os << c.name;
}

class TapUnderMask : public uitest::UIEventsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(TapUnderMask, ReachesOnlyWhatTheMasksLetThrough) {
  Scene s;
  s.back = Box("back", {0, 0, 1080, 1920});
  s.view = Box("view", {100, 100, 200, 200});
  s.row = Box("row", {-50, 50, 300, 50}, s.view);
  GetParam().setup(s);
  for (const Probe& probe : GetParam().probes) {
    SCOPED_TRACE(std::to_string(probe.point.x) + ", " + std::to_string(probe.point.y));
    EXPECT_EQ(TopHit(*system_, probe.point), probe.top_hit);
  }
}

// Left of view on the row, inside both, right of view on the row.
const Vector2 kLeftOut{75, 175}, kInside{200, 175}, kRightOut{325, 175};

const MaskCase kMaskCases[] = {
    {"WithoutAMaskTheRowIsHitEverywhere",
     [](Scene&) {},
     {{kLeftOut, "row"}, {kInside, "row"}, {kRightOut, "row"}}},
    {"RectangleMaskKeepsHitsToItsRectangle",
     [](Scene& s) { s.view->AddComponent<RectangleMask>(); },
     {{kLeftOut, "back"}, {kInside, "row"}, {kRightOut, "back"}, {{100, 175}, "row"}}},
    {"DisabledMaskClipsNothing",
     [](Scene& s) { s.view->AddComponent<RectangleMask>()->SetEnabled(false); },
     {{kLeftOut, "row"}, {kRightOut, "row"}}},
    {"NonMaskableGraphicIgnoresTheMask",
     [](Scene& s) {
       s.view->AddComponent<RectangleMask>();
       s.row->GetComponent<Image>()->SetMaskable(false);
     },
     {{kLeftOut, "row"}, {kInside, "row"}}},
    // The mask's own image is not clipped by it: in the padding band the tap
    // passes the row over and lands on view.
    {"PaddingNarrowsTheMaskButNotItsOwnGraphic",
     [](Scene& s) {
       s.view->AddComponent<RectangleMask>()->SetPadding({30, 0, 40, 0});
     },
     {{{120, 175}, "view"}, {{135, 175}, "row"}, {{255, 175}, "row"}, {{265, 175}, "view"}}},
    {"PaddingWiderThanTheRectangleLetsNothingThrough",
     [](Scene& s) {
       s.view->AddComponent<RectangleMask>()->SetPadding({150, 0, 150, 0});
     },
     {{kInside, "view"}}},
    // inner (x 200..400) under view (x 100..300), the row moved under inner:
    // only where both let it through is the row hit, elsewhere what is below.
    {"NestedMasksIntersect",
     [](Scene& s) {
       s.view->AddComponent<RectangleMask>();
       auto inner = s.view->OwningEngine().CreateObject("inner", s.view);
       auto& rect = *engine::ui::UIRectangle::Of(*inner);
       rect.SetAnchorMin({0, 0});
       rect.SetAnchorMax({0, 0});
       rect.SetPivot({0, 0});
       rect.SetAnchoredPosition({100, 0});
       rect.SetSizeDelta({200, 200});
       inner->AddComponent<RectangleMask>();
       s.row->SetParent(inner);
       s.row->GetComponent<engine::ui::UIRectangle>()->SetAnchoredPosition({-150, 50});
     },
     {{{150, 175}, "view"}, {{250, 175}, "row"}, {{325, 175}, "back"}}},
    {"StencilMaskKeepsHitsToItsRectangle",
     [](Scene& s) { s.view->AddComponent<Mask>(); },
     {{kLeftOut, "back"}, {kInside, "row"}, {kRightOut, "back"}}},
    {"StencilMaskWithAHiddenGraphicStillMasks",
     [](Scene& s) { s.view->AddComponent<Mask>()->SetShowMaskGraphic(false); },
     {{kLeftOut, "back"}, {kInside, "row"}}},
    // view's sprite is transparent in its left half: there the tap passes the
    // row over and lands on view itself (a graphic is hit by its rectangle).
    {"StencilMaskKeepsHitsToItsSpritesShape",
     [](Scene& s) {
       auto texture = std::make_shared<engine::Texture>(
           2, 1, std::vector<uint8_t>{0, 0, 0, 0, 255, 255, 255, 255});
       s.view->GetComponent<Image>()->SetSprite(engine::Sprite::WholeTexture("half", texture));
       s.view->AddComponent<Mask>();
     },
     {{{150, 175}, "view"}, {{250, 175}, "row"}, {kLeftOut, "back"}}},
    {"StencilMaskWithoutAGraphicClipsNothing",
     [](Scene& s) {
       s.view->AddComponent<Mask>();
       s.view->GetComponent<Image>()->SetEnabled(false);
     },
     {{kLeftOut, "row"}, {kRightOut, "row"}}},
    {"StencilMaskInsideARectangleMaskIntersects",
     [](Scene& s) {
       s.view->AddComponent<RectangleMask>()->SetPadding({0, 0, 100, 0});  // x 100..200
       auto& row_rect = *s.row->GetComponent<engine::ui::UIRectangle>();
       row_rect.SetSizeDelta({400, 50});  // x 50..450, so the child below spans it too
       s.row->AddComponent<Mask>();
       auto child = s.row->OwningEngine().CreateObject("child", s.row);
       auto& rect = *engine::ui::UIRectangle::Of(*child);
       rect.SetAnchorMin({0, 0});
       rect.SetAnchorMax({1, 1});
       rect.SetSizeDelta({0, 0});
       child->AddComponent<Image>();
     },
     {{{150, 175}, "child"}, {{250, 175}, "view"}, {kLeftOut, "back"}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TapUnderMask, ::testing::ValuesIn(kMaskCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy keeps each mask's settings record and its enabled flag.
using MaskCopyTest = uitest::UITest;

TEST_F(MaskCopyTest, CopiesKeepTheMaskSettings) {
  auto view = engine_->CreateObject("view");
  view->AddComponent<Image>();
  view->AddComponent<RectangleMask>()->SetPadding({1, 2, 3, 4});
  auto stencil = view->AddComponent<Mask>();
  stencil->SetShowMaskGraphic(false);
  stencil->SetEnabled(false);

  auto copy = engine::Instantiate(*view, nullptr);
  auto rectangle_copy = copy->GetComponent<RectangleMask>();
  auto stencil_copy = copy->GetComponent<Mask>();
  ASSERT_TRUE(rectangle_copy && stencil_copy);
  EXPECT_EQ(rectangle_copy->Padding(), (engine::Vector4{1, 2, 3, 4}));
  EXPECT_FALSE(stencil_copy->ShowMaskGraphic());
  EXPECT_FALSE(stencil_copy->Enabled());
  EXPECT_EQ(stencil_copy->MaskGraphic(), copy->GetComponent<Image>().get())
      << "the copy masks with its own image";
}

}  // namespace
