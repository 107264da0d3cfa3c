#pragma once
// Writes a snapshot of the screen when the run ends, in its quit moment. Quit
// moments run in creation order: added before the boot scene, it paints the
// last frame, not what the Lua manager's shutdown leaves.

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
