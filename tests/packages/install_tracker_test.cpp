// Install tracking: the attribution answer on a later frame, the install's
// id, the event lines (never the app key) and the callback's release.

#include <gtest/gtest.h>

#include "engine/log.h"
#include "packages/install_tracker.h"
#include "tests/packages/packages_fixture.h"

namespace packagestest {
namespace {

using packages::InstallTracker;

class InstallTrackerTest : public PackagesTest {
 protected:
  // The tracker's state is static, so it is reset before and after each test to keep one test's
  // Init and Start out of the next.
  InstallTrackerTest() { InstallTracker::Reset(); }
  ~InstallTrackerTest() override { InstallTracker::Reset(); }
};

TEST_F(InstallTrackerTest, TheAttributionAnswerComesOnceOnALaterFrame) {
  Run(R"(
    local T = CS.InstallTracking.Tracker
    T.Init("secret-key-123", "com.example.app")
    answers = 0
    T.Start(function(data) answers = answers + 1 status, id = data.status, data.attribution_id end)
  )");
  // The answer must not arrive inside Start itself: the callback first runs during the next frame.
  EXPECT_EQ(Text("answers"), "0");
  Frames(1);
  EXPECT_EQ(Text("answers"), "1");
  EXPECT_EQ(Text("status"), "organic");
  EXPECT_EQ(Text("id"), InstallTracker::GetAttributionId());
  Frames(3);
  EXPECT_EQ(Text("answers"), "1");
  EXPECT_EQ(env_->HeldReferences(), 0u);  // the callback was let go of after its call
}

TEST_F(InstallTrackerTest, TheAttributionIdStaysWithTheInstall) {
  InstallTracker::Init("k", "app");
  // Init alone makes no id; it is there once Start has been called.
  EXPECT_EQ(InstallTracker::GetAttributionId(), "");
  InstallTracker::Start({});
  const std::string id = InstallTracker::GetAttributionId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Reset, Init and Start again must bring back the same id instead of drawing a new one.
  InstallTracker::Reset();
  InstallTracker::Init("k", "app");
  InstallTracker::Start({});
  EXPECT_EQ(InstallTracker::GetAttributionId(), id);
}

TEST_F(InstallTrackerTest, EventsAreLoggedOneLineEachWithoutTheKey) {
  engine::LogCapture log;
  // Tracking before Init and Start is a logic_error, and this failed call is not part of the count
  // of 2 below.
  EXPECT_THROW(InstallTracker::TrackEvent("purchase", {}), std::logic_error);
  Run(R"(
    local T, N = CS.InstallTracking.Tracker, CS.InstallTracking.EventNames
    T.Init("secret-key-123", "com.example.app")
    T.SetCustomerUserId("player-9")
    T.Start()
    T.TrackEvent(N.Purchase, { [N.Revenue] = 0.99, [N.Currency] = "USD", first = true })
    T.TrackEvent(N.TutorialCompletion)
  )");
  EXPECT_EQ(InstallTracker::TrackedEventCount(), 2);
  const auto lines = log.Lines();
  // The parameters are expected in name order (currency, first, revenue), although the Lua table
  // lists revenue first. Lua's own table order is unspecified, so the line could not be compared
  // without a fixed order.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "install tracking event \"purchase\" currency=USD first=true revenue=0.99"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "install tracking event \"tutorial_completion\""),
            lines.end());
  EXPECT_FALSE(log.Contains("secret-key-123"));
  // An empty name is refused even though tracking has started by now.
  EXPECT_THROW(InstallTracker::TrackEvent("", {}), std::invalid_argument);
}

TEST_F(InstallTrackerTest, QuittingBeforeTheAnswerLetsGoOfTheCallback) {
  Run(R"(
    CS.InstallTracking.Tracker.Init("k", "app")
    CS.InstallTracking.Tracker.Start(function() end)
  )");
  // No frame has run, so the callback is still waiting. Disposing of the environment throws if its
  // reference is still held after the quit.
  EXPECT_NO_THROW(QuitAndDispose());
}

}  // namespace
}  // namespace packagestest
