#pragma once
// The Lua-table text format of the catalogue and the code manifests: only
// entries of the form ["key"] = "value" are read, with one regular
// expression, in one pass over the text:
//
//   \["([^"]+)"\]\s?=\s?"([^\s]+)"     (\s: the ASCII whitespace set)
//
// A key is a non-empty run without double quotes; at most one whitespace
// character on each side of "="; a value has no whitespace and ends at the
// last double quote before the next whitespace. Everything else (braces,
// commas, comments) is skipped. Whitespace is space, \t, \n, \v, \f and \r
// (the expression spells \s as [\s\v], as RE2's \s leaves out \v).

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace boot {

// A string map that remembers the order in which entries were added (the
// order of the table text).
class LuaTableDictionary {
 public:
  using Entry = std::pair<const std::string, std::string>;

  void Clear();
  void Reserve(size_t entries);
  // False, and nothing changed, when the key is there already.
  bool Add(std::string key, std::string value);

  // The value of the key; null when absent.
  const std::string* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  size_t Size() const { return order_.size(); }
  bool Empty() const { return order_.empty(); }

  // Every entry, in the order added.
  const std::vector<const Entry*>& Entries() const { return order_; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> map_;
  std::vector<const Entry*> order_;  // into map_'s nodes, which never move
};

// The table text names a key twice; the dictionary is left empty.
class DuplicateKeyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Empties dict, then adds every entry of the text in text order. Throws
// DuplicateKeyError when a key comes twice.
void LuaTableToDictionary(std::string_view data, LuaTableDictionary& dict);

// The expression, for tools that scan the same format.
extern const char* const kLuaTableEntryPattern;

}  // namespace boot
