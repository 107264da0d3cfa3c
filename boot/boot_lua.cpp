/*
 * Publishes the boot flow to Lua. RegisterLuaTypes runs three registrations in turn, and each
 * hands the scripting layer a name and a builder function that lists the members Lua may use. Most
 * members are small lambdas that forward to the C++ object, while properties are bound straight to
 * its accessors. Functions passed in from Lua go through FromLua first, so the boot classes only
 * ever receive a std::function. InitView and CodeUpdater are also entered as component kinds of
 * the engine.
 */
#include "boot/boot_lua.h"

#include "boot/code_updater.h"
#include "boot/init_view.h"
#include "boot/loading_progress.h"
#include "engine/component_kinds.h"
#include "scripting/scripting.h"

namespace boot {
namespace {

using Action = scripting::LuaFunction<void()>;

// nil stays an absent callback; a Lua error inside the function becomes an
// error at the host's call site.
std::function<void()> FromLua(Action action) {
  // Returns an empty std::function instead of wrapping the empty action: a wrapper would test as
  // set, and the receiver could no longer tell that no callback was given.
  if (!action) return {};
  // The closure owns the Lua function, because the host may call it after the call that passed it
  // has returned.
  return [action = std::move(action)] { action(); };
}

void RegisterLoadingProgress() {
  scripting::RegisterStaticClass("LoadingProgress", [](scripting::StaticClassBuilder& t) {
    t.StaticMethod("SetKeyPoint", [](const std::string& name) {
       LoadingProgress::SetKeyPoint(name);
     }).Named({"tip"});
    t.StaticMethod("GenerateLog", [] { return LoadingProgress::GenerateLog(); });
  });
}

void RegisterInitView() {
  scripting::RegisterHostType<InitView>("InitView", [](auto& t) {
    t.template Base<engine::Behaviour>();
    t.StaticProperty("Instance", &InitView::Instance);
    t.Method("SetKeyPoint", [](InitView& v, const std::string& tip) {
       v.SetKeyPoint(tip);
     }).Named({"tip"});
    t.Method("SetLoadingSliderActive", [](InitView& v, bool visible) {
       v.SetLoadingSliderActive(visible);
     }).Named({"active"});
    t.Method("SetLoadingProgessValue", [](InitView& v, float value) {
       v.SetLoadingProgessValue(value);
     }).Named({"value"});
    t.Method("SetRetryCallback", [](InitView& v, Action action) {
       v.SetRetryCallback(FromLua(std::move(action)));
     }).Named({"retry"});
    // Lua has no routines of its own to run it on.
    t.Method("ActivateShutdownWindow",
             [](InitView& v) { v.StartRoutine(v.ActivateShutdownWindow()); });
    t.Method("EnterPreload", [](InitView& v) { v.EnterPreload(); });
  });
  // The Lua manager adds it; Lua does not.
  engine::AddComponentKind(
      engine::ComponentKindOf<InitView>("InitView", engine::AddingByName::Refused));
}

void RegisterCodeUpdater() {
  scripting::RegisterHostType<CodeUpdater>("CodeUpdater", [](auto& t) {
    t.template Base<engine::Behaviour>();
    t.StaticProperty("Instance", &CodeUpdater::Instance);
    t.Property("finishedRequest", &CodeUpdater::finishedRequest);
    t.Property("totalRequest", &CodeUpdater::totalRequest);
    t.Property("codeUpdatePolicyUsed", &CodeUpdater::codeUpdatePolicyUsed,
               &CodeUpdater::set_codeUpdatePolicyUsed);
    t.Property("codeDownloading", &CodeUpdater::codeDownloading, &CodeUpdater::set_codeDownloading);
    t.Method("ActiveDownload", [](CodeUpdater& u) { u.ActiveDownload(); });
    t.Method("AddRequest", [](CodeUpdater& u, std::string url, std::string fileName) {
       u.AddRequest(std::move(url), std::move(fileName));
     }).Named({"url", "fileName"});
    // Second form under the same name, with a callback as third argument. A nil callback arrives
    // in AddRequest as an empty std::function.
    t.Method("AddRequest", [](CodeUpdater& u, std::string url, std::string fileName,
                              Action callback) {
       u.AddRequest(std::move(url), std::move(fileName), FromLua(std::move(callback)));
     }).Named({"url", "fileName", "done"});
    t.Method("NeedDownload", [](const CodeUpdater& u, const std::string& fileName) {
       return u.NeedDownload(fileName);
     }).Named({"fileName"});
  });
  // Refused as for InitView: Lua reaches the component through Instance or GetComponent and does
  // not add it by name.
  engine::AddComponentKind(
      engine::ComponentKindOf<CodeUpdater>("CodeUpdater", engine::AddingByName::Refused));
}

}  // namespace

void RegisterLuaTypes() {
  RegisterLoadingProgress();
  RegisterInitView();
  RegisterCodeUpdater();
}

}  // namespace boot
