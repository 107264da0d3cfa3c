// Input scripts run on a real engine with the event system: what the input
// module reads frame by frame, taps that click buttons, waits, and failures.

#include "app/input_script_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/input_script_parser.h"
#include "engine/assets/texture.h"
#include "engine/engine.h"
#include "engine/events/event_system.h"
#include "engine/events/standalone_input_module.h"
#include "engine/io/whole_file.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "tests/support/temp_engine.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;

// Each frame, what the input module's source reads (made before the script
// runner, so its frame moment sees the frame the runner's last steps made).
class InputProbe : public engine::Behaviour {
 public:
  explicit InputProbe(std::shared_ptr<engine::InputSource> input) : input_(std::move(input)) {}
  std::vector<std::string> frames;

 private:
  void OnFrame() override {
    std::string f;
    const Vector2 p = input_->MousePosition();
    if (input_->WasMouseButtonPressed(0))
      f += "down ";
    else if (input_->WasMouseButtonReleased(0))
      f += "up ";
    else if (input_->IsMouseButtonHeld(0))
      f += "held ";
    if (input_->IsMouseButtonHeld(0) || input_->WasMouseButtonReleased(0))
      f += std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + " ";
    if (float v = input_->GetAxisRaw("Vertical")) f += "vertical " + std::to_string(int(v)) + " ";
    if (float h = input_->GetAxisRaw("Horizontal"))
      f += "horizontal " + std::to_string(int(h)) + " ";
    if (input_->GetButtonDown("Submit")) f += "submit ";
    if (input_->GetButtonDown("Cancel")) f += "cancel ";
    if (Vector2 s = input_->MouseScrollDelta(); s.y != 0)
      f += "scroll " + std::to_string(int(s.y)) + " at " + std::to_string(int(p.x)) + "," +
           std::to_string(int(p.y)) + " ";
    frames.push_back(f.empty() ? "-" : f.substr(0, f.size() - 1));
  }
  std::shared_ptr<engine::InputSource> input_;
};

class InputScriptRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    MakeScene();
  }
  void TearDown() override {
    engine_.Reset();
    engine::Log::SetConsole(true);
  }

  // "EventSystem", "Canvas" scaled by two with a graphic raycaster, "Probe".
  void MakeScene() {
    engine_.Restart({.screen_width = 1440, .screen_height = 2560});
    auto events = engine_->CreateObject("EventSystem");
    events->AddComponent<engine::EventSystem>();
    module_ = events->AddComponent<engine::StandaloneInputModule>();
    canvas_ = engine_->CreateObject("Canvas");
    canvas_->AddComponent<ui::Canvas>();
    auto scaler = canvas_->AddComponent<ui::CanvasScaler>();
    scaler->SetMode(ui::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({720, 1280});  // two pixels a unit
    canvas_->AddComponent<ui::GraphicRaycaster>();
    probe_ = engine_->CreateObject("Probe")->AddComponent<InputProbe>(module_->SharedInput());
  }

  Ref<app::InputScriptRunner> Start(const std::string& script, bool quit_when_done = true) {
    return engine_->CreateObject("Runner")->AddComponent<app::InputScriptRunner>(
        "script.txt", app::ParseInputScript(script), quit_when_done);
  }
  // Steps until the engine is asked to quit, at most limit frames.
  void RunToQuit(int limit = 200) {
    for (int i = 0; i < limit && !engine_->QuitRequested(); ++i) engine_->Step();
  }
  // A button of 100 x 40 units centred at (x, y) units from the canvas centre.
  Ref<ui::Button> AddButton(const char* name, float x, float y) {
    auto object = engine_->CreateObject(name, canvas_);
    object->AddComponent<ui::Image>()->Rectangle().SetSizeDelta({100, 40});
    object->GetComponent<ui::Image>()->Rectangle().SetAnchoredPosition({x, y});
    return object->AddComponent<ui::Button>();
  }

  testsupport::TempEngine engine_{std::nullopt};  // made by MakeScene
  Ref<engine::StandaloneInputModule> module_;
  Ref<SceneObject> canvas_;
  Ref<InputProbe> probe_;
  engine::LogCapture log_;
};

// The frames each step takes and what the input module reads in them; the
// steps start at the end of the first frame.
TEST_F(InputScriptRunnerTest, StepsDriveTheInputFrameByFrame) {
  auto runner = Start(
      "tap 10 20\n"
      "wait 1\n"
      "drag 0 0 30 60 3\n"
      "key up\n"
      "key left\n"
      "key submit\n"
      "key cancel\n"
      "scroll 5 6 -2\n");
  RunToQuit();
  EXPECT_TRUE(runner->Done());
  EXPECT_FALSE(runner->Failed());
  const std::vector<std::string> expected = {
      "-",  // frame 1: the script starts after it
      "down 10,20",
      "up 10,20",  // tap
      "-",         // wait 1
      "down 0,0",
      "held 10,20",
      "held 20,40",
      "held 30,60",
      "up 30,60",  // drag in 3 frames
      "vertical 1",
      "-",  // key up
      "horizontal -1",
      "-",  // key left
      "submit",
      "-",  // key submit
      "cancel",
      "-",                 // key cancel
      "scroll -2 at 5,6",  // scroll
  };
  EXPECT_EQ(probe_->frames, expected);
  EXPECT_EQ(log_.Errors(), std::vector<std::string>{});
}

