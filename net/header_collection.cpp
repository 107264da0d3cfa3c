/*
 * Keeps the entries in a plain vector and searches it from the front, with ASCII case folded on
 * both sides. Add merges into the entry it finds, so no two entries share a name and Find can stop
 * at its first match. Values and Get both build their results from that one entry.
 */
#include "net/header_collection.h"

namespace Tavik::Net {

namespace {
char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool HeaderNameEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

void HeaderCollection::Add(std::string_view name, std::string_view value) {
  for (auto& entry : entries_) {
    if (HeaderNameEquals(entry.name, name)) {
      entry.values.emplace_back(value);
      return;
    }
  }
  entries_.push_back(Entry{std::string(name), {std::string(value)}});
}

// The pointer goes stale once Add grows the vector, so callers copy what they need at once.
const HeaderCollection::Entry* HeaderCollection::Find(std::string_view name) const {
  for (const auto& entry : entries_)
    if (HeaderNameEquals(entry.name, name)) return &entry;
  return nullptr;
}

std::vector<std::string> HeaderCollection::Values(std::string_view name) const {
  const Entry* entry = Find(name);
  return entry ? entry->values : std::vector<std::string>{};
}

std::optional<std::string> HeaderCollection::Get(std::string_view name) const {
  const Entry* entry = Find(name);
  if (!entry) return std::nullopt;
  std::string joined;
  for (size_t i = 0; i < entry->values.size(); ++i) {
    // Values "a" and "b" give "a,b"; a lone empty value gives an empty string, not nullopt.
    if (i) joined += ',';
    joined += entry->values[i];
  }
  return joined;
}

std::vector<std::string> HeaderCollection::Names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& entry : entries_) names.push_back(entry.name);
  return names;
}

}  // namespace Tavik::Net
