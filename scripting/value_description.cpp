/*
 * Turns a Lua value into readable text for the Lua global `describe` and for C++ callers of
 * DescribeLuaValue. Both routes build a Describer, which walks the value twice: CountTables finds
 * the tables reached more than once, then Value, Table and Items write the text and label those
 * tables. Table contents are read raw, so walking entries runs no metamethods. Code that may
 * raise, such as a field getter or `__tostring`, goes through ProtectedText, and its failure only
 * drops that part of the text. Nested calls share the Lua stack, so each must leave it as it was.
 */
#include "scripting/value_description.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

#include "scripting/detail/core.h"

namespace scripting {
namespace {

using detail::Box;
using detail::TypeKind;

// A one-line table is at most this wide (its entries and separators).
constexpr size_t kOneLineWidth = 72;

// Decides whether a string key may be written bare. Reserved words fail, so the key `end` comes
// out as `["end"]`. The empty test must come before s[0] is read.
bool IsIdentifier(std::string_view s) {
  static constexpr std::string_view kReserved[] = {
      "and",      "break",  "do",   "else", "elseif", "end",  "false", "for",
      "function", "goto",   "if",   "in",   "local",  "nil",  "not",   "or",
      "repeat",   "return", "then", "true", "until",  "while"};
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
  for (char c : s)
    if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
      return false;
  return std::find(std::begin(kReserved), std::end(kReserved), s) == std::end(kReserved);
}

// The loop variable is unsigned so that bytes from 0x80 up are not taken for control characters;
// they pass through unchanged and UTF-8 text stays readable. Line breaks become escapes, so a
// quoted string never forces a table onto several lines.
std::string Quoted(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char code[8];
          std::snprintf(code, sizeof code, "\\%d", c);
          out += code;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Runs fn(L) on the value at `index` under lua_pcall (it may run host or
// metamethod code); the string it leaves, or nothing.
bool ProtectedText(lua_State* L, int index, lua_CFunction fn, std::string& out) {
  // The pushes below would shift a relative index: -1 would then mean the function instead of the
  // value.
  index = lua_absindex(L, index);
  lua_pushcfunction(L, fn);
  lua_pushvalue(L, index);
  const int saved = detail::CoreOf(L)->zone;
  detail::CoreOf(L)->zone = 0;  // inside the call Lua may raise freely
  const int status = lua_pcall(L, 1, 1, 0);
  // lua_pcall returns here on an error too, so the saved zone is restored on both paths.
  detail::CoreOf(L)->zone = saved;
  // Tests for a real string, not a convertible one: a numeric `name` field, for example, counts as
  // no text. An error message is also a string, hence the status check.
  const bool ok = status == LUA_OK && lua_type(L, -1) == LUA_TSTRING;
  if (ok) {
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    out.assign(text, length);
  }
  lua_pop(L, 1);
  return ok;
}

// (object) -> whether object:IsNull() says it is gone; false without one.
int IsNullOf(lua_State* L) {
  if (lua_getfield(L, 1, "IsNull") != LUA_TFUNCTION) {
    lua_pushliteral(L, "");
    return 1;
  }
  lua_pushvalue(L, 1);
  lua_call(L, 1, 1);
  // ProtectedText accepts only strings, so the boolean travels as text and the caller tests
  // whether it is empty.
  lua_pushstring(L, lua_toboolean(L, -1) ? "gone" : "");
  return 1;
}

int NameOf(lua_State* L) {
  lua_getfield(L, 1, "name");
  return 1;
}

int TextOf(lua_State* L) {
  luaL_tolstring(L, 1, nullptr);
  return 1;
}

// Converts a copy because lua_tostring changes a number in place. Items passes its kept keys
// through here and looks them up afterwards: key 7 turned into "7" would find another entry or
// none.
std::string NumberText(lua_State* L, int index) {
  lua_pushvalue(L, index);
  std::string text = lua_tostring(L, -1);
  lua_pop(L, 1);
  return text;
}

std::string FunctionText(lua_State* L, int index) {
  lua_Debug ar;
  lua_pushvalue(L, index);
  // The ">" option pops the function pushed above, so no lua_pop follows.
  lua_getinfo(L, ">S", &ar);
  if (ar.what != nullptr && std::string_view(ar.what) == "C") return "function (host)";
  return std::string("function ") + ar.short_src + ":" + std::to_string(ar.linedefined);
}

std::string BoxText(lua_State* L, int index, const Box& box) {
  const detail::TypeInfo& type = *box.type;
  const std::string& name = type.DisplayName();
  // Comes before the casts below, so a released box is described by its type name alone.
  if (box.magic == detail::kReleasedBoxMagic) return "(released " + name + ")";
  if (type.kind == TypeKind::Enum) {
    const int64_t value = static_cast<const detail::EnumBox&>(box).value;
    // When several members share a value, the first in the list is written. A value without a
    // member keeps its number, as in Kind(5).
    for (const auto& [member, member_value] : type.enum_members)
      if (member_value == value) return name + "." + member;
    return name + "(" + std::to_string(value) + ")";
  }
  if (type.kind == TypeKind::Value) {
    std::string text;
    // A text equal to the type name adds nothing, so the name is not written twice.
    if (ProtectedText(L, index, &TextOf, text) && text != name) return name + " " + text;
    return name;
  }
  std::string out = name;
  std::string object_name;
  if (ProtectedText(L, index, &NameOf, object_name)) out += " " + Quoted(object_name);
  const detail::TypeInfo* root = type.destroyed_root;
  const auto& object = static_cast<const detail::ObjectBox&>(box);
  std::string is_null;
  // The registered predicate is asked first; IsNull is called from Lua only when there is no
  // predicate or it returns false.
  if ((root != nullptr && root->destroyed(object.as_destroyed_root)) ||
      (ProtectedText(L, index, &IsNullOf, is_null) && !is_null.empty()))
    out += " (destroyed)";
  return out;
}

// A table with a metatable naming it (a type or namespace under CS) is
// written as its text, not its entries.
bool IsNamedTable(lua_State* L, int index) {
  if (!lua_getmetatable(L, index)) return false;
  lua_pushliteral(L, "__name");
  const bool named = lua_rawget(L, -2) == LUA_TSTRING;
  lua_pop(L, 2);
  return named;
}

// Where a key sorts: numbers, strings, booleans, then the rest.
int KeyRank(int type) {
  switch (type) {
    case LUA_TNUMBER:
      return 0;
    case LUA_TSTRING:
      return 1;
    case LUA_TBOOLEAN:
      return 2;
    default:
      return 3;
  }
}

class Describer {
 public:
  Describer(lua_State* L, int max_depth) : L_(L), max_depth_(max_depth) {}

  std::string Describe(int index) {
    index = lua_absindex(L_, index);
    // Must finish before writing starts: a table's label is put at its first appearance, when
    // later references have not been met yet.
    CountTables(index, 1);
    return Value(index, 1, 0);
  }

 private:
  struct Entry {
    int rank;
    double number = 0;
    std::string key_text;  // a string key's bytes, or the key's text
    int ref;               // the key in the describer's table
  };

  bool Expands(int index) { return lua_type(L_, index) == LUA_TTABLE && !IsNamedTable(L_, index); }

  // First pass: how often each table the text expands is reached.
  void CountTables(int index, int depth) {
    // Uses the same depth limit as Table, so tables that would only show as {...} are not counted.
    if (!Expands(index) || depth > max_depth_ || !lua_checkstack(L_, 4)) return;
    // Stopping at the second visit also ends cycles. For t = {}; t.self = t the count reaches 2
    // and the text is <1>{self = <table 1>}.
    if (++reached_[lua_topointer(L_, index)] > 1) return;
    lua_pushnil(L_);
    while (lua_next(L_, index) != 0) {
      // Taken as an absolute index, since the recursive calls push onto the same stack. Only the
      // value is popped afterwards; lua_next needs the key.
      const int value = lua_gettop(L_);
      CountTables(value - 1, depth + 1);
      CountTables(value, depth + 1);
      lua_pop(L_, 1);
    }
  }

  std::string Value(int index, int depth, int indent) {
    switch (lua_type(L_, index)) {
      case LUA_TNIL:
        return "nil";
      case LUA_TBOOLEAN:
        return lua_toboolean(L_, index) ? "true" : "false";
      case LUA_TNUMBER:
        return NumberText(L_, index);
      case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L_, index, &length);
        return Quoted({text, length});
      }
      case LUA_TFUNCTION:
        return FunctionText(L_, index);
      case LUA_TTHREAD:
        return "thread";
      case LUA_TUSERDATA:
        if (const Box* box = detail::ToAnyBox(L_, index)) return BoxText(L_, index, *box);
        return "userdata";
      case LUA_TTABLE:
        return Table(index, depth, indent);
      default:
        return lua_typename(L_, lua_type(L_, index));
    }
  }

  std::string Table(int index, int depth, int indent) {
    if (IsNamedTable(L_, index)) {
      std::string text;
      return ProtectedText(L_, index, &TextOf, text) ? text : "table";
    }
    const void* table = lua_topointer(L_, index);
    // Checked before the depth limit, so a table already labelled is still referred to by number
    // below that limit.
    if (auto it = labels_.find(table); it != labels_.end())
      return "<table " + std::to_string(it->second) + ">";
    if (depth > max_depth_ || !lua_checkstack(L_, 8)) return "{...}";
    std::string label;
    if (reached_[table] > 1) {
      const int number = static_cast<int>(labels_.size()) + 1;
      // Stored before Items runs, so that a reference from inside the table finds the label.
      labels_[table] = number;
      label = "<" + std::to_string(number) + ">";
    }
    const std::vector<std::string> items = Items(index, depth, indent);
    if (items.empty()) return label + "{}";
    size_t width = 0;
    bool one_line = true;
    for (const auto& item : items) {
      // Allows two characters per entry for ", ". Twelve entries of 4 characters give 72 and fit
      // on one line; a thirteenth gives 78 and breaks the table up.
      width += item.size() + 2;
      one_line = one_line && item.find('\n') == std::string::npos;
    }
    if (one_line && width <= kOneLineWidth) {
      std::string out = label + "{";
      for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
      return out + "}";
    }
    const std::string inner(2 * (indent + 1), ' ');
    std::string out = label + "{\n";
    for (size_t i = 0; i < items.size(); ++i)
      out += inner + items[i] + (i + 1 < items.size() ? ",\n" : "\n");
    return out + std::string(2 * indent, ' ') + "}";
  }

  // The entries of the table at `index`, in their order, each as written.
  std::vector<std::string> Items(int index, int depth, int indent) {
    std::vector<std::string> items;
    // Entries from 1 up to the first nil are written without keys. {10, 20, nil, 40} gives length
    // 2 and the text {10, 20, [4] = 40}.
    lua_Integer length = 0;
    while (lua_rawgeti(L_, index, length + 1) != LUA_TNIL) {
      items.push_back(Value(lua_gettop(L_), depth + 1, indent + 1));
      lua_pop(L_, 1);
      ++length;
    }
    lua_pop(L_, 1);

    // The other keys, kept on the stack while they are sorted and written.
    const int base = lua_gettop(L_);
    std::vector<Entry> entries;
    bool truncated = false;
    lua_pushnil(L_);
    while (lua_next(L_, index) != 0) {
      lua_pop(L_, 1);
      const int key = lua_gettop(L_);
      if (lua_isinteger(L_, key) && lua_tointeger(L_, key) >= 1 && lua_tointeger(L_, key) <= length)
        continue;
      // One slot is for the kept copy, the other for the value lua_next pushes beside the key.
      if (!lua_checkstack(L_, 2)) {  // no room to keep more keys: the rest is left out
        lua_pop(L_, 1);
        truncated = true;
        break;
      }
      lua_pushvalue(L_, key);  // a copy stays below, the key goes on to lua_next
      lua_insert(L_, key);
      Entry entry{KeyRank(lua_type(L_, key)), 0, {}, key};
      if (entry.rank == 0) {
        entry.number = lua_tonumber(L_, key);
      } else if (entry.rank == 1) {
        size_t size = 0;
        const char* text = lua_tolstring(L_, key, &size);
        entry.key_text.assign(text, size);
      } else {
        // A depth past the limit keeps a table key from being expanded, and so from being given a
        // label, while entries are still being sorted.
        entry.key_text = Value(key, max_depth_ + 1, 0);
      }
      entries.push_back(std::move(entry));
    }
    // Keys that compare equal, such as two tables both shown as {...}, stay in the order lua_next
    // gave them.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      if (a.rank != b.rank) return a.rank < b.rank;
      if (a.rank == 0) return a.number < b.number;
      return a.key_text < b.key_text;
    });
    for (const Entry& entry : entries) {
      std::string key;
      if (entry.rank == 1 && IsIdentifier(entry.key_text))
        key = entry.key_text;
      else
        key = "[" + Value(entry.ref, depth + 1, indent + 1) + "]";
      lua_pushvalue(L_, entry.ref);
      lua_rawget(L_, index);
      items.push_back(key + " = " + Value(lua_gettop(L_), depth + 1, indent + 1));
      lua_pop(L_, 1);
    }
    if (truncated) items.push_back("...");
    // Drops all the kept key copies at once; entry.ref is invalid from here on.
    lua_settop(L_, base);
    return items;
  }

