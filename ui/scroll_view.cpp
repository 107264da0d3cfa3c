/*
 * Shows a long list through a small set of pooled item objects, giving one to an item when its
 * rectangle overlaps the viewport. A request marks an update as pending, and a later OnFrame
 * resizes the item records, marks rectangles dirty and rescans the list. Rectangles are measured
 * on demand, each from the one before it. Between updates, moving the content shifts the ends of
 * the shown window, kept as four critical indices. The count, size and update functions must be
 * set before the pending update runs.
 */
#include "ui/scroll_view.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/scene_data/scene_data_error.h"

namespace ui {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::ui::UIRectangle;

// Both checks come before the assignment, so refused settings leave the old ones in force. The
// layout is frozen once the view is initialized, because the scroll direction and the placed
// rectangles were derived from it.
void ScrollView::SetSettings(const ScrollViewSettings& settings) {
  if (!IsItemLayoutType(settings.layoutType))
    throw std::invalid_argument("ScrollView: there is no layout type " +
                                std::to_string(static_cast<int>(settings.layoutType)));
  if (_initialized && settings.layoutType != settings_.layoutType)
    throw std::logic_error("ScrollView: the layout cannot change after the first update");
  settings_ = settings;
}

void ScrollView::SetLayoutType(ItemLayoutType layout) {
  ScrollViewSettings settings = settings_;
  settings.layoutType = layout;
  SetSettings(settings);
}

// Returns an empty string when there is no cycle, or no item or owner to check yet. It climbs from
// the view's own object to the root: with a view on List under Panel, both List and Panel are
// refused as templates.
std::string ScrollView::TemplateCycle(const Item& item) const {
  if (!item || !HasOwner()) return {};
  for (const engine::SceneObject* at = &Owner(); at != nullptr; at = at->Parent())
    if (at == &item->Owner())
      return "the item template \"" + item->Owner().Name() +
             "\" contains the scroll view itself: every item would copy the view";
  return {};
}

void ScrollView::SetItemTemplate(Item item) {
  if (auto why = TemplateCycle(item); !why.empty())
    throw std::invalid_argument("ScrollView: " + why);
  itemTemplate = std::move(item);
}

// A template that comes from scene data does not pass through SetItemTemplate, so the same test is
// made here and reported against the field's name.
void ScrollView::OnSettingsApplied() {
  ScrollRectangle::OnSettingsApplied();
  if (auto why = TemplateCycle(itemTemplate); !why.empty())
    throw engine::SceneDataError({}, "itemTemplate", why);
}

// ---------------------------------------------------------------- the three functions

int ScrollView::ItemCount() {
  if (!_itemCountFunc) throw std::logic_error("ScrollView: the item count function is not set");
  const int n = _itemCountFunc();
  if (n < 0)
    throw std::invalid_argument("ScrollView: the item count function returned " +
                                std::to_string(n));
  return n;
}

// A size that is not finite would spread, since each item is placed from the end of the one before
// it.
Vector2 ScrollView::ItemSize(int index) {
  if (!_itemSizeFunc) throw std::logic_error("ScrollView: the item size function is not set");
  const Vector2 size = _itemSizeFunc(index);
  if (!engine::IsFinite(size))
    throw std::invalid_argument(
        "ScrollView: the item size function gave a size that is not "
        "finite for item " +
        std::to_string(index));
  return size;
}

void ScrollView::SetDataForTransformAtIndex(const Item& item, int index) {
  if (!_updateFunc) throw std::logic_error("ScrollView: the update function is not set");
  // The user's function runs first, so the position and size set below win over anything it does
  // to them.
  _updateFunc(index, item);
  EnsureItemRect(index);
  const Rect& rect = _managedItems[static_cast<size_t>(index)].rect;
  // The rectangle's x, y is its bottom-left corner, which matches the pivot (0, 0) that the pool
  // gives each item.
  item->GetTransform().SetLocalPosition({rect.x, rect.y, 0});
  item->SetSizeDelta({rect.width, rect.height});
}

// ---------------------------------------------------------------- update requests

void ScrollView::UpdateData() {
  RequestUpdate(false);
}

void ScrollView::UpdateDataIncrementally() {
  RequestUpdate(true);
}

void ScrollView::RequestUpdate(bool keep_old_items) {
  if (IsDestroyed()) throw std::logic_error("ScrollView: the scroll view has been destroyed");
  if (!_initialized) InitScrollView();
  // While an update is pending, further requests are dropped together with their keep flag, so the
  // first request decides. The flag stays set during the update itself, which covers requests made
  // from the item functions too.
  if (_willUpdateData) return;
  // OnFrame runs it in a later frame than this one; an inactive view keeps
  // it pending until its frame moments resume.
  request_frame_ = Owner().OwningEngine().Clock().frame_count;
  _willUpdateData = true;
  _keepOldItems = keep_old_items;
}

void ScrollView::OnFrame() {
  // A request made in frame 10 is skipped for the rest of frame 10 and runs in frame 11 at the
  // earliest.
  if (!_willUpdateData || Owner().OwningEngine().Clock().frame_count <= request_frame_) return;
  // Cleared also when a function raises an error, so the next request works.
  struct ClearPending {
    bool& pending;
    ~ClearPending() { pending = false; }
  } clear{_willUpdateData};
  UpdateDataNow();
}

void ScrollView::InitScrollView() {
  ContentRect();  // a view without content fails here, before anything changes
  _initialized = true;
  // Odd layout values scroll sideways: Horizontal (1) and VerticalThenHorizontal (3) do, Vertical
  // (0) and HorizontalThenVertical (2) do not.
  const bool horizontal = ScrollsHorizontally(settings_.layoutType);
  SetHorizontal(horizontal);
  SetVertical(!horizontal);
  InitPool();
  UpdateRefRect();
}

void ScrollView::InitPool() {
  pool_object_ = Owner().OwningEngine().CreateObject("Pool", OwnerRef());
  // Unused items are parked under this inactive object, which keeps them inactive without touching
  // their own active flag.
  pool_object_->SetActive(false);
  _transformPool = std::make_unique<TransformPool>(
      [this] {
        // The template is read when an item has to be made, so a missing one raises its error here
        // and not at the request. Items already made keep the template they came from.
        if (!itemTemplate || itemTemplate->IsDestroyed())
          throw std::logic_error("ScrollView: itemTemplate is not set");
        auto clone = engine::Instantiate(itemTemplate->Owner(), pool_object_);
        auto rect = UIRectangle::Of(*clone);
        // Anchored to the content's top-left corner with the pivot at the item's bottom-left, the
        // convention in which the item rectangles are computed.
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 0});
        return rect;
      },
      [this](const Item& item) { item->Owner().SetParent(pool_object_); });
}

