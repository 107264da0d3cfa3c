/*
 * Keeps the Lua components of one scene object and calls their functions at the engine's moments.
 * AddComponent records each function twice: in _behaviourInfos, which serves lookups, and in
 * calls_, which every dispatch runs from. Repoint and LuaDispose therefore have to treat both.
 * Start has its own path, because a failed start dispatch is taken up again from OnFrame.
 */
#include "luabridge/lua_behaviour_manager.h"

#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "host/lua_event_handler.h"
#include "host/lua_manager.h"

namespace luabridge {
namespace {

using scripting::LuaTable;
using Info = LuaBehaviourManager::LuaBehaviourInfo;

// The order must match BehaviourKey and kBehaviourKeyNames, since one index is used for all three.
// Swapping two entries would store a function under another key's member.
constexpr BehaviourFunction Info::*kFunctionMembers[kBehaviourKeyCount] = {
    &Info::Update,    &Info::LateUpdate,  &Info::OnEnable, &Info::OnDisable,
    &Info::OnDestroy, &Info::OnUIDestroy, &Info::Start};

[[noreturn]] void Refuse(const std::string& why) {
  throw std::runtime_error("LuaBehaviourManager.AddComponent: " + why);
}

}  // namespace

BehaviourFunction& Info::Function(BehaviourKey key) {
  return this->*kFunctionMembers[IndexOf(key)];
}

const BehaviourFunction& Info::Function(BehaviourKey key) const {
  return this->*kFunctionMembers[IndexOf(key)];
}

void Info::Clear() {
  LuaType.Reset();
  Behaviour.Reset();
  for (auto member : kFunctionMembers) (this->*member).Reset();
}

LuaTable LuaBehaviourManager::AddComponent(const LuaTable& luaType) {
  if (!luaType) Refuse("the Lua type is nil");
  // References recorded now would outlive the destroy step that releases them.
  if (IsDestroyed()) Refuse("the manager was destroyed");
  auto host = host::LuaManager::Instance();
  if (!host) Refuse("there is no Lua manager");
  if (!host->CreateLuaComponent) {
    // Read once the entry script has run: a component added by the entry
    // script itself comes too early, whatever it defined.
    if (host->EntryScript() != host::LuaManager::EntryScriptState::Ran)
      Refuse("CreateLuaComponent is read when the entry script has finished");
    Refuse("Lua did not define CreateLuaComponent");
  }
  scripting::LuaEnvironment* env = host->LuaEnvironment();
  if (env == nullptr) Refuse("the Lua environment is gone");

  // Stays local until every step that can throw is done, so a failure leaves no half-built entry.
  // A component added to this manager from inside CreateLuaComponent is recorded ahead of this
  // one.
  Info info;
  info.LuaType = luaType;
  info.Behaviour = host->CreateLuaComponent(OwnerRef(), luaType);
  if (!info.Behaviour) Refuse("CreateLuaComponent returned nil");
  BehaviourCallLists::Functions functions{};
  for (size_t k = 0; k < kBehaviourKeyCount; ++k) {
    auto& function = info.*kFunctionMembers[k];
    function = info.Behaviour.Get<BehaviourFunction>(kBehaviourKeyNames[k]);
    functions[k] = &function;
  }
  // Must come before the move below, because functions points into the local info.
  calls_.Append(*env, info.Behaviour, functions);
  _behaviourInfos.push_back(std::move(info));
  return _behaviourInfos.back().Behaviour;
}

LuaTable LuaBehaviourManager::GetComponent(const LuaTable& luaType) const {
  // Disposed entries stay in the list with an empty LuaType, so an empty argument must not reach
  // the comparison.
  if (!luaType) return {};
  for (const auto& info : _behaviourInfos)
    if (info.LuaType == luaType) return info.Behaviour;
  return {};
}

std::vector<LuaTable> LuaBehaviourManager::GetComponents() const {
  std::vector<LuaTable> behaviours;
  behaviours.reserve(_behaviourInfos.size());
  for (const auto& info : _behaviourInfos) behaviours.push_back(info.Behaviour);
  return behaviours;
}

void LuaBehaviourManager::OnBeforeFirstFrame() {
  start_entries_ = calls_.Count(BehaviourKey::Start);
  RunStart();
}

// If a Start fails in frame 10, start_frame_ is 10 and this frame's call skips the retry. Frame 11
// retries and records 11, so another failure waits for frame 12.
void LuaBehaviourManager::OnFrame() {
  // A start error is the start moment's own; this frame's Update still runs.
  if (start_pending_ && start_frame_ != Owner().OwningEngine().Clock().frame_count)
    engine::Engine::GuardMoment(*this, "OnBeforeFirstFrame", [this] { RunStart(); });
  Dispatch(BehaviourKey::Update);
}

// start_pending_ is cleared only when RunOnce returns normally; an error leaves it set for
// OnFrame.
void LuaBehaviourManager::RunStart() {
  start_pending_ = true;
  start_frame_ = Owner().OwningEngine().Clock().frame_count;
  calls_.RunOnce(BehaviourKey::Start, start_entries_);
  start_pending_ = false;
}

void LuaBehaviourManager::UIDestroy() {
  if (m_UIDestroyed) return;
  // Set first, so an OnUIDestroy function that calls UIDestroy again returns at once.
  m_UIDestroyed = true;
  Dispatch(BehaviourKey::OnUIDestroy);
}

void LuaBehaviourManager::Repoint(const host::FunctionReplacements& replaced) {
  if (replaced.Empty()) return;
  for (auto& info : _behaviourInfos)
    for (auto member : kFunctionMembers) replaced.Repoint(info.*member);
  // Dispatch reads only calls_, so without this the old versions would go on being called.
  calls_.Repoint(replaced.Table());
}

void LuaBehaviourManager::RepointAll(engine::Engine& engine,
                                     const host::FunctionReplacements& replaced) {
  if (replaced.Empty()) return;
  for (auto& manager : engine.FindAllComponents<LuaBehaviourManager>()) manager->Repoint(replaced);
  for (auto& handler : engine.FindAllComponents<host::LuaEventHandler>())
    handler->Repoint(replaced);
}

void LuaBehaviourManager::LuaDispose() {
  Dispatch(BehaviourKey::OnDestroy);
  for (auto& info : _behaviourInfos) info.Clear();
  calls_.Release();
}

}  // namespace luabridge
