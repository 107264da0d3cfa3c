#pragma once
// --watch: at the start of each frame (the runner adds it before the boot
// scene, so it runs before any Lua of the frame), reloads the modules of the
// Lua manager's source folder whose files changed (host::ModuleReloader),
// then points the host's references to replaced functions at their new
// versions: the Lua components' moment functions, the UI event handlers'
// functions and the Lua manager's five globals. Does nothing without a source
// folder, before the Lua environment exists and once the Lua manager is
// disabled (shut down).

#include <memory>

#include "engine/component.h"
#include "host/module_reloader.h"

namespace app {

class ModuleWatch : public engine::Behaviour {
 public:
  ModuleWatch();
  ~ModuleWatch() override;
  std::string KindName() const override { return "ModuleWatch"; }

 protected:
  void OnFrame() override;

 private:
  // The folder and environment reloader_ works on.
  std::shared_ptr<host::SourceFolderLoader> source_;
  const void* environment_ = nullptr;
  std::unique_ptr<host::ModuleReloader> reloader_;
};

}  // namespace app
