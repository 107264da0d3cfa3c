#pragma once
// InitView: the boot screen on "Canvas", from the start of the app until the
// Lua game takes over. A logo in the device's language, the phase text with
// animated dots, a progress bar while code files download, a retry window
// when a request fails and an update notice when the client version is
// refused. It paces the start: the code update begins when the screen has
// faded in, and the hand-over to Lua goes through EnterPreload.
//
// Creation (in order): the UI tree is looked up; the logo is chosen by the
// device locale ("Textures/Preload/logo_zh_cn" where it contains zh_cn, in
// any case, else "..._en_us") at its native size, none shown when the sprite
// is missing; on screens narrower than 720 by 1280 "Loading Slider", "Retry
// Window", "Logo" and "Tip Text" are scaled by r = (width * 1280 / height) /
// 720; the fade-in and the dot routines start. A missing element stops the creation with an error.

#include <functional>
#include <memory>
#include <string>

#include "boot/boot_screen_elements.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "host/disposable_behaviour.h"

namespace boot {

class InitView : public host::DisposableBehaviour {
 public:
  static constexpr const char* kObjectName = "Canvas";
  static constexpr const char* kConnectionFailedText = "Connection Failed.";
  static constexpr const char* kUpdateNoticeText =
      "Please update to the latest version from the store.";
  static constexpr const char* kStartUpFailedText = "Start-up failed.";

  InitView();
  ~InitView() override;

  // The InitView on the active scene object "Canvas", cached until it is
  // destroyed; null when there is none.
  static engine::Ref<InitView> Instance();

  // The phase text; shown from the next dot step.
  void SetKeyPoint(const std::string& tipStr);
  void SetLoadingSliderActive(bool visible);
  // Clamped to [0, 1]: the bar's value and floor(value * 100) followed by "%".
  void SetLoadingProgessValue(float value);
  // Fades the retry window in ("Connection Failed."); then one tap on
  // "Confirm Button" fades it out and calls action once.
  void SetRetryCallback(std::function<void()> action);
  // A routine for the caller to start on a component of its own: the update
  // notice, without the button, for good.
  engine::Routine ActivateShutdownWindow();
  // The same window saying "Start-up failed.", without the button, for good.
  engine::Routine ActivateStartUpFailureWindow();
  // ActiveLua of the Lua manager: runs the entry script; its error passes
  // through to the caller.
  void EnterPreload();

  const std::string& TipStr() const { return m_TipStr; }
  // The UI the creation step found; null before it or when it failed.
  BootScreenElements* Elements() const { return elements_.get(); }

  // Lets go of the retry action (which may be a Lua function).
  void LuaDispose() override;

  std::string KindName() const override { return "InitView"; }

  // r for a screen, in double precision rounded to a 32-bit float.
  static float NarrowScreenFactor(int width, int height);
  // The progress text of a clamped value: "99%" for 0.999.
  static std::string ProgressText(float clamped);
  // The logo's sprite name for a locale.
  static std::string LogoSpriteName(const std::string& locale);

 protected:
  void OnCreate() override;

 private:
  BootScreenElements& Ui() const;  // throws when the creation step found no tree
  engine::Routine FadeIn();
  engine::Routine AnimateDots();
  engine::Routine ShowRetryWindow(std::function<void()> action);
  void CloseRetryWindow(std::function<void()> action);
  engine::Routine HideRetryWindow(std::function<void()> action);
  static engine::Routine ShowNotice(std::weak_ptr<InitView> view, std::string text);

  std::unique_ptr<BootScreenElements> elements_;
  std::string m_TipStr;

  static std::weak_ptr<InitView> _instance;
};

}  // namespace boot
