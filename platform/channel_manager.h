#pragma once
// The channel manager: logs each request of the game code, forwards it to the
// channels that offer the capability (every one, or the first one, depending
// on the request) and passes their results back through the callbacks. It also
// forwards pause, resume and quit to the channels that want them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "platform/channel_base.h"
#include "scripting/lua_reference_holder.h"

namespace platform {

class ChannelManager : public engine::Behaviour, public scripting::LuaReferenceHolder {
 public:
  static constexpr const char* kObjectName = "Channel Manager";

  ChannelManager();

  // The component on the scene object "Channel Manager"; null when there is none.
  static engine::Ref<ChannelManager> Instance();

  std::string KindName() const override { return "ChannelManager"; }

  // Requests of the game code.
  void Login();                                   // every channel with IChannelLogin
  void TryAutoLogin();                            // the first one
  void AfterLogin(std::function<void()> action);  // replaces afterLogin
  void WithAccountInfo(AccountInfoCallback callback);
  void ShowAd(AdResultCallback callback);
  void ShowAd();
  void UploadLog(const std::string& label, const std::string& paramJson);  // every channel
  bool CheckRealName();  // false when no channel has the capability
  void Feedback();
  void UserProtocol();
  void PrivacyProtocol();
  void IdentifyProtocol();
  // Display names of all channels in list order, joined by ", ".
  std::string GetChannels() const;

  // Public state the game code and the channels use.
  std::string id;
  // Run once by a channel after a successful login, then cleared.
  std::function<void()> afterLogin;

  // Lets go of afterLogin, which may be a Lua function (the other callbacks
  // are answered before their request returns).
  void ReleaseLuaReferences() override { afterLogin = nullptr; }

 protected:
  void OnCreate() override;
  void OnBeforeFirstFrame() override;
  void OnPause(bool paused) override;
  void OnDestroy() override;

 private:
  friend void InstallChannels(ChannelManager& manager,
                              std::vector<std::shared_ptr<ChannelBase>> channels);

  template <class Capability, class Call>
  void ForEveryChannel(Call call);
  template <class Capability>
  std::shared_ptr<Capability> FirstChannel() const;

  static std::weak_ptr<ChannelManager> _instance;
  std::vector<std::shared_ptr<ChannelBase>> _channels;
  bool initialised_ = false;
};

}  // namespace platform
