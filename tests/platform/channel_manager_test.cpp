/*
 * Drives ChannelManager with recording channels and checks which of them a request reaches, in
 * what order, and what is logged. FullChannel and LogOnlyChannel append to one journal owned by
 * the test, so a single list shows the calls across channels, while the captured engine log is
 * compared separately. A test installs its channels through MakeManager, then calls requests
 * directly or steps the engine to run initialisation. Installing has to come before that step,
 * because a later install throws. Tests with ChannelDummy cover the after-login action and the
 * answers given at once by a channel without a real service.
 */
#include "platform/channel_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene_object.h"
#include "platform/channel_dummy.h"
#include "platform/channel_registration.h"
#include "tests/platform/platform_fixture.h"

namespace {

using platform::ChannelAdResult;
using platform::ChannelBase;
using platform::ChannelManager;
using Journal = std::vector<std::string>;

// A channel with every capability that notes each call as "<name>.<operation>".
class FullChannel : public ChannelBase,
                    public platform::IChannelInit,
                    public platform::IChannelLogin,
                    public platform::IChannelAd,
                    public platform::IChannelLog,
                    public platform::IChannelFeedback,
                    public platform::IChannelProtocol,
                    public platform::IChannelRealName,
                    public platform::IChannelOnApplicationPauseHandler,
                    public platform::IChannelOnApplicationQuitHandler {
 public:
  // The journal is borrowed, not owned, so it must outlive the channel, which also writes during
  // quit and destroy.
  FullChannel(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
  std::string ClassName() const override { return name_; }
  // Matching is by the start of the noted text: "Login" makes Login throw but leaves TryAutoLogin
  // working.
  std::string fail_in;  // prefix of the operations that throw; "*" for all
  bool real_name = true;

  void Init() override { Note("Init"); }
  void Login() override { Note("Login"); }
  void TryAutoLogin() override { Note("TryAutoLogin"); }
  // The call is noted first, so an operation set to fail throws before its callback runs. An empty
  // callback is accepted.
  void WithAccountInfo(platform::AccountInfoCallback cb) override {
    Note("WithAccountInfo");
    if (cb) cb(name_ + "-account");
  }
  void ShowAd(platform::AdResultCallback cb) override {
    Note("ShowAd");
    if (cb) cb(ChannelAdResult::SKIPPED);
  }
  void UploadLog(const std::string& label, const std::string& json) override {
    Note("UploadLog(" + label + "," + json + ")");
  }
  void Feedback() override { Note("Feedback"); }
  void UserProtocol() override { Note("UserProtocol"); }
  void PrivacyProtocol() override { Note("PrivacyProtocol"); }
  void IdentifyProtocol() override { Note("IdentifyProtocol"); }
  bool CheckRealName() override {
    Note("CheckRealName");
    return real_name;
  }
  void OnApplicationPause(bool pause) override {
    Note(std::string("OnApplicationPause(") + (pause ? "true" : "false") + ")");
  }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

 private:
  // Records the call before deciding to throw, so a failing call still shows up in the journal.
  // The empty fail_in is tested separately because an empty prefix would match every operation.
  // Arguments are part of op, so "UploadLog" also matches "UploadLog(l,{})".
  void Note(const std::string& op) {
    journal_->push_back(name_ + "." + op);
    if (fail_in == "*" || (!fail_in.empty() && op.rfind(fail_in, 0) == 0))
      throw std::runtime_error(name_ + " failed");
  }
  std::string name_;
  Journal* journal_;
};

// A channel with log upload only, named after its class.
class LogOnlyChannel : public ChannelBase, public platform::IChannelLog {
 public:
  explicit LogOnlyChannel(Journal* journal) : journal_(journal) {}
  // Leaves the JSON out of its entry, so its lines differ from FullChannel's for the same upload.
  void UploadLog(const std::string& label, const std::string&) override {
    journal_->push_back("LogOnlyChannel.UploadLog(" + label + ")");
  }

 private:
  Journal* journal_;
};

class ChannelManagerTest : public platformtest::EngineFixture {
 protected:
  // The channels write to journal_ until the engine's quit: it goes first.
  ~ChannelManagerTest() override {
    // Drops the test's own reference before the engine that holds the component goes away.
    manager_.reset();
    // The base destructor resets the engine too, but by then journal_, a member of this derived
    // class, is already destroyed and the channels' quit would write into it.
    engine_.Reset();
  }

  // Adds a manager with the given channels but does not step the engine, so initialisation is
  // still to come and the journal stays empty. The engine holds the component; a second call
  // points manager_ at the new one and does not destroy the earlier one.
  ChannelManager& MakeManager(std::vector<std::shared_ptr<ChannelBase>> channels) {
    manager_ = engine_->CreateObject("Channel Manager")->AddComponent<ChannelManager>();
    platform::InstallChannels(*manager_, std::move(channels));
    return *manager_;
  }
  std::shared_ptr<FullChannel> Full(const std::string& name) {
    return std::make_shared<FullChannel>(name, &journal_);
  }

  Journal journal_;
  engine::Ref<ChannelManager> manager_;
};

// The expected journals show two kinds of dispatch: Login and UploadLog visit every channel with
// the capability, the other requests stop at the first one that has it.
TEST_F(ChannelManagerTest, EachRequestDispatchesToEveryOrTheFirstChannel) {
  struct Case {
    const char* request;
    std::function<void(ChannelManager&)> call;
    Journal expected;
  };
  const Case cases[] = {
      {"Login", [](auto& m) { m.Login(); }, {"A.Login", "B.Login"}},
      {"TryAutoLogin", [](auto& m) { m.TryAutoLogin(); }, {"A.TryAutoLogin"}},
      {"WithAccountInfo", [](auto& m) { m.WithAccountInfo({}); }, {"A.WithAccountInfo"}},
      {"ShowAd", [](auto& m) { m.ShowAd(); }, {"A.ShowAd"}},
      {"UploadLog",
       [](auto& m) { m.UploadLog("l", "{}"); },
       {"LogOnlyChannel.UploadLog(l)", "A.UploadLog(l,{})", "B.UploadLog(l,{})"}},
      {"CheckRealName", [](auto& m) { m.CheckRealName(); }, {"A.CheckRealName"}},
      {"Feedback", [](auto& m) { m.Feedback(); }, {"A.Feedback"}},
      {"UserProtocol", [](auto& m) { m.UserProtocol(); }, {"A.UserProtocol"}},
      {"PrivacyProtocol", [](auto& m) { m.PrivacyProtocol(); }, {"A.PrivacyProtocol"}},
      {"IdentifyProtocol", [](auto& m) { m.IdentifyProtocol(); }, {"A.IdentifyProtocol"}},
  };
  // The log-only channel is installed first on purpose: requests it cannot serve must pass over it
  // and land on A, so "first" means first with the capability, not first in the list.
  auto& m = MakeManager({std::make_shared<LogOnlyChannel>(&journal_), Full("A"), Full("B")});
  for (const auto& c : cases) {
    // One manager serves all the cases, so entries of the previous request have to go.
    journal_.clear();
    c.call(m);
    EXPECT_EQ(journal_, c.expected) << c.request;
  }
}

TEST_F(ChannelManagerTest, RequestsWriteTheirLogLinesFirst) {
  struct Case {
    std::function<void(ChannelManager&)> call;
    const char* line;
  };
  const Case cases[] = {
      {[](auto& m) { m.Login(); }, "[Channel] 手动登录"},
      {[](auto& m) { m.TryAutoLogin(); }, "[Channel] 尝试自动登录"},
      {[](auto& m) { m.WithAccountInfo({}); }, "[Channel] 获取账户信息"},
      {[](auto& m) { m.ShowAd(); }, "[Channel] 展示广告"},
      {[](auto& m) { m.UploadLog("boot", "{\"id\":1}"); }, "[Channel] 上传日志：boot\n{\"id\":1}"},
      {[](auto& m) { m.CheckRealName(); }, "[Channel] 检查实名认证"},
      {[](auto& m) { m.Feedback(); }, "[Channel] 用户反馈"},
      {[](auto& m) { m.UserProtocol(); }, "[Channel] 用户协议"},
      {[](auto& m) { m.PrivacyProtocol(); }, "[Channel] 隐私协议"},
      {[](auto& m) { m.IdentifyProtocol(); }, "[Channel] 认证协议"},
  };
  // The channel fails in every operation: the line is written before the walk.
  auto failing = Full("F");
  // Each operation throws right after noting itself, so a log line written after the channel call
  // would be missing here.
  failing->fail_in = "*";
  auto& m = MakeManager({failing});
  for (const auto& c : cases) {
    log_.Clear();
    journal_.clear();
    EXPECT_THROW(c.call(m), std::runtime_error) << c.line;
    // Whole-list equality also rules out a second line. The log entry for an upload is one line
    // with a newline inside it.
    EXPECT_EQ(log_.Lines(), std::vector<std::string>{c.line});
    // One entry shows that the channel was reached, so the exception came from it and not from an
    // earlier step.
    EXPECT_EQ(journal_.size(), 1u) << c.line;
  }
}

// With no channel to ask, a request returns normally but its callback is not run, so a caller
// cannot count on hearing back.
TEST_F(ChannelManagerTest, EmptyChannelListOnlyLogs) {
  auto& m = MakeManager({});
  bool called = false;
  m.WithAccountInfo([&](const std::string&) { called = true; });
  m.ShowAd([&](ChannelAdResult) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_FALSE(m.CheckRealName());
  EXPECT_EQ(m.GetChannels(), "");

  // Removes the lines of the two requests and the real-name check above, leaving those of
  // initialisation.
  log_.Clear();
  engine_->Step();
  // The list line is written even when there are no names to put after its colon.
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"[Channel] 渠道初始化", "当前渠道: "}));
}

