// The web view's page events, frame by frame, and its Lua callbacks: their
// shapes, the close question, and their release when the app quits.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "packages/web_panel.h"
#include "tests/packages/packages_fixture.h"

namespace packagestest {
namespace {

class WebPanelTest : public PackagesTest {
 protected:
  WebPanelTest() {
    std::ofstream(engine_ / "page.html") << "<p>page</p>";
    panel_ = engine_->CreateObject("web")->AddComponent<packages::WebPanel>();
    // The same object goes to Lua as the global "web", so the callbacks can check with rawequal
    // that the view they are given is that very object.
    env_->SetGlobal("web", panel_);
    // Each event becomes one line of text in a global table that the tests read back. math.type is
    // part of it because a status that arrived as a float would otherwise go unnoticed.
    Run(R"lua(
      events = {}
      web.onPageStarted = function(view, url)
        events[#events + 1] = "started " .. url .. (rawequal(view, web) and "" or " (other view)")
      end
      web.onPageFinished = function(view, status, url)
        events[#events + 1] = "finished " .. math.type(status) .. " " .. status .. " " .. url
      end
    )lua");
  }
  // Steps until Lua has seen `count` events; the frames that took, or -1. A
  // file is read on a worker thread, which a waiting frame gives time to.
  int FramesUntilFinished(int count = 2) {
    // At least one frame is run, so the smallest result is 1. The count has to match exactly: if
    // Lua has already seen more events than asked for, the loop runs to its end and returns -1.
    // The default of 2 stands for one start and one finish.
    for (int frame = 1; frame <= 5000; ++frame) {
      Frames(1);
      if (Text("#events") == std::to_string(count)) return frame;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
  }

  std::shared_ptr<packages::WebPanel> panel_;
};

TEST_F(WebPanelTest, ALocalPageStartsOnTheNextFrameAndFinishesOnALaterOne) {
  const std::string path = (engine_ / "page.html").string();
  panel_->Load(path);
  // Load itself calls nothing back; even the start waits for a frame.
  EXPECT_EQ(Text("#events"), "0");
  Frames(1);
  EXPECT_EQ(Text("table.concat(events, '|')"), "started " + path);
  // The line above saw the start alone, so the finish needs at least one frame more.
  EXPECT_GE(FramesUntilFinished(), 1);
  EXPECT_EQ(Text("events[2]"), "finished integer 200 " + path);
  EXPECT_EQ(panel_->PageText(), "<p>page</p>");
}

TEST_F(WebPanelTest, StatusCodesSayWhatTheDesktopCouldDo) {
  const std::string missing = engine::WebRead::FileUrl(engine_ / "missing.html");
  const struct {
    std::string url;
    int status;
    const char* error;
  } cases[] = {
      {engine::WebRead::FileUrl(engine_ / "page.html"), 200, ""},
      {missing, 404, "file not found"},
      {"https://example.com/a", 0, "no web engine on the desktop: http(s) pages are not loaded"},
      {"ftp://example.com/a", 0, "unsupported address"},
  };
  for (const auto& c : cases) {
    // Empties the list so that events[2] is the finish of this page and not of an earlier one.
    Run("events = {}");
    panel_->Load(c.url);
    Frames(1);
    ASSERT_GE(FramesUntilFinished(), 1) << c.url;
    EXPECT_EQ(Text("events[2]"), "finished integer " + std::to_string(c.status) + " " + c.url);
    EXPECT_EQ(panel_->Error(), c.error) << c.url;
  }
  // Back goes to the pages loaded before, forward again.
  EXPECT_TRUE(panel_->CanGoBack());
  EXPECT_FALSE(panel_->CanGoForward());
  // The history is page.html, missing.html, the https page, the ftp page. Two steps back from the
  // last lead to missing.html.
  panel_->GoBack();
  panel_->GoBack();
  EXPECT_EQ(panel_->Url(), missing);
  EXPECT_TRUE(panel_->CanGoForward());
  // A new load drops the pages ahead.
  panel_->LoadHTMLString("<b>x</b>", "game://start");
  EXPECT_FALSE(panel_->CanGoForward());
  // The pages visited by GoBack never ran a frame, so the new load has replaced them and just its
  // own two events follow.
  Run("events = {}");
  Frames(1);
  ASSERT_GE(FramesUntilFinished(), 1);
  EXPECT_EQ(Text("events[2]"), "finished integer 200 game://start");
}

TEST_F(WebPanelTest, ALoadDuringALoadReplacesItsEvents) {
  panel_->Load("https://one.example/");
  Frames(1);
  panel_->Load("https://two.example/");
  Frames(1);
  // Three events in all: both starts and one finish. The first page has started but never reports
  // a finish, because the second load took its place.
  ASSERT_GE(FramesUntilFinished(3), 1);
  EXPECT_EQ(Text("table.concat(events, '|')"),
            "started https://one.example/|started https://two.example/|"
            "finished integer 0 https://two.example/");
}

TEST_F(WebPanelTest, OnlyAFalseAnswerKeepsTheViewOpen) {
  // The callback returns the global `answer`, read anew at each call, so one function can refuse
  // the first time and give no answer the second time.
  Run(R"(
    asked = 0
    web.onShouldClose = function(view) asked = asked + 1 return answer end
    answer = false
    first = web:Close()
    answer = nil
    second = web:Close()
  )");
  EXPECT_EQ(Text("first"), "false");
  // A nil answer counts as consent; it takes an explicit false to refuse.
  EXPECT_EQ(Text("second"), "true");
  EXPECT_EQ(Text("asked"), "2");
  EXPECT_TRUE(panel_->Closed());
  // A non-boolean answer is an error of the close, and closes nothing.
  panel_->Load("https://x.example/");
  Run("web.onShouldClose = function() return 1 end");
  EXPECT_THROW(panel_->Close(), std::runtime_error);
  EXPECT_FALSE(panel_->Closed());
}

TEST_F(WebPanelTest, MessagesArriveOnTheNextFrameAsRecords) {
  Run(R"(
    web.onMessageReceived = function(view, m)
      got = m.scheme .. "|" .. m.path .. "|" .. m.args.id .. "|" .. m.rawMessage
    end
    web:SimulateMessage("game://buy?id=7")
  )");
  // SimulateMessage only queues the message; the callback has not run when the script returns.
  EXPECT_EQ(Text("got"), "nil");
  Frames(1);
  EXPECT_EQ(Text("got"), "game|buy|7|game://buy?id=7");
}

TEST_F(WebPanelTest, AnErrorInACallbackIsLoggedAndTheOthersStillRun) {
  // Has to exist before the frame runs, since that is when the error is logged.
  engine::LogCapture log;
  Run(R"(
    web.onPageStarted = function() error("boom") end
    web.onMessageReceived = function(view, m) got = m.path end
    web:Load("https://x.example/")
    web:SimulateMessage("game://after")
  )");
  // The page start and the message fall into the same frame, so the failing callback runs in the
  // very step that must still deliver the message.
  Frames(1);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(Text("got"), "after");
}

TEST_F(WebPanelTest, QuittingLetsGoOfTheCallbacksSoTheEnvironmentCanBeDisposed) {
  // Lua (the global "web") and the host both still hold the view.
  Run("web.onShouldClose = function() return web ~= nil end");
  Run("web.onMessageReceived = function() end");
  EXPECT_NO_THROW(QuitAndDispose());
}

}  // namespace
}  // namespace packagestest
