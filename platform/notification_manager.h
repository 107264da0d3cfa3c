#pragma once
// Local notifications for the game code: one channel registered at start,
// notifications scheduled with a delay in seconds, and cancel all.

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "platform/local_notifications.h"

namespace platform {

class NotificationManager : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "Notification Manager";
  static constexpr const char* kChannelId = "channel_id";

  // The component on the scene object "Notification Manager"; null when there is none.
  static engine::Ref<NotificationManager> Instance();

  std::string KindName() const override { return "NotificationManager"; }

  // Schedules one notification on "channel_id", fired delay seconds from now.
  void Send(const std::string& title, const std::string& body, int32_t delay);
  // Cancels every notification of the app, scheduled and shown.
  void CancelAll();

  // The channel registered before the first frame.
  NotificationChannel androidNotificationChannel;

  // The channel as this component registers it.
  static NotificationChannel DefaultChannel();

 protected:
  void OnCreate() override;
  void OnBeforeFirstFrame() override;

 private:
  static std::weak_ptr<NotificationManager> _instance;
};

}  // namespace platform