TEST_F(ChannelManagerTest, ChannelListNamesEveryChannelInOrder) {
  struct Case {
    std::vector<std::shared_ptr<ChannelBase>> channels;
    const char* names;
  };
  // The last case joins three names, two of them empty, with two separators: "" + ", " + "B" + ",
  // " + "" gives ", B, ".
  const Case cases[] = {
      {{}, ""},
      {{std::make_shared<platform::ChannelDummy>()}, "ChannelDummy"},
      {{std::make_shared<LogOnlyChannel>(&journal_), Full("A")}, "LogOnlyChannel, A"},
      {{Full(""), Full("B"), Full("")}, ", B, "},  // every separator, even around empty names
  };
  // Each case adds another manager to the same engine. None is stepped, so the names are available
  // before initialisation.
  for (const auto& c : cases) EXPECT_EQ(MakeManager(c.channels).GetChannels(), c.names);
}

TEST_F(ChannelManagerTest, ResultsComeBackThroughTheCallbacks) {
  auto a = Full("A");
  // B keeps the default true, so a manager that accepted a yes from any channel would return true
  // below.
  a->real_name = false;
  auto& m = MakeManager({a, Full("B")});
  std::string account;
  // Starts at a value the channel does not send, so SKIPPED can only come from the callback.
  ChannelAdResult ad = ChannelAdResult::ERROR;
  m.WithAccountInfo([&](const std::string& s) { account = s; });
  m.ShowAd([&](ChannelAdResult r) { ad = r; });
  EXPECT_EQ(account, "A-account");
  EXPECT_EQ(ad, ChannelAdResult::SKIPPED);
  EXPECT_FALSE(m.CheckRealName()) << "the first channel's answer, not any channel's";
}

