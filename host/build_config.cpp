#include "host/build_config.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "cdn/publication_statement.h"
#include "engine/bounded_json.h"
#include "engine/io/whole_file.h"
#include "host/crypt.h"
#include "host/game_core_config.h"

namespace host {
namespace {

using Json = nlohmann::json;
using Settings = GameCoreConfig::Settings;

// The reader's own values, kept next to the settings it fills.
struct Connection {
  EndpointHosts hosts;
  std::filesystem::path ca_file;
  bool verify_object_ids = true;
  std::optional<uint8_t> asset_bundle_key;
  LuaLibrarySet lua_libraries = LuaLibrarySet::All;
  std::vector<std::string> publication_keys;
  int max_concurrent_downloads = 1;
};

// Everything a file sets, read whole before any of it is applied.
struct Staged {
  Settings settings;
  Connection connection;
  std::optional<std::string> crypt_key;
  bool environment_name_set = false;
};

Connection g_connection;

[[noreturn]] void Fail(const std::string& message) {
  throw BuildConfigError(std::string(BuildConfig::kFileName) + ": " + message);
}

// A JSON string literal: control characters escaped, so the error stays on
// one line; bytes that are not UTF-8 (a folder name) are replaced.
std::string Quoted(const std::string& text) {
  return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Not empty, and only ASCII letters, digits and the characters of `others`.
bool IsMadeOf(std::string_view text, std::string_view others) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || others.find(c) != std::string_view::npos;
    if (!allowed) return false;
  }
  return true;
}

bool GetBool(const std::string& key, const Json& v) {
  if (!v.is_boolean()) Fail(Quoted(key) + " must be true or false");
  return v.get<bool>();
}

std::string GetString(const std::string& key, const Json& v) {
  if (!v.is_string()) Fail(Quoted(key) + " must be a string");
  return v.get<std::string>();
}

int32_t GetInt32(const std::string& key, const Json& v) {
  if (!v.is_number_integer()) Fail(Quoted(key) + " must be an integer");
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(kMax)
                                           : v.get<int64_t>() >= kMin && v.get<int64_t>() <= kMax;
  if (!fits) Fail(Quoted(key) + " must fit in a 32-bit signed integer");
  return static_cast<int32_t>(v.get<int64_t>());
}

GameCoreConfig::AssetBundleResourceType GetAssetBundleResourceType(const std::string& key,
                                                                   const Json& v) {
  GameCoreConfig::AssetBundleResourceType type{};
  if (!GameCoreConfig::ParseAssetBundleResourceType(GetString(key, v), type))
    Fail(Quoted(key) + " must be \"Standard\", \"Local\" or \"OnlyStreaming\"");
  return type;
}

// One plain folder name: the application id names the default data folder,
// so it must not lead out of the folder it is made in.
std::string GetFolderName(const std::string& key, const Json& v) {
  std::string name = GetString(key, v);
  if (!IsMadeOf(name, "._-") || name == "." || name == "..")
    Fail(Quoted(key) +
         R"( must be a folder name (letters, digits, '.', '_', '-'; not "." or ".."))");
  return name;
}

// A host name or address, optionally with ":port"; nothing that could change
// the scheme, the path or the credentials of the address built from it.
std::string GetHost(const std::string& key, const Json& v) {
  std::string host = GetString(key, v);
  if (!IsMadeOf(host, "-.:[]"))
    Fail(Quoted(key) + " must be a host name (letters, digits, '-', '.', optional :port)");
  return host;
}

std::string GetCryptKey(const std::string& key, const Json& v) {
  std::string crypt_key = GetString(key, v);
  if (!Crypt::IsValidKey(crypt_key))
    Fail(Quoted(key) + " must be exactly 64 printable ASCII characters other than space (got " +
         std::to_string(crypt_key.size()) + " characters)");
  return crypt_key;
}

using Setter = std::function<void(Staged&, const std::string& key, const Json& value)>;

template <class T>
using Reader = T (*)(const std::string& key, const Json& value);

template <class T>
Setter Into(T Settings::*field, Reader<T> read) {
  return [field, read](Staged& s, const std::string& k, const Json& v) {
    s.settings.*field = read(k, v);
  };
}

Setter IntoHost(std::string EndpointHosts::*field) {
  return [field](Staged& s, const std::string& k, const Json& v) {
    s.connection.hosts.*field = GetHost(k, v);
  };
}

// At least one; beyond 64 a device only queues more transfers in its own
// HTTP client.
int GetDownloadCount(const std::string& key, const Json& v) {
  const int32_t value = GetInt32(key, v);
  if (value < 1 || value > BuildConfig::kMaxConcurrentDownloadsLimit)
    Fail(Quoted(key) + " must be from 1 to " +
         std::to_string(BuildConfig::kMaxConcurrentDownloadsLimit));
  return value;
}

uint8_t GetByte(const std::string& key, const Json& v) {
  const int32_t value = GetInt32(key, v);
  if (value < 0 || value > 255) Fail(Quoted(key) + " must be an integer from 0 to 255");
  return static_cast<uint8_t>(value);
}

LuaLibrarySet GetLuaLibrarySet(const std::string& key, const Json& v) {
  const std::string name = GetString(key, v);
  if (name == "all") return LuaLibrarySet::All;
  if (name == "game") return LuaLibrarySet::Game;
  Fail(Quoted(key) + R"( must be "all" or "game")");
}

// The public keys publications are signed with: 64 hexadecimal digits each
// (a raw Ed25519 key), kept in lower case as statements name them.
std::vector<std::string> GetPublicationKeys(const std::string& key, const Json& v) {
  if (!v.is_array()) Fail(Quoted(key) + " must be an array of strings of 64 hexadecimal digits");
  std::vector<std::string> keys;
  for (const Json& item : v) {
    const auto refuse = [&] {
      Fail(Quoted(key) + " item " + std::to_string(keys.size() + 1) +
           " must be a string of 64 hexadecimal digits (a raw Ed25519 public key)");
    };
    if (!item.is_string() || !cdn::IsPublicKeyHex(item.get_ref<const std::string&>())) refuse();
    std::string hex = item.get<std::string>();
    for (char& c : hex)
      if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    keys.push_back(std::move(hex));
  }
  return keys;
}

// Every key but "caFile", which needs the build folder.
const std::map<std::string, Setter>& Setters() {
  static const std::map<std::string, Setter> setters = {
      {"fakeId", Into(&Settings::fakeId, GetInt32)},
      {"assetBundleKey", [](Staged& s, const std::string& k,
                            const Json& v) { s.connection.asset_bundle_key = GetByte(k, v); }},
      {"EnvironmentTest", Into(&Settings::EnvironmentTest, GetString)},
      {"EnvironmentPublish", Into(&Settings::EnvironmentPublish, GetString)},
      {"EnvironmentAbroad", Into(&Settings::EnvironmentAbroad, GetString)},
      {"EnvironmentChina", Into(&Settings::EnvironmentChina, GetString)},
      {"testEnvironment", Into(&Settings::_testEnvironment, GetBool)},
      {"adEnabled", Into(&Settings::_adEnabled, GetBool)},
      {"assetBundleResource", Into(&Settings::_assetBundleResource, GetAssetBundleResourceType)},
      {"ignoreCdnCode", Into(&Settings::_ignoreCdnCode, GetBool)},
      {"coreConfigClientVersion", Into(&Settings::_coreConfigClientVersion, GetString)},
      {"debugMode", Into(&Settings::_debugMode, GetBool)},
      {"enableReporter", Into(&Settings::_enableReporter, GetBool)},
      {"environmentName",
       [](Staged& s, const std::string& k, const Json& v) {
         s.settings._environmentName = GetString(k, v);
         s.environment_name_set = true;
       }},
      {"offlineMode", Into(&Settings::_offlineMode, GetBool)},
      {"appId", Into(&Settings::_appId, GetFolderName)},
      {"developmentBuild", Into(&Settings::_developmentBuild, GetBool)},
      {"channelId", Into(&Settings::_channelId, GetString)},
      {"cryptKey",
       [](Staged& s, const std::string& k, const Json& v) { s.crypt_key = GetCryptKey(k, v); }},
      {"abroadClientApiHost", IntoHost(&EndpointHosts::abroadClientApi)},
      {"abroadCdnHost", IntoHost(&EndpointHosts::abroadCdn)},
      {"chinaClientApiHost", IntoHost(&EndpointHosts::chinaClientApi)},
      {"chinaCdnHost", IntoHost(&EndpointHosts::chinaCdn)},
      {"chinaPublishClientApiHost", IntoHost(&EndpointHosts::chinaPublishClientApi)},
      {"chinaTestClientApiHost", IntoHost(&EndpointHosts::chinaTestClientApi)},
      {"chinaTestCdnHost", IntoHost(&EndpointHosts::chinaTestCdn)},
      {"verifyObjectIds", [](Staged& s, const std::string& k,
                             const Json& v) { s.connection.verify_object_ids = GetBool(k, v); }},
      {"luaLibraries", [](Staged& s, const std::string& k,
                          const Json& v) { s.connection.lua_libraries = GetLuaLibrarySet(k, v); }},
      {"maxConcurrentDownloads",
       [](Staged& s, const std::string& k, const Json& v) {
         s.connection.max_concurrent_downloads = GetDownloadCount(k, v);
       }},
      {"publicationKeys",
       [](Staged& s, const std::string& k, const Json& v) {
         s.connection.publication_keys = GetPublicationKeys(k, v);
       }},
  };
  return setters;
}

std::filesystem::path GetCaFile(const std::string& key, const Json& v,
                                const std::filesystem::path& base_folder) {
  std::filesystem::path path = GetString(key, v);
  if (path.empty()) Fail(Quoted(key) + " must not be empty");
  if (path.is_relative()) path = base_folder / path;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    Fail(Quoted(key) + " names no readable file: " + Quoted(path.string()));
  return path;
}

bool IsChannelConstant(std::string_view key) {
  for (const auto& [name, id] : GameCoreConfig::kChannelConstants)
    if (key == name) return true;
  return false;
}

// The JSON text as a value; a key given twice in one object, a number out of
// range and nesting past the bound of outside JSON are errors naming the key.
Json ParseJson(std::string_view text) {
  // The top-level key whose value is being read.
  std::string top_level_key;
  const auto watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::key && depth == 1)
      top_level_key = parsed.get_ref<const std::string&>();
    return true;
  };
  try {
    return engine::ParseBoundedJson<Json>(text, watch, engine::RepeatedKeys::Refused);
  } catch (const engine::JsonRepeatedKey& e) {
    Fail(Quoted(e.Key()) + " is given twice");
  } catch (const engine::JsonTooDeep&) {
    const std::string nesting =
        "nested deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels";
    if (top_level_key.empty()) Fail("the file is " + nesting);
    Fail(Quoted(top_level_key) + " holds a value " + nesting);
  } catch (const Json::parse_error& e) {
    // The parser's own message quotes the text near the fault, which may be
    // the key; the position is enough to find it.
    Fail("not valid JSON (syntax error near byte " + std::to_string(e.byte) + ")");
  } catch (const Json::out_of_range&) {
    // A number too large for a double; the parser's message quotes it.
    if (top_level_key.empty()) Fail("a number is out of range");
    Fail(Quoted(top_level_key) + " holds a number out of range");
  }
}

