// FixedDouble: signed 32.32 fixed-point numbers. Integer arithmetic only, so
// results are the same on every device. Plain Lua C functions: nothing here
// owns a C++ object, so Lua errors may be raised anywhere.

#include "scripting/fixed_double.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kName = "FixedDouble";
// A raw value is the number times 2^32, so 1.5 is stored as 6442450944. The range is -2^31 up to
// just below 2^31, in steps of 2^-32.
constexpr int kFractionBits = 32;
constexpr int64_t kOne = int64_t{1} << kFractionBits;
using Wide = __int128;

bool Fits(Wide v) {
  return v >= INT64_MIN && v <= INT64_MAX;
}

// Narrows a 128-bit intermediate to a raw value. luaL_error does not return, so the cast is
// reached only with a value in range.
int64_t Checked(lua_State* L, Wide v) {
  if (!Fits(v)) luaL_error(L, "FixedDouble overflow");
  return static_cast<int64_t>(v);
}

// Needs the metatable that luaopen_fd registers under kName. The raw value is written only here,
// so a FixedDouble never changes once made.
void Push(lua_State* L, int64_t raw) {
  auto* p = static_cast<int64_t*>(lua_newuserdatauv(L, sizeof(int64_t), 0));
  *p = raw;
  luaL_setmetatable(L, kName);
}

// The caller must have made sure that a number is at i, because lua_tonumber gives 0 for other
// types. Integers skip the double, which could not hold all of them exactly: 2147483647 fits,
// 2147483648 overflows.
int64_t FromNumber(lua_State* L, int i) {
  if (lua_isinteger(L, i)) {
    return Checked(L, static_cast<Wide>(lua_tointeger(L, i)) * kOne);
  }
  const double scaled = std::ldexp(static_cast<double>(lua_tonumber(L, i)), kFractionBits);
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // as well. It must come before llround, whose result is unspecified out of range.
  if (!(scaled > -9223372036854775808.0 && scaled < 9223372036854775808.0)) {
    luaL_error(L, "FixedDouble overflow");
  }
  return static_cast<int64_t>(std::llround(scaled));
}

// Exact decimal text: [-]digits[.digits]; fraction digits beyond 18 are cut.
bool ParseDecimal(const char* s, int64_t* out) {
  bool negative = false;
  if (*s == '-' || *s == '+') negative = *s++ == '-';
  Wide whole = 0;
  int digits = 0;
  for (; *s >= '0' && *s <= '9'; ++s, ++digits) {
    whole = whole * 10 + (*s - '0');
    // Tested at each digit, so a long number cannot overflow the accumulator. 2^31 is let through
    // because -2147483648 is a valid value; Fits below refuses the positive one.
    if (whole > INT32_MAX + Wide{1}) return false;
  }
  Wide fraction = 0;
  Wide scale = 1;
  if (*s == '.') {
    ++s;
    for (; *s >= '0' && *s <= '9'; ++s, ++digits) {
      if (scale < Wide{1000000000000000000}) {
        fraction = fraction * 10 + (*s - '0');
        scale *= 10;
      }
    }
  }
  // Refuses trailing text, spaces and exponents, and also "", "-" and "." for having no digit.
  // Both ".5" and "5." pass.
  if (*s != '\0' || digits == 0) return false;
  // Rounds the fraction to the nearest step: "0.1" gives (4294967296 + 5) / 10 = 429496730. The
  // sign is applied afterwards, so negative text rounds as the mirror image of positive text.
  const Wide value = whole * kOne + (fraction * kOne + scale / 2) / scale;
  const Wide signed_value = negative ? -value : value;
  if (!Fits(signed_value)) return false;
  *out = static_cast<int64_t>(signed_value);
  return true;
}

// A FixedDouble or a Lua number as a raw value.
int64_t Operand(lua_State* L, int i) {
  if (void* p = luaL_testudata(L, i, kName)) return *static_cast<int64_t*>(p);
  // lua_type instead of lua_isnumber, which would also accept numeric strings; those are converted
  // only by New.
  if (lua_type(L, i) == LUA_TNUMBER) return FromNumber(L, i);
  luaL_typeerror(L, i, "FixedDouble or number");
  return 0;
}

// Stricter than Operand: plain numbers are refused, so floor, abs, sqrt and the like need a
// FixedDouble.
int64_t Self(lua_State* L, int i) {
  return *static_cast<int64_t*>(luaL_checkudata(L, i, kName));
}

