#include "tests/boot/boot_fixture.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <thread>

#include "boot/boot_lua.h"
#include "boot/boot_screen_scene.h"
#include "boot/code_updater.h"
#include "boot/init_view.h"
#include "boot/loading_progress.h"
#include "engine/preferences.h"
#include "host/build_config.h"
#include "host/code_store.h"
#include "host/crypt.h"
#include "host/host_lua.h"
#include "host/log_viewer.h"
#include "host/lua_manager.h"
#include "luabridge/luabridge_lua.h"
#include "net/net_lua.h"
#include "net/network_client.h"
#include "net/network_client_object.h"
#include "platform/channel_manager.h"
#include "platform/channel_registration.h"
#include "tests/boot/publication.h"
#include "tests/host/lua_test_support.h"
#include "tests/host/test_key.h"

namespace boot_test {

// The key is generated once per fixture and each Configure passes on the same one, so starts that
// share the data folder also share the key.
BootTest::BootTest() : key_(host_test::GenerateKey()) {
  engine::Log::SetConsole(false);
  Qorvex::PlatformInterface::SetInstance(device_);
  Configure({});
}

// The engine goes first, while the device, hooks and configuration its objects were built with are
// still in place. The remaining calls reset process-wide state that would otherwise leak into the
// next test.
BootTest::~BootTest() {
  Quit();
  Qorvex::PlatformInterface::SetInstance(nullptr);
  host::LuaManager::SetHooks({});
  host::BuildConfig::ResetToDefaults();
  boot::LoadingProgress::ResetForTesting();
  engine::Log::SetConsole(true);
}

void BootTest::Configure(const ShellConfig& config, const UpdateService* service) {
  config_ = config;
  nlohmann::json json = {
      {"cryptKey", key_},
      {"environmentName", config.environment},
      {"offlineMode", config.offline},
      {"ignoreCdnCode", config.ignore_cdn_code},
      {"verifyObjectIds", config.verify_object_ids},
      {"coreConfigClientVersion", config.client_version},
  };
  if (!config.publication_keys.empty()) json["publicationKeys"] = config.publication_keys;
  if (config.max_concurrent_downloads != 1)
    json["maxConcurrentDownloads"] = config.max_concurrent_downloads;
  if (service) {
    json["caFile"] = service->CaFile();
    for (const char* api : {"abroadClientApiHost", "chinaClientApiHost",
                            "chinaPublishClientApiHost", "chinaTestClientApiHost"})
      json[api] = service->ApiHost();
    for (const char* cdn : {"abroadCdnHost", "chinaCdnHost", "chinaTestCdnHost"})
      json[cdn] = service->CdnHost();
  }
  host::BuildConfig::LoadFromText(json.dump(), engine_.Folder());
}

void BootTest::Boot(const std::string& entry) {
  Quit();
  boot::LoadingProgress::ResetForTesting();
  host_test::Journal().clear();
  uploads_.clear();

  luabridge::RegisterLuaTypes();  // the boot screen's file names the engine's kinds
  host::RegisterLuaTypes();
  boot::RegisterLuaTypes();
  Tavik::Net::RegisterLuaTypes();
  host_test::RegisterTestLuaTypes();
  host::LuaManager::Hooks hooks;
  hooks.add_code_updater = [](engine::SceneObject& o) { o.AddComponent<boot::CodeUpdater>(); };
  hooks.add_boot_view = [](engine::SceneObject& o) { o.AddComponent<boot::InitView>(); };
  host::LuaManager::SetHooks(std::move(hooks));

  engine_.Restart({.screen_width = config_.screen_width, .screen_height = config_.screen_height});

  boot::BuildBootScreen(*engine_);
  engine_->CreateObject("Reporter")->AddComponent<host::LogViewer>();
  auto channels = engine_->CreateObject(platform::ChannelManager::kObjectName)
                      ->AddComponent<platform::ChannelManager>();
  platform::InstallChannels(*channels, {std::make_shared<UploadRecorder>(&uploads_)});
  auto client = Tavik::Net::AddNetworkClient(
      *engine_, {.test_client_api_host = "", .ca_file = host::BuildConfig::CaFile()});
  client->timeoutMs = config_.timeout_ms;
  engine_->CreateObject(host::LuaManager::kObjectName)
      ->AddComponent<host::LuaManager>(engine::TextAsset{"entry.lua", entry});
}

void BootTest::Quit() {
  engine_.Reset();
}

// The condition is checked before the first step, so one that already holds costs no frame. The
// limit of 60 seconds is real time, not the engine's virtual time.
bool BootTest::StepUntil(const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    const bool idle = engine_->Queue()->PendingCount() == 0;
    engine_->Step();
    // Waiting for an exchange: let the network thread run instead of racing
    // the virtual clock ahead.
    if (idle) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void BootTest::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Step();
}

boot::ToolkitBootScreen& BootTest::Screen() {
  auto view = boot::InitView::Instance();
  if (!view || !view->Elements()) throw std::logic_error("test: no boot screen");
  return dynamic_cast<boot::ToolkitBootScreen&>(*view->Elements());
}

// The button and text checks tell this window apart from the update notice and the start-up
// failure, which use the same window without a button.
bool BootTest::RetryWindowUp() {
  return RetryWindowAlpha() >= 1 && ConfirmListeners() == 1 && ConfirmButtonShown() &&
         InfoText() == boot::InitView::kConnectionFailedText;
}

bool BootTest::Tap() {
  return Screen().retryConfirmButton->Click();
}

bool BootTest::UpdateEnded() {
  return EntryRuns() > 0 || boot::CodeUpdater::StartUpFailed();
}

// Stops at either outcome, so a test that waits for the wrong one fails at once instead of running
// into the time limit.
bool BootTest::StepUntilRetryWindow() {
  return StepUntil([&] { return RetryWindowUp() || UpdateEnded(); }) && RetryWindowUp();
}

bool BootTest::StepUntilEnded() {
  return StepUntil([&] { return RetryWindowUp() || UpdateEnded(); }) && UpdateEnded();
}

std::vector<std::string> BootTest::KeyPoints() const {
  std::vector<std::string> names;
  for (const auto& [name, seconds] : boot::LoadingProgress::logs()) names.push_back(name);
  return names;
}

const std::vector<std::string>& BootTest::Journal() const {
  return host_test::Journal();
}

int BootTest::EntryRuns() const {
  int runs = 0;
  for (const auto& line : host_test::Journal()) runs += line == "entry ran";
  return runs;
}

void BootTest::WriteResource(const std::string& name, const std::string& bytes) {
  const auto file = Resources() / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

void BootTest::WriteBuildManifest(const std::vector<std::pair<std::string, std::string>>& entries) {
  WriteResource("PackageResourceMd5.lua", host::Crypt::CryptBytes(LuaTableText(entries)));
}

std::filesystem::path BootTest::CodeStoreFile(const std::string& key) const {
  return host::CodeStoreFile(Data(), key);
}

// With an engine running this sees its live values; after Quit it opens the file, which proves
// that a value was saved.
std::string BootTest::Pref(const std::string& key) const {
  if (engine_) return engine_->Prefs().GetString(key);
  return engine::Preferences(Data() / "preferences.json").GetString(key);
}

bool BootTest::HasPref(const std::string& key) const {
  if (engine_) return engine_->Prefs().HasKey(key);
  return engine::Preferences(Data() / "preferences.json").HasKey(key);
}

// A data folder that does not exist yet gives an empty list, because the error code keeps the
// iterator's constructor from throwing. Sorting is needed since directory order is unspecified.
std::vector<std::string> BootTest::StoredFiles() const {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(Data(), ec);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file()) continue;
    const std::string relative = std::filesystem::relative(it->path(), Data()).string();
    if (relative.starts_with("preferences.json")) continue;
    files.push_back(relative);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace boot_test
