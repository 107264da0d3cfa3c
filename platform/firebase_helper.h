#pragma once
// Push messaging for devices with Google Play services: writes every push
// message to the log and notes each new registration token; both go nowhere
// else. The dependency check ends, and the handlers run, on the SDK's worker
// thread, where they touch nothing but the log.

#include <memory>
#include <mutex>
#include <vector>

#include "engine/component.h"
#include "platform/push_messaging.h"

namespace platform {

class FirebaseHelper : public engine::Behaviour {
 public:
  FirebaseHelper();
  // The SDK the component talks to (the process-wide one unless given).
  explicit FirebaseHelper(PushMessaging& sdk);

  std::string KindName() const override { return "FirebaseHelper"; }

  virtual void OnMessageReceived(const PushMessaging& sender, const MessageReceivedEvent& e);
  virtual void OnTokenReceived(const PushMessaging& sender, const TokenReceivedEvent& e);

  // The log lines of one push message, in order.
  static std::vector<std::string> MessageLogLines(const PushMessage& message);

 protected:
  void OnCreate() override;
  void OnBeforeFirstFrame() override;
  void OnDestroy() override;

 private:
  // Shared with the dependency check's continuation, which may end after the
  // component is gone: it subscribes only while the component lives.
  struct Subscription {
    std::mutex mutex;
    FirebaseHelper* owner = nullptr;
    int message_handler = 0;
    int token_handler = 0;
  };

  PushMessaging* sdk_;
  std::shared_ptr<Subscription> subscription_;
};

}  // namespace platform
