#pragma once
// An engine on a fresh temporary folder, for tests: its persistent data in
// "data", its build resources in "resources" and its streaming files in
// "streaming" under the folder. Only the persistent data folder is made (by
// the engine); a test writes the others when it needs them. The folder is
// removed after the engine is gone.
//
//   testsupport::TempEngine engine_;                      // the default options
//   testsupport::TempEngine engine_({.target_fps = 10});  // chosen ones
//   testsupport::TempEngine engine_{std::nullopt};        // none until Restart
//   engine_->CreateObject("a");  engine_ / "resources" / "a.lua";

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

// options with each folder it leaves empty set inside `folder`.
inline engine::EngineOptions EngineOptionsIn(const std::filesystem::path& folder,
                                             engine::EngineOptions options = {}) {
  if (options.persistent_data_folder.empty()) options.persistent_data_folder = folder / "data";
  if (options.resource_root.empty()) options.resource_root = folder / "resources";
  if (options.streaming_root.empty()) options.streaming_root = folder / "streaming";
  return options;
}

class TempEngine {
 public:
  explicit TempEngine(engine::EngineOptions options = {}) { Restart(std::move(options)); }
  // The folder only, for a fixture that sets up before its engine exists.
  explicit TempEngine(std::nullopt_t) {}
  ~TempEngine() { Reset(); }  // the engine goes before its folder
  TempEngine(const TempEngine&) = delete;
  TempEngine& operator=(const TempEngine&) = delete;

  // A new engine on the same folder; the old one is destroyed (and quits) first.
  engine::Engine& Restart(engine::EngineOptions options = {}) {
    Reset();
    engine_ = std::make_unique<engine::Engine>(EngineOptionsIn(dir_.Path(), std::move(options)));
    return *engine_;
  }
  // Destroys the engine; the folder stays until the end.
  void Reset() { engine_.reset(); }

  engine::Engine& operator*() const { return *engine_; }
  engine::Engine* operator->() const { return engine_.get(); }
  // Whether there is an engine now.
  explicit operator bool() const { return engine_ != nullptr; }

  const std::filesystem::path& Folder() const { return dir_.Path(); }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

 private:
  TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
