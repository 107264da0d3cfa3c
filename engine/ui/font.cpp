/*
 * Settles font lookups on one shared object: Find compares names without regard to case and
 * returns the font that Builtin makes.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

namespace engine::ui {
namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

Font::Font(std::string name, int size) : size_(size) {
  if (size < 1) throw std::invalid_argument("a font size must be at least 1");
  SetName(std::move(name));
}

const Ref<Font>& Font::Builtin() {
  // Made on the first call and kept, so pointers from separate lookups compare equal; its size is
  // the constructor's default, 14.
  static const Ref<Font> builtin = std::make_shared<Font>(kBuiltinFontFamily);
  return builtin;
}

Ref<Font> Font::Find(const std::string& name) {
  if (SameIgnoringCase(name, kBuiltinFontFamily)) return Builtin();
  return nullptr;
}

}  // namespace engine::ui