TEST_F(ChannelManagerTest, ChannelErrorEndsTheWalkAndReachesTheCaller) {
  auto a = Full("A");
  // A throws in Login, which normally visits both channels. The journal then ends at A, because
  // the exception leaves the loop before B is called.
  a->fail_in = "Login";
  auto& m = MakeManager({a, Full("B")});
  EXPECT_THROW(m.Login(), std::runtime_error);
  EXPECT_EQ(journal_, Journal{"A.Login"});
}

TEST_F(ChannelManagerTest, InitialisationBeforeTheFirstFrame) {
  auto& m = MakeManager({Full("A"), std::make_shared<LogOnlyChannel>(&journal_), Full("B")});
  EXPECT_TRUE(journal_.empty()) << "nothing before the first frame";
  engine_->Step();
  // LogOnlyChannel has no init capability, so it is passed over here, yet it keeps its place in
  // the list of names below.
  EXPECT_EQ(journal_, (Journal{"A.Init", "B.Init"}));
  EXPECT_EQ(log_.Lines(),
            (std::vector<std::string>{"[Channel] 渠道初始化", "当前渠道: A, LogOnlyChannel, B"}));
  EXPECT_EQ(m.GetChannels(), "A, LogOnlyChannel, B");
}

TEST_F(ChannelManagerTest, ErrorInInitEndsTheStepInTheEngineLog) {
  auto a = Full("A");
  a->fail_in = "Init";
  MakeManager({a, Full("B")});
  // Step returns normally although a channel throws: the error ends up in the engine log, unlike
  // that of a direct request, which reaches the caller.
  engine_->Step();
  EXPECT_EQ(journal_, Journal{"A.Init"});
  EXPECT_TRUE(log_.Contains("A failed"));
  EXPECT_FALSE(log_.Contains("当前渠道")) << "the list line comes after the channels' Init";
}

