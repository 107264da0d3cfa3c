#include "assets/bundle_scrambling.h"

#include <cstring>

namespace assets {

// The unscrambling read's cost is this loop over each chunk a read delivers,
// which is still in the cache: 32-byte blocks, four per step, in the widest
// vectors the processor has (chosen once, at load time).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void XorBytes(uint8_t* data, size_t count, uint8_t key) {
  typedef uint8_t Block __attribute__((vector_size(32)));
  const Block wide = Block{} + key;
  size_t i = 0;
  for (; i + 4 * sizeof(Block) <= count; i += 4 * sizeof(Block)) {
    for (size_t j = i; j < i + 4 * sizeof(Block); j += sizeof(Block)) {
      Block block;
      std::memcpy(&block, data + j, sizeof block);
      block ^= wide;
      std::memcpy(data + j, &block, sizeof block);
    }
  }
  for (; i < count; ++i) data[i] ^= key;
}

}  // namespace assets
