#pragma once
// Names of an enumeration's members, written once beside the enumeration and
// read by everything that shows or reads the members by name: scene files
// and the Lua surface. An enumeration takes part by declaring, in its own
// namespace, a function found by argument-dependent lookup:
//
//   constexpr auto EnumNamesOf(ImageType) {
//     return std::to_array<EnumName<ImageType>>({{"Simple", ImageType::Simple}, ...});
//   }

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class E>
struct EnumName {
  std::string_view name;
  E value;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  EnumNamesOf(e);
};

template <NamedEnum E>
constexpr std::optional<std::string_view> NameOfEnum(E value) {
  for (const auto& member : EnumNamesOf(E{}))
    if (member.value == value) return member.name;
  return std::nullopt;
}

template <NamedEnum E>
constexpr std::optional<E> EnumOfName(std::string_view name) {
  for (const auto& member : EnumNamesOf(E{}))
    if (member.name == name) return member.value;
  return std::nullopt;
}

// The members as (name, number) pairs, for readers that do not know E.
template <NamedEnum E>
std::vector<std::pair<std::string_view, int64_t>> EnumMembersOf() {
  std::vector<std::pair<std::string_view, int64_t>> out;
  for (const auto& member : EnumNamesOf(E{}))
    out.emplace_back(member.name, static_cast<int64_t>(member.value));
  return out;
}

}  // namespace engine
