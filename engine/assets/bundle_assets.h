#pragma once
// The assets an asset bundle holds, one class per kind. Each is an engine
// object named after its name in the bundle. Unloading a bundle together with
// its assets destroys them: they then report themselves destroyed and hold
// no data.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/curve.h"
#include "engine/object.h"

namespace engine {

// Stored as one byte in the bundle index; values never change meaning.
enum class AssetKind : uint8_t {
  Text = 1,      // a text asset: the file's bytes, read as text
  Bytes = 2,     // raw bytes
  Texture = 3,   // a PNG image, kept encoded, with its size
  Curve = 4,     // an animation curve's keyframes
  Manifest = 5,  // bundle names and their dependencies
};

// "Text", "Bytes", ...; empty for a value that names no kind.
std::string_view AssetKindName(AssetKind kind);
bool IsAssetKind(uint8_t value);

class BundleAsset : public Object {
 public:
  AssetKind Kind() const { return kind_; }

 protected:
  BundleAsset(std::string name, AssetKind kind);
  virtual void DropData() = 0;

 private:
  friend class AssetBundle;
  void Destroy();  // the bundle's unload with its assets
  AssetKind kind_;
};

class BundleText : public BundleAsset {
 public:
  BundleText(std::string name, std::string text);
  const std::string& Text() const { return text_; }

 private:
  void DropData() override;
  std::string text_;
};

class BundleBytes : public BundleAsset {
 public:
  BundleBytes(std::string name, std::string bytes);
  const std::string& Bytes() const { return bytes_; }

 private:
  void DropData() override;
  std::string bytes_;
};

// The image stays PNG-encoded; its size comes from the PNG header.
class BundleTexture : public BundleAsset {
 public:
  BundleTexture(std::string name, std::string png, int width, int height);
  const std::string& Png() const { return png_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void DropData() override;
  std::string png_;
  int width_;
  int height_;
};

class BundleCurve : public BundleAsset {
 public:
  BundleCurve(std::string name, Curve curve);
  const Curve& Value() const { return curve_; }

 private:
  void DropData() override;
  Curve curve_;
};

struct ManifestEntry {
  std::string bundle;
  std::vector<std::string> dependencies;  // direct ones, in stored order
  friend bool operator==(const ManifestEntry&, const ManifestEntry&) = default;
};

class BundleManifest : public BundleAsset {
 public:
  // Throws std::invalid_argument when a bundle is listed twice.
  BundleManifest(std::string name, std::vector<ManifestEntry> entries);

  // Every bundle listed, in stored order.
  std::vector<std::string> BundleNames() const;
  // The bundle's own dependencies; empty for a bundle not listed.
  std::vector<std::string> DirectDependencies(const std::string& bundle) const;
  // Its dependencies and theirs, each once, depth first in stored order;
  // never the bundle itself, also when dependencies form a cycle.
  std::vector<std::string> AllDependencies(const std::string& bundle) const;
  const std::vector<ManifestEntry>& Entries() const { return entries_; }

 private:
  void DropData() override;
  std::vector<ManifestEntry> entries_;
  std::map<std::string, size_t, std::less<>> by_name_;
};

}  // namespace engine
