// The recycling scroll view driven from C++: lazy layout, the visible window
// under content moves, the pool, and the delayed updates.

#include "ui/scroll_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/log.h"
#include "tests/ui/scroll_view_fixture.h"

namespace uitest {
namespace {

using engine::Rect;

// 100 items of 100 x 100 in a view 200 x 350: items 0 to 3 are in view,
// item 3 partly.
class VerticalList : public ScrollViewTest {
 protected:
  void SetUp() override {
    Build(ItemLayoutType::Vertical, {200, 350});
    view_->UpdateData();
    Frame();
    ClearCalls();
  }
};

TEST_F(VerticalList, FirstUpdateShowsTheItemsInViewAndMeasuresOneMore) {
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ContentChildren(), 4u);
  // The scan stops after item 4, the first one past the window: the
  // content ends there.
  EXPECT_EQ(Measured(), 5);
  EXPECT_FLOAT_EQ(content_->SizeDelta().y, 500);
  EXPECT_EQ(Critical(), (std::vector<int>{0, 3, 0, 4}));
  EXPECT_EQ(view_->ManagedItems().size(), 100u);
  EXPECT_EQ(view_->ManagedItems()[3].rect, (Rect{0, -400, 100, 100}));
  EXPECT_FALSE(view_->Horizontal());
  EXPECT_TRUE(view_->Vertical());

  // Item objects: clones of the template, placed by their bottom-left
  // corner from the content's top-left.
  auto item3 = ObjectOf(3);
  EXPECT_EQ(item3->Owner().Name(), "row");
  EXPECT_EQ(item3->Owner().Parent(), &content_->Owner());
  EXPECT_EQ(item3->AnchorMin(), (Vector2{0, 1}));
  EXPECT_EQ(item3->AnchorMax(), (Vector2{0, 1}));
  EXPECT_EQ(item3->Pivot(), (Vector2{0, 0}));
  EXPECT_EQ(item3->Owner().LocalPosition(), (engine::Vector3{0, -400, 0}));
  EXPECT_EQ(item3->SizeDelta(), (Vector2{100, 100}));
  EXPECT_EQ(template_->Owner().Parent(), nullptr);  // the template stays where it was

  auto pool = view_->PoolObject();
  ASSERT_TRUE(pool);
  EXPECT_EQ(pool->Name(), "Pool");
  EXPECT_FALSE(pool->ActiveSelf());
  EXPECT_EQ(pool->Parent(), view_object_.get());
  EXPECT_EQ(PoolChildren(), 0u);
}

TEST_F(VerticalList, MovesShowAndHideAtTheWindowEdgesOnly) {
  Move({0, 60});
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(update_calls_, (std::vector<int>{4}));
  EXPECT_EQ(Critical(), (std::vector<int>{0, 4, 0, 5}));
  // Checking item 5 measured it: the scroll range grows as items come into view.
  EXPECT_FLOAT_EQ(content_->SizeDelta().y, 600);

  // Item 0's bottom edge exactly at the viewport's top: touching is not
  // overlapping, so it goes.
  auto item0 = ObjectOf(0);
  Move({0, 40});
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(update_calls_, (std::vector<int>{4}));
  EXPECT_EQ(Critical(), (std::vector<int>{1, 4, 0, 5}));
  EXPECT_EQ(item0->Owner().Parent(), view_->PoolObject().get());
  EXPECT_FALSE(item0->Owner().ActiveInHierarchy());

  // The pool hands out the object given back last: item 1's goes to item 5.
  auto item1 = ObjectOf(1);
  Move({0, 100});
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(ObjectOf(5), item1);
  EXPECT_EQ(PoolChildren(), 1u);
  EXPECT_EQ(update_calls_, (std::vector<int>{4, 5}));

  // And back up, past two items at once: the window's edges follow one item
  // at a time.
  Move({0, -150});
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Critical(), (std::vector<int>{0, 3, 0, 4}));
  EXPECT_FALSE(item0->IsDestroyed());
}

TEST_F(VerticalList, ItemObjectsAreReusedAndNeverDestroyed) {
  std::vector<ScrollView::Item> seen;
  for (int step = 0; step < 60; ++step) {
    Move({0, step < 40 ? 37.f : -61.f});
    for (int i : Shown())
      if (std::find(seen.begin(), seen.end(), ObjectOf(i)) == seen.end())
        seen.push_back(ObjectOf(i));
  }
  // Never more than 5 items are in view at once, so 5 objects serve them all.
  EXPECT_EQ(seen.size(), 5u);
  for (auto& item : seen) EXPECT_FALSE(item->IsDestroyed());
  EXPECT_EQ(ContentChildren() + PoolChildren(), 5u);
}

