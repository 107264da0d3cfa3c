/*
 * Opens asset bundles from a stream and turns their entries into asset objects on demand.
 * LoadFromStream reads and checks the header and index, then puts the new bundle in a process-wide
 * list that every unload takes it out of again. The load methods scan the index and go through
 * LoadEntry, which keeps one cache slot per entry and calls Decode to read that entry's bytes from
 * the stream. Unloading and destruction both end in LetGo, which drops the stream, the index and
 * the cache, so the query and load methods first check that the bundle is still loaded.
 */
#include "engine/assets/asset_bundle.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/png_header.h"
#include "engine/engine.h"
#include "engine/io/memory_stream.h"
#include "engine/log.h"

namespace engine {
namespace {

// Loaded bundles, in loading order. They hold themselves here until unloaded.
std::vector<Ref<AssetBundle>>& Loaded() {
  static auto* loaded = new std::vector<Ref<AssetBundle>>();  // outlives every engine
  return *loaded;
}

// Exactly `length` bytes at `offset`, or a FormatError naming what is missing.
std::string ReadRange(SeekableStream& stream, uint64_t offset, uint64_t length, const char* what) {
  // The whole length is allocated before anything is read, so callers pass lengths already checked
  // against the stream's length by ParseHeader or ParseIndex.
  std::string bytes(static_cast<size_t>(length), '\0');
  stream.Seek(static_cast<int64_t>(offset), SeekOrigin::Begin);
  auto buffer = std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  size_t at = 0;
  // One Read may give fewer bytes than asked for: 100 bytes can arrive as 60 and then 40. A length
  // of 0 skips the loop and gives an empty string.
  while (at < bytes.size()) {
    const size_t got = stream.Read(buffer, at, bytes.size() - at);
    if (got == 0)
      throw bundle_format::FormatError(std::string(what) + " is cut short: the stream ends after " +
                                       std::to_string(offset + at) + " bytes");
    at += got;
  }
  return bytes;
}

}  // namespace

// The cache is sized from index_, not from the parameter, which has been moved from by then. This
// relies on index_ being declared before loaded_.
AssetBundle::AssetBundle(std::shared_ptr<SeekableStream> stream, bundle_format::Index index)
    : stream_(std::move(stream)), index_(std::move(index)), loaded_(index_.entries.size()) {
  SetName(index_.bundle_name);
}

Ref<AssetBundle> AssetBundle::LoadFromStream(std::shared_ptr<SeekableStream> stream) {
  if (!stream) {
    Log::Error("Cannot load an asset bundle: there is no stream");
    return nullptr;
  }
  bundle_format::Index index;
  try {
    const uint64_t length = stream->Length();
    // Capped at the stream's length so that a 10-byte stream reaches ParseHeader, which reports it
    // as too short for a bundle.
    const auto header_bytes = ReadRange(*stream, 0, std::min<uint64_t>(length, 16), "the header");
    const auto header = bundle_format::ParseHeader(header_bytes, length);
    const auto index_bytes =
        ReadRange(*stream, bundle_format::kHeaderSize, header.index_length, "the index");
    index = bundle_format::ParseIndex(index_bytes, header, length);
  } catch (const std::exception& e) {
    Log::Error(std::string("Cannot load an asset bundle: ") + e.what());
    return nullptr;
  }
  // The name is stored in the index, so a clash can only be found after the index has been parsed.
  for (const auto& other : Loaded())
    if (other->Name() == index.bundle_name) {
      Log::Error("Cannot load the asset bundle \"" + index.bundle_name +
                 "\": a bundle of that name is already loaded");
      return nullptr;
    }
  // A bundle stays loaded until it is unloaded or an engine quits.
  static const bool unloaded_at_quit =
      (Engine::AddQuitStep([](Engine&) { AssetBundle::UnloadAll(true); }), true);
  (void)unloaded_at_quit;
  // The bundle must be owned by a shared_ptr, since Decode and LetGo call shared_from_this.
  auto bundle = std::make_shared<AssetBundle>(std::move(stream), std::move(index));
  Loaded().push_back(bundle);
  return bundle;
}

Ref<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes) {
  return LoadFromStream(std::make_shared<MemoryStream>(std::move(bytes)));
}

std::vector<Ref<AssetBundle>> AssetBundle::AllLoaded() {
  return Loaded();
}

void AssetBundle::UnloadAll(bool unload_loaded_assets) {
  // AllLoaded gives a copy of the list. Looping over Loaded() itself would break, because each
  // Unload erases from it.
  for (auto& bundle : AllLoaded()) bundle->Unload(unload_loaded_assets);
}

void AssetBundle::RequireLoaded() const {
  // LetGo empties the index, so without this check an unloaded bundle would look like one that
  // holds no assets.
  if (!IsLoaded()) throw std::logic_error("the asset bundle \"" + Name() + "\" is unloaded");
}

bool AssetBundle::Contains(const std::string& asset_name) const {
  RequireLoaded();
  return std::any_of(index_.entries.begin(), index_.entries.end(),
                     [&](const auto& e) { return e.name == asset_name; });
}