Staged Parse(std::string_view text, const std::filesystem::path& base_folder) {
  const Json root = ParseJson(text);
  if (!root.is_object()) Fail("the file must hold one JSON object");

  Staged staged;
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string& key = it.key();
    if (key == "caFile") {
      staged.connection.ca_file = GetCaFile(key, it.value(), base_folder);
      continue;
    }
    if (IsChannelConstant(key)) Fail(Quoted(key) + " is a constant and cannot be set");
    const auto setter = Setters().find(key);
    if (setter == Setters().end()) Fail("unknown key " + Quoted(key));
    setter->second(staged, key, it.value());
  }
  // A signed catalogue id vouches for the code only when every object is
  // checked against its id.
  if (!staged.connection.publication_keys.empty() && !staged.connection.verify_object_ids)
    Fail(
        "\"publicationKeys\" needs \"verifyObjectIds\": a signed publication names its "
        "objects by id");
  if (!staged.crypt_key)
    Fail("\"cryptKey\" is missing; the build needs its 64-character cipher key");
  // The default environment is the abroad one by value, as the file names it.
  if (!staged.environment_name_set)
    staged.settings._environmentName = staged.settings.EnvironmentAbroad;
  return staged;
}

}  // namespace

void BuildConfig::LoadFromBuildFolder(const std::filesystem::path& build_folder) {
  const auto file = build_folder / kFileName;
  std::string text;
  try {
    text = engine::ReadExistingFile(file);
  } catch (const std::runtime_error& e) {
    Fail(e.what());
  }
  LoadFromText(text, build_folder);
}

void BuildConfig::LoadFromText(std::string_view json, const std::filesystem::path& base_folder) {
  Staged staged = Parse(json, base_folder);
  Crypt::SetKey(*staged.crypt_key);
  GameCoreConfig::settings_ = std::move(staged.settings);
  g_connection = std::move(staged.connection);
}

const EndpointHosts& BuildConfig::Hosts() {
  return g_connection.hosts;
}

const std::filesystem::path& BuildConfig::CaFile() {
  return g_connection.ca_file;
}

bool BuildConfig::VerifyObjectIds() {
  return g_connection.verify_object_ids;
}

std::optional<uint8_t> BuildConfig::AssetBundleKey() {
  return g_connection.asset_bundle_key;
}

LuaLibrarySet BuildConfig::LuaLibraries() {
  return g_connection.lua_libraries;
}

int BuildConfig::MaxConcurrentDownloads() {
  return g_connection.max_concurrent_downloads;
}

const std::vector<std::string>& BuildConfig::PublicationKeys() {
  return g_connection.publication_keys;
}

void BuildConfig::ResetToDefaults() {
  GameCoreConfig::ResetToDefaults();
  Crypt::ClearKey();
  g_connection = {};
}

}  // namespace host
