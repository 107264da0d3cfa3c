/*
 * Converts bundles, curves and manifests to and from their binary form. Decoding runs through
 * Reader, which checks each read against the bytes left, and encoding through Writer, which
 * appends to a string. A bundle is parsed in two calls: ParseHeader gives the index length and
 * asset count, and ParseIndex uses them to check every entry against the file's length.
 * WriteBundle lays out the header, the index and the payloads in that order. The writing and
 * reading functions must agree field by field, and broken input ends in a FormatError.
 */
#include "engine/assets/bundle_format.h"

#include <bit>
#include <cstring>
#include <limits>
#include <set>
#include <utility>

namespace engine::bundle_format {
namespace {

// Numbers are copied in the machine's own byte order, so a big-endian build would read and write
// other values.
static_assert(std::endian::native == std::endian::little, "the format codecs assume little-endian");

// Reads fields in order from a byte range; any read past its end is a FormatError.
class Reader {
 public:
  Reader(std::string_view bytes, const char* what) : bytes_(bytes), what_(what) {}

  template <class T>
  T Number() {
    T v;
    // Copied because a field can start at any byte, and a direct load through a T pointer would
    // need alignment.
    std::memcpy(&v, Take(sizeof(T)).data(), sizeof(T));
    return v;
  }
  std::string String() {
    // A string is a two-byte length followed by its bytes, with no terminator.
    const uint16_t n = Number<uint16_t>();
    return std::string(Take(n));
  }
  size_t Left() const { return bytes_.size() - at_; }
  void ExpectEnd() const {
    if (Left() != 0)
      throw FormatError(std::string(what_) + " has " + std::to_string(Left()) +
                        " bytes after its last record");
  }

 private:
  std::string_view Take(size_t n) {
    // Comparing with what is left, not adding n to at_, means that a huge n cannot wrap around and
    // pass.
    if (n > Left()) throw FormatError(std::string(what_) + " ends in the middle of a record");
    auto part = bytes_.substr(at_, n);
    at_ += n;
    return part;
  }
  std::string_view bytes_;
  size_t at_ = 0;
  const char* what_;
};

class Writer {
 public:
  template <class T>
  void Number(T v) {
    char raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    out_.append(raw, sizeof(T));
  }
  void String(const std::string& s, const char* what) {
    // A longer string would have its length cut down by the cast below and spoil every field after
    // it.
    if (s.size() > std::numeric_limits<uint16_t>::max())
      throw FormatError(std::string(what) + " \"" + s.substr(0, 40) +
                        "...\" is longer than 65535 bytes");
    Number(static_cast<uint16_t>(s.size()));
    out_ += s;
  }
  void Bytes(std::string_view b) { out_.append(b); }
  std::string& Out() { return out_; }

