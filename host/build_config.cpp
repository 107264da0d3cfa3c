#include "host/build_config.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/whole_file.h"
#include "host/crypt.h"
#include "host/game_core_config.h"

namespace host {

// Everything a file can set, filled before any of it is applied.
struct BuildConfig::Staged {
  int32_t fakeId = -1;
  std::string EnvironmentTest = "test";
  std::string EnvironmentPublish = "publish";
  std::string EnvironmentAbroad = "abroad";
  std::string EnvironmentChina = "china";
  bool testEnvironment = false;
  bool adEnabled = false;
  GameCoreConfig::AssetBundleResourceType assetBundleResource =
      GameCoreConfig::AssetBundleResourceType::Standard;
  bool ignoreCdnCode = false;
  std::string coreConfigClientVersion = "0.14.1";
  bool debugMode = false;
  bool enableReporter = false;
  // Unset: the file's value of EnvironmentAbroad, as the default build is.
  std::optional<std::string> environmentName;
  bool offlineMode = false;
  std::string appId = "com.puzzle.dox0527";
  bool developmentBuild = false;
  std::string channelId = std::string(GameCoreConfig::ChannelGooglePlay);
  std::string cryptKey;
  bool hasCryptKey = false;
  EndpointHosts hosts;
  std::filesystem::path caFile;
};

namespace {

using Json = nlohmann::json;

EndpointHosts g_hosts;
std::filesystem::path g_ca_file;

[[noreturn]] void Fail(const std::string& message) {
  throw BuildConfigError(std::string(BuildConfig::kFileName) + ": " + message);
}

// A JSON string literal: control characters escaped, so the error stays on
// one line; bytes that are not UTF-8 (a folder name) are replaced.
std::string Quoted(const std::string& text) {
  return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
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

// A host name or address, optionally with ":port"; nothing that could change
// the scheme, the path or the credentials of the address built from it.
std::string GetHost(const std::string& key, const Json& v) {
  std::string host = GetString(key, v);
  if (!IsMadeOf(host, "-.:[]"))
    Fail(Quoted(key) + " must be a host name (letters, digits, '-', '.', optional :port)");
  return host;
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

using Staged = BuildConfig::Staged;
using Setter = std::function<void(Staged&, const std::string&, const Json&)>;

const std::map<std::string, Setter>& Setters() {
  static const std::map<std::string, Setter> setters = {
      {"fakeId", [](Staged& s, auto& k, auto& v) { s.fakeId = GetInt32(k, v); }},
      {"EnvironmentTest", [](Staged& s, auto& k, auto& v) { s.EnvironmentTest = GetString(k, v); }},
      {"EnvironmentPublish",
       [](Staged& s, auto& k, auto& v) { s.EnvironmentPublish = GetString(k, v); }},
      {"EnvironmentAbroad",
       [](Staged& s, auto& k, auto& v) { s.EnvironmentAbroad = GetString(k, v); }},
      {"EnvironmentChina",
       [](Staged& s, auto& k, auto& v) { s.EnvironmentChina = GetString(k, v); }},
      {"testEnvironment", [](Staged& s, auto& k, auto& v) { s.testEnvironment = GetBool(k, v); }},
      {"adEnabled", [](Staged& s, auto& k, auto& v) { s.adEnabled = GetBool(k, v); }},
      {"assetBundleResource",
       [](Staged& s, auto& k, auto& v) {
         if (!GameCoreConfig::ParseAssetBundleResourceType(GetString(k, v), s.assetBundleResource))
           Fail(Quoted(k) + " must be \"Standard\", \"Local\" or \"OnlyStreaming\"");
       }},
      {"ignoreCdnCode", [](Staged& s, auto& k, auto& v) { s.ignoreCdnCode = GetBool(k, v); }},
      {"coreConfigClientVersion",
       [](Staged& s, auto& k, auto& v) { s.coreConfigClientVersion = GetString(k, v); }},
      {"debugMode", [](Staged& s, auto& k, auto& v) { s.debugMode = GetBool(k, v); }},
      {"enableReporter", [](Staged& s, auto& k, auto& v) { s.enableReporter = GetBool(k, v); }},
      {"environmentName", [](Staged& s, auto& k, auto& v) { s.environmentName = GetString(k, v); }},
      {"offlineMode", [](Staged& s, auto& k, auto& v) { s.offlineMode = GetBool(k, v); }},
      {"appId", [](Staged& s, auto& k, auto& v) { s.appId = GetFolderName(k, v); }},
      {"developmentBuild", [](Staged& s, auto& k, auto& v) { s.developmentBuild = GetBool(k, v); }},
      {"channelId", [](Staged& s, auto& k, auto& v) { s.channelId = GetString(k, v); }},
      {"cryptKey",
       [](Staged& s, auto& k, auto& v) {
         s.cryptKey = GetString(k, v);
         s.hasCryptKey = true;
         if (!Crypt::IsValidKey(s.cryptKey))
           Fail(Quoted(k) +
                " must be exactly 64 printable ASCII characters other than space (got " +
                std::to_string(s.cryptKey.size()) + " characters)");
       }},
      {"abroadClientApiHost",
       [](Staged& s, auto& k, auto& v) { s.hosts.abroadClientApi = GetHost(k, v); }},
      {"abroadCdnHost", [](Staged& s, auto& k, auto& v) { s.hosts.abroadCdn = GetHost(k, v); }},
      {"chinaClientApiHost",
       [](Staged& s, auto& k, auto& v) { s.hosts.chinaClientApi = GetHost(k, v); }},
      {"chinaCdnHost", [](Staged& s, auto& k, auto& v) { s.hosts.chinaCdn = GetHost(k, v); }},
      {"chinaPublishClientApiHost",
       [](Staged& s, auto& k, auto& v) { s.hosts.chinaPublishClientApi = GetHost(k, v); }},
      {"chinaTestClientApiHost",
       [](Staged& s, auto& k, auto& v) { s.hosts.chinaTestClientApi = GetHost(k, v); }},
      {"chinaTestCdnHost",
       [](Staged& s, auto& k, auto& v) { s.hosts.chinaTestCdn = GetHost(k, v); }},
  };
  return setters;
}

bool IsChannelConstant(const std::string& key) {
  return key == "ChannelGooglePlay" || key == "ChannelAppStoreAbroad" ||
         key == "ChannelAppStoreChina" || key == "ChannelXiaomi" || key == "ChannelKasumo" ||
         key == "ChannelTaptap" || key == "ChannelEmpty";
}

}  // namespace

BuildConfig::Staged BuildConfig::Parse(std::string_view text,
                                       const std::filesystem::path& base_folder) {
  Json root;
  // Keys seen in each object being read, innermost last; and the top-level
  // key whose value is being read, to name it when a number is out of range.
  std::vector<std::set<std::string>> open_objects;
  std::string top_level_key;
  const auto watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) open_objects.emplace_back();
    if (event == Json::parse_event_t::object_end) open_objects.pop_back();
    if (event == Json::parse_event_t::key) {
      const auto& key = parsed.get_ref<const std::string&>();
      if (depth == 1) top_level_key = key;
      if (!open_objects.back().insert(key).second) Fail(Quoted(key) + " is given twice");
    }
    return true;
  };
  try {
    root = Json::parse(text, watch);
  } catch (const Json::parse_error& e) {
    // The parser's own message quotes the text near the fault, which may be
    // the key; the position is enough to find it.
    Fail("not valid JSON (syntax error near byte " + std::to_string(e.byte) + ")");
  } catch (const Json::out_of_range&) {
    // A number too large for a double; the parser's message quotes it.
    if (top_level_key.empty()) Fail("a number is out of range");
    Fail(Quoted(top_level_key) + " holds a number out of range");
  }
  if (!root.is_object()) Fail("the file must hold one JSON object");

