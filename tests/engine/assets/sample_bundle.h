#pragma once
// Bundles for the tests, made with the real format writer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/bundle_format.h"
#include "engine/curve.h"

namespace enginetest {

// The smallest PNG header the engine accepts: signature and IHDR of w x h.
inline std::string PngOf(uint32_t w, uint32_t h) {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  s += std::string("\0\0\0\x0dIHDR", 8);
  for (uint32_t v : {w, h})
    for (int shift : {24, 16, 8, 0}) s += static_cast<char>((v >> shift) & 0xff);
  return s + std::string(5, '\0');
}

// A bundle with one asset of every kind.
inline std::string SampleBundle(const std::string& bundle_name = "sample.bundle") {
  using engine::AssetKind;
  engine::Curve curve{{{0, 0, 0, 2}, {0.5f, 1, -1, 0}}};
  std::vector<engine::ManifestEntry> manifest{{"sample.bundle", {"common"}}, {"common", {}}};
  return engine::bundle_format::WriteBundle(
      bundle_name,
      {{AssetKind::Text, "hello", "hello, bundle\n"},
       {AssetKind::Bytes, "blob", std::string("\0\xff\x01zz", 5)},
       {AssetKind::Texture, "badge", PngOf(64, 32)},
       {AssetKind::Curve, "fade", engine::bundle_format::EncodeCurve(curve)},
       {AssetKind::Manifest, "deps", engine::bundle_format::EncodeManifest(manifest)}});
}

}  // namespace enginetest
