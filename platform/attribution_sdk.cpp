/*
 * Keeps the configuration, device id and tracked events in one process-wide state that the static
 * methods read and change. StartAttributionForBuild picks the configuration from the build's test
 * switch and passes it to Start.
 */
#include "platform/attribution_sdk.h"

#include <algorithm>
#include <optional>

#include "engine/log.h"
#include "engine/uuid.h"
#include "host/game_core_config.h"

namespace platform {
namespace {

struct State {
  std::optional<AttributionConfig> config;
  std::string device_id;
  std::vector<AttributionEvent> events;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

void AttributionSdk::Start(const AttributionConfig& config) {
  auto& s = TheState();
  // Starting again replaces the configuration and id but leaves the recorded events alone.
  s.config = config;
  std::string id = engine::GenerateRandomUuid();
  // Takes out the dashes: a UUID in the usual 36-character form becomes 32 hex digits.
  id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
  s.device_id = id;
  engine::Log::Line(
      std::string("[Attribution] started, environment ") +
      (config.environment == AttributionEnvironment::Sandbox ? "sandbox" : "production") +
      ", log level " + (config.log_level == AttributionLogLevel::Verbose ? "verbose" : "info"));
}

bool AttributionSdk::Started() {
  return TheState().config.has_value();
}

AttributionConfig AttributionSdk::Config() {
  // Before Start this yields the defaults, production and info, so use Started to tell the two
  // apart.
  return TheState().config.value_or(AttributionConfig{});
}

std::string AttributionSdk::DeviceId() {
  return TheState().device_id;
}

void AttributionSdk::TrackEvent(const AttributionEvent& event) {
  // Events are recorded whether or not Start has run.
  TheState().events.push_back(event);
}

std::vector<AttributionEvent> AttributionSdk::TrackedEvents() {
  return TheState().events;
}

void AttributionSdk::ResetForTesting() {
  // Clears everything at once, so Started is false again.
  TheState() = State{};
}

AttributionConfig AttributionConfigFor(bool test_environment) {
  if (test_environment) return {AttributionEnvironment::Sandbox, AttributionLogLevel::Verbose};
  return {AttributionEnvironment::Production, AttributionLogLevel::Info};
}

void StartAttributionForBuild() {
  AttributionSdk::Start(AttributionConfigFor(host::GameCoreConfig::IsTestEnvironment()));
}

}  // namespace platform
