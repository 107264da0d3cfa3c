/*
 * Answers login and ad requests synchronously, without contacting any service. Both login entry
 * points share SucceedLogin, which runs the action waiting in the manager's afterLogin; without a
 * manager or an action, just the success line is written.
 */
#include "platform/channel_dummy.h"

#include <exception>

#include "engine/log.h"
#include "platform/channel_manager.h"

namespace platform {

void ChannelDummy::SucceedLogin(const char* success_line) {
  auto manager = ChannelManager::Instance();
  try {
    if (manager && manager->afterLogin) {
      // Run a copy: the action may replace afterLogin while it runs.
      auto action = manager->afterLogin;
      action();
      manager->afterLogin = nullptr;
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Unhandled error in ChannelDummy after-login action: ") +
                       e.what());
    return;
  } catch (...) {
    engine::Log::Error("Unhandled error in ChannelDummy after-login action: unknown error");
    return;
  }
  engine::Log::Line(success_line);
}

void ChannelDummy::Login() {
  SucceedLogin("[Channel][Dummy] 登录成功");
}

void ChannelDummy::TryAutoLogin() {
  SucceedLogin("[Channel][Dummy] 自动登录成功");
}

void ChannelDummy::WithAccountInfo(AccountInfoCallback callback) {
  // Calling an empty std::function throws std::bad_function_call, so an absent callback is tested
  // for first.
  if (callback) callback("");
}

void ChannelDummy::ShowAd(AdResultCallback callback) {
  if (callback) callback(ChannelAdResult::SUCCESS);
}

}  // namespace platform
