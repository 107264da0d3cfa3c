#include "host/crypt.h"

#include <openssl/evp.h>
#include <utf8proc.h>

#include <array>
#include <cstring>
#include <stdexcept>

#include "engine/hex.h"

namespace host {
namespace {

std::array<unsigned char, Crypt::kKeyLength> g_key{};
bool g_has_key = false;

// One block: exactly 64 bytes against the whole key. The fixed trip count and
// the non-aliasing pointers let the compiler turn this into vector XORs.
inline void XorBlock(const unsigned char* __restrict in, unsigned char* __restrict out,
                     const unsigned char* __restrict key) {
  for (size_t j = 0; j < Crypt::kKeyLength; ++j) out[j] = in[j] ^ key[j];
}

inline void XorTail(const unsigned char* __restrict in, unsigned char* __restrict out,
                    const unsigned char* __restrict key, size_t n) {
  for (size_t j = 0; j < n; ++j) out[j] = in[j] ^ key[j];
}

const std::array<unsigned char, Crypt::kKeyLength>& KeyOrThrow() {
  if (!g_has_key) throw std::logic_error("Crypt: no cipher key is configured");
  return g_key;
}

std::string Digest(const EVP_MD* md, std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, md, nullptr) != 1)
    throw std::runtime_error("Crypt: digest computation failed");
  return engine::HexOf(digest, length);
}

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at p (n > 0 bytes left) and returns the bytes used.
// An ill-formed sequence reads as U+FFFD and uses its longest valid start (at
// least one byte), the replacement rule of standard UTF-8 decoders, so any
// byte string is a text.
size_t DecodeUtf8(const unsigned char* p, size_t n, char32_t& cp) {
  const unsigned char lead = p[0];
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  size_t trail = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the first trail byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    trail = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trail = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trail = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    cp = kReplacement;
    return 1;
  }
  for (size_t k = 1; k <= trail; ++k) {
    if (k >= n || p[k] < low || p[k] > high) {
      cp = kReplacement;
      return k;
    }
    cp = (cp << 6) | (p[k] & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return trail + 1;
}

// The simple lower-case mapping of each code point.
std::string LowerCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t remaining = text.size();
  while (remaining > 0) {
    char32_t cp = 0;
    const size_t used = DecodeUtf8(p, remaining, cp);
    utf8proc_uint8_t encoded[4];
    const utf8proc_ssize_t written =
        utf8proc_encode_char(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)), encoded);
    out.append(reinterpret_cast<const char*>(encoded), static_cast<size_t>(written));
    p += used;
    remaining -= used;
  }
  return out;
}

}  // namespace

bool Crypt::IsValidKey(std::string_view key) {
  if (key.size() != kKeyLength) return false;
  for (unsigned char c : key)
    if (c <= 0x20 || c >= 0x7f) return false;
  return true;
}

void Crypt::SetKey(std::string_view key) {
  if (!IsValidKey(key))
    throw std::invalid_argument(
        "the cipher key must be exactly 64 printable ASCII characters "
        "other than space (got " +
        std::to_string(key.size()) + " characters)");
  std::memcpy(g_key.data(), key.data(), kKeyLength);
  g_has_key = true;
}

bool Crypt::HasKey() {
  return g_has_key;
}

void Crypt::ClearKey() {
  g_key.fill(0);
  g_has_key = false;
}

std::string Crypt::CryptBytes(std::string_view source) {
  std::string out(source.size(), '\0');
  CryptInto(source, out.data());
  return out;
}

void Crypt::CryptInto(std::string_view source, char* out_chars) {
  // A local copy of the key cannot alias the buffers.
  unsigned char key[kKeyLength];
  std::memcpy(key, KeyOrThrow().data(), kKeyLength);
  const auto* in = reinterpret_cast<const unsigned char*>(source.data());
  auto* out = reinterpret_cast<unsigned char*>(out_chars);
  const size_t n = source.size();
  const size_t full = n - n % kKeyLength;
  if (in == out) {
    // In place: a temporary block keeps the restrict promise.
    unsigned char block[kKeyLength];
    for (size_t base = 0; base < full; base += kKeyLength) {
      std::memcpy(block, in + base, kKeyLength);
      XorBlock(block, out + base, key);
    }
    std::memcpy(block, in + full, n - full);
    XorTail(block, out + full, key, n - full);
    return;
  }
  for (size_t base = 0; base < full; base += kKeyLength) XorBlock(in + base, out + base, key);
  XorTail(in + full, out + full, key, n - full);
}

std::string Crypt::CryptSHA256String(std::string_view text) {
  return Digest(EVP_sha256(), LowerCase(text));
}

std::string Crypt::CryptMD5Bytes(std::string_view bytes) {
  return Digest(EVP_md5(), bytes);
}

}  // namespace host
