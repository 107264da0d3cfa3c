/*
 * Tests the push helper and the PushMessaging object beneath it, which runs its work on a worker
 * thread of its own. StartHelper installs a device profile, adds the helper and steps the engine;
 * on a device with Google Play this queues a dependency check, and a good outcome subscribes the
 * helper to messages and tokens. Injected events go through the same worker, so tests call
 * WaitIdle before they read logs or counters. Teardown order matters: the helper unsubscribes from
 * the SDK object, which therefore has to outlive the engine.
 */
#include <gtest/gtest.h>

#include <latch>
#include <mutex>
#include <thread>

#include "engine/scene_object.h"
#include "platform/desktop_device_profile.h"
#include "platform/firebase_helper.h"
#include "platform/push_messaging.h"
#include "tests/platform/platform_fixture.h"

namespace {

using platform::DependencyStatus;
using platform::FirebaseHelper;
using platform::PushMessage;
using platform::PushMessaging;
using Lines = std::vector<std::string>;

// Two lines come before the check's result. A successful start adds a third, which is why later
// tests skip 3 lines.
const Lines kStartLines = {"FirebaseHelper: target platform Android",
                           "PuzzleActivity This device is supported googleplay."};

// Log lines with the thread that wrote them.
class ThreadedLog {
 public:
  ThreadedLog() {
    // The sink runs on the thread that writes the line, so the id taken here is the writer's. The
    // mutex is needed because the engine's thread and the worker can both log.
    handle_ = engine::Log::AddSink([this](const engine::LogEntry& e) {
      std::lock_guard lock(mutex_);
      entries_.emplace_back(e.text, std::this_thread::get_id());
    });
  }
  // The sink captures this object, so it is removed before the entries it appends to are
  // destroyed.
  ~ThreadedLog() { engine::Log::RemoveSink(handle_); }
  // Gives the first match, or a default id if the text was not logged. No running thread has that
  // id, so callers can use it to detect a missing line.
  std::thread::id ThreadOf(const std::string& text) const {
    std::lock_guard lock(mutex_);
    for (auto& [t, id] : entries_)
      if (t == text) return id;
    return {};
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, std::thread::id>> entries_;
  int handle_;
};

class PushTest : public platformtest::EngineFixture {
 protected:
  void StartHelper(bool google_play) {
    platform::DesktopDeviceSettings settings;
    settings.supports_google_play = google_play;
    // Installed before the step, in which the helper asks whether the device supports Google Play.
    platform::InstallDesktopDeviceProfile(settings);
    helper_ = engine_->CreateObject("Firebase Helper")->AddComponent<FirebaseHelper>(sdk_);
    engine_->Step();
    // The check finishes on the worker, so without this wait the log and the subscriber counts
    // might be read too early.
    sdk_.WaitIdle();
  }
  Lines LinesAfter(size_t skip) const {
    auto lines = log_.Lines();
    // The skip is clamped to the number of lines: with 2 lines and a skip of 3 the result is empty
    // instead of starting beyond the end.
    return Lines(lines.begin() + std::min(skip, lines.size()), lines.end());
  }

  // The helper unsubscribes from sdk_ when the engine destroys it, so the
  // engine goes before sdk_ (whose destructor then stops its worker).
  ~PushTest() override {
    helper_.reset();
    // sdk_ belongs to this class and is destroyed before the base destructor runs, so leaving the
    // reset to the base would be too late for the unsubscribing.
    engine_.Reset();
  }