TEST_F(ChannelManagerTest, PauseResumeAndQuitReachTheChannels) {
  MakeManager({Full("A"), Full("B")});
  engine_->Step();
  // Drops the Init entries and the start lines, so the comparisons below cover just the lifecycle
  // events.
  journal_.clear();
  log_.Clear();

  engine_->SetPaused(true);
  engine_->SetPaused(false);
  engine_->Quit();
  // Each event visits A and B before the next event starts. The lower-case "true" comes from
  // FullChannel's note; the manager's own log line spells it "True".
  EXPECT_EQ(journal_, (Journal{"A.OnApplicationPause(true)", "B.OnApplicationPause(true)",
                               "A.OnApplicationPause(false)", "B.OnApplicationPause(false)",
                               "A.OnApplicationQuit", "B.OnApplicationQuit"}));
  auto lines = log_.Lines();
  EXPECT_EQ(lines, (std::vector<std::string>{"[Channel] 前后台切换 True",
                                             "[Channel] 前后台切换 False", "[Channel] 退出"}));
}

TEST_F(ChannelManagerTest, AfterLoginIsReplacedRunOnceAndCleared) {
  auto& m = MakeManager({std::make_shared<platform::ChannelDummy>()});
  Journal runs;
  // Replaced before any login, so this action must not run at all: there is one slot, not a queue.
  m.AfterLogin([&] { runs.push_back("first"); });
  m.AfterLogin([&] { runs.push_back("second"); });
  EXPECT_TRUE(log_.Lines().empty()) << "AfterLogin writes no line";

  m.Login();
  EXPECT_EQ(runs, Journal{"second"});
  // Clearing the slot is what makes the action run once; the second login finds it empty and still
  // logs its success.
  EXPECT_FALSE(m.afterLogin);
  m.Login();
  EXPECT_EQ(runs, Journal{"second"}) << "cleared after the first run";
  EXPECT_EQ(log_.Lines(),
            (std::vector<std::string>{"[Channel] 手动登录", "[Channel][Dummy] 登录成功",
                                      "[Channel] 手动登录", "[Channel][Dummy] 登录成功"}));
}

TEST_F(ChannelManagerTest, DummyAutoLoginRunsTheActionBeforeItsLine) {
  auto& m = MakeManager({std::make_shared<platform::ChannelDummy>()});
  // The action logs a line of its own, which makes its place relative to the dummy's success line
  // visible.
  m.AfterLogin([] { engine::Log::Line("action"); });
  m.TryAutoLogin();
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"[Channel] 尝试自动登录", "action",
                                                    "[Channel][Dummy] 自动登录成功"}));
}

TEST_F(ChannelManagerTest, DummyContainsAnErrorOfTheAction) {
  auto& m = MakeManager({std::make_shared<platform::ChannelDummy>()});
  m.AfterLogin([] { throw std::runtime_error("boom"); });
  // The dummy catches the error, so the login request itself succeeds from the caller's view. The
  // success line is missing because the action runs before it.
  EXPECT_NO_THROW(m.Login());
  EXPECT_TRUE(m.afterLogin) << "the action stays set";
  EXPECT_FALSE(log_.Contains("登录成功"));
  // An assertion, not an expectation, because the next line indexes the first error.
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_NE(log_.Errors()[0].find("boom"), std::string::npos);
}

TEST_F(ChannelManagerTest, ActionMayReplaceAfterLoginWhileItRuns) {
  auto& m = MakeManager({std::make_shared<platform::ChannelDummy>()});
  int runs = 0;
  // The closure owns a share of this counter, so using it after the replacement reads the
  // closure's own storage. A plain reference such as runs, touched before the replacement, would
  // not show that the closure is still alive.
  auto counter = std::make_shared<int>(0);
  m.AfterLogin([&m, &runs, counter] {
    ++runs;
    m.AfterLogin([] {});  // destroys the stored action, which is running
    ++*counter;           // still valid: a copy runs
  });
  m.Login();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(*counter, 1);
}