// A tap on a path presses at the centre of the object's rectangle on the
// screen (here a canvas scaled by two), through the raycaster to the button;
// its click has happened when the next step runs.
TEST_F(InputScriptRunnerTest, TapOnAPathClicksTheButtonThere) {
  auto left = AddButton("Left", -200, 100);
  auto right = AddButton("Right", 200, 100);
  int left_clicks = 0, right_clicks = 0;
  left->OnClick().AddListener([&] { ++left_clicks; });
  right->OnClick().AddListener([&] { ++right_clicks; });

  auto runner = Start("tap Canvas/Right\ntap Canvas/Right\n");
  // Pressed after frame 1, released after frame 2, clicked in frame 3.
  for (int i = 0; i < 3; ++i) engine_->Step();
  EXPECT_EQ(right_clicks, 1);
  RunToQuit();
  EXPECT_TRUE(runner->Done());
  EXPECT_EQ(left_clicks, 0);
  EXPECT_EQ(right_clicks, 2);
  // Screen centre 720, 1280, plus (200, 100) units at two pixels each.
  EXPECT_EQ(probe_->frames[1], "down 1120,1480");
}

TEST_F(InputScriptRunnerTest, WaitShownGoesOnOnceTheObjectIsActiveAndOpaque) {
  auto panel = engine_->CreateObject("Panel", canvas_);
  auto group = panel->AddComponent<ui::CanvasGroup>();
  auto inner = engine_->CreateObject("Inner Part", panel);
  group->SetAlpha(0.5f);
  inner->SetActive(false);
  auto runner = Start("wait-shown \"Canvas/Panel/Inner Part\" 5\nwait 1", false);
  for (int i = 0; i < 5; ++i) engine_->Step();
  inner->SetActive(true);
  for (int i = 0; i < 5; ++i) engine_->Step();
  EXPECT_FALSE(runner->Done()) << "active, but at half alpha";
  group->SetAlpha(1);
  engine_->Step();
  engine_->Step();
  EXPECT_TRUE(runner->Done());
  EXPECT_FALSE(runner->Failed());
  EXPECT_FALSE(engine_->QuitRequested()) << "other limits end this run";
}

// A failed step is an error line "FILE:LINE: message"; the run is asked to
// end, and no later step runs.
TEST_F(InputScriptRunnerTest, FailedStepsEndTheRunWithAnErrorLine) {
  std::filesystem::create_directories(engine_ / "taken.png");
  struct Case {
    std::string script;
    std::string error;  // the start of it
    int frames;         // run until the failure
  };
  const Case cases[] = {
      {"wait 2\nwait-shown Canvas/Missing 0.5",
       "script.txt:2: wait-shown Canvas/Missing: no such object within 0.5 s", 33},
      {"wait-shown Canvas/Hidden 0.11",
       "script.txt:1: wait-shown Canvas/Hidden: not shown within 0.11 s", 8},
      {"tap Canvas/Nothing", "script.txt:1: tap Canvas/Nothing: no such object", 1},
      {"tap Canvas/Hidden", "script.txt:1: tap Canvas/Hidden: the object is not active", 1},
      {"tap Canvas/Plain", "script.txt:1: tap Canvas/Plain: the object has no UI rectangle", 1},
      {"snapshot " + (engine_ / "taken.png").string(), "script.txt:1: snapshot: ", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    MakeScene();
    AddButton("Hidden", 0, 0)->Owner().SetActive(false);
    engine_->CreateObject("Plain", canvas_);
    log_.Clear();
    auto runner = Start(c.script + "\nscroll 1 1 1");
    RunToQuit();
    EXPECT_EQ(engine_->Clock().frame_count, uint64_t(c.frames));
    EXPECT_TRUE(runner->Failed());
    EXPECT_FALSE(runner->Done());
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_EQ(log_.Errors()[0].rfind(c.error, 0), 0u) << log_.Errors()[0];
    engine_->Step();
    for (const auto& frame : probe_->frames)
      EXPECT_EQ(frame.find("scroll"), std::string::npos) << "a step after the failure ran";
  }
}

TEST_F(InputScriptRunnerTest, ARunThatEndsFirstLeavesTheScriptUndone) {
  auto runner = Start("wait 1\n  wait 100   # long\nquit");
  for (int i = 0; i < 5; ++i) engine_->Step();
  engine_->Quit();
  EXPECT_TRUE(runner->Failed());
  ASSERT_EQ(log_.Errors().size(), 1u);
  EXPECT_EQ(log_.Errors()[0], "script.txt:2: the run ended before 'wait 100' was done");
}

TEST_F(InputScriptRunnerTest, SwitchesPauseAndTakeTheNetworkAway) {
  auto runner = Start("pause\noffline\nwait 1\nresume\nonline", false);
  engine_->Step();
  EXPECT_TRUE(engine_->Paused());
  EXPECT_EQ(engine_->NetworkReachability(), engine::Reachability::None);
  engine_->Step();
  EXPECT_FALSE(engine_->Paused());
  EXPECT_EQ(engine_->NetworkReachability(), engine::Reachability::LocalAreaNetwork);
  EXPECT_TRUE(runner->Done());
}

TEST_F(InputScriptRunnerTest, SnapshotStepsWriteThePictureThen) {
  const auto file = engine_ / "shots" / "a.png";
  auto runner = Start("snapshot " + file.string() + "\nquit");
  RunToQuit();
  EXPECT_TRUE(runner->Done());
  const auto picture = engine::Texture::FromPng(engine::ReadExistingFile(file));
  EXPECT_EQ(picture->Width(), 1440);
  EXPECT_EQ(picture->Height(), 2560);
}

}  // namespace
