/*
 * Keeps the text of an entry field within its rules and shows it through the text component and
 * placeholder. The setters for the text, limit and types go through Set, which filters with
 * Accepted, stores the result, refreshes the display with ShowText and then tells the listeners of
 * a change. Focus is a separate flag: clicks and submits turn it on through ActivateInputField,
 * and DeactivateInputField reports the text when editing ends.
 */
#include "engine/ui/input_field.h"

#include <stdexcept>

namespace engine::ui {
namespace {

// The byte length of the UTF-8 character that starts with this byte (1 for a
// stray continuation byte, so a malformed text is still walked to its end).
size_t CharacterLength(unsigned char lead) {
  // The high bits of a UTF-8 lead byte give the length: 0xC3 gives 2, 0xE2 gives 3.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether the type keeps one character (its bytes), given what is kept before it.
bool Keeps(ContentType type, const std::string& ch, const std::string& kept) {
  const char c = ch[0];
  const bool ascii = ch.size() == 1;
  switch (type) {
    case ContentType::IntegerNumber:
      // A minus counts as leading while nothing has been kept yet, so "a-5" becomes "-5" and "5-3"
      // becomes "53".
      return ascii && (IsDigit(c) || (c == '-' && kept.empty()));
    case ContentType::DecimalNumber:
      return ascii && (IsDigit(c) || (c == '-' && kept.empty()) ||
                       (c == '.' && kept.find('.') == std::string::npos));
    case ContentType::Alphanumeric:
      return ascii && (IsDigit(c) || IsAsciiLetter(c));
    case ContentType::Pin:
      return ascii && IsDigit(c);
    default:
      return true;
  }
}

bool Masked(ContentType type) {
  return type == ContentType::Password || type == ContentType::Pin;
}

}  // namespace

std::string InputField::Accepted(const std::string& text) const {
  std::string kept;
  size_t characters = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t n =
        std::min(CharacterLength(static_cast<unsigned char>(text[i])), text.size() - i);
    const std::string ch = text.substr(i, n);
    i += n;
    if ((ch == "\n" || ch == "\r") && line_type_ != LineType::MultiLineNewline) continue;
    if (!Keeps(content_type_, ch, kept)) continue;
    // The limit is checked after the filters, so dropped characters use none of it: "a1b2" as an
    // integer with a limit of 2 keeps "12".
    if (character_limit_ > 0 && characters == static_cast<size_t>(character_limit_)) break;
    kept += ch;
    ++characters;
  }
  return kept;
}

void InputField::Set(const std::string& text, bool notify) {
  // The filtered copy is complete before text_ is replaced, which lets the other setters pass
  // text_ itself.
  std::string next = Accepted(text);
  const bool changed = next != text_;
  text_ = std::move(next);
  ShowText();
  // Listeners run last, so one that reads the field finds the new text already stored and shown.
  if (changed && notify) on_value_changed_.Invoke(text_);
}

int InputField::RequireLimit(int limit) {
  if (limit < 0) throw std::invalid_argument("a character limit must not be negative");
  return limit;
}

void InputField::SetCharacterLimit(int limit) {
  character_limit_ = RequireLimit(limit);
  Set(text_, true);
}

void InputField::OnSettingsApplied() {
  // Settings write the fields directly and bypass the setters, so the limit and text are checked
  // here. No listener runs.
  RequireLimit(character_limit_);
  text_ = Accepted(text_);
}

void InputField::SetContentType(ContentType type) {
  content_type_ = type;
  Set(text_, true);
}

void InputField::SetLineType(LineType type) {
  line_type_ = type;
  Set(text_, true);
}

void InputField::SetTextComponent(Ref<Text> text) {
  text_component_ = std::move(text);
  ShowText();
}

void InputField::SetPlaceholder(Ref<Graphic> placeholder) {
  placeholder_ = std::move(placeholder);
  ShowText();
}

void InputField::ShowText() {
  if (text_component_ && !text_component_->IsDestroyed()) {
    if (Masked(content_type_)) {
      size_t characters = 0;
      for (size_t i = 0; i < text_.size();
           i += CharacterLength(static_cast<unsigned char>(text_[i])))
        ++characters;
      text_component_->SetText(std::string(characters, '*'));
    } else {
      text_component_->SetText(text_);
    }
  }
  if (placeholder_ && !placeholder_->IsDestroyed())
    placeholder_->Renderer().SetAlpha(text_.empty() ? 1.f : 0.f);
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // The flag is cleared before the listeners run, so one that calls this again returns at once
  // instead of reporting the end twice.
  focused_ = false;
  on_end_edit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (TakesPointer(data)) ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
  if (focused_)
    DeactivateInputField();
  else
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData&) {
  DeactivateInputField();
}

void InputField::OnDisable() {
  // Editing ends without a word: the field is gone from the screen.
  focused_ = false;
}

}  // namespace engine::ui
