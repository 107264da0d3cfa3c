// The pool of item rectangles: last in, first out; new items only when empty.

#include "ui/transform_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/scroll_view_fixture.h"

namespace uitest {
namespace {

using ui::TransformPool;

// Exercises the pool with two callbacks that leave a trace: the maker numbers each new object
// through made_, and the recycler appends the name of each returned item to recycled_. Both
// capture the fixture, so a pool must not outlive its test.
class TransformPoolTest : public ScrollViewTest {
 protected:
  TransformPool MakePool() {
    return TransformPool(
        [this] {
          auto rect = UIRectangle::Of(*engine_->CreateObject("made " + std::to_string(made_++)));
          return rect;
        },
        [this](const TransformPool::Item& item) { recycled_.push_back(item->Owner().Name()); });
  }
  int made_ = 0;
  std::vector<std::string> recycled_;
};

TEST_F(TransformPoolTest, GivesBackTheLastItemReturnedAndMakesOnlyWhenEmpty) {
  TransformPool pool = MakePool();
  auto a = pool.Get();
  auto b = pool.Get();
  auto c = pool.Get();
  EXPECT_EQ(made_, 3);
  pool.Recycle(a);
  pool.Recycle(c);
  // The recycler runs during Recycle itself, in the order of the returns.
  EXPECT_EQ(recycled_, (std::vector<std::string>{"made 0", "made 2"}));
  EXPECT_EQ(pool.FreeCount(), 2u);
  EXPECT_EQ(pool.Get(), c);
  EXPECT_EQ(pool.Get(), a);
  EXPECT_EQ(made_, 3);
  auto d = pool.Get();  // empty again: a new one
  EXPECT_EQ(made_, 4);
  EXPECT_EQ(d->Owner().Name(), "made 3");
}

TEST_F(TransformPoolTest, KeepsEveryItemAliveAndSkipsOnesDestroyedMeanwhile) {
  TransformPool pool = MakePool();
  std::vector<TransformPool::Item> items;
  for (int i = 0; i < 50; ++i) items.push_back(pool.Get());
  for (auto& item : items) pool.Recycle(item);
  for (auto& item : items) EXPECT_FALSE(item->IsDestroyed());
  EXPECT_EQ(pool.FreeCount(), 50u);

  engine_->Destroy(items[49]->Owner());
  EXPECT_EQ(pool.Get(), items[48]);
  // Item 49 was on top but is destroyed, so Get drops it and hands out item 48: 50 - 2 = 48
  // remain.
  EXPECT_EQ(pool.FreeCount(), 48u);
}

}  // namespace
}  // namespace uitest
