#pragma once
// The one-byte scrambling of asset-bundle files: every byte XORed with the
// build's key, independent of its position, so any range unscrambles on its
// own and the same operation scrambles and unscrambles. m3pack scrambles with
// it; the streams and the helper unscramble (scrambling_key.h holds the
// build's key).

#include <cstddef>
#include <cstdint>
#include <string>

namespace assets {

// The key when the build sets none. m3pack scrambles with it by default.
inline constexpr uint8_t kDefaultScramblingKey = 0xA7;

// XORs count bytes in place with the key.
void XorBytes(uint8_t* data, size_t count, uint8_t key);
inline void XorBytes(std::string& bytes, uint8_t key) {
  XorBytes(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), key);
}

}  // namespace assets
