/*
 * Registers the asset bundle types with the scripting layer, so that Lua can open scrambled
 * streams, load bundles, read their assets and call the AssetBundleHelper loaders.
 * RegisterLuaTypes runs the groups in order: file enums, streams, bundle assets, bundles with
 * their map, then the helper class. Most bindings are thin lambdas that convert between Lua's
 * signed integers and immutable strings and the sizes and writable buffers of the C++ side.
 * Offsets and counts from Lua pass through NotNegative before they reach a stream.
 */
#include "assets/assets_lua.h"

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "assets/asset_bundle_file_stream.h"
#include "assets/asset_bundle_helper.h"
#include "assets/asset_bundle_map.h"
#include "assets/asset_bundle_memory_stream.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_assets.h"
#include "engine/engine.h"
#include "engine/io/file_stream.h"
#include "engine/scene_data/prefab.h"
#include "engine/scene_data/scene_assets.h"
#include "library/library_lua.h"
#include "scripting/scripting.h"

namespace assets {
namespace {

using engine::Ref;

// Any Lua value, ignored: the asset type that LoadAssetAtPath is given.
struct IgnoredValue {};

}  // namespace
}  // namespace assets

// The specialization has to stand in the scripting namespace and come before its first use in
// RegisterHelper, which is why the assets namespace is closed and opened again around it.
template <>
struct scripting::Convert<assets::IgnoredValue> {
  // Accepting every stack value lets a call match whatever Lua passes in this position, nil
  // included.
  static bool Fits(lua_State*, int) { return true; }
  static assets::IgnoredValue Get(lua_State*, int) { return {}; }
  static void Push(lua_State* L, assets::IgnoredValue) { lua_pushnil(L); }
  static std::string Name() { return "any"; }
};

