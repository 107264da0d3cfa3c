// m3pack publish of 10,000 Lua files of 4 KiB (read, compile, cipher, hash,
// store as objects, catalogue, manifest, current.json) against sha1sum plus
// cp of the same files into one folder, in the same run. Goal: at most 2x.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "host/crypt.h"
#include "tools/cdn_publish.h"

namespace {

namespace fs = std::filesystem;

tools::PublishOptions Options(const fs::path& cdn) {
  tools::PublishOptions options;
  options.cdn = cdn;
  return options;
}
constexpr int kFiles = 10000;
constexpr size_t kFileBytes = 4096;

// The source tree both benchmarks read, under a root named by process id so that two runs at once
// don't share it. The destructor removes the published and copied output along with it.
struct Corpus {
  fs::path root = fs::temp_directory_path() / ("m3-publish-bench-" + std::to_string(::getpid()));
  fs::path source = root / "lua";

  Corpus() {
    host::Crypt::SetKey(std::string(64, 'k'));
    for (int i = 0; i < kFiles; ++i) {
      // 4 KiB of Lua that compiles, different in every file.
      std::string code = "-- module " + std::to_string(i) + "\nlocal M = {}\n";
      // Each field is named after the length so far, which only grows, so none repeats: module 0
      // has a 25-byte head and gets M.f25, then M.f35. A line adds at most 15 bytes and the loop
      // stops at 4,056 or just above, so the resize below only pads. The dashes begin a line of
      // their own and read as a Lua comment.
      while (code.size() + 40 < kFileBytes)
        code += "M.f" + std::to_string(code.size()) + " = " + std::to_string(i) + "\n";
      code.resize(kFileBytes - 1, '-');
      code += "\n";
      const fs::path file =
          source / ("m" + std::to_string(i / 100)) / ("mod" + std::to_string(i) + ".lua");
      fs::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << code;
    }
  }
  ~Corpus() { fs::remove_all(root); }
};

Corpus& Shared() {
  static Corpus corpus;
  return corpus;
}

void BM_Publish(benchmark::State& state) {
  auto& c = Shared();
  const fs::path cdn = c.root / "cdn";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(cdn);
    state.ResumeTiming();
    const auto sources = tools::ReadLuaSources(c.source);
    tools::CheckLuaSourcesCompile(sources);
    const auto result = tools::Publish(sources, Options(cdn));
    // One object per source and two more, 10,002 in all. An error here makes the reporter drop the
    // run, so no ratio is printed.
    if (result.objects_written != kFiles + 2) state.SkipWithError("unexpected object count");
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_Sha1sumAndCp(benchmark::State& state) {
  auto& c = Shared();
  const fs::path copy = c.root / "copy";
  // The copies land in one flat folder, which works because the module number makes each file name
  // unique. cp runs only if the hashing succeeded.
  const std::string command = "find '" + c.source.string() +
                              "' -name '*.lua' -print0 | xargs -0 sha1sum > /dev/null && find '" +
                              c.source.string() + "' -name '*.lua' -exec cp -t '" + copy.string() +
                              "' {} +";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(copy);
    fs::create_directories(copy);
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) state.SkipWithError("sha1sum or cp failed");
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(BM_Publish)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// Wall time, because sha1sum and cp work in child processes whose CPU time this process's own
// clock leaves out.
BENCHMARK(BM_Sha1sumAndCp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunBenchmarks(argc, argv, [&](const benchsupport::RatioReporter& reporter) {
    benchsupport::PrintRatio(
        "m3pack publish vs sha1sum + cp, " + std::to_string(kFiles) + " files of 4 KiB",
        benchsupport::Time(reporter.Of("BM_Publish").real_time_ns),
        benchsupport::Time(reporter.Of("BM_Sha1sumAndCp").real_time_ns), 2);
  });
}
