#pragma once
// The in-app web view: a component that loads pages and reports their
// progress to four callbacks. The desktop has no web engine:
// - a file URL ("file:///...") or a local path is read whole through the
//   engine's web read; "page started" comes on the next frame and "page
//   finished" on a later one, with 200, or 404 when there is no such file
//   (500 when it cannot be read);
// - an http(s) address is not fetched: it starts, then finishes with status 0
//   and Error() saying so;
// - LoadHTMLString shows the given text (status 200, the base address or
//   "about:blank");
// - EvaluateJavaScript runs nothing: the script is recorded and no answer
//   comes;
// - pages cannot send messages, so SimulateMessage (desktop only, for tests
//   and developers) raises "message received" on the next frame as a page's
//   navigation to that address would.
// Close asks "should close" first; a false answer keeps the view open.
// The callbacks are let go of when the Lua manager shuts down, when the app
// quits and when the view is destroyed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/settings_fields.h"
#include "engine/web/web_read.h"
#include "packages/web_message.h"
#include "scripting/host_list.h"
#include "scripting/lua_function.h"
#include "scripting/lua_reference_holder.h"

namespace packages {

class WebPanel : public engine::Behaviour, public scripting::LuaReferenceHolder {
  M3_SCENE_SETTINGS(WebPanel)

 public:
  // Its frame; pages, history and the four functions are not settings (a
  // copy holds no function and shows no page).
  template <class V>
  static void Settings(V& v) {
    v("Frame", &WebPanel::Frame);
  }

  using Self = std::shared_ptr<WebPanel>;
  // Only an answer of false keeps the view open; nil (no answer) closes it.
  scripting::LuaFunction<std::optional<bool>(Self)> onShouldClose;
  scripting::LuaFunction<void(Self, WebMessage)> onMessageReceived;
  scripting::LuaFunction<void(Self, std::string)> onPageStarted;
  scripting::LuaFunction<void(Self, int, std::string)> onPageFinished;

  // Where the view sits on the screen, in pixels.
  engine::Rect Frame;

  void Load(const std::string& url);
  void LoadHTMLString(const std::string& html, const std::optional<std::string>& base_url);
  void EvaluateJavaScript(const std::string& script);
  void Reload();
  void GoBack();
  void GoForward();
  bool CanGoBack() const { return index_ > 0; }
  bool CanGoForward() const { return index_ + 1 < history_.size(); }
  void Show() { visible_ = true; }
  void Hide() { visible_ = false; }
  bool Visible() const { return visible_; }
  // Asks onShouldClose (closing when there is none); true when it closed:
  // hidden, its pending events dropped and its loads cancelled.
  bool Close();
  bool Closed() const { return closed_; }
  void SimulateMessage(const std::string& raw);

  // Lets go of the four callbacks.
  void ReleaseLuaReferences() override;

  // The address of the current page; empty before the first load.
  std::string Url() const;
  // The last finished page's status, text and error (empty on success).
  int StatusCode() const { return status_; }
  const std::string& PageText() const { return page_; }
  const std::string& Error() const { return error_; }
  // Scripts given to EvaluateJavaScript, in order.
  scripting::HostList<std::string> evaluatedScripts = scripting::MakeHostList<std::string>();

 protected:
  void OnFrame() override;
  void OnQuit() override { ReleaseLuaReferences(); }
  void OnDestroy() override { ReleaseLuaReferences(); }

 private:
  struct Page {
    std::string url;
    std::optional<std::string> html;  // set for LoadHTMLString pages
  };
  // A load in progress: started on a frame, finished on a later one.
  struct Navigation {
    Page page;
    uint64_t start_frame = 0;
    bool started = false;
    std::shared_ptr<engine::WebRead> read;  // file pages
  };
  void Navigate(Page page);
  void Finish(Navigation& navigation);
  Self SharedSelf();

  std::vector<Page> history_;
  size_t index_ = 0;
  std::optional<Navigation> navigation_;
  std::vector<std::pair<uint64_t, WebMessage>> messages_;  // with the frame they arrive in
  uint64_t generation_ = 0;  // bumped by every navigation and by Close
  bool visible_ = false;
  bool closed_ = false;
  int status_ = 0;
  std::string page_;
  std::string error_;
};

}  // namespace packages
