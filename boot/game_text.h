#pragma once
// The boot screen's texts for the five key points of the code updater, in
// English (EN) and Chinese (CN). Class-wide, fixed tables.

#include <map>
#include <string>
#include <string_view>

namespace boot {

class GameText {
 public:
  GameText() = delete;

  static const std::map<std::string, std::string, std::less<>> EN;
  static const std::map<std::string, std::string, std::less<>> CN;

  // The English text of the key; the same on every device. Throws
  // std::out_of_range for a key EN does not hold.
  static const std::string& GetText(std::string_view key);

  // The text the boot screen shows on a device of this locale: CN where the
  // locale names mainland Chinese (IsChineseLocale), EN elsewhere. Throws
  // std::out_of_range for an unknown key.
  static const std::string& GetTextForLocale(std::string_view key, std::string_view locale);
};

// The device shows Chinese (logo and texts): its locale, lower-cased,
// contains "zh_cn".
bool IsChineseLocale(std::string_view locale);

}  // namespace boot
