/*
 * Loads scrambled bundles from the asset pack, persistent storage or the streaming files, and
 * copies streaming files to persistent storage. The sources differ in where the unscrambling
 * happens: pack bytes are XORed as a whole before loading, while the other two hand the loader a
 * stream that unscrambles on each read. The copy leaves the bytes as they are, so its result can
 * be opened through LoadFromPersistentData.
 */
#include "assets/asset_bundle_helper.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "assets/asset_bundle_file_stream.h"
#include "assets/asset_bundle_memory_stream.h"
#include "assets/asset_delivery.h"
#include "assets/scrambling_key.h"
#include "assets/streaming_files.h"
#include "engine/engine.h"
#include "engine/io/atomic_file.h"
#include "engine/io/file_stream.h"
#include "engine/io/relative_path.h"
#include "engine/log.h"
#include "engine/web/web_read.h"

namespace assets {
namespace {

constexpr std::string_view kBundleFolder = "a/";

// The asset's bytes as the pack file holds them; fewer when the file ends
// before the asset does (the bundle loader then refuses them).
std::string ReadPackRange(const AssetLocation& location) {
  engine::FileStream file(location.path, engine::FileOpenMode::Open, engine::FileAccess::Read);
  const uint64_t length = file.Length();
  // Clamps the size to what the file holds: in a file of 100 bytes, an asset at offset 90 with
  // size 20 yields 10 bytes. An offset at or past the end yields 0, where a bare subtraction would
  // wrap around to a huge unsigned value.
  const uint64_t available = location.offset < length ? length - location.offset : 0;
  std::string bytes(static_cast<size_t>(std::min(location.size, available)), '\0');
  file.Seek(static_cast<int64_t>(std::min(location.offset, length)), engine::SeekOrigin::Begin);
  auto buffer = std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  size_t at = 0;
  // One Read may deliver less than was asked for, so the loop continues at the first unfilled byte
  // until the range is full or a read returns nothing.
  while (at < bytes.size()) {
    const size_t got = file.Read(buffer, at, bytes.size() - at);
    if (got == 0) break;
    at += got;
  }
  // Drops the zero bytes the string was created with wherever no data arrived, so they are not
  // taken for asset content.
  bytes.resize(at);
  file.Close();
  return bytes;
}

}  // namespace

std::shared_ptr<AssetBundleMap> AssetBundleHelper::LoadFromAssetPack(
    const std::vector<std::string>& bundleNames) {
  auto map = std::make_shared<AssetBundleMap>();
  const auto request = AssetDelivery().RetrieveAssetPack(std::string(kAssetPackName));
  engine::Log::Line(AssetPackStatusName(request->Status()));
  if (request->Error() != AssetPackError::NoError) return map;
  for (const auto& name : bundleNames) {
    const auto location = request->GetAssetLocation(name);
    if (!location) continue;
    std::string bytes = ReadPackRange(*location);
    // ReadPackRange uses a plain FileStream, so the bytes are still scrambled here. KEY is read
    // anew for each bundle, which makes a value set from Lua apply to the next load.
    XorBytes(bytes, AssetBundleFileStream::KEY);
    map->Add(name, engine::AssetBundle::LoadFromMemory(std::move(bytes)));
  }
  return map;
}

engine::Ref<engine::AssetBundle> AssetBundleHelper::LoadFromPersistentData(
    const std::filesystem::path& path) {
  auto stream = std::make_shared<AssetBundleFileStream>(path, engine::FileOpenMode::Open,
                                                        engine::FileAccess::Read);
  return engine::AssetBundle::LoadFromStream(std::move(stream));
}

engine::Ref<engine::AssetBundle> AssetBundleHelper::LoadFromStreamingAssets(
    const std::string& path) {
  StreamingFilesReader& reader = StreamingReader();
  if (!reader.Exists(path)) {
    engine::Log::Error("File not found" + path);
    return nullptr;
  }
  std::string bytes = reader.ReadAllBytes(path);
  if (bytes.empty()) return nullptr;
  // The bytes go in scrambled because the memory stream XORs them as it reads; XORing them here as
  // well would cancel that out.
  return engine::AssetBundle::LoadFromStream(
      std::make_shared<AssetBundleMemoryStream>(std::move(bytes)));
}

void AssetBundleHelper::CopyStreamingAssetToPersistentPath(const std::string& fileName) {
  engine::Engine& engine = engine::Engine::Current();
  // "a/" + "/x" would stay inside the roots, but an absolute name means a
  // file elsewhere: it names no streaming file.
  if (std::filesystem::path(fileName).is_absolute()) return;
  const std::string relative = std::string(kBundleFolder) + fileName;
  // Both ends are resolved from the same relative path, and either one failing ends the copy
  // before anything is read.
  const auto source = engine::ResolveInside(engine.StreamingRoot(), relative);
  const auto destination = engine::ResolveInside(engine.PersistentDataFolder(), relative);
  if (!source || !destination) return;

  // The path is made absolute because a file URL has no working directory to be relative to. The
  // calling thread then polls for the end of the read in steps of 1 ms.
  const auto read =
      engine::WebRead::Start(engine::WebRead::FileUrl(std::filesystem::absolute(*source)));
  while (!read->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(kCopyPauseMs));
  const std::string bytes = read->TakeBytes();
  // Returning here keeps an existing destination from being replaced by an empty file.
  if (bytes.empty()) return;
  engine::WriteFileAtomically(*destination, bytes);
}

std::vector<std::string> AssetBundleHelper::GetAllAssetBundleNames() {
  return {};
}

std::vector<std::string> AssetBundleHelper::GetAssetNamesFromAssetBundle(const std::string&) {
  return {};
}

std::vector<std::string> AssetBundleHelper::GetAssetPathsFromAssetBundleAndAssetName(
    const std::string&, const std::string&) {
  return {};
}

engine::Ref<engine::BundleAsset> AssetBundleHelper::LoadAssetAtPath(const std::string&,
                                                                    engine::AssetKind) {
  return nullptr;
}

}  // namespace assets
