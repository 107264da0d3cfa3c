/*
 * Builds one type description per element type T, on first use, and gives it two routes to the
 * vector. Named members are bound lambdas that receive the vector and converted arguments.
 * Indexing goes through static functions that read the Lua stack themselves: the list in slot 1,
 * the index in slot 2, a new value in slot 3. Both routes work on the boxed vector in place and
 * check the index before touching an entry.
 */
#pragma once
// The Lua list type of std::vector<T>: Count, 0-based indexing, Add, Clear,
// RemoveAt, #list. Internal to scripting/; see host_list.h.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "scripting/type_registry.h"

namespace scripting::detail {

void SetExposedName(TypeInfo& info, std::string_view full_name);

[[noreturn]] void ThrowBadIndex(lua_State* L, int64_t count);

template <class T>
struct ListIndexer final : Indexer {
  ListIndexer() {
    get = &Get;
    set = &Set;
    count = &Count;
  }
  static std::vector<T>& Self(lua_State* L) {
    Box* b = ToBox(L, 1);
    // ListType<T>() returns the same object on each call, so comparing addresses proves the box
    // holds a std::vector<T> and makes the cast below valid.
    if (b == nullptr || b->type != &ListType<T>()) {
      throw std::runtime_error("bad self for a list operation");
    }
    return *static_cast<std::vector<T>*>(b->ptr);
  }
  static size_t Index(lua_State* L, const std::vector<T>& v) {
    if (!Convert<int64_t>::Fits(L, 2)) ThrowBadIndex(L, static_cast<int64_t>(v.size()));
    const int64_t i = Convert<int64_t>::Get(L, 2);
    // With Count 3, indexes 0 to 2 pass; -1 and 3 throw.
    if (i < 0 || static_cast<uint64_t>(i) >= v.size())
      ThrowBadIndex(L, static_cast<int64_t>(v.size()));
    return static_cast<size_t>(i);
  }
  static int Get(lua_State* L, const Indexer*) {
    std::vector<T>& v = Self(L);
    const size_t i = Index(L, v);
    if constexpr (std::is_same_v<T, bool>) {
      // std::vector<bool> yields a proxy object, not a bool&, hence the cast.
      Convert<bool>::Push(L, static_cast<bool>(v[i]));
    } else {
      Convert<T>::Push(L, v[i]);
    }
    return 1;
  }
  static int Set(lua_State* L, const Indexer*) {
    std::vector<T>& v = Self(L);
    const size_t i = Index(L, v);
    // Checked before the assignment, so a rejected value leaves the entry as it was.
    if (!EntryFits<T>(L, 3)) {
      throw std::runtime_error("bad value for a List<" + Convert<T>::Name() + "> entry (" +
                               Convert<T>::Name() + " expected, got " + DescribeValue(L, 3) + ")");
    }
    v[i] = Convert<T>::Get(L, 3);
    return 0;
  }
  static int Count(lua_State* L, const Indexer*) {
    lua_pushinteger(L, static_cast<lua_Integer>(Self(L).size()));
    return 1;
  }
};

// Memory behind one entry of a list: the entry, and the object a shared
// entry points to.
template <class T>
struct EntryBytes {
  static constexpr size_t kValue = sizeof(T);
};
template <class U>
struct EntryBytes<std::shared_ptr<U>> {
  static constexpr size_t kValue = sizeof(std::shared_ptr<U>) + sizeof(U) + kSharedObjectOverhead;
};

template <class T>
size_t ListBytes(const void* list) {
  const auto* v = static_cast<const std::vector<T>*>(list);
  // Uses capacity, not size: spare slots occupy memory too, and Clear need not shrink this figure.
  return sizeof(*v) + kSharedObjectOverhead + v->capacity() * EntryBytes<T>::kValue;
}

template <class T>
TypeInfo& ListType() {
  // The static initializer runs once per T; later calls just return the reference.
  static TypeInfo& info = []() -> TypeInfo& {
    using List = std::vector<T>;
    TypeInfo& t = TypeOf<List>();
    if (BeginListType(t, "List<" + Convert<T>::Name() + ">")) {
      t.host_bytes = &ListBytes<T>;
      TypeBuilder<List> b(&t);
      b.Constructor();
      b.Property("Count", [](List& v) { return static_cast<int64_t>(v.size()); });
      b.Method("Add", [](List& v, T value) { v.push_back(std::move(value)); }).Named({"value"});
      b.Method("Clear", [](List& v) { v.clear(); });
      b.Method("RemoveAt", [](List& v, int64_t index) {
         if (index < 0 || static_cast<uint64_t>(index) >= v.size()) {
           throw std::out_of_range("index " + std::to_string(index) +
                                   " is out of range for a list of Count " +
                                   std::to_string(v.size()));
         }
         // Later entries move down by one: removing index 1 of a, b, c leaves c at index 1.
         v.erase(v.begin() + static_cast<std::ptrdiff_t>(index));
       }).Named({"index"});
      SetIndexer(t, std::make_unique<ListIndexer<T>>());
    }
    return t;
  }();
  return info;
}

}  // namespace scripting::detail
