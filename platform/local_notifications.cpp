/*
 * Keeps channels and notifications in one process-wide state and hands out copies of its lists. No
 * timer runs here: a notification whose time has come moves from scheduled to shown when Schedule,
 * Scheduled or Shown next sweeps the lists. Nothing is locked, so callers have to stay on one
 * thread.
 */
#include "platform/local_notifications.h"

#include <algorithm>
#include <stdexcept>

namespace platform {
namespace {

struct State {
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> scheduled;
  std::vector<ScheduledNotification> shown;
  // CancelAll leaves this counter alone, so ids keep rising after a cancel; ResetForTesting puts
  // it back to 1.
  int next_id = 1;
};

State& TheState() {
  static State state;
  return state;
}

// Moves every notification whose fire time has passed to the shown list.
void ShowDue() {
  auto& s = TheState();
  WallTime now = WallClock::Now();
  // Waiting entries move to the front and due ones to the tail, both groups still in scheduling
  // order. A fire time equal to now counts as due.
  auto due = std::stable_partition(s.scheduled.begin(), s.scheduled.end(),
                                   [now](auto& n) { return n.notification.fireTime > now; });
  s.shown.insert(s.shown.end(), due, s.scheduled.end());
  s.scheduled.erase(due, s.scheduled.end());
}

}  // namespace

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  auto& channels = TheState().channels;
  auto it =
      std::find_if(channels.begin(), channels.end(), [&](auto& c) { return c.id == channel.id; });
  if (it == channels.end())
    channels.push_back(channel);
  else
    *it = channel;
}

std::vector<NotificationChannel> LocalNotifications::Channels() {
  return TheState().channels;
}

int LocalNotifications::Schedule(const LocalNotification& notification,
                                 const std::string& channel_id) {
  auto& s = TheState();
  bool known = std::any_of(s.channels.begin(), s.channels.end(),
                           [&](auto& c) { return c.id == channel_id; });
  // Checked before anything changes, so a refused call uses up no id.
  if (!known)
    throw std::invalid_argument("no notification channel registered with id \"" + channel_id +
                                "\"");
  // The sweep runs before the new entry is added, so even one with a past fire time is returned as
  // scheduled first and moves at the next sweep.
  ShowDue();
  int id = s.next_id++;
  s.scheduled.push_back({id, channel_id, notification});
  return id;
}

void LocalNotifications::CancelAll() {
  auto& s = TheState();
  s.scheduled.clear();
  s.shown.clear();
}

std::vector<ScheduledNotification> LocalNotifications::Scheduled() {
  ShowDue();
  return TheState().scheduled;
}

std::vector<ScheduledNotification> LocalNotifications::Shown() {
  ShowDue();
  return TheState().shown;
}

void LocalNotifications::ResetForTesting() {
  TheState() = State{};
}

}  // namespace platform
