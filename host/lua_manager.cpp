#include "host/lua_manager.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "engine/instance_lookup.h"
#include "engine/log.h"
#include "host/build_config.h"
#include "host/code_store.h"
#include "host/crypt.h"
#include "host/disposable_behaviour.h"
#include "host/game_core_config.h"
#include "host/lua_event_handler.h"
#include "host/shipped_code.h"
#include "scripting/lua_reference_holder.h"
#include "tween/tweens.h"

namespace host {
namespace {

LuaManager::Hooks g_hooks;
std::shared_ptr<SourceFolderLoader> g_source_folder;
std::weak_ptr<LuaManager> g_instance;

// No file can be named after a module name that holds a NUL byte.
bool NamesNoFile(const std::string& name) {
  return name.find('\0') != std::string::npos;
}

// The entry script as the stand-alone interpreter reads a file: a UTF-8
// byte-order mark is skipped, and so is the text of a first line starting
// with "#" (its newline is kept, so line numbers stay those of the file).
std::string_view RunnableSource(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  if (text.starts_with('#')) text.remove_prefix(std::min(text.find('\n'), text.size()));
  return text;
}

scripting::LuaLibraries LibrariesOf(LuaLibrarySet set) {
  switch (set) {
    case LuaLibrarySet::All:
      return scripting::LuaLibraries::All;
    case LuaLibrarySet::Game:
      return scripting::LuaLibraries::Game;
  }
  throw std::logic_error("LuaManager: unknown Lua library set");
}

engine::SceneObject& RequireObject(engine::Engine& engine, const char* name) {
  auto object = engine.Find(name);
  if (!object)
    throw std::runtime_error(std::string("LuaManager: the active scene object \"") + name +
                             "\" is missing");
  return *object;
}

}  // namespace

void LuaManager::SetHooks(Hooks hooks) {
  g_hooks = std::move(hooks);
}

void LuaManager::UseSourceFolder(std::shared_ptr<SourceFolderLoader> source) {
  g_source_folder = std::move(source);
}

std::shared_ptr<SourceFolderLoader> LuaManager::SourceFolder() {
  return g_source_folder;
}

LuaManager::LuaManager(engine::TextAsset entry) : LuaEntry(std::move(entry)) {}

LuaManager::~LuaManager() {
  // References first: they must not outlive the state they point into.
  ClearReferences();
  environment_.reset();
}

std::shared_ptr<LuaManager> LuaManager::Instance() {
  return engine::CachedInstance(g_instance, kObjectName);
}

// ------------------------------------------------------------- creation

void LuaManager::OnCreate() {
  engine::Engine& engine = Owner().OwningEngine();
  engine.SetSleepTimeout(-1);
  engine.KeepAcrossScenes(Owner());
  if (g_hooks.add_code_updater) g_hooks.add_code_updater(Owner());
  engine::SceneObject& canvas = RequireObject(engine, "Canvas");
  if (g_hooks.add_boot_view) g_hooks.add_boot_view(canvas);
  RequireObject(engine, "Reporter").SetActive(GameCoreConfig::IsEnableReporter());
  if (g_hooks.init_streaming_reader) g_hooks.init_streaming_reader();

  environment_ =
      std::make_unique<scripting::LuaEnvironment>(LibrariesOf(BuildConfig::LuaLibraries()));
  if (auto source = g_source_folder) {
    AddSourceFolderLoader(*environment_, std::move(source));
    return;
  }
  environment_->AddLoader(&LuaManager::Loader);
  environment_->AddLoader(&LuaManager::AssetCodeLoader);
  environment_->AddLoader(&LuaManager::PersistentCodeLoader);
}

// ------------------------------------------------------------- loaders

std::optional<std::string> LuaManager::Loader(const std::string& name) {
  if (NamesNoFile(name)) return std::nullopt;
  const std::string path = ModulePath(name);
  return ReadShippedCode(path, path + ".lua");
}

std::optional<std::string> LuaManager::AssetCodeLoader(const std::string& name) {
  if (NamesNoFile(name)) return std::nullopt;
  return ReadCipheredFile(
      AssetCodeStoreFile(engine::Engine::Current().PersistentDataFolder(), name));
}

std::optional<std::string> LuaManager::PersistentCodeLoader(const std::string& name) {
  if (NamesNoFile(name)) return std::nullopt;
  return ReadCipheredFile(FlatStoreFile(engine::Engine::Current().PersistentDataFolder(), name));
}

// ------------------------------------------------------------- entry script

void LuaManager::ActiveLua() {
  if (!environment_) throw std::logic_error("LuaManager: there is no Lua environment");
  entry_script_ = EntryScriptState::Running;
  // All five are read before any is replaced, so a global of the wrong kind
  // leaves the earlier set whole.
  CreateLuaComponentFunction create;
  scripting::LuaFunction<void()> update, fixed_update, destroy;
  scripting::LuaFunction<void(bool)> pause;
  try {
    environment_->DoString(RunnableSource(LuaEntry.Text()), LuaEntry.name);
    update = environment_->GetFunction<void()>("LuaUpdate");
    fixed_update = environment_->GetFunction<void()>("LuaFixedUpdate");
    destroy = environment_->GetFunction<void()>("LuaDestroy");
    pause = environment_->GetFunction<void(bool)>("LuaApplicationPause");
    create = environment_->GetGlobal<CreateLuaComponentFunction>("CreateLuaComponent");
  } catch (...) {
    entry_script_ = EntryScriptState::Failed;
    throw;
  }
  entry_script_ = EntryScriptState::Ran;
  LuaUpdate = std::move(update);
  LuaFixedUpdate = std::move(fixed_update);
  LuaDestroy = std::move(destroy);
  LuaApplicationPause = std::move(pause);
  CreateLuaComponent = std::move(create);
}

// ------------------------------------------------------------- forwarding

void LuaManager::OnFrame() {
  try {
    if (LuaUpdate) LuaUpdate();
  } catch (...) {
    // The tick still runs, so a failing "LuaUpdate" does not stop releases.
    if (environment_) environment_->Tick();
    throw;
  }
  if (environment_) environment_->Tick();
}

void LuaManager::OnPhysicsStep() {
  if (LuaFixedUpdate) LuaFixedUpdate();
}

void LuaManager::OnPause(bool paused) {
  if (LuaApplicationPause) LuaApplicationPause(!paused);
}

// ------------------------------------------------------------- shutdown

void LuaManager::OnDisable() {
  engine::Engine& engine = Owner().OwningEngine();
  // Each release is contained: one failing component must not leave the
  // others holding references, or the environment could not be disposed.
  for (auto& component : engine.FindAllComponents<DisposableBehaviour>())
    engine::Engine::Guard(component->KindName() + ".LuaDispose", [&] { component->LuaDispose(); });
  for (auto& component : engine.FindAllComponents<LuaEventHandler>())
    engine::Engine::Guard(component->KindName() + ".ClearLuaEvent",
                          [&] { component->ClearLuaEvent(); });
  // Every other kind that keeps Lua functions (scroll views, the network
  // client, web panels, ...): their destroy steps may come after the disposal.
  for (auto& component : engine.FindAllComponents<engine::Component>())
    if (auto* holder = dynamic_cast<scripting::LuaReferenceHolder*>(component.get()))
      engine::Engine::Guard(component->KindName() + ".ReleaseLuaReferences",
                            [&] { holder->ReleaseLuaReferences(); });
  if (LuaDestroy) engine::Engine::Guard("LuaDestroy", [&] { LuaDestroy(); });
  ClearReferences();
  // Last: LuaDestroy may still stop tweens with its own callbacks.
  tweening::Tweens::Clear();
}

void LuaManager::OnDestroy() {
  // Closed even when disposal refuses (references still held elsewhere); the
  // refusal is reported and those references become dead.
  auto environment = std::move(environment_);
  if (environment) environment->Dispose();
}

void LuaManager::Repoint(const FunctionReplacements& replaced) {
  replaced.Repoint(LuaUpdate);
  replaced.Repoint(LuaFixedUpdate);
  replaced.Repoint(LuaDestroy);
  replaced.Repoint(LuaApplicationPause);
  replaced.Repoint(CreateLuaComponent);
}

void LuaManager::ClearReferences() {
  LuaUpdate.Reset();
  LuaFixedUpdate.Reset();
  LuaDestroy.Reset();
  LuaApplicationPause.Reset();
  CreateLuaComponent.Reset();
}

}  // namespace host
