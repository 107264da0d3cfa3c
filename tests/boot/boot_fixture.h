#pragma once
// A shell as the runner builds it, on a virtual-clock engine in a temporary
// folder: "Canvas", "Reporter", "Channel Manager" (with a channel that keeps
// every uploaded log), "Network Client" (trusting the test service's
// certificate), then "Lua Manager", whose creation adds the code updater and
// the boot screen. A "start" is one engine; the data folder outlives it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boot/boot_screen_ui.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/channel_base.h"
#include "platform/platform_interface.h"
#include "tests/boot/update_service.h"
#include "tests/support/temp_engine.h"

namespace boot_test {

struct Upload {
  std::string label;
  std::string json;
};

// Keeps every log the channel manager hands to its channels.
class UploadRecorder : public platform::ChannelBase, public platform::IChannelLog {
 public:
  explicit UploadRecorder(std::vector<Upload>* uploads) : uploads_(uploads) {}
  void UploadLog(const std::string& label, const std::string& paramJson) override {
    uploads_->push_back({label, paramJson});
  }

 private:
  std::vector<Upload>* uploads_;
};

// Device information with a chosen locale and device id.
class TestDevice : public Qorvex::PlatformInterface {
 public:
  std::string locale = "en_US";
  std::string device_id = "device-0001";
  std::string Locale() override { return locale; }
  std::string AndroidID() override { return device_id; }
};

struct ShellConfig {
  std::string environment = "test";
  bool offline = false;
  bool ignore_cdn_code = false;
  bool verify_object_ids = true;
  std::string client_version = "0.14.1";
  int timeout_ms = 60000;                     // the network client's per-request time-out
  int max_concurrent_downloads = 1;           // "maxConcurrentDownloads" when not 1
  std::vector<std::string> publication_keys;  // "publicationKeys" when not empty
  int screen_width = 1080;
  int screen_height = 1920;
};

// A configuration with some settings changed.
inline ShellConfig With(void (*change)(ShellConfig&)) {
  ShellConfig config;
  change(config);
  return config;
}

class BootTest : public ::testing::Test {
 protected:
  BootTest();
  ~BootTest() override;

  // The build configuration, with the service's hosts and CA file when given.
  void Configure(const ShellConfig& config, const UpdateService* service = nullptr);
  // A new start of the app: a fresh engine and boot scene. entry is the
  // entry script; by default it notes "entry ran" in the journal.
  void Boot(const std::string& entry = kEntryScript);
  // The app ends: every object destroyed, preferences saved.
  void Quit();

  static constexpr const char* kEntryScript = "CS.HostTest.Journal.Add('entry ran')";

  // Steps frames until done() holds (false after a long hang guard).
  bool StepUntil(const std::function<bool()>& done);
  void StepFrames(int frames);

  engine::Engine& Engine() { return *engine_; }
  // The boot screen's UI tree as InitView found it.
  boot::ToolkitBootScreen& Screen();
  float RetryWindowAlpha() {
    return Screen().retryWindow->GetComponent<engine::ui::CanvasGroup>()->Alpha();
  }
  float ContentAlpha() {
    return Screen().content->GetComponent<engine::ui::CanvasGroup>()->Alpha();
  }
  std::string InfoText() { return Screen().errorInfoText->GetText(); }
  std::string PhaseText() {
    return Screen().loadingText->GetComponent<engine::ui::Text>()->GetText();
  }
  std::string ProgressText() { return Screen().progressText->GetText(); }
  float SliderValue() { return Screen().slider->Value(); }
  bool LoadingSliderShown() { return Screen().loadingSlider->ActiveSelf(); }
  bool ConfirmButtonShown() { return Screen().retryConfirmButton->Owner().ActiveSelf(); }
  size_t ConfirmListeners() { return Screen().retryConfirmButton->OnClick().ListenerCount(); }
  // Shown, with its one listener, saying "Connection Failed.".
  bool RetryWindowUp();
  // A tap on "Confirm Button": a click through the UI toolkit.
  bool Tap();
  // The update ended: the entry script ran or the start failed.
  bool UpdateEnded();
  // Until the retry window is up or the update ended; then the first.
  bool StepUntilRetryWindow();
  bool StepUntilEnded();

  std::vector<std::string> KeyPoints() const;
  const std::vector<std::string>& Journal() const;
  int EntryRuns() const;

  std::filesystem::path Data() const { return engine_ / "data"; }
  std::filesystem::path Resources() const { return engine_ / "resources"; }
  // A build resource, written as given.
  void WriteResource(const std::string& name, const std::string& bytes);
  // The build's manifest "PackageResourceMd5.lua", ciphered.
  void WriteBuildManifest(const std::vector<std::pair<std::string, std::string>>& entries);
  // A stored code-store file and its preference, as an earlier start left them.
  std::filesystem::path CodeStoreFile(const std::string& key) const;
  std::string Pref(const std::string& key) const;
  bool HasPref(const std::string& key) const;
  // Files under the data folder (relative paths), the preferences file left out.
  std::vector<std::string> StoredFiles() const;

  engine::LogCapture log_;
  std::string key_;
  ShellConfig config_;
  std::shared_ptr<TestDevice> device_ = std::make_shared<TestDevice>();
  std::vector<Upload> uploads_;
  testsupport::TempEngine engine_{std::nullopt};  // made by Configure
};

}  // namespace boot_test
