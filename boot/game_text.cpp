/*
 * Looks up boot texts in two constant tables, one per language, with IsChineseLocale choosing the
 * table for a device. Both tables need the same keys: one missing from CN would throw only on
 * Chinese devices.
 */
#include "boot/game_text.h"

#include <stdexcept>

namespace boot {
namespace {

const std::string& Lookup(const std::map<std::string, std::string, std::less<>>& table,
                          std::string_view key) {
  // The tables' std::less<> lets find take the string_view without building a std::string.
  auto it = table.find(key);
  if (it == table.end())
    throw std::out_of_range("GameText: no text for the key \"" + std::string(key) + "\"");
  return it->second;
}

}  // namespace

const std::map<std::string, std::string, std::less<>> GameText::EN = {
    {"StartGame", "Radez Avidadi taking off"},
    {"GetCatalogVersion", "Cleaning up deck"},
    {"UpdateCatalog", "Brewing alchemy potions"},
    {"UpdateCodeMd5", "The sky over Ostvara is crystal clear"},
    {"EnterPreload", "Fire elementals powering up the airship"},
};

const std::map<std::string, std::string, std::less<>> GameText::CN = {
    {"StartGame", "魔法飞船即将启航"},
    {"GetCatalogVersion", "正在清理甲板"},
    {"UpdateCatalog", "正在调制炼金药水"},
    {"UpdateCodeMd5", "奥斯瓦拉大陆上空一片晴朗"},
    {"EnterPreload", "小型火元素正在为飞船充能"},
};

const std::string& GameText::GetText(std::string_view key) {
  return Lookup(EN, key);
}

const std::string& GameText::GetTextForLocale(std::string_view key, std::string_view locale) {
  return Lookup(IsChineseLocale(locale) ? CN : EN, key);
}

bool IsChineseLocale(std::string_view locale) {
  std::string lower(locale);
  // Lower-cases ASCII letters only, independent of the C locale. "zh_CN.UTF-8" matches; "zh-CN"
  // and "zh_TW" do not.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower.find("zh_cn") != std::string::npos;
}

}  // namespace boot
