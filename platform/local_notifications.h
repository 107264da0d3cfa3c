#pragma once
// Stand-in for the phone's local-notification package: channels, notifications
// scheduled at a fire time, cancel all. A scheduled notification counts as
// shown once its fire time has passed while the app runs. What is scheduled
// and shown can be inspected. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/wall_clock.h"

namespace platform {

enum class NotificationImportance : int32_t { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };
enum class LockScreenVisibility : int32_t { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
  bool canBypassDnd = false;
  bool canShowBadge = true;
  bool enableLights = false;
  bool enableVibration = false;
  std::vector<int64_t> vibrationPattern;
  LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;
};

struct LocalNotification {
  std::string title;
  std::string text;
  WallTime fireTime;
  // Left at the package's defaults unless a caller sets them.
  std::string smallIcon;
  std::string largeIcon;
  std::optional<std::chrono::seconds> repeatInterval;
};

struct ScheduledNotification {
  int id = 0;
  std::string channelId;
  LocalNotification notification;
};

class LocalNotifications {
 public:
  LocalNotifications() = delete;

  // Adds the channel, or updates the one with the same id.
  static void RegisterChannel(const NotificationChannel& channel);
  static std::vector<NotificationChannel> Channels();

  // Schedules the notification on a registered channel and returns its id.
  // Throws std::invalid_argument for a channel that was never registered.
  static int Schedule(const LocalNotification& notification, const std::string& channel_id);

  // Cancels every notification of the app, scheduled and shown.
  static void CancelAll();

  // As of the wall clock's present time: the notifications still waiting, in
  // scheduling order, and those shown, in the order they appeared.
  static std::vector<ScheduledNotification> Scheduled();
  static std::vector<ScheduledNotification> Shown();

  static void ResetForTesting();
};

}  // namespace platform
