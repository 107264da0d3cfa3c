#pragma once
// Stand-in for the attribution-analytics SDK: it is started once with an
// environment, assigns this install a device id and records the events the
// game tracks. Main thread only.

#include <string>
#include <vector>

namespace platform {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Info };

struct AttributionConfig {
  AttributionEnvironment environment = AttributionEnvironment::Production;
  AttributionLogLevel log_level = AttributionLogLevel::Info;
};

// One event to track, made from the event token the game registered with the service.
struct AttributionEvent {
  explicit AttributionEvent(std::string event_token) : token(std::move(event_token)) {}
  std::string token;
};

class AttributionSdk {
 public:
  AttributionSdk() = delete;

  // Starts the SDK (again): a new device id, and a log line naming the environment.
  static void Start(const AttributionConfig& config);
  static bool Started();
  static AttributionConfig Config();

  // The id the SDK assigned at start; empty before.
  static std::string DeviceId();

  static void TrackEvent(const AttributionEvent& event);
  // Every event tracked since the last reset, in order.
  static std::vector<AttributionEvent> TrackedEvents();

  static void ResetForTesting();
};

// Test builds use the sandbox with verbose logging, all others production with
// informational logging.
AttributionConfig AttributionConfigFor(bool test_environment);

// Starts the SDK with the configuration of this build (its IsTestEnvironment switch).
void StartAttributionForBuild();

}  // namespace platform
