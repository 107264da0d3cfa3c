/*
 * Puts a one-byte XOR around an ordinary file stream, after the base read and before the base
 * write; XOR undoes itself, so both directions share XorBytes and KEY.
 */
#include "assets/asset_bundle_file_stream.h"

#include "assets/scrambling_key.h"

namespace assets {

uint8_t AssetBundleFileStream::KEY = kDefaultScramblingKey;

AssetBundleFileStream::AssetBundleFileStream(const std::filesystem::path& path,
                                             engine::FileOpenMode mode, engine::FileAccess access)
    : FileStream(path, mode, access) {}

AssetBundleFileStream::AssetBundleFileStream(const std::filesystem::path& path,
                                             engine::FileOpenMode mode)
    : FileStream(path, mode) {}

size_t AssetBundleFileStream::Read(std::span<uint8_t> buffer, size_t offset, size_t count) {
  const size_t n = FileStream::Read(buffer, offset, count);
  // Only the n delivered bytes change: if 100 are asked for and 40 arrive, the other 60 stay as
  // they were.
  XorBytes(buffer.data() + offset, n, KEY);
  return n;
}

void AssetBundleFileStream::Write(std::span<uint8_t> buffer, size_t offset, size_t count) {
  CheckWritable(buffer, offset, count);  // a refused write leaves the buffer as it was
  XorBytes(buffer.data() + offset, count, KEY);
  FileStream::Write(buffer, offset, count);
}

}  // namespace assets
