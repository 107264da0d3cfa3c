#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/scene_data/prefab.h"
#include "engine/scene_data/scene_assets.h"
#include "engine/scene_data/scene_file.h"
#include "luabridge/engine_lua.h"
#include "luabridge/lua_scene_components.h"
#include "luabridge/transform_ref.h"
#include "scripting/scripting.h"

namespace luabridge {
namespace {

using engine::Prefab;
using engine::SceneObject;
using ObjectRef = std::shared_ptr<SceneObject>;

// A scene-file error as the one line Lua sees: file, object path, key, reason.
template <class F>
auto WithFileLine(const std::string& source, F&& f) {
  try {
    return f();
  } catch (const engine::SceneDataError& e) {
    throw std::runtime_error(e.Line(source));
  }
}

}  // namespace

ObjectRef InstantiatePrefab(const Prefab& prefab, const ObjectRef& parent) {
  return WithFileLine(prefab.File().source, [&] {
    return engine::Instantiate(engine::Engine::Current(), prefab, parent);
  });
}

void RegisterEngineSceneDataLuaTypes() {
  UseLuaSceneComponents();
  scripting::RegisterHostType<Prefab>("Engine.Prefab", [](auto& t) {
    t.template Base<engine::Object>();
    // A prefab from a scene file's text; source names it in error lines.
    t.StaticMethod("FromText", [](const std::string& text, std::optional<std::string> source) {
      const std::string name = source.value_or("prefab text");
      return WithFileLine(name, [&] {
        return Prefab::FromText(text, name, engine::ResourceAssets(engine::Engine::Current()));
      });
    });
  });
  // The scene-file text of a tree (with every component and its settings),
  // or of the whole scene when no object is given.
  scripting::RegisterStaticClass("Engine.SceneFile", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod(
        "Write",
        [](const ObjectRef& root) {
          if (root) return engine::WriteSceneObjects(std::vector{root});
          return engine::WriteSceneObjects(engine::Engine::Current().RootObjects());
        },
        scripting::Nullable<1>);
  });
}

}  // namespace luabridge
