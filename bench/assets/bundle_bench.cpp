// A 64 MiB scrambled bundle in persistent storage.
//
// Opening it and loading one 4 KiB asset must read little beyond the index
// (goal: at most 64 KiB, counted by the kernel's read counter of this
// process) and grow the heap little (goal: a peak of at most 1 MiB above
// what was in use before). The unscrambling file stream reading the whole
// file is timed against a plain file stream reading the same file in the
// same run (goal: at least 0.8 of its bandwidth), both with 64 KiB reads.
// Other work on the machine slows whichever run it meets: the two read
// benchmarks run interleaved, ten times each, and the best rate of each counts.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/asset_bundle_file_stream.h"
#include "assets/asset_bundle_helper.h"
#include "assets/scrambling_key.h"
#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "engine/assets/bundle_format.h"
#include "engine/io/file_stream.h"
#include "tests/support/allocation_count.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetKind;

constexpr size_t kLargeAssets = 256;
constexpr size_t kLargeAssetBytes = 256u << 10;
constexpr size_t kTargetBytes = 4u << 10;
constexpr size_t kChunk = 64u << 10;

struct BundleFile {
  fs::path path;
  uint64_t index_end = 0;  // header and index
  uint64_t size = 0;
};

// 256 assets of 256 KiB and the 4 KiB target in the middle: 64 MiB.
BundleFile MakeBundleFile() {
  std::vector<engine::bundle_format::SourceAsset> assets;
  for (size_t i = 0; i < kLargeAssets; ++i) {
    if (i == kLargeAssets / 2)
      assets.push_back({AssetKind::Text, "target", std::string(kTargetBytes, 't')});
    assets.push_back({AssetKind::Bytes, "large/" + std::to_string(i),
                      std::string(kLargeAssetBytes, static_cast<char>('a' + i % 26))});
  }
  std::string bytes = engine::bundle_format::WriteBundle("bench.bundle", assets);
  assets.clear();
  BundleFile file;
  file.path = fs::temp_directory_path() / ("m3bench-bundle-" + std::to_string(::getpid()));
  file.size = bytes.size();
  file.index_end = bytes.size() - kLargeAssets * kLargeAssetBytes - kTargetBytes;
  assets::XorBytes(bytes, assets::ScramblingKey());
  std::ofstream(file.path, std::ios::binary) << bytes;
  return file;
}

const BundleFile& File() {
  static const BundleFile file = MakeBundleFile();
  return file;
}

// Bytes this process has read through read() and its kin, from /proc/self/io.
int64_t BytesReadByProcess() {
  char text[1024];
  const int fd = ::open("/proc/self/io", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return -1;
  text[n] = '\0';
  long long rchar = -1;
  if (std::sscanf(text, "rchar: %lld", &rchar) != 1) return -1;
  return rchar;
}

void OpenAndLoadOne() {
  auto bundle = assets::AssetBundleHelper::LoadFromPersistentData(File().path.string());
  auto asset = bundle->LoadAsset("target");
  if (!asset) std::abort();
  benchmark::DoNotOptimize(asset.get());
  bundle->Unload(true);
}

void BM_OpenAndLoadOne(benchmark::State& state) {
  for (auto _ : state) OpenAndLoadOne();
}

void ReadWhole(engine::FileStream& stream, std::vector<uint8_t>& buffer) {
  size_t got;
  uint64_t total = 0;
  while ((got = stream.Read(buffer, 0, buffer.size())) > 0) total += got;
  if (total != File().size) std::abort();
  benchmark::DoNotOptimize(buffer.data());
}

void BM_PlainRead(benchmark::State& state) {
  std::vector<uint8_t> buffer(kChunk);
  for (auto _ : state) {
    engine::FileStream stream(File().path, engine::FileOpenMode::Open, engine::FileAccess::Read);
    ReadWhole(stream, buffer);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * File().size));
}

void BM_UnscramblingRead(benchmark::State& state) {
  std::vector<uint8_t> buffer(kChunk);
  for (auto _ : state) {
    assets::AssetBundleFileStream stream(File().path, engine::FileOpenMode::Open,
                                         engine::FileAccess::Read);
    ReadWhole(stream, buffer);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * File().size));
}

BENCHMARK(BM_OpenAndLoadOne)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10);
BENCHMARK(BM_UnscramblingRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10);

// What one open-and-load read from the file beyond the index, and how far the heap grew.
struct OpenAndLoadFigures {
  int64_t read_beyond_index = 0;
  int64_t heap_growth = 0;
};

OpenAndLoadFigures MeasureOpenAndLoad() {
  const BundleFile& file = File();
  OpenAndLoadOne();  // the first run warms what is created once (log state, statics)
  // What one look at the counter reads itself, counted by the next look.
  const int64_t first_look = BytesReadByProcess();
  const int64_t overhead = BytesReadByProcess() - first_look;
  testsupport::ResetHeapPeak();
  const int64_t heap_before = testsupport::HeapInUse();
  const int64_t read_before = BytesReadByProcess();
  auto bundle = assets::AssetBundleHelper::LoadFromPersistentData(file.path.string());
  auto asset = bundle->LoadAsset("target");
  benchmark::DoNotOptimize(asset.get());
  OpenAndLoadFigures figures;
  figures.read_beyond_index =
      BytesReadByProcess() - read_before - overhead - static_cast<int64_t>(file.index_end);
  figures.heap_growth = testsupport::HeapPeak() - heap_before;
  bundle->Unload(true);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  File();
  const OpenAndLoadFigures open_and_load = MeasureOpenAndLoad();
  const int status = benchsupport::RunBenchmarks(
      argc, argv,
      [&](const benchsupport::RatioReporter& reporter) {
        const BundleFile& file = File();
        benchsupport::PrintHeading("open + load one 4 KiB asset of the bundle");
        benchsupport::PrintFigure("bundle", benchsupport::Bytes(static_cast<double>(file.size)));
        benchsupport::PrintFigure("index",
                                  benchsupport::Bytes(static_cast<double>(file.index_end)));
        benchsupport::PrintFigure(
            "bytes read from the file beyond the index",
            benchsupport::Bytes(static_cast<double>(open_and_load.read_beyond_index)), 65536);
        benchsupport::PrintFigure(
            "peak heap growth", benchsupport::Bytes(static_cast<double>(open_and_load.heap_growth)),
            1 << 20);
        benchsupport::PrintHeading("the whole bundle read in 64 KiB reads");
        benchsupport::PrintRatio(
            "unscrambling read vs plain read, best of 10 each",
            benchsupport::Bandwidth(reporter.Best("BM_UnscramblingRead").bytes_per_second),
            benchsupport::Bandwidth(reporter.Best("BM_PlainRead").bytes_per_second), 0.8);
      },
      {.interleave = true});
  std::error_code ec;
  fs::remove(File().path, ec);
  return status;
}