namespace assets {
namespace {

size_t NotNegative(int64_t value, const char* what) {
  // Without this check the cast would turn -1 into the largest size_t, and the stream would see an
  // enormous offset or count.
  if (value < 0) throw std::out_of_range(std::string(what) + " must not be negative");
  return static_cast<size_t>(value);
}

// Lua strings cannot change in place: the stream works on a copy, which is
// handed back.
std::tuple<int64_t, std::string> ReadIntoCopy(engine::SeekableStream& stream, std::string buffer,
                                              int64_t offset, int64_t count) {
  // The string's length is the room the stream has, so Lua must pass a buffer already long enough.
  // With "abcd", offset 1, count 2 and the bytes "XY" arriving, the result is 2 and "aXYd".
  auto span = std::span(reinterpret_cast<uint8_t*>(buffer.data()), buffer.size());
  const size_t n = stream.Read(span, NotNegative(offset, "offset"), NotNegative(count, "count"));
  // Lua needs the count as well as the string: after a short read, the bytes past offset + n are
  // still the caller's old ones.
  return {static_cast<int64_t>(n), std::move(buffer)};
}

std::string WriteFromCopy(engine::FileStream& stream, std::string buffer, int64_t offset,
                          int64_t count) {
  auto span = std::span(reinterpret_cast<uint8_t*>(buffer.data()), buffer.size());
  stream.Write(span, NotNegative(offset, "offset"), NotNegative(count, "count"));
  // Write scrambles its buffer in place, so for an AssetBundleFileStream the returned string holds
  // the scrambled bytes in the written range. The string Lua passed in keeps its plain content.
  return buffer;
}

void RegisterStreamEnums() {
  // The streams take the platform library's modes, accesses and origins.
  library::RegisterFileEnums();
}

void RegisterStreams() {
  using engine::SeekableStream;
  scripting::RegisterHostType<SeekableStream>("Engine.SeekableStream", [](auto& t) {
    // Bound once on the base type. Read is virtual, so a call on a file or memory stream reaches
    // that class's own override and delivers unscrambled bytes.
    t.Method("Read", [](SeekableStream& s, std::string buffer, int64_t offset, int64_t count) {
      return ReadIntoCopy(s, std::move(buffer), offset, count);
    });
    t.Method("Seek", [](SeekableStream& s, int64_t offset, engine::SeekOrigin origin) {
      return static_cast<int64_t>(s.Seek(offset, origin));
    });
    t.Property("Position",
               [](const SeekableStream& s) { return static_cast<int64_t>(s.Position()); });
    t.Property("Length", [](const SeekableStream& s) { return static_cast<int64_t>(s.Length()); });
  });

  scripting::RegisterHostType<AssetBundleFileStream>("AssetBundleFileStream", [](auto& t) {
    t.template Base<SeekableStream>();
    t.template Constructor<std::filesystem::path, engine::FileOpenMode, engine::FileAccess>().Named(
        {"path", "mode", "access"});
    t.template Constructor<std::filesystem::path, engine::FileOpenMode>().Named({"path", "mode"});
    // Binds the static variable itself, so an assignment from Lua changes the key for file streams
    // that are already open and for later asset pack loads. Memory streams keep the key they were
    // built with.
    t.StaticField("KEY", &AssetBundleFileStream::KEY);
    // Write is bound here and not on SeekableStream, so Lua has no Write on a memory stream, which
    // is read-only.
    t.Method("Write", [](AssetBundleFileStream& s, std::string buffer, int64_t offset,
                         int64_t count) {
       return WriteFromCopy(s, std::move(buffer), offset, count);
     }).Named({"buffer", "offset", "count"});
    t.Method("Flush", [](AssetBundleFileStream& s) { s.Flush(); });
    t.Method("Close", [](AssetBundleFileStream& s) { s.Close(); });
    // Does the same as Close, so scripts may end a stream by either name.
    t.Method("Dispose", [](AssetBundleFileStream& s) { s.Close(); });
    t.Property("CanRead", [](const AssetBundleFileStream& s) { return s.CanRead(); });
    t.Property("CanWrite", [](const AssetBundleFileStream& s) { return s.CanWrite(); });
  });

  scripting::RegisterHostType<AssetBundleMemoryStream>("AssetBundleMemoryStream", [](auto& t) {
    t.template Base<SeekableStream>();
    // Takes the scrambled file content as a Lua string, which can hold any byte, zeros included.
    // The stream keeps its own copy of it.
    t.template Constructor<std::string>().Named({"bytes"});
  });
}

void RegisterBundleAssets() {
  using namespace engine;
  scripting::RegisterHostType<BundleAsset>("Engine.BundleAsset", [](auto& t) {
    t.template Base<engine::Object>();  // engine-object members such as IsNull
    // Read-only here; taken as an engine object, so a destroyed one answers too.
    t.Property("name", [](const engine::Object& a) { return a.Name(); });
    t.Property("kind", [](const BundleAsset& a) { return a.Kind(); });
  });
  scripting::RegisterHostType<BundleText>("Engine.BundleText", [](auto& t) {
    t.template Base<BundleAsset>();
    t.Property("text", [](const BundleText& a) { return a.Text(); });
    // The same string as text: Lua strings carry raw bytes, so both names can share one value.
    t.Property("bytes", [](const BundleText& a) { return a.Text(); });
  });
  scripting::RegisterHostType<BundleBytes>("Engine.BundleBytes", [](auto& t) {
    t.template Base<BundleAsset>();
    t.Property("bytes", [](const BundleBytes& a) { return a.Bytes(); });
  });
  scripting::RegisterHostType<BundleTexture>("Engine.BundleTexture", [](auto& t) {
    t.template Base<BundleAsset>();
    t.Property("width", &BundleTexture::Width);
    t.Property("height", &BundleTexture::Height);
    t.Property("png", [](const BundleTexture& a) { return a.Png(); });
  });
  // A prefab or scene file of the bundle; prefab is it ready for
  // Instantiate (parsed once; sprites are looked up in the bundle first).
  scripting::RegisterHostType<BundleSceneData>("Engine.BundleSceneData", [](auto& t) {
    t.template Base<BundleAsset>();
    t.Property("text", [](const BundleSceneData& a) { return a.Text(); });
    t.Property("prefab", [](const BundleSceneData& a) {
      // A scene data error is turned into a std::runtime_error whose message is made with the
      // asset's name, so the script's error can be traced to the asset that failed to parse.
      try {
        return engine::PrefabOf(a, engine::ResourceAssets(engine::Engine::Current()));
      } catch (const engine::SceneDataError& e) {
        throw std::runtime_error(e.Line(a.Name()));
      }
    });
  });
  scripting::RegisterHostType<BundleCurve>("Engine.BundleCurve", [](auto& t) {
    t.template Base<BundleAsset>();
    t.Property("curve", [](const BundleCurve& a) { return a.Value(); });
  });
  scripting::RegisterHostType<BundleManifest>("Engine.BundleManifest", [](auto& t) {
    t.template Base<BundleAsset>();
    t.Method("BundleNames", &BundleManifest::BundleNames);
    t.Method("DirectDependencies", &BundleManifest::DirectDependencies);
    t.Method("AllDependencies", &BundleManifest::AllDependencies);
  });
}

void RegisterAssetBundle() {
  using engine::AssetBundle;
  using engine::AssetKind;
  scripting::RegisterHostType<AssetBundle>("Engine.AssetBundle", [](auto& t) {
    // With engine::Object as its base, a bundle offers Lua the same engine-object members as the
    // assets in it.
    t.template Base<engine::Object>();
    t.StaticMethod("LoadFromMemory",
                   [](std::string bytes) { return AssetBundle::LoadFromMemory(std::move(bytes)); });
    t.StaticMethod(
        "LoadFromStream",
        [](std::shared_ptr<engine::SeekableStream> stream) {
          return AssetBundle::LoadFromStream(std::move(stream));
        },
        scripting::Nullable<1>);
    t.StaticMethod("AllLoaded", &AssetBundle::AllLoaded);
    t.StaticMethod("UnloadAll", &AssetBundle::UnloadAll);
    // Taken as an engine object, as with BundleAsset, so the name does not depend on the bundle
    // still being loaded.
    t.Property("name", [](const engine::Object& b) { return b.Name(); });
    t.Property("isLoaded", &AssetBundle::IsLoaded);
    t.Method("Contains", &AssetBundle::Contains);
    t.Method("AssetNames", &AssetBundle::AssetNames);
    // LoadAsset and LoadAllAssets are each registered twice, with and without a kind. The lambdas
    // spell out the call because a bare member pointer can neither choose between overloads nor
    // carry a default argument.
    t.Method("LoadAsset",
             [](AssetBundle& b, const std::string& name) { return b.LoadAsset(name); });
    t.Method("LoadAsset", [](AssetBundle& b, const std::string& name, AssetKind kind) {
      return b.LoadAsset(name, kind);
    });
    t.Method("LoadAllAssets", [](AssetBundle& b) { return b.LoadAllAssets(); });
    t.Method("LoadAllAssets", [](AssetBundle& b, AssetKind kind) { return b.LoadAllAssets(kind); });
    t.Method("Unload", &AssetBundle::Unload);
  });

  scripting::RegisterHostType<AssetBundleMap>("AssetBundleMap", [](auto& t) {
    t.Property("Count", [](const AssetBundleMap& m) { return static_cast<int64_t>(m.Count()); });
    t.Method("ContainsKey", &AssetBundleMap::ContainsKey).Named({"bundleName"});
    t.Method("Get", &AssetBundleMap::Get).Named({"bundleName"});
    // (found, bundle): a key may map to nil.
    t.Method("TryGetValue", [](const AssetBundleMap& m, const std::string& name) {
       // A bundle that failed to load gives (true, nil) and an unknown name (false, nil); Get
       // returns nil for both, so only the first value tells them apart.
       return std::tuple<bool, Ref<AssetBundle>>(m.ContainsKey(name), m.Get(name));
     }).Named({"bundleName"});
    t.Method("Keys", &AssetBundleMap::Keys);
  });
}

void RegisterHelper() {
  using H = AssetBundleHelper;
  using Name = std::optional<std::string>;
  // Registered as a static class because AssetBundleHelper has no constructor to offer: its
  // functions are called on the class itself.
  scripting::RegisterStaticClass("AssetBundleHelper", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("LoadFromAssetPack", &H::LoadFromAssetPack).Named({"bundleNames"});
    // Lua sees the argument as bundleName, but the function takes it as a file path and opens it
    // unchanged; no folder is put in front.
    t.StaticMethod("LoadFromPersistentData", &H::LoadFromPersistentData).Named({"bundleName"});
    t.StaticMethod("LoadFromStreamingAssets", &H::LoadFromStreamingAssets).Named({"bundleName"});
    // Unlike the two loaders above, this one puts the "a/" folder in front of the name itself. A
    // script that copies a file and then loads it must include that folder in the path it gives
    // the loader.
    t.StaticMethod("CopyStreamingAssetToPersistentPath", &H::CopyStreamingAssetToPersistentPath)
        .Named({"bundleName"});
    // The queries find nothing whatever they are given, nil included.
    t.StaticMethod("GetAllAssetBundleNames", &H::GetAllAssetBundleNames);
    // The optional parameter is what lets nil through; a plain std::string would have no value to
    // stand for it.
    t.StaticMethod("GetAssetNamesFromAssetBundle", [](Name bundle) {
       return H::GetAssetNamesFromAssetBundle(bundle.value_or(""));
     }).Named({"bundleName"});
    t.StaticMethod("GetAssetPathsFromAssetBundleAndAssetName", [](Name bundle, Name asset) {
       return H::GetAssetPathsFromAssetBundleAndAssetName(bundle.value_or(""), asset.value_or(""));
     }).Named({"bundleName", "assetName"});
    t.StaticMethod("LoadAssetAtPath", [](Name path, IgnoredValue) {
       // The kind is only there to complete the call: the helper ignores both arguments and
       // returns null, so whatever Lua passed as the kind is not converted.
       return H::LoadAssetAtPath(path.value_or(""), engine::AssetKind::Bytes);
     }).Named({"path", "kind"});
  });
}

}  // namespace

void RegisterLuaTypes() {
  // The enums come first because the stream constructors and Seek take them as arguments. The
  // later groups follow the same pattern: a type registered here precedes those that use it as a
  // base or argument, as SeekableStream does AssetBundle's LoadFromStream. Keep to this order when
  // adding a type.
  RegisterStreamEnums();
  RegisterStreams();
  RegisterBundleAssets();
  RegisterAssetBundle();
  RegisterHelper();
}

}  // namespace assets