  lua_State* L_;
  int max_depth_;
  // Visits per table, from the first pass.
  std::map<const void*, int> reached_;
  // Numbers given in writing order, starting at 1.
  std::map<const void*, int> labels_;
};

int Describe(lua_State* L) {
  // luaL_optinteger can raise a Lua error, so it runs before any C++ object that needs destroying
  // exists.
  const int depth = static_cast<int>(luaL_optinteger(L, 2, kDefaultDescribeDepth));
  // Also pads a missing argument, so describe() returns "nil".
  lua_settop(L, 1);
  return detail::RaiseIfFailed(L, detail::Guarded(L, [L, depth] {
                                 const std::string text = DescribeLuaValue(L, 1, depth);
                                 lua_pushlstring(L, text.data(), text.size());
                                 return 1;
                               }));
}

}  // namespace

std::string DescribeLuaValue(lua_State* L, int index, int max_depth) {
  const int top = lua_gettop(L);
  index = lua_absindex(L, index);
  // A depth of zero or less acts as 1, so the outermost table is still opened: {a = {}} at depth 1
  // gives {a = {...}}.
  std::string text = Describer(L, std::clamp(max_depth, 1, kMaxDescribeDepth)).Describe(index);
  lua_settop(L, top);
  return text;
}

void InstallDescribe(lua_State* L) {
  lua_pushcfunction(L, &Describe);
  lua_setglobal(L, "describe");
}

}  // namespace scripting
