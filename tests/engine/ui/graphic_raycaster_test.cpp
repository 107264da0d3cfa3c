// Pointer events routed through the graphic raycaster: which graphic a press
// lands on, which receiver takes it, and how hits of canvases are ordered.

#include "engine/ui/graphic_raycaster.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/events/raycast_filter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_events_fixture.h"

using engine::RaycastResult;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using eventstest::ClickListener;
using uitest::Journal;
using uitest::UIEventsTest;
namespace {

// Gives the same fixed answer for whatever point and camera it is asked about, so a case decides
// by construction whether a hit is refused. Being a Behaviour, it can also be switched off, which
// one case uses to show that a disabled filter has no say.
class Filter : public engine::Behaviour, public engine::RaycastFilter {
 public:
  explicit Filter(bool answer) : answer_(answer) {}
  bool IsRaycastLocationValid(Vector2, engine::Camera*) override { return answer_; }

 private:
  bool answer_;
};

// Returns the new component so that a case can go on to change its alpha or disable it after the
// blocking flags are set.
Ref<CanvasGroup> Group(const Ref<SceneObject>& object, bool blocks, bool ignore_parents = false) {
  auto group = object->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(blocks);
  group->SetIgnoreParentGroups(ignore_parents);
  return group;
}

// back (an image taking clicks) lies under panel (no image, takes clicks),
// which holds front (an image taking clicks) and its label (an image that
// takes nothing, covering front). The tap at (150, 150) is over all of them.
struct Scene {
  Ref<SceneObject> back, panel, front, label;
};

struct ClickCase {
  const char* name;
  // Runs between two taps at the same point, so a difference in the outcome comes from this change
  // alone.
  std::function<void(Scene&)> change;
  // An empty journal means that no listener heard the second tap, although a graphic may still
  // have been hit.
  Journal expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << c.name;
}

class ClickLandsOn : public uitest::UIEventsTest,
                     public ::testing::WithParamInterface<ClickCase> {};

// The label is the top-most graphic but gets no listener, so in the unchanged scene the click
// climbs from it to front. The first tap proves that baseline. Take has to empty the journal as
// well as return it, since the second comparison expects the entries of the second tap alone.
TEST_P(ClickLandsOn, TheNearestReceiverAboveTheTopMostGraphicHit) {
  Scene s;
  s.back = Box("back", {0, 0, 400, 400});
  s.panel = Box("panel", {0, 0, 400, 400}, nullptr, false);
  s.front = Box("front", {100, 100, 200, 200}, s.panel);
  s.label = Box("label", {0, 0, 200, 200}, s.front);
  for (auto& o : {s.back, s.panel, s.front}) Listen<ClickListener>(o);
  Tap({150, 150});  // before the change, so it must show in a raycast
  ASSERT_EQ(Take(), Journal{"front:PointerClick"});
  GetParam().change(s);
  Tap({150, 150});
  EXPECT_EQ(Take(), GetParam().expected);
}

const ClickCase kClickCases[] = {
    {"UnchangedScene", [](Scene&) {}, {"front:PointerClick"}},
    {"DisabledReceiverIsPassedOver",
     [](Scene& s) { s.front->GetComponent<ClickListener>()->SetEnabled(false); },
     {"panel:PointerClick"}},
    {"NonInteractableButtonSwallowsTheClick",
     [](Scene& s) { s.label->AddComponent<engine::ui::Button>()->SetInteractable(false); },
     {}},
    {"InactiveElementIsNotHit", [](Scene& s) { s.front->SetActive(false); }, {"back:PointerClick"}},
    {"GraphicsThatAreOffLetTheHitThrough",
     [](Scene& s) {
       // Both graphics must go. With the label off alone, front's own image would still take the
       // hit. The two switches differ on purpose: a disabled component and a cleared raycast
       // target must have the same effect. Panel has no image, so the next graphic down is back,
       // outside panel's branch, and panel's listener is not reached.
       s.label->GetComponent<Image>()->SetEnabled(false);
       s.front->GetComponent<Image>()->SetRaycastTarget(false);
     },
     {"back:PointerClick"}},
    {"RefusingFilterOnAnAncestorLetsTheHitThrough",
     [](Scene& s) { s.front->AddComponent<Filter>(false); },
     {"back:PointerClick"}},
    {"AcceptingFilterChangesNothing",
     [](Scene& s) { s.panel->AddComponent<Filter>(true); },
     {"front:PointerClick"}},
    {"DisabledRefusingFilterIsNotAsked",
     [](Scene& s) { s.front->AddComponent<Filter>(false)->SetEnabled(false); },
     {"front:PointerClick"}},
    {"GroupNotBlockingLetsTheHitThrough",
     [](Scene& s) { Group(s.panel, false); },
     {"back:PointerClick"}},
    {"BlockingGroupIgnoringParentsBlocksAgain",
     [](Scene& s) {
       // Panel's group lets hits through for its whole subtree, and front's group cuts that
       // inheritance by ignoring its parents. The label below front is covered by the nearer group
       // too, so the click again climbs from it to front.
       Group(s.panel, false);
       Group(s.front, true, true);
     },
     {"front:PointerClick"}},
    {"TransparentBlockingGroupStillBlocks",
     [](Scene& s) { Group(s.panel, true)->SetAlpha(0); },
     {"front:PointerClick"}},
    {"DisabledGroupCountsForNothing",
     [](Scene& s) { Group(s.panel, false)->SetEnabled(false); },
     {"front:PointerClick"}},
    {"LastSiblingIsDrawnOnTop",
     [](Scene& s) { s.back->GetTransform().SetAsLastSibling(); },
     {"back:PointerClick"}},
    // Under back, after which panel with front still draws: front stays on top.
    {"ReparentedGraphicDrawsWithItsNewParent",
     [](Scene& s) {
       // Setting the position after the move makes the label's final place independent of whatever
       // position reparenting left it with.
       s.label->SetParent(s.back);
       s.label->GetComponent<engine::ui::UIRectangle>()->SetAnchoredPosition({0, 0});
     },
     {"front:PointerClick"}},
    // A screen-wide image made last covers everything; nothing above it hears.
    {"GraphicAddedOnTopIsHit",
     [](Scene& s) {
       // Created under back's own parent, the cover is a later sibling of both back and panel and
       // so draws after them. It has no listener, and front and panel are not its ancestors, so
       // the click finds no receiver.
       auto cover = s.back->OwningEngine().CreateObject("cover", s.back->ParentRef());
       cover->AddComponent<Image>()->Rectangle().SetSizeDelta({10000, 10000});
     },
     {}},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, ClickLandsOn, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- hits

std::vector<RaycastResult> RaycastAt(engine::EventSystem& system, Vector2 point) {
  // The event data wants a shared pointer to the event system, while shared_from_this yields one
  // to a base type, hence the downcast. The system must already be owned by a shared pointer, or
  // shared_from_this fails.
  auto data = std::make_shared<engine::PointerEventData>(
      std::static_pointer_cast<engine::EventSystem>(system.shared_from_this()));
  data->position = point;
  std::vector<RaycastResult> results;
  system.RaycastAll(*data, results);
  return results;
}

// The point (120, 130) lies in back, in front (100 to 300 on both axes) and in label (100 to 150).
// It misses beside, which starts at x 500. The hidden box covers the point and is drawn last, but
// is not a raycast target.
TEST_F(UIEventsTest, HitsComeTopMostFirstWithTheirDrawDepth) {
  canvas_->GetComponent<engine::ui::Canvas>()->SetSortingOrder(3);
  auto back = Box("back", {0, 0, 400, 400});
  Box("beside", {500, 0, 100, 100});
  auto front = Box("front", {100, 100, 200, 200});
  auto label = Box("label", {0, 0, 50, 50}, front);
  Box("hidden", {0, 0, 400, 400})->GetComponent<Image>()->SetRaycastTarget(false);

  auto results = RaycastAt(*system_, {120, 130});
  ASSERT_EQ(results.size(), 3u);
  auto raycaster = canvas_->GetComponent<engine::ui::GraphicRaycaster>();
  const Ref<SceneObject> order[] = {label, front, back};
  // Depth counts drawn graphics whether or not they were hit: beside takes depth 1, which leaves a
  // gap between front at 2 and back at 0.
  const int depths[] = {3, 2, 0};  // drawn: back, beside, front, label, hidden
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(results[i].object, order[i]);
    EXPECT_EQ(results[i].module, raycaster);
    EXPECT_EQ(results[i].depth, depths[i]);
    EXPECT_EQ(results[i].index, i);
    EXPECT_EQ(results[i].sortingOrder, 3);
    EXPECT_EQ(results[i].distance, 0);
    EXPECT_EQ(results[i].screenPosition, (Vector2{120, 130}));
  }
  // This point is right of back, which ends at x 400, and left of beside, so nothing is hit even
  // with the canvas enabled.
  EXPECT_TRUE(RaycastAt(*system_, {450, 50}).empty());
  canvas_->GetComponent<engine::ui::Canvas>()->SetEnabled(false);
  EXPECT_TRUE(RaycastAt(*system_, {120, 130}).empty());
}

// Two overlapping root canvases, "first" made before "second". The first
// canvas's image is deeper in its own draw order, which must not matter.
struct CanvasOrderCase {
  int first_order, second_order;
  // The name of the canvas whose image must come first in the results.
  const char* on_top;
};

void PrintTo(const CanvasOrderCase& c, std::ostream* os) {
  *os << "orders " << c.first_order << " and " << c.second_order;
}

class CanvasesOverlap : public UIEventsTest,
                        public ::testing::WithParamInterface<CanvasOrderCase> {};

// Hits are told apart by the name of their parent, which is why the fixture's canvas is renamed
// and the images sit directly under their canvases.
TEST_P(CanvasesOverlap, TheCanvasDrawnLastIsHitFirst) {
  auto first = canvas_;
  first->SetName("first");
  first->GetComponent<engine::ui::Canvas>()->SetSortingOrder(GetParam().first_order);
  // The fillers end at 10 and miss the tested point, but they push the first canvas's image to
  // depth 5 against 0 for the second's. Comparing depths before canvases would put the wrong image
  // first when the orders are equal.
  for (int i = 0; i < 5; ++i) Box("filler", {0, 0, 10, 10}, first);
  Box("first image", {0, 0, 300, 300}, first);
  auto second = Canvas("second", GetParam().second_order);
  Box("second image", {0, 0, 300, 300}, second);

  auto results = RaycastAt(*system_, {100, 100});
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].object->Parent()->Name(), GetParam().on_top);
  EXPECT_NE(results[1].object->Parent()->Name(), GetParam().on_top);
}

// Equal orders fall back to the canvas made later. Otherwise the higher order wins, whichever
// canvas was made first, and a negative order sorts below 0.
INSTANTIATE_TEST_SUITE_P(Orders, CanvasesOverlap,
                         ::testing::Values(CanvasOrderCase{0, 0, "second"},
                                           CanvasOrderCase{1, 0, "first"},
                                           CanvasOrderCase{-1, 0, "second"},
                                           CanvasOrderCase{5, 7, "second"},
                                           CanvasOrderCase{8, 7, "first"}));

}  // namespace
