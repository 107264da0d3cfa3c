#include "boot/lua_table.h"

#include <re2/re2.h>

namespace boot {

// The value run is greedy, so entries need whitespace between them: ["a"]="x",["b"]="y" is one
// entry whose value is x",["b"]="y.
const char* const kLuaTableEntryPattern = R"re(\["([^"]+)"\][\s\v]?=[\s\v]?"([^\s\v]+)")re";

namespace {

// Bytes, not UTF-8: the expression names only ASCII characters, so a
// multi-byte character is matched exactly like its bytes, and text that is
// not valid UTF-8 is still read rather than skipped.
const RE2& EntryExpression() {
  static const RE2 expression = [] {
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingLatin1);
    options.set_log_errors(false);
    return RE2(kLuaTableEntryPattern, options);
  }();
  return expression;
}

}  // namespace

void LuaTableDictionary::Clear() {
  map_.clear();
  order_.clear();
}

void LuaTableDictionary::Reserve(size_t entries) {
  map_.reserve(entries);
  order_.reserve(entries);
}

bool LuaTableDictionary::Add(std::string key, std::string value) {
  auto [it, added] = map_.try_emplace(std::move(key), std::move(value));
  if (added) order_.push_back(&*it);
  return added;
}

const std::string* LuaTableDictionary::Find(std::string_view key) const {
  auto it = map_.find(key);
  return it == map_.end() ? nullptr : &it->second;
}

void LuaTableToDictionary(std::string_view data, LuaTableDictionary& dict) {
  dict.Clear();
  // About one entry per 64 bytes of a typical catalogue line.
  dict.Reserve(data.size() / 64);
  re2::StringPiece rest(data.data(), data.size());
  re2::StringPiece key, value;
  while (RE2::FindAndConsume(&rest, EntryExpression(), &key, &value)) {
    if (!dict.Add(std::string(key.data(), key.size()), std::string(value.data(), value.size()))) {
      const std::string twice(key.data(), key.size());
      dict.Clear();
      throw DuplicateKeyError("the table names the key \"" + twice + "\" twice");
    }
  }
}

}  // namespace boot