  Staged staged;
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string& key = it.key();
    if (key == "caFile") {
      std::filesystem::path path = GetString(key, it.value());
      if (path.empty()) Fail("\"caFile\" must not be empty");
      if (path.is_relative()) path = base_folder / path;
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec))
        Fail("\"caFile\" names no readable file: " + Quoted(path.string()));
      staged.caFile = path;
      continue;
    }
    if (IsChannelConstant(key)) Fail(Quoted(key) + " is a constant and cannot be set");
    const auto setter = Setters().find(key);
    if (setter == Setters().end()) Fail("unknown key " + Quoted(key));
    setter->second(staged, key, it.value());
  }
  if (!staged.hasCryptKey)
    Fail("\"cryptKey\" is missing; the build needs its 64-character cipher key");
  return staged;
}

void BuildConfig::Apply(const Staged& s) {
  Crypt::SetKey(s.cryptKey);
  GameCoreConfig::fakeId = s.fakeId;
  GameCoreConfig::EnvironmentTest = s.EnvironmentTest;
  GameCoreConfig::EnvironmentPublish = s.EnvironmentPublish;
  GameCoreConfig::EnvironmentAbroad = s.EnvironmentAbroad;
  GameCoreConfig::EnvironmentChina = s.EnvironmentChina;
  GameCoreConfig::_testEnvironment = s.testEnvironment;
  GameCoreConfig::_adEnabled = s.adEnabled;
  GameCoreConfig::_assetBundleResource = s.assetBundleResource;
  GameCoreConfig::_ignoreCdnCode = s.ignoreCdnCode;
  GameCoreConfig::_coreConfigClientVersion = s.coreConfigClientVersion;
  GameCoreConfig::_debugMode = s.debugMode;
  GameCoreConfig::_enableReporter = s.enableReporter;
  GameCoreConfig::_environmentName = s.environmentName.value_or(s.EnvironmentAbroad);
  GameCoreConfig::_offlineMode = s.offlineMode;
  GameCoreConfig::_appId = s.appId;
  GameCoreConfig::_developmentBuild = s.developmentBuild;
  GameCoreConfig::_channelId = s.channelId;
  g_hosts = s.hosts;
  g_ca_file = s.caFile;
}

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
  Apply(Parse(json, base_folder));
}

const EndpointHosts& BuildConfig::Hosts() {
  return g_hosts;
}

const std::filesystem::path& BuildConfig::CaFile() {
  return g_ca_file;
}

void BuildConfig::ResetToDefaults() {
  GameCoreConfig::ResetToDefaults();
  Crypt::ClearKey();
  g_hosts = {};
  g_ca_file.clear();
}

}  // namespace host
