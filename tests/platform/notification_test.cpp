/*
 * Checks how notifications are sent, shown and cancelled against a clock that the test moves by
 * hand. The fixture points WallClock at now_, adds the manager and steps the engine once, because
 * scheduling on a channel that is not registered throws. LocalNotifications sorts its entries into
 * scheduled and shown by the clock, so assigning now_ is enough to make one due. Clock source and
 * notification lists are process-wide and are reset around the tests that use the fixture. The
 * last two tests work without the manager.
 */
#include "platform/notification_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/scene_object.h"
#include "platform/local_notifications.h"
#include "platform/wall_clock.h"
#include "tests/platform/platform_fixture.h"

namespace {

using platform::LocalNotifications;
using platform::NotificationManager;
using platform::WallTime;
using std::chrono::seconds;

// 2024-03-01 12:00:00 UTC
const WallTime kStart = WallTime(seconds(1709294400));

class NotificationTest : public platformtest::EngineFixture {
 protected:
  NotificationTest() {
    // The source reads now_ at each call, so a test changes the time by plain assignment.
    platform::WallClock::SetSourceForTesting([this] { return now_; });
    manager_ = engine_->CreateObject("Notification Manager")->AddComponent<NotificationManager>();
    engine_->Step();  // registers the channel
    log_.Clear();
  }

  // The source captures this test, so it is removed before now_ is destroyed. The base destructor
  // clears it too, but only after the members here are gone.
  ~NotificationTest() override { platform::WallClock::SetSourceForTesting(nullptr); }

  WallTime now_ = kStart;
  engine::Ref<NotificationManager> manager_;
};

TEST_F(NotificationTest, ChannelIsRegisteredBeforeTheFirstFrame) {
  auto channels = LocalNotifications::Channels();
  ASSERT_EQ(channels.size(), 1u);
  const auto& c = channels[0];
  EXPECT_EQ(c.id, "channel_id");
  EXPECT_EQ(c.name, "Default Channel");
  EXPECT_EQ(c.description, "Generic Notifications");
  // Compared as numbers, which pins the enum's value and not just its name.
  EXPECT_EQ(static_cast<int>(c.importance), 4);
  EXPECT_FALSE(c.canBypassDnd);
  EXPECT_FALSE(c.canShowBadge);
  EXPECT_FALSE(c.enableLights);
  EXPECT_FALSE(c.enableVibration);
  EXPECT_TRUE(c.vibrationPattern.empty());
  EXPECT_EQ(static_cast<int>(c.lockScreenVisibility), 0);
  EXPECT_EQ(manager_->androidNotificationChannel.id, "channel_id");
}

TEST_F(NotificationTest, SendLogsAndSchedulesAtTheFireTime) {
  struct Case {
    int32_t delay;
    bool shown_at_once;
  };
  // With the clock standing at kStart, a delay of 0 is due at once, while 3600 lies an hour ahead.
  const Case cases[] = {{0, true}, {3600, false}};
  for (const auto& c : cases) {
    // Without this the second case would find the notification of the first and count two.
    LocalNotifications::CancelAll();
    log_.Clear();
    manager_->Send("Lives full", "Come back and play", c.delay);

    WallTime fire = kStart + seconds(c.delay);
    // Title, body and delay form one log entry with newlines inside; the local send time is a
    // second entry.
    EXPECT_EQ(log_.Lines(),
              (std::vector<std::string>{"Pushing...\nTitle: Lives full\nBody: Come back and play\n"
                                        "Delay: " +
                                            std::to_string(c.delay),
                                        "Will send at " + platform::FormatLocalDateTime(fire)}));
    // The two lists are joined so that the content checks hold for both cases; which list the
    // entry was in is checked last.
    auto all = LocalNotifications::Scheduled();
    auto shown = LocalNotifications::Shown();
    all.insert(all.end(), shown.begin(), shown.end());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].channelId, "channel_id");
    EXPECT_EQ(all[0].notification.title, "Lives full");
    EXPECT_EQ(all[0].notification.text, "Come back and play");
    EXPECT_EQ(all[0].notification.fireTime, fire);
    EXPECT_EQ(all[0].notification.smallIcon, "");
    EXPECT_EQ(all[0].notification.largeIcon, "");
    EXPECT_FALSE(all[0].notification.repeatInterval);
    EXPECT_EQ(shown.size(), c.shown_at_once ? 1u : 0u) << c.delay;
  }
}