int New(lua_State* L) {
  // Returns the same object, not a copy, which is enough for a value that never changes.
  if (luaL_testudata(L, 1, kName)) {
    lua_settop(L, 1);
    return 1;
  }
  // Strings are parsed as decimal text and never pass through a double. This test must precede
  // luaL_checknumber, which would accept a numeric string.
  if (lua_type(L, 1) == LUA_TSTRING) {
    int64_t raw = 0;
    if (!ParseDecimal(lua_tostring(L, 1), &raw)) {
      return luaL_error(L, "'%s' is not a FixedDouble number", lua_tostring(L, 1));
    }
    Push(L, raw);
    return 1;
  }
  luaL_checknumber(L, 1);
  Push(L, FromNumber(L, 1));
  return 1;
}

int Call(lua_State* L) {  // FixedDouble(x): the module table comes first
  lua_remove(L, 1);
  return New(L);
}

int FromRaw(lua_State* L) {
  Push(L, static_cast<int64_t>(luaL_checkinteger(L, 1)));
  return 1;
}

int Raw(lua_State* L) {
  lua_pushinteger(L, Self(L, 1));
  return 1;
}

// A double has 53 significant bits, so raw values that need more are rounded.
int ToNumber(lua_State* L) {
  lua_pushnumber(L, std::ldexp(static_cast<double>(Self(L, 1)), -kFractionBits));
  return 1;
}

int Floor(lua_State* L) {
  // -1.5 gives -2. The result is a Lua integer, not a FixedDouble.
  lua_pushinteger(L, Self(L, 1) >> kFractionBits);  // arithmetic shift: rounds down
  return 1;
}

int Abs(lua_State* L) {
  const int64_t v = Self(L, 1);
  // Widened before negating, since the lowest value, -2147483648, has no positive counterpart and
  // must end as an overflow error.
  Push(L, Checked(L, v < 0 ? -static_cast<Wide>(v) : v));
  return 1;
}

