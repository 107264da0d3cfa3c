// What Lua reaches of the boot flow: key points, the boot screen, and the
// code updater's members for a policy module.

#include <gtest/gtest.h>

#include "boot/code_updater.h"
#include "boot/init_view.h"
#include "host/crypt.h"
#include "host/lua_manager.h"
#include "tests/boot/boot_fixture.h"
#include "tests/boot/publication.h"

namespace boot_test {
namespace {

const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"game/main", "return 'main'"},
    {"game/board", "return 'board'"},
    {"game/shop", "return 'shop'"},
};

// The service is a member of this class, so it is destroyed before the base destructor runs; the
// destructor here therefore calls Quit itself, to end the engine while the service still exists.
class BootLuaTest : public BootTest {
 protected:
  BootLuaTest() {
    service_.Publish(Publish(kFiles));
    service_.Start();
    Configure({}, &service_);
  }
  ~BootLuaTest() override { Quit(); }

  std::string Url(const std::string& key) const {
    return "https://" + service_.CdnHost() + "/objects/" + service_.Published().file_ids.at(key);
  }
  void WritePolicy(const std::string& source) {
    WriteResource("CodeUpdatePolicy.lua", host::Crypt::CryptBytes(source));
  }
  void RunLua(const std::string& source) {
    host::LuaManager::Instance()->LuaEnvironment()->DoString(source, "test");
  }
  // Counts over the service's whole log, so requests from earlier starts in the same test are
  // included.
  int Requests(const std::string& key) const {
    int n = 0;
    for (const auto& line : service_.Log())
      n += line == "GET /objects/" + service_.Published().file_ids.at(key);
    return n;
  }

  UpdateService service_;
};

// Setting codeUpdatePolicyUsed leaves the queue to the script, so only its two AddRequest calls
// cause downloads. The build manifest lists main alone, which is why board counts as needed.
TEST_F(BootLuaTest, PolicyModuleQueuesWithBothFormsAndAsksTheDefaultRule) {
  // The build ships main as the CDN has it, so the default rule says no.
  WriteBuildManifest({{"game/main", service_.Published().md5.at("game/main")}});
  WritePolicy(R"(
    local u = CS.CodeUpdater.Instance
    u.codeUpdatePolicyUsed = true
    local J = CS.HostTest.Journal
    J.Add("main needed " .. tostring(u:NeedDownload("game/main")))
    J.Add("board needed " .. tostring(u:NeedDownload("game/board")))
    local ok = pcall(function() return u:NeedDownload("no/such/key") end)
    J.Add("unknown key " .. tostring(ok))
    u:AddRequest(")" +
              Url("game/board") + R"(", "game/board")
    u:AddRequest(")" +
              Url("game/shop") + R"(", "game/shop", function()
      J.Add("shop stored, finished " .. u.finishedRequest .. " of " .. u.totalRequest)
    end)
    J.Add("queued " .. u.totalRequest .. ", downloading " .. tostring(u.codeDownloading))
  )");
  Boot();
  ASSERT_TRUE(StepUntilEnded());
  // The callback of shop, the second request, sees 1 of 2: a file is already stored when its
  // callback runs, but is counted only afterwards. A key that was never published raises a Lua
  // error rather than answering false.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"main needed false", "board needed true",
                                                 "unknown key false", "queued 2, downloading false",
                                                 "shop stored, finished 1 of 2", "entry ran"}));
  EXPECT_EQ(Requests("game/main"), 0);
  EXPECT_EQ(Requests("game/board"), 1);
  EXPECT_EQ(Requests("game/shop"), 1);
  EXPECT_EQ(Pref("game/shop"), service_.Published().file_ids.at("game/shop"));
}

// The global failures starts at 1, so the callback raises an error on its first call and succeeds
// on the second. The failed call leaves the request uncounted, and the tap fetches the file again,
// hence two requests for one file.
TEST_F(BootLuaTest, ErrorInALuaCallbackBringsUpTheRetryWindow) {
  WritePolicy(R"(
    local u = CS.CodeUpdater.Instance
    u.codeUpdatePolicyUsed = true
    failures = 1
    u:AddRequest(")" +
              Url("game/shop") + R"(", "game/shop", function()
      if failures > 0 then failures = failures - 1; error("callback broke") end
    end)
  )");
  Boot();
  ASSERT_TRUE(StepUntilRetryWindow());
  EXPECT_TRUE(log_.Contains("callback broke"));
  EXPECT_EQ(boot::CodeUpdater::Instance()->finishedRequest(), 0);
  Tap();
  ASSERT_TRUE(StepUntilEnded());
  EXPECT_EQ(Requests("game/shop"), 2);
  EXPECT_EQ(EntryRuns(), 1);
}

