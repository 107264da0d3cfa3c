#pragma once
// LuaManager: the component the shell starts with. It lives on the scene
// object "Lua Manager", owns the one Lua environment of the process with its
// three module loaders, runs the entry script when the boot flow hands over
// (ActiveLua), forwards frame, physics-step and pause moments to the entry
// script's globals, and takes the Lua world down in a fixed order.
//
// Creation (OnCreate, in order): screen never sleeps; "Lua Manager" survives
// scene changes; the code updater is added (hook); the boot view is added to
// "Canvas" (hook); "Reporter" is switched by IsEnableReporter; the
// streaming-files reader is initialised (hook); the environment is created
// with the build's Lua libraries (BuildConfig::LuaLibraries);
// the loaders Loader, AssetCodeLoader, PersistentCodeLoader are added (or,
// with a source folder, only that folder's loader).
//
// Shutdown (OnDisable): LuaDispose of every DisposableBehaviour in memory,
// ClearLuaEvent of every LuaEventHandler, ReleaseLuaReferences of every other
// component that is a scripting::LuaReferenceHolder, "LuaDestroy", the five references
// cleared, the tweening library reset. OnDestroy disposes the environment.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/resources.h"
#include "engine/component.h"
#include "engine/scene_object.h"
#include "host/module_reloader.h"
#include "host/source_folder_loader.h"
#include "scripting/lua_environment.h"
#include "scripting/lua_function.h"
#include "scripting/lua_table.h"

namespace host {

class LuaManager : public engine::Behaviour {
 public:
  using CreateLuaComponentFunction = scripting::LuaFunction<scripting::LuaTable(
      std::shared_ptr<engine::SceneObject>, scripting::LuaTable)>;

  // Steps that belong to other subsystems. Each is skipped while empty; the
  // subsystem that owns the step installs it before the boot scene is built.
  struct Hooks {
    // Creation step 3: adds the code updater to the "Lua Manager" object.
    std::function<void(engine::SceneObject& lua_manager)> add_code_updater;
    // Creation step 4: adds the boot view to the "Canvas" object.
    std::function<void(engine::SceneObject& canvas)> add_boot_view;
    // Creation step 6: initialises the reader of the build's streaming files.
    std::function<void()> init_streaming_reader;
  };
  static void SetHooks(Hooks hooks);

  // Code from a plain source folder: when set before the creation step, its
  // loader is the environment's only module loader, in place of Loader,
  // AssetCodeLoader and PersistentCodeLoader. Null (the default) for those.
  static void UseSourceFolder(std::shared_ptr<SourceFolderLoader> source);
  static std::shared_ptr<SourceFolderLoader> SourceFolder();

  static constexpr const char* kObjectName = "Lua Manager";

  // entry: the plain-text entry script; its name is the chunk name.
  explicit LuaManager(engine::TextAsset entry);
  ~LuaManager() override;

  // The live LuaManager on the active scene object "Lua Manager", cached until
  // that component is destroyed; null when there is none.
  static std::shared_ptr<LuaManager> Instance();

  // Runs the entry script in the global environment and takes the five
  // globals, replacing the references held. As in a Lua file, a leading
  // byte-order mark and a first line starting with "#" are skipped. A Lua
  // error is raised to the caller (scripting::LuaError) and leaves the
  // references as they were.
  void ActiveLua();

  // Where the entry script is: not run yet, running (ActiveLua is under way),
  // ran (its globals are read), or failed (its last run raised an error).
  enum class EntryScriptState { NotRun, Running, Ran, Failed };
  EntryScriptState EntryScript() const { return entry_script_; }

  // The module loaders. Each returns the whole file deciphered, or nothing.
  // Loader: code store, unless IsIgnoreCdnCode; then the build resource
  // <module path>.lua. AssetCodeLoader: the asset-code store.
  // PersistentCodeLoader: the flat store. A file that exists but cannot be
  // read throws (a Lua error of the require).
  static std::optional<std::string> Loader(const std::string& name);
  static std::optional<std::string> AssetCodeLoader(const std::string& name);
  static std::optional<std::string> PersistentCodeLoader(const std::string& name);

  // The environment: null before creation and once disposed.
  scripting::LuaEnvironment* LuaEnvironment() const { return environment_.get(); }

  // The entry script, as the boot scene assigned it.
  engine::TextAsset LuaEntry;

  // The entry script's globals; empty until ActiveLua and after shutdown.
  scripting::LuaFunction<void()> LuaUpdate;
  scripting::LuaFunction<void()> LuaFixedUpdate;
  scripting::LuaFunction<void()> LuaDestroy;
  scripting::LuaFunction<void(bool)> LuaApplicationPause;
  CreateLuaComponentFunction CreateLuaComponent;

  // Points those of the five references that a module reload replaced at
  // the new functions.
  void Repoint(const FunctionReplacements& replaced);

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnPause(bool paused) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ClearReferences();

  std::unique_ptr<scripting::LuaEnvironment> environment_;
  EntryScriptState entry_script_ = EntryScriptState::NotRun;
};

}  // namespace host
