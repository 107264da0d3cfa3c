// Raycasting: the order of hits across raycasters, which raycasters are asked,
// and raycast filters.

#include <stdexcept>

#include "tests/engine/events/events_fixture.h"

namespace {

using engine::PointerEventData;
using engine::RaycastResult;
using eventstest::ClickListener;
using eventstest::EventsTest;
using eventstest::Journal;
using eventstest::RectRaycaster;
using eventstest::Ref;
using eventstest::SceneObject;
using eventstest::Vector2;

// ---------------------------------------------------------------- order

class PriorityRaycaster : public engine::Raycaster {
 public:
  PriorityRaycaster(int sort, int render) : sort_(sort), render_(render) {}
  // Adds no hits, because the order test builds its results by hand and needs a raycaster only for
  // the two priorities.
  void Raycast(PointerEventData&, std::vector<RaycastResult>&) override {}
  int SortOrderPriority() const override { return sort_; }
  int RenderOrderPriority() const override { return render_; }

 private:
  int sort_, render_;
};

struct OrderCase {
  const char* name;
  // Hit a (on raycaster a) must come before hit b (on raycaster b).
  int sort_a, render_a, sort_b, render_b;
  // Sets the fields that differ between the hits. Fields it leaves alone keep the same default on
  // both sides and cannot decide the comparison.
  std::function<void(RaycastResult&, RaycastResult&)> tweak;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

class RaycastOrder : public EventsTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RaycastOrder, FirstHitComesFirstWhicheverWayRoundItIsCompared) {
  auto& c = GetParam();
  auto object = engine_->CreateObject("holder");
  RaycastResult a, b;
  a.module = object->AddComponent<PriorityRaycaster>(c.sort_a, c.render_a);
  // With equal priorities both hits share one raycaster, so the outcome rests on the fields set by
  // tweak alone. The priority cases need two raycasters, as a priority belongs to the raycaster
  // and not to the hit.
  b.module = c.sort_a == c.sort_b && c.render_a == c.render_b
                 ? a.module
                 : object->AddComponent<PriorityRaycaster>(c.sort_b, c.render_b);
  c.tweak(a, b);
  // Both directions are checked because sorting needs a strict order: a comparison that answered
  // true both ways would make the sorted result undefined.
  EXPECT_TRUE(engine::EventSystem::RaycastOrder(a, b));
  EXPECT_FALSE(engine::EventSystem::RaycastOrder(b, a));
}

// In all but the last case b is given the better value in a field of lower rank, so a can win only
// if the field under test is looked at first. A hit with sort priority 1 and default depth, for
// example, must beat one with priority 0 and depth 9.
const OrderCase kOrderCases[] = {
    {"HigherSortOrderPriorityWinsOverDepth", 1, 0, 0, 0,
     [](RaycastResult&, RaycastResult& b) { b.depth = 9; }},
    {"HigherRenderOrderPriorityWinsOverDepth", 0, 1, 0, 0,
     [](RaycastResult&, RaycastResult& b) { b.depth = 9; }},
    {"HigherSortingLayerWinsOverOrder", 0, 0, 0, 0,
     [](RaycastResult& a, RaycastResult& b) {
       a.sortingLayer = 1;
       b.sortingOrder = 5;
     }},
    {"HigherSortingOrderWinsOverDepth", 0, 0, 0, 0,
     [](RaycastResult& a, RaycastResult& b) {
       a.sortingOrder = 1;
       b.depth = 5;
     }},
    {"DeeperWinsOverDistance", 0, 0, 0, 0,
     [](RaycastResult& a, RaycastResult& b) {
       // Depth 2 beats depth 1 even though a lies at distance 10, so distance is consulted only
       // between hits of equal depth.
       a.depth = 2;
       a.distance = 10;
       b.depth = 1;
     }},
    {"NearerWinsOverIndex", 0, 0, 0, 0,
     [](RaycastResult& a, RaycastResult& b) {
       // Distance 1 beats 2 despite the index of 3, which leaves the index as the tie-breaker
       // after distance.
       a.distance = 1;
       a.index = 3;
       b.distance = 2;
     }},
    {"LowerIndexLast", 0, 0, 0, 0, [](RaycastResult&, RaycastResult& b) { b.index = 1; }},
};

INSTANTIATE_TEST_SUITE_P(Cases, RaycastOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- raycasters

std::vector<std::string> HitNames(const std::vector<RaycastResult>& results) {
  // Reads the name through each hit's object, so the results passed in must all have one.
  std::vector<std::string> names;
  for (auto& r : results) names.push_back(r.object->Name());
  return names;
}

TEST_F(EventsTest, RaycastAllAsksTheEnabledRaycastersAndSortsTheirHits) {
  auto back = Element("back", {0, 0, 100, 100});
  // Covers the same rectangle as back. Being created later puts it in front, which is why it
  // precedes back in the expected lists.
  auto front = Element("front", {0, 0, 100, 100});
  auto overlay = engine_->CreateObject("Overlay")->AddComponent<RectRaycaster>();
  overlay->sortOrderPriority = 5;
  // Its rectangle ends at 50, so the point (10, 10) hits all three objects. Popup leads because of
  // the overlay's priority of 5, not because of where it sits in the scene.
  overlay->Add(engine_->CreateObject("popup"), {0, 0, 50, 50});

  auto data = std::make_shared<PointerEventData>(system_);
  data->position = {10, 10};
  std::vector<RaycastResult> results{RaycastResult{}};  // replaced, not appended to
  system_->RaycastAll(*data, results);
  EXPECT_EQ(HitNames(results), (std::vector<std::string>{"popup", "front", "back"}));
  EXPECT_EQ(results[0].module, overlay);
  EXPECT_EQ(results[1].module, raycaster_);

  // A raycaster drops out in three ways: by being disabled, by its object being inactive and by
  // being destroyed. It is brought back after the first two, so each step shows its own effect and
  // not that of the step before.
  overlay->SetEnabled(false);
  system_->RaycastAll(*data, results);
  EXPECT_EQ(HitNames(results), (std::vector<std::string>{"front", "back"}));
  overlay->SetEnabled(true);
  overlay->Owner().SetActive(false);
  system_->RaycastAll(*data, results);
  EXPECT_EQ(HitNames(results), (std::vector<std::string>{"front", "back"}));
  overlay->Owner().SetActive(true);
  system_->RaycastAll(*data, results);
  EXPECT_EQ(results.size(), 3u);
  // Destroys only the raycaster component. Its object and popup remain, but nothing reports popup
  // as a hit any longer, and the raycaster is gone from the system's list.
  engine_->Destroy(*overlay);
  system_->RaycastAll(*data, results);
  EXPECT_EQ(HitNames(results), (std::vector<std::string>{"front", "back"}));
  EXPECT_EQ(system_->Raycasters(), std::vector<Ref<engine::Raycaster>>{raycaster_});
}

class BrokenRaycaster : public engine::Raycaster {
 public:
  void Raycast(PointerEventData&, std::vector<RaycastResult>& results) override {
    // A hit is added before the throw, so the test covers a raycaster that fails halfway and not
    // just one that returns nothing.
    results.push_back(RaycastResult{});
    throw std::runtime_error("no geometry");
  }
};

TEST_F(EventsTest, RaycasterErrorIsLoggedAndItsHitsAreLeftOut) {
  engine::LogCapture log;
  Element("button", {0, 0, 100, 100});
  engine_->CreateObject("broken")->AddComponent<BrokenRaycaster>();
  auto data = std::make_shared<PointerEventData>(system_);
  data->position = {10, 10};
  std::vector<RaycastResult> results;
  system_->RaycastAll(*data, results);
  // The hit added before the error is discarded, while the hits of the working raycaster are kept
  // and the exception does not reach the caller.
  EXPECT_EQ(HitNames(results), std::vector<std::string>{"button"});
  EXPECT_TRUE(log.Contains("BrokenRaycaster.Raycast: no geometry"));
}

// ---------------------------------------------------------------- filters

class TestFilter : public engine::Behaviour, public engine::RaycastFilter {
 public:
  explicit TestFilter(bool answer) : answer_(answer) {}
  bool group = false;
  bool ignoreParents = false;
  bool fails = false;
  int asked = 0;
  Vector2 lastPoint;

  bool IsRaycastLocationValid(Vector2 point, engine::Camera*) override {
    ++asked;
    // The point is stored before the possible throw, so it is known even for a call that fails.
    lastPoint = point;
    if (fails) throw std::runtime_error("filter broke");
    return answer_;
  }
  bool IsGroupFilter() const override { return group; }
  bool IgnoresParentGroups() const override { return ignoreParents; }

 private:
  bool answer_;
};

class Boundary : public engine::Behaviour, public engine::RaycastFilterBoundary {
 public:
  // Answers true without condition. Whether a boundary takes effect is varied in the cases by
  // enabling or disabling the component.
  bool EndsFilterWalk() const override { return true; }
};

struct FilterTree {
  Ref<SceneObject> root, mid, leaf;
};

struct FilterCase {
  const char* name;
  std::function<void(FilterTree&)> build;
  bool passes;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
  *os << c.name;
}

class Filters : public EventsTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(Filters, AskTheObjectAndItsAncestors) {
  engine::LogCapture log;
  // Only root can be made here; mid and leaf each need their parent to exist first.
  FilterTree tree{engine_->CreateObject("root"), nullptr, nullptr};
  tree.mid = engine_->CreateObject("mid", tree.root);
  tree.leaf = engine_->CreateObject("leaf", tree.mid);
  GetParam().build(tree);
  // The walk starts at the leaf and goes up. The point and the missing camera have no influence on
  // the result, because the filters answer with a fixed value.
  EXPECT_EQ(engine::PassesRaycastFilters(*tree.leaf, {3, 4}, nullptr), GetParam().passes);
}

const FilterCase kFilterCases[] = {
    {"NoFilters", [](FilterTree&) {}, true},
    {"FilterOnTheObjectSaysYes", [](FilterTree& t) { t.leaf->AddComponent<TestFilter>(true); },
     true},
    {"FilterOnTheObjectSaysNo", [](FilterTree& t) { t.leaf->AddComponent<TestFilter>(false); },
     false},
    {"FilterOnAnAncestorSaysNo",
     [](FilterTree& t) {
       // A yes does not settle the matter: the walk continues upwards, and the no from root
       // decides.
       t.leaf->AddComponent<TestFilter>(true);
       t.root->AddComponent<TestFilter>(false);
     },
     false},
    {"DisabledFilterIsNotAsked",
     [](FilterTree& t) { t.mid->AddComponent<TestFilter>(false)->SetEnabled(false); }, true},
    {"FailingFilterCountsAsNo",
     [](FilterTree& t) { t.leaf->AddComponent<TestFilter>(true)->fails = true; }, false},
    {"GroupIgnoringParentGroupsHidesTheirAnswer",
     [](FilterTree& t) {
       // The leaf is a group that ignores parent groups and root is a group that says no. The
       // root's answer is left out and only the leaf's yes counts.
       auto g = t.leaf->AddComponent<TestFilter>(true);
       g->group = g->ignoreParents = true;
       t.root->AddComponent<TestFilter>(false)->group = true;
     },
     true},
    {"GroupIgnoringParentGroupsStillSaysNoItself",
     [](FilterTree& t) {
       auto g = t.leaf->AddComponent<TestFilter>(false);
       g->group = g->ignoreParents = true;
     },
     false},
    {"PlainFiltersAboveAnIgnoringGroupAreAsked",
     [](FilterTree& t) {
       // The same leaf as in the case where the parent's no is hidden, but root's filter is not a
       // group here. Ignoring parent groups does not cover it, so its no stands.
       auto g = t.leaf->AddComponent<TestFilter>(true);
       g->group = g->ignoreParents = true;
       t.root->AddComponent<TestFilter>(false);
     },
     false},
    {"BoundaryEndsTheWalkAboveIt",
     [](FilterTree& t) {
       // The boundary sits on mid, so the walk stops there and the refusing filter on root is not
       // reached.
       t.mid->AddComponent<Boundary>();
       t.root->AddComponent<TestFilter>(false);
     },
     true},
    {"FiltersBesideTheBoundaryAreAsked",
     [](FilterTree& t) {
       // A boundary cuts off only the objects above its own. The filter beside it on mid is still
       // asked and refuses.
       t.mid->AddComponent<TestFilter>(false);
       t.mid->AddComponent<Boundary>();
     },
     false},
    {"DisabledBoundaryDoesNotEndTheWalk",
     [](FilterTree& t) {
       // A disabled boundary is treated as absent, so the walk carries on to root and finds the
       // refusal.
       t.mid->AddComponent<Boundary>()->SetEnabled(false);
       t.root->AddComponent<TestFilter>(false);
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, Filters, ::testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventsTest, FailingFilterIsLogged) {
  engine::LogCapture log;
  auto object = engine_->CreateObject("shape");
  object->AddComponent<TestFilter>(true)->fails = true;
  // The exception is caught inside the walk and turned into a no, so the caller sees an ordinary
  // refusal.
  EXPECT_FALSE(engine::PassesRaycastFilters(*object, {}, nullptr));
  EXPECT_TRUE(log.Contains("TestFilter.IsRaycastLocationValid: filter broke"));
}

TEST_F(EventsTest, RefusingFilterLetsTheClickThroughToWhatLiesBehind) {
  auto back = Element("back", {0, 0, 100, 100});
  auto front = Element("front", {0, 0, 100, 100});
  Listen<ClickListener>(back);
  Listen<ClickListener>(front);
  auto filter = front->AddComponent<TestFilter>(false);
  // Press and release are read by the same frame, so each call is one complete click at (30, 40).
  auto click = [&] {
    Input().SetMousePosition({30, 40});
    Input().PressMouseButton(0);
    Input().ReleaseMouseButton(0);
    engine_->Step();
  };
  click();
  EXPECT_EQ(Take(), Journal{"back:PointerClick"});
  EXPECT_EQ(filter->lastPoint, (Vector2{30, 40}));
  // With the filter out of the way the same click reaches front. That proves front was on top all
  // along and only the refusal let back have the first click.
  filter->SetEnabled(false);
  click();
  EXPECT_EQ(Take(), Journal{"front:PointerClick"});
}

}  // namespace
