#pragma once
// The stand-by channel: login and ads that succeed at once. Builds for a
// channel without its own implementation get it.

#include "platform/channel_base.h"

namespace platform {

class ChannelDummy : public ChannelBase, public IChannelLogin, public IChannelAd {
 public:
  // Both run the manager's afterLogin (if set), clear it and log success, all
  // before returning. An error from the action is logged and kept from the
  // caller; afterLogin then stays set and no success line is written.
  void Login() override;
  void TryAutoLogin() override;
  void WithAccountInfo(AccountInfoCallback callback) override;  // an empty string
  void ShowAd(AdResultCallback callback) override;              // SUCCESS

 private:
  void SucceedLogin(const char* success_line);
};

}  // namespace platform
