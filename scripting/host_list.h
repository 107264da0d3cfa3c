#pragma once
// Host lists: std::vector<T> seen from Lua as a list object with Count,
// 0-based indexing (list[0] is the first entry), Add, Clear, RemoveAt and #.
//
// - HostList<T> (std::shared_ptr<std::vector<T>>) is shared: a record field of
//   this type is the same list for Lua and the host, so `info.XList:Add(3)`
//   changes the record's list.
// - std::vector<T> by value is copied at every crossing: a returned vector
//   becomes a new list owned by Lua; a vector parameter receives a copy.
// - Where the host takes a list (either form), a Lua array is accepted too;
//   its index 1 becomes entry 0. From an array a new list is made.
// - std::vector<uint8_t> is a byte array, not a list: it crosses as a string.

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "scripting/convert.h"

namespace scripting {

template <class T>
using HostList = std::shared_ptr<std::vector<T>>;

template <class T>
HostList<T> MakeHostList(std::initializer_list<T> entries = {}) {
  return std::make_shared<std::vector<T>>(entries);
}

// Makes the list type of T constructible from Lua under a full name, e.g.
// RegisterListType<std::string>("Tavik.StringList") gives CS.Tavik.StringList().
// Lists work without this; it only adds the name.
template <class T>
void RegisterListType(std::string_view full_name) {
  detail::SetExposedName(detail::ListType<T>(), full_name);
}

}  // namespace scripting
