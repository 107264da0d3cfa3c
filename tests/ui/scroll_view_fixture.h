#pragma once
// A scroll view over a virtual-clock engine: a view with its content hanging
// from the view's top-left corner (anchors and pivot there, anchored at zero,
// sized by the view), an item template of 100 x 100 outside the view, and
// data functions in C++ that record their calls.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/ui_rectangle.h"
#include "tests/support/temp_engine.h"
#include "ui/scroll_view.h"

namespace uitest {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::UIRectangle;
using ui::CriticalItemType;
using ui::ItemLayoutType;
using ui::ScrollView;

class ScrollViewTest : public ::testing::Test {
 protected:
  void Build(ItemLayoutType layout, Vector2 view_size, Vector2 item_size = {100, 100}) {
    item_size_ = item_size;
    view_object_ = engine_->CreateObject("view");
    UIRectangle::Of(*view_object_)->SetSizeDelta(view_size);
    auto content_object = engine_->CreateObject("content", view_object_);
    content_ = UIRectangle::Of(*content_object);
    content_->SetAnchorMin({0, 1});
    content_->SetAnchorMax({0, 1});
    content_->SetPivot({0, 1});
    content_->SetSizeDelta({0, 0});
    template_ = UIRectangle::Of(*engine_->CreateObject("row"));
    template_->SetSizeDelta({100, 100});
    view_ = view_object_->AddComponent<ScrollView>();
    view_->SetContent(content_);
    view_->SetMovement(engine::ui::MovementType::Unrestricted);
    view_->SetInertia(false);
    view_->SetLayoutType(layout);
    view_->itemTemplate = template_;
    view_->SetItemCountFunc([this] {
      ++count_calls_;
      return count_;
    });
    view_->SetItemSizeFunc([this](int i) {
      size_calls_.push_back(i);
      return item_size_;
    });
    view_->SetUpdateFunc([this](int i, const ScrollView::Item& item) {
      update_calls_.push_back(i);
      updated_objects_.push_back(item);
    });
  }

  // Moves the content's anchored position by delta, the way scroll input
  // does: +y shows items further down, -x items further right.
  void Move(Vector2 delta) { view_->Scroll({delta.x, -delta.y}); }
  void Frame() { engine_->Step(); }
  void ClearCalls() {
    size_calls_.clear();
    update_calls_.clear();
    updated_objects_.clear();
    count_calls_ = 0;
  }

  // Indexes of the records that hold an item object, in order.
  std::vector<int> Shown() const {
    std::vector<int> out;
    const auto& items = view_->ManagedItems();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].transform) out.push_back(static_cast<int>(i));
    return out;
  }
  int Measured() const {
    int n = 0;
    for (const auto& r : view_->ManagedItems()) n += r.rectDirty ? 0 : 1;
    return n;
  }
  std::vector<int> Critical() const {
    return {view_->CriticalItemIndex(CriticalItemType::UpToHide),
            view_->CriticalItemIndex(CriticalItemType::DownToHide),
            view_->CriticalItemIndex(CriticalItemType::UpToShow),
            view_->CriticalItemIndex(CriticalItemType::DownToShow)};
  }
  size_t ContentChildren() const { return content_->Owner().Children().size(); }
  size_t PoolChildren() const {
    auto pool = view_->PoolObject();
    return pool ? pool->Children().size() : 0;
  }
  Ref<UIRectangle> ObjectOf(int index) const {
    return view_->ManagedItems()[static_cast<size_t>(index)].transform;
  }

  testsupport::TempEngine engine_{{.target_fps = 60}};
  Ref<SceneObject> view_object_;
  Ref<UIRectangle> content_;
  Ref<UIRectangle> template_;
  Ref<ScrollView> view_;
  int count_ = 100;
  Vector2 item_size_;
  int count_calls_ = 0;
  std::vector<int> size_calls_;
  std::vector<int> update_calls_;
  std::vector<ScrollView::Item> updated_objects_;
};

}  // namespace uitest
