#include "platform/channel_manager.h"

#include "engine/engine.h"
#include "engine/instance_lookup.h"
#include "engine/log.h"
#include "engine/scene_object.h"

namespace platform {

// Weak, so the cached lookup never keeps the component alive by itself.
std::weak_ptr<ChannelManager> ChannelManager::_instance;

ChannelManager::ChannelManager() : id("") {}

engine::Ref<ChannelManager> ChannelManager::Instance() {
  return engine::CachedInstance(_instance, kObjectName);
}

// The walks go over a copy of the list, so a channel that causes the list to
// change cannot invalidate the walk; an exception ends it.
template <class Capability, class Call>
void ChannelManager::ForEveryChannel(Call call) {
  // The copied shared_ptrs also keep each channel alive until the walk ends.
  auto channels = _channels;
  for (auto& channel : channels)
    if (auto* capability = dynamic_cast<Capability*>(channel.get())) call(*capability);
}

template <class Capability>
std::shared_ptr<Capability> ChannelManager::FirstChannel() const {
  // The result points at the capability interface but shares ownership of the whole channel, so
  // the channel outlives the call made on it even if the list is replaced meanwhile.
  for (auto& channel : _channels)
    if (auto* capability = dynamic_cast<Capability*>(channel.get()))
      return std::shared_ptr<Capability>(channel, capability);
  return nullptr;
}

void ChannelManager::Login() {
  engine::Log::Line("[Channel] 手动登录");
  ForEveryChannel<IChannelLogin>([](IChannelLogin& c) { c.Login(); });
}

void ChannelManager::TryAutoLogin() {
  engine::Log::Line("[Channel] 尝试自动登录");
  if (auto c = FirstChannel<IChannelLogin>()) c->TryAutoLogin();
}

void ChannelManager::AfterLogin(std::function<void()> action) {
  // One slot, not a queue: a second call before the login discards the first action, and an empty
  // action cancels it.
  afterLogin = std::move(action);
}

void ChannelManager::WithAccountInfo(AccountInfoCallback callback) {
  engine::Log::Line("[Channel] 获取账户信息");
  // With no login channel the callback is dropped without being called, so a caller must not
  // depend on an answer. ShowAd behaves the same way.
  if (auto c = FirstChannel<IChannelLogin>()) c->WithAccountInfo(std::move(callback));
}

void ChannelManager::ShowAd(AdResultCallback callback) {
  engine::Log::Line("[Channel] 展示广告");
  if (auto c = FirstChannel<IChannelAd>()) c->ShowAd(std::move(callback));
}

void ChannelManager::ShowAd() {
  // An empty callback means the caller does not want the result; channels have to test for it.
  ShowAd(AdResultCallback());
}

void ChannelManager::UploadLog(const std::string& label, const std::string& paramJson) {
  engine::Log::Line("[Channel] 上传日志：" + label + "\n" + paramJson);
  ForEveryChannel<IChannelLog>([&](IChannelLog& c) { c.UploadLog(label, paramJson); });
}

bool ChannelManager::CheckRealName() {
  engine::Log::Line("[Channel] 检查实名认证");
  auto c = FirstChannel<IChannelRealName>();
  return c ? c->CheckRealName() : false;
}

void ChannelManager::Feedback() {
  engine::Log::Line("[Channel] 用户反馈");
  if (auto c = FirstChannel<IChannelFeedback>()) c->Feedback();
}

void ChannelManager::UserProtocol() {
  engine::Log::Line("[Channel] 用户协议");
  if (auto c = FirstChannel<IChannelProtocol>()) c->UserProtocol();
}

void ChannelManager::PrivacyProtocol() {
  engine::Log::Line("[Channel] 隐私协议");
  if (auto c = FirstChannel<IChannelProtocol>()) c->PrivacyProtocol();
}

void ChannelManager::IdentifyProtocol() {
  engine::Log::Line("[Channel] 认证协议");
  if (auto c = FirstChannel<IChannelProtocol>()) c->IdentifyProtocol();
}

std::string ChannelManager::GetChannels() const {
  std::string names;
  for (size_t i = 0; i < _channels.size(); ++i) {
    if (i > 0) names += ", ";
    names += _channels[i]->ClassName();
  }
  return names;
}

void ChannelManager::OnCreate() {
  engine::Engine::Current().KeepAcrossScenes(Owner());
}

void ChannelManager::OnBeforeFirstFrame() {
  // Set before the channels run, so InstallChannels already refuses a new list from inside an
  // Init, and still does after an Init that threw.
  initialised_ = true;
  engine::Log::Line("[Channel] 渠道初始化");
  ForEveryChannel<IChannelInit>([](IChannelInit& c) { c.Init(); });
  engine::Log::Line("当前渠道: " + GetChannels());
}

void ChannelManager::OnPause(bool paused) {
  engine::Log::Line(std::string("[Channel] 前后台切换 ") + (paused ? "True" : "False"));
  ForEveryChannel<IChannelOnApplicationPauseHandler>(
      [paused](IChannelOnApplicationPauseHandler& c) { c.OnApplicationPause(paused); });
}

void ChannelManager::OnDestroy() {
  engine::Log::Line("[Channel] 退出");
  // The action may hold a Lua function: let go of it even when a channel fails,
  // so the Lua environment can be disposed after the component.
  struct Release {
    ChannelManager* self;
    ~Release() { self->ReleaseLuaReferences(); }
  } release{this};
  ForEveryChannel<IChannelOnApplicationQuitHandler>(
      [](IChannelOnApplicationQuitHandler& c) { c.OnApplicationQuit(); });
}

}  // namespace platform
