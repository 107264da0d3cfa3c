/*
 * Holds one process-wide key and copies each newly set value into the file stream's KEY.
 */
#include "assets/scrambling_key.h"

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

}  // namespace assets
