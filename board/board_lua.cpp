#include "board/board_lua.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/cs_match_pattern_info.h"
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

const char* LuaTypeName(lua_State* L, int type) {
  return lua_typename(L, type);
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
    for (lua_Unsigned i = 0; i < count; ++i) {
      const int entry_type = lua_rawgeti(L, idx, static_cast<lua_Integer>(i + 1));
      int integral = 0;
      const lua_Integer value = lua_tointegerx(L, -1, &integral);
      lua_pop(L, 1);
      if (entry_type != LUA_TNUMBER || !integral || value < std::numeric_limits<int32_t>::min() ||
          value > std::numeric_limits<int32_t>::max()) {
        throw std::invalid_argument(
            "element code at index " + std::to_string(i + 1) + " is not a 32-bit integer (" +
            (entry_type == LUA_TNUMBER ? std::string("number out of range or not integral")
                                       : board::LuaTypeName(L, entry_type)) +
            ")");
      }
      buffer[static_cast<size_t>(i)] = static_cast<int32_t>(value);
    }
    return {{buffer.data(), buffer.size(), true}, nullptr};
  }

  static std::string Name() { return "List<int32>"; }
};

namespace board {

void RegisterLuaTypes() {
  scripting::RegisterHostType<CSMatchPatternInfo>("CSMatchPatternInfo", [](auto& t) {
    t.Constructor();
    t.Field("Type", &CSMatchPatternInfo::Type);
    t.Field("Element", &CSMatchPatternInfo::Element);
    t.Field("XList", &CSMatchPatternInfo::XList);
    t.Field("YList", &CSMatchPatternInfo::YList);
  });

  scripting::RegisterStaticClass("CSElementPatternHelper", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("FindAllPatternsOnBoardCS", [](int32_t horizontalTiles, int32_t verticalTiles,
                                                  LuaElementCodes elements) {
      return detail::FindAllPatternsShared(horizontalTiles, verticalTiles, elements.list);
    });
    t.StaticMethod("EstimateBoardValueCS", [](int32_t horizontalTiles, int32_t verticalTiles,
                                              LuaElementCodes elements) {
      return detail::EstimateBoardValue(horizontalTiles, verticalTiles, elements.list);
    });
  });
}

}  // namespace board
