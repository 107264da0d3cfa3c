/*
 * Attaches a LogViewer to a scene object, writes lines to the engine log and compares the entries
 * the viewer kept. Collecting depends on the object being active, and a full viewer drops its
 * oldest entry for each new one.
 */
#include "host/log_viewer.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "tests/host/test_key.h"
#include "tests/support/temp_engine.h"

namespace host {
namespace {

class LogViewerTest : public ::testing::Test {
 protected:
  LogViewerTest() { engine::Log::SetConsole(false); }
  std::vector<std::string> Texts(const LogViewer& viewer) {
    std::vector<std::string> out;
    for (auto& e : viewer.Entries()) out.push_back(e.text);
    return out;
  }

  testsupport::TempEngine engine_;
};

TEST_F(LogViewerTest, KeepsTheMostRecentLinesWhileActive) {
  auto reporter = engine_->CreateObject("Reporter");
  // Room for three entries, so the fourth line pushes out "one".
  auto viewer = reporter->AddComponent<LogViewer>(3);
  engine::Log::Line("one");
  engine::Log::Error("two");
  engine::Log::Line("three");
  engine::Log::Line("four");
  EXPECT_EQ(Texts(*viewer), (std::vector<std::string>{"two", "three", "four"}));
  EXPECT_EQ(viewer->Entries()[0].kind, engine::LogKind::Error);

  reporter->SetActive(false);
  engine::Log::Line("while inactive");
  EXPECT_EQ(Texts(*viewer), (std::vector<std::string>{"two", "three", "four"}));

  // Collecting resumes on the entries already held: "back" pushes out "two", and the line written
  // while inactive is not caught up on.
  reporter->SetActive(true);
  engine::Log::Line("back");
  EXPECT_EQ(Texts(*viewer), (std::vector<std::string>{"three", "four", "back"}));
}

TEST_F(LogViewerTest, StartsInactiveWhenItsObjectIsInactive) {
  auto reporter = engine_->CreateObject("Reporter");
  // Switched off before the component is added, so the viewer is created on an object that is
  // already inactive.
  reporter->SetActive(false);
  auto viewer = reporter->AddComponent<LogViewer>();
  engine::Log::Line("unseen");
  EXPECT_FALSE(viewer->Collecting());
  EXPECT_TRUE(viewer->Entries().empty());
}

TEST_F(LogViewerTest, TakesLinesFromOtherThreads) {
  auto viewer = engine_->CreateObject("Reporter")->AddComponent<LogViewer>(10000);
  std::vector<std::thread> writers;
  // Four threads of 500 lines make 2000, well below the 10000 allowed, so a smaller count means
  // lines were lost between threads and not pushed out.
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([] {
      for (int i = 0; i < 500; ++i) engine::Log::Line("worker line");
    });
  for (auto& w : writers) w.join();
  EXPECT_EQ(viewer->Entries().size(), 2000u);
}

TEST_F(LogViewerTest, DestroyedViewerCollectsNothingMore) {
  auto reporter = engine_->CreateObject("Reporter");
  auto viewer = reporter->AddComponent<LogViewer>();
  // The test's own handle still reaches the component afterwards, which is how its state can be
  // read.
  engine_->Destroy(*reporter);
  engine::Log::Line("after destroy");
  EXPECT_FALSE(viewer->Collecting());
  EXPECT_TRUE(viewer->Entries().empty());
}

}  // namespace
}  // namespace host
