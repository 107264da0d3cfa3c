#pragma once
// A single text entry. The engine's input source has no text input, so the
// text changes only through SetText (from code or Lua); what the player would
// type arrives that way. A set text is cut to the character limit (in UTF-8
// characters, 0 for none), filtered by the content type, and kept to one line
// unless the line type is MultiLineNewline; OnValueChanged runs with it when
// it differs from the stored text.
//
// A left click while interactable focuses the field (ActivateInputField does
// so from code). Editing ends, running OnEndEdit with the text, at
// DeactivateInputField, at a submit while focused, and when the field is
// deselected.
//
// The text component shows the text (as '*' per character for Password and
// Pin); the placeholder graphic shows only while the text is empty (its canvas
// renderer's alpha is 1, else 0). Enabling the field shows its text that
// way too, so settings set at once (a copy, a scene file) show once the tree
// is enabled.

#include <string>

#include "engine/events/receivers.h"
#include "engine/listener_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

// Standard and Autocorrected, Name and EmailAddress take any text;
// IntegerNumber keeps digits with one leading '-'; DecimalNumber also one '.';
// Alphanumeric keeps ASCII letters and digits; Pin digits; Password any text,
// shown masked.
enum class ContentType {
  Standard,
  Autocorrected,
  IntegerNumber,
  DecimalNumber,
  Alphanumeric,
  Name,
  EmailAddress,
  Password,
  Pin,
};
enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

constexpr auto EnumNamesOf(ContentType) {
  using enum ContentType;
  return std::to_array<EnumName<ContentType>>({{"Standard", Standard},
                                               {"Autocorrected", Autocorrected},
                                               {"IntegerNumber", IntegerNumber},
                                               {"DecimalNumber", DecimalNumber},
                                               {"Alphanumeric", Alphanumeric},
                                               {"Name", Name},
                                               {"EmailAddress", EmailAddress},
                                               {"Password", Password},
                                               {"Pin", Pin}});
}
constexpr auto EnumNamesOf(LineType) {
  using enum LineType;
  return std::to_array<EnumName<LineType>>({{"SingleLine", SingleLine},
                                            {"MultiLineSubmit", MultiLineSubmit},
                                            {"MultiLineNewline", MultiLineNewline}});
}

class InputField : public Selectable, public PointerClickReceiver, public SubmitReceiver {
 public:
  M3_SCENE_SETTINGS(InputField)

 public:
  // The focus is the player's, not a setting.
  template <class V>
  static void Settings(V& v) {
    using F = InputField;
    Selectable::Settings(v);
    v("characterLimit", &F::character_limit_);
    v("contentType", &F::content_type_);
    v("lineType", &F::line_type_);
    v("text", &F::text_);
    v("textComponent", &F::text_component_);
    v("placeholder", &F::placeholder_);
  }
  // Refuses a negative limit; the text is kept as SetText keeps it.
  void OnSettingsApplied() override;

  const std::string& GetText() const { return text_; }
  void SetText(const std::string& text) { Set(text, true); }
  void SetTextWithoutNotify(const std::string& text) { Set(text, false); }

  // Throws std::invalid_argument below 0. Cuts the current text.
  int CharacterLimit() const { return character_limit_; }
  void SetCharacterLimit(int limit);
  ContentType GetContentType() const { return content_type_; }
  void SetContentType(ContentType type);
  LineType GetLineType() const { return line_type_; }
  void SetLineType(LineType type);

  const Ref<Text>& TextComponent() const { return text_component_; }
  void SetTextComponent(Ref<Text> text);
  const Ref<Graphic>& Placeholder() const { return placeholder_; }
  void SetPlaceholder(Ref<Graphic> placeholder);

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  ListenerList<std::string>& OnValueChanged() { return on_value_changed_; }
  ListenerList<std::string>& OnEndEdit() { return on_end_edit_; }

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;

 protected:
  void OnEnable() override { ShowText(); }
  void OnDisable() override;

 private:
  static int RequireLimit(int limit);
  std::string Accepted(const std::string& text) const;
  void Set(const std::string& text, bool notify);
  void ShowText();

  std::string text_;
  int character_limit_ = 0;
  ContentType content_type_ = ContentType::Standard;
  LineType line_type_ = LineType::SingleLine;
  Ref<Text> text_component_;
  Ref<Graphic> placeholder_;
  bool focused_ = false;
  ListenerList<std::string> on_value_changed_;
  ListenerList<std::string> on_end_edit_;
};

}  // namespace engine::ui