void ScrollView::UpdateRefRect() {
  const auto corners = ViewRect().WorldCorners();
  UIRectangle& content = ContentRect();
  const engine::Transform& to_content = content.GetTransform();
  const Vector3 c0 = to_content.InverseTransformPoint(corners[0]);
  const Vector3 c2 = to_content.InverseTransformPoint(corners[2]);
  // The viewport in content coordinates with the content at anchored
  // position zero, wherever the content is now: the visibility test
  // subtracts the current anchored position.
  const Vector2 at = content.AnchoredPosition();
  // With the content scrolled up by 50 and a viewport 200 high, c0.y is -250 and the stored y is
  // -200. The visibility test later subtracts the current 50 and gets -250 back.
  _refRect = {c0.x + at.x, c0.y + at.y, c2.x - c0.x, c2.y - c0.y};
}

UIRectangle& ScrollView::ContentRect() const {
  const auto& content = Content();
  if (!content || content->IsDestroyed())
    throw std::logic_error("ScrollView: the scroll view has no content");
  return *content;
}

// ---------------------------------------------------------------- the delayed update

void ScrollView::UpdateDataNow() {
  // Asked before anything changes, so an error in the count function leaves the records as they
  // were.
  const int n = ItemCount();
  const int m = Count();
  if (m < n) {
    if (!_keepOldItems)
      for (auto& record : _managedItems) record.rectDirty = true;
    _managedItems.resize(static_cast<size_t>(n));
  } else if (m > n) {
    // Going from 10 items to 6 keeps records 0 to 5 and hides those shown among 6 to 9. Hiding
    // must come before the resize, which would drop the records holding the pooled objects.
    for (int i = 0; i < m; ++i) {
      auto& record = _managedItems[static_cast<size_t>(i)];
      if (i < n) {
        // The new last item fixes the content size again.
        if (!_keepOldItems || i == n - 1) record.rectDirty = true;
      } else if (record.transform) {
        HideItem(i);
      }
    }
    _managedItems.resize(static_cast<size_t>(n));
  } else if (!_keepOldItems) {
    for (auto& record : _managedItems) record.rectDirty = true;
  }
  // Runs for incremental updates as well: keeping old items saves measuring them again, but shown
  // items still in view get their data refreshed.
  ResetCriticalItems();
}

