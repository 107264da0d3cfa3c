/*
 * Serves scrambled bytes from memory, XORing only the caller's buffer after each base read;
 * XorBytes is given no stream position, so a read may start anywhere in the data.
 */
#include "assets/asset_bundle_memory_stream.h"

#include "assets/scrambling_key.h"

namespace assets {

AssetBundleMemoryStream::AssetBundleMemoryStream(std::shared_ptr<const std::string> scrambled)
    : MemoryStream(std::move(scrambled)), KEY(ScramblingKey()) {}

AssetBundleMemoryStream::AssetBundleMemoryStream(std::string scrambled)
    : MemoryStream(std::move(scrambled)), KEY(ScramblingKey()) {}

size_t AssetBundleMemoryStream::Read(std::span<uint8_t> buffer, size_t offset, size_t count) {
  const size_t n = MemoryStream::Read(buffer, offset, count);
  XorBytes(buffer.data() + offset, n, KEY);
  return n;
}

}  // namespace assets
