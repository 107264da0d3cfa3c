#include "engine/component_kinds.h"
#include "packages/registration.h"
#include "packages/web_panel.h"
#include "scripting/scripting.h"

namespace packages {

void RegisterWebView() {
  scripting::RegisterValueType<WebMessage>("WebView.Message", [](auto& t) {
    t.ReadOnlyField("rawMessage", &WebMessage::rawMessage);
    t.ReadOnlyField("scheme", &WebMessage::scheme);
    t.ReadOnlyField("path", &WebMessage::path);
    t.ReadOnlyField("args", &WebMessage::args);  // a new table at each read
  });

  scripting::RegisterHostType<WebPanel>("WebView.WebPanel", [](auto& t) {
    t.template Base<engine::Behaviour>();
    t.Field("onShouldClose", &WebPanel::onShouldClose);
    t.Field("onMessageReceived", &WebPanel::onMessageReceived);
    t.Field("onPageStarted", &WebPanel::onPageStarted);
    t.Field("onPageFinished", &WebPanel::onPageFinished);
    t.Field("Frame", &WebPanel::Frame);
    t.Method("Load", &WebPanel::Load).Named({"url"});
    t.Method("LoadHTMLString", &WebPanel::LoadHTMLString).Named({"html", "baseUrl"});
    t.Method("EvaluateJavaScript", &WebPanel::EvaluateJavaScript).Named({"script"});
    t.Method("Reload", &WebPanel::Reload);
    t.Method("GoBack", &WebPanel::GoBack);
    t.Method("GoForward", &WebPanel::GoForward);
    t.Method("CanGoBack", &WebPanel::CanGoBack);
    t.Method("CanGoForward", &WebPanel::CanGoForward);
    t.Method("Show", &WebPanel::Show);
    t.Method("Hide", &WebPanel::Hide);
    t.Method("Close", &WebPanel::Close);
    t.Method("SimulateMessage", &WebPanel::SimulateMessage).Named({"message"});
    t.Property("Visible", &WebPanel::Visible);
    t.Property("Closed", &WebPanel::Closed);
    t.Property("Url", &WebPanel::Url);
    t.Property("StatusCode", &WebPanel::StatusCode);
    t.Property("PageText", &WebPanel::PageText);
    t.Property("Error", &WebPanel::Error);
    t.ReadOnlyField("evaluatedScripts", &WebPanel::evaluatedScripts);
  });
  engine::AddComponentKind(
      engine::ComponentKindOf<WebPanel>("WebView.WebPanel", engine::AddingByName::Allowed));
}

}  // namespace packages