TEST_F(BootLuaTest, RequestsQueuedLaterByLuaRunTheEndStepAgain) {
  // The global queued survives the second run of this script, which defines LuaUpdate again but
  // does not reset the flag. Board is therefore queued once and the entry script runs twice, not
  // endlessly. AddRequest does not start the queue by itself, so the script also sets
  // codeDownloading.
  const std::string entry = R"(
    CS.HostTest.Journal.Add('entry ran')
    function LuaUpdate()
      if not queued then
        queued = true
        local u = CS.CodeUpdater.Instance
        u:AddRequest(")" + Url("game/board") +
                            R"(", "game/board")
        u.codeDownloading = true
      end
    end
  )";
  // With all three files matching the build, the first update ends without a download, and the
  // single board request can come only from LuaUpdate.
  WriteBuildManifest({{"game/main", service_.Published().md5.at("game/main")},
                      {"game/board", service_.Published().md5.at("game/board")},
                      {"game/shop", service_.Published().md5.at("game/shop")}});
  Boot(entry);
  ASSERT_TRUE(StepUntil([&] { return EntryRuns() == 2; }));
  EXPECT_EQ(Requests("game/board"), 1);
  StepFrames(30);
  EXPECT_EQ(EntryRuns(), 2);
  EXPECT_EQ(KeyPoints().back(), "EnterPreload");
}

TEST_F(BootLuaTest, LuaDrivesTheBootScreenAndRecordsKeyPoints) {
  Configure(With([](ShellConfig& c) { c.offline = true; }));
  Boot();
  // Runs before any frame has been stepped, so the boot has not recorded a key point yet and the
  // generated log holds GetAccount alone, at time 0.
  RunLua(R"(
    local v = CS.InitView.Instance
    v:SetKeyPoint("Logging in")
    v:SetLoadingSliderActive(true)
    v:SetLoadingProgessValue(0.256)
    v:SetRetryCallback(function() CS.HostTest.Journal.Add("retry from Lua") end)
    CS.LoadingProgress.SetKeyPoint("GetAccount")
    CS.HostTest.Journal.Add(CS.LoadingProgress.GenerateLog())
    local ok = pcall(CS.LoadingProgress.SetKeyPoint, "NotAKeyPoint")
    CS.HostTest.Journal.Add("unknown key point " .. tostring(ok))
  )");
  EXPECT_EQ(boot::InitView::Instance()->TipStr(), "Logging in");
  EXPECT_TRUE(LoadingSliderShown());
  // The percentage is cut, not rounded: 0.256 shows as 25%, where rounding would give 26%.
  EXPECT_EQ(ProgressText(), "25%");
  ASSERT_EQ(Journal().size(), 2u);
  EXPECT_EQ(Journal()[0], "GetAccount@0\n");
  EXPECT_EQ(Journal()[1], "unknown key point false");
  ASSERT_TRUE(StepUntil([&] { return RetryWindowUp(); }));
  Tap();
  ASSERT_TRUE(StepUntil([&] { return Journal().size() == 3; }));
  EXPECT_EQ(Journal()[2], "retry from Lua");
}

// Lua functions held by the queue and the retry window are let go at
// shutdown, so the Lua environment can be disposed.
TEST_F(BootLuaTest, ShutdownReleasesTheLuaFunctionsTheBootHolds) {
  Configure(With([](ShellConfig& c) { c.offline = true; }));
  Boot();
  RunLua(R"(
    CS.CodeUpdater.Instance:AddRequest("https://unused.invalid/x", "x", function() end)
    CS.InitView.Instance:SetRetryCallback(function() end)
  )");
  ASSERT_TRUE(StepUntil([&] { return RetryWindowUp(); }));
  // Clearing here limits the check below to errors logged during the shutdown itself.
  log_.Clear();
  Quit();
  EXPECT_EQ(log_.Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace boot_test