TEST_F(ChannelManagerTest, DummyAnswersAtOnceAndToleratesNoCallback) {
  auto& m = MakeManager({std::make_shared<platform::ChannelDummy>()});
  // Optionals tell "called with empty text" apart from "not called", which a plain string could
  // not.
  std::optional<std::string> account;
  std::optional<ChannelAdResult> ad;
  m.WithAccountInfo([&](const std::string& s) { account = s; });
  m.ShowAd([&](ChannelAdResult r) { ad = r; });
  EXPECT_EQ(account, "");
  EXPECT_EQ(ad, ChannelAdResult::SUCCESS);
  EXPECT_NO_THROW(m.ShowAd());
  EXPECT_NO_THROW(m.WithAccountInfo({}));
  EXPECT_FALSE(m.CheckRealName()) << "the dummy has no real-name check";
}

TEST_F(ChannelManagerTest, RegistrationGivesUnknownChannelsTheDummy) {
  // The factory captures this test, while the registry is static and not reset by the fixture. It
  // has to be unregistered before the test ends, or a later lookup would call into a destroyed
  // object.
  platform::ChannelRegistry::Register("test-two", [this] {
    return std::vector<std::shared_ptr<ChannelBase>>{Full("A"), Full("B")};
  });
  struct Case {
    const char* id;
    const char* channels;
  };
  // An id with a registered factory gets that factory's channels in order; the other three, the
  // empty id included, fall back to a single dummy.
  const Case cases[] = {{"test-two", "A, B"},
                        {"googleplay", "ChannelDummy"},
                        {"", "ChannelDummy"},
                        {"no-such-channel", "ChannelDummy"}};
  for (const auto& c : cases) {
    auto m = engine_->CreateObject("Channel Manager")->AddComponent<ChannelManager>();
    platform::RegisterChannels(*m, c.id);
    EXPECT_EQ(m->GetChannels(), c.channels) << c.id;
  }
  platform::ChannelRegistry::Unregister("test-two");

  auto build = engine_->CreateObject("Channel Manager")->AddComponent<ChannelManager>();
  platform::RegisterBuildChannels(*build);
  EXPECT_EQ(build->GetChannels(), "ChannelDummy") << "the default build's channel has no own";
}

TEST_F(ChannelManagerTest, ChannelsCannotArriveAfterInitialisation) {
  auto& m = MakeManager({Full("A")});
  engine_->Step();
  // The failed install leaves the existing list as it was, as the next check shows.
  EXPECT_THROW(platform::InstallChannels(m, {Full("B")}), std::logic_error);
  EXPECT_EQ(m.GetChannels(), "A");
  // Uses a new component that has not been stepped, so the null entry is the reason for the error
  // and not late arrival.
  EXPECT_THROW(platform::InstallChannels(
                   *engine_->CreateObject("x")->AddComponent<ChannelManager>(), {nullptr}),
               std::invalid_argument);
}

TEST_F(ChannelManagerTest, InstanceFindsTheComponentAndFollowsItsReplacement) {
  EXPECT_EQ(ChannelManager::Instance(), nullptr);
  auto& first = MakeManager({});
  EXPECT_EQ(ChannelManager::Instance().get(), &first);
  EXPECT_EQ(first.id, "");
  EXPECT_FALSE(first.afterLogin);

  // The test still holds its Ref in manager_, but that does not keep the component findable:
  // Instance is null right after the destroy.
  engine_->Destroy(first.Owner());
  EXPECT_EQ(ChannelManager::Instance(), nullptr);
  auto& second = MakeManager({});
  EXPECT_EQ(ChannelManager::Instance().get(), &second);
}

TEST_F(ChannelManagerTest, DestroyLetsGoOfTheAfterLoginAction) {
  auto a = Full("A");
  // Destroying the owner also runs the channels' quit, which throws here. Releasing the action
  // must not depend on that quit succeeding.
  a->fail_in = "OnApplicationQuit";
  auto& m = MakeManager({a});
  auto held = std::make_shared<int>(0);
  m.AfterLogin([held] {});
  // Two owners: the test's own pointer and the copy captured by the stored action. After the
  // destroy one is left.
  ASSERT_EQ(held.use_count(), 2);
  engine_->Destroy(m.Owner());
  EXPECT_EQ(held.use_count(), 1) << "released even though a channel failed to quit";
  EXPECT_TRUE(log_.Contains("A failed"));
}

TEST_F(ChannelManagerTest, ManagerSurvivesSceneChanges) {
  auto& m = MakeManager({});
  // The new scene's builder adds nothing, so a manager found afterwards is the old one, carried
  // over.
  engine_->LoadScene([](engine::Engine&) {});
  EXPECT_FALSE(m.IsDestroyed());
  EXPECT_EQ(ChannelManager::Instance().get(), &m);
}

}  // namespace
