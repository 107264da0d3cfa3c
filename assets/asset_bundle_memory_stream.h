#pragma once
// A fixed-size, read-only stream over a byte array that holds a scrambled
// file. The array is the stream's backing store and stays scrambled; each
// read unscrambles what it delivers, with the key fixed at construction.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/io/memory_stream.h"

namespace assets {

class AssetBundleMemoryStream : public engine::MemoryStream {
 public:
  // The key is the build's scrambling key at this moment; later changes of
  // AssetBundleFileStream::KEY do not reach it.
  explicit AssetBundleMemoryStream(std::shared_ptr<const std::string> scrambled);
  explicit AssetBundleMemoryStream(std::string scrambled);

  // The ordinary read, then the n bytes that arrived XORed with the key.
  size_t Read(std::span<uint8_t> buffer, size_t offset, size_t count) override;

 private:
  uint8_t KEY;
};

}  // namespace assets