TEST_F(VerticalList, AMoveSkippingTheWholeWindowShowsNothingUntilTheNextScan) {
  Move({0, 2000});
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(update_calls_.empty());
  view_->UpdateDataIncrementally();
  Frame();
  EXPECT_EQ(Shown(), (std::vector<int>{20, 21, 22, 23}));
  EXPECT_FLOAT_EQ(content_->SizeDelta().y, 2500);
}

TEST_F(VerticalList, ANormalizedPositionRescansAndRefillsEveryVisibleItem) {
  // The measured content is 500 high: 0 is its bottom, 150 below the top.
  view_->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content_->AnchoredPosition().y, 150);
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(update_calls_, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Critical(), (std::vector<int>{1, 4, 0, 5}));
}

TEST_F(VerticalList, TheFirstRequestOfAFrameDecidesFullOrIncremental) {
  view_->UpdateData();
  view_->UpdateDataIncrementally();
  EXPECT_TRUE(view_->UpdatePending());
  Frame();
  EXPECT_FALSE(view_->UpdatePending());
  EXPECT_EQ(count_calls_, 1);
  EXPECT_EQ(size_calls_, (std::vector<int>{0, 1, 2, 3, 4}));  // full: measured again

  ClearCalls();
  view_->UpdateDataIncrementally();
  view_->UpdateData();
  view_->UpdateData();
  Frame();
  EXPECT_EQ(count_calls_, 1);
  EXPECT_TRUE(size_calls_.empty());                          // incremental: nothing measured again
  EXPECT_EQ(update_calls_, (std::vector<int>{0, 1, 2, 3}));  // the scan refills
  Frame();
  EXPECT_EQ(count_calls_, 1);  // one update, not one per request
}

TEST_F(ScrollViewTest, AnUpdateRunsOneFrameAfterTheRequest) {
  Build(ItemLayoutType::Vertical, {200, 350});
  Move({0, 50});  // before the first update: nothing to do
  content_->SetAnchoredPosition({0, 0});
  view_->UpdateData();
  EXPECT_TRUE(view_->Initialized());
  EXPECT_TRUE(view_->PoolObject());  // initialised at once
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(count_calls_, 0);
  Frame();
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_THROW(view_->SetLayoutType(ItemLayoutType::Horizontal), std::logic_error);
}

TEST_F(ScrollViewTest, ARequestWhileInactiveRunsOnceTheViewIsActiveAgain) {
  Build(ItemLayoutType::Vertical, {200, 350});
  view_object_->SetActive(false);
  view_->UpdateData();
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(view_->UpdatePending());
  EXPECT_EQ(count_calls_, 0);
  view_object_->SetActive(true);
  Frame();
  EXPECT_FALSE(view_->UpdatePending());
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ScrollViewTest, AFailedUpdateIsLoggedAndTheNextRequestWorks) {
  Build(ItemLayoutType::Vertical, {200, 350});
  bool fail = true;
  view_->SetItemCountFunc([&] {
    if (fail) throw std::runtime_error("no data yet");
    return 10;
  });
  engine::LogCapture log;
  view_->UpdateData();
  Frame();
  EXPECT_TRUE(log.Contains("no data yet"));
  EXPECT_FALSE(view_->UpdatePending());
  fail = false;
  view_->UpdateData();
  Frame();
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));

  // A count below zero is refused the same way.
  view_->SetItemCountFunc([] { return -1; });
  view_->UpdateData();
  Frame();
  EXPECT_TRUE(log.Contains("the item count function returned -1"));
  EXPECT_EQ(view_->ManagedItems().size(), 10u);
}

TEST_F(ScrollViewTest, ShrinkingGivesBackTheObjectsPastTheNewEnd) {
  Build(ItemLayoutType::Vertical, {200, 350}, {100, 30});
  count_ = 10;
  view_->UpdateData();
  Frame();
  ASSERT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  std::vector<ScrollView::Item> kept;
  for (int i = 0; i < 4; ++i) kept.push_back(ObjectOf(i));
  std::vector<ScrollView::Item> dropped;
  for (int i = 4; i < 10; ++i) dropped.push_back(ObjectOf(i));
  ClearCalls();

  count_ = 4;
  view_->UpdateDataIncrementally();
  Frame();
  EXPECT_EQ(view_->ManagedItems().size(), 4u);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ObjectOf(i), kept[static_cast<size_t>(i)]);
  for (auto& item : dropped) EXPECT_EQ(item->Owner().Parent(), view_->PoolObject().get());
  EXPECT_EQ(PoolChildren(), 6u);
  // The new last record is measured again even though the update keeps rectangles.
  EXPECT_EQ(size_calls_, (std::vector<int>{3}));
  EXPECT_FLOAT_EQ(content_->SizeDelta().y, 120);
}

