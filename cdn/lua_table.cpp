/*
 * Reads Lua-table text into a string map that keeps the order of the text. Entries hold views into
 * character blocks the map owns, and a separate hash table of indices finds an entry by key. Add
 * copies the bytes through Keep and grows the hash table when needed. LuaTableToDictionary feeds
 * it one regular-expression match after another and leaves the map empty when a key repeats.
 */
#include "cdn/lua_table.h"

#include <re2/re2.h>

#include <algorithm>
#include <cstring>

namespace cdn {

// The value group is greedy, so entries need whitespace between them: in ["a"]="1",["b"]="2" the
// value of a runs on to the last quote and b is never seen.
const char* const kLuaTableEntryPattern = R"re(\["([^"]+)"\][\s\v]?=[\s\v]?"([^\s\v]+)")re";

namespace {

// Bytes, not UTF-8: the expression names only ASCII characters, so a
// multi-byte character is matched exactly like its bytes, and text that is
// not valid UTF-8 is still read rather than skipped.
const RE2& EntryExpression() {
  // Compiled once, on first use, and shared by every later call.
  static const RE2 expression = [] {
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingLatin1);
    options.set_log_errors(false);
    return RE2(kLuaTableEntryPattern, options);
  }();
  return expression;
}

}  // namespace

LuaTableDictionary::LuaTableDictionary(const LuaTableDictionary& other) {
  *this = other;
}

// Adds each entry anew, because copied views would still point into the other map's blocks and
// dangle once it is gone.
LuaTableDictionary& LuaTableDictionary::operator=(const LuaTableDictionary& other) {
  if (this == &other) return *this;
  Clear();
  size_t bytes = 0;
  for (const auto& [key, value] : other.entries_) bytes += key.size() + value.size();
  Reserve(other.Size(), bytes);
  for (const auto& [key, value] : other.entries_) Add(key, value);
  return *this;
}

void LuaTableDictionary::Clear() {
  blocks_.clear();
  block_left_ = 0;
  block_next_ = nullptr;
  entries_.clear();
  // The hash table keeps its size; only its slots are marked free, since the old indices no longer
  // name entries.
  std::fill(slots_.begin(), slots_.end(), kFree);
}

void LuaTableDictionary::Reserve(size_t entries, size_t bytes) {
  entries_.reserve(entries);
  if (slots_.size() < entries * 2) Grow(entries * 2);
  if (block_left_ < bytes) {
    blocks_.push_back(std::make_unique<char[]>(bytes));
    block_next_ = blocks_.back().get();
    block_left_ = bytes;
  }
}

std::string_view LuaTableDictionary::Keep(std::string_view bytes) {
  if (block_left_ < bytes.size()) {
    const size_t size = std::max<size_t>(bytes.size(), 64 * 1024);
    // Earlier blocks stay where they are, so views already handed out remain valid; the unused
    // rest of the previous block is given up.
    blocks_.push_back(std::make_unique<char[]>(size));
    block_next_ = blocks_.back().get();
    block_left_ = size;
  }
  char* kept = block_next_;
  if (!bytes.empty()) std::memcpy(kept, bytes.data(), bytes.size());
  block_next_ += bytes.size();
  block_left_ -= bytes.size();
  return {kept, bytes.size()};
}

// Linear probing. The mask works only because the table size is a power of two, and the loop ends
// only because at least one slot is always free.
size_t LuaTableDictionary::SlotOf(std::string_view key, size_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask)
    if (slots_[slot] == kFree || entries_[slots_[slot]].first == key) return slot;
}

// Rounds up to a power of two from 16, so 36 becomes 64, then places every index again, as a slot
// depends on the table size.
void LuaTableDictionary::Grow(size_t slots) {
  size_t size = 16;
  while (size < slots) size *= 2;
  slots_.assign(size, kFree);
  for (uint32_t i = 0; i < entries_.size(); ++i)
    slots_[SlotOf(entries_[i].first, std::hash<std::string_view>{}(entries_[i].first))] = i;
}

bool LuaTableDictionary::Add(std::string_view key, std::string_view value) {
  // At most half full, so probes stay short.
  if ((entries_.size() + 1) * 2 > slots_.size()) Grow((entries_.size() + 1) * 4);
  const size_t slot = SlotOf(key, std::hash<std::string_view>{}(key));
  if (slots_[slot] != kFree) return false;
  slots_[slot] = static_cast<uint32_t>(entries_.size());
  entries_.emplace_back(Keep(key), Keep(value));
  return true;
}

const std::string_view* LuaTableDictionary::Find(std::string_view key) const {
  // Before the first Add there is no slot to probe, and SlotOf must not run on an empty table.
  if (slots_.empty()) return nullptr;
  const size_t slot = SlotOf(key, std::hash<std::string_view>{}(key));
  return slots_[slot] == kFree ? nullptr : &entries_[slots_[slot]].second;
}

void LuaTableToDictionary(std::string_view data, LuaTableDictionary& dict) {
  dict.Clear();
  // About one entry per 64 bytes of a typical catalogue line; keys and values
  // never take more than the text.
  dict.Reserve(data.size() / 64, data.size());
  re2::StringPiece rest(data.data(), data.size());
  re2::StringPiece key, value;
  while (RE2::FindAndConsume(&rest, EntryExpression(), &key, &value)) {
    // The matched key and value point into data; Add copies them, so dict may outlive the text.
    if (!dict.Add(std::string_view(key.data(), key.size()),
                  std::string_view(value.data(), value.size()))) {
      const std::string twice(key.data(), key.size());
      dict.Clear();
      throw DuplicateKeyError("the table names the key \"" + twice + "\" twice");
    }
  }
}

}  // namespace cdn