// ---------------------------------------------------------------- visibility

bool ScrollView::ShouldTransformSeenAtIndex(int index) {
  if (index < 0 || index >= Count()) return false;
  EnsureItemRect(index);
  const Vector2 at = ContentRect().AnchoredPosition();
  // Moving the content one way is the same as moving the viewport the other way, so the item
  // rectangles never need shifting.
  const Rect view{_refRect.x - at.x, _refRect.y - at.y, _refRect.width, _refRect.height};
  return view.Overlaps(_managedItems[static_cast<size_t>(index)].rect);
}

// Measures the dirty items up to index and no further; the index must be in range. In a vertical
// list, a first item of 100 by 30 gets the rectangle (0, -30, 100, 30) and the next one starts at
// (0, -30).
void ScrollView::EnsureItemRect(int index) {
  auto& items = _managedItems;
  if (!items[static_cast<size_t>(index)].rectDirty) return;
  if (items[0].rectDirty) {
    items[0].rect = CreateWithLeftTopPositionAndSize({0, 0}, ItemSize(0));
    items[0].rectDirty = false;
  }
  // Item 0 is measured by now, so the walk back ends there at the latest. If items 0 to 2 are
  // clean and index is 5, j stops at 2 and items 3, 4 and 5 are measured.
  int j = index;
  while (j > 0 && items[static_cast<size_t>(j)].rectDirty) --j;
  const Vector2 reference = _refRect.Size();
  const Rect& from = items[static_cast<size_t>(j)].rect;
  Vector2 p = MovePosition(settings_.layoutType, GetLeftTopPosition(from), from.Size(), reference);
  for (int k = j + 1; k <= index; ++k) {
    const Vector2 size = ItemSize(k);
    auto& record = items[static_cast<size_t>(k)];
    record.rect = CreateWithLeftTopPositionAndSize(p, size);
    record.rectDirty = false;
    p = MovePosition(settings_.layoutType, p, size, reference);
  }
  const Vector2 last = items[static_cast<size_t>(index)].rect.Size();
  // The content is sized for the items up to index, so it grows as scrolling measures more of
  // them.
  ContentRect().SetSizeDelta(ContentSize(settings_.layoutType, p, last, reference));
}

void ScrollView::OnGetTransformForDataIndex(const Item& item, int index) {
  // The item is filled while still under the pool object and joins the content last, so an error
  // in the update function leaves it parked.
  SetDataForTransformAtIndex(item, index);
  item->Owner().SetParent(ContentRect().OwnerRef());
}

void ScrollView::ShowItem(int index) {
  Item item = _transformPool->Get();
  try {
    OnGetTransformForDataIndex(item, index);
  } catch (...) {
    _transformPool->Recycle(item);  // not lost to the pool
    throw;
  }
  // Stored after everything has succeeded: a record with a transform stands for an item that is
  // shown.
  _managedItems[static_cast<size_t>(index)].transform = std::move(item);
}

void ScrollView::HideItem(int index) {
  auto& record = _managedItems[static_cast<size_t>(index)];
  _transformPool->Recycle(record.transform);
  record.transform = nullptr;
}

int ScrollView::ClampIndex(int index) const {
  // The inner max keeps the upper bound from falling below the lower one on an empty list. The
  // result is then 0, which is no valid index, so the callers check the range themselves.
  return std::clamp(index, 0, std::max(Count() - 1, 0));
}

void ScrollView::ResetCriticalItems() {
  int first = -1;
  int last = -1;
  for (int i = 0; i < Count(); ++i) {
    const bool shown = _managedItems[static_cast<size_t>(i)].transform != nullptr;
    const bool visible = ShouldTransformSeenAtIndex(i);
    if (visible) {
      last = i;
      if (first == -1) first = i;
    }
    if (shown && visible) {
      SetDataForTransformAtIndex(_managedItems[static_cast<size_t>(i)].transform, i);
    } else if (shown) {
      HideItem(i);
    } else if (visible) {
      ShowItem(i);
    } else if (first != -1) {
      break;  // past the window: the rest stays unmeasured
    }
  }
  // With items 3 to 7 visible, the hide indices are 3 and 7 and the show indices 2 and 8. With
  // none visible the hide indices are -1, which the checks below reject.
  Critical(CriticalItemType::UpToHide) = first;
  Critical(CriticalItemType::DownToHide) = last;
  Critical(CriticalItemType::UpToShow) = std::max(first - 1, 0);
  Critical(CriticalItemType::DownToShow) = std::min(last + 1, Count() - 1);
}

