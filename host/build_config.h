#pragma once
// The build's configuration file, config.json in the build folder: one JSON
// object whose keys are the GameCoreConfig field names without the leading
// underscore ("offlineMode", "environmentName", ...), the public fields
// ("fakeId", "EnvironmentTest", ...), "cryptKey" (required, the 64-character
// cipher key), the seven endpoint host names, "caFile" (optional CA bundle
// for HTTPS, relative to the build folder), "assetBundleKey" (optional, 0 to
// 255), "verifyObjectIds" (default true: every CDN object is checked
// against its id, the SHA-1 of its bytes), "luaLibraries" ("all", the
// default, or "game": the Lua environment without processes, native code or
// debugging), "publicationKeys" (optional: the public keys the CDN's
// publications must be signed with) and "maxConcurrentDownloads" (default 1:
// how many code files the update downloads at once, 1 to 64). Settings it does not name keep their
// defaults.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Host names of the game's services, one per endpoint. Each may carry a
// ":port" suffix (loopback test servers); empty when the build names none.
struct EndpointHosts {
  std::string abroadClientApi;
  std::string abroadCdn;
  std::string chinaClientApi;
  std::string chinaCdn;
  std::string chinaPublishClientApi;
  std::string chinaTestClientApi;
  std::string chinaTestCdn;
};

// Which standard Lua libraries the build's Lua code gets ("luaLibraries").
enum class LuaLibrarySet {
  All,   // "all": every standard library
  Game,  // "game": no os.execute, io.popen, native modules or debug but traceback
};

// One line that says what is wrong and names the key; never holds the key's value.
class BuildConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BuildConfig {
 public:
  static constexpr std::string_view kFileName = "config.json";

  BuildConfig() = delete;

  // Reads and applies build_folder/config.json. On any problem throws
  // BuildConfigError and changes nothing.
  static void LoadFromBuildFolder(const std::filesystem::path& build_folder);
  // The same for JSON text; relative "caFile" values resolve against base_folder.
  static void LoadFromText(std::string_view json, const std::filesystem::path& base_folder);

  static const EndpointHosts& Hosts();
  // CA bundle for HTTPS peers; empty: the system's default store.
  static const std::filesystem::path& CaFile();
  // Objects fetched from the CDN must have the SHA-1 their id names.
  static bool VerifyObjectIds();
  // "assetBundleKey", the one-byte key of the build's scrambled asset bundles;
  // nothing when the file names none (the asset layer keeps the default).
  static std::optional<uint8_t> AssetBundleKey();
  static LuaLibrarySet LuaLibraries();

  // "publicationKeys": raw Ed25519 public keys as 64 lower-case hexadecimal
  // digits. A statement signed by any one of them is accepted (several keys
  // let a key be rotated); empty: publications are not signed.
  static const std::vector<std::string>& PublicationKeys();

  // "maxConcurrentDownloads": code files the update keeps in flight; 1, the
  // default, is one at a time with at most one start per frame.
  static int MaxConcurrentDownloads();
  static constexpr int kMaxConcurrentDownloadsLimit = 64;

  // GameCoreConfig defaults, no hosts, no CA file, ids verified, all Lua
  // libraries, no cipher key, no publication keys, one download at a time (tests).
  static void ResetToDefaults();
};

}  // namespace host
