/*
 * Turns a title, a text and a delay into a notification on one fixed channel. OnBeforeFirstFrame
 * registers that channel and Send depends on it, because Schedule throws std::invalid_argument for
 * an unknown channel id. OnCreate asks the engine to keep the owning object when scenes change.
 */
#include "platform/notification_manager.h"

#include "engine/engine.h"
#include "engine/instance_lookup.h"
#include "engine/log.h"
#include "engine/scene_object.h"

namespace platform {

// Weak, so this cache does not keep the component alive.
std::weak_ptr<NotificationManager> NotificationManager::_instance;

engine::Ref<NotificationManager> NotificationManager::Instance() {
  return engine::CachedInstance(_instance, kObjectName);
}

// Differs from the struct's own defaults in three fields: high importance, no badge, and private
// on the lock screen.
NotificationChannel NotificationManager::DefaultChannel() {
  NotificationChannel c;
  c.id = kChannelId;
  c.name = "Default Channel";
  c.description = "Generic Notifications";
  c.importance = NotificationImportance::High;
  c.canBypassDnd = false;
  c.canShowBadge = false;
  c.enableLights = false;
  c.enableVibration = false;
  c.vibrationPattern = {};
  c.lockScreenVisibility = LockScreenVisibility::Private;
  return c;
}

void NotificationManager::Send(const std::string& title, const std::string& body, int32_t delay) {
  engine::Log::Line("Pushing...\nTitle: " + title + "\nBody: " + body +
                    "\nDelay: " + std::to_string(delay));
  // A delay of 90 at 12:00:00 gives 12:01:30. Zero or a negative delay gives a time that is
  // already due at the next sweep.
  WallTime fire_time = WallClock::Now() + std::chrono::seconds(delay);
  LocalNotification notification;
  notification.title = title;
  notification.text = body;
  notification.fireTime = fire_time;
  LocalNotifications::Schedule(notification, kChannelId);
  engine::Log::Line("Will send at " + FormatLocalDateTime(fire_time));
}

void NotificationManager::CancelAll() {
  LocalNotifications::CancelAll();
}

void NotificationManager::OnCreate() {
  engine::Engine::Current().KeepAcrossScenes(Owner());
}

void NotificationManager::OnBeforeFirstFrame() {
  androidNotificationChannel = DefaultChannel();
  LocalNotifications::RegisterChannel(androidNotificationChannel);
}

}  // namespace platform
