// m3shell --window end to end, on an Xvfb display of the test's own: the real
// executable, its window found, grabbed, clicked and closed through X.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/io/whole_file.h"
#include "tests/app/x_session.h"
#include "tests/host/test_key.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using xsession::Grab;
using xsession::Seconds;

constexpr int kScreenWidth = 540, kScreenHeight = 960;
constexpr int kDesktopWidth = 1280, kDesktopHeight = 1024;

// A screen that stands still once built, with something different in each
// corner (a picture turned over or mirrored does not match it), a text, and
// a button in the upper right whose Lua listener prints a line and turns the
// panel below the middle green.
constexpr const char* kEntry = R"(
  local E = CS.Engine
  local screen = E.SceneObject("Screen")
  screen:AddComponent(E.UI.Canvas).sortingOrder = 10
  screen:AddComponent(E.UI.GraphicRaycaster)
  local function Block(name, color, x, y, w, h)
    local o = E.SceneObject(name, screen)
    o:AddComponent(E.UI.Image).color = color
    local r = o:GetComponent(E.UI.UIRectangle)
    r.anchoredPosition, r.sizeDelta = E.Vector2(x, y), E.Vector2(w, h)
    return o
  end
  Block("Background", E.Color(0.1, 0.1, 0.2), 0, 0, 540, 960)
  Block("Red", E.Color(0.9, 0.2, 0.2), -135, 300, 200, 200)
  Block("Blue", E.Color(0.2, 0.3, 0.9), 135, -300, 200, 200)
  local panel = Block("Panel", E.Color(0.5, 0.5, 0.5), 0, -100, 400, 100)
  local label = E.SceneObject("Label", screen):AddComponent(E.UI.Text)
  label.text, label.fontSize, label.color = "m3shell window", 40, E.Color(1, 1, 0.6)
  label.rectangle.sizeDelta = E.Vector2(500, 80)
  local button = Block("Button", E.Color(1, 0.6, 0.2), 135, 300, 160, 120)
  button:AddComponent(E.UI.Button).onClick:AddListener(function()
    print("window test: the button was clicked")
    panel:GetComponent(E.UI.Image).color = E.Color(0.2, 0.8, 0.3)
  end)
  -- What the game reads of the input, as it changes.
  function LuaUpdate()
    local I, p = E.Input, E.Input.mousePosition
    if I.WasMouseButtonPressed(0) then print(("input: press at %.0f %.0f"):format(p.x, p.y)) end
    if I.WasMouseButtonReleased(0) then print(("input: release at %.0f %.0f"):format(p.x, p.y)) end
    if I.mouseScrollDelta.y ~= 0 then print(("input: wheel %g"):format(I.mouseScrollDelta.y)) end
    if I.GetButtonDown("space") then print("input: space") end
    if I.GetAxisRaw("Horizontal") ~= 0 then print(("input: horizontal %g"):format(I.GetAxisRaw("Horizontal"))) end
  end
)";

// The button's and the panel's centres, in screen pixels from the top-left.
constexpr int kButtonX = 270 + 135, kButtonY = 480 - 300;
constexpr int kPanelX = 270, kPanelY = 480 + 100;

// How far a grab is from a picture of the screen scaled to the grab's size.
struct Difference {
  double mean = 0;       // mean absolute difference per channel, 0..255
  double off_share = 0;  // share of pixels with a channel off by more than 48
  bool Small() const { return mean < 4 && off_share < 0.01; }
};

std::ostream& operator<<(std::ostream& out, const Difference& d) {
  return out << "mean difference " << d.mean << ", " << d.off_share * 100 << " % of pixels off";
}

