/*
 * Keeps a chosen index within a list of options, mirrors that option in the caption, and builds
 * the open list as temporary objects under the root canvas. A click or submit goes through Toggled
 * to Show or Hide; a click on an item comes back through ChooseItem, and one on the blocker
 * through Hide. Items and blocker hold the dropdown weakly, so an open list does not keep it
 * alive. The option list is shared with callers, so its size can change between calls, and the
 * index is clamped again on each refresh.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/linear_layout_group.h"

namespace engine::ui {
namespace {

constexpr Color kItemColor{1, 1, 1, 1};
constexpr Color kChosenItemColor{0.78f, 0.85f, 1, 1};
constexpr Color kLabelColor{0.1f, 0.1f, 0.1f, 1};

}  // namespace

void Dropdown::SetOptions(DropdownOptions options) {
  // A null list is replaced by a new empty one, because the other methods dereference options_
  // without a check.
  options_ = options ? std::move(options) : std::make_shared<std::vector<Ref<DropdownOption>>>();
  RefreshShownValue();
}

std::vector<DropdownOption> Dropdown::OptionRecords() const {
  std::vector<DropdownOption> records;
  records.reserve(options_->size());
  // A null entry becomes a blank record instead of being skipped, so later options keep their
  // indices.
  for (const auto& option : *options_) records.push_back(option ? *option : DropdownOption());
  return records;
}

void Dropdown::SetOptionRecords(std::vector<DropdownOption> records) {
  // The options stay where the records are: a scene file's reader fills in
  // the images it names into these same records once the file is read.
  auto storage = std::make_shared<std::vector<DropdownOption>>(std::move(records));
  auto options = std::make_shared<std::vector<Ref<DropdownOption>>>();
  options->reserve(storage->size());
  // Each pointer shares ownership of the whole record vector while pointing at one element. The
  // vector is never resized after this, so the addresses hold for as long as any option is
  // referenced.
  for (auto& record : *storage) options->push_back(Ref<DropdownOption>(storage, &record));
  options_ = std::move(options);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (auto& text : texts) options_->push_back(std::make_shared<DropdownOption>(text));
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<Ref<DropdownOption>>& options) {
  for (auto& option : options)
    options_->push_back(option ? option : std::make_shared<DropdownOption>());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_->clear();
  RefreshShownValue();
}

int Dropdown::OptionCount() const {
  return static_cast<int>(options_->size());
}

int Dropdown::Clamped(int value) const {
  // The empty case needs its own answer: std::clamp would get an upper bound of -1, below its
  // lower bound. With three options, 7 becomes 2 and -1 becomes 0.
  return OptionCount() == 0 ? 0 : std::clamp(value, 0, OptionCount() - 1);
}

void Dropdown::Set(int value, bool notify) {
  const int next = Clamped(value);
  // Compares the clamped value, so with three options and 2 chosen, setting 9 notifies nobody. The
  // caption is refreshed before the listeners run, so they see it up to date.
  const bool changed = next != value_;
  value_ = next;
  RefreshShownValue();
  if (changed && notify) on_value_changed_.Invoke(value_);
}

void Dropdown::SetCaptionText(Ref<Text> text) {
  caption_text_ = std::move(text);
  RefreshShownValue();
}

void Dropdown::SetCaptionImage(Ref<Image> image) {
  caption_image_ = std::move(image);
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // The shared list may have shrunk since the last call, so the index is clamped before it is
  // used. A change made here does not reach the listeners.
  value_ = Clamped(value_);
  const DropdownOption* chosen =
      OptionCount() > 0 ? (*options_)[static_cast<size_t>(value_)].get() : nullptr;
  if (caption_text_ && !caption_text_->IsDestroyed())
    caption_text_->SetText(chosen ? chosen->text : "");
  if (caption_image_ && !caption_image_->IsDestroyed()) {
    caption_image_->SetSprite(chosen ? chosen->image : nullptr);
    // An option without an image disables the caption image, so no empty graphic is drawn in its
    // place.
    caption_image_->SetEnabled(chosen && chosen->image);
  }
}

void Dropdown::Show() {
  if (IsExpanded() || !IsInteractable()) return;
  Canvas* canvas = CanvasAbove(Owner());
  if (!canvas) return;
  const Canvas& root = canvas->RootCanvas();
  const SceneObject& root_object = root.Owner();
  UIRectangle& root_rect = root.Rectangle();

  // The dropdown's bottom corners in the root canvas's space.
  const auto corners =
      Rectangle().WorldCorners();  // bottom-left, top-left, top-right, bottom-right
  const Transform& root_transform = root_object.GetTransform();
  // Measuring in the root's own space takes out its scale. Converted corners at (100, 200), (100,
  // 240) and (260, 200) give a width of 160 and an item height of 40.
  const Vector3 bottom_left = root_transform.InverseTransformPoint(corners[0]);
  const Vector3 top_left = root_transform.InverseTransformPoint(corners[1]);
  const Vector3 bottom_right = root_transform.InverseTransformPoint(corners[3]);
  const float width = bottom_right.x - bottom_left.x;
  const float item_height = top_left.y - bottom_left.y;

  Engine& engine = Owner().OwningEngine();
  auto self = std::static_pointer_cast<Dropdown>(shared_from_this());
  // Made before the list, so as an earlier sibling it is drawn under the list but over the rest of
  // the canvas.
  blocker_ = engine.CreateObject("Dropdown Blocker", root.OwnerRef());
  auto blocker_rect = UIRectangle::Of(*blocker_);
  blocker_rect->SetAnchorMin({0, 0});
  blocker_rect->SetAnchorMax({1, 1});
  blocker_rect->SetSizeDelta({0, 0});
  blocker_->AddComponent<Image>()->SetColor({0, 0, 0, 0});
  blocker_->AddComponent<DropdownBlocker>(self);

  list_ = engine.CreateObject("Dropdown List", root.OwnerRef());
  auto list_rect = UIRectangle::Of(*list_);
  // A top-left pivot makes the list hang down from the dropdown's bottom-left corner, whatever its
  // height.
  list_rect->SetPivot({0, 1});
  list_rect->SetSizeDelta({width, item_height * static_cast<float>(OptionCount())});
  list_rect->SetAnchoredPosition(Vector2{bottom_left.x, bottom_left.y} -
                                 root_rect.LocalRect().Center());
  auto column = list_->AddComponent<VerticalLayoutGroup>();
  column->SetChildControlHeight(false);  // items keep the dropdown's height
  column->SetChildForceExpandHeight(false);

  for (int i = 0; i < OptionCount(); ++i) {
    const DropdownOption& option = *(*options_)[static_cast<size_t>(i)];
    auto item = engine.CreateObject("Item " + std::to_string(i), list_);
    UIRectangle::Of(*item)->SetSizeDelta({width, item_height});
    item->AddComponent<Image>()->SetColor(i == value_ ? kChosenItemColor : kItemColor);
    item->AddComponent<DropdownItem>(self, i);
    auto label_object = engine.CreateObject("Item Label", item);
    auto label_rect = UIRectangle::Of(*label_object);
    label_rect->SetAnchorMin({0, 0});
    label_rect->SetAnchorMax({1, 1});
    label_rect->SetSizeDelta({0, 0});
    auto label = label_object->AddComponent<Text>();
    label->SetText(option.text);
    label->SetColor(kLabelColor);
    label->SetAlignment(TextAlignment::MiddleCenter);
    if (caption_text_ && !caption_text_->IsDestroyed())
      label->SetFontSize(caption_text_->FontSize());
    // The label fills the item, so it must not take the click meant for the item underneath.
    label->SetRaycastTarget(false);
  }
  // Lays the items out now, so they are in place when Show returns.
  LayoutRebuilder::ForceRebuildLayoutImmediate(*list_rect);
}

void Dropdown::Hide() {
  // The click that closes it may be running on one of its items or on the
  // blocker: both go at the end of the frame.
  for (Ref<SceneObject>* part : {&blocker_, &list_}) {
    // The member is emptied first, so IsExpanded is already false while the object is being shut
    // down, and a repeated Hide finds nothing to do.
    auto object = std::exchange(*part, nullptr);
    if (!object || object->IsDestroyed()) continue;
    // Deactivating takes the object off the screen at once, although it exists until the end of
    // the frame.
    object->SetActive(false);
    object->OwningEngine().DestroyAtEndOfFrame(object);
  }
}

void Dropdown::ChooseItem(int index) {
  // Closing comes first, so listeners of the value change find the dropdown closed and may open it
  // again.
  Hide();
  SetValue(index);
}

void Dropdown::Toggled() {
  if (!IsInteractable()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::OnPointerClick(PointerEventData& data) {
  if (data.button == PointerButton::Left) Toggled();
}

void Dropdown::OnSubmit(BaseEventData&) {
  Toggled();
}

void Dropdown::OnDestroy() {
  Hide();
  Selectable::OnDestroy();
}

void DropdownItem::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  // The dropdown may be gone, or destroyed but still referenced elsewhere, so both are checked.
  if (auto dropdown = dropdown_.lock(); dropdown && !dropdown->IsDestroyed())
    dropdown->ChooseItem(index_);
}

void DropdownBlocker::OnPointerClick(PointerEventData&) {
  // Unlike an item, the blocker reacts to every pointer button.
  if (auto dropdown = dropdown_.lock(); dropdown && !dropdown->IsDestroyed()) dropdown->Hide();
}

}  // namespace engine::ui