// The root of v / 2^32, scaled again by 2^32, equals the root of v * 2^32. For 4.0, v is 2^34, n
// is 2^66 and root becomes 2^33, which is 2.0. The root stays below 2^48, so no overflow check is
// needed.
int Sqrt(lua_State* L) {
  const int64_t v = Self(L, 1);
  if (v < 0) return luaL_error(L, "FixedDouble square root of a negative number");
  // Integer square root of v * 2^32, bit by bit, rounded to nearest.
  unsigned __int128 n = static_cast<unsigned __int128>(v) << kFractionBits;
  unsigned __int128 root = 0;
  // Must be a power of four, as each step of two bits in n settles one bit of the root.
  unsigned __int128 bit = static_cast<unsigned __int128>(1) << 126;
  while (bit > n) bit >>= 2;
  while (bit != 0) {
    // root + bit is the amount by which the square grows if this bit is set; n keeps what is left
    // over.
    if (n >= root + bit) {
      n -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  if (n > root) ++root;  // round to nearest: the remainder exceeds root + 1/4
  Push(L, static_cast<int64_t>(root));
  return 1;
}

int Add(lua_State* L) {
  Push(L, Checked(L, static_cast<Wide>(Operand(L, 1)) + Operand(L, 2)));
  return 1;
}

int Sub(lua_State* L) {
  Push(L, Checked(L, static_cast<Wide>(Operand(L, 1)) - Operand(L, 2)));
  return 1;
}

int Mul(lua_State* L) {
  const Wide product = static_cast<Wide>(Operand(L, 1)) * Operand(L, 2);
  // Adding half a step before the shift rounds to nearest, with ties going up: raw 1 times 0.5
  // gives raw 1, raw -1 times 0.5 gives 0.
  Push(L, Checked(L, (product + (Wide{1} << (kFractionBits - 1))) >> kFractionBits));
  return 1;
}

int Div(lua_State* L) {
  const int64_t a = Operand(L, 1);
  const int64_t b = Operand(L, 2);
  if (b == 0) return luaL_error(L, "FixedDouble division by zero");
  // The dividend is scaled first to keep 32 fraction bits in the quotient. Integer division cuts
  // toward zero, unlike the rounding in Mul.
  Push(L, Checked(L, (static_cast<Wide>(a) << kFractionBits) / b));
  return 1;
}

int Mod(lua_State* L) {  // result has the sign of the divisor, like Lua's %
  const int64_t a = Operand(L, 1);
  const int64_t b = Operand(L, 2);
  if (b == 0) return luaL_error(L, "FixedDouble modulo by zero");
  // Both operands have the same scale, so the raw remainder is already the result. Computed in 128
  // bits because the lowest int64_t % -1 overflows.
  Wide r = static_cast<Wide>(a) % b;
  // C++ gives the remainder the sign of the dividend: -7 % 3 starts as -1 and becomes 2. It stays
  // smaller in magnitude than b, so it needs no check.
  if (r != 0 && ((r < 0) != (b < 0))) r += b;
  Push(L, static_cast<int64_t>(r));
  return 1;
}

int Unm(lua_State* L) {
  Push(L, Checked(L, -static_cast<Wide>(Self(L, 1))));
  return 1;
}

// Lua calls __eq only for two userdata or two tables, so comparing with a plain number is false
// without coming here; Lt and Le do take numbers.
int Eq(lua_State* L) {
  lua_pushboolean(L, Operand(L, 1) == Operand(L, 2));
  return 1;
}

int Lt(lua_State* L) {
  lua_pushboolean(L, Operand(L, 1) < Operand(L, 2));
  return 1;
}

int Le(lua_State* L) {
  lua_pushboolean(L, Operand(L, 1) <= Operand(L, 2));
  return 1;
}

// Up to 10 decimals, rounded, trailing zeros dropped: "1.5", "-0.25", "3".
int ToString(lua_State* L) {
  const int64_t v = Self(L, 1);
  const bool negative = v < 0;
  const unsigned __int128 magnitude =
      negative ? static_cast<unsigned __int128>(-static_cast<Wide>(v)) : v;
  uint64_t whole = static_cast<uint64_t>(magnitude >> kFractionBits);
  const unsigned __int128 fraction = magnitude & (kOne - 1);
  constexpr uint64_t kScale = 10000000000ull;  // 10 digits
  // The product can pass 64 bits, hence the 128-bit fraction. Ten digits are finer than a step of
  // 2^-32, so New reads the text back as the same raw value.
  uint64_t digits = static_cast<uint64_t>((fraction * kScale + (kOne / 2)) >> kFractionBits);
  if (digits == kScale) {
    ++whole;
    digits = 0;
  }
  char text[64];
  int n = std::snprintf(text, sizeof text, "%s%llu", negative && (whole || digits) ? "-" : "",
                        static_cast<unsigned long long>(whole));
  if (digits != 0) {
    char part[16];
    // The zero padding keeps the digits in place: for 1.0625, digits is 625000000, printed as
    // "0625000000" and trimmed to "0625".
    std::snprintf(part, sizeof part, "%010llu", static_cast<unsigned long long>(digits));
    size_t len = std::strlen(part);
    while (len > 0 && part[len - 1] == '0') part[--len] = '\0';
    std::snprintf(text + n, sizeof text - static_cast<size_t>(n), ".%s", part);
  }
  lua_pushstring(L, text);
  return 1;
}

const luaL_Reg kMethods[] = {{"tonumber", ToNumber}, {"raw", Raw},   {"floor", Floor},
                             {"abs", Abs},           {"sqrt", Sqrt}, {nullptr, nullptr}};

const luaL_Reg kMeta[] = {
    {"__add", Add}, {"__sub", Sub},           {"__mul", Mul},    {"__div", Div},
    {"__mod", Mod}, {"__unm", Unm},           {"__eq", Eq},      {"__lt", Lt},
    {"__le", Le},   {"__tostring", ToString}, {nullptr, nullptr}};

const luaL_Reg kModule[] = {{"new", New},           {"fromraw", FromRaw}, {"raw", Raw},
                            {"tonumber", ToNumber}, {"floor", Floor},     {"abs", Abs},
                            {"sqrt", Sqrt},         {nullptr, nullptr}};

}  // namespace

extern "C" int luaopen_fd(lua_State* L) {
  // False when this state already has the metatable, which then stays as it is. It is left on the
  // stack either way, so the pop stands outside the block.
  if (luaL_newmetatable(L, kName)) {
    luaL_setfuncs(L, kMeta, 0);
    luaL_newlib(L, kMethods);
    lua_setfield(L, -2, "__index");
    lua_pushboolean(L, 0);  // out of reach of getmetatable and setmetatable
    lua_setfield(L, -2, "__metatable");
  }
  lua_pop(L, 1);
  luaL_newlib(L, kModule);
  // Has to follow the registration above, because Push looks the metatable up by name.
  Push(L, 0);
  lua_setfield(L, -2, "zero");
  Push(L, kOne);
  lua_setfield(L, -2, "one");
  lua_createtable(L, 0, 2);
  lua_pushcfunction(L, Call);
  lua_setfield(L, -2, "__call");
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_setmetatable(L, -2);
  return 1;
}