// The picture sampled bilinearly at a grab pixel's centre (rows top first).
engine::Color32 Sample(const engine::Texture& picture, double x, double y) {
  auto at = [&](int px, int py) {
    px = std::clamp(px, 0, picture.Width() - 1);
    py = std::clamp(py, 0, picture.Height() - 1);
    return picture.PixelAt(px, picture.Height() - 1 - py);  // PixelAt counts rows from the bottom
  };
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  const engine::Color32 p[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
  auto mix = [&](uint8_t engine::Color32::*c) {
    const double top = p[0].*c * (1 - fx) + p[1].*c * fx;
    const double bottom = p[2].*c * (1 - fx) + p[3].*c * fx;
    return uint8_t(std::lround(top * (1 - fy) + bottom * fy));
  };
  return {mix(&engine::Color32::r), mix(&engine::Color32::g), mix(&engine::Color32::b), 255};
}

// Compared away from the edges, where a bar of a pixel may stand between
// the screen's aspect and the window's whole pixels.
Difference Compare(const Grab& grab, const engine::Texture& picture) {
  constexpr int kMargin = 3;
  Difference d;
  size_t count = 0, off = 0;
  const double sx = double(picture.Width()) / grab.width;
  const double sy = double(picture.Height()) / grab.height;
  for (int y = kMargin; y < grab.height - kMargin; ++y)
    for (int x = kMargin; x < grab.width - kMargin; ++x) {
      const engine::Color32 want = Sample(picture, (x + 0.5) * sx - 0.5, (y + 0.5) * sy - 0.5);
      const engine::Color32 got = grab.At(x, y);
      const int dr = std::abs(want.r - got.r), dg = std::abs(want.g - got.g),
                db = std::abs(want.b - got.b);
      d.mean += dr + dg + db;
      off += std::max({dr, dg, db}) > 48;
      ++count;
    }
  d.mean /= 3.0 * double(count);
  d.off_share = double(off) / double(count);
  return d;
}

// The test's X session has no session bus. Without an address libdbus (which
// SDL loads) would try to start one through the X display.
constexpr const char* kNoSessionBus = "DBUS_SESSION_BUS_ADDRESS=disabled:";

class LiveWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto xvfb = xsession::VirtualDisplay::FindXvfb();
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    display_ = std::make_unique<xsession::VirtualDisplay>(*xvfb, kDesktopWidth, kDesktopHeight);
    fs::create_directories(build_);
    std::string key;
    for (char c : host_test::GenerateKey()) {
      if (c == '"' || c == '\\') key += '\\';
      key += c;
    }
    std::ofstream(build_ / "config.json")
        << "{\"cryptKey\": \"" << key << "\", \"offlineMode\": true}";
    std::ofstream(build_ / "entry.lua") << kEntry;
  }

  // m3shell --window on the display, with the script and more arguments.
  std::unique_ptr<xsession::Child> Start(const std::string& script,
                                         std::vector<std::string> more = {}) {
    std::ofstream(folder_ / "input.txt") << script;
    std::vector<std::string> args = {
        "--build",
        build_.string(),
        "--data",
        (folder_ / "data").string(),
        "--window",
        "--screen",
        std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight),
        "--input",
        (folder_ / "input.txt").string()};
    args.insert(args.end(), more.begin(), more.end());
    return std::make_unique<xsession::Child>(
        M3SHELL_PATH, args, std::vector<std::string>{"DISPLAY=" + display_->Name(), kNoSessionBus},
        folder_ / "output.txt");
  }

  Window WindowOf(xsession::Child& shell) {
    const auto window = xsession::WaitForWindow(X(), "m3shell: build", Seconds(30));
    if (!window) ADD_FAILURE() << "no window came up\n" << shell.Output();
    return window.value_or(0);
  }

  bool WaitForFile(const fs::path& file) {
    return xsession::Eventually(Seconds(30), [&] { return fs::exists(file); });
  }

  Display* X() const { return display_->Connection(); }

  testsupport::TempDir folder_;
  fs::path build_ = folder_ / "build";
  std::unique_ptr<xsession::VirtualDisplay> display_;
};

// The window shows what the snapshots show, fitted to the desktop; a script
// drives the windowed run and the window stays after its last step; closing
// the window ends the run normally, and --snapshot still pictures the end.
TEST_F(LiveWindowTest, ShowsWhatTheSnapshotShowsAndClosingQuitsNormally) {
  const fs::path during = folder_ / "during.png", end = folder_ / "end.png";
  auto shell = Start("wait-shown Screen/Button 20\nwait 2\nsnapshot \"" + during.string() + "\"\n",
                     {"--snapshot", end.string()});
  const Window window = WindowOf(*shell);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(WaitForFile(during)) << shell->Output();
  const auto picture = engine::Texture::FromPng(engine::ReadExistingFile(during));

  Grab grab;
  Difference difference;
  const bool matched = xsession::Eventually(Seconds(20), [&] {
    grab = xsession::GrabWindow(X(), window);
    difference = Compare(grab, *picture);
    return difference.Small();
  });
  EXPECT_TRUE(matched) << difference << "\n" << shell->Output();

  // Scaled down to fit the desktop, with the screen's aspect.
  EXPECT_LE(grab.height, kDesktopHeight);
  EXPECT_LT(grab.height, kScreenHeight);
  EXPECT_NEAR(double(grab.width) / grab.height, double(kScreenWidth) / kScreenHeight, 0.005);

  EXPECT_TRUE(shell->Running()) << "the run goes on after the script's last step\n"
                                << shell->Output();
  xsession::CloseWindow(X(), window);
  EXPECT_EQ(shell->Wait(Seconds(30)), 0) << shell->Output();
  EXPECT_EQ(shell->Output().find("rror"), std::string::npos) << shell->Output();
  ASSERT_TRUE(fs::exists(end)) << shell->Output();
  EXPECT_TRUE(Compare(grab, *engine::Texture::FromPng(engine::ReadExistingFile(end))).Small());
}

