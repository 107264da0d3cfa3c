#pragma once
// A file stream over a scrambled file: reads unscramble what they deliver,
// writes scramble in place in the caller's buffer and then write it. Both use
// the class-wide KEY at the moment of the call.

#include <cstdint>
#include <filesystem>

#include "engine/io/file_stream.h"

namespace assets {

class AssetBundleFileStream : public engine::FileStream {
 public:
  // The key of every file-based read and write, here and in the asset-pack
  // loader. Starts as the build's scrambling key; Lua may overwrite it.
  static uint8_t KEY;

  // Open the file as an ordinary file stream does (engine::FileStream).
  AssetBundleFileStream(const std::filesystem::path& path, engine::FileOpenMode mode,
                        engine::FileAccess access);
  AssetBundleFileStream(const std::filesystem::path& path, engine::FileOpenMode mode);

  // The ordinary read, then buffer[offset] to buffer[offset + n - 1] XORed
  // with KEY for the n bytes that arrived; returns n.
  size_t Read(std::span<uint8_t> buffer, size_t offset, size_t count) override;
  // buffer[offset] to buffer[offset + count - 1] XORed with KEY in place, then
  // the ordinary write of them.
  void Write(std::span<uint8_t> buffer, size_t offset, size_t count) override;
};

}  // namespace assets
