#pragma once
// Writes a snapshot of the screen when the run ends, in its quit moment: quit
// moments run before any object is destroyed (so before the Lua manager's
// shutdown and "LuaDestroy"), in creation order, and the runner adds this one
// before the boot scene, so the picture is the last frame's.

#include <filesystem>

#include "engine/component.h"

namespace app {

class EndOfRunSnapshot : public engine::Behaviour {
 public:
  explicit EndOfRunSnapshot(std::filesystem::path file) : file_(std::move(file)) {}
  // The snapshot could not be written (an error line says why).
  bool Failed() const { return failed_; }

 protected:
  void OnQuit() override;

 private:
  std::filesystem::path file_;
  bool failed_ = false;
};

}  // namespace app
