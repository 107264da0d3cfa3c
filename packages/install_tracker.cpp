/*
 * Imitates an install-attribution service with process-wide state and the log. Init stores the
 * app's identity, Start makes or reads the install's id and schedules the answer, and only then
 * does TrackEvent accept events. The answer travels through a component on a scene object kept
 * across scenes, which calls back on a later frame.
 */
#include "packages/install_tracker.h"

#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/scene_object.h"
#include "engine/uuid.h"
#include "packages/attribution_answer.h"

namespace packages {
namespace {

struct TrackerState {
  std::string app_key;
  std::string app_id;
  bool initialised = false;
  bool started = false;
  std::string customer_user_id;
  int64_t tracked = 0;
};

TrackerState& State() {
  // Built on first use and shared by all the static methods, so a second Init overwrites the key
  // and app id but keeps the started flag and count.
  static TrackerState state;
  return state;
}

// 32 lower-case hexadecimal digits: a random UUID without its hyphens.
std::string NewAttributionId() {
  std::string id = engine::GenerateRandomUuid();
  std::erase(id, '-');
  return id;
}

// The install's id, made on first use.
std::string AttributionId() {
  engine::Preferences& prefs = engine::Engine::Current().Prefs();
  if (!prefs.HasKey(InstallTracker::kIdPreference))
    prefs.SetString(InstallTracker::kIdPreference, NewAttributionId());
  return prefs.GetString(InstallTracker::kIdPreference);
}

std::shared_ptr<AttributionAnswer> AnswerComponent() {
  engine::Engine& engine = engine::Engine::Current();
  // Reuses a component already in a scene, so a second Start replaces a callback still waiting
  // instead of adding another object.
  for (auto& answer : engine.FindAllComponents<AttributionAnswer>())
    if (answer->Owner().InScene()) return answer;
  auto object = engine.CreateObject(AttributionAnswer::kObjectName);
  engine.KeepAcrossScenes(*object);
  return object->AddComponent<AttributionAnswer>();
}

}  // namespace

void InstallTracker::Init(const std::string& app_key, const std::string& app_id) {
  // Checked before any write: a failed Init leaves earlier values intact.
  if (app_key.empty()) throw std::invalid_argument("install tracking needs an app key");
  TrackerState& state = State();
  state.app_key = app_key;
  state.app_id = app_id;
  state.initialised = true;
}

void InstallTracker::Start(scripting::LuaFunction<void(TextMap)> on_attribution) {
  TrackerState& state = State();
  if (!state.initialised) throw std::logic_error("install tracking: Init comes before Start");
  // Fetched before started is set, so an exception here leaves tracking unstarted.
  const std::string id = AttributionId();
  state.started = true;
  engine::Log::Line("install tracking started for app \"" + state.app_id + "\"");
  // Without a callback no scene object is created.
  if (on_attribution)
    AnswerComponent()->Schedule(std::move(on_attribution),
                                {{"status", "organic"}, {"attribution_id", id}});
}

bool InstallTracker::Started() {
  return State().started;
}

void InstallTracker::SetCustomerUserId(const std::string& id) {
  State().customer_user_id = id;
}

const std::string& InstallTracker::CustomerUserId() {
  return State().customer_user_id;
}

void InstallTracker::TrackEvent(const std::string& name, const std::optional<TextMap>& values) {
  TrackerState& state = State();
  if (!state.started) throw std::logic_error("install tracking: Start comes before TrackEvent");
  if (name.empty()) throw std::invalid_argument("a tracked event needs a name");
  std::string line = "install tracking event \"" + name + "\"";
  // Values follow the name as key=value: "login" with level 3 logs install tracking event "login"
  // level=3. An absent map and an empty one log the same line.
  if (values)
    for (const auto& [key, value] : *values) line += " " + key + "=" + value;
  engine::Log::Line(line);
  ++state.tracked;
}

int64_t InstallTracker::TrackedEventCount() {
  return State().tracked;
}

std::string InstallTracker::GetAttributionId() {
  // Asking before Start returns empty text and does not create the stored id.
  return State().started ? AttributionId() : std::string();
}

void InstallTracker::Reset() {
  // The attribution id lives in the preferences, so it survives this and the next Start reads the
  // same one.
  State() = TrackerState();
}

}  // namespace packages
