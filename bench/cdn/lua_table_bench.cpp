// The Lua-table parser against a bare RE2 scan of the same text with the same
// expression (matches found and their groups taken, nothing kept), in one
// run, on catalogue texts of 8 and 16 MiB. Goals: the parser at most 1.2
// times the bare scan on 8 MiB; 16 MiB at most 2.2 times 8 MiB (linear).

#include <benchmark/benchmark.h>

#include <re2/re2.h>

#include <random>
#include <string>
#include <tuple>

#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "cdn/lua_table.h"

namespace {

// A catalogue as the content pipeline writes it: one entry per line, CDN
// paths of a few folders deep, 40-digit object ids.
std::string Catalogue(size_t bytes) {
  std::mt19937_64 random(7);
  static constexpr char kHex[] = "0123456789abcdef";
  const char* folders[] = {"Scripts/ui/", "Scripts/game/board/", "Scripts/data/level/",
                           "Art/atlas/", "Audio/sfx/"};
  std::string text = "return {\n";
  for (size_t i = 0; text.size() < bytes; ++i) {
    std::string id(40, '0');
    for (char& c : id) c = kHex[random() & 15];
    text += "    [\"";
    text += folders[i % 5];
    text += "item_" + std::to_string(i) + ".lua\"] = \"" + id + "\",\n";
  }
  return text + "}\n";
}

const std::string& Text(size_t mib) {
  static const std::string eight = Catalogue(8u << 20);
  static const std::string sixteen = Catalogue(16u << 20);
  return mib == 8 ? eight : sixteen;
}

// The same options as the parser's: bytes, not UTF-8.
const RE2& Expression() {
  static const RE2 expression = [] {
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingLatin1);
    return RE2(cdn::kLuaTableEntryPattern, options);
  }();
  return expression;
}

void BareScan(benchmark::State& state, size_t mib) {
  const std::string& text = Text(mib);
  for (auto _ : state) {
    re2::StringPiece rest(text);
    re2::StringPiece key, value;
    size_t matches = 0;
    while (RE2::FindAndConsume(&rest, Expression(), &key, &value)) ++matches;
    benchmark::DoNotOptimize(matches);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Parser(benchmark::State& state, size_t mib) {
  const std::string& text = Text(mib);
  cdn::LuaTableDictionary dict;
  for (auto _ : state) {
    cdn::LuaTableToDictionary(text, dict);
    benchmark::DoNotOptimize(dict.Size());
  }
  state.counters["entries"] = static_cast<double>(dict.Size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

int main(int argc, char** argv) {
  Text(8);
  Text(16);
  for (auto [name, fn, mib] : {std::tuple{"BareScan_8MiB", &BareScan, size_t{8}},
                               std::tuple{"Parser_8MiB", &Parser, size_t{8}},
                               std::tuple{"Parser_16MiB", &Parser, size_t{16}}})
    benchmark::RegisterBenchmark(name, fn, mib)->Unit(benchmark::kMillisecond)->UseRealTime();
  return benchsupport::RunBenchmarks(argc, argv, [](const benchsupport::RatioReporter& reporter) {
    const auto time = [&](const char* name) {
      return benchsupport::Time(reporter.Of(name).real_time_ns);
    };
    benchsupport::PrintRatio("parser vs bare RE2 scan, 8 MiB", time("Parser_8MiB"),
                             time("BareScan_8MiB"), 1.2);
    benchsupport::PrintRatio("parser, 16 MiB vs 8 MiB", time("Parser_16MiB"), time("Parser_8MiB"),
                             2.2);
  });
}
