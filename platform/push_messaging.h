#pragma once
// Stand-in for the push-messaging SDK: an asynchronous dependency check, and
// two events (message received, registration token received), all delivered
// on the SDK's own worker thread in the order they were started or injected.
// Tests and the desktop runner inject messages and tokens.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "platform/push_event.h"

namespace platform {

enum class DependencyStatus : int32_t {
  Available = 0,
  Disabled = 1,
  Invalid = 2,
  Missing = 3,
  PermissionDenied = 4,
  Updating = 5,
  UpdateRequired = 6,
  Other = 7,
};
std::string DependencyStatusName(DependencyStatus status);

// Members carry initialisers so designated initialisers may leave any out.
struct AndroidNotificationParams {
  std::string channelId{};
};

struct PushNotification {
  std::string title{};
  std::string body{};
  std::optional<AndroidNotificationParams> android{};
};

struct PushMessage {
  std::string from{};  // the sender; empty when unknown
  std::optional<PushNotification> notification{};
  std::optional<std::string> link{};
  std::vector<std::pair<std::string, std::string>> data{};  // in the order sent
};

struct MessageReceivedEvent {
  PushMessage message;
};

struct TokenReceivedEvent {
  std::string token;
};

class PushMessaging {
 public:
  // The status, or the error the check itself ended with.
  using CheckResult = std::variant<DependencyStatus, std::exception_ptr>;
  using CheckDone = std::function<void(const CheckResult&)>;

  static PushMessaging& Get();

  PushMessaging();
  ~PushMessaging();  // finishes the queued work, then stops the worker
  PushMessaging(const PushMessaging&) = delete;
  PushMessaging& operator=(const PushMessaging&) = delete;

  // Runs the check; done runs on the worker thread.
  void CheckDependenciesAsync(CheckDone done);

  PushEvent<PushMessaging, MessageReceivedEvent> MessageReceived;
  PushEvent<PushMessaging, TokenReceivedEvent> TokenReceived;

  // What the next checks report (Available unless set).
  void SetDependencyOutcome(CheckResult outcome);
  // Raise the events on the worker thread, as a message or a new token arrives.
  void InjectMessage(PushMessage message);
  void InjectToken(std::string token);

  // Blocks until every job started before the call has finished.
  void WaitIdle();

 private:
  void Post(std::function<void()> job);
  void WorkerLoop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  CheckResult outcome_ = DependencyStatus::Available;
  std::thread worker_;
};

}  // namespace platform
