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
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cdn {

// A string map that remembers the order in which entries were added (the
// order of the table text). Keys and values live in blocks of its own, so
// adding an entry costs one copy of its bytes and no allocation of its own;
// the views it hands out stay valid until it is cleared or destroyed.
class LuaTableDictionary {
 public:
  using Entry = std::pair<std::string_view, std::string_view>;

  LuaTableDictionary() = default;
  LuaTableDictionary(const LuaTableDictionary& other);
  LuaTableDictionary& operator=(const LuaTableDictionary& other);
  LuaTableDictionary(LuaTableDictionary&&) noexcept = default;
  LuaTableDictionary& operator=(LuaTableDictionary&&) noexcept = default;

  void Clear();
  // Room for this many entries and bytes of keys and values.
  void Reserve(size_t entries, size_t bytes);
  // False, and nothing changed, when the key is there already.
  bool Add(std::string_view key, std::string_view value);

  // The value of the key; null when absent.
  const std::string_view* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  // Every entry, in the order added.
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  static constexpr uint32_t kFree = UINT32_MAX;

  std::string_view Keep(std::string_view bytes);
  // The slot of the key, or the free slot where it would go.
  size_t SlotOf(std::string_view key, size_t hash) const;
  void Grow(size_t slots);

  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t block_left_ = 0;
  char* block_next_ = nullptr;
  std::vector<Entry> entries_;
  std::vector<uint32_t> slots_;  // open addressing: indices into entries_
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

}  // namespace cdn
