// The boot screen on the engine's UI toolkit.

#include "boot/init_view.h"

#include <gtest/gtest.h>

#include "boot/code_updater.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/boot/boot_fixture.h"
#include "tests/support/png_encode.h"

namespace boot_test {
namespace {

using testsupport::EncodePng;

class InitViewTest : public BootTest {
 protected:
  InitViewTest() {
    WriteResource("Textures/Preload/logo_zh_cn.png", EncodePng(300, 120, 200, 200, 200, 200));
    WriteResource("Textures/Preload/logo_en_us.png", EncodePng(420, 160, 200, 200, 200, 200));
    Configure(With([](ShellConfig& c) { c.offline = true; }));
  }

  std::shared_ptr<boot::InitView> View() { return boot::InitView::Instance(); }
  // Whether "Canvas" draws the logo image.
  bool LogoDrawn() {
    const auto canvas = Engine().Find("Canvas")->GetComponent<engine::ui::Canvas>();
    for (const auto& graphic : canvas->GraphicsInDrawOrder())
      if (graphic == Screen().logo) return true;
    return false;
  }
  engine::Vector3 ScaleOf(const engine::Ref<engine::SceneObject>& object) {
    return object->GetTransform().LocalScale();
  }
};

TEST_F(InitViewTest, NarrowScreensScaleTheFourElements) {
  struct Case {
    int width, height;
    float scale;  // 1: left alone
  };
  // The factor is width * 1280 / height / 720. For 1080x2340 that is 590.77 / 720, about 0.82, and
  // the elements shrink. 720x1280 and 1080x1920 give exactly 1. 1536x2048 gives 960 / 720, about
  // 1.33, but elements are not enlarged.
  const Case cases[] = {
      {1080, 2340, static_cast<float>((1080.0 * 1280 / 2340) / 720)},
      {720, 1280, 1},
      {1536, 2048, 1},
      {1080, 1920, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ShellConfig config;
    config.offline = true;
    config.screen_width = c.width;
    config.screen_height = c.height;
    // The screen size is part of the configuration, so each case has to configure before it boots
    // again.
    Configure(config);
    Boot();
    auto& ui = Screen();
    for (const auto& object : {ui.loadingSlider, ui.retryWindow, ui.logo->OwnerRef(), ui.tipText}) {
      EXPECT_FLOAT_EQ(ScaleOf(object).x, c.scale) << object->Name();
      EXPECT_FLOAT_EQ(ScaleOf(object).y, c.scale) << object->Name();
      EXPECT_FLOAT_EQ(ScaleOf(object).z, 1) << object->Name();
    }
    EXPECT_FLOAT_EQ(ScaleOf(ui.loadingText).x, 1) << "only the four";
  }
  EXPECT_NEAR(boot::InitView::NarrowScreenFactor(1080, 2340), 0.8205f, 1e-4f);
  // The function itself returns the raw factor, above 1 on wide screens. Leaving such screens
  // unscaled is up to its caller.
  EXPECT_GT(boot::InitView::NarrowScreenFactor(1536, 2048), 1);
}

TEST_F(InitViewTest, ProgressIsClampedAndShownAsWholePercent) {
  Boot();
  // The percentage is cut off and not rounded, so 0.999 reads 99% and 100% appears only at the
  // very end. The bar keeps the exact fraction, and values outside 0 to 1 are clamped for both.
  const struct {
    float value;
    const char* text;
    float bar;
  } cases[] = {
      {0.999f, "99%", 0.999f},     {1, "100%", 1}, {-0.5f, "0%", 0},
      {1.7f, "100%", 1},           {0, "0%", 0},   {0.5f, "50%", 0.5f},
      {1.0f / 3, "33%", 1.0f / 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    View()->SetLoadingProgessValue(c.value);
    EXPECT_EQ(ProgressText(), c.text);
    EXPECT_FLOAT_EQ(SliderValue(), c.bar);
  }
}

TEST_F(InitViewTest, LogoFollowsTheLocaleAtItsNativeSize) {
  const std::pair<const char*, const char*> cases[] = {
      {"zh_CN", "logo_zh_cn"}, {"ZH_cn", "logo_zh_cn"}, {"zh_TW", "logo_en_us"},
      {"en_US", "logo_en_us"}, {"fr_FR", "logo_en_us"},
  };
  for (auto [locale, sprite] : cases) {
    SCOPED_TRACE(locale);
    device_->locale = locale;
    Boot();
    const auto& logo = Screen().logo;
    ASSERT_NE(logo->GetSprite(), nullptr);
    EXPECT_EQ(logo->GetSprite()->Name(), std::string("Textures/Preload/") + sprite);
    const engine::Vector2 size = logo->Rectangle().LocalRect().Size();
    EXPECT_EQ(size.x, logo->GetSprite()->Width());
    EXPECT_EQ(size.y, logo->GetSprite()->Height());
    EXPECT_TRUE(LogoDrawn());
  }
}

// Without its sprite the image would draw a plain white box: no logo shows,
// also once the retry window is up over the screen.
TEST_F(InitViewTest, MissingLogoSpriteLeavesTheLogoEmptyAndTheBootGoesOn) {
  std::filesystem::remove(Resources() / "Textures/Preload/logo_en_us.png");
  Boot();
  EXPECT_EQ(Screen().logo->GetSprite(), nullptr);
  EXPECT_FALSE(LogoDrawn());
  View()->SetRetryCallback([] {});
  ASSERT_TRUE(StepUntil([&] { return RetryWindowUp(); }));
  EXPECT_FALSE(LogoDrawn());
  Tap();
  ASSERT_TRUE(StepUntilEnded());
  EXPECT_EQ(EntryRuns(), 1);
}

TEST_F(InitViewTest, FadeInTakesTenStepsThenTheUpdateStarts) {
  Boot();
  // Holds the distinct alpha values in the order they appear. Frames that leave the alpha
  // unchanged add nothing, so the size counts fade steps and not frames.
  std::vector<float> alphas{ContentAlpha()};
  while (alphas.back() < 1) {
    StepFrames(1);
    if (ContentAlpha() != alphas.back()) alphas.push_back(ContentAlpha());
  }
  EXPECT_EQ(alphas.size(), 10u) << "ten steps of 0.1, the first at creation";
  EXPECT_NEAR(alphas.front(), 0.1f, 1e-6f);
  // 0.3 seconds later the (offline) update starts, and ends in the next frame.
  StepFrames(17);
  EXPECT_EQ(EntryRuns(), 0);
  ASSERT_TRUE(StepUntilEnded());
  EXPECT_EQ(KeyPoints(), std::vector<std::string>{"EnterPreload"});
}

TEST_F(InitViewTest, PhaseTextCyclesItsDotsAndTakesANewTextAtTheNextStep) {
  Boot();
  EXPECT_EQ(PhaseText(), ".") << "only the dots before the first key point";
  // The update is run to its end first, so no key point of the boot can replace the text set next.
  ASSERT_TRUE(StepUntilEnded());
  View()->SetKeyPoint("Cleaning up deck");
  const std::string before = PhaseText();
  EXPECT_FALSE(before.starts_with("Cleaning")) << "shown from the next dot step";

  std::vector<std::string> texts;
  std::vector<uint64_t> frames;
  while (texts.size() < 4) {
    StepFrames(1);
    // Compares with the last text seen, so an entry is added only when the display changes. The
    // frame number is stored with it to measure the time between changes.
    if (PhaseText() != (texts.empty() ? before : texts.back())) {
      texts.push_back(PhaseText());
      frames.push_back(Engine().Clock().frame_count);
    }
  }
  // Counts the trailing dots: for "deck.." the last other character is at index 3, and 6 - 3 - 1 =
  // 2. If the text is nothing but dots, the search returns npos and the unsigned arithmetic wraps
  // round to the full length.
  const size_t first = before.size() - before.find_last_not_of('.') - 1;  // dots shown
  for (size_t i = 0; i < texts.size(); ++i) {
    // The cycle goes on from the old text instead of starting over. With 2 dots shown before, the
    // next texts have 3, 1, 2 and 3 dots.
    EXPECT_EQ(texts[i], "Cleaning up deck" + std::string((first + i) % 3 + 1, '.'));
    if (i > 0) {
      EXPECT_GE((frames[i] - frames[i - 1]) / 60.0, 0.65);
    }
  }
}

TEST_F(InitViewTest, TapDuringTheFadeInDoesNothingAndOneTapRetriesOnce) {
  Boot();
  int retries = 0;
  // Setting the callback is also what brings up the retry window, which then fades in over several
  // frames.
  View()->SetRetryCallback([&] { ++retries; });
  EXPECT_EQ(InfoText(), "Connection Failed.");
  StepFrames(3);
  // Makes sure the window is still fading in, since otherwise the tap below would be a valid one.
  ASSERT_LT(RetryWindowAlpha(), 1);
  Tap();
  ASSERT_TRUE(StepUntil([&] { return RetryWindowUp(); }));
  EXPECT_EQ(retries, 0) << "the tap during the fade-in was not kept";
  Tap();
  Tap();  // the second tap of the same frame finds no listener
  EXPECT_EQ(ConfirmListeners(), 0u);
  EXPECT_EQ(retries, 0) << "the action runs after the window has faded out";
  ASSERT_TRUE(StepUntil([&] { return retries > 0; }));
  EXPECT_LE(RetryWindowAlpha(), 0);
  // A later tap, made when the window is long gone, must not run the action a second time.
  StepFrames(30);
  Tap();
  StepFrames(30);
  EXPECT_EQ(retries, 1);
}

TEST_F(InitViewTest, UpdateNoticeHidesTheButtonForGood) {
  Boot();
  auto updater = boot::CodeUpdater::Instance();
  // The window's routine is run by the updater. It gets as far as setting the text and hiding the
  // button within this call, as both are checked before any frame is stepped.
  updater->StartRoutine(View()->ActivateShutdownWindow());
  EXPECT_EQ(InfoText(), "Please update to the latest version from the store.");
  EXPECT_FALSE(ConfirmButtonShown());
  EXPECT_FALSE(Tap()) << "a hidden button takes no click";
  ASSERT_TRUE(StepUntil([&] { return RetryWindowAlpha() >= 1; }));
  StepFrames(60);
  EXPECT_EQ(RetryWindowAlpha(), 1);
  EXPECT_EQ(ConfirmListeners(), 0u);
}

TEST_F(InitViewTest, MissingElementStopsTheCreationWithAnErrorNamingIt) {
  for (const char* missing :
       {"Content", "Loading Slider", "Slider", "Progress Text", "Loading Text", "Retry Window",
        "Tip Text", "Confirm Button", "Info Text", "Logo"}) {
    SCOPED_TRACE(missing);
    // Each pass destroys an element, so the next one needs a newly built screen.
    Boot();
    auto canvas = Engine().Find("Canvas");
    // Every element, active or not, searched from the canvas down.
    std::function<engine::Ref<engine::SceneObject>(const engine::Ref<engine::SceneObject>&)> find =
        [&](const engine::Ref<engine::SceneObject>& o) -> engine::Ref<engine::SceneObject> {
      // Depth first, with an exact match on the name. The lambda calls itself through the
      // std::function it captures by reference.
      if (o->Name() == missing) return o;
      for (const auto& child : o->Children())
        if (auto hit = find(child)) return hit;
      return nullptr;
    };
    auto element = find(canvas);
    ASSERT_NE(element, nullptr);
    // The element is removed from a complete screen, and a second view is then added to the same
    // canvas so that its creation runs into the gap. The log is cleared in between, so the message
    // found below must come from that second view.
    Engine().Destroy(*element);
    log_.Clear();
    auto view = canvas->AddComponent<boot::InitView>();
    EXPECT_EQ(view->Elements(), nullptr);
    // The quotes are part of the search, so "Slider" isn't satisfied by a message about "Loading
    // Slider".
    EXPECT_TRUE(log_.Contains(std::string("\"") + missing + "\"")) << missing;
    // The failed view stays attached to the canvas without its elements, and using it throws
    // instead of being ignored.
    EXPECT_THROW(view->SetLoadingSliderActive(true), std::logic_error);
  }
}

}  // namespace
}  // namespace boot_test