  PushMessaging sdk_;
  engine::Ref<FirebaseHelper> helper_;
};

TEST_F(PushTest, WithoutGooglePlayNothingSubscribes) {
  StartHelper(false);
  EXPECT_EQ(log_.Lines(), (Lines{"FirebaseHelper: target platform Android",
                                 "PuzzleActivity This device is not supported googleplay."}));
  // Sent although nobody should listen, so a handler subscribed by mistake would show up in the
  // log.
  sdk_.InjectMessage({.from = "sender"});
  sdk_.WaitIdle();
  EXPECT_FALSE(log_.Contains("Received a new message"));
  EXPECT_EQ(sdk_.MessageReceived.SubscriberCount(), 0u);
  EXPECT_EQ(sdk_.TokenReceived.SubscriberCount(), 0u);
}

TEST_F(PushTest, AvailableDependenciesSubscribeOnTheWorkerThread) {
  // Created before the helper starts, or the line written during the check would be missed.
  ThreadedLog threads;
  StartHelper(true);
  Lines expected = kStartLines;
  expected.push_back("Firebase Messaging Initialized");
  EXPECT_EQ(log_.Lines(), expected);
  auto worker = threads.ThreadOf("Firebase Messaging Initialized");
  // First makes sure that the line was found at all, then that it was not written by the test's
  // thread.
  EXPECT_NE(worker, std::thread::id());
  EXPECT_NE(worker, std::this_thread::get_id());

  sdk_.InjectMessage({.from = "1234567890", .notification = {{"Hi", "There", {{"channel_id"}}}}});
  sdk_.WaitIdle();
  EXPECT_EQ(LinesAfter(3), (Lines{"Received a new message", "title: Hi", "body: There",
                                  "android channel_id: channel_id", "from: 1234567890"}));
  // Delivery runs on the same thread as the check, not on a new one for each message.
  EXPECT_EQ(threads.ThreadOf("Received a new message"), worker);
}

TEST_F(PushTest, UnavailableDependenciesLogTheStatusAsAnError) {
  // Set before the start, because the step inside StartHelper already queues the check.
  sdk_.SetDependencyOutcome(DependencyStatus::Missing);
  StartHelper(true);
  // The failure is logged as an error and so does not appear among the plain lines.
  EXPECT_EQ(log_.Lines(), kStartLines);
  EXPECT_EQ(log_.Errors(), Lines{"Could not resolve all Firebase dependencies: Missing"});
  EXPECT_EQ(sdk_.MessageReceived.SubscriberCount(), 0u);
}

TEST_F(PushTest, CheckEndingWithAnErrorLeavesPushOffSilently) {
  // Here the check itself fails instead of reporting a bad status. The helper then logs nothing
  // further and stays unsubscribed.
  sdk_.SetDependencyOutcome(std::make_exception_ptr(std::runtime_error("task faulted")));
  StartHelper(true);
  EXPECT_EQ(log_.Lines(), kStartLines);
  EXPECT_TRUE(log_.Errors().empty());
  EXPECT_EQ(sdk_.MessageReceived.SubscriberCount(), 0u);
}

TEST_F(PushTest, TokenIsNotedButNotWrittenOut) {
  StartHelper(true);
  sdk_.InjectToken("secret-registration-token");
  sdk_.WaitIdle();
  // The arrival is logged without the token's text, which must stay out of the log.
  EXPECT_EQ(LinesAfter(3), Lines{"Received a new registration token"});
  EXPECT_FALSE(log_.Contains("secret-registration-token"));
}

TEST_F(PushTest, DestroyUnsubscribesBothHandlers) {
  StartHelper(true);
  ASSERT_EQ(sdk_.MessageReceived.SubscriberCount(), 1u);
  engine_->Destroy(helper_->Owner());
  EXPECT_EQ(sdk_.MessageReceived.SubscriberCount(), 0u);
  EXPECT_EQ(sdk_.TokenReceived.SubscriberCount(), 0u);
  sdk_.InjectMessage({});
  sdk_.InjectToken("t");
  sdk_.WaitIdle();
  // The three lines are the two start lines and the initialised line, so neither event after the
  // destroy was logged.
  EXPECT_EQ(log_.Lines().size(), 3u) << "nothing after the destroy";
}

TEST_F(PushTest, ComponentDestroyedWhileTheCheckRunsNeverSubscribes) {
  // Hold the worker inside a token handler so the check waits behind it.
  std::latch entered(1), release(1);
  // This handler holds the single worker until the test releases it, so whatever is queued after
  // the token has to wait.
  int blocker = sdk_.TokenReceived.Subscribe([&](auto&, auto&) {
    entered.count_down();
    release.wait();
  });
  sdk_.InjectToken("t");
  // From here on the worker is known to be blocked, which makes the order below certain and not a
  // matter of timing.
  entered.wait();

  platform::InstallDesktopDeviceProfile({.supports_google_play = true});
  helper_ = engine_->CreateObject("Firebase Helper")->AddComponent<FirebaseHelper>(sdk_);
  engine_->Step();  // queues the check
  // The check is queued but has not run. When the worker is released it finds the component
  // destroyed and must not subscribe on its behalf.
  engine_->Destroy(helper_->Owner());
  release.count_down();
  sdk_.WaitIdle();

  EXPECT_FALSE(log_.Contains("Firebase Messaging Initialized"));
  EXPECT_EQ(sdk_.MessageReceived.SubscriberCount(), 0u);
  EXPECT_EQ(sdk_.TokenReceived.SubscriberCount(), 1u) << "only the test's own handler";
  // The handler refers to latches local to this test, so it is removed before they go out of
  // scope.
  sdk_.TokenReceived.Unsubscribe(blocker);
}

TEST(PushMessageLogTest, LinesOfOneMessage) {
  struct Case {
    const char* what;
    PushMessage message;
    Lines lines;
  };
  // Absent parts produce no line, and an empty sender counts as absent. The link is optional text,
  // so an empty one that was set still gets its line. Data pairs keep the order sent, so "z" stays
  // before "a".
  const Case cases[] = {
      {"no notification part, empty sender, link and data",
       {.link = "https://example.com/event", .data = {{"level", "12"}}},
       {"Received a new message", "link: https://example.com/event", "data:", "  level: 12"}},
      {"nothing but the header", {}, {"Received a new message"}},
      {"notification without Android settings",
       {.from = "/topics/all", .notification = {{"T", "B", std::nullopt}}},
       {"Received a new message", "title: T", "body: B", "from: /topics/all"}},
      {"two data pairs in the order sent",
       {.data = {{"z", "1"}, {"a", "2"}}},
       {"Received a new message", "data:", "  z: 1", "  a: 2"}},
      {"empty link text is still a link", {.link = ""}, {"Received a new message", "link: "}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FirebaseHelper::MessageLogLines(c.message), c.lines) << c.what;
}

TEST(PushEventTest, HandlerErrorIsLoggedAndOthersStillRun) {
  engine::LogCapture log;
  PushMessaging sdk;
  int reached = 0;
  // Subscribed first and throwing, so the second handler is reached only if the error is caught
  // for each handler separately.
  sdk.MessageReceived.Subscribe([](auto&, auto&) { throw std::runtime_error("bad handler"); });
  sdk.MessageReceived.Subscribe([&](auto&, auto&) { ++reached; });
  sdk.InjectMessage({});
  sdk.WaitIdle();
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(log.Contains("bad handler"));
}

TEST(PushEventTest, HandlerMayUnsubscribeItself) {
  PushMessaging sdk;
  int calls = 0;
  // The handler reads the id by reference. It is assigned before the first message is injected, so
  // the worker sees the final value.
  int id = 0;
  id = sdk.MessageReceived.Subscribe([&](auto&, auto&) {
    ++calls;
    sdk.MessageReceived.Unsubscribe(id);  // must not wait for its own delivery
  });
  sdk.InjectMessage({});
  // The second message finds no subscriber, so the count stays at 1.
  sdk.InjectMessage({});
  sdk.WaitIdle();
  EXPECT_EQ(calls, 1);
}

TEST(PushMessagingTest, DeliversInInjectionOrderOnOneWorker) {
  PushMessaging sdk;
  std::vector<std::string> seen;  // written on the worker only, read after WaitIdle
  sdk.MessageReceived.Subscribe([&](auto&, auto& e) { seen.push_back(e.message.from); });
  sdk.TokenReceived.Subscribe([&](auto&, auto& e) { seen.push_back("token " + e.token); });
  // Tokens follow the messages 0, 10, 20, 30 and 40, giving 55 events in all. The expected list
  // starts "0", "token 0", "1", so separate queues for messages and tokens could break the order.
  for (int i = 0; i < 50; ++i) {
    sdk.InjectMessage({.from = std::to_string(i)});
    if (i % 10 == 0) sdk.InjectToken(std::to_string(i));
  }
  sdk.WaitIdle();
  std::vector<std::string> expected;
  for (int i = 0; i < 50; ++i) {
    expected.push_back(std::to_string(i));
    if (i % 10 == 0) expected.push_back("token " + std::to_string(i));
  }
  EXPECT_EQ(seen, expected);
}

}  // namespace
