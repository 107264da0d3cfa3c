#pragma once
// A recycling scroll view: a scroll rectangle showing a long list or grid
// whose data lives elsewhere (in Lua), keeping item objects only for the
// items inside the viewport.
//
// Three functions describe the data: the item count, the size of item i and
// how to fill an item's UI rectangle with item i (indexes from 0). Item
// rectangles are measured lazily, as far as a visibility check has needed,
// so the content grows as items come into view. Content moves (drag, inertia,
// elastic return, scroll input) move the edges of the visible window one item
// at a time; normalized-position changes and data updates rescan it from the
// start. Item objects are clones of itemTemplate, kept under an inactive
// child "Pool" while free; the view never destroys them.
//
// An update request (UpdateData, UpdateDataIncrementally) initialises the
// view on the first call, then runs one frame later in the view's frame
// moment; while one is pending further requests do nothing, so the first
// request of a frame decides between a full and an incremental update. A
// request made while the view's object is inactive runs in the first frame
// after it is active again.
//
// Errors raised by the functions (a Lua error, a missing function, a count
// below 0) go to the engine's log and end the step they happened in; a
// failed delayed update still clears the pending flag.
//
// Scene setup: the content's pivot at its top-left corner, the view's
// viewport (or its own rectangle) around it with a rectangle mask
// (engine/ui/rectangle_mask.h), so items partly out of view are clipped in
// the picture and a tap outside the viewport reaches none of them, and an
// item template with a UI rectangle. An object carries at most one scroll view: a second one is
// destroyed as it is added, with an error in the log.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui/scroll_rectangle.h"
#include "scripting/lua_reference_holder.h"
#include "ui/item_layout.h"
#include "ui/transform_pool.h"

namespace ui {

enum class CriticalItemType {
  UpToHide = 0,    // the first visible item
  DownToHide = 1,  // the last visible item
  UpToShow = 2,    // the item just before the visible window
  DownToShow = 3,  // the item just after the visible window
};

// One data item, at list index = data index.
struct ScrollItemWithRect {
  engine::Ref<engine::ui::UIRectangle> transform;  // the object showing it; null while not shown
  engine::Rect rect;                               // place in content coordinates
  bool rectDirty = true;                           // rect must be computed again before use
};

// The view's own setup as scene data gives it: values only. The scroll
// rectangle's settings (movement, inertia, content, viewport) are the base's,
// and the item template, a reference into the scene, is a field of its own.
struct ScrollViewSettings {
  ItemLayoutType layoutType = ItemLayoutType::Vertical;  // fixed by the first update request
};

class ScrollView : public engine::ui::ScrollRectangle, public scripting::LuaReferenceHolder {
  M3_SCENE_SETTINGS(ScrollView)

 public:
  using Item = engine::Ref<engine::ui::UIRectangle>;

  // The scroll rectangle's settings, the fields of ScrollViewSettings and
  // the item template. The three functions are Lua's, not settings: a copy
  // of a view holds none.
  template <class V>
  static void Settings(V& v) {
    engine::ui::ScrollRectangle::Settings(v);
    v("layoutType", &ScrollView::LayoutType, &ScrollView::SetLayoutType);
    v("itemTemplate", &ScrollView::itemTemplate);
  }
  using UpdateFunc = std::function<void(int, Item)>;
  using ItemSizeFunc = std::function<engine::Vector2(int)>;
  using ItemCountFunc = std::function<int()>;

  // The template that item objects are cloned from. A template that contains
  // the view itself (the view's object or one above it) is refused: every
  // clone would hold another view.
  Item itemTemplate;
  // Throws std::invalid_argument for such a template.
  void SetItemTemplate(Item item);
  // Scene files: throws SceneDataError for such a template once the file's
  // references are set.
  void OnSettingsApplied() override;

  const ScrollViewSettings& ViewSettings() const { return settings_; }
  // Throws std::invalid_argument for a layout value that is none of the four,
  // and std::logic_error when it would change the layout of a view that has
  // been initialised (the first update request fixes it).
  void SetSettings(const ScrollViewSettings& settings);

  ItemLayoutType LayoutType() const { return settings_.layoutType; }
  // Throws std::logic_error once the view has been initialised.
  void SetLayoutType(ItemLayoutType layout);

  void SetUpdateFunc(UpdateFunc func) { _updateFunc = std::move(func); }
  void SetItemSizeFunc(ItemSizeFunc func) { _itemSizeFunc = std::move(func); }
  void SetItemCountFunc(ItemCountFunc func) { _itemCountFunc = std::move(func); }

  // A full update: every item rectangle is measured again.
  void UpdateData();
  // An update that keeps the rectangles of existing items.
  void UpdateDataIncrementally();

  // Lets go of the three functions (they may be Lua's); the Lua manager's
  // shutdown calls it. Updates after that log a missing function.
  void ReleaseLuaReferences() override;

  // State, for inspection.
  bool Initialized() const { return _initialized; }
  bool UpdatePending() const { return _willUpdateData; }
  const std::vector<ScrollItemWithRect>& ManagedItems() const { return _managedItems; }
  int CriticalItemIndex(CriticalItemType type) const {
    return _criticalItemIndexMap[static_cast<size_t>(type)];
  }
  // The viewport in content coordinates at anchored position zero.
  engine::Rect ReferenceRect() const { return _refRect; }
  // The "Pool" object and its free items; null before the first update request.
  engine::Ref<engine::SceneObject> PoolObject() const { return pool_object_; }
  const TransformPool* Pool() const { return _transformPool.get(); }

 protected:
  void SetContentAnchoredPosition(engine::Vector2 position) override;
  void SetNormalizedPosition(float value, engine::ui::Axis axis) override;
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  // Why the template cannot be this view's; empty when it can.
  std::string TemplateCycle(const Item& item) const;
  void RequestUpdate(bool keep_old_items);
  void InitScrollView();
  void InitPool();
  void UpdateRefRect();
  // The delayed step: brings the records in line with the count, then rescans.
  void UpdateDataNow();
  // The full visibility scan from item 0.
  void ResetCriticalItems();
  // Moves the window's edges after a content move.
  void UpdateCriticalItems();
  bool CheckAndHideItem(CriticalItemType type);
  bool CheckAndShowItem(CriticalItemType type);
  bool ShouldTransformSeenAtIndex(int index);
  void EnsureItemRect(int index);
  void SetDataForTransformAtIndex(const Item& item, int index);
  void OnGetTransformForDataIndex(const Item& item, int index);
  // Takes an object for the item and stores it in its record.
  void ShowItem(int index);
  void HideItem(int index);

  int Count() const { return static_cast<int>(_managedItems.size()); }
  int& Critical(CriticalItemType type) { return _criticalItemIndexMap[static_cast<size_t>(type)]; }
  int ClampIndex(int index) const;
  engine::Vector2 ItemSize(int index);
  int ItemCount();
  engine::ui::UIRectangle& ContentRect() const;

  ScrollViewSettings settings_;
  std::vector<ScrollItemWithRect> _managedItems;
  std::array<int, 4> _criticalItemIndexMap{0, 0, 0, 0};
  std::unique_ptr<TransformPool> _transformPool;
  engine::Rect _refRect;
  UpdateFunc _updateFunc;
  ItemSizeFunc _itemSizeFunc;
  ItemCountFunc _itemCountFunc;
  bool _initialized = false;
  bool _willUpdateData = false;
  bool _keepOldItems = false;
  uint64_t request_frame_ = 0;  // the frame in which the pending update was asked for
  engine::Ref<engine::SceneObject> pool_object_;
};

}  // namespace ui
