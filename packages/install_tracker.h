#pragma once
// Stand-in for the second install-attribution SDK. Init takes the app key and
// app id from the game's configuration (the shell holds no key); Start begins
// tracking. The desktop reaches no attribution service: the attribution
// answer, raised on a later frame, is always {status = "organic",
// attribution_id = <id>}. Tracked events are written to the log, one line
// each; the app key never is.
//
// The attribution id is made once per install: random, kept in the key-value
// preferences.

#include <cstdint>
#include <optional>
#include <string>

#include "packages/text_map.h"
#include "scripting/lua_function.h"

namespace packages {

class InstallTracker {
 public:
  InstallTracker() = delete;

  static constexpr const char* kIdPreference = "InstallTracking.AttributionId";

  // Throws std::invalid_argument when the app key is empty.
  static void Init(const std::string& app_key, const std::string& app_id);
  // Throws std::logic_error before Init. The callback, when given, gets the
  // attribution answer on a later frame.
  static void Start(scripting::LuaFunction<void(TextMap)> on_attribution);
  static bool Started();
  static void SetCustomerUserId(const std::string& id);
  static const std::string& CustomerUserId();
  // Throws std::logic_error before Start and std::invalid_argument for an
  // empty name.
  static void TrackEvent(const std::string& name, const std::optional<TextMap>& values);
  static int64_t TrackedEventCount();
  // Empty before Start.
  static std::string GetAttributionId();

  // Forgets the key, the start and the counts (tests).
  static void Reset();
};

}  // namespace packages
