#include "tools/bundle_tool.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "assets/bundle_scrambling.h"
#include "assets/scrambling_key.h"
#include "engine/assets/png_header.h"
#include "engine/bounded_json.h"
#include "engine/io/atomic_file.h"
#include "engine/io/whole_file.h"
#include "engine/scene_data/scene_file.h"
#include "tools/source_files.h"

namespace tools {
namespace fs = std::filesystem;
using engine::AssetKind;
using engine::bundle_format::SourceAsset;
using Json = nlohmann::json;

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string_view SceneDataEnding(const fs::path& file) {
  return engine::SceneFileEnding(file.filename().string());
}

AssetKind KindOf(const fs::path& file) {
  if (!SceneDataEnding(file).empty()) return AssetKind::SceneData;
  const std::string ext = Lower(file.extension().string());
  for (const char* text : {".txt", ".json", ".lua", ".xml", ".csv", ".md", ".yaml", ".yml"})
    if (ext == text) return AssetKind::Text;
  if (ext == ".png") return AssetKind::Texture;
  if (ext == ".curve") return AssetKind::Curve;
  if (ext == ".manifest") return AssetKind::Manifest;
  return AssetKind::Bytes;
}

float Number(const Json& object, const char* key, bool required) {
  const auto it = object.find(key);
  if (it == object.end()) {
    if (required) throw std::runtime_error(std::string("a key has no \"") + key + "\"");
    return 0;
  }
  if (!it->is_number()) throw std::runtime_error(std::string("\"") + key + "\" must be a number");
  return it->get<float>();
}

std::string EncodeCurveSource(const std::string& text) {
  const Json root = engine::ParseBoundedJson<Json>(text);
  if (!root.is_array()) throw std::runtime_error("a curve is a JSON array of keys");
  engine::Curve curve;
  for (const auto& key : root) {
    if (!key.is_object()) throw std::runtime_error("every key of a curve is a JSON object");
    curve.keys.push_back({Number(key, "time", true), Number(key, "value", true),
                          Number(key, "inTangent", false), Number(key, "outTangent", false)});
  }
  return engine::bundle_format::EncodeCurve(curve);
}

std::string EncodeManifestSource(const std::string& text) {
  const Json root = engine::ParseBoundedJson<Json>(text);
  if (!root.is_array()) throw std::runtime_error("a manifest is a JSON array of bundles");
  std::vector<engine::ManifestEntry> entries;
  for (const auto& item : root) {
    if (!item.is_object() || !item.contains("bundle") || !item["bundle"].is_string())
      throw std::runtime_error("every bundle of a manifest is an object with a \"bundle\" name");
    engine::ManifestEntry e{item["bundle"].get<std::string>(), {}};
    if (item.contains("dependencies")) {
      const auto& deps = item["dependencies"];
      if (!deps.is_array()) throw std::runtime_error("\"dependencies\" must be an array of names");
      for (const auto& d : deps) {
        if (!d.is_string()) throw std::runtime_error("\"dependencies\" must be an array of names");
        e.dependencies.push_back(d.get<std::string>());
      }
    }
    entries.push_back(std::move(e));
  }
  // The same check the engine makes when it loads the manifest.
  engine::BundleManifest("check", entries);
  return engine::bundle_format::EncodeManifest(entries);
}

std::string Encode(AssetKind kind, std::string bytes) {
  switch (kind) {
    case AssetKind::Texture:
      if (!engine::ReadPngSize(bytes)) throw std::runtime_error("not a PNG image");
      return bytes;
    case AssetKind::Curve:
      return EncodeCurveSource(bytes);
    case AssetKind::Manifest:
      return EncodeManifestSource(bytes);
    case AssetKind::SceneData:
      try {
        engine::ParseSceneFile(bytes, "");
      } catch (const engine::SceneDataError& e) {
        throw std::runtime_error(e.Key().empty() ? e.what() : e.Key() + ": " + e.what());
      }
      return bytes;
    default:
      return bytes;
  }
}

}  // namespace

std::vector<SourceAsset> CollectBundleAssets(const fs::path& source_folder) {
  const std::vector<fs::path> files = VisibleFilesUnder(source_folder);

  std::vector<SourceAsset> assets;
  std::map<std::pair<std::string, AssetKind>, std::string> taken;  // name and kind -> file
  for (const auto& relative : files) {
    const std::string file = relative.generic_string();
    SourceAsset asset;
    asset.kind = KindOf(relative);
    asset.name = (relative.parent_path() / relative.stem()).generic_string();
    if (const auto ending = SceneDataEnding(relative); !ending.empty())
      asset.name = file.substr(0, file.size() - ending.size());
    auto [it, fresh] = taken.emplace(std::pair(asset.name, asset.kind), file);
    if (!fresh)
      throw std::runtime_error(file + " and " + it->second + " are both the " +
                               std::string(engine::AssetKindName(asset.kind)) + " asset \"" +
                               asset.name + "\"");
    try {
      asset.payload = Encode(asset.kind, engine::ReadExistingFile(source_folder / relative));
    } catch (const std::exception& e) {
      throw std::runtime_error(file + ": " + e.what());
    }
    assets.push_back(std::move(asset));
  }
  return assets;
}

std::string BuildBundle(const fs::path& source_folder, const std::string& bundle_name) {
  return engine::bundle_format::WriteBundle(bundle_name, CollectBundleAssets(source_folder));
}

size_t WriteScrambledBundle(const fs::path& source_folder, const fs::path& output,
                            const std::string& bundle_name, uint8_t key) {
  const auto assets = CollectBundleAssets(source_folder);
  std::string bytes = engine::bundle_format::WriteBundle(bundle_name, assets);
  assets::XorBytes(bytes, key);
  engine::WriteFileAtomically(output, bytes);
  return assets.size();
}

}  // namespace tools