// A click on the window, where the button is drawn, reaches its Lua listener
// through the event system; what the listener changes shows in the window.
TEST_F(LiveWindowTest, ClickOnTheWindowReachesTheButtonsLuaListener) {
  const fs::path ready = folder_ / "ready.png";
  auto shell = Start("wait-shown Screen/Button 20\nsnapshot \"" + ready.string() + "\"\n");
  const Window window = WindowOf(*shell);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(WaitForFile(ready)) << shell->Output();
  const double scale = double(xsession::GrabWindow(X(), window).width) / kScreenWidth;
  auto panel_is_green = [&] {
    const engine::Color32 p =
        xsession::GrabWindow(X(), window).At(int(kPanelX * scale), int(kPanelY * scale));
    return p.g > 150 && p.r < 100 && p.b < 120;
  };
  EXPECT_FALSE(panel_is_green());

  xsession::ClickWindow(X(), window, int(kButtonX * scale), int(kButtonY * scale));
  EXPECT_TRUE(xsession::Eventually(Seconds(20), panel_is_green)) << shell->Output();
  xsession::CloseWindow(X(), window);
  EXPECT_EQ(shell->Wait(Seconds(30)), 0) << shell->Output();
  const std::string output = shell->Output();
  const size_t clicked = output.find("window test: the button was clicked\n");
  ASSERT_NE(clicked, std::string::npos) << output;
  EXPECT_EQ(output.find("window test: the button was clicked", clicked + 1), std::string::npos)
      << "one click, one call\n"
      << output;
}

// Press, drag and release, the wheel and keys reach what the game reads,
// at the screen points under the pointer (y upwards from the bottom).
TEST_F(LiveWindowTest, PointerWheelAndKeysReachTheInputTheGameReads) {
  const fs::path ready = folder_ / "ready.png";
  auto shell = Start("wait-shown Screen/Button 20\nsnapshot \"" + ready.string() + "\"\n");
  const Window window = WindowOf(*shell);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(WaitForFile(ready)) << shell->Output();
  const double scale = double(xsession::GrabWindow(X(), window).width) / kScreenWidth;
  auto at = [&](int x, int y_from_top) {  // a screen pixel's window point
    xsession::MovePointer(X(), window, int(std::lround(x * scale)),
                          int(std::lround(y_from_top * scale)));
  };
  auto input_lines = [&] {
    std::istringstream lines(shell->Output());
    std::vector<std::string> out;
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("input: ", 0) == 0) out.push_back(line);
    return out;
  };
  // Each step waits for its line: the output is a file, flushed by the line.
  auto wait_for = [&](size_t count) {
    return xsession::Eventually(Seconds(20), [&] { return input_lines().size() >= count; });
  };
  at(100, 160);
  xsession::PressPointerButton(X(), 1, true);
  ASSERT_TRUE(wait_for(1)) << shell->Output();
  for (int step = 1; step <= 4; ++step) at(100 + 75 * step, 160 + 150 * step);
  xsession::PressPointerButton(X(), 1, false);
  ASSERT_TRUE(wait_for(2)) << shell->Output();
  xsession::PressPointerButton(X(), 4, true);
  xsession::PressPointerButton(X(), 4, false);
  ASSERT_TRUE(wait_for(3)) << shell->Output();
  xsession::TypeKey(X(), window, XK_space);
  ASSERT_TRUE(wait_for(4)) << shell->Output();
  xsession::TypeKey(X(), window, XK_Right);
  ASSERT_TRUE(wait_for(5)) << shell->Output();
  xsession::CloseWindow(X(), window);
  EXPECT_EQ(shell->Wait(Seconds(30)), 0) << shell->Output();

  const std::vector<std::string> lines = input_lines();
  ASSERT_EQ(lines.size(), 5u) << shell->Output();
  // Window pixels are whole, so a point is off by up to a screen pixel.
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "input: press at %d %d", &x, &y), 2) << lines[0];
  EXPECT_NEAR(x, 100, 2);
  EXPECT_NEAR(y, kScreenHeight - 160, 2);
  ASSERT_EQ(std::sscanf(lines[1].c_str(), "input: release at %d %d", &x, &y), 2) << lines[1];
  EXPECT_NEAR(x, 400, 2);
  EXPECT_NEAR(y, kScreenHeight - 760, 2);
  EXPECT_EQ(lines[2], "input: wheel 1");
  EXPECT_EQ(lines[3], "input: space");
  EXPECT_EQ(lines[4], "input: horizontal 1");
}

// A limit ends a windowed run as any other, on the virtual clock too; the
// script's end does not.
TEST_F(LiveWindowTest, LimitEndsAWindowedRunNormally) {
  auto shell = Start("wait 1\n", {"--fast", "--frames", "120"});
  EXPECT_EQ(shell->Wait(Seconds(60)), 0) << shell->Output();
  EXPECT_EQ(shell->Output().find("rror"), std::string::npos) << shell->Output();
}

// Without a display there is no window: one line, and nothing runs.
TEST(LiveWindowWithoutDisplay, FailsWithOneLineAsBadUsage) {
  testsupport::TempDir folder;
  const auto run = testsupport::RunCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(M3SHELL_PATH),
      "--build '" + folder.Path().string() + "' --data '" + (folder.Path() / "data").string() +
          "' --window --frames 5");
  EXPECT_EQ(run.exit_code, 2) << run.output;
  EXPECT_EQ(run.output, "m3shell: --window: no display to open a window on (DISPLAY is not set)\n");
  EXPECT_FALSE(fs::exists(folder.Path() / "data")) << "nothing ran";
}

}  // namespace
