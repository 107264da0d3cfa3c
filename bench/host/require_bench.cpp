// require of a 1 MiB ciphered module from the code store, and its parts:
// reading the stored file, deciphering it, compiling the source. The full
// require also runs the module's main chunk; the report prints each part as
// a share of the parts together (a ratio: 0.25 is a quarter).

#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "host/code_store.h"
#include "host/crypt.h"
#include "host/lua_manager.h"
#include "scripting/lua_environment.h"

namespace {

namespace fs = std::filesystem;
// Names both the stored file and the module that is required, so the two have to come from this
// one constant.
constexpr const char* kModule = "bench.big_module";

// About 1 MiB of ordinary module code: one table of small functions.
std::string ModuleSource() {
  // The functions are fields of one table because Lua allows a function at most 200 local
  // variables.
  std::string source = "local M = {}\n";
  // The size is tested before each append, so the text ends less than one line past 1,048,576
  // bytes, plus the return. For i = 8 the line is "M.f8 = function(x) return x * 8 + 1 end".
  for (int i = 0; source.size() < (1u << 20); ++i)
    source += "M.f" + std::to_string(i) + " = function(x) return x * " + std::to_string(i) + " + " +
              std::to_string(i % 7) + " end\n";
  return source + "return M\n";
}

// Prepares the module as require will meet it: source generated, ciphered, and stored under the
// engine's data folder, with the loader added to the Lua environment. The source and ciphered
// bytes are kept so each part can be measured alone on the same module.
struct Setup {
  Setup() : folder(fs::temp_directory_path() / ("m3host-bench-" + std::to_string(::getpid()))) {
    engine::Log::SetConsole(false);
    std::string key;
    // Stays within printable ASCII, codes 33 to 126: for i = 9, 99 % 94 is 5, giving '&'. The key
    // has to be set before CryptBytes runs below.
    for (int i = 0; i < 64; ++i) key += static_cast<char>('!' + (i * 11) % 94);
    host::Crypt::SetKey(key);
    source = ModuleSource();
    ciphered = host::Crypt::CryptBytes(source);
    engine::EngineOptions options;
    options.persistent_data_folder = folder;
    engine = std::make_unique<engine::Engine>(options);
    // Uses the same folder as persistent_data_folder above; the stored file and the engine have to
    // agree on it.
    file = host::CodeStoreFile(folder, host::ModulePath(kModule));
    fs::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before a benchmark reads them. Binary mode keeps ciphered bytes from being altered as line
    // ends.
    std::ofstream(file, std::ios::binary) << ciphered;
    env = std::make_unique<scripting::LuaEnvironment>();
    env->AddLoader(&host::LuaManager::Loader);
  }
  ~Setup() {
    // The Lua environment is torn down while the engine still exists, and the folder is removed
    // after both.
    env.reset();
    engine.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
  fs::path file;
  std::string source;
  std::string ciphered;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<scripting::LuaEnvironment> env;
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void BM_Require(benchmark::State& state) {
  auto& s = Shared();
  // Clearing package.loaded makes require load the module anew; otherwise each later iteration
  // would get the cached table. The full collection frees the dropped copy, and its cost is part
  // of the figure.
  const std::string reload = std::string("package.loaded['") + kModule + "'] = nil; require('" +
                             kModule + "'); collectgarbage()";
  for (auto _ : state) s.env->DoString(reload, "bench");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.ciphered.size()));
}

void BM_ReadStoredFile(benchmark::State& state) {
  auto& s = Shared();
  for (auto _ : state) {
    // The same file is read over and over, so the system's file cache will usually serve it; this
    // is not the time of a cold disk.
    auto bytes = host::ReadStoredFile(s.file);
    benchmark::DoNotOptimize(bytes->data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.ciphered.size()));
}

void BM_Decipher(benchmark::State& state) {
  auto& s = Shared();
  // Allocated and filled once, outside the loop, so the figure holds only the work on the bytes.
  // CryptInto gets a bare pointer, so the buffer has to be as long as the input.
  std::string out(s.ciphered.size(), '\0');
  for (auto _ : state) {
    host::Crypt::CryptInto(s.ciphered, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.ciphered.size()));
}

void BM_Compile(benchmark::State& state) {
  auto& s = Shared();
  // A bare state without libraries is enough, since the chunk is compiled but never run.
  lua_State* L = luaL_newstate();
  for (auto _ : state) {
    // On failure the error message is on top of the stack, and the loop must be left explicitly
    // after SkipWithError.
    if (luaL_loadbufferx(L, s.source.data(), s.source.size(), "@bench", "t") != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
    // Popping the compiled function keeps the stack level and lets the collection free it. The
    // full collection matches the one in BM_Require.
    lua_pop(L, 1);
    lua_gc(L, LUA_GCCOLLECT);
  }
  lua_close(L);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.source.size()));
}

BENCHMARK(BM_Require)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadStoredFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Decipher)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Compile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunBenchmarks(argc, argv, [&](const benchsupport::RatioReporter& reporter) {
    using benchsupport::Time;
    const double total = reporter.Of("BM_Require").real_time_ns;
    // Without a time for the whole require there is nothing to compare. Returning here also avoids
    // building Setup merely for the heading, which calls Shared().
    if (total <= 0) return;
    const double read = reporter.Of("BM_ReadStoredFile").real_time_ns;
    const double decipher = reporter.Of("BM_Decipher").real_time_ns;
    const double compile = reporter.Of("BM_Compile").real_time_ns;
    // The parts are measured on their own, so their sum need not match the
    // whole require; the shares are of the sum, and the sum is set against it.
    const double parts = read + decipher + compile;
    benchsupport::PrintHeading("require of a " + std::to_string(Shared().ciphered.size()) +
                               "-byte ciphered module");
    benchsupport::PrintFigure("require", Time(total));
    // With 1 ms to read, 1 to decipher and 6 to compile, the parts make 8 and the shares are
    // 0.125, 0.125 and 0.75.
    benchsupport::PrintRatio("read vs the parts", Time(read), Time(parts));
    benchsupport::PrintRatio("decipher vs the parts", Time(decipher), Time(parts));
    benchsupport::PrintRatio("compile vs the parts", Time(compile), Time(parts));
    // If the whole require took 10 ms against parts of 8, this gives 0.8; the rest includes
    // running the main chunk, which none of the parts does.
    benchsupport::PrintRatio("the parts measured alone vs the whole require", Time(parts),
                             Time(total));
  });
}