std::vector<std::string> AssetBundle::AssetNames() const {
  RequireLoaded();
  std::vector<std::string> names;
  names.reserve(index_.entries.size());
  for (const auto& e : index_.entries) names.push_back(e.name);
  return names;
}

Ref<BundleAsset> AssetBundle::LoadAsset(const std::string& asset_name) {
  RequireLoaded();
  // The first entry of that name decides: if it fails to load, the result is null even when an
  // asset of another kind has the same name.
  for (size_t i = 0; i < index_.entries.size(); ++i)
    if (index_.entries[i].name == asset_name) return LoadEntry(i);
  return nullptr;
}

Ref<BundleAsset> AssetBundle::LoadAsset(const std::string& asset_name, AssetKind kind) {
  RequireLoaded();
  // ParseIndex refuses two entries with the same name and kind, so at most one entry matches.
  for (size_t i = 0; i < index_.entries.size(); ++i)
    if (index_.entries[i].kind == kind && index_.entries[i].name == asset_name) return LoadEntry(i);
  return nullptr;
}

std::vector<Ref<BundleAsset>> AssetBundle::LoadAllAssets() {
  RequireLoaded();
  std::vector<Ref<BundleAsset>> out;
  // An entry that fails is logged by LoadEntry and left out, so the result can be shorter than the
  // index.
  for (size_t i = 0; i < index_.entries.size(); ++i)
    if (auto asset = LoadEntry(i)) out.push_back(std::move(asset));
  return out;
}

std::vector<Ref<BundleAsset>> AssetBundle::LoadAllAssets(AssetKind kind) {
  RequireLoaded();
  std::vector<Ref<BundleAsset>> out;
  for (size_t i = 0; i < index_.entries.size(); ++i)
    if (index_.entries[i].kind == kind)
      if (auto asset = LoadEntry(i)) out.push_back(std::move(asset));
  return out;
}

Ref<BundleAsset> AssetBundle::LoadEntry(size_t i) {
  // A destroyed asset holds nothing: loading it again reads it afresh.
  if (loaded_[i] && !loaded_[i]->IsDestroyed()) return loaded_[i];
  const auto& entry = index_.entries[i];
  try {
    // When Decode throws, the slot is not assigned, so a later call tries the entry again.
    loaded_[i] = Decode(entry);
  } catch (const std::exception& e) {
    Log::Error("Cannot load the " + std::string(AssetKindName(entry.kind)) + " asset \"" +
               entry.name + "\" of the asset bundle \"" + Name() + "\": " + e.what());
    return nullptr;
  }
  return loaded_[i];
}

Ref<BundleAsset> AssetBundle::Decode(const bundle_format::IndexEntry& entry) {
  std::string bytes = ReadRange(*stream_, entry.offset, entry.length, "the asset");
  switch (entry.kind) {
    case AssetKind::Text:
      return std::make_shared<BundleText>(entry.name, std::move(bytes));
    case AssetKind::Bytes:
      return std::make_shared<BundleBytes>(entry.name, std::move(bytes));
    case AssetKind::Texture: {
      // The size is taken before the bytes are moved into the asset.
      const auto size = ReadPngSize(bytes);
      if (!size) throw bundle_format::FormatError("the texture is not a PNG image");
      return std::make_shared<BundleTexture>(entry.name, std::move(bytes), size->width,
                                             size->height);
    }
    case AssetKind::Curve:
      return std::make_shared<BundleCurve>(entry.name, bundle_format::DecodeCurve(bytes));
    case AssetKind::Manifest:
      return std::make_shared<BundleManifest>(entry.name, bundle_format::DecodeManifest(bytes));
    // The asset takes the bundle as a weak_ptr. A strong one would form a cycle with the bundle's
    // cache, which holds the asset.
    case AssetKind::SceneData:
      return std::make_shared<BundleSceneData>(
          entry.name, std::move(bytes), std::static_pointer_cast<AssetBundle>(shared_from_this()));
  }
  throw bundle_format::FormatError("unknown asset kind");
}

void AssetBundle::Unload(bool unload_loaded_assets) {
  if (!IsLoaded()) return;
  // Marked first, so that IsLoaded is already false while LetGo runs and a repeated Unload returns
  // early.
  MarkDestroyed();
  LetGo(unload_loaded_assets);
}

void AssetBundle::ReleaseContents() {
  LetGo(false);
}

void AssetBundle::LetGo(bool unload_loaded_assets) {
  auto& loaded = Loaded();
  // Kept alive to the end: the registry may hold the last reference.
  auto self = std::static_pointer_cast<AssetBundle>(shared_from_this());
  // Erasing by remove keeps the other bundles in loading order.
  loaded.erase(std::remove(loaded.begin(), loaded.end(), self), loaded.end());
  stream_.reset();
  index_ = {};
  // Without the flag the assets live on for whoever still refers to them, since each holds its own
  // bytes or decoded data and needs no stream.
  if (unload_loaded_assets)
    for (auto& asset : loaded_)
      if (asset) asset->DestroyAsAsset();
  loaded_.clear();
}

}  // namespace engine
