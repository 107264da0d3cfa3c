#pragma once
// Response headers: a name maps to the list of its values. Names match without
// regard to ASCII case; a name that arrives several times keeps every value in
// arrival order. Get joins several values with commas.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavik::Net {

class HeaderCollection {
 public:
  struct Entry {
    std::string name;  // spelling of the first arrival
    std::vector<std::string> values;
  };

  void Add(std::string_view name, std::string_view value);

  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // Every value of the name in arrival order; empty when the name is absent.
  std::vector<std::string> Values(std::string_view name) const;
  // The single value: several values joined by ","; nullopt when absent.
  std::optional<std::string> Get(std::string_view name) const;

  // Names in order of first arrival.
  std::vector<std::string> Names() const;
  const std::vector<Entry>& Entries() const { return entries_; }
  size_t Count() const { return entries_.size(); }

 private:
  const Entry* Find(std::string_view name) const;

  std::vector<Entry> entries_;
};

// ASCII case-insensitive comparison, as header names compare.
bool HeaderNameEquals(std::string_view a, std::string_view b);

}  // namespace Tavik::Net
