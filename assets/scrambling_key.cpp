#include "assets/scrambling_key.h"

#include <cstring>

#include "assets/asset_bundle_file_stream.h"

namespace assets {
namespace {
uint8_t g_key = kDefaultScramblingKey;
}

uint8_t ScramblingKey() {
  return g_key;
}

void SetScramblingKey(uint8_t key) {
  g_key = key;
  AssetBundleFileStream::KEY = key;
}

void XorBytes(uint8_t* data, size_t count, uint8_t key) {
  // Eight bytes at a time; the compiler widens this loop further.
  const uint64_t wide = 0x0101010101010101ull * key;
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, 8);
    word ^= wide;
    std::memcpy(data + i, &word, 8);
  }
  for (; i < count; ++i) data[i] ^= key;
}

}  // namespace assets
