/*
 * Connects the component to push messaging in two steps: the first frame starts a dependency
 * check, and its continuation on a worker thread subscribes the two handlers. The Subscription
 * block, held by shared_ptr, is where the threads meet: its mutex guards the owner pointer and the
 * handler ids. OnDestroy clears the owner and takes the ids, so a check that ends later subscribes
 * nothing.
 */
#include "platform/firebase_helper.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "platform/platform_interface.h"

namespace platform {

FirebaseHelper::FirebaseHelper() : FirebaseHelper(PushMessaging::Get()) {}

FirebaseHelper::FirebaseHelper(PushMessaging& sdk)
    : sdk_(&sdk), subscription_(std::make_shared<Subscription>()) {}

void FirebaseHelper::OnCreate() {
  engine::Engine::Current().KeepAcrossScenes(Owner());
}

void FirebaseHelper::OnBeforeFirstFrame() {
  engine::Log::Line("FirebaseHelper: target platform Android");
  if (!Qorvex::PlatformInterface::Instance()->isDeviceSupportGooglePlay()) {
    engine::Log::Line("PuzzleActivity This device is not supported googleplay.");
    return;
  }
  engine::Log::Line("PuzzleActivity This device is supported googleplay.");

  // Set before the check starts, since the continuation may run at once on another thread and
  // takes a null owner to mean a destroyed component.
  subscription_->owner = this;
  PushMessaging* sdk = sdk_;
  // The continuation gets a weak reference and no pointer to the component, so it can safely find
  // both gone. The SDK is held by plain pointer and has to outlive the check.
  std::weak_ptr<Subscription> weak = subscription_;
  sdk->CheckDependenciesAsync([sdk, weak](const PushMessaging::CheckResult& result) {
    // Runs on the SDK's worker thread.
    auto* status = std::get_if<DependencyStatus>(&result);
    if (status == nullptr) return;  // the check itself failed: push stays off, silently
    if (*status != DependencyStatus::Available) {
      engine::Log::Error("Could not resolve all Firebase dependencies: " +
                         DependencyStatusName(*status));
      return;
    }
    auto sub = weak.lock();
    if (!sub) return;
    // Held across both subscriptions, so OnDestroy sees either none or both: it runs first and
    // clears the owner, or it waits and then finds both ids to remove.
    std::lock_guard lock(sub->mutex);
    if (sub->owner == nullptr) return;  // destroyed while the check ran
    // The handlers keep this raw pointer without taking the mutex. It stays valid because
    // OnDestroy unsubscribes them before the component goes away.
    FirebaseHelper* owner = sub->owner;
    sub->message_handler = sdk->MessageReceived.Subscribe(
        [owner](const PushMessaging& s, const MessageReceivedEvent& e) {
          owner->OnMessageReceived(s, e);
        });
    sub->token_handler =
        sdk->TokenReceived.Subscribe([owner](const PushMessaging& s, const TokenReceivedEvent& e) {
          owner->OnTokenReceived(s, e);
        });
    engine::Log::Line("Firebase Messaging Initialized");
  });
}

void FirebaseHelper::OnDestroy() {
  int message_handler = 0;
  int token_handler = 0;
  {
    // The lock covers only the handover of the ids. Unsubscribing happens after its release, so
    // the wait for a running handler does not hold the mutex.
    std::lock_guard lock(subscription_->mutex);
    subscription_->owner = nullptr;
    // 0 means not subscribed. Swapping it in makes a repeated call harmless, and a component
    // destroyed before its check ended has nothing to remove.
    message_handler = std::exchange(subscription_->message_handler, 0);
    token_handler = std::exchange(subscription_->token_handler, 0);
  }
  // Each waits for a delivery in progress, so no handler outlives the component.
  if (message_handler != 0) sdk_->MessageReceived.Unsubscribe(message_handler);
  if (token_handler != 0) sdk_->TokenReceived.Unsubscribe(token_handler);
}

// Optional parts add lines only when present: a message with just a sender "a" and data k=v gives
// the heading, "from: a", "data:" and "  k: v".
std::vector<std::string> FirebaseHelper::MessageLogLines(const PushMessage& message) {
  std::vector<std::string> lines{"Received a new message"};
  if (message.notification) {
    lines.push_back("title: " + message.notification->title);
    lines.push_back("body: " + message.notification->body);
    if (message.notification->android)
      lines.push_back("android channel_id: " + message.notification->android->channelId);
  }
  if (!message.from.empty()) lines.push_back("from: " + message.from);
  if (message.link) lines.push_back("link: " + *message.link);
  if (!message.data.empty()) {
    lines.push_back("data:");
    for (auto& [key, value] : message.data) lines.push_back("  " + key + ": " + value);
  }
  return lines;
}

void FirebaseHelper::OnMessageReceived(const PushMessaging& /*sender*/,
                                       const MessageReceivedEvent& e) {
  for (auto& line : MessageLogLines(e.message)) engine::Log::Line(line);
}

void FirebaseHelper::OnTokenReceived(const PushMessaging& /*sender*/,
                                     const TokenReceivedEvent& /*e*/) {
  // The token itself is left out of the log on purpose of this handler's contract: it reports the
  // event alone.
  engine::Log::Line("Received a new registration token");
}

}  // namespace platform
