/*
 * Checks what AddPlatformObjects sets up for the boot scene, what its objects do in the first
 * engine step, and which of them survive a scene change. It also checks that a device profile
 * installed beforehand is left in place.
 */
#include "platform/platform_objects.h"

#include <gtest/gtest.h>

#include "platform/bugly_helper.h"
#include "platform/channel_manager.h"
#include "platform/firebase_helper.h"
#include "platform/notification_manager.h"
#include "tests/platform/platform_fixture.h"

namespace {

class PlatformObjectsTest : public platformtest::EngineFixture {};

TEST_F(PlatformObjectsTest, BootSceneCarriesThePlatformObjects) {
  platform::AddPlatformObjects(*engine_);
  auto channels = platform::ChannelManager::Instance();
  auto notifications = platform::NotificationManager::Instance();
  // These two stop the test on null, because channels is dereferenced just below.
  ASSERT_NE(channels, nullptr);
  ASSERT_NE(notifications, nullptr);
  EXPECT_EQ(channels->GetChannels(), "ChannelDummy") << "the default build's channel";
  EXPECT_EQ(engine_->FindAllComponents<platform::FirebaseHelper>().size(), 1u);
  EXPECT_EQ(engine_->FindAllComponents<platform::BuglyHelper>().size(), 1u);
  EXPECT_TRUE(platform::DesktopDeviceProfileInstalled());
  EXPECT_TRUE(platform::AttributionSdk::Started());

  // The start-up log lines and the notification channel are looked for only after a step has run.
  engine_->Step();
  EXPECT_TRUE(log_.Contains("当前渠道: ChannelDummy"));
  EXPECT_TRUE(log_.Contains("PuzzleActivity This device is not supported googleplay."))
      << "the desktop has no Google Play unless a setting says so";
  EXPECT_EQ(platform::LocalNotifications::Channels().size(), 1u);

  // Everything but the crash-reporting placeholder outlives the boot scene.
  engine_->LoadScene([](engine::Engine&) {});
  // Comparing with the references taken earlier shows that the same objects lived on, not that new
  // ones took their place.
  EXPECT_EQ(platform::ChannelManager::Instance(), channels);
  EXPECT_EQ(platform::NotificationManager::Instance(), notifications);
  EXPECT_EQ(engine_->FindAllComponents<platform::FirebaseHelper>().size(), 1u);
  EXPECT_TRUE(engine_->FindAllComponents<platform::BuglyHelper>().empty());
}

TEST_F(PlatformObjectsTest, AnInstalledAndroidSideIsKept) {
  platform::InstallDesktopDeviceProfile({.sim_operator = "310260"});
  platform::AddPlatformObjects(*engine_);
  // "310260" splits into "310" and "260". Any other answer would mean that AddPlatformObjects had
  // put its own profile over the installed one.
  EXPECT_EQ(Qorvex::PlatformInterface::Instance()->MNC(), "260");
}

}  // namespace
