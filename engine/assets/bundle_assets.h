#pragma once
// The assets an asset bundle holds, one class per kind. Each is an engine
// object named after its name in the bundle. Unloading a bundle together with
// its assets, or destroying one, releases them: they then report themselves
// destroyed and hold no data.

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/curve.h"
#include "engine/object.h"

namespace engine {

// Every asset kind, X(name, stored value): the one list that the enumeration,
// the kinds' names (AssetKindName) and Lua's CS.Engine.AssetKind are made
// from. The value is stored as one byte in the bundle index and never changes
// meaning.
//   Text      a text asset: the file's bytes, read as text
//   Bytes     raw bytes
//   Texture   a PNG image, kept encoded, with its size
//   Curve     an animation curve's keyframes
//   Manifest  bundle names and their dependencies
//   SceneData a prefab or scene file (engine/scene_data/README.md), as text
#define M3_ASSET_KINDS(X) \
  X(Text, 1)              \
  X(Bytes, 2)             \
  X(Texture, 3)           \
  X(Curve, 4)             \
  X(Manifest, 5)          \
  X(SceneData, 6)

enum class AssetKind : uint8_t {
#define M3_ASSET_KIND_ENUMERATOR(name, value) name = value,
  M3_ASSET_KINDS(M3_ASSET_KIND_ENUMERATOR)
#undef M3_ASSET_KIND_ENUMERATOR
};

// "Text", "Bytes", ...; empty for a value that names no kind.
std::string_view AssetKindName(AssetKind kind);
bool IsAssetKind(uint8_t value);

class BundleAsset : public Object {
 public:
  AssetKind Kind() const { return kind_; }

 protected:
  BundleAsset(std::string name, AssetKind kind);
  void ReleaseContents() override = 0;

 private:
  friend class AssetBundle;  // its unload with the assets releases them
  AssetKind kind_;
};

class BundleText : public BundleAsset {
 public:
  BundleText(std::string name, std::string text);
  const std::string& Text() const { return text_; }

 private:
  void ReleaseContents() override;
  std::string text_;
};

class BundleBytes : public BundleAsset {
 public:
  BundleBytes(std::string name, std::string bytes);
  const std::string& Bytes() const { return bytes_; }

 private:
  void ReleaseContents() override;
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
  void ReleaseContents() override;
  std::string png_;
  int width_;
  int height_;
};

class BundleCurve : public BundleAsset {
 public:
  BundleCurve(std::string name, Curve curve);
  const Curve& Value() const { return curve_; }

 private:
  void ReleaseContents() override;
  Curve curve_;
};

class AssetBundle;

// A prefab or scene file from a bundle. Names in it (sprites, textures) are
// looked up in the bundle it came from first.
class BundleSceneData : public BundleAsset {
 public:
  BundleSceneData(std::string name, std::string text, std::weak_ptr<AssetBundle> bundle);
  const std::string& Text() const { return text_; }
  Ref<AssetBundle> Bundle() const { return bundle_.lock(); }
  // The scene-file reader keeps the parsed file here, so a prefab
  // instantiated again is not parsed again.
  std::any& Parsed() const { return parsed_; }

 private:
  void ReleaseContents() override;
  std::string text_;
  std::weak_ptr<AssetBundle> bundle_;
  mutable std::any parsed_;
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
  void ReleaseContents() override;
  std::vector<ManifestEntry> entries_;
  std::map<std::string, size_t, std::less<>> by_name_;
};

}  // namespace engine
