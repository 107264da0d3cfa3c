// The board functions called from Lua (array in, host lists out) against the same search
// written in plain Lua, on the boards of the C++ benchmarks, in one run. A benchmark
// iteration makes one call per board of a shape from inside Lua, so the cost of entering
// Lua from the benchmark is spread over all of them. The floor is a C function that only
// reads the board's entries from the Lua table; EstimateBoardValueCS is reported against it.
// Goal: the calls at least 30 times faster than plain Lua.

#include "bench/board/lua_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "bench/board/bench_boards.h"
#include "bench/support/ratio_printer.h"
#include "board/board_lua.h"
#include "scripting/scripting.h"

namespace board_bench {
namespace {

// The floor of the interface: the same arguments, and nothing done but reading the entries,
// fetched a batch at a time as the product does.
int ReadEntries(lua_State* L) {
  const lua_Integer cells = lua_tointegerx(L, 1, nullptr) * lua_tointegerx(L, 2, nullptr);
  lua_Integer sum = 0;
  constexpr lua_Integer kBatch = 16;
  for (lua_Integer start = 0; start < cells; start += kBatch) {
    const int n = static_cast<int>(cells - start < kBatch ? cells - start : kBatch);
    for (int k = 0; k < n; ++k) lua_rawgeti(L, 3, start + k + 1);
    for (int k = 0; k < n; ++k) sum += lua_tointegerx(L, k - n, nullptr);
    lua_pop(L, n);
  }
  lua_pushinteger(L, sum);
  return 1;
}

constexpr const char* kDrivers = R"lua(
  local Helper = CS.CSElementPatternHelper
  local function driver(f)
    return function(shape)
      local b = boards[shape]
      local w, h = b.width, b.height
      for i = 1, #b do f(w, h, b[i]) end
    end
  end
  bench = {
    find_product = driver(Helper.FindAllPatternsOnBoardCS),
    find_plain = driver(plain.FindAllPatterns),
    estimate_product = driver(Helper.EstimateBoardValueCS),
    estimate_plain = driver(plain.EstimateBoardValue),
    floor = driver(ReadEntries),
    nothing = function() end,
  }