 private:
  std::string out_;
};

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

}  // namespace

Header ParseHeader(std::string_view header, uint64_t file_length) {
  if (header.size() < kHeaderSize || file_length < kHeaderSize)
    throw FormatError("too short for an asset bundle (" + std::to_string(file_length) + " bytes)");
  if (header.substr(0, 4) != kMagic) throw FormatError("not an asset bundle (no M3AB magic)");
  // The fields are read in the order WriteBundle puts them: version, reserved, index length, asset
  // count.
  Reader r(header.substr(4, kHeaderSize - 4), "the bundle header");
  const auto version = r.Number<uint16_t>();
  const auto reserved = r.Number<uint16_t>();
  Header h;
  h.index_length = r.Number<uint32_t>();
  h.asset_count = r.Number<uint32_t>();
  if (version != kVersion)
    throw FormatError("asset bundle format version " + std::to_string(version) +
                      " is not supported (only " + std::to_string(kVersion) + ")");
  if (reserved != 0) throw FormatError("the bundle header's reserved field is not 0");
  if (h.index_length > kMaxIndexLength)
    throw FormatError("the bundle index of " + std::to_string(h.index_length) +
                      " bytes is over the limit");
  // The subtraction cannot wrap, because a file shorter than the header was refused above.
  if (h.index_length > file_length - kHeaderSize)
    throw FormatError("the bundle index runs past the end of the file");
  // Each entry takes at least 20 bytes (kind, a name of one byte, offset, length).
  if (h.asset_count > h.index_length / 20)
    throw FormatError("the bundle index is too short for " + std::to_string(h.asset_count) +
                      " assets");
  return h;
}

Index ParseIndex(std::string_view index, const Header& header, uint64_t file_length) {
  // Requires exactly the length the header promised, so extra bytes are refused as well.
  if (index.size() != header.index_length) throw FormatError("the bundle index is cut short");
  Reader r(index, "the bundle index");
  Index out;
  out.bundle_name = r.String();
  if (out.bundle_name.empty()) throw FormatError("the bundle has no name");
  const uint64_t data_start = kHeaderSize + header.index_length;
  // Holds views into the names in out.entries, so it may only be filled once those strings have
  // their final place.
  std::set<std::pair<std::string_view, AssetKind>> seen;
  out.entries.reserve(header.asset_count);
  for (uint32_t i = 0; i < header.asset_count; ++i) {
    IndexEntry e;
    const auto kind = r.Number<uint8_t>();
    if (!IsAssetKind(kind))
      throw FormatError("asset " + std::to_string(i) + " has the unknown kind " +
                        std::to_string(kind));
    e.kind = static_cast<AssetKind>(kind);
    e.name = r.String();
    e.offset = r.Number<uint64_t>();
    e.length = r.Number<uint64_t>();
    if (e.name.empty()) throw FormatError("asset " + std::to_string(i) + " has no name");
    // The offset is tested before it is subtracted. In a file of 100 bytes, offset 90 with length
    // 20 fails because only 10 bytes remain. An empty asset may start exactly at the end.
    if (e.offset < data_start || e.offset > file_length || e.length > file_length - e.offset)
      throw FormatError("the bytes of asset " + Quoted(e.name) + " lie outside the payloads");
    out.entries.push_back(std::move(e));
  }
  r.ExpectEnd();
  // Names are checked once the vector no longer moves its strings.
  for (const auto& e : out.entries)
    if (!seen.emplace(e.name, e.kind).second)
      throw FormatError("the bundle holds two " + std::string(AssetKindName(e.kind)) +
                        " assets named " + Quoted(e.name));
  return out;
}

// Goes over the assets twice: the payload offsets stored in the index depend on its full length,
// so the first pass checks and measures and the second writes.
std::string WriteBundle(const std::string& bundle_name, const std::vector<SourceAsset>& assets) {
  if (bundle_name.empty()) throw FormatError("a bundle needs a name");
  if (assets.size() > std::numeric_limits<uint32_t>::max())
    throw FormatError("too many assets for one bundle");
  std::set<std::pair<std::string_view, AssetKind>> seen;
  Writer index;
  index.String(bundle_name, "the bundle name");
  size_t index_length = index.Out().size();
  for (const auto& a : assets) {
    if (a.name.empty()) throw FormatError("an asset needs a name");
    if (!IsAssetKind(static_cast<uint8_t>(a.kind)))
      throw FormatError("the asset " + Quoted(a.name) + " has no known kind");
    if (!seen.emplace(a.name, a.kind).second)
      throw FormatError("two " + std::string(AssetKindName(a.kind)) + " assets are named " +
                        Quoted(a.name));
    // Kind, name length, name, then offset and length of 8 bytes each: "icon" takes 1 + 2 + 4 + 16
    // = 23. This must match what the second pass writes.
    index_length += 1 + 2 + a.name.size() + 16;
  }
  if (index_length > kMaxIndexLength) throw FormatError("the bundle index is over the limit");

  // For a bundle "ui" with the one asset "icon", the index is 4 + 23 = 27 bytes and the first
  // payload starts at 16 + 27 = 43.
  uint64_t offset = kHeaderSize + index_length;
  for (const auto& a : assets) {
    index.Number(static_cast<uint8_t>(a.kind));
    index.String(a.name, "the asset name");
    index.Number(offset);
    index.Number(static_cast<uint64_t>(a.payload.size()));
    // Payloads follow each other without gaps, in the order the last loop appends them.
    offset += a.payload.size();
  }

  Writer out;
  out.Out().reserve(static_cast<size_t>(offset));
  out.Bytes(kMagic);
  out.Number(kVersion);
  // Number writes as many bytes as its argument's type has, so a plain 0 would take up four bytes
  // and shift the fields after it.
  out.Number(uint16_t{0});
  out.Number(static_cast<uint32_t>(index_length));
  out.Number(static_cast<uint32_t>(assets.size()));
  out.Bytes(index.Out());
  for (const auto& a : assets) out.Bytes(a.payload);
  // Out() returns a reference, so without the move the whole bundle would be copied.
  return std::move(out.Out());
}

std::string EncodeCurve(const Curve& curve) {
  if (curve.keys.size() > std::numeric_limits<uint32_t>::max())
    throw FormatError("too many keys for one curve");
  Writer w;
  w.Number(static_cast<uint32_t>(curve.keys.size()));
  for (const auto& k : curve.keys) {
    w.Number(k.time);
    w.Number(k.value);
    w.Number(k.inTangent);
    w.Number(k.outTangent);
  }
  return std::move(w.Out());
}

Curve DecodeCurve(std::string_view payload) {
  Reader r(payload, "the curve");
  const auto count = r.Number<uint32_t>();
  // Each key is four floats, 16 bytes. Checking first keeps a false count from causing a huge
  // allocation: 32 bytes after the count allow at most 2 keys.
  if (count > r.Left() / 16) throw FormatError("the curve is too short for its keys");
  Curve curve;
  curve.keys.resize(count);
  for (auto& k : curve.keys) {
    k.time = r.Number<float>();
    k.value = r.Number<float>();
    k.inTangent = r.Number<float>();
    k.outTangent = r.Number<float>();
  }
  r.ExpectEnd();
  return curve;
}

std::string EncodeManifest(const std::vector<ManifestEntry>& entries) {
  Writer w;
  w.Number(static_cast<uint32_t>(entries.size()));
  for (const auto& e : entries) {
    w.String(e.bundle, "the bundle name");
    w.Number(static_cast<uint32_t>(e.dependencies.size()));
    for (const auto& d : e.dependencies) w.String(d, "the dependency name");
  }
  return std::move(w.Out());
}

// Repeated bundle names pass here; the BundleManifest constructor refuses them.
std::vector<ManifestEntry> DecodeManifest(std::string_view payload) {
  Reader r(payload, "the manifest");
  const auto count = r.Number<uint32_t>();
  // Each bundle takes at least 6 bytes (name length, dependency count).
  if (count > r.Left() / 6) throw FormatError("the manifest is too short for its bundles");
  std::vector<ManifestEntry> entries(count);
  for (auto& e : entries) {
    e.bundle = r.String();
    const auto deps = r.Number<uint32_t>();
    // Even an empty name takes the two bytes of its length, which bounds the count before the
    // resize.
    if (deps > r.Left() / 2) throw FormatError("the manifest is too short for its dependencies");
    e.dependencies.resize(deps);
    for (auto& d : e.dependencies) d = r.String();
  }
  // Leftover bytes mean that the counts and the data disagree, so the manifest is refused.
  r.ExpectEnd();
  return entries;
}

}  // namespace engine::bundle_format