TEST_F(NotificationTest, NotificationIsShownOnceItsFireTimeHasPassed) {
  manager_->Send("t", "b", 3600);
  // One second short of the fire time it is still scheduled. At exactly 3600 it counts as shown,
  // so the limit is inclusive.
  now_ = kStart + seconds(3599);
  EXPECT_EQ(LocalNotifications::Scheduled().size(), 1u);
  EXPECT_TRUE(LocalNotifications::Shown().empty());
  now_ = kStart + seconds(3600);
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
  EXPECT_EQ(LocalNotifications::Shown().size(), 1u);
}

TEST_F(NotificationTest, CancelAllRemovesScheduledAndShownNotifications) {
  manager_->Send("now", "b", 0);
  manager_->Send("later", "b", 60);
  manager_->Send("much later", "b", 3600);
  // At 60 seconds the delays 0 and 60 are both due and 3600 is not, so cancelling meets two shown
  // entries and one scheduled.
  now_ = kStart + seconds(60);
  ASSERT_EQ(LocalNotifications::Shown().size(), 2u);

  manager_->CancelAll();
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
  EXPECT_TRUE(LocalNotifications::Shown().empty());
  // Well past the third fire time, so an entry that was merely hidden would turn up now.
  now_ = kStart + seconds(7200);
  EXPECT_TRUE(LocalNotifications::Shown().empty()) << "the cancelled one never shows";
}

TEST_F(NotificationTest, InstanceFindsTheComponent) {
  EXPECT_EQ(NotificationManager::Instance(), manager_);
  engine_->Destroy(manager_->Owner());
  EXPECT_EQ(NotificationManager::Instance(), nullptr);
}

TEST_F(NotificationTest, ManagerSurvivesSceneChanges) {
  engine_->LoadScene([](engine::Engine&) {});
  EXPECT_FALSE(manager_->IsDestroyed());
}

TEST(LocalNotificationsTest, SchedulingOnAnUnknownChannelIsAnError) {
  // This test has no fixture, so it clears any registered channel itself; otherwise the schedule
  // call could succeed.
  LocalNotifications::ResetForTesting();
  EXPECT_THROW(LocalNotifications::Schedule({}, "channel_id"), std::invalid_argument);
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

TEST(WallClockTest, LocalDateAndTimeText) {
  // Copied into a string because the pointer from getenv may not survive the setenv calls below.
  std::string old_tz = std::getenv("TZ") ? std::getenv("TZ") : "";
  struct Case {
    const char* tz;
    const char* text;
  };
  // POSIX zone strings need no zone database: "CST-8" is eight hours east of UTC.
  const Case cases[] = {{"UTC0", "2024-03-01 12:00:00"},
                        {"CST-8", "2024-03-01 20:00:00"},
                        {"EST5", "2024-03-01 07:00:00"}};
  // POSIX offsets count westwards, so the sign is reversed: noon UTC becomes 20:00 with "CST-8"
  // (12 + 8) and 07:00 with "EST5" (12 - 5).
  for (const auto& c : cases) {
    setenv("TZ", c.tz, 1);
    // Makes the C library read TZ again; changing the variable alone need not affect later
    // conversions.
    tzset();
    EXPECT_EQ(platform::FormatLocalDateTime(kStart), c.text) << c.tz;
  }
  if (old_tz.empty())
    unsetenv("TZ");
  else
    setenv("TZ", old_tz.c_str(), 1);
  // Applies the restored zone, so later tests in this process do not keep the last case's offset.
  tzset();
}

}  // namespace