  local function describe(list, count, first)
    local out = {}
    for i = first, count + first - 1 do
      local p = list[i]
      local cells = {}
      local n = type(p.XList) == "table" and #p.XList or p.XList.Count
      for j = first, n + first - 1 do cells[#cells + 1] = p.XList[j] .. "," .. p.YList[j] end
      out[#out + 1] = p.Type .. "/" .. p.Element .. ":" .. table.concat(cells, ";")
    end
    return table.concat(out, " ")
  end

  -- The first board on which the plain search and the product disagree, or nil.
  function first_difference()
    for shape, b in pairs(boards) do
      for i = 1, #b do
        local mine = Helper.FindAllPatternsOnBoardCS(b.width, b.height, b[i])
        local theirs = plain.FindAllPatterns(b.width, b.height, b[i])
        local a, c = describe(mine, mine.Count, 0), describe(theirs, #theirs, 1)
        if a ~= c or Helper.EstimateBoardValueCS(b.width, b.height, b[i]) ~=
            plain.EstimateBoardValue(b.width, b.height, b[i]) then
          return "shape " .. shape .. " board " .. i .. ":\n  product " .. a .. "\n  plain   " .. c
        end
      end
    end
    return nil
  end
)lua";

std::string BoardsAsLua() {
  std::ostringstream out;
  out << "boards = {}\n";
  for (int s = 0; s < kShapeCount; ++s) {
    out << "boards[" << s << "] = {width = " << kShapes[s].width
        << ", height = " << kShapes[s].height << "}\n";
    for (const board_test::Board& b : Boards(s)) {
      out << "table.insert(boards[" << s << "], {";
      for (int32_t c : b.codes) out << c << ",";
      out << "})\n";
    }
  }
  return out.str();
}

std::optional<std::string> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct LuaSide {
  std::unique_ptr<scripting::LuaEnvironment> env;
  scripting::LuaTable bench;
};

LuaSide& Side() {
  static LuaSide side;
  return side;
}

// `collect`: the calls leave garbage, and a full collection with the release of the host
// objects it finds is part of each iteration, so that the cost of the garbage is counted where
// it arises. Before the first iteration the heap is cleaned up either way.
void Register(const char* name, const char* key, bool collect) {
  benchmark::RegisterBenchmark(name, [key, collect](benchmark::State& state) {
    LuaSide& side = Side();
    auto run = side.bench.Get<scripting::LuaFunction<void(int)>>(key);
    const int shape = static_cast<int>(state.range(0));
    side.env->CollectGarbage();
    side.env->Tick();
    for (auto _ : state) {
      run(shape);
      if (collect) side.env->CollectGarbage();
      side.env->Tick();
    }
    state.SetItemsProcessed(state.iterations() * kBoardsPerShape);
  })->DenseRange(0, kShapeCount - 1);
}

}  // namespace

bool LuaBenchReady() {
  board::RegisterLuaTypes();
  LuaSide& side = Side();
  side.env = std::make_unique<scripting::LuaEnvironment>();
  const std::optional<std::string> plain = ReadFile(M3_BOARD_PLAIN_LUA);
  if (!plain) {
    std::fprintf(stderr, "cannot read %s\n", M3_BOARD_PLAIN_LUA);
    return false;
  }
  side.env->AddLoader([plain](const std::string& name) -> std::optional<std::string> {
    if (name == "plain_search") return plain;
    return std::nullopt;
  });
  lua_register(side.env->State(), "ReadEntries", &ReadEntries);
  side.env->DoString("plain = require('plain_search')", "bench");
  side.env->DoString(BoardsAsLua(), "boards");
  side.env->DoString(kDrivers, "drivers");
  const auto difference = side.env->GetFunction<std::optional<std::string>()>("first_difference")();
  if (difference) {
    std::fprintf(stderr, "the plain Lua search differs from the product on %s\n",
                 difference->c_str());
    return false;
  }
  side.bench = side.env->GetGlobal<scripting::LuaTable>("bench");
  Register("BM_LuaFindProduct", "find_product", true);
  Register("BM_LuaFindPlain", "find_plain", true);
  Register("BM_LuaEstimateProduct", "estimate_product", false);
  Register("BM_LuaEstimatePlain", "estimate_plain", true);
  Register("BM_LuaReadFloor", "floor", false);
  Register("BM_LuaCollectionAlone", "nothing", true);
  return true;
}

void PrintLuaRatios(const benchsupport::RatioReporter& reporter) {
  // Times per board: an iteration makes one call per board of its shape.
  auto each = [&](const std::string& name) {
    return reporter.Of(name).real_time_ns / kBoardsPerShape;
  };
  auto size = [](int s) {
    return std::to_string(kShapes[s].width) + "x" + std::to_string(kShapes[s].height);
  };
  benchsupport::PrintHeading(
      "Calls from Lua against plain Lua, speed per board (ratio: plain time / call time)");
  for (int s = 0; s < kShapeCount; ++s) {
    const std::string arg = "/" + std::to_string(s);
    const std::string shape = size(s) + ", " + std::to_string(kShapes[s].codes) + " codes";
    benchsupport::PrintRatio("FindAllPatternsOnBoardCS from Lua, " + shape,
                             benchsupport::Speed(each("BM_LuaFindProduct" + arg)),
                             benchsupport::Speed(each("BM_LuaFindPlain" + arg)), 30);
    benchsupport::PrintRatio("EstimateBoardValueCS from Lua, " + shape,
                             benchsupport::Speed(each("BM_LuaEstimateProduct" + arg)),
                             benchsupport::Speed(each("BM_LuaEstimatePlain" + arg)), 30);
  }
  benchsupport::PrintHeading(
      "EstimateBoardValueCS from Lua against the floor, time per board (ratio: call time / "
      "reading the entries alone)");
  for (int s = 0; s < kShapeCount; ++s) {
    const std::string arg = "/" + std::to_string(s);
    benchsupport::PrintRatio("EstimateBoardValueCS vs floor, " + size(s),
                             benchsupport::Time(each("BM_LuaEstimateProduct" + arg)),
                             benchsupport::Time(each("BM_LuaReadFloor" + arg)));
  }
  benchsupport::PrintHeading(
      "A full collection with nothing to collect, charged to each iteration of the benchmarks "
      "that collect, time per board (ratio: call time / collection time)");
  for (int s = 0; s < kShapeCount; ++s) {
    const std::string arg = "/" + std::to_string(s);
    benchsupport::PrintRatio("FindAllPatternsOnBoardCS from Lua vs collection, " + size(s),
                             benchsupport::Time(each("BM_LuaFindProduct" + arg)),
                             benchsupport::Time(each("BM_LuaCollectionAlone" + arg)));
  }
}

void EndLuaBench() {
  // Lua's references go before the environment.
  Side().bench = {};
  if (Side().env) Side().env->Dispose();
}

}  // namespace board_bench