TEST_F(ScrollViewTest, AnEmptyListCreatesNothingAndIgnoresMoves) {
  Build(ItemLayoutType::Vertical, {200, 350});
  count_ = 0;
  view_->UpdateData();
  Frame();
  EXPECT_EQ(ContentChildren(), 0u);
  EXPECT_EQ(PoolChildren(), 0u);
  EXPECT_EQ(Critical(), (std::vector<int>{-1, -1, 0, -1}));
  Move({0, 120});
  Move({0, -300});
  view_->SetVerticalNormalizedPosition(0.5f);
  EXPECT_EQ(ContentChildren(), 0u);
  EXPECT_TRUE(update_calls_.empty());
  EXPECT_TRUE(size_calls_.empty());
  EXPECT_EQ(content_->SizeDelta(), (Vector2{0, 0}));
}

TEST_F(ScrollViewTest, ContentAwayFromZeroAtTheFirstRequestStillShowsWhatIsInView) {
  Build(ItemLayoutType::Vertical, {200, 350});
  content_->SetAnchoredPosition({0, 200});
  view_->UpdateData();
  Frame();
  // The viewport covers content y from -550 to -200; item 1 only touches it.
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(view_->ReferenceRect(), (Rect{0, -350, 200, 350}));
}

TEST_F(ScrollViewTest, HorizontalListScrollsOnlyAcross) {
  Build(ItemLayoutType::Horizontal, {350, 200});
  view_->UpdateData();
  Frame();
  EXPECT_TRUE(view_->Horizontal());
  EXPECT_FALSE(view_->Vertical());
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(content_->SizeDelta(), (Vector2{500, 0}));
  EXPECT_EQ(view_->ManagedItems()[2].rect, (Rect{200, -100, 100, 100}));
  ClearCalls();
  Move({-60, 0});
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(update_calls_, (std::vector<int>{4}));
}

TEST_F(ScrollViewTest, RowsWrapAtTheReferenceWidth) {
  Build(ItemLayoutType::HorizontalThenVertical, {300, 50});
  count_ = 3;
  view_->UpdateData();
  Frame();
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(content_->SizeDelta(), (Vector2{300, 100}));  // 3 measured: the row is closed
  ClearCalls();
  count_ = 4;
  view_->UpdateDataIncrementally();
  Frame();
  EXPECT_EQ(size_calls_, (std::vector<int>{3}));  // only the new item is measured
  EXPECT_EQ(view_->ManagedItems()[3].rect, (Rect{0, -200, 100, 100}));
  EXPECT_EQ(content_->SizeDelta(), (Vector2{300, 200}));  // 4 measured: a row is open
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));        // item 3 is below the view
}

TEST_F(ScrollViewTest, ColumnsWrapAtTheReferenceHeight) {
  Build(ItemLayoutType::VerticalThenHorizontal, {50, 300});
  count_ = 3;
  view_->UpdateData();
  Frame();
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
  // The column closed with item 2, and still adds a column width.
  EXPECT_EQ(content_->SizeDelta(), (Vector2{200, 300}));
  EXPECT_TRUE(view_->Horizontal());
}

TEST_F(ScrollViewTest, MissingPiecesAreClearErrors) {
  Build(ItemLayoutType::Vertical, {200, 350});
  view_->itemTemplate = nullptr;
  engine::LogCapture log;
  view_->UpdateData();
  Frame();
  EXPECT_TRUE(log.Contains("itemTemplate is not set"));
  EXPECT_EQ(ContentChildren(), 0u);

  view_->itemTemplate = template_;
  view_->SetUpdateFunc(nullptr);
  view_->UpdateData();
  Frame();
  EXPECT_TRUE(log.Contains("the update function is not set"));
  // The object taken for the failed item went back to the pool, not astray.
  EXPECT_EQ(PoolChildren(), 1u);
  EXPECT_EQ(view_->Pool()->FreeCount(), 1u);

  auto bare = engine_->CreateObject("bare")->AddComponent<ScrollView>();
  EXPECT_THROW(bare->UpdateData(), std::logic_error);  // no content
  EXPECT_FALSE(bare->Initialized());

  auto second = view_object_->AddComponent<ScrollView>();
  EXPECT_TRUE(log.Contains("\"view\" already has a ScrollView"));
  EXPECT_TRUE(second->IsDestroyed());
  EXPECT_EQ(view_object_->GetComponent<ScrollView>(), view_);
}

}  // namespace
}  // namespace uitest
