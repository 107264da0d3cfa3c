#pragma once
// A dropdown: a list of options (text and image each) of which one, `value`
// (0-based), is chosen and shown in the caption text and caption image.
// Setting the value clamps it to the options (0 while there are none) and runs
// OnValueChanged when it changes; options changed by hand show after
// RefreshShownValue (AddOptions and ClearOptions refresh by themselves).
//
// A left click or a submit while interactable opens the list: a "Dropdown
// List" object under the root canvas, drawn over the canvas's other graphics,
// right below the dropdown and as wide as it, with one item per option (an
// image with a label, the dropdown's height each, the chosen one tinted). A
// click on an item chooses its option and closes the list; a click on the
// dropdown while it is open closes it. A list template, item graphics and
// fade animations are not offered: the list is built plain.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/events/receivers.h"
#include "engine/listener_list.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

// One option of a dropdown; a record of the dropdown's settings.
class DropdownOption {
 public:
  DropdownOption() = default;
  explicit DropdownOption(std::string t, Ref<Sprite> i = nullptr)
      : text(std::move(t)), image(std::move(i)) {}
  template <class V>
  static void Settings(V& v) {
    v("text", &DropdownOption::text);
    v("image", &DropdownOption::image);
  }
  std::string text;
  Ref<Sprite> image;
};

using DropdownOptions = std::shared_ptr<std::vector<Ref<DropdownOption>>>;

class Dropdown : public Selectable, public PointerClickReceiver, public SubmitReceiver {
 public:
  M3_SCENE_SETTINGS(Dropdown)

 public:
  // The options as records: a copy gets a list of its own.
  template <class V>
  static void Settings(V& v) {
    Selectable::Settings(v);
    v("options", &Dropdown::OptionRecords, &Dropdown::SetOptionRecords);
    v("value", &Dropdown::value_);
    v("captionText", &Dropdown::caption_text_);
    v("captionImage", &Dropdown::caption_image_);
  }
  // The value is kept to the options set with it.
  void OnSettingsApplied() override { value_ = Clamped(value_); }

  // The list itself, shared: changes show after RefreshShownValue. Never null.
  const DropdownOptions& Options() const { return options_; }
  // Null sets an empty list. Refreshes.
  void SetOptions(DropdownOptions options);
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<Ref<DropdownOption>>& options);
  void ClearOptions();
  int OptionCount() const;

  int Value() const { return value_; }
  void SetValue(int value) { Set(value, true); }
  void SetValueWithoutNotify(int value) { Set(value, false); }

  const Ref<Text>& CaptionText() const { return caption_text_; }
  void SetCaptionText(Ref<Text> text);
  const Ref<Image>& CaptionImage() const { return caption_image_; }
  void SetCaptionImage(Ref<Image> image);
  // Shows the chosen option's text and image in the caption (empty text and
  // no image without options). Also clamps the value.
  void RefreshShownValue();

  ListenerList<int>& OnValueChanged() { return on_value_changed_; }

  void Show();
  void Hide();
  bool IsExpanded() const { return list_ && !list_->IsDestroyed() && list_->ActiveSelf(); }
  // The open list's object; null while closed.
  Ref<SceneObject> ListObject() const { return IsExpanded() ? list_ : nullptr; }
  // Chooses the option and closes the list (what a click on an item does).
  void ChooseItem(int index);

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(BaseEventData& data) override;

 protected:
  void OnDisable() override { Hide(); }
  void OnDestroy() override;

 private:
  std::vector<DropdownOption> OptionRecords() const;
  // A new list of these options, shown after RefreshShownValue.
  void SetOptionRecords(std::vector<DropdownOption> records);
  int Clamped(int value) const;
  void Set(int value, bool notify);
  void Toggled();

  DropdownOptions options_ = std::make_shared<std::vector<Ref<DropdownOption>>>();
  int value_ = 0;
  Ref<Text> caption_text_;
  Ref<Image> caption_image_;
  Ref<SceneObject> list_;
  Ref<SceneObject> blocker_;  // under the open list, over the rest: a tap there closes it
  ListenerList<int> on_value_changed_;
};

// One item of an open dropdown list: a click chooses its option.
class DropdownItem : public UIBehaviour, public PointerClickReceiver {
 public:
  DropdownItem(std::weak_ptr<Dropdown> dropdown, int index)
      : dropdown_(std::move(dropdown)), index_(index) {}
  int Index() const { return index_; }
  void OnPointerClick(PointerEventData& data) override;

 private:
  std::weak_ptr<Dropdown> dropdown_;
  int index_;
};

// A transparent cover of the root canvas under an open list: a tap outside the
// list lands here and closes it, and reaches nothing beneath.
class DropdownBlocker : public UIBehaviour, public PointerClickReceiver {
 public:
  explicit DropdownBlocker(std::weak_ptr<Dropdown> dropdown) : dropdown_(std::move(dropdown)) {}
  void OnPointerClick(PointerEventData& data) override;

 private:
  std::weak_ptr<Dropdown> dropdown_;
};

}  // namespace engine::ui
