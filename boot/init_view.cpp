#include "boot/init_view.h"

#include <algorithm>
#include <cmath>

#include "boot/code_updater.h"
#include "boot/game_text.h"
#include "engine/assets/resources.h"
#include "engine/assets/sprite.h"
#include "engine/engine.h"
#include "engine/instance_lookup.h"
#include "engine/log.h"
#include "host/lua_manager.h"
#include "platform/platform_interface.h"

namespace boot {
namespace {

using Group = BootScreenElements::Group;
using Label = BootScreenElements::Label;
using Switchable = BootScreenElements::Switchable;
using Scaled = BootScreenElements::Scaled;

constexpr float kFadeStep = 0.1f;
constexpr double kFadeInWait = 0.015;
constexpr double kAfterFadeInWait = 0.3;
constexpr double kWindowFadeWait = 0.01;
constexpr double kDotWait = 0.65;

}  // namespace

std::weak_ptr<InitView> InitView::_instance;

InitView::InitView() = default;
InitView::~InitView() = default;

engine::Ref<InitView> InitView::Instance() {
  return engine::CachedInstance(_instance, kObjectName);
}

// ------------------------------------------------------------- creation

void InitView::OnCreate() {
  // Comes first because the logo, the scaling and both routines work on elements_.
  elements_ = FindBootScreenElements(Owner());

  const std::string locale = Qorvex::PlatformInterface::Instance()->Locale();
  elements_->SetLogo(Owner().OwningEngine().BuildResources().LoadSprite(LogoSpriteName(locale)));

  const engine::Engine& engine = Owner().OwningEngine();
  const float r = NarrowScreenFactor(engine.ScreenWidth(), engine.ScreenHeight());
  if (r < 1) {
    for (Scaled element :
         {Scaled::LoadingSlider, Scaled::RetryWindow, Scaled::Logo, Scaled::TipText})
      elements_->SetScale(element, r);
  }

  StartRoutine(FadeIn());
  StartRoutine(AnimateDots());
}

// Compares the screen's width, brought to a height of 1280, with 720. A 1080 by 2400 screen gives
// 576 / 720 = 0.8 and is scaled; 1440 by 2560 gives exactly 1 and is left alone. The cast to
// double keeps the divisions from truncating.
float InitView::NarrowScreenFactor(int width, int height) {
  return static_cast<float>((static_cast<double>(width) * 1280 / height) / 720);
}

std::string InitView::LogoSpriteName(const std::string& locale) {
  return std::string("Textures/Preload/logo_") + (IsChineseLocale(locale) ? "zh_cn" : "en_us");
}

engine::Routine InitView::FadeIn() {
  // Ten steps of 0.1 take the alpha from 0 to about 1. The test is "< 1" rather than an equality
  // because repeated float additions need not land on 1 exactly.
  while (elements_->Alpha(Group::Content) < 1) {
    elements_->SetAlpha(Group::Content, elements_->Alpha(Group::Content) + kFadeStep);
    co_await engine::WaitSeconds(kFadeInWait);
  }
  co_await engine::WaitSeconds(kAfterFadeInWait);
  auto updater = CodeUpdater::Instance();
  if (!updater) throw std::runtime_error("InitView: there is no code updater on \"Lua Manager\"");
  updater->ActiveDownload();
}

// Runs while the boot screen exists: the routine ends with its object.
engine::Routine InitView::AnimateDots() {
  int dots = 0;
  for (;;) {
    // m_TipStr is read afresh each round, which is how SetKeyPoint takes effect without touching
    // the UI. The dots run 1, 2, 3 and then 1 again.
    elements_->SetText(Label::LoadingText, m_TipStr + std::string(dots + 1, '.'));
    dots = (dots + 1) % 3;
    co_await engine::WaitSeconds(kDotWait);
  }
}

// ------------------------------------------------------------- operations

BootScreenElements& InitView::Ui() const {
  if (!elements_) throw std::logic_error("InitView: the boot screen's UI tree was not found");
  return *elements_;
}

void InitView::SetKeyPoint(const std::string& tipStr) {
  m_TipStr = tipStr;
}

void InitView::SetLoadingSliderActive(bool visible) {
  Ui().SetActive(Switchable::LoadingSlider, visible);
}

void InitView::SetLoadingProgessValue(float value) {
  // A NaN becomes 0 here as well, because std::max returns its first argument when the comparison
  // is false.
  const float clamped = std::min(1.0f, std::max(0.0f, value));
  Ui().SetText(Label::ProgressText, ProgressText(clamped));
  Ui().SetSliderValue(clamped);
}

std::string InitView::ProgressText(float clamped) {
  const float percent = std::floor(clamped * 100.0f);
  return std::to_string(static_cast<int>(percent)) + "%";
}

void InitView::SetRetryCallback(std::function<void()> action) {
  Ui().SetText(Label::InfoText, kConnectionFailedText);
  StartRoutine(ShowRetryWindow(std::move(action)));
}

engine::Routine InitView::ShowRetryWindow(std::function<void()> action) {
  while (elements_->Alpha(Group::RetryWindow) < 1) {
    elements_->SetAlpha(Group::RetryWindow, elements_->Alpha(Group::RetryWindow) + kFadeStep);
    co_await engine::WaitSeconds(kWindowFadeWait);
  }
  // The listener is added only once the window is fully visible, so a tap during the fade-in does
  // nothing. It holds a plain this, and LuaDispose removes it.
  elements_->AddConfirmListener([this, action] { CloseRetryWindow(action); });
}

void InitView::CloseRetryWindow(std::function<void()> action) {
  // One tap is taken at most once.
  elements_->RemoveConfirmListeners();
  StartRoutine(HideRetryWindow(std::move(action)));
}

engine::Routine InitView::HideRetryWindow(std::function<void()> action) {
  while (elements_->Alpha(Group::RetryWindow) > 0) {
    elements_->SetAlpha(Group::RetryWindow, elements_->Alpha(Group::RetryWindow) - kFadeStep);
    co_await engine::WaitSeconds(kWindowFadeWait);
  }
  // The action runs after the window is hidden, so an action that fails and calls SetRetryCallback
  // again fades in from the start. An empty action just closes the window.
  if (action) action();
}

engine::Routine InitView::ActivateShutdownWindow() {
  return ShowNotice(std::static_pointer_cast<InitView>(shared_from_this()), kUpdateNoticeText);
}

engine::Routine InitView::ActivateStartUpFailureWindow() {
  return ShowNotice(std::static_pointer_cast<InitView>(shared_from_this()), kStartUpFailedText);
}

// Started on another component, so it holds the view weakly and ends when
// the boot screen is gone.
engine::Routine InitView::ShowNotice(std::weak_ptr<InitView> view, std::string text) {
  {
    // The strong reference is confined to this block, so it is released before the loop begins.
    auto v = view.lock();
    if (!v || v->IsDestroyed() || !v->elements_) co_return;
    v->elements_->SetText(Label::InfoText, text);
    v->elements_->SetActive(Switchable::ConfirmButton, false);
  }
  for (;;) {
    auto v = view.lock();
    if (!v || v->IsDestroyed()) co_return;
    BootScreenElements& ui = *v->elements_;
    // The window may already be visible from a retry; then only the text and button change and the
    // routine ends.
    if (ui.Alpha(Group::RetryWindow) >= 1) co_return;
    ui.SetAlpha(Group::RetryWindow, ui.Alpha(Group::RetryWindow) + kFadeStep);
    // Released before the wait, since a reference kept in the suspended routine would hold the
    // view alive between steps.
    v.reset();
    co_await engine::WaitSeconds(kWindowFadeWait);
  }
}

void InitView::EnterPreload() {
  auto manager = host::LuaManager::Instance();
  if (!manager) throw std::runtime_error("InitView: there is no Lua manager on \"Lua Manager\"");
  manager->ActiveLua();
}

void InitView::LuaDispose() {
  // Routines stop before the listeners are cleared; otherwise a retry window still fading in could
  // add its listener afterwards and keep the action.
  StopAllRoutines();
  if (elements_) elements_->RemoveConfirmListeners();
}

}  // namespace boot
