#include "board/board_lua.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/cs_match_pattern_info.h"
#include "board/element.h"
#include "board/pattern_search.h"
#include "scripting/scripting.h"

namespace board {
namespace {

// The element codes as Lua passes them: a Lua array (index 1 is cell (0, 0)), a host list of
// integers, or nil for a missing list. An array is read once, straight into a buffer that is
// kept for the next call, so a call costs little more than reading the entries.
struct LuaElementCodes {
  detail::ElementList list;
  scripting::HostList<int32_t> host_list;  // keeps a host list alive during the call
};

std::vector<int32_t>& ArrayBuffer() {
  thread_local std::vector<int32_t> buffer;
  return buffer;
}

}  // namespace
}  // namespace board

template <>
struct scripting::Convert<board::LuaElementCodes> {
  using HostIntList = scripting::HostList<int32_t>;

  static bool Fits(lua_State* L, int idx) {
    const int type = lua_type(L, idx);
    // An array's entries are checked while they are read.
    return type == LUA_TNIL || type == LUA_TTABLE || Convert<HostIntList>::Fits(L, idx);
  }

  static board::LuaElementCodes Get(lua_State* L, int idx) {
    const int type = lua_type(L, idx);
    if (type == LUA_TNIL) return {{nullptr, 0, false}, nullptr};
    if (type != LUA_TTABLE) {
      HostIntList list = Convert<HostIntList>::Get(L, idx);
      return {{list->data(), list->size(), true}, list};
    }
    std::vector<int32_t>& buffer = board::ArrayBuffer();
    const lua_Unsigned count = lua_rawlen(L, idx);
    buffer.resize(static_cast<size_t>(count));
    const int table = lua_absindex(L, idx);
    // Entries are fetched a batch at a time and popped together; the guaranteed minimum stack
    // (LUA_MINSTACK slots) holds a batch.
    constexpr lua_Unsigned kBatch = 16;
    for (lua_Unsigned start = 0; start < count; start += kBatch) {
      const int n = static_cast<int>(count - start < kBatch ? count - start : kBatch);
      int types[kBatch];
      for (int k = 0; k < n; ++k) {
        types[k] = lua_rawgeti(L, table, static_cast<lua_Integer>(start + k + 1));
      }
      for (int k = 0; k < n; ++k) {
        int integral = 0;
        const lua_Integer value = lua_tointegerx(L, k - n, &integral);
        // A string that reads as a number is not a number here.
        if (types[k] != LUA_TNUMBER || !integral || value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max()) {
          const int entry_type = types[k];
          lua_pop(L, n);
          throw std::invalid_argument("element code at index " + std::to_string(start + k + 1) +
                                      " is not a 32-bit integer (" +
                                      (entry_type == LUA_TNUMBER
                                           ? std::string("number out of range or not integral")
                                           : lua_typename(L, entry_type)) +
                                      ")");
        }
        buffer[static_cast<size_t>(start) + static_cast<size_t>(k)] = static_cast<int32_t>(value);
      }
      lua_pop(L, n);
    }
    return {{buffer.data(), buffer.size(), true}, nullptr};
  }

  static std::string Name() { return "List<int32>?"; }
};

namespace board {

// Element codes and pattern types cross as plain integers (the element list, Type and
// Element of a record), so Lua gets their names as integer constants it can store in a
// board and compare with a record's fields.
template <class E>
void RegisterCodeNames(std::string_view lua_name,
                       std::initializer_list<std::pair<std::string_view, E>> members) {
  scripting::RegisterStaticClass(lua_name, [&](scripting::StaticClassBuilder& t) {
    for (const auto& [name, value] : members) t.Constant(name, static_cast<int32_t>(value));
  });
}

void RegisterLuaTypes() {
  RegisterCodeNames<Element>("BoardElement", {{"None", Element::None},
                                              {"Earth", Element::Earth},
                                              {"Water", Element::Water},
                                              {"Fire", Element::Fire},
                                              {"Wind", Element::Wind}});
  RegisterCodeNames<MatchPatternType>("MatchPatternType", {{"Line3", MatchPatternType::Line3},
                                                           {"Line4", MatchPatternType::Line4},
                                                           {"Line5", MatchPatternType::Line5},
                                                           {"Cross", MatchPatternType::Cross}});
  scripting::RegisterHostType<CSMatchPatternInfo>("CSMatchPatternInfo", [](auto& t) {
    t.Constructor();
    t.Field("Type", &CSMatchPatternInfo::Type);
    t.Field("Element", &CSMatchPatternInfo::Element);
    t.Field("XList", &CSMatchPatternInfo::XList, scripting::Nullable<1>);
    t.Field("YList", &CSMatchPatternInfo::YList, scripting::Nullable<1>);
  });

  scripting::RegisterStaticClass("CSElementPatternHelper", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("FindAllPatternsOnBoardCS", [](int32_t horizontalTiles, int32_t verticalTiles,
                                                  LuaElementCodes elements) {
       return detail::FindAllPatternsShared(horizontalTiles, verticalTiles, elements.list);
     }).Named({"horizontalTiles", "verticalTiles", "elements"});
    t.StaticMethod("EstimateBoardValueCS", [](int32_t horizontalTiles, int32_t verticalTiles,
                                              LuaElementCodes elements) {
       return detail::EstimateBoardValue(horizontalTiles, verticalTiles, elements.list);
     }).Named({"horizontalTiles", "verticalTiles", "elements"});
  });
}

}  // namespace board
