#pragma once
// Lua components in scene files, placed by module name: the module is
// required while the file is read (a module that cannot be had refuses the
// file), and its component is added with AddLuaComponent once the tree is
// whole, or, when the entry script has not finished yet (CreateLuaComponent
// is read from it), as soon as it has. Written back, a Lua component is the
// module whose table it was made with (package.loaded is searched); one made
// from a table that is no module's is left out with a line saying so.

#include <string>
#include <vector>

#include "engine/scene_data/scene_file.h"

namespace luabridge {

class LuaSceneComponents final : public engine::ScriptedComponents {
 public:
  void Prepare(const std::string& module) override;
  void Place(engine::SceneObject& object, const std::string& module) override;
  std::optional<std::vector<std::string>> ModulesOf(
      const engine::Component& component) const override;
};

// Installs the one instance for scene files (at start-up, with the Lua types).
void UseLuaSceneComponents();

}  // namespace luabridge
