#pragma once
// The asset-bundle file format, version 1. All integers are little-endian;
// strings are UTF-8 with a u16 byte length in front and no terminator.
//
//   header, 16 bytes
//     0  4  magic "M3AB"
//     4  2  format version (1)
//     6  2  reserved, 0
//     8  4  index length: bytes of the index that follows the header
//    12  4  asset count
//   index, exactly `index length` bytes
//     str   bundle name (not empty)
//     per asset: u8 kind (AssetKind), str name (not empty), u64 offset,
//                u64 length
//   payloads: each asset's bytes at its offset from the start of the file,
//     after the index and within the file; no two assets with the same name
//     and kind.
//
// Payloads by kind: Text and Bytes are the bytes themselves; Texture is a
// PNG file; Curve is a u32 key count and per key four f32 (time, value, in
// tangent, out tangent); Manifest is a u32 bundle count and per bundle a str
// name, a u32 dependency count and the dependency names as str.
//
// A reader needs only the header and the index to open a bundle; each asset
// is one range of bytes that can be read on its own.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/bundle_assets.h"
#include "engine/curve.h"

namespace engine::bundle_format {

inline constexpr std::string_view kMagic = "M3AB";
inline constexpr uint16_t kVersion = 1;
inline constexpr size_t kHeaderSize = 16;
// Larger indexes are refused before anything is allocated for them.
inline constexpr uint32_t kMaxIndexLength = 64u << 20;

// What is wrong with bytes that are not a bundle, in one line.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Header {
  uint32_t index_length = 0;
  uint32_t asset_count = 0;
};

struct IndexEntry {
  AssetKind kind = AssetKind::Bytes;
  std::string name;
  uint64_t offset = 0;
  uint64_t length = 0;
};

struct Index {
  std::string bundle_name;
  std::vector<IndexEntry> entries;
};

// Both check everything against the length of the whole file; FormatError
// otherwise.
Header ParseHeader(std::string_view header, uint64_t file_length);
Index ParseIndex(std::string_view index, const Header& header, uint64_t file_length);

// One asset to write: its payload already encoded for its kind.
struct SourceAsset {
  AssetKind kind = AssetKind::Bytes;
  std::string name;
  std::string payload;
};

// The whole bundle file, payloads in the order given. Throws FormatError
// for what a reader would refuse (empty or over-long names, a repeated name
// and kind, an index over the limit).
std::string WriteBundle(const std::string& bundle_name, const std::vector<SourceAsset>& assets);

// Payload codecs; decoding throws FormatError unless the payload is exactly
// one well-formed record.
std::string EncodeCurve(const Curve& curve);
Curve DecodeCurve(std::string_view payload);
std::string EncodeManifest(const std::vector<ManifestEntry>& entries);
std::vector<ManifestEntry> DecodeManifest(std::string_view payload);

}  // namespace engine::bundle_format
