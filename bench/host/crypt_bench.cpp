// CryptBytes against memcpy over the same 64 MiB buffer, in one run. Both write
// into a preallocated, already touched output, so the ratio compares the work
// on the bytes, not page faults. Goal: at least 0.7 of memcpy's bandwidth.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "host/crypt.h"

namespace {

// A multiple of 8 (67,108,864 bytes), so the 8-byte writes of the fill loop end exactly at the
// buffer's end.
constexpr size_t kSize = 64u << 20;

struct Buffers {
  Buffers() : in(kSize, '\0'), out(kSize, '\1') {
    // The fixed seed gives every run the same input bytes.
    std::mt19937_64 random(42);
    for (size_t i = 0; i < kSize; i += 8) {
      const uint64_t v = random();
      std::memcpy(in.data() + i, &v, 8);
    }
    std::string key;
    // Characters stay within '!' (33) to '~' (126): i = 13 gives 33 + 91 = 124, and i = 14 wraps
    // to 33 + 4 = 37.
    for (int i = 0; i < 64; ++i) key += static_cast<char>('!' + (i * 7) % 94);
    host::Crypt::SetKey(key);
  }
  std::string in;
  std::string out;
};

// Built on the first call; each benchmark calls this ahead of its timed loop, so neither the
// filling nor the key setup is measured.
Buffers& Shared() {
  static Buffers buffers;
  return buffers;
}

void BM_Memcpy(benchmark::State& state) {
  auto& b = Shared();
  for (auto _ : state) {
    std::memcpy(b.out.data(), b.in.data(), kSize);
    // Nothing reads the copy, so these two calls keep the compiler from dropping it as dead work.
    benchmark::DoNotOptimize(b.out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_CryptBytes(benchmark::State& state) {
  auto& b = Shared();
  for (auto _ : state) {
    host::Crypt::CryptInto(b.in, b.out.data());
    benchmark::DoNotOptimize(b.out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

// The allocating form that callers use: includes the new 64 MiB array.
void BM_CryptBytesAllocating(benchmark::State& state) {
  auto& b = Shared();
  for (auto _ : state) {
    // The string lives for one iteration, so freeing it is timed along with allocating it.
    std::string out = host::Crypt::CryptBytes(b.in);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CryptBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CryptBytesAllocating)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunBenchmarks(argc, argv, [&](const benchsupport::RatioReporter& reporter) {
    const auto bandwidth = [&](const char* name) {
      return benchsupport::Bandwidth(reporter.Of(name).bytes_per_second);
    };
    benchsupport::PrintRatio("CryptBytes vs memcpy", bandwidth("BM_CryptBytes"),
                             bandwidth("BM_Memcpy"), 0.7);
    benchsupport::PrintRatio("CryptBytes with a new array vs memcpy",
                             bandwidth("BM_CryptBytesAllocating"), bandwidth("BM_Memcpy"));
  });
}