// Hides at most one item at an end of the window. If 3 to 7 are shown and 3 leaves the view,
// UpToShow becomes 3 and UpToHide 4, so scrolling back finds item 3 again.
bool ScrollView::CheckAndHideItem(CriticalItemType type) {
  const int i = Critical(type);
  if (i < 0 || i >= Count()) return false;
  if (!_managedItems[static_cast<size_t>(i)].transform || ShouldTransformSeenAtIndex(i))
    return false;
  HideItem(i);
  if (type == CriticalItemType::UpToHide) {
    Critical(CriticalItemType::UpToShow) = i;
    Critical(type) = ClampIndex(i + 1);
  } else {
    Critical(CriticalItemType::DownToShow) = i;
    Critical(type) = ClampIndex(i - 1);
  }
  return true;
}

// The mirror of hiding: when item 8 enters below 7, DownToHide becomes 8 and DownToShow 9. At the
// end of the list the clamp leaves the index on the shown item, and the next check returns false.
bool ScrollView::CheckAndShowItem(CriticalItemType type) {
  const int i = Critical(type);
  if (i < 0 || i >= Count()) return false;
  if (_managedItems[static_cast<size_t>(i)].transform || !ShouldTransformSeenAtIndex(i))
    return false;
  ShowItem(i);
  if (type == CriticalItemType::UpToShow) {
    Critical(CriticalItemType::UpToHide) = i;
    Critical(type) = ClampIndex(i - 1);
  } else {
    Critical(CriticalItemType::DownToHide) = i;
    Critical(type) = ClampIndex(i + 1);
  }
  return true;
}

// Hiding is tried before showing, so items that have left the view are back in the pool before new
// ones are asked for.
void ScrollView::UpdateCriticalItems() {
  // Each pass stops at its first change and starts over; a pass without one ends it.
  while (CheckAndHideItem(CriticalItemType::UpToHide) ||
         CheckAndHideItem(CriticalItemType::DownToHide) ||
         CheckAndShowItem(CriticalItemType::UpToShow) ||
         CheckAndShowItem(CriticalItemType::DownToShow)) {
  }
}

// ---------------------------------------------------------------- engine hooks

void ScrollView::OnCreate() {
  // One view per object: the newcomer is destroyed and the error raised before the base class sets
  // anything up.
  for (const auto& other : Owner().GetComponents<ScrollView>())
    if (other.get() != this) {
      Owner().OwningEngine().Destroy(*this);
      throw std::logic_error("\"" + Owner().Name() + "\" already has a ScrollView");
    }
  ScrollRectangle::OnCreate();
}

void ScrollView::SetContentAnchoredPosition(Vector2 position) {
  // The base class moves the content first, because the visibility tests read its current anchored
  // position.
  ScrollRectangle::SetContentAnchoredPosition(position);
  static const std::string kWhere = "ScrollView content move";
  engine::Engine::Guard(kWhere, [this] { UpdateCriticalItems(); });
}

void ScrollView::SetNormalizedPosition(float value, engine::ui::Axis axis) {
  ScrollRectangle::SetNormalizedPosition(value, axis);
  static const std::string kWhere = "ScrollView normalized position";
  // A full rescan, since the view may jump. From items 3 to 7 to around 50, stepping would hide
  // those five and stop at item 8, which is not in view.
  engine::Engine::Guard(kWhere, [this] { ResetCriticalItems(); });
}

// After this, a pending update fails with a "not set" error until the functions are given again.
void ScrollView::ReleaseLuaReferences() {
  _updateFunc = nullptr;
  _itemSizeFunc = nullptr;
  _itemCountFunc = nullptr;
}

void ScrollView::OnDestroy() {
  // Lets go of the functions (references into Lua) and the item objects.
  ReleaseLuaReferences();
  itemTemplate = nullptr;
  _managedItems.clear();
  // The pool's functions use pool_object_, so the pool goes before the object does.
  _transformPool.reset();
  pool_object_ = nullptr;
  ScrollRectangle::OnDestroy();
}

}  // namespace ui
